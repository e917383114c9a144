// Reading, sorting and writing element-set files.
#include "TLEList.h"

#include "ScriptedFileChooser.h"
#include "zwxFileCommon.h"

#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// The element lines of the ISS, 69 characters each.
const std::string L1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string L2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// A line 2 that tells sets apart: the last digit is the marker.
std::string Line2(char marker)
{
    // Keeping 68 characters and adding one leaves the line at the required 69. L2 ends in 7, so
    // the markers 1, 2 and 3 differ from it, and sets marked this way are still expected to load.
    return L2.substr(0, 68) + marker;
}

// The names are returned in list order, so one comparison checks both which sets were kept and how
// they were sorted.
std::vector<std::string> Names(const TLEList& list)
{
    std::vector<std::string> names;
    for (const TLEData& set : list)
        names.push_back(set.name.utf8_string());
    return names;
}

class TLEListTest : public testing::Test
{
protected:
    // The recording log is shared by all tests, and several of them expect it to be empty or to
    // hold exactly one record. It is cleared here so that messages from an earlier test are not
    // counted.
    void SetUp() override
    {
        SetTextEncodingFallback();
        m_dir = testenv::MakeTempDir("tle");
        RecordingLog::Get().Clear();
    }

    // Calls that leave out the name overwrite the same in.txt, so a test that needs two files at
    // once must name them. The check is an EXPECT because an ASSERT can only be used in a function
    // returning void.
    wxString Write(const std::string& bytes, const wxString& name = "in.txt")
    {
        const wxString path = m_dir + "/" + name;
        EXPECT_TRUE(testenv::WriteBytes(path, bytes));
        return path;
    }

    // Some tests count or list what is in this folder, so an extra file written here can make them
    // fail.
    wxString m_dir;
};

using Names_ = std::vector<std::string>;
} // namespace

TEST_F(TLEListTest, RecognisesThreeLineSets)
{
    // Added to a 68-character line this makes 72 characters, yet that line must fail. The length
    // therefore has to be judged after trailing blanks and tabs are removed.
    const std::string pad = "   \t";
    struct Case
    {
        const char* what;
        std::string text;
        // The result says whether the file was loaded, not whether it held a set: a file of blank
        // lines gives true with no names, and only the empty file gives false.
        bool result;
        Names_ names;
    } cases[] = {
        {"blank lines between sets", "A\n" + L1 + "\n" + L2 + "\n\n\nB\n" + L1 + "\n" + L2 + "\n", true, {"A", "B"}},
        {"blank line after the name abandons the set",
         "A\n\n" + L1 + "\n" + L2 + "\nB\n" + L1 + "\n" + L2 + "\n", true, {"B"}},
        {"name kept as written, blanks and tabs trimmed",
         " \t0 ISS (ZARYA)\t \n" + L1 + "\n" + L2 + "\n", true, {"0 ISS (ZARYA)"}},
        {"69 characters and trailing blanks pass", "A\n" + L1 + pad + "\n" + L2 + pad + "\n", true, {"A"}},
        {"68 characters and trailing blanks fail", "A\n" + L1.substr(0, 68) + pad + "\n" + L2 + "\n", true, {}},
        {"longer lines are accepted here", "A\n" + L1 + "9\n" + L2 + "99\n", true, {"A"}},
        {"last line without a line break", "A\n" + L1 + "\n" + L2, true, {"A"}},
        {"CR LF and CR line ends", "A\r\n" + L1 + "\r\n" + L2 + "\rB\r" + L1 + "\r" + L2, true, {"A", "B"}},
        {"bare two-line sets give none", L1 + "\n" + L2 + "\n" + L1 + "\n" + L2 + "\n", true, {}},
        {"line 2 first is not a set", "A\n" + L2 + "\n" + L1 + "\n", true, {}},
        {"wrong second line drops the set and is consumed",
         "A\n" + L1 + "\n" + L1 + "\nB\n" + L1 + "\n" + L2 + "\n", true, {"B"}},
        {"blank lines only", "\n\n  \n", true, {}},
        {"empty file", "", false, {}},
        {"sorted by name, ignoring case, stable", "beta\n" + L1 + "\n" + Line2('1') + "\nAlpha\n" + L1 + "\n"
                                                      + Line2('2') + "\nalpha\n" + L1 + "\n" + Line2('3') + "\n",
         true, {"Alpha", "alpha", "beta"}},
    };
    // Each case gets a new list, but the log is not cleared in between, so a message logged by one
    // case also fails the checks of those after it.
    for (const Case& c : cases)
    {
        TLEList list;
        const wxString path = Write(c.text);
        EXPECT_EQ(list.LoadFile(path), c.result) << c.what;
        EXPECT_EQ(Names(list), c.names) << c.what;
        // A successful load stores the path even when no set was found; a failed one leaves the
        // name empty.
        EXPECT_EQ(list.fileName, c.result ? path : wxString()) << c.what;
        // This holds for the empty file too: its load returns false without logging a message.
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << c.what << RecordingLog::Get().Dump();
    }
}

