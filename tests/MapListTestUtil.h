// Helpers shared by the map-list tests: temporary map files and a compact
// text form of a map list for table-driven expectations.
#pragma once

#include "LargeFiles.h"
#include "MapList.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// A text file in which "@" stands for bytes that do not decode, in several
// encodings; `decoded` is what the reader makes of them (UTF-8).
struct BadBytesFile
{
    const char* what;
    std::string bytes;
    std::string decoded;
};

inline std::vector<BadBytesFile> BadBytesFiles(const std::string& text)
{
    const std::string a = text.substr(0, text.find('@'));
    const std::string b = text.substr(text.find('@') + 1);
    using testenv::Utf16LE;
    return {
        {"Windows-1252 undefined bytes", a + "\x81\x8D\x8F\x90\x9D" + b,
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"UTF-8 byte-order mark and a bad byte", "\xEF\xBB\xBF" + a + "\xFF" + b, "\xEF\xBF\xBD"},
        {"UTF-16 lone surrogate", "\xFF\xFE" + Utf16LE(a) + std::string("\x00\xD8", 2) + Utf16LE(b),
         "\xEF\xBF\xBD"},
        {"UTF-16 two low surrogates", "\xFF\xFE" + Utf16LE(a) + std::string("\x00\xDC\x00\xDC", 4) + Utf16LE(b),
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
}

// The text with "@" replaced.
inline std::string WithBadBytes(const std::string& text, const std::string& decoded)
{
    const size_t at = text.find('@');
    return at == std::string::npos ? text : text.substr(0, at) + decoded + text.substr(at + 1);
}

inline std::string ColourText(const wxColour& c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue()) + "," + std::to_string(c.Alpha());
}
// Checks the bound on a map's points with the file that textFor gives for a
// number of map entries (points and terminators, even): a map of exactly
// MapList::MaxPoints entries loads whole, one of two more is refused with
// the map lists' message, nothing of it kept.
inline void ExpectTheBoundOnPointsHolds(const wxString& fileName, const std::function<std::string(size_t)>& textFor)
{
    const wxString path = testenv::MakeTempDir("bound") + "/" + fileName;
    ASSERT_TRUE(testenv::WriteBytes(path, textFor(MapList::MaxPoints)));
    RecordingLog::Get().Clear();
    MapList list;
    EXPECT_TRUE(list.LoadFile(path));
    EXPECT_EQ(list.size(), MapList::MaxPoints);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

    ASSERT_TRUE(testenv::WriteBytes(path, textFor(MapList::MaxPoints + 2)));
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);
    EXPECT_EQ(RecordingLog::Get().Records()[0].text,
              "Invalid file format.\n\nThe map would hold more than 1000000 points (a range circle makes 363).\n" +
                  path + "\nTerminating file load.\n");
    wxRemoveFile(path);
}
} // namespace maptest
