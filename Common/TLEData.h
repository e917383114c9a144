// One satellite's NORAD two-line element set, as text.
#pragma once

#include <wx/string.h>

struct TLEData
{
    wxString name;  // satellite name (the name line)
    wxString line1; // first element line ("1 ...")
    wxString line2; // second element line ("2 ...")
};