TEST_F(TLEListTest, KeepsTheLinesOfEachSetTogether)
{
    TLEList list;
    // The sets stand in the file as b, A and must come out as A, b. The marker digits show that
    // each second line moved along with its name: 2 belongs to A and 1 to b.
    ASSERT_TRUE(list.LoadFile(Write("b\n" + L1 + "\n" + Line2('1') + "\nA\n" + L1 + "  \n" + Line2('2') + "\n")));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().name, "A");
    EXPECT_EQ(list.front().line1, L1) << "trimmed";
    EXPECT_EQ(list.front().line2, Line2('2'));
    EXPECT_EQ(list.back().line2, Line2('1'));
}

TEST_F(TLEListTest, ReadsWindows1252Names)
{
    TLEList list;
    // Byte E9 followed by a plain letter is not valid UTF-8, so the text has to be taken as
    // Windows-1252. There E9 is é (C3 A9 in UTF-8) and 80 is the euro sign (E2 82 AC).
    ASSERT_TRUE(list.LoadFile(Write("Sat\xE9llite \x80\n" + L1 + "\n" + L2 + "\n")));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().name.utf8_string(), "Sat\xC3\xA9llite \xE2\x82\xAC");
}

TEST_F(TLEListTest, EveryByteDecodes)
{
    // Bytes that once rejected the whole file: the five bytes Windows-1252
    // leaves undefined, a bad byte after a UTF-8 byte-order mark, and UTF-16
    // with a lone surrogate or two low surrogates in a row.
    const auto utf16 = [](const std::string& ascii, const std::string& nameUnits) {
        // The "@" marks where the raw code units go, so the text must contain one. The element
        // lines have none, so the first match is the one in the name. The units are given low byte
        // first to match the FF FE mark: the bytes 00 D8 stand for D800.
        const size_t at = ascii.find('@');
        return "\xFF\xFE" + testenv::Utf16LE(ascii.substr(0, at)) + nameUnits +
               testenv::Utf16LE(ascii.substr(at + 1));
    };
    // The leading line break ends the name that each case puts in front.
    const std::string sets = "\n" + L1 + "\n" + L2 + "\n";
    // An undefined Windows-1252 byte becomes the control character of the same value, so 81 is
    // expected as C2 81. Each bad UTF-8 byte or lone surrogate becomes one U+FFFD, which is EF BF
    // BD. The surrogate strings carry an explicit length because a zero byte would otherwise end
    // them, and literals are split where a following A or B would be read as part of the hex
    // escape.
    const struct
    {
        const char* what;
        std::string bytes;
        std::string name; // UTF-8
    } cases[] = {
        {"Windows-1252 undefined bytes", "A\x81\x8D\x8F\x90\x9D" + sets,
         "A\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"UTF-8 with a bad byte", "\xEF\xBB\xBF" "A\xFF" + sets, "A\xEF\xBF\xBD"},
        {"UTF-16 lone high surrogate", utf16("A@B" + sets, std::string("\x00\xD8", 2)), "A\xEF\xBF\xBD" "B"},
        {"UTF-16 two low surrogates", utf16("A@B" + sets, std::string("\x00\xDC\x01\xDC", 4)),
         "A\xEF\xBF\xBD\xEF\xBF\xBD" "B"},
    };
    for (const auto& c : cases)
    {
        TLEList list;
        ASSERT_TRUE(list.LoadFile(Write(c.bytes))) << c.what;
        ASSERT_EQ(list.size(), 1u) << c.what;
        EXPECT_EQ(list.front().name.utf8_string(), c.name) << c.what;
        EXPECT_EQ(list.front().line2, L2) << c.what;

        // Saved and read again, the set and its name come back.
        ScriptedFileChooser chooser;
        chooser.AnswerOK(m_dir + "/out.tle");
        // Declared after the chooser, this object is destroyed before it, so the chooser outlives
        // its use.
        ScopedFileChooser use(chooser);
        wxString folder = m_dir;
        ASSERT_TRUE(list.ChooseAndSaveFile(nullptr, folder, "", "")) << c.what;
        TLEList again;
        ASSERT_TRUE(again.LoadFile(m_dir + "/out.tle")) << c.what;
        ASSERT_EQ(again.size(), 1u) << c.what;
        // The replacement characters are now ordinary characters in the saved file, so a second
        // reading must not change the name again.
        EXPECT_EQ(again.front().name.utf8_string(), c.name) << c.what;
    }
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(TLEListTest, SavedNamesInEveryScriptAreTheBytesThatWereRead)
{
    const struct
    {
        const char* script;
        std::string name; // UTF-8, as the file holds it
    } cases[] = {
        {"Latin with accents", "Sat\xC3\xA9llite \xC3\x85ngstr\xC3\xB6m"},
        {"Greek", "\xCE\x94\xCE\xB5\xCE\xBB\xCF\x84\xCE\xB1-1"},
        {"Cyrillic", "\xD0\x9C\xD0\x98\xD0\xA0 2"},
        {"Arabic", "\xD8\xB9\xD8\xB1\xD8\xA8\xD8\xB3\xD8\xA7\xD8\xAA"},
        {"Chinese", "\xE5\xA4\xA9\xE5\xAE\xAB 1"},
        {"Japanese", "\xE3\x81\xBF\xE3\x81\xA1\xE3\x81\xB3\xE3\x81\x8D"},
        {"outside the basic plane", "SAT \xF0\x9F\x9B\xB0 \xF0\x9D\x94\xB8"},
        {"combining marks", "e\xCC\x81 a\xCC\x8A"},
    };
    for (const auto& c : cases)
    {
        const std::string set = c.name + "\n" + L1 + "\n" + L2 + "\n";
        TLEList list;
        // The file has no byte-order mark, so these names must be recognised as UTF-8 from their
        // bytes alone.
        ASSERT_TRUE(list.LoadFile(Write(set))) << c.script;
        ASSERT_EQ(list.size(), 1u) << c.script;
        EXPECT_EQ(wxString(list.front().name), wxString::FromUTF8(c.name)) << c.script;
        EXPECT_EQ(list.front().name.length(), wxString::FromUTF8(c.name).length()) << c.script;

        // Saved whole, and saved by a filter of the name's last characters.
        const wxString part = wxString::FromUTF8(c.name).Right(2);
        // Both passes must write the same bytes: the empty filter keeps every set, and the second
        // has to match the end of the name. For the combining marks that filter is the letter a
        // with its ring mark, so the filter must work on characters outside ASCII as well.
        for (const wxString& filter : {wxString(), part})
        {
            ScriptedFileChooser chooser;
            chooser.AnswerOK(m_dir + "/out.tle");
            ScopedFileChooser use(chooser);
            wxString folder = m_dir;
            ASSERT_TRUE(list.ChooseAndSaveFile(nullptr, folder, filter, "")) << c.script;
            EXPECT_EQ(testenv::ReadBytes(m_dir + "/out.tle"), "\xEF\xBB\xBF" + set) << c.script;
        }
    }
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(TLEListTest, AFailedLoadLeavesTheListEmpty)
{
    TLEList list;
    // The list is filled first, as otherwise the check that a failed load empties it would prove
    // nothing.
    ASSERT_TRUE(list.LoadFile(Write("A\n" + L1 + "\n" + L2 + "\n")));
    ASSERT_EQ(list.size(), 1u);

    const wxString missing = m_dir + "/missing.tle";
    EXPECT_FALSE(list.LoadFile(missing));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.fileName.empty());
    // An ASSERT is used since the next line reads the first record, which must exist.
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[0].text, "Error - Failed to open file:\n" + missing);

    // A read error: the start of a process's memory map cannot be read.
    ASSERT_TRUE(list.LoadFile(Write("A\n" + L1 + "\n" + L2 + "\n")));
    // The failed open above left a record, which would break the count of one below.
    RecordingLog::Get().Clear();
    EXPECT_FALSE(list.LoadFile("/proc/self/mem"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.fileName.empty());
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    // This file can be opened and fails only on reading, so the message differs from the one for a
    // missing file.
    EXPECT_EQ(RecordingLog::Get().Records()[0].text, "Error Reading from File:\n/proc/self/mem");

    // A folder is not an element-set file.
    EXPECT_FALSE(list.LoadFile(m_dir));
    // The record of the read error is still in the log, so the message is searched for rather than
    // expected at the first place.
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + m_dir));
}

