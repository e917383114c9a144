// Short confirmations shown as desktop notifications. The main window owns
// one Notifier, made by MakeNotifier(); tests install a factory that makes
// their own notifiers (tests/harness/RecordingNotifier.h) instead of real
// notifications.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

class wxFrame;
class wxWindow;
class wxNotificationMessage;

class Notifier
{
public:
    virtual ~Notifier() = default;

    // Shows the text for a few seconds; `style` is wxICON_INFORMATION or
    // wxICON_WARNING. Returns false when the notification could not be shown.
    virtual bool Show(const wxString& text, int style) = 0;
    // Closes a notification still on screen.
    virtual void Close() {}
};

// Real desktop notifications (wxNotificationMessage), titled with the
// application name.
class DesktopNotifier : public Notifier
{
public:
    DesktopNotifier(const wxString& title, wxWindow* parent);
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Show(const wxString& text, int style) override;
    void Close() override;

private:
    wxNotificationMessage* m_message;
};

using NotifierFactory = std::function<std::unique_ptr<Notifier>(const wxString& title, wxWindow* parent)>;

// Makes the notifier of a window: a DesktopNotifier unless a factory is
// installed.
std::unique_ptr<Notifier> MakeNotifier(const wxString& title, wxWindow* parent);
// Installs a factory (an empty one restores desktop notifications) and
// returns the one before.
NotifierFactory SetNotifierFactory(NotifierFactory factory);

// Shows the text through the notifier. When the desktop cannot show it, the
// text becomes a status-level record (the status bar of statusFrame, or of
// the top window), so that nothing modal comes up; without a notifier it goes
// to the log (a warning record for wxICON_WARNING, a message record
// otherwise), so that nothing is lost.
void NotifyOrLog(Notifier* notifier, const wxString& text, int style, wxFrame* statusFrame = nullptr);
// The same for a window that is closing, whose status bar would never be
// seen: what the desktop cannot show is logged as without a notifier and
// the log is shown at once (a box), while the window still stands.
void NotifyOrShowBox(Notifier* notifier, const wxString& text, int style);
