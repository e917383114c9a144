// The font-chooser seam: every font the user picks goes through
// CurrentFontChooser(), the toolkit's font dialog unless a ScopedFontChooser
// has put another chooser in its place.
#pragma once

#include "ChooserScope.h"
#include "ValueChooser.h"

#include <wx/font.h>

using FontChooser = ValueChooser<wxFont>;

// The real chooser: the toolkit's font dialog, opened on the given font.
class WxFontChooser : public FontChooser
{
public:
    bool Choose(wxWindow* parent, wxFont& font) override;
};

// The chooser in force.
FontChooser& CurrentFontChooser();

using ScopedFontChooser = ChooserScope<FontChooser>;