TEST_F(TLEListTest, OpenFileAsksForAFileAndLoadsIt)
{
    const wxString path = Write("A\n" + L1 + "\n" + L2 + "\n", "sats.TLE");
    ScriptedFileChooser chooser;
    chooser.AnswerOK(path);
    // The answers are used in order: the first OpenFile gets the path and the second is cancelled.
    chooser.AnswerCancel();
    ScopedFileChooser use(chooser);
    TLEList list;
    // The folder "old" is never created, and the dialog is expected to start in its parent m_dir
    // instead. OpenFile also writes to this variable: after a choice it holds the folder of the
    // chosen file.
    wxString folder = m_dir + "/old";
    EXPECT_TRUE(list.OpenFile(nullptr, folder));
    EXPECT_EQ(folder, m_dir);
    EXPECT_EQ(Names(list), Names_{"A"});
    EXPECT_EQ(list.fileName, path);
    const FileChooserRequest& asked = chooser.Requests().at(0);
    EXPECT_EQ(asked.title, "Select TLE Input File...");
    EXPECT_EQ(asked.wildcard, TLEList::OpenWildcard);
    EXPECT_EQ(asked.defaultFile, "");
    EXPECT_EQ(asked.defaultDir, m_dir);

    // Cancelling does not keep the sets loaded before: the list and its file name are emptied, and
    // only the folder stays as it was.
    EXPECT_FALSE(list.OpenFile(nullptr, folder)) << "cancelled";
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.fileName.empty());
    EXPECT_EQ(folder, m_dir);
}

