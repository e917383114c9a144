// Answers the modal dialogs that open, one step each, in the order queued:
// each step names the dialog class it expects and acts on it (ending it).
// A dialog that no step expects is closed with Cancel and counted. A dialog
// once answered is never answered again while it stays up, however long its
// step takes to close it (a step may close it later, from a queued call).
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <vector>

class DialogDriver
{
public:
    DialogDriver();
    ~DialogDriver();

    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    template <class Dialog> void Then(std::function<void(Dialog&)> step)
    {
        m_steps.push_back([step](wxDialog* dialog) {
            Dialog* typed = dynamic_cast<Dialog*>(dialog);
            if (!typed)
                return false;
            step(*typed);
            return true;
        });
    }

    size_t Pending() const { return m_steps.size(); }
    // Dialogs that opened when no step expected them (closed as Cancel).
    int unexpected = 0;

private:
    void Poll();
    bool Answered(wxDialog* dialog) const;
    void OnDestroy(wxWindowDestroyEvent& event);

    wxTimer m_timer;
    std::deque<std::function<bool(wxDialog*)>> m_steps;
    // Dialogs answered that are still modal.
    std::vector<wxDialog*> m_answered;
};

// Presses the dialog's OK button as a click would (validation, transfer and
// the dialog's own OK handler run); an OK button a user could not press
// (dialogtest::Usable) fails the test and is not pressed.
void PressOK(wxDialog& dialog);
