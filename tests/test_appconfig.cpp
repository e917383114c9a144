// The preferences file read leniently: whatever a damaged file holds, the
// toolkit's parser neither asserts nor warns, and the entries that are well
// formed are read.
#include "AppConfig.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
void WriteConfig(const std::string& bytes)
{
    ASSERT_TRUE(AppConfig::MakeFolder());
    ASSERT_TRUE(testenv::WriteBytes(AppConfig::FilePath(), bytes));
}

struct Case
{
    const char* what;
    std::string file;
    std::map<std::string, std::string> entries; // path -> value ("-": missing)
};

const Case Cases[] = {
    {"a repeated group is merged into the first",
     "[INIT]\nLAST_X=10\n[Font]\nAxes=a\n[INIT]\nLAST_Y=20\n[init]\nMAX=1\n",
     {{"INIT/LAST_X", "10"}, {"INIT/LAST_Y", "20"}, {"INIT/MAX", "1"}, {"Font/Axes", "a"}}},
    {"a repeated nested group",
     "[a/b]\nx=1\n[a]\ny=2\n[a//b]\nz=3\n[A\\/B]\nw=4\n",
     {{"a/b/x", "1"}, {"a/y", "2"}, {"a/b/z", "3"}, {"a/b/w", "4"}}},
    {"a key given twice keeps the later line", "[INIT]\nLAST_X=1\nlast_x=2\n", {{"INIT/LAST_X", "2"}}},
    {"keys empty after unescaping", "[INIT]\n\\ =1\n=2\n \t=3\nLAST_X=4\n", {{"INIT/LAST_X", "4"}}},
    {"a key with the mark of fixed entries", "[INIT]\n!LAST_X=1\n\\!LAST_Y=2\nMAX=3\n",
     {{"INIT/LAST_X", "-"}, {"INIT/LAST_Y", "-"}, {"INIT/MAX", "3"}}},
    {"quoted values with inner or trailing quotes",
     "[INIT]\nA=\"x\"y\"\nB=\"x\" \nC=\"\"\"\nD=\"x\\\"y\"\nE=\"in quotes\"\nF=plain \"quote\n",
     {{"INIT/A", "-"}, {"INIT/B", "-"}, {"INIT/C", "-"}, {"INIT/D", "x\"y"}, {"INIT/E", "in quotes"},
      {"INIT/F", "plain \"quote"}}},
    {"a value ending in a lone backslash", "[INIT]\nA=x\\\nB=x\\\\\n", {{"INIT/A", "-"}, {"INIT/B", "x\\"}}},
    {"keys without \"=\"", "[INIT]\nLAST_X\nA\\=1\nB=2\n", {{"INIT/B", "2"}}},
    {"broken group headers leave out their entries",
     "[Font]\nAxes=a\n[Colours\nHor=1\n[Colours\\]\nBack=2\n[Colours]x\nTrack=3\n[..]\nSat=4\n[Colours]\v\nFore=5\n"
     "[Colours] ; comment\nBackPolar=6\n",
     {{"Font/Axes", "a"}, {"Font/Hor", "-"}, {"Font/Back", "-"}, {"Font/Track", "-"}, {"Font/Sat", "-"},
      {"Font/Fore", "-"}, {"Colours/Hor", "-"}, {"Colours/BackPolar", "6"}}},
    {"the top of the file as a group", "x=1\n[a]\ny=2\n[/]\nz=3\n[a/..]\nw=4\n",
     {{"x", "1"}, {"a/y", "2"}, {"z", "3"}, {"w", "4"}}},
    {"a \".\" part of a group name goes with the part after it, as the toolkit reads it",
     "[a/./b]\nx=1\n[./.]\ny=2\n[////./////./t]\nz=3\n[c/.]\nw=4\n",
     {{"a/.b/x", "1"}, {"a/b/x", "-"}, {"y", "-"}, {"t/z", "-"}, {"z", "-"}, {"c/w", "4"}}},
    {"stray bytes and nul characters", std::string("\x01\xff\xfe garbage\n[INIT]\nA=\x00x\nB=y\n", 28),
     {{"INIT/A", "-"}, {"INIT/B", "y"}}},
    {"values are read as they stand: \"$\" names no variable", "[INIT]\nLAST_PATH=/x/$HOME/${y\n",
     {{"INIT/LAST_PATH", "/x/$HOME/${y"}}},
    {"a byte-order mark repeated is no part of the first key", "\xEF\xBB\xBF\xEF\xBB\xBFLAST_X=5\n",
     {{"LAST_X", "5"}}},
    // Saved first in the file, a key's leading U+FEFF would become its mark.
    {"a byte-order mark in front of any line's text is no part of it",
     "junk\n\xEF\xBB\xBF" "B=2\n \xEF\xBB\xBF\xEF\xBB\xBF" "C=3\n\xEF\xBB\xBF[g]\nD=4\n",
     {{"B", "2"}, {"C", "3"}, {"g/D", "4"}}},
    {"a byte-order mark names the encoding",
     "\xFF\xFE" + testenv::Utf16LE("[INIT]\nA=") + std::string("\xFC\0", 2) + testenv::Utf16LE("\n"),
     {{"INIT/A", "\xC3\xBC"}}},
    // U+3000 is a blank of a UTF-8 locale (the tests run in one), not of ASCII.
    {"blanks of the locale in front of a line or a value, and at a key's end",
     "\xE3\x80\x80=1\n\xE3\x80\x80[g]\nA=\xE3\x80\x80\"x\"y\"\n\xE3\x80\x80" "B=2\nC\xE3\x80\x80=3\n\xE3\x80\x80;c\nD=4\n",
     {{"g/A", "-"}, {"g/B", "2"}, {"g/C\xE3\x80\x80", "3"}, {"g/D", "4"}, {"B", "-"}}},
};
} // namespace