TEST_F(TLEListTest, SavesTheSetsWithAByteOrderMark)
{
    TLEList list;
    // The sets are out of order in the file, so the output shows whether the sorted list was
    // written. The two dots in the file name show that only the last extension is dropped from the
    // proposal.
    ASSERT_TRUE(list.LoadFile(Write("beta\n" + L1 + "\n" + Line2('1') + "\nAlpha\n" + L1 + "\n" + Line2('2') + "\n",
                                    "sort.me.txt")));
    ScriptedFileChooser chooser;
    chooser.AnswerOK(m_dir + "/sorted.tle");
    ScopedFileChooser use(chooser);
    wxString folder = m_dir;
    EXPECT_TRUE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_EQ(testenv::ReadBytes(m_dir + "/sorted.tle"),
              "\xEF\xBB\xBF" "Alpha\n" + L1 + "\n" + Line2('2') + "\nbeta\n" + L1 + "\n" + Line2('1') + "\n");
    // After a successful save the list takes the name of the file written, not of the one it was
    // read from.
    EXPECT_EQ(list.fileName, m_dir + "/sorted.tle");
    const FileChooserRequest& asked = chooser.Requests().at(0);
    EXPECT_EQ(asked.title, "Select TLE Output File Name...");
    EXPECT_EQ(asked.wildcard, TLEList::SaveWildcard);
    EXPECT_EQ(asked.defaultFile, "sort.me") << "the file's own name without its extension";
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

    // Saving over the file read keeps it readable and complete.
    TLEList again;
    ASSERT_TRUE(again.LoadFile(m_dir + "/sorted.tle"));
    // The byte-order mark must be skipped on reading, or it would become part of the first name
    // and "Alpha" would not match.
    EXPECT_EQ(Names(again), (Names_{"Alpha", "beta"}));
    EXPECT_EQ(again.front().line2, Line2('2'));
}

