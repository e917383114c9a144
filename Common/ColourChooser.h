// The colour-chooser seam: every colour the user picks goes through
// CurrentColourChooser(), the toolkit's colour dialog unless a
// ScopedColourChooser has put another chooser in its place.
#pragma once

#include "ChooserScope.h"
#include "ValueChooser.h"

#include <wx/colour.h>

using ColourChooser = ValueChooser<wxColour>;

// The real chooser: the toolkit's colour dialog with the full chooser shown.
class WxColourChooser : public ColourChooser
{
public:
    bool Choose(wxWindow* parent, wxColour& colour) override;
};

// The chooser in force.
ColourChooser& CurrentColourChooser();

using ScopedColourChooser = ChooserScope<ColourChooser>;
