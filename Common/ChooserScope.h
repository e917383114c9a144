// The switch behind each chooser seam (files, colours, fonts): code asks for
// the chooser in force, which is the real one unless a ChooserScope has put
// another in its place. Tests use it so that no real modal dialog opens.
//
//   ScriptedColourChooser chooser;
//   chooser.AnswerOK(wxColour(0, 0, 255));
//   ScopedColourChooser use(chooser);
//   ... code that asks CurrentColourChooser() ...
#pragma once

template <class Chooser> class ChooserScope
{
public:
    // Makes `chooser` the one in force for the lifetime of this object; the
    // previous one is restored on destruction (scopes nest).
    explicit ChooserScope(Chooser& chooser) : m_previous(Slot())
    {
        Slot() = &chooser;
    }
    ~ChooserScope()
    {
        Slot() = m_previous;
    }
    ChooserScope(const ChooserScope&) = delete;
    ChooserScope& operator=(const ChooserScope&) = delete;

    // The chooser of the innermost scope, else `real`.
    static Chooser& Current(Chooser& real)
    {
        return Slot() ? *Slot() : real;
    }

private:
    static Chooser*& Slot()
    {
        static Chooser* current = nullptr;
        return current;
    }

    Chooser* m_previous;
};