TEST_F(TLEListTest, ProposesASafeOrDefaultName)
{
    // A suggested name goes before the list's own file name. Blanks in it become underscores and
    // slashes hyphens, so "NOAA 19/20" gives "NOAA_19-20". An empty suggestion falls back to the
    // file name, "sats", but one made up only of blanks, hyphens and underscores goes straight to
    // the default name, even though a file name is there.
    struct Case
    {
        const char* fileName;
        const char* suggested;
        const char* proposed;
    } cases[] = {
        {"", "ISS (ZARYA)", "ISS_(ZARYA)"},
        {"/x/sats.txt", "NOAA 19/20", "NOAA_19-20"},
        {"/x/sats.txt", "", "sats"},
        {"/x/sats.txt", " -_- ", "SatelliteTLEList"},
        {"", "", "SatelliteTLEList"},
    };
    for (const Case& c : cases)
    {
        TLEList list;
        list.fileName = c.fileName;
        // One set is needed, since saving an empty list fails before the dialog is shown.
        list.Add({"ISS", wxString(L1), wxString(L2)});
        ScriptedFileChooser chooser; // cancels
        ScopedFileChooser use(chooser);
        wxString folder = m_dir;
        EXPECT_FALSE(list.ChooseAndSaveFile(nullptr, folder, "", c.suggested));
        ASSERT_EQ(chooser.Requests().size(), 1u);
        EXPECT_EQ(chooser.Requests()[0].defaultFile, c.proposed) << c.suggested;
        EXPECT_EQ(list.fileName, c.fileName) << "unchanged by a cancel";
    }
}

