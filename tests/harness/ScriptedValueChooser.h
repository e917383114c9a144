// Test double of the colour and font choosers: answers each dialog with the
// next scripted answer (Cancel when none is left) and records the value each
// dialog started from and its parent.
//
//   ScriptedColourChooser colours;
//   colours.AnswerOK(wxColour(0, 0, 255));
//   ScopedColourChooser use(colours);
#pragma once

#include "ColourChooser.h"
#include "FontChooser.h"

#include <deque>
#include <optional>
#include <vector>

template <class Value> class ScriptedValueChooser : public ValueChooser<Value>
{
public:
    // Queues an OK answer choosing `value`.
    void AnswerOK(const Value& value) { m_answers.push_back(value); }
    // Queues a Cancel answer.
    void AnswerCancel() { m_answers.push_back(std::nullopt); }

    bool Choose(wxWindow* parent, Value& value) override
    {
        m_starts.push_back(value);
        m_parents.push_back(parent);
        if (m_answers.empty())
            return false;
        const std::optional<Value> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer)
            return false;
        value = *answer;
        return true;
    }

    // The value each dialog was opened on, in order.
    const std::vector<Value>& Starts() const { return m_starts; }
    const std::vector<wxWindow*>& Parents() const { return m_parents; }
    // Number of answers not used yet.
    size_t Pending() const { return m_answers.size(); }

private:
    std::deque<std::optional<Value>> m_answers;
    std::vector<Value> m_starts;
    std::vector<wxWindow*> m_parents;
};

using ScriptedColourChooser = ScriptedValueChooser<wxColour>;
using ScriptedFontChooser = ScriptedValueChooser<wxFont>;
