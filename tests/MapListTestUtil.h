// Helpers shared by the map-list tests: temporary map files and a compact
// text form of a map list for table-driven expectations.
#pragma once

#include "MapList.h"
#include "TestEnv.h"

#include <wx/ffile.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace maptest
{
// Writes bytes to a new file with the given name in a fresh folder.
inline wxString WriteMapFile(const wxString& name, const std::string& bytes)
{
    const wxString path = testenv::MakeTempDir("maps") + "/" + name;
    testenv::WriteBytes(path, bytes);
    return path;
}

inline std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// One point: "/" for a terminator, else "<type>(<lat>,<lon>[,a<alt>][,h]['label'])"
// where h marks altitude mode 1.
inline std::string Describe(const MapPoint& p)
{
    if (p.drawType == MapPoint::TERMINATOR)
        return "/";
    std::string s = std::to_string(p.drawType) + "(" + Number(p.latitude) + "," + Number(p.longitude);
    if (p.altitude != MapPoint::NO_ALTITUDE)
        s += ",a" + Number(p.altitude);
    if (p.altitudeMode != MapPoint::ALTITUDE_ABSOLUTE)
        s += ",h";
    if (!p.label.empty())
        s += ",'" + p.label.utf8_string() + "'";
    return s + ")";
}

// The whole list, points separated by blanks.
inline std::string Describe(const MapList& list)
{
    std::string s;
    for (const MapPoint& p : list)
        s += (s.empty() ? "" : " ") + Describe(p);
    return s;
}

// A test-name-safe form of a case description.
inline std::string CaseName(const char* text)
{
    std::string name;
    for (const char* p = text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

inline std::string ColourText(const wxColour& c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue()) + "," + std::to_string(c.Alpha());
}
} // namespace maptest