TEST_F(TLEListTest, FilterIsACaseSensitiveSubstring)
{
    TLEList list;
    list.Add({"ISS (ZARYA)", wxString(L1), Line2('1')});
    list.Add({"NOAA 19", wxString(L1), Line2('2')});
    // A filter that matches nothing is not an error: "iss" still saves, and the file holds only
    // the byte-order mark. This differs from an empty list, whose save fails.
    struct Case
    {
        const char* filter;
        std::string body;
    } cases[] = {
        {"ISS", "ISS (ZARYA)\n" + L1 + "\n" + Line2('1') + "\n"},
        {"iss", ""},
        {"A", "ISS (ZARYA)\n" + L1 + "\n" + Line2('1') + "\nNOAA 19\n" + L1 + "\n" + Line2('2') + "\n"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case writes its own file, f0.tle, f1.tle and so on, so no case can pass on the
        // output of another.
        const wxString out = m_dir + wxString::Format("/f%d.tle", n++);
        ScriptedFileChooser chooser;
        chooser.AnswerOK(out);
        ScopedFileChooser use(chooser);
        wxString folder = m_dir;
        EXPECT_TRUE(list.ChooseAndSaveFile(nullptr, folder, c.filter, ""));
        EXPECT_EQ(testenv::ReadBytes(out), "\xEF\xBB\xBF" + c.body) << c.filter;
    }
}

TEST_F(TLEListTest, SaveFailuresAreReported)
{
    TLEList empty;
    wxString folder = m_dir;
    ScriptedFileChooser chooser;
    ScopedFileChooser use(chooser);
    EXPECT_FALSE(empty.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Found no satellites to list!  "));
    EXPECT_TRUE(chooser.Requests().empty()) << "no dialog for an empty list";

    TLEList list;
    // This file need not exist. The name is set only to show that failed saves leave it unchanged.
    list.fileName = m_dir + "/kept.tle";
    list.Add({"ISS", wxString(L1), wxString(L2)});

    // The chosen name is a folder: it cannot be opened for writing.
    ASSERT_TRUE(wxMkdir(m_dir + "/folder.tle"));
    chooser.AnswerOK(m_dir + "/folder.tle");
    RecordingLog::Get().Clear();
    EXPECT_FALSE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + m_dir + "/folder.tle"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(list.fileName, m_dir + "/kept.tle");

    if (!testenv::IsRoot())
        return; // /dev is not writable: the write check refuses it first
    // On Linux /dev/full can be opened for writing, but each write fails as if the disk were full.
    // That reaches the write error rather than the open error tested above.
    chooser.AnswerOK("/dev/full");
    RecordingLog::Get().Clear();
    EXPECT_FALSE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n/dev/full"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(list.fileName, m_dir + "/kept.tle");
    struct stat info;
    // If the device had been replaced by a new file, stat would report a regular file here.
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "a device is written in place, never replaced";
}

TEST_F(TLEListTest, ReplacesAnExistingFileOnlyWhenWritten)
{
    const wxString out = Write("old contents\n", "out.tle");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
    // replacement made with default permissions would be noticed.
    ASSERT_EQ(chmod(out.fn_str(), 0640), 0);
    TLEList list;
    list.Add({"ISS", wxString(L1), wxString(L2)});
    ScriptedFileChooser chooser;
    chooser.AnswerOK(out);
    ScopedFileChooser use(chooser);
    wxString folder = m_dir;
    EXPECT_TRUE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_EQ(testenv::ReadBytes(out), "\xEF\xBB\xBFISS\n" + L1 + "\n" + L2 + "\n");
    struct stat info;
    ASSERT_EQ(stat(out.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its permissions";
    wxArrayString left;
    // The output is the only file this test writes, so a count of one means that nothing else was
    // left behind.
    EXPECT_EQ(wxDir::GetAllFiles(m_dir, &left), 1u) << "no temporary file is left";
}

TEST_F(TLEListTest, SavesThroughASymbolicLinkToItsTarget)
{
    // The link and its target in different folders; the link is relative.
    ASSERT_TRUE(wxMkdir(m_dir + "/links"));
    ASSERT_TRUE(wxMkdir(m_dir + "/data"));
    const wxString target = m_dir + "/data/sats.tle";
    ASSERT_TRUE(testenv::WriteBytes(target, "old contents\n"));
    ASSERT_EQ(chmod(target.fn_str(), 0640), 0);
    const wxString link = m_dir + "/links/sats.tle";
    const wxString chained = m_dir + "/links/again.tle";
    // A relative target is resolved from the folder of the link, here links, and not from the
    // current directory. The save has to do the same to reach data/sats.tle.
    ASSERT_EQ(symlink("../data/sats.tle", link.fn_str()), 0);
    // This link points to the first one, so two steps are needed to reach the target.
    ASSERT_EQ(symlink(link.fn_str(), chained.fn_str()), 0);
    const wxString dangling = m_dir + "/links/new.tle";
    ASSERT_EQ(symlink("../data/new.tle", dangling.fn_str()), 0);
    const wxString looped = m_dir + "/links/loop.tle";
    // The link names itself, so following it never ends at a file.
    ASSERT_EQ(symlink("loop.tle", looped.fn_str()), 0);

    TLEList list;
    list.Add({"ISS", wxString(L1), wxString(L2)});
    const std::string written = "\xEF\xBB\xBFISS\n" + L1 + "\n" + L2 + "\n";
    ScriptedFileChooser chooser;
    ScopedFileChooser use(chooser);
    wxString folder = m_dir;
    for (const wxString& chosen : {link, chained})
    {
        // The old contents are put back for each link, or the second pass could succeed on what
        // the first one wrote.
        ASSERT_TRUE(testenv::WriteBytes(target, "old contents\n"));
        chooser.AnswerOK(chosen);
        EXPECT_TRUE(list.ChooseAndSaveFile(nullptr, folder, "", "")) << chosen;
        EXPECT_EQ(testenv::ReadBytes(target), written) << chosen;
        // The list keeps the path the user chose, not the target that was written.
        EXPECT_EQ(list.fileName, chosen);
    }
    struct stat info;
    // lstat looks at the link itself, while the stat call below follows it to the target.
    // Replacing the link with a regular file would show up here.
    ASSERT_EQ(lstat(link.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    ASSERT_EQ(lstat(chained.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(target.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the target keeps its permissions";

    // A link to a file that does not exist yet creates it.
    chooser.AnswerOK(dangling);
    EXPECT_TRUE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_EQ(testenv::ReadBytes(m_dir + "/data/new.tle"), written);
    ASSERT_EQ(lstat(dangling.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // A link that leads back to itself cannot be written, and stays.
    chooser.AnswerOK(looped);
    RecordingLog::Get().Clear();
    EXPECT_FALSE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + looped))
        << RecordingLog::Get().Dump();
    ASSERT_EQ(lstat(looped.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // No temporary file is left in either folder.
    auto entries = [](const wxString& dir) {
        std::set<std::string> names;
        // The iterator lists one level, leaves out only the dot entries and gives links under
        // their own names, so a leftover hidden file would be seen as well.
        for (const auto& entry : std::filesystem::directory_iterator(dir.utf8_string()))
            names.insert(entry.path().filename().string());
        return names;
    };
    EXPECT_EQ(entries(m_dir + "/data"), (std::set<std::string>{"new.tle", "sats.tle"}));
    EXPECT_EQ(entries(m_dir + "/links"), (std::set<std::string>{"again.tle", "loop.tle", "new.tle", "sats.tle"}));
}

TEST(TLEListDesignation, FormatsTheInternationalDesignator)
{
    // The fixed start "1 25544U " is nine characters long, so the argument begins at column 10.
    // Eight characters fill the field up to column 17.
    auto line1 = [](const std::string& columns10to17) {
        return "1 25544U " + columns10to17 + " 08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    };
    // Two digits up to 50 give 20xx and from 51 give 19xx. A year field that is not two digits is
    // put after "20" as it stands, so " 7123A" becomes "20 7-123A". Columns count characters, not
    // bytes: é takes one column though it is two bytes. A zero character ends the part it is in,
    // so "98067\0B " loses its B, while in "9\0067A" the year is "9" and the rest is still read.
    struct Case
    {
        // A std::string is needed here because some lines contain a zero character, which would
        // end a plain C string.
        std::string line1;
        const char* text;
    } cases[] = {
        {line1("98067A  "), "1998-067A"},
        {line1("50001B  "), "2050-001B"},
        {line1("51001A  "), "1951-001A"},
        {line1("00005ABC"), "2000-005ABC"},
        {line1(" 7123A  "), "20 7-123A"},
        {line1("-9123A \t"), "20-9-123A"},
        {line1("9 123A  "), "209 -123A"},
        {line1("\xc3\xa9" "9123A  "), "20\xc3\xa9" "9-123A"},
        {line1("99123\xc3\xa9  "), "1999-123\xc3\xa9"},
        {line1(std::string("98067\0B ", 8)), "1998-067"},
        {line1(std::string("9\0" "067A  ", 8)), "209-067A"},
        {"1 2", "20-"},
        {"", "20-"},
        {"1 25544U 98067A   08264.51782528 \xc3\xa9", "1998-067A"},
        {"1 25544U 98067\xc3\xa9", "1998-067\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLEList::DesignationText({"x", c.line1, ""}), c.text) << c.line1;
}

TEST(TLEListOrder, ComparesNamesIgnoringCase)
{
    EXPECT_TRUE(TLEList::NameLess({"alpha", "", ""}, {"Beta", "", ""}));
    // Names that differ only in case are equal, so neither is less than the other. Sorting relies
    // on this, and it is what lets such sets keep their file order.
    EXPECT_FALSE(TLEList::NameLess({"Alpha", "", ""}, {"alpha", "", ""}));
    EXPECT_FALSE(TLEList::NameLess({"beta", "", ""}, {"Alpha", "", ""}));
}

TEST_F(TLEListTest, LoadSortsAsTheNameComparisonOrders)
{
    // "_" lies between the upper and the lower case letters; accented
    // capitals fold to their small letters; equal names keep file order.
    const Names_ names = {"beta", "_under", "Alpha", "\xC3\x89sa", "eclair", "alpha", "Zulu", "\xC3\xA9lan",
                          "123", "ALPHA", "Beta"};
    std::string text;
    for (const std::string& name : names)
        text += name + "\n" + L1 + "\n" + L2 + "\n";
    TLEList list;
    ASSERT_TRUE(list.LoadFile(Write(text)));
    // "_under" comes before "Alpha" because names are compared in lower case; in upper case it
    // would follow "Zulu". The accented names come after "Zulu" because é lies beyond z, and they
    // are ordered by their next letters, l before s. The three spellings of alpha stay in the
    // order of the file.
    const Names_ sorted = {"123", "_under", "Alpha", "alpha", "ALPHA", "beta", "Beta", "eclair", "Zulu",
                           "\xC3\xA9lan", "\xC3\x89sa"};
    EXPECT_EQ(Names(list), sorted);
    // Neighbours may be equal, so the check is that no set is less than the one before it. This
    // ties the order made by loading to NameLess itself, not only to the list written out above.
    for (auto next = std::next(list.begin()); next != list.end(); ++next)
        EXPECT_FALSE(TLEList::NameLess(*next, *std::prev(next))) << next->name;
}
