// One satellite's NORAD two-line element set, as text.
#pragma once

#include "TLEText.h"

struct TLEData
{
    TLEText name;  // satellite name (the name line)
    TLEText line1; // first element line ("1 ...")
    TLEText line2; // second element line ("2 ...")
};