TEST(AppConfig, ReadsDamagedFilesWithoutComplaint)
{
    for (const Case& c : Cases)
    {
        SCOPED_TRACE(c.what);
        WriteConfig(c.file);
        RecordingLog::Get().Clear();
        const std::unique_ptr<AppConfig> config = AppConfig::Open();
        ASSERT_TRUE(config);
        for (const auto& [path, value] : c.entries)
        {
            wxString read;
            const bool found = config->Read(wxString::FromUTF8(path), &read);
            if (value == "-")
                EXPECT_FALSE(found) << path << " = " << read;
            else
                EXPECT_EQ(read.utf8_string(), value) << path;
        }
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST(AppConfig, EveryEntryReadsByItsOwnName)
{
    // A "/" in a key is taken for a path when the entry is read: such a key
    // is left out, as the others that the toolkit cannot take.
    WriteConfig("[INIT]\n//./////./+//x=1\na/b=2\nc=3\n");
    RecordingLog::Get().Clear();
    const std::unique_ptr<AppConfig> config = AppConfig::Open();
    config->SetPath("/INIT");
    std::vector<std::string> names;
    wxString name;
    long index = 0;
    for (bool more = config->GetFirstEntry(name, index); more; more = config->GetNextEntry(name, index))
    {
        names.push_back(name.utf8_string());
        EXPECT_TRUE(config->HasEntry(name)) << name;
    }
    EXPECT_EQ(names, std::vector<std::string>{"c"});
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST(AppConfig, WhatIsReadIsSavedWellFormed)
{
    WriteConfig("[INIT]\nLAST_X=1\n[Font]\nAxes=a\n[init]\nLAST_X=2\n\\ =x\n");
    {
        const std::unique_ptr<AppConfig> config = AppConfig::Open();
        config->Write("INIT/MAX", 1L);
        ASSERT_TRUE(config->Flush());
    }
    RecordingLog::Get().Clear();
    const std::unique_ptr<AppConfig> again = AppConfig::Open();
    EXPECT_EQ(again->Read("INIT/LAST_X", -1L), 2);
    EXPECT_EQ(again->Read("INIT/MAX", 0L), 1);
    EXPECT_EQ(again->Read("Font/Axes", wxString()), "a");
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    const std::string text = testenv::ReadBytes(AppConfig::FilePath());
    EXPECT_EQ(text.find("[init]"), std::string::npos) << text;
}
