// The colours shared by every drawing, map entry and report, and the degree
// sign used after angles in formatted text.
//
// Every source file that includes this header gets its own copy of the
// constants, built during static initialisation; all copies are equal. Do not
// use them from another file's static initialiser.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// The 44 standard colours, by name, in table order (alpha 255 throughout).
static const wxColour Black(0, 0, 0);
static const wxColour Red(255, 0, 0);
static const wxColour DarkRed(127, 0, 0);
static const wxColour MediumRed(180, 0, 0);
static const wxColour Green(0, 255, 0);
static const wxColour DarkGreen(0, 127, 0);
static const wxColour MediumGreen(0, 180, 0);
static const wxColour Blue(0, 0, 255);
static const wxColour LightBlue(80, 80, 255);
static const wxColour PaleBlue(127, 127, 255);
static const wxColour DarkBlue(0, 0, 127);
static const wxColour MediumBlue(0, 0, 180);
static const wxColour Cyan(0, 255, 255);
static const wxColour Magenta(255, 0, 255);
static const wxColour Yellow(255, 255, 0);
static const wxColour Olive(128, 128, 0);
static const wxColour White(255, 255, 255);
static const wxColour OffWhite(250, 250, 250);
static const wxColour Brown(121, 86, 57);
static const wxColour MidBrown(150, 74, 0);
static const wxColour DarkBrown(95, 67, 46);
static const wxColour Silver(192, 192, 192);
static const wxColour Grey(128, 128, 128);
static const wxColour DarkGrey(64, 64, 64);
static const wxColour Orange(255, 128, 0);
static const wxColour Violet(140, 0, 255);
static const wxColour MidnightBlue(26, 26, 112);
static const wxColour Navy(0, 0, 127);
static const wxColour Azure(0, 127, 255);
static const wxColour PaleSkyBlue(164, 214, 228);
static const wxColour SpringGreen(0, 255, 127);
static const wxColour Indigo(74, 0, 130);
static const wxColour BlueViolet(138, 43, 227);
static const wxColour OrangeRed(255, 64, 0);
static const wxColour Fuchsia(255, 0, 255);
static const wxColour Purple(128, 0, 128);
static const wxColour Pink(255, 191, 204);
static const wxColour Crimson(220, 20, 60);
static const wxColour Chartreuse(127, 255, 0);
static const wxColour Chartreuse2(127, 255, 0);
static const wxColour ForestGreen(34, 139, 34);
static const wxColour LimeGreen(50, 205, 50);
static const wxColour Chocolate(210, 105, 30);
static const wxColour Goldenrod(218, 165, 32);

// Number of entries of StandardColours.
constexpr int StandardColourCount = 44;

// The same colours by index (0 Black ... 16 White ... 20 DarkBrown ... 43
// Goldenrod).
static const wxColour StandardColours[StandardColourCount] = {
    Black, Red, DarkRed, MediumRed, Green, DarkGreen, MediumGreen, Blue,
    LightBlue, PaleBlue, DarkBlue, MediumBlue, Cyan, Magenta, Yellow, Olive,
    White, OffWhite, Brown, MidBrown, DarkBrown, Silver, Grey, DarkGrey,
    Orange, Violet, MidnightBlue, Navy, Azure, PaleSkyBlue, SpringGreen, Indigo,
    BlueViolet, OrangeRed, Fuchsia, Purple, Pink, Crimson, Chartreuse,
    Chartreuse2, ForestGreen, LimeGreen, Chocolate, Goldenrod};

// The degree sign U+00B0 as a one-character string. Built from the code point
// itself, so it does not depend on the C library's locale at start-up.
static const wxString DegreeSign(wxUniChar(0x00B0));
