/*
 * Polls the top-level windows from a timer and hands a newly modal dialog to the front step of the
 * queue. The dialog enters m_answered before its step runs and leaves it when it stops being modal
 * or is destroyed. OnDestroy stays bound to the dialog for as long as it is in that list, so the
 * stored pointers can be used by Poll and by the destructor.
 */
#include "DialogDriver.h"

#include "DialogInput.h"

#include <gtest/gtest.h>

#include <wx/toplevel.h>

#include <algorithm>

DialogDriver::DialogDriver()
{
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    // The event loop of a modal dialog delivers these ticks too, which is how Poll runs while
    // ShowModal still blocks the test.
    m_timer.Start(30);
}

DialogDriver::~DialogDriver()
{
    m_timer.Stop();
    for (wxDialog* dialog : m_answered)
        dialog->Unbind(wxEVT_DESTROY, &DialogDriver::OnDestroy, this);
}

bool DialogDriver::Answered(wxDialog* dialog) const
{
    return std::find(m_answered.begin(), m_answered.end(), dialog) != m_answered.end();
}

void DialogDriver::OnDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    // The event comes up from the dialog's children too, and may come while
    // the dialog is half destroyed: compare addresses only.
    const auto it = std::find_if(m_answered.begin(), m_answered.end(), [&event](wxDialog* dialog) {
        return static_cast<wxObject*>(dialog) == event.GetEventObject();
    });
    if (it != m_answered.end())
        m_answered.erase(it);
}

void DialogDriver::Poll()
{
    // A dialog ended (and perhaps shown again later) counts as new.
    for (auto it = m_answered.begin(); it != m_answered.end();)
    {
        if ((*it)->IsModal())
            ++it;
        else
        {
            (*it)->Unbind(wxEVT_DESTROY, &DialogDriver::OnDestroy, this);
            it = m_answered.erase(it);
        }
    }
    for (wxWindow* window : wxTopLevelWindows)
    {
        wxDialog* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsModal() || Answered(dialog))
            continue;
        // Recorded before the step runs, so that a Poll from an event loop nested in the step
        // passes this dialog over.
        m_answered.push_back(dialog);
        dialog->Bind(wxEVT_DESTROY, &DialogDriver::OnDestroy, this);
        // A step that expects another class returns false and stays at the front, waiting for the
        // next dialog.
        if (!m_steps.empty() && m_steps.front()(dialog))
            m_steps.pop_front();
        else
        {
            ++unexpected;
            dialog->EndModal(wxID_CANCEL);
        }
        // One dialog a tick: the step may have changed wxTopLevelWindows, so the loop must not go
        // on over it.
        return;
    }
}

void PressOK(wxDialog& dialog)
{
    wxWindow* button = dialog.FindWindow(wxID_OK);
    if (!button)
    {
        ADD_FAILURE() << "the dialog has no OK button to press";
        return;
    }
    if (!dialogtest::Usable(button))
        return;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(button);
    dialog.GetEventHandler()->ProcessEvent(ok);
}
