// The program's built-in pictures, embedded at build time from resources/
// and loaded by name ("programicon", "programiconbmp", "sky1", "aboutback",
// "vexlume", "defaultmap", "left", "right", "up", "down").
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/string.h>

// The picture of that name; an invalid image when there is none.
wxImage LoadResourceImage(const wxString& name);
// The same as a bitmap; an invalid bitmap when there is none.
wxBitmap LoadResourceBitmap(const wxString& name);
// An icon from the named picture (for "programicon" the 32-pixel size).
wxIcon LoadResourceIcon(const wxString& name);
// Every size of the named icon ("programicon": 16, 32, 48 and 128 pixels).
wxIconBundle LoadResourceIconBundle(const wxString& name);
