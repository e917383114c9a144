#include "CheckedNumberValidator.h"

#include <wx/bookctrl.h>
#include <wx/log.h>
#include <wx/textentry.h>
#include <wx/window.h>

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
} // namespace

CheckedNumberValidator::CheckedNumberValidator(double* value, int precision, const wxString& fieldName)
    : wxFloatingPointValidator<double>(precision, value, wxNUM_VAL_NO_TRAILING_ZEROES), m_fieldName(fieldName)
{
}

CheckedNumberValidator::CheckedNumberValidator(double* value, int precision, const wxString& fieldName, double min,
                                               double max)
    : CheckedNumberValidator(value, precision, fieldName)
{
    SetRange(min, max);
    m_ranged = true;
}

wxObject* CheckedNumberValidator::Clone() const
{
    return new CheckedNumberValidator(*this);
}

bool CheckedNumberValidator::ReadField(double& number) const
{
    const wxTextEntry* entry = GetTextEntry();
    if (!entry)
        return false;
    LongestValueType value = 0;
    if (!FromString(entry->GetValue(), &value) || !IsInRange(value))
        return false;
    number = static_cast<double>(value);
    return true;
}

bool CheckedNumberValidator::Validate(wxWindow*)
{
    wxWindow* field = GetWindow();
    if (!field || !field->IsEnabled())
        return true;
    double number = 0.0;
    if (ReadField(number))
        return true;
    if (m_ranged)
        wxLogError(_("Please enter a number from %s to %s in %s."), wxString::FromCDouble(GetMin()),
                   wxString::FromCDouble(GetMax()), m_fieldName);
    else
        wxLogError(_("Please enter a number in %s."), m_fieldName);
    ShowPagesOf(field);
    field->SetFocus();
    return false;
}

bool CheckedNumberValidator::TransferFromWindow()
{
    double number = 0.0;
    if (ReadField(number) && m_value)
        *m_value = number;
    return true;
}
