// Path parts, start folders, shared file messages, safe file names and the
// write check of the shared file helpers (POSIX paths).
#include "zwxFileCommon.h"

#include "CaseUser.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>

#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Comparing UTF-8 std::strings keeps non-ASCII names intact and lets a failed check print readable
// text.
std::string S(const wxString& s)
{
    return s.utf8_string();
}

// Read at run time, because the expected folder of a relative path depends on where the test
// program was started.
std::string Cwd()
{
    return S(wxGetCwd());
}

// The folder that ExistingFolderOrDocuments falls back to, asked of the same wxStandardPaths so
// that the expectation holds on each machine.
std::string Docs()
{
    return S(wxStandardPaths::Get().GetAppDocumentsDir());
}
} // namespace

// The three helpers must agree on one absolute, normalised reading of the path. "/a/./b/../c.csv"
// drops "." and lets ".." cancel "b", which leaves folder "/a"; ".." above the root stays at "/".
// A path that ends in "/" or ".." is all folder, so its name and extension are empty. A name whose
// only dot comes first, like ".bashrc", has no extension, and an empty path gives three empty
// parts instead of the working folder.
TEST(PathParts, SplitNormalisedPosixPaths)
{
    const std::string cwd = Cwd();
    struct Case
    {
        std::string path;
        std::string folder;
        std::string fullName;
        std::string ext;
    } cases[] = {
        {"/data/Sat.TLE", "/data", "Sat.TLE", "TLE"},
        {"/data/sat.txt", "/data", "sat.txt", "txt"},
        {"rel/c.txt", cwd + "/rel", "c.txt", "txt"},
        {"c.txt", cwd, "c.txt", "txt"},
        {"/a/./b/../c.csv", "/a", "c.csv", "csv"},
        {"/a//b/list.tar.gz", "/a/b", "list.tar.gz", "gz"},
        {"/../../x.kml", "/", "x.kml", "kml"},
        {"/x", "/", "x", ""},
        {"/a/b/", "/a/b", "", ""},
        {"/a/b/..", "/a", "", ""},
        {"/home/.bashrc", "/home", ".bashrc", ""},
        // Nothing is expanded: "$" and "~" are ordinary characters.
        {"$HOME/x.csv", cwd + "/$HOME", "x.csv", "csv"},
        {"~/y.kml", cwd + "/~", "y.kml", "kml"},
        {"/tmp/$X~/z", "/tmp/$X~", "z", ""},
        // A backslash is a character of the name, not a separator.
        {"/d/C:\\Data\\Sat.TLE", "/d", "C:\\Data\\Sat.TLE", "TLE"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        // The cases hold UTF-8 bytes, so they are decoded explicitly instead of by the current
        // locale.
        const wxString path = wxString::FromUTF8(c.path);
        EXPECT_EQ(S(GetFilePath(path)), c.folder) << c.path;
        EXPECT_EQ(S(GetFileFullName(path)), c.fullName) << c.path;
        EXPECT_EQ(S(GetFileExt(path)), c.ext) << c.path;
    }
}

// Only a dot inside the last path part counts, so "/data.old/list" stays whole, and a leading dot
// belongs to the name, so ".profile" does too. One extension goes per call: "list.tar.gz" becomes
// "list.tar". Dots left at the end go with it, which is why "name..txt" gives "name" and not
// "name.".
TEST(RemoveFileExt, CutsTheLastExtensionOfTheName)
{
    struct Case
    {
        const char* path;
        const char* result;
    } cases[] = {
        {"/data/list.txt", "/data/list"},
        {"list.tar.gz", "list.tar"},
        {"/data.old/list", "/data.old/list"},
        {".profile", ".profile"},
        {"/home/user/.profile", "/home/user/.profile"},
        {"name..txt", "name"},
        {"list.", "list"},
        {"/data/Pass.PDF", "/data/Pass"},
        {"", ""},
        {"noext", "noext"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(RemoveFileExt(c.path)), c.result) << c.path;
}

// The walk drops one trailing part at a time until a folder exists. The root does not count as a
// find: "/" itself, or a path whose top folder is missing, gives the documents folder. So do empty
// and relative input, including "~". A folder that exists is returned exactly as given, even with
// its trailing slash.
TEST(ExistingFolderOrDocuments, WalksUpToAnExistingFolder)
{
    const std::string tmp = S(testenv::MakeTempDir("start"));
    // Only "a" is made, so the case "a/b/c" has to climb two levels before it finds a folder.
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(tmp + "/a")));
    const std::string docs = Docs();
    struct Case
    {
        std::string folder;
        std::string result;
    } cases[] = {
        {tmp + "/a/b/c", tmp + "/a"},
        {tmp + "/a", tmp + "/a"},
        {tmp + "/a/", tmp + "/a/"},
        {"/", docs},
        {"", docs},
        {"a/b", docs},
        {"~", docs},
        {"/no-such-top-folder-zx/q/r", docs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(ExistingFolderOrDocuments(wxString::FromUTF8(c.folder))), c.result) << c.folder;
}

namespace
{
// A path of 99-letter folders, none of them there.
wxString LongPath(size_t length)
{
    // Each index divisible by 100 is a slash and the 99 after it are letters, so the path is
    // absolute and has exactly the asked length; 10,000 gives 100 folders. The running alphabet
    // makes a cut at the wrong place show up as different text.
    wxString text;
    for (size_t i = 0; i < length; ++i)
        text += i % 100 == 0 ? wxUniChar('/') : wxUniChar('a' + i % 26);
    return text;
}

// The path as a message shows one of more than 1,000 characters.
wxString CutPath(const wxString& path)
{
    // The result has 500 + 1 + 500 = 1,001 characters. A path of 1,001 therefore keeps its length,
    // and just its middle character turns into the ellipsis.
    return path.Left(500) + wxUniChar(0x2026) + path.Right(500);
}
} // namespace

// Each message names the file; a path of more than 1,000 characters cut to
// its first and last 500 around an ellipsis.
TEST(FileMessages, LogOneErrorNamingTheFile)
{
    // The message functions share one signature, so a plain function pointer lets the same checks
    // run over them.
    struct Case
    {
        void (*message)(const wxString&);
        const char* text;
    } cases[] = {
        {OpenFailedMessage, "Error - Failed to open file:\n"},
        {FileNotFoundMessage, "Error - File not found:\n"},
        {FileWriteErrorMessage, "Error Writing to File:\n"},
        {FileReadErrorMessage, "Error Reading from File:\n"},
        {DefaultViewerFailMessage, "Failed to open file in default viewer:\n"},
    };
    const wxString tenThousand = LongPath(10000);
    // Each pair holds the path passed in and the text expected in the message: the short one
    // unchanged, the long one cut.
    const std::pair<wxString, wxString> paths[] = {{"/data/x.txt", "/data/x.txt"},
                                                   {tenThousand, CutPath(tenThousand)}};
    for (const Case& c : cases)
    {
        for (const auto& [path, shown] : paths)
        {
            // The recorder is shared by the tests, so it is emptied before each call; otherwise
            // earlier records would upset the count.
            RecordingLog::Get().Clear();
            c.message(path);
            // ASSERT leaves the test when the count is wrong, so the [0] below never reads an
            // empty list.
            ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
            EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);
            EXPECT_EQ(RecordingLog::Get().Records()[0].text, c.text + shown) << c.text;
        }
    }
    // A "%" in the name is shown as it is.
    RecordingLog::Get().Clear();
    // If the path were used as part of a printf-style format, "%s" would ask for an argument that
    // is not there.
    OpenFailedMessage("/data/100%s.txt");
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n/data/100%s.txt"));
}

