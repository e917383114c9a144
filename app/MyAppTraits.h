// The application's traits: installs MyLogGui as the log target.
#pragma once

#include <wx/apptrait.h>

class MyAppTraits : public wxGUIAppTraits
{
public:
    wxLog* CreateLogTarget() override;
};
