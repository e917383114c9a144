// The validator of a number field whose text must be a number while the
// field is in use. Typing is filtered as by the toolkit's floating-point
// validator (digits, one decimal separator, a minus sign where the range
// allows it, at most `precision` decimals; trailing zeros are not shown).
//
// Unlike the toolkit's validator:
// - Validate() refuses an enabled field that holds no number in range, with
//   an error message naming the field, and shows the field (its notebook
//   page is selected and it gets the focus); a disabled field always passes;
// - the transfer from the window never fails: a text that is no number in
//   range leaves the value as it was, so one bad field stops no other
//   control's transfer.
#pragma once

#include <wx/valnum.h>

class CheckedNumberValidator : public wxFloatingPointValidator<double>
{
public:
    // `fieldName` names the field in the message, e.g. "\"Az Left Limit:\"
    // on the page \"Title & Scale\"". Without a range any number is taken.
    CheckedNumberValidator(double* value, int precision, const wxString& fieldName);
    CheckedNumberValidator(double* value, int precision, const wxString& fieldName, double min, double max);

    wxObject* Clone() const override;
    bool Validate(wxWindow* parent) override;
    bool TransferFromWindow() override;

    // The number the field holds, when it is one in range.
    bool ReadField(double& number) const;

private:
    wxString m_fieldName;
    bool m_ranged = false;
};
