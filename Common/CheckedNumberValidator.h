// The validator of a number field. Every keystroke stays in the field as
// typed: nothing is filtered or dropped. The text is read when it is used:
// blanks around it are ignored, then it must be a plain decimal number (an
// optional sign, digits and at most one decimal separator; no thousands
// separator; an exponent may follow, as in 1e3), whole for a field of a
// whole number, and inside the field's range.
//
// - Validate() refuses an enabled field whose text does not read, with one
//   error message naming the field and what it takes ("Latitude degrees: a
//   number from 0 to 90"), and shows the field (its notebook page is
//   selected and it gets the focus); a disabled field always passes.
// - The transfer from the window never fails: a text that does not read
//   leaves the value as it was, so one bad field stops no other control's
//   transfer, and the value held stays the last one that read.
// - The transfer to the window writes the value with at most `precision`
//   decimals, trailing zeros dropped (a whole number as it is).
#pragma once

#include <wx/string.h>
#include <wx/validate.h>

class CheckedNumberValidator : public wxValidator
{
public:
    // `fieldName` names the field in the message, e.g. "Latitude degrees".
    // Without a range any number is taken.
    CheckedNumberValidator(double* value, int precision, const wxString& fieldName);
    CheckedNumberValidator(double* value, int precision, const wxString& fieldName, double min, double max);
    // A field of a whole number, from min to max.
    CheckedNumberValidator(int* value, const wxString& fieldName, int min, int max);
    CheckedNumberValidator(const CheckedNumberValidator& other);

    wxObject* Clone() const override;
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    // The number the field holds, when its text reads as one in range.
    bool ReadField(double& number) const;
    // ReadField without the number.
    bool FieldReads() const;
    // The message of a field that does not read, e.g. "Altitude (m): a
    // number", "Latitude degrees: a number from 0 to 90" or "Hours: a whole
    // number from 0 up".
    wxString Problem() const;
    // Logs Problem() as an error and shows and focuses the field.
    void ReportProblem() const;

    // A plain decimal number, blanks around it ignored; "." or the user's
    // decimal separator, an optional exponent. False for anything else,
    // and for a number too large for a double.
    static bool ParseNumber(const wxString& text, double& number);

private:
    double* m_value = nullptr;
    int* m_wholeValue = nullptr;
    int m_precision = 0;
    wxString m_fieldName;
    bool m_ranged = false;
    double m_min = 0.0;
    double m_max = 0.0;
};
