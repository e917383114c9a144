/*
 * Ties a text field to a caller's double or int variable. Reading takes one path: ReadField
 * fetches the text, ParseNumber turns it into a double, then range and wholeness are checked.
 * Validate and TransferFromWindow both rest on ReadField, so they accept exactly the same texts.
 * The constructor used decides which of the two value pointers is set, and a set m_wholeValue
 * marks a whole-number field.
 */
#include "CheckedNumberValidator.h"

#include <wx/bookctrl.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <climits>
#include <cmath>

namespace
{
// Selects the notebook pages that hold the window, outermost last.
void ShowPagesOf(wxWindow* window)
{
    for (wxWindow* child = window; child && child->GetParent(); child = child->GetParent())
    {
        wxBookCtrlBase* book = dynamic_cast<wxBookCtrlBase*>(child->GetParent());
        if (!book)
            continue;
        const int page = book->FindPage(child);
        if (page != wxNOT_FOUND && page != book->GetSelection())
            book->SetSelection(static_cast<size_t>(page));
    }
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// A cross-cast: wxTextEntry is a separate base beside wxWindow in the text controls. The result is
// null for a null window or a control without text.
wxTextEntry* TextEntryOf(wxWindow* window)
{
    return dynamic_cast<wxTextEntry*>(window);
}
} // namespace

CheckedNumberValidator::CheckedNumberValidator(double* value, int precision, const wxString& fieldName)
    : m_value(value), m_precision(precision), m_fieldName(fieldName)
{
}

CheckedNumberValidator::CheckedNumberValidator(double* value, int precision, const wxString& fieldName, double min,
                                               double max)
    : CheckedNumberValidator(value, precision, fieldName)
{
    m_ranged = true;
    m_min = min;
    m_max = max;
}

CheckedNumberValidator::CheckedNumberValidator(int* value, const wxString& fieldName, int min, int max)
    : m_wholeValue(value), m_fieldName(fieldName), m_ranged(true), m_min(min), m_max(max)
{
}

// The copy shares the caller's variable, which must therefore outlive every clone. The base starts
// out default-constructed, so Copy() has to carry its part over.
CheckedNumberValidator::CheckedNumberValidator(const CheckedNumberValidator& other)
    : wxValidator(), m_value(other.m_value), m_wholeValue(other.m_wholeValue), m_precision(other.m_precision),
      m_fieldName(other.m_fieldName), m_ranged(other.m_ranged), m_min(other.m_min), m_max(other.m_max)
{
    Copy(other);
}

wxObject* CheckedNumberValidator::Clone() const
{
    return new CheckedNumberValidator(*this);
}

// Rebuilds the text with "." as its point, so that the locale-independent ToCDouble can read it.
// Where the user's separator is a comma, " -12,5 " becomes "-12.5". Only listed characters get
// through, which keeps out "inf", "nan" and "0x10". `number` is written on success only.
bool CheckedNumberValidator::ParseNumber(const wxString& text, double& number)
{
    wxString plain = text;
    plain.Trim(true).Trim(false);
    const wxUniChar userPoint = wxNumberFormatter::GetDecimalSeparator();
    wxString canonical;
    size_t i = 0;
    if (i < plain.length() && (plain[i] == '-' || plain[i] == '+'))
        canonical += plain[i++];
    size_t digits = 0;
    bool point = false;
    for (; i < plain.length(); ++i)
    {
        const wxUniChar c = plain[i];
        if (IsDigit(c))
        {
            canonical += c;
            ++digits;
        }
        else if (!point && (c == '.' || c == userPoint))
        {
            canonical += '.';
            point = true;
        }
        else
            break;
    }
    // An exponent needs a digit before it and at least one after it: "1e3" reads as 1000, while
    // "e3" and "1e" are refused.
    if (digits > 0 && i < plain.length() && (plain[i] == 'e' || plain[i] == 'E'))
    {
        canonical += plain[i++];
        if (i < plain.length() && (plain[i] == '-' || plain[i] == '+'))
            canonical += plain[i++];
        size_t exponentDigits = 0;
        for (; i < plain.length() && IsDigit(plain[i]); ++i, ++exponentDigits)
            canonical += plain[i];
        if (exponentDigits == 0)
            return false;
    }
    // Leftover text means a character that did not fit, such as the second separator in "1.2.3".
    if (i != plain.length())
        return false;
    double read = 0.0;
    if (digits == 0 || !canonical.ToCDouble(&read) || !std::isfinite(read))
        return false;
    number = read;
    return true;
}

bool CheckedNumberValidator::ReadField(double& number) const
{
    const wxTextEntry* entry = TextEntryOf(GetWindow());
    double read = 0.0;
    if (!entry || !ParseNumber(entry->GetValue(), read))
        return false;
    if (m_ranged && (read < m_min || read > m_max))
        return false;
    // Wholeness is judged by value, not by spelling: "3.0" and "1e3" pass, "3.5" does not.
    if (m_wholeValue && read != std::floor(read))
        return false;
    number = read;
    return true;
}

bool CheckedNumberValidator::FieldReads() const
{
    double number = 0.0;
    return ReadField(number);
}

// Limits at the ends of int count as no limit and are left out of the message, so the widest case
// must be tested first. A range of 1 to 12 falls through to "from 1 to 12".
wxString CheckedNumberValidator::Problem() const
{
    if (m_wholeValue && m_min <= INT_MIN && m_max >= INT_MAX)
        return wxString::Format(_("%s: a whole number"), m_fieldName);
    if (m_wholeValue && m_max >= INT_MAX)
        return wxString::Format(_("%s: a whole number from %s up"), m_fieldName, wxString::FromCDouble(m_min));
    if (m_wholeValue)
        return wxString::Format(_("%s: a whole number from %s to %s"), m_fieldName, wxString::FromCDouble(m_min),
                                wxString::FromCDouble(m_max));
    if (m_ranged)
        return wxString::Format(_("%s: a number from %s to %s"), m_fieldName, wxString::FromCDouble(m_min),
                                wxString::FromCDouble(m_max));
    return wxString::Format(_("%s: a number"), m_fieldName);
}

void CheckedNumberValidator::ReportProblem() const
{
    wxLogError("%s", Problem());
    wxWindow* field = GetWindow();
    if (!field)
        return;
    // The page must be showing before the focus is set, since a control on a hidden page cannot
    // usefully take it.
    ShowPagesOf(field);
    field->SetFocus();
}

bool CheckedNumberValidator::Validate(wxWindow*)
{
    wxWindow* field = GetWindow();
    if (!field || !field->IsEnabled() || FieldReads())
        return true;
    ReportProblem();
    return false;
}

bool CheckedNumberValidator::TransferToWindow()
{
    // ChangeValue, unlike SetValue, sends no text event, so filling the field does not look like
    // typing.
    wxTextEntry* entry = TextEntryOf(GetWindow());
    if (entry && m_wholeValue)
        entry->ChangeValue(wxString::Format("%d", *m_wholeValue));
    if (!entry || !m_value)
        return true;
    // Naming only this style also leaves out thousands separators, which ParseNumber would refuse.
    // With precision 3, 12.5 is shown as 12.5 and not 12.500.
    entry->ChangeValue(wxNumberFormatter::ToString(*m_value, m_precision, wxNumberFormatter::Style_NoTrailingZeroes));
    return true;
}

bool CheckedNumberValidator::TransferFromWindow()
{
    double number = 0.0;
    if (!ReadField(number))
        return true;
    if (m_value)
        *m_value = number;
    // The cast cannot overflow: a whole-number field always has a range with int limits, and
    // ReadField has already checked it.
    if (m_wholeValue)
        *m_wholeValue = static_cast<int>(number);
    return true;
}
