// A horizon profile: what blocks the sky at the earth station, as elevation
// angles at azimuths, in segments, optionally labelled.
//
// File format (text, decoded like every text file of the program): each
// line is trimmed of tabs, blanks and commas at both ends; an empty line ends
// the current segment; a line starting with "/" or ";" is a comment; any
// other line is a point "azimuth elevation label", the fields separated by
// one character of any kind plus optional tabs, blanks and commas, e.g.
// "45, 10.5, Tree", "45 10" or "120,3". Azimuths never decrease through the
// file (equal azimuths give vertical steps).
//
// After loading, every segment but the first is preceded by a drop to
// elevation 0 at the last azimuth of the previous segment and a rise from
// elevation 0 at its own first azimuth.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <list>

struct HorizonPoint
{
    double azimuth = 0;   // degrees clockwise from true north
    double elevation = 0; // degrees above the horizontal
    wxString label;       // text shown at the point; usually empty
};

class HorizonList : public std::list<HorizonPoint>
{
public:
    // File-dialog strings for choosing a horizon file.
    static const wxString OpenWildcard;
    static const wxString DefaultExt;
    static const wxString OpenTitle;

    // No real profile has more points than this (the drops and rises
    // between segments included).
    static constexpr size_t MaxPoints = 1000000;

    // Replaces the list with the profile read from the file and returns
    // true. Problems are logged; the list then holds what was read before the
    // problem (empty when the file cannot be opened). A file refused whole
    // is reported as a read error and returns false with the list left as it
    // was: a line that holds no azimuth and elevation as numbers, or an
    // azimuth smaller than the one before (the one message names the line),
    // a line longer than any profile has, more than MaxPoints points, or
    // memory running out while it is read.
    bool LoadFile(const wxString& path);

private:
    // Reads the file into this empty list; false when the file is refused
    // whole (the points read are then of no use).
    bool ReadFile(const wxString& path);
};
