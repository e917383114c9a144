// Text helpers of the report writers (CSV, HTML and PDF).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The value as printf's "%<width>.<decimals>f" writes it in the C locale:
// "." as the decimal point whatever the user's locale, padded on the left
// with blanks to width characters.
wxString FormatFixed(double value, int width, int decimals);

// The most characters of a name or label from data (a satellite's name, a
// place's, a horizon label) that are shown: in the status bar, on the plots,
// in the lists and in the report headers. Laying out a longer one took
// minutes at each repaint.
constexpr size_t MaxShownChars = 1000;

// The text as it is shown: its first MaxShownChars characters.
wxString ShownText(const wxString& text);

// Text from data (names of satellites, sites and files) with every character
// that no report can hold replaced by U+FFFD: the C0 and C1 controls (tab and
// line breaks included) and DEL, U+FFFE, U+FFFF, and what is no Unicode
// character (surrogates, values above U+10FFFF).
wxString ReplaceControlChars(const wxString& text);

// Text from data made safe inside HTML or XML markup: the characters of
// ReplaceControlChars become U+FFFD, and "&", "<", ">" and the double quote
// become entities.
wxString EscapeMarkup(const wxString& text);

// The fields of a tab-separated table row: split at every tab; an empty piece
// after the last tab (or an empty text) gives no field.
wxArrayString SplitRowFields(const wxString& text);
