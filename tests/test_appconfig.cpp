// The preferences file read leniently: whatever a damaged file holds, the
// toolkit's parser neither asserts nor warns, and the entries that are well
// formed are read.
#include "AppConfig.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filehistory.h>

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
    {"lines ending in CR LF, CR or LF, the last without a line break", "[INIT]\r\nA=1\rB=2\n\r\nC=3",
     {{"INIT/A", "1"}, {"INIT/B", "2"}, {"INIT/C", "3"}}},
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

// What a file holds and whether it is read: a file is read up to the size
// and the number of entries and groups of its limits, and not at all beyond
// them (without a message here: the reader of the display preferences says
// it once).
TEST(AppConfig, AFileBeyondItsLimitsIsNotRead)
{
    const std::string head = "[INIT]\nLAST_X=5\n";
    // Padded with a comment to exactly `size` bytes.
    const auto sized = [&](size_t size) { return head + "#" + std::string(size - head.size() - 2, 'c') + "\n"; };
    // `count` entries and group levels, the first of them INIT and LAST_X.
    const auto entries = [&](size_t count) {
        std::string text = head;
        for (size_t i = 2; i < count; ++i)
            text += "k" + std::to_string(i) + "=\n";
        return text;
    };
    // A group path of `levels` levels, and the INIT group.
    const auto deep = [&](size_t levels) {
        std::string text = head + "[";
        for (size_t i = 1; i < levels; ++i)
            text += "a/";
        return text + "b]\nx=1\n";
    };
    struct Case
    {
        const char* what;
        std::string file;
        bool read;
    };
    const size_t bytes = static_cast<size_t>(AppConfig::MaxFileBytes);
    const Case cases[] = {
        {"1 MiB", sized(bytes), true},
        {"one byte more", sized(bytes + 1), false},
        {"4,096 entries and groups", entries(AppConfig::MaxEntries), true},
        {"one entry more", entries(AppConfig::MaxEntries + 1), false},
        {"a group path that brings the file to 4,096", deep(AppConfig::MaxEntries - 3), true},
        {"one level more", deep(AppConfig::MaxEntries - 2), false},
        // The toolkit's stack would not hold a path of 400,000 levels.
        {"a group path of 400,000 levels", deep(400000), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteConfig(c.file);
        RecordingLog::Get().Clear();
        const std::unique_ptr<AppConfig> config = AppConfig::Open();
        EXPECT_EQ(config->Refused(), !c.read);
        EXPECT_EQ(config->GetRefusal(), c.read ? AppConfig::Refusal::None : AppConfig::Refusal::TooLarge);
        if (!c.read)
        {
            EXPECT_EQ(config->GetNumberOfEntries(true), 0u);
            EXPECT_EQ(config->GetNumberOfGroups(true), 0u);
        }
        EXPECT_EQ(config->ReadLong("/INIT/LAST_X", -1), c.read ? 5 : -1);
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        EXPECT_EQ(testenv::ReadBytes(AppConfig::FilePath()), c.file) << "the file is kept as it is";
    }
}

// A value of more than 4,096 characters is missing for every kind of read,
// the toolkit's recent-file list too; one of 4,096 is read. The values are
// numbers with leading zeros, so that each reads as 1 when it is read.
TEST(AppConfig, AValueLongerThanItsLimitIsMissingForEveryRead)
{
    for (const size_t length : {AppConfig::MaxValueLength, AppConfig::MaxValueLength + 1})
    {
        SCOPED_TRACE(length);
        const bool read = length <= AppConfig::MaxValueLength;
        const std::string value = std::string(length - 1, '0') + "1";
        WriteConfig("[INIT]\nV=" + value + "\n[Recent]\nfile1=" + value + "\n");
        RecordingLog::Get().Clear();
        const std::unique_ptr<AppConfig> config = AppConfig::Open();
        EXPECT_FALSE(config->Refused());
        EXPECT_EQ(config->HasEntry("/INIT/V"), read);
        wxString text;
        EXPECT_EQ(config->Read("/INIT/V", &text), read);
        EXPECT_EQ(text.length(), read ? length : 0u);
        EXPECT_EQ(config->Read("/INIT/V", wxString("none")), read ? wxString(value) : wxString("none"));
        EXPECT_EQ(config->ReadLong("/INIT/V", -1), read ? 1 : -1);
        EXPECT_EQ(config->ReadDouble("/INIT/V", -1.0), read ? 1.0 : -1.0);
        bool flag = false;
        EXPECT_EQ(config->Read("/INIT/V", &flag), read);
        EXPECT_EQ(flag, read);

        config->SetPath("/Recent");
        wxFileHistory history(9);
        history.Load(*config);
        EXPECT_EQ(history.GetCount(), read ? 1u : 0u);
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

        // A save keeps what it did not read.
        config->SetPath("/");
        config->Write("/INIT/W", 1L);
        ASSERT_TRUE(config->Flush());
        EXPECT_NE(testenv::ReadBytes(AppConfig::FilePath()).find("V=" + value + "\n"), std::string::npos);
    }
}
