#include "DialogDriver.h"

#include <wx/toplevel.h>

DialogDriver::DialogDriver()
{
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    m_timer.Start(30);
}

DialogDriver::~DialogDriver()
{
    m_timer.Stop();
}

void DialogDriver::Poll()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        wxDialog* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsModal() || dialog == m_last)
            continue;
        m_last = dialog;
        if (!m_steps.empty() && m_steps.front()(dialog))
            m_steps.pop_front();
        else
        {
            ++unexpected;
            dialog->EndModal(wxID_CANCEL);
        }
        return;
    }
    m_last = nullptr;
}

void PressOK(wxDialog& dialog)
{
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(ok);
}
