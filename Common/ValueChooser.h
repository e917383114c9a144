// A chooser of one value (a colour, a font): shows a modal dialog that starts
// from the given value and gives back the user's choice. Each kind has a real
// chooser over the toolkit's dialog (ColourChooser.h, FontChooser.h) and the
// scripted test double of tests/harness/ScriptedValueChooser.h.
#pragma once

class wxWindow;

template <class Value> class ValueChooser
{
public:
    virtual ~ValueChooser() = default;
    // Shows the dialog over `parent`, starting from `value`; on OK the choice
    // is stored in `value` and the result is true. Cancel leaves it unchanged.
    virtual bool Choose(wxWindow* parent, Value& value) = 0;
};