// Cut only beyond 1,000 characters; each line of a list of paths on its own.
TEST(FileMessages, PathsAreCutLineByLine)
{
    const wxString tenThousand = LongPath(10000);
    const wxString thousand = LongPath(1000);
    // Pins the limit from both sides: 1,000 characters pass whole and 1,001 are the first to be
    // cut.
    EXPECT_EQ(PathForMessage(thousand), thousand);
    EXPECT_EQ(PathForMessage(LongPath(1001)), CutPath(LongPath(1001)));
    EXPECT_EQ(PathForMessage(tenThousand), CutPath(tenThousand));
    // The text as a whole is far beyond the limit, yet its middle line of 1,000 characters stays
    // whole. The limit is counted for each line, and the line breaks survive.
    EXPECT_EQ(PathForMessage(tenThousand + "\n" + thousand + "\n" + tenThousand),
              CutPath(tenThousand) + "\n" + thousand + "\n" + CutPath(tenThousand));
    EXPECT_EQ(PathForMessage(wxString()), wxString());
}

// An "&" that already starts "&amp;" is left alone, so running the function on its own result adds
// nothing there. Other entities get no such treatment: "&lt;" becomes "&amp;lt;", and so shows as
// the literal text "&lt;" once decoded.
TEST(EscapeAmpersands, EscapesEachAmpersandOnce)
{
    struct Case
    {
        const char* text;
        const char* result;
    } cases[] = {
        {"", ""},
        {"&amp;", "&amp;"},
        {"&", "&amp;"},
        {"Tom & Jerry &amp; co", "Tom &amp; Jerry &amp; co"},
        {"&lt;b&gt;", "&amp;lt;b&amp;gt;"},
        {"&&", "&amp;&amp;"},
        {"no ampersand", "no ampersand"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(EscapeAmpersands(c.text)), c.result) << c.text;
}

// Characters are replaced by kind: a space or a non-ASCII letter becomes "_", while colons,
// slashes and the other reserved signs become "-". A tab is dropped altogether. Spaces, "-" and
// "_" at either end are trimmed, so text made only of them gives an empty name, which a caller has
// to expect. The two bytes of the "ü" in "Zürich" are one character and give one "_".
TEST(MakeSafeFileName, KeepsOnlySafeCharacters)
{
    struct Case
    {
        std::string text;
        std::string result;
    } cases[] = {
        {"SatelliteAzElList-Sydney-ISS (ZARYA)-2024-01-02 03:04:05",
         "SatelliteAzElList-Sydney-ISS_(ZARYA)-2024-01-02_03-04-05"},
        {"Z\xC3\xBCrich", "Z_rich"},
        {"a\tb", "ab"},
        {" - _ -- ", ""},
        {"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"__name.v1.2__", "name.v1.2"},
        {"~$HOME", "~$HOME"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(MakeSafeFileName(wxString::FromUTF8(c.text))), c.result) << c.text;

    // Names are limited to 200 characters.
    EXPECT_EQ(MakeSafeFileName(wxString('x', 300)).length(), 200u);
    // The cut comes after trimming, so a cut name may end in "_".
    const wxString cut = MakeSafeFileName(wxString('x', 199) + "_y");
    // The input has 199 + 2 = 201 characters and ends in "y", so trimming finds nothing to remove;
    // the cut to 200 then takes the "y" and leaves the "_" last.
    EXPECT_EQ(S(cut), std::string(199, 'x') + "_");
}

TEST(CanWriteFile, AcceptsANewFileInAWritableFolder)
{
    // A folder with a short path, and one whose path is longer than a
    // message shows whole.
    wxString deep = testenv::MakeTempDir("write-deep");
    // Each round adds a slash and 200 letters, so the path passes 1,200 characters while each
    // single folder name stays below the usual limit of 255 bytes.
    while (deep.length() <= 1200)
    {
        deep += "/" + wxString('d', 200);
        ASSERT_TRUE(wxMkdir(deep));
    }
    for (const wxString& dir : {testenv::MakeTempDir("write"), deep})
    {
        RecordingLog::Get().Clear();
        // Nothing by this name exists yet, so the answer rests on the folder alone.
        EXPECT_TRUE(CanWriteFile(wxFileName(dir + "/new.csv"))) << dir.length();
        EXPECT_TRUE(testenv::WriteBytes(dir + "/old.csv", "x"));
        EXPECT_TRUE(CanWriteFile(wxFileName(dir + "/old.csv"))) << dir.length();
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        EXPECT_FALSE(wxFileExists(dir + "/new.csv")) << "the check creates nothing";
        // Writing must be tested without emptying the file: the user may still cancel the save
        // after the check.
        EXPECT_EQ(testenv::ReadBytes(dir + "/old.csv"), "x");
    }
}

TEST(CanWriteFile, NamesTheFileInEachRefusal)
{
    // The cases need a real parent folder, so that in the second one "missing" is the only part
    // that does not exist.
    const wxString dir = testenv::MakeTempDir("refuse");
    // A refusal puts a line break after the path as well. With an empty file name nothing stands
    // between the two breaks, hence the "\n\n" of the first case.
    struct Case
    {
        wxFileName file;
        std::string message;
    } cases[] = {
        {wxFileName(), "Error - invalid filename:\n\n"},
        {wxFileName(dir + "/missing/x.csv"),
         "Error - folder does not exist:\n" + S(dir) + "/missing/x.csv\n"},
        {wxFileName(LongPath(10000)), "Error - folder does not exist:\n" + S(CutPath(LongPath(10000))) + "\n"},
    };
    for (const Case& c : cases)
    {
        RecordingLog::Get().Clear();
        EXPECT_FALSE(CanWriteFile(c.file));
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);
        EXPECT_EQ(S(RecordingLog::Get().Records()[0].text), c.message);
    }
}

TEST(CanWriteFile, RefusesReadOnlyFoldersAndFiles)
{
    // Permission bits do not stop root, so both refusals below would fail to appear.
    if (testenv::IsRoot())
        GTEST_SKIP() << "root may write everywhere";
    const wxString dir = testenv::MakeTempDir("ro");
    ASSERT_TRUE(wxMkdir(dir + "/locked"));
    ASSERT_TRUE(testenv::WriteBytes(dir + "/readonly.tle", "x"));
    // Mode 0555 lets the folder be entered and listed but takes no new entries. The read-only file
    // lies in the writable parent instead, so its refusal can only come from the file's own mode,
    // and the two messages are told apart.
    ASSERT_EQ(chmod((dir + "/locked").fn_str(), 0555), 0);
    ASSERT_EQ(chmod((dir + "/readonly.tle").fn_str(), 0444), 0);
    RecordingLog::Get().Clear();
    EXPECT_FALSE(CanWriteFile(wxFileName(dir + "/locked/x.csv")));
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, "Error - no write permission on this folder:\n" + dir + "/locked/x.csv\n"));
    RecordingLog::Get().Clear();
    EXPECT_FALSE(CanWriteFile(wxFileName(dir + "/readonly.tle")));
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, "Error - File is in use, or you do not have write permission:\n" + dir + "/readonly.tle\n"));
    // Gives write permission back, since entries can't be added to or removed from a 0555 folder
    // by its ordinary owner.
    chmod((dir + "/locked").fn_str(), 0755);
}

// The check looks where a save goes: through symbolic links to the file they
// reach, and an existing file is written where it stands whatever its folder
// allows. Run as an unprivileged user (as root may write everywhere); the
// messages name the path the user chose.
TEST(CanWriteFile, FollowsLinksToWhereTheSaveGoes)
{
    const wxString dir = testenv::MakeTempDir("links");
    testenv::OpenWayTo(dir);
    // "open" is the user's folder; "closed" refuses the user new files (as
    // root it is root's, otherwise the user's own without write permission);
    // its file may be written.
    const bool root = testenv::TheCaseUser().otherOwners;
    // This flag picks the modes set further down, because who owns "closed" decides which
    // permission bits apply to the user.
    const wxString open = dir + "/open", closed = dir + "/closed";
    ASSERT_TRUE(wxMkdir(open) && wxMkdir(closed));
    ASSERT_TRUE(testenv::WriteBytes(open + "/file.csv", "x") && testenv::WriteBytes(closed + "/file.csv", "x"));
    // A relative link target is resolved from the folder that holds the link, not from the working
    // folder, hence the "../". The links ending in "new.csv" dangle on purpose: a save through
    // them would create the target, so the target's folder decides. For "to-missing.csv" that
    // folder is absent too. The links must be made before "closed" loses its write permission.
    ASSERT_EQ(symlink("../closed/file.csv", (open + "/to-closed-file.csv").fn_str()), 0);
    ASSERT_EQ(symlink("../closed/new.csv", (open + "/to-closed-new.csv").fn_str()), 0);
    ASSERT_EQ(symlink("../missing/new.csv", (open + "/to-missing.csv").fn_str()), 0);
    ASSERT_EQ(symlink("../open/file.csv", (closed + "/to-open-file.csv").fn_str()), 0);
    ASSERT_EQ(symlink("../open/new.csv", (closed + "/to-open-new.csv").fn_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (open + "/to-device.csv").fn_str()), 0);
    // "closed" and its file are left out, so they keep the owner who created them; the modes set
    // next depend on that.
    for (const wxString& path : {open, open + "/file.csv", open + "/to-closed-file.csv", open + "/to-closed-new.csv",
                                 open + "/to-missing.csv", open + "/to-device.csv"})
        ASSERT_TRUE(testenv::GiveToCaseUser(path));
    // When root owns the file, the user needs the write bit for others, so 0666; when the user
    // owns it, 0644 is enough.
    ASSERT_EQ(chmod((closed + "/file.csv").fn_str(), root ? 0666 : 0644), 0);
    // With 0755 a root-owned folder refuses other users new files; with 0555 it refuses even its
    // owner.
    ASSERT_EQ(chmod(closed.fn_str(), root ? 0755 : 0555), 0);
    const std::string refusedFolder = "Error - no write permission on this folder:\n";
    struct Case
    {
        wxString path;
        std::string message; // empty: the save may go ahead
    } cases[] = {
        {closed + "/file.csv", ""},
        {closed + "/new.csv", refusedFolder},
        {open + "/to-closed-file.csv", ""},
        {open + "/to-closed-new.csv", refusedFolder},
        {open + "/to-missing.csv", "Error - folder does not exist:\n"},
        {closed + "/to-open-file.csv", ""},
        {closed + "/to-open-new.csv", ""},
        {open + "/to-device.csv", ""}, // written where it is, whatever /dev allows
    };
    for (const Case& c : cases)
    {
        // The body reports through its return code instead of EXPECT, and the check outside turns
        // that code into a failure with the meanings listed there.
        const int answer = testenv::RunAsCaseUser(RLIM_INFINITY, [&] {
            RecordingLog::Get().Clear();
            const bool can = CanWriteFile(wxFileName(c.path));
            // An empty expected message stands for "may be written", so the answer must equal
            // message.empty().
            if (can != c.message.empty())
                return 1;
            if (c.message.empty())
                return RecordingLog::Get().Records().empty() ? 0 : 2;
            const auto& records = RecordingLog::Get().Records();
            // The expected path is the link itself, not the file it leads to.
            return records.size() == 1 && S(records[0].text) == c.message + S(c.path) + "\n" ? 0 : 3;
        });
        EXPECT_EQ(answer, 0) << S(c.path) << " (1: wrong answer, 2: a message for a file that may be written, "
                             << "3: another message, 250: the user's ids could not be taken)";
    }
    // The folder holds files, and without write permission its owner could not delete them.
    chmod(closed.fn_str(), 0755);
}

TEST(CanWriteFile, TakesARelativeNameInTheWorkingFolder)
{
    // The working folder belongs to the whole process, so it is saved here and put back at the
    // end; later tests that use relative paths depend on it.
    const wxString old = wxGetCwd();
    const wxString dir = testenv::MakeTempDir("rel");
    ASSERT_TRUE(wxSetWorkingDirectory(dir));
    RecordingLog::Get().Clear();
    EXPECT_TRUE(CanWriteFile(wxFileName("rel.csv")));
    EXPECT_FALSE(CanWriteFile(wxFileName("~/rel.csv"))) << "\"~\" is a folder name here";
    // The file was named relatively, yet the message shows the full path built on the working
    // folder.
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - folder does not exist:\n" + dir + "/~/rel.csv\n"))
        << RecordingLog::Get().Dump();
    wxSetWorkingDirectory(old);
}
