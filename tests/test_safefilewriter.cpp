// Every kind of file the program writes (pointing tables as CSV, HTML and
// PDF, plot images, element sets, preferences) when the write fails as on a
// full disk, when the target cannot be opened and when it is a device: the
// writer says so, the old file keeps its bytes, nothing is left beside it
// and the process lives on.
#include "AppConfig.h"
#include "InPlaceRewrite.h"
#include "LEOAzElLabels.h"
#include "Launcher.h"
#include "SafeFileWriter.h"
#include "ScriptedFileChooser.h"
#include "TLEList.h"
#include "zwxFileCommon.h"

#include "CaseUser.h"
#include "FileSizeLimit.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <ftw.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdint>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
const std::string OldBytes = "the old file's bytes\n";

// How a write of each kind answered.
enum Outcome
{
    Reported = 0,      // false, with the expected message
    ClaimedWritten = 1, // true
    NoMessage = 2      // false, without the message
};

// A table of rows enough to fill the number of bytes, roughly.
LEOAzElLabels Table(size_t rows)
{
    LEOAzElLabels table;
    table.name = "ZENVORA TEST";
    for (size_t i = 0; i < rows; ++i)
        table.rows.push_back({static_cast<double>(i % 360), 10.0, wxString::Format("2020-06-01 13:%02zu:00", i % 60)});
    return table;
}

wxImage Picture(int side)
{
    wxImage image(side, side);
    unsigned char* data = image.GetData();
    for (int i = 0; i < side * side * 3; ++i)
        data[i] = static_cast<unsigned char>((i * 7919) ^ (i >> 3)); // compresses badly
    return image;
}

struct Kind
{
    const char* name;
    // The file the kind writes, in folder (preferences: their own file).
    std::function<wxString(const wxString& folder)> target;
    // Writes a small (a few hundred bytes) or a large (well over the stream
    // buffer) file of the kind to path; true when the writer said it was
    // written.
    std::function<bool(const wxString& path, bool large)> write;
    // The shown message names the path (the preferences writer's callers
    // say it in their own words).
    bool showsMessage;
    // Saved where the user chooses (the preferences file has a place of its
    // own).
    bool userFile;
};

bool SaveTLE(const wxString& path, bool large)
{
    TLEList list;
    const int count = large ? 200 : 1;
    for (int i = 0; i < count; ++i)
        list.Add({wxString::Format("SAT %d", i),
                  "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                  "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"});
    ScriptedFileChooser chooser;
    chooser.AnswerOK(path);
    ScopedFileChooser use(chooser);
    wxString folder = GetFilePath(path);
    return list.ChooseAndSaveFile(nullptr, folder, "", "");
}

// Save Image in one of the types it offers.
bool SaveImage(const wxString& path, bool large, wxBitmapType type)
{
    return ReportFileWriteResult(SafeFileWriter::WriteImage(Picture(large ? 300 : 4), path, type), path);
}

bool SavePreferences(const wxString&, bool large)
{
    std::unique_ptr<AppConfig> config = AppConfig::Open();
    const int count = large ? 500 : 1;
    for (int i = 0; i < count; ++i)
        config->Write(wxString::Format("/Test/Key%d", i), wxString('x', 40));
    return config->Flush();
}

const Kind Kinds[] = {
    {"CSV", [](const wxString& folder) { return folder + "/pass.csv"; },
     [](const wxString& path, bool large) { return Table(large ? 400 : 3).SaveCSVFile(path, 1, 2, 0.1, "Site"); },
     true, true},
    {"HTML", [](const wxString& folder) { return folder + "/pass.htm"; },
     [](const wxString& path, bool large) { return Table(large ? 400 : 3).SaveHTMLFile(path, 1, 2, 0.1, "Site"); },
     true, true},
    {"PDF", [](const wxString& folder) { return folder + "/pass.pdf"; },
     [](const wxString& path, bool large) { return Table(large ? 400 : 3).SavePDFFile(path, 1, 2, 0.1, "Site"); },
     true, true},
    {"PNG image", [](const wxString& folder) { return folder + "/plot.png"; },
     [](const wxString& path, bool large) { return SaveImage(path, large, wxBITMAP_TYPE_PNG); }, true, true},
    {"JPEG image", [](const wxString& folder) { return folder + "/plot.jpg"; },
     [](const wxString& path, bool large) { return SaveImage(path, large, wxBITMAP_TYPE_JPEG); }, true, true},
    {"BMP image", [](const wxString& folder) { return folder + "/plot.bmp"; },
     [](const wxString& path, bool large) { return SaveImage(path, large, wxBITMAP_TYPE_BMP); }, true, true},
    {"TIFF image", [](const wxString& folder) { return folder + "/plot.tif"; },
     [](const wxString& path, bool large) { return SaveImage(path, large, wxBITMAP_TYPE_TIFF); }, true, true},
    {"TGA image", [](const wxString& folder) { return folder + "/plot.tga"; },
     [](const wxString& path, bool large) { return SaveImage(path, large, wxBITMAP_TYPE_TGA); }, true, true},
    {"element set", [](const wxString& folder) { return folder + "/sats.tle"; }, SaveTLE, true, true},
    {"preferences",
     [](const wxString&) {
         AppConfig::MakeFolder();
         return AppConfig::FilePath();
     },
     SavePreferences, false, false},
};

// Writes the kind to path in a child process under the file-size limit
// (as the case user when asCaseUser is set) and tells how the writer
// answered (-1: the child crashed).
int WriteInChild(const Kind& kind, const wxString& path, bool large, rlim_t limit, const wxString& message,
                 bool asCaseUser = false)
{
    const auto body = [&] {
        RecordingLog::Get().Clear();
        if (kind.write(path, large))
            return static_cast<int>(ClaimedWritten);
        if (kind.showsMessage && !RecordingLog::Get().Contains(wxLOG_Error, message + path))
            return static_cast<int>(NoMessage);
        return static_cast<int>(Reported);
    };
    return asCaseUser ? testenv::RunAsCaseUser(limit, body) : testenv::RunWithFileSizeLimit(limit, body);
}

class SafeFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF))
            wxImage::AddHandler(new wxTIFFHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_TGA))
            wxImage::AddHandler(new wxTGAHandler);
        m_dir = testenv::MakeTempDir("writes");
    }
    void TearDown() override { wxRemoveFile(AppConfig::FilePath()); }

    wxString m_dir;
};
} // namespace

TEST_F(SafeFileWriterTest, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    // Small files fail only when the final flush writes the buffer; large
    // ones fail in the middle of writing.
    for (const Kind& kind : Kinds)
    {
        for (bool large : {false, true})
        {
            const wxString target = kind.target(m_dir);
            ASSERT_TRUE(testenv::WriteBytes(target, OldBytes));
            const std::set<std::string> before = testenv::FolderEntries(GetFilePath(target));
            const int outcome = WriteInChild(kind, target, large, 8, "Error Writing to File:\n");
            const char* size = large ? "large" : "small";
            EXPECT_EQ(outcome, Reported) << kind.name << ", " << size << " (-1: crashed)";
            EXPECT_EQ(testenv::ReadBytes(target), OldBytes) << kind.name << ", " << size;
            EXPECT_EQ(testenv::FolderEntries(GetFilePath(target)), before) << kind.name << ", " << size << ": no temporary";
        }
    }
}

TEST_F(SafeFileWriterTest, WithoutALimitEveryKindIsWritten)
{
    // The same writes as above succeed: the limit alone makes them fail.
    for (const Kind& kind : Kinds)
    {
        const wxString target = kind.target(m_dir);
        ASSERT_TRUE(testenv::WriteBytes(target, OldBytes));
        const std::set<std::string> before = testenv::FolderEntries(GetFilePath(target));
        EXPECT_EQ(WriteInChild(kind, target, true, RLIM_INFINITY, ""), ClaimedWritten) << kind.name;
        EXPECT_NE(testenv::ReadBytes(target), OldBytes) << kind.name;
        EXPECT_EQ(testenv::FolderEntries(GetFilePath(target)), before) << kind.name;
    }
}

TEST_F(SafeFileWriterTest, ALinkToADeviceIsWrittenThroughAndNothingIsMadeInDev)
{
    const std::set<std::string> devices = testenv::FolderEntries("/dev");
    for (const Kind& kind : Kinds)
    {
        const wxString link = kind.target(m_dir);
        wxRemoveFile(link);
        ASSERT_EQ(symlink("/dev/full", link.fn_str()), 0) << kind.name;
        EXPECT_EQ(WriteInChild(kind, link, false, RLIM_INFINITY, "Error Writing to File:\n"), Reported) << kind.name;
        struct stat info;
        ASSERT_EQ(lstat(link.fn_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << kind.name << ": the link stays";
        ASSERT_EQ(stat("/dev/full", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << kind.name << ": the device stays";
        for (const std::string& name : testenv::FolderEntries("/dev"))
            EXPECT_TRUE(devices.count(name) || name.rfind("full", 0) != 0) << kind.name << ": /dev/" << name;
        wxRemoveFile(link);
    }
}

TEST_F(SafeFileWriterTest, AFifoWithoutReaderAndAFolderCannotBeOpened)
{
    for (const Kind& kind : Kinds)
    {
        const wxString target = kind.target(m_dir);
        for (bool fifo : {true, false})
        {
            wxRemoveFile(target);
            if (fifo)
                ASSERT_EQ(mkfifo(target.fn_str(), 0600), 0) << kind.name;
            else
                ASSERT_TRUE(wxMkdir(target)) << kind.name;
            const std::set<std::string> before = testenv::FolderEntries(GetFilePath(target));
            const char* what = fifo ? "FIFO" : "folder";
            // A FIFO without a reader would block an open that waits for one.
            EXPECT_EQ(WriteInChild(kind, target, false, RLIM_INFINITY, "Error - Failed to open file:\n"), Reported)
                << kind.name << ", " << what;
            EXPECT_EQ(testenv::FolderEntries(GetFilePath(target)), before) << kind.name << ", " << what << ": nothing beside it";
            struct stat info;
            ASSERT_EQ(lstat(target.fn_str(), &info), 0);
            EXPECT_TRUE(fifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode)) << kind.name << ", " << what;
            if (fifo)
                wxRemoveFile(target);
            else
                wxRmdir(target);
        }
    }
}

// A FIFO read by another program that goes away while the program writes
// to it: the write fails and is reported, and the program lives on (the
// broken pipe's signal would end it). In a child set up as the program sets
// itself up at start, so that the signal ends only the child when it is let
// through; without that set-up the signal ends it.
TEST_F(SafeFileWriterTest, AFifoWhoseReaderHasGoneGivesAWriteErrorAndTheProcessLivesOn)
{
    const wxString fifo = m_dir + "/reader-gone";
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    for (const testenv::ChildSignals signals : {testenv::ChildSignals::AsTheProgram, testenv::ChildSignals::Default})
    {
        const bool setUp = signals == testenv::ChildSignals::AsTheProgram;
        SCOPED_TRACE(setUp ? "set up as the program" : "not set up");
        int endedBy = 0;
        const int outcome = testenv::RunWithFileSizeLimit(
            RLIM_INFINITY,
            [&] {
                const int reader = open(fifo.fn_str(), O_RDONLY | O_NONBLOCK);
                if (reader < 0)
                    return 10;
                SafeFileWriter file(fifo);
                if (!file.IsOpened())
                    return 11;
                close(reader);
                file.Write(OldBytes);
                if (file.Commit() != FileWriteResult::WriteFailed)
                    return 12;
                // The signal is not held back for what comes after.
                sigset_t mask;
                pthread_sigmask(SIG_SETMASK, nullptr, &mask);
                return sigismember(&mask, SIGPIPE) ? 13 : 0;
            },
            signals, &endedBy);
        if (setUp)
        {
            EXPECT_EQ(outcome, 0) << "-1: the child was ended by the broken pipe";
        }
        else
        {
            EXPECT_EQ(endedBy, SIGPIPE);
        }
    }
    struct stat info;
    ASSERT_EQ(lstat(fifo.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    wxRemoveFile(fifo);
}

// Two writers on FIFOs, ended in another order than they were opened: a
// write to the one whose reader has gone fails, while the other is written,
// and the writers leave the signal mask as the program set it.
TEST_F(SafeFileWriterTest, WritersOnFifosEndedOutOfOrderLeaveTheSignalMaskAsItWas)
{
    const wxString first = m_dir + "/first", second = m_dir + "/second";
    ASSERT_EQ(mkfifo(first.fn_str(), 0600), 0);
    ASSERT_EQ(mkfifo(second.fn_str(), 0600), 0);
    const int outcome = testenv::RunWithFileSizeLimit(RLIM_INFINITY, [&] {
        const int firstReader = open(first.fn_str(), O_RDONLY | O_NONBLOCK);
        const int secondReader = open(second.fn_str(), O_RDONLY | O_NONBLOCK);
        if (firstReader < 0 || secondReader < 0)
            return 10;
        SafeFileWriter one(first);
        SafeFileWriter two(second);
        if (!one.IsOpened() || !two.IsOpened())
            return 11;
        sigset_t user;
        sigemptyset(&user);
        sigaddset(&user, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &user, nullptr);
        one.Write(OldBytes);
        if (one.Commit() != FileWriteResult::Written)
            return 12;
        // The second writer's reader goes away: its write must fail, not
        // end the program.
        close(secondReader);
        two.Write(OldBytes);
        if (two.Commit() != FileWriteResult::WriteFailed)
            return 13;
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        if (sigismember(&mask, SIGPIPE))
            return 14; // still held back after both writers
        if (!sigismember(&mask, SIGUSR1))
            return 15; // the program's own block was undone
        close(firstReader);
        return 0;
    });
    EXPECT_EQ(outcome, 0) << "-1: the child was ended by the broken pipe";
    wxRemoveFile(first);
    wxRemoveFile(second);
}

TEST_F(SafeFileWriterTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    const wxString kept = m_dir + "/kept.txt";
    ASSERT_TRUE(testenv::WriteBytes(kept, OldBytes));
    ASSERT_EQ(chmod(kept.fn_str(), 0604), 0);
    EXPECT_EQ(SafeFileWriter::WriteWholeFile(kept, "new"), FileWriteResult::Written);
    EXPECT_EQ(testenv::ReadBytes(kept), "new");
    struct stat info;
    ASSERT_EQ(stat(kept.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    const mode_t mask = umask(027);
    const wxString fresh = m_dir + "/fresh.txt";
    EXPECT_EQ(SafeFileWriter::WriteWholeFile(fresh, "new"), FileWriteResult::Written);
    umask(mask);
    ASSERT_EQ(stat(fresh.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(testenv::FolderEntries(m_dir), (std::set<std::string>{"fresh.txt", "kept.txt"}));
}

TEST_F(SafeFileWriterTest, ADiscardedWriteLeavesTheOldFile)
{
    const wxString path = m_dir + "/old.txt";
    ASSERT_TRUE(testenv::WriteBytes(path, OldBytes));
    {
        SafeFileWriter file(path);
        ASSERT_TRUE(file.IsOpened());
        EXPECT_TRUE(file.Write("half of it"));
        EXPECT_EQ(testenv::FolderEntries(m_dir).size(), 2u) << "the temporary lies beside the file";
    }
    EXPECT_EQ(testenv::ReadBytes(path), OldBytes);
    EXPECT_EQ(testenv::FolderEntries(m_dir), (std::set<std::string>{"old.txt"}));
}

TEST_F(SafeFileWriterTest, EveryImageTypeOfSaveImageIsWrittenWhole)
{
    // Some handlers seek back in what they wrote (TIFF): the temporary allows
    // it.
    const wxImage picture = Picture(40);
    const std::pair<wxBitmapType, const char*> types[] = {{wxBITMAP_TYPE_PNG, "png"},
                                                           {wxBITMAP_TYPE_JPEG, "jpg"},
                                                           {wxBITMAP_TYPE_BMP, "bmp"},
                                                           {wxBITMAP_TYPE_TIFF, "tif"},
                                                           {wxBITMAP_TYPE_TGA, "tga"}};
    for (const auto& type : types)
    {
        const wxString path = m_dir + "/plot." + type.second;
        ASSERT_TRUE(testenv::WriteBytes(path, OldBytes));
        EXPECT_EQ(SafeFileWriter::WriteImage(picture, path, type.first), FileWriteResult::Written) << type.second;
        wxImage read;
        ASSERT_TRUE(read.LoadFile(path, type.first)) << type.second;
        EXPECT_EQ(read.GetSize(), picture.GetSize()) << type.second;
        if (type.first != wxBITMAP_TYPE_JPEG) // the one lossy format
        {
            EXPECT_EQ(0, memcmp(read.GetData(), picture.GetData(), 40 * 40 * 3)) << type.second;
        }
    }
    EXPECT_EQ(testenv::FolderEntries(m_dir).size(), std::size(types)) << "no temporary is left";
}

// The same over a file that is rewritten where it stands (it has a second
// link) and is longer than the picture: what a handler wrote after seeking
// back is kept, and the file is cut to the end of what was written.
TEST_F(SafeFileWriterTest, EveryImageTypeIsWrittenWholeWhereTheFileStands)
{
    const wxImage picture = Picture(40);
    const std::string old(100000, 'o');
    const std::pair<wxBitmapType, const char*> types[] = {{wxBITMAP_TYPE_PNG, "png"},
                                                           {wxBITMAP_TYPE_JPEG, "jpg"},
                                                           {wxBITMAP_TYPE_BMP, "bmp"},
                                                           {wxBITMAP_TYPE_TIFF, "tif"},
                                                           {wxBITMAP_TYPE_TGA, "tga"}};
    ASSERT_TRUE(wxMkdir(m_dir + "/new"));
    for (const auto& type : types)
    {
        const wxString name = wxString("plot.") + type.second;
        ASSERT_EQ(SafeFileWriter::WriteImage(picture, m_dir + "/new/" + name, type.first), FileWriteResult::Written);
        const std::string expected = testenv::ReadBytes(m_dir + "/new/" + name);
        const wxString path = m_dir + "/" + name, second = m_dir + "/second-" + name;
        ASSERT_TRUE(testenv::WriteBytes(path, old));
        ASSERT_EQ(link(path.fn_str(), second.fn_str()), 0);
        EXPECT_EQ(SafeFileWriter::WriteImage(picture, path, type.first), FileWriteResult::Written) << type.second;
        EXPECT_TRUE(testenv::ReadBytes(path) == expected)
            << type.second << ": " << testenv::ReadBytes(path).size() << " bytes for " << expected.size();
        EXPECT_TRUE(testenv::ReadBytes(second) == expected) << type.second << " through its second link";
    }
}

// The writer's stream seeks as in a new file whether the file is new, goes
// by rename or is rewritten where it stands: its end is where the writes
// end, and a gap sought over reads zeros.
TEST_F(SafeFileWriterTest, TheStreamSeeksAsInANewFile)
{
    const std::string old(100, 'o');
    for (int links : {0, 1, 2})
    {
        SCOPED_TRACE(links == 0 ? "a new file" : links == 1 ? "a file of its own" : "a file with a second link");
        const wxString path = m_dir + wxString::Format("/seek%d.bin", links);
        if (links > 0)
        {
            ASSERT_TRUE(testenv::WriteBytes(path, old));
        }
        if (links > 1)
        {
            ASSERT_EQ(link(path.fn_str(), (path + ".second").fn_str()), 0);
        }
        SafeFileWriter file(path);
        ASSERT_TRUE(file.IsOpened());
        wxOutputStream& stream = file.OutputStream();
        ASSERT_TRUE(stream.IsSeekable());
        stream.Write("abc", 3);
        EXPECT_EQ(stream.SeekO(0, wxFromEnd), 3);
        EXPECT_EQ(stream.SeekO(5), 5);
        stream.Write("z", 1);
        EXPECT_EQ(stream.SeekO(-5, wxFromCurrent), 1);
        stream.Write("B", 1);
        EXPECT_EQ(stream.TellO(), 2);
        EXPECT_EQ(file.Commit(), FileWriteResult::Written);
        EXPECT_EQ(testenv::ReadBytes(path), std::string("aBc\0\0z", 6));
    }
}

// ---------------------------------------------------------------------------
// A saved file stays the same file to everyone who uses it. The cases run as
// an unprivileged user (CaseUser.h); the ones that need a file of another
// owner are left out, with the reason, when the tests do not run as root.
// ---------------------------------------------------------------------------

namespace
{
// An old file of a few thousand bytes, and a limit on the file size above
// it and below every large file of each kind: a save runs out of room after
// it has rewritten the old bytes and more.
std::string OldFileBytes()
{
    std::string bytes;
    for (int i = 0; bytes.size() < 2000; ++i)
        bytes += wxString::Format("line %d of the old file\n", i).utf8_string();
    return bytes;
}
constexpr rlim_t BetweenOldAndNew = 3000;
constexpr gid_t NoGroup = static_cast<gid_t>(-1);

// Which file a name reaches, and whose it is.
struct Identity
{
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    off_t size = -1;
};

Identity IdentityOf(const wxString& path)
{
    Identity identity;
    struct stat info;
    if (stat(path.fn_str(), &info) == 0)
        identity = {info.st_ino, info.st_nlink, info.st_uid, info.st_gid, info.st_mode & 07777, info.st_size};
    return identity;
}

std::string Describe(const Identity& i)
{
    return wxString::Format("inode %llu, %u links, owner %u:%u, mode %o, %lld bytes",
                            static_cast<unsigned long long>(i.inode), static_cast<unsigned>(i.links), i.owner, i.group,
                            static_cast<unsigned>(i.mode), static_cast<long long>(i.size))
        .utf8_string();
}

// Gives path to the case user (own) or to the other owner, root, and the
// group when one is given.
bool Own(const wxString& path, bool own, gid_t group)
{
    if (own)
        return testenv::GiveToCaseUser(path) && (group == NoGroup || lchown(path.fn_str(), -1, group) == 0);
    return lchown(path.fn_str(), 0, group == NoGroup ? 0 : group) == 0;
}

bool MakeFolder(const wxString& path, mode_t mode, bool own = true, gid_t group = NoGroup)
{
    return mkdir(path.fn_str(), 0700) == 0 && Own(path, own, group) && chmod(path.fn_str(), mode) == 0;
}

bool MakeFile(const wxString& path, const std::string& bytes, mode_t mode, bool own = true, gid_t group = NoGroup)
{
    return testenv::WriteBytes(path, bytes) && Own(path, own, group) && chmod(path.fn_str(), mode) == 0;
}

// Where a case saves and what it reaches.
struct SavedFile
{
    wxString saved;  // the path the user chose
    wxString target; // the file it reaches
    wxString other;  // another name of the same file, or empty
};

// A file that a rename would turn into another one.
struct SharedTarget
{
    const char* name;
    bool otherOwner; // needs a file of another owner
    std::function<bool(const wxString& folder, const wxString& name, const std::string& old, SavedFile& file)> make;
};

const SharedTarget SharedTargets[] = {
    {"a file with a second hard link", false,
     [](const wxString& folder, const wxString& name, const std::string& old, SavedFile& file) {
         file = {folder + "/" + name, folder + "/" + name, folder + "/second-" + name};
         return MakeFile(file.target, old, 0644) && link(file.target.fn_str(), file.other.fn_str()) == 0;
     }},
    {"a group-shared file of another owner", true,
     [](const wxString& folder, const wxString& name, const std::string& old, SavedFile& file) {
         const gid_t shared = testenv::TheCaseUser().otherGroup;
         file = {folder + "/shared/" + name, folder + "/shared/" + name, wxString()};
         return MakeFolder(folder + "/shared", 0775, false, shared) && MakeFile(file.target, old, 0664, false, shared);
     }},
    {"another user's file in a sticky folder", true,
     [](const wxString& folder, const wxString& name, const std::string& old, SavedFile& file) {
         file = {folder + "/sticky/" + name, folder + "/sticky/" + name, wxString()};
         return MakeFolder(folder + "/sticky", 01777, false) && MakeFile(file.target, old, 0666, false);
     }},
    {"a link into a folder that refuses new files", false,
     [](const wxString& folder, const wxString& name, const std::string& old, SavedFile& file) {
         // As root the folder and the file are root's; otherwise the user's
         // own, with the folder closed to writing.
         const bool other = testenv::TheCaseUser().otherOwners;
         file = {folder + "/mine/" + name, folder + "/closed/" + name, wxString()};
         return MakeFolder(folder + "/mine", 0755) && MakeFolder(folder + "/closed", 0700) &&
                MakeFile(file.target, old, other ? 0666 : 0644, !other) &&
                chmod((folder + "/closed").fn_str(), other ? 0755 : 0555) == 0 && Own(folder + "/closed", !other, NoGroup) &&
                symlink(("../closed/" + name).fn_str(), file.saved.fn_str()) == 0 && Own(file.saved, true, NoGroup);
     }},
};

// The entries of every folder a case touches.
std::set<std::string> EntriesAround(const SavedFile& file)
{
    std::set<std::string> names;
    for (const wxString& path : {file.saved, file.target})
    {
        const wxString folder = GetFilePath(path);
        for (const std::string& name : testenv::FolderEntries(folder))
            names.insert(folder.utf8_string() + "/" + name);
    }
    return names;
}

// The extended attributes that a file of the same identity keeps: its
// access list and the user's own ones, by name.
std::map<std::string, std::string> KeptAttributes(const wxString& path)
{
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t size = listxattr(path.fn_str(), names, sizeof(names));
    for (ssize_t start = 0; start < size;)
    {
        const std::string name(names + start);
        start += static_cast<ssize_t>(name.size()) + 1;
        if (name != "system.posix_acl_access" && name.rfind("user.", 0) != 0)
            continue;
        char value[4096];
        const ssize_t length = getxattr(path.fn_str(), name.c_str(), value, sizeof(value));
        attributes[name] = length < 0 ? "(unreadable)" : std::string(value, static_cast<size_t>(length));
    }
    return attributes;
}

// A POSIX access list in the system's stored form: the owner, the group and
// the others with the permission bits of mode, and the named users with
// read and write (and the mask that lets them).
std::string AccessList(mode_t mode, const std::vector<uid_t>& users)
{
    std::string bytes;
    auto add = [&](uint16_t tag, uint16_t permissions, uint32_t id) {
        const char entry[8] = {static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8),
                               static_cast<char>(permissions), 0,
                               static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF),
                               static_cast<char>((id >> 16) & 0xFF), static_cast<char>(id >> 24)};
        bytes.append(entry, sizeof(entry));
    };
    bytes.append("\x02\0\0\0", 4); // version 2
    const uint32_t none = 0xFFFFFFFFu;
    add(0x01, (mode >> 6) & 7, none); // the owner
    for (uid_t user : users)
        add(0x02, 6, user);
    add(0x04, (mode >> 3) & 7, none); // the owning group
    if (!users.empty())
        add(0x10, ((mode >> 3) & 7) | 6, none); // the mask
    add(0x20, mode & 7, none); // the others
    return bytes;
}

// Makes every folder below folder writable by its owner again, so that the
// test's temporary folders can be removed whoever runs the tests.
void ReopenFolders(const wxString& folder)
{
    nftw(folder.fn_str(),
         [](const char* path, const struct stat* info, int type, FTW*) {
             if (type == FTW_D && !S_ISLNK(info->st_mode))
                 chmod(path, (info->st_mode & 07777) | 0700);
             return 0;
         },
         16, FTW_PHYS);
}
} // namespace

// One test for each kind of shared target, so that they run at once.
class SharedTargetSave : public SafeFileWriterTest, public testing::WithParamInterface<size_t>
{
};

// Saves of every kind over files that a rename would replace by another:
// each is written where it stands, stays the same file with the same owner,
// group and permission bits, and every name of it shows the new bytes; when
// the save runs out of room half-way, the file keeps its old bytes and its
// length and the user is told.
TEST_P(SharedTargetSave, AFileThatARenameWouldReplaceIsRewrittenWhereItStands)
{
    const std::string old = OldFileBytes();
    testenv::OpenWayTo(m_dir);
    int index = 0;
    const SharedTarget& shared = SharedTargets[GetParam()];
    if (shared.otherOwner && !testenv::NeedsOtherOwner().empty())
        GTEST_SKIP() << shared.name << ": " << testenv::NeedsOtherOwner();
    for (const Kind& kind : Kinds)
    {
        if (!kind.userFile)
            continue;
        const wxString name = GetFileFullName(kind.target(m_dir));
        // The bytes a save of the kind writes to a new file.
        std::map<bool, std::string> expected;
        for (bool large : {false, true})
        {
            const wxString folder = m_dir + wxString::Format("/reference%d", ++index);
            ASSERT_TRUE(wxMkdir(folder));
            ASSERT_TRUE(kind.write(folder + "/" + name, large)) << kind.name;
            expected[large] = testenv::ReadBytes(folder + "/" + name);
        }
        // Shorter and longer than the old file, and too long for the limit.
        const std::pair<bool, rlim_t> saves[] = {{false, RLIM_INFINITY}, {true, RLIM_INFINITY}, {true, BetweenOldAndNew}};
        for (const auto& save : saves)
        {
            const bool large = save.first;
            const bool limited = save.second != RLIM_INFINITY;
            SCOPED_TRACE(std::string(shared.name) + ", " + kind.name + (large ? ", large" : ", small") +
                         (limited ? ", under the limit" : ""));
            const wxString folder = m_dir + wxString::Format("/case%d", ++index);
            ASSERT_TRUE(MakeFolder(folder, 0755));
            SavedFile file;
            ASSERT_TRUE(shared.make(folder, name, old, file));
            const Identity before = IdentityOf(file.target);
            const std::set<std::string> entries = EntriesAround(file);
            const int outcome = WriteInChild(kind, file.saved, large, save.second, "Error Writing to File:\n", true);
            Identity after = IdentityOf(file.target);
            const std::string now = testenv::ReadBytes(file.target);
            if (limited)
            {
                EXPECT_EQ(outcome, Reported) << "(-1: crashed)";
                EXPECT_TRUE(now == old) << "the old bytes, byte for byte: " << now.size() << " bytes for "
                                        << old.size();
            }
            else
            {
                EXPECT_EQ(outcome, ClaimedWritten) << "(250: the user's ids could not be taken)";
                EXPECT_TRUE(now == expected[large]) << "the bytes of a new file, cut to their length: " << now.size()
                                                    << " bytes for " << expected[large].size();
                after.size = before.size;
            }
            EXPECT_EQ(Describe(after), Describe(before)) << "the same file, whose it was";
            if (!file.other.empty())
            {
                EXPECT_TRUE(testenv::ReadBytes(file.other) == now) << "the same bytes through its other name";
            }
            struct stat info;
            EXPECT_TRUE(lstat(file.saved.fn_str(), &info) == 0 &&
                        S_ISLNK(info.st_mode) == (file.saved != file.target))
                << "a link stays a link";
            EXPECT_EQ(EntriesAround(file), entries) << "nothing left beside it";
            ReopenFolders(folder);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfSharedTarget, SharedTargetSave,
                         testing::Range<size_t>(0, sizeof SharedTargets / sizeof SharedTargets[0]));

// A file that nobody else shares still goes by a temporary renamed over it:
// a program that had it open goes on reading the old bytes, and the new file
// keeps the owner, group, permission bits, access list and user attributes.
TEST_F(SafeFileWriterTest, AFileOfItsOwnGoesByRenameAndKeepsWhatMakesItTheSame)
{
    struct Plain
    {
        const char* name;
        // Makes the target with the old bytes; sets skip to why the case
        // cannot run here.
        std::function<bool(const wxString& folder, const wxString& target, std::string& skip)> make;
    };
    const std::string old = OldFileBytes();
    const auto attributes = [](const wxString& path, const std::string& list, std::string& skip) {
        if (setxattr(path.fn_str(), "user.zenvora", "kept", 4, 0) != 0 ||
            setxattr(path.fn_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        {
            skip = "the file system of " + GetFilePath(path).utf8_string() + " keeps no access lists or user attributes";
            return errno == ENOTSUP;
        }
        return true;
    };
    const Plain plains[] = {
        {"a file of the user's own", [&](const wxString&, const wxString& target, std::string&) {
             return MakeFile(target, old, 0640);
         }},
        {"a file in another of the user's groups", [&](const wxString&, const wxString& target, std::string& skip) {
             if (testenv::TheCaseUser().otherGroup == 0)
             {
                 skip = "the user has no group besides its own";
                 return true;
             }
             return MakeFile(target, old, 0660, true, testenv::TheCaseUser().otherGroup);
         }},
        {"a file with an access list and a user attribute",
         [&](const wxString&, const wxString& target, std::string& skip) {
             return MakeFile(target, old, 0640) && attributes(target, AccessList(0640, {4242}), skip);
         }},
        {"a file without an access list in a folder with a default one",
         [&](const wxString& folder, const wxString& target, std::string& skip) {
             const std::string list = AccessList(0750, {4242});
             if (!MakeFile(target, old, 0640))
                 return false;
             if (setxattr(folder.fn_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
             {
                 skip = "the file system of " + folder.utf8_string() + " keeps no access lists";
                 return errno == ENOTSUP;
             }
             return true;
         }},
    };
    testenv::OpenWayTo(m_dir);
    int index = 0;
    for (const Plain& plain : plains)
    {
        for (const Kind& kind : Kinds)
        {
            if (!kind.userFile)
                continue;
            SCOPED_TRACE(std::string(plain.name) + ", " + kind.name);
            const wxString folder = m_dir + wxString::Format("/plain%d", ++index);
            ASSERT_TRUE(MakeFolder(folder, 0755));
            const wxString target = folder + "/" + GetFileFullName(kind.target(m_dir));
            std::string skip;
            ASSERT_TRUE(plain.make(folder, target, skip));
            if (!skip.empty())
            {
                std::cout << "[ SKIPPED  ] " << plain.name << ": " << skip << "\n";
                break;
            }
            const Identity before = IdentityOf(target);
            const std::map<std::string, std::string> kept = KeptAttributes(target);
            const int reader = open(target.fn_str(), O_RDONLY);
            ASSERT_GE(reader, 0);
            EXPECT_EQ(WriteInChild(kind, target, true, RLIM_INFINITY, "", true), ClaimedWritten)
                << "(250: the user's ids could not be taken)";
            char first[16] = {};
            EXPECT_EQ(pread(reader, first, sizeof(first), 0), static_cast<ssize_t>(sizeof(first)));
            EXPECT_EQ(std::string(first, sizeof(first)), old.substr(0, sizeof(first))) << "the open file is the old one";
            close(reader);
            Identity after = IdentityOf(target);
            EXPECT_NE(after.inode, before.inode) << "a new file";
            EXPECT_NE(testenv::ReadBytes(target), old);
            after.inode = before.inode;
            after.size = before.size;
            EXPECT_EQ(Describe(after), Describe(before));
            EXPECT_EQ(KeptAttributes(target), kept);
            EXPECT_EQ(testenv::FolderEntries(folder), std::set<std::string>{GetFileFullName(target).utf8_string()});
        }
    }
}

// A file mounted on the name of another cannot be replaced by a rename (as
// a container's configuration file is): the save writes it where it stands.
TEST_F(SafeFileWriterTest, AFileARenameCannotReplaceIsRewrittenWhereItStands)
{
    if (!testenv::IsRoot())
        GTEST_SKIP() << "mounting a file on the name of another needs root";
    const std::string old = OldFileBytes();
    testenv::OpenWayTo(m_dir);
    int index = 0;
    for (const Kind& kind : Kinds)
    {
        if (!kind.userFile)
            continue;
        for (const rlim_t limit : {static_cast<rlim_t>(RLIM_INFINITY), BetweenOldAndNew})
        {
            SCOPED_TRACE(std::string(kind.name) + (limit == RLIM_INFINITY ? "" : ", under the limit"));
            const wxString folder = m_dir + wxString::Format("/mounted%d", ++index);
            const wxString target = folder + "/" + GetFileFullName(kind.target(m_dir));
            const wxString mounted = m_dir + wxString::Format("/mounted%d.file", index);
            ASSERT_TRUE(MakeFolder(folder, 0755));
            ASSERT_TRUE(MakeFile(target, old, 0644));
            ASSERT_TRUE(MakeFile(mounted, old, 0644));
            const int outcome = testenv::RunAsCaseUser(
                limit,
                [&] {
                    RecordingLog::Get().Clear();
                    if (kind.write(target, true))
                        return static_cast<int>(ClaimedWritten);
                    return static_cast<int>(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n" + target)
                                                ? Reported
                                                : NoMessage);
                },
                [&] {
                    // A mount of its own that ends with the child.
                    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                        mount(mounted.fn_str(), target.fn_str(), nullptr, MS_BIND, nullptr) != 0)
                        return 77;
                    return 0;
                });
            if (outcome == 77)
                GTEST_SKIP() << "no mount namespace of its own here";
            if (limit == RLIM_INFINITY)
            {
                EXPECT_EQ(outcome, ClaimedWritten);
                EXPECT_NE(testenv::ReadBytes(mounted), old) << "the mounted file has the new bytes";
            }
            else
            {
                EXPECT_EQ(outcome, Reported);
                EXPECT_EQ(testenv::ReadBytes(mounted), old);
            }
            EXPECT_EQ(testenv::ReadBytes(target), old) << "the file under the mount is not touched";
            EXPECT_EQ(testenv::FolderEntries(folder), std::set<std::string>{GetFileFullName(target).utf8_string()})
                << "no temporary left";
        }
    }
}

// A file that has to be rewritten where it stands is read first, to keep
// its old bytes: one the user may write but not read, and one too large to
// hold in memory, are not written at all, and the user is told.
TEST_F(SafeFileWriterTest, AFileToRewriteThatCannotBeKeptIsNotWritten)
{
    struct Case
    {
        const char* name;
        mode_t mode;
        off_t size; // made sparse beyond the old bytes
    };
    const Case cases[] = {
        {"a file the user cannot read", 0200, 0},
        {"a file larger than is held in memory", 0644, InPlaceRewrite::MaxBytes + 1},
    };
    const std::string old = OldFileBytes();
    testenv::OpenWayTo(m_dir);
    int index = 0;
    for (const Case& c : cases)
    {
        for (const Kind& kind : Kinds)
        {
            if (!kind.userFile)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + kind.name);
            const wxString folder = m_dir + wxString::Format("/kept%d", ++index);
            const wxString target = folder + "/" + GetFileFullName(kind.target(m_dir));
            ASSERT_TRUE(MakeFolder(folder, 0755));
            ASSERT_TRUE(MakeFile(target, old, 0644));
            if (c.size > 0)
            {
                ASSERT_EQ(truncate(target.fn_str(), c.size), 0);
            }
            ASSERT_EQ(chmod(target.fn_str(), c.mode), 0);
            ASSERT_EQ(link(target.fn_str(), (folder + "/second").fn_str()), 0);
            const Identity before = IdentityOf(target);
            EXPECT_EQ(WriteInChild(kind, target, false, RLIM_INFINITY, "Error Writing to File:\n", true), Reported);
            EXPECT_EQ(Describe(IdentityOf(target)), Describe(before));
            chmod(target.fn_str(), 0644);
            std::string start(old.size(), '\0');
            const int fd = open(target.fn_str(), O_RDONLY);
            EXPECT_EQ(pread(fd, &start[0], start.size(), 0), static_cast<ssize_t>(start.size()));
            close(fd);
            EXPECT_EQ(start, old);
            EXPECT_EQ(testenv::FolderEntries(folder), (std::set<std::string>{"second", GetFileFullName(target).utf8_string()}));
            wxRemoveFile(target);
            wxRemoveFile(folder + "/second");
        }
    }
}

// When the old bytes of a file rewritten in place cannot be written back
// (here the room for the file shrinks while it is written, as on a disk that
// others fill meanwhile), the message says that the file could not be
// restored: after a failed commit, and when a writer is given up unfinished.
TEST_F(SafeFileWriterTest, ARestoreThatFailsTooIsReported)
{
    const std::string old(10000, 'o');
    const wxString restoreFailed = "\nThe file could not be restored to what it held before.";
    // A folder deep enough that the path is shown cut, around an ellipsis.
    wxString deep = m_dir;
    for (int i = 0; i < 5; ++i)
    {
        deep += "/" + wxString(250, wxUniChar('a' + i));
        ASSERT_EQ(mkdir(deep.fn_str(), 0700), 0);
    }
    struct Case
    {
        bool committed;
        wxString folder;
    };
    for (const Case& c : {Case{true, m_dir}, Case{false, m_dir}, Case{true, deep}})
    {
        SCOPED_TRACE(wxString(c.committed ? "committed" : "given up") + (c.folder == deep ? ", long path" : ""));
        const wxString target = c.folder + (c.committed ? "/committed.csv" : "/given-up.csv");
        // The whole path when it is short; its first and last 500 characters
        // when it is long.
        const wxString shown = target.length() > 1000
                                   ? target.Left(500) + wxString::FromUTF8("\u2026") + target.Right(500)
                                   : target;
        ASSERT_TRUE(testenv::WriteBytes(target, old));
        ASSERT_EQ(link(target.fn_str(), (target + ".second").fn_str()), 0);
        const int outcome = testenv::RunWithFileSizeLimit(RLIM_INFINITY, [&] {
            RecordingLog::Get().Clear();
            {
                SafeFileWriter file(target);
                // More than the stream holds, so that most of it reaches the file.
                if (!file.IsOpened() || !file.Write(std::string(10000, 'n')))
                    return 10;
                struct rlimit limits;
                getrlimit(RLIMIT_FSIZE, &limits);
                limits.rlim_cur = 1000;
                setrlimit(RLIMIT_FSIZE, &limits);
                file.Write("the rest");
                if (c.committed)
                {
                    const FileWriteResult result = file.Commit();
                    if (result != FileWriteResult::RestoreFailed)
                        return 20 + static_cast<int>(result);
                    ReportFileWriteResult(result, target);
                }
            }
            return RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n" + shown + restoreFailed) ? 0 : 11;
        });
        EXPECT_EQ(outcome, 0) << "20 + the result when the failure was not told apart, 11: no message";
        const std::string now = testenv::ReadBytes(target);
        EXPECT_EQ(now.substr(0, 1000), old.substr(0, 1000)) << "what could be written back was";
        EXPECT_NE(now, old) << "the rest could not: the message is true";
    }
}

// ---------------------------------------------------------------------------
// A limit on the size of a file (a shell's "ulimit -f", a service manager's
// limit) and the program's own set-up of the write signals at start.
// ---------------------------------------------------------------------------

// A save of every kind that runs past the limit, by a rename and where the
// file stands (it has a second hard link), in a process set up as the
// program sets itself up at start: the process lives on, the file keeps its
// bytes and its length, nothing is left beside it and the user is told.
TEST_F(SafeFileWriterTest, ASavePastTheFileSizeLimitFailsAndTheProgramLivesOn)
{
    const std::string old = OldFileBytes();
    int index = 0;
    for (const Kind& kind : Kinds)
    {
        for (const bool inPlace : {false, true})
        {
            SCOPED_TRACE(std::string(kind.name) + (inPlace ? ", where it stands" : ", by a rename"));
            const wxString folder = m_dir + wxString::Format("/limit%d", ++index);
            ASSERT_TRUE(wxMkdir(folder));
            const wxString target = kind.target(folder), second = folder + "/second";
            ASSERT_TRUE(testenv::WriteBytes(target, old));
            if (inPlace)
            {
                ASSERT_EQ(link(target.fn_str(), second.fn_str()), 0);
            }
            const Identity before = IdentityOf(target);
            const std::set<std::string> entries = testenv::FolderEntries(GetFilePath(target));
            EXPECT_EQ(WriteInChild(kind, target, true, BetweenOldAndNew, "Error Writing to File:\n"), Reported)
                << "(-1: ended by a signal)";
            const std::string now = testenv::ReadBytes(target);
            EXPECT_TRUE(now == old) << "the old bytes: " << now.size() << " bytes for " << old.size();
            EXPECT_EQ(Describe(IdentityOf(target)), Describe(before));
            if (inPlace)
            {
                EXPECT_TRUE(testenv::ReadBytes(second) == old) << "through the second link";
            }
            EXPECT_EQ(testenv::FolderEntries(GetFilePath(target)), entries) << "nothing left beside it";
            wxRemoveFile(target);
        }
    }
}

// The same saves in a process that has not set the signals up end in the
// middle: a rename leaves its temporary, a file written where it stands is
// left holding the start of the new bytes. The set-up is what saves them.
TEST_F(SafeFileWriterTest, WithoutTheProgramsSetUpTheLimitsSignalEndsTheSave)
{
    const std::string old = OldFileBytes();
    for (const bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "where it stands" : "by a rename");
        const wxString folder = m_dir + (inPlace ? "/in-place" : "/renamed");
        ASSERT_TRUE(wxMkdir(folder));
        const wxString target = folder + "/pass.csv";
        ASSERT_TRUE(testenv::WriteBytes(target, old));
        if (inPlace)
        {
            ASSERT_EQ(link(target.fn_str(), (folder + "/second").fn_str()), 0);
        }
        const size_t entries = testenv::FolderEntries(folder).size();
        int endedBy = 0;
        const int outcome = testenv::RunWithFileSizeLimit(
            BetweenOldAndNew, [&] { return Kinds[0].write(target, true) ? 1 : 0; }, testenv::ChildSignals::Default,
            &endedBy);
        EXPECT_EQ(outcome, -1);
        EXPECT_EQ(endedBy, SIGXFSZ);
        if (inPlace)
        {
            EXPECT_EQ(testenv::ReadBytes(target).size(), BetweenOldAndNew) << "the start of the new bytes";
        }
        else
        {
            EXPECT_EQ(testenv::FolderEntries(folder).size(), entries + 1) << "the temporary is left";
        }
    }
}

// A program started from this one (the desktop's opener, through the
// system launcher) gets the write signals at their default: a caught signal
// goes back to it on exec, where an ignored one would stay ignored and a
// blocked one blocked.
TEST_F(SafeFileWriterTest, AProgramTheLauncherStartsHasTheWriteSignalsAtTheirDefault)
{
    const wxString bin = m_dir + "/bin", report = m_dir + "/signals";
    ASSERT_TRUE(wxMkdir(bin));
    // The opener writes what its shell's signals are set to, with the
    // shell's own commands: a program it started to read them would find
    // the shell in the middle of starting it, when the shell blocks every
    // signal for a moment.
    const wxString opener = bin + "/xdg-open";
    ASSERT_TRUE(testenv::WriteBytes(opener, ("#!/bin/sh\nwhile read -r line; do case $line in Sig*) echo \"$line\";; "
                                             "esac; done < /proc/$$/status > '" +
                                             report + ".part'\nmv '" + report + ".part' '" + report + "'\n")
                                                .utf8_string()));
    ASSERT_EQ(chmod(opener.fn_str(), 0755), 0);
    const wxString document = m_dir + "/pass.csv";
    ASSERT_TRUE(testenv::WriteBytes(document, OldBytes));
    const int outcome = testenv::RunWithFileSizeLimit(RLIM_INFINITY, [&] {
        wxString path;
        wxGetEnv("PATH", &path);
        wxSetEnv("PATH", bin + ":" + path);
        if (!SystemLauncher().OpenWithDefaultApp(document))
            return 10;
        // However slowly the opener runs: the test fails only when it never
        // writes.
        for (int i = 0; i < 2400 && !wxFileName::FileExists(report); ++i)
            wxMilliSleep(50);
        return wxFileName::FileExists(report) ? 0 : 11;
    });
    ASSERT_EQ(outcome, 0) << "10: nothing was started, 11: the opener wrote nothing";
    // "SigBlk:\t0000000000000000" and the like, one bit a signal.
    std::map<std::string, unsigned long long> masks;
    const std::string text = testenv::ReadBytes(report);
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            masks[line.substr(0, colon)] = std::stoull(line.substr(colon + 1), nullptr, 16);
        start = end + 1;
    }
    ASSERT_EQ(masks.size(), 5u) << text; // pending (two), blocked, ignored, caught
    for (const auto& mask : masks)
    {
        for (const int signal : {SIGXFSZ, SIGPIPE})
            EXPECT_EQ(mask.second & (1ull << (signal - 1)), 0u) << mask.first << ", signal " << signal;
    }
}

// ---------------------------------------------------------------------------
// The file that is written is the file that was checked.
// ---------------------------------------------------------------------------

namespace
{
// Does what a test asks at the steps of a save (each empty step does
// nothing), for as long as it is installed.
class StepActions : public SafeFileWriter::Observer
{
public:
    StepActions() : m_previous(SafeFileWriter::SetObserver(this)) {}
    ~StepActions() override { SafeFileWriter::SetObserver(m_previous); }
    StepActions(const StepActions&) = delete;
    StepActions& operator=(const StepActions&) = delete;

    std::function<void(const std::string&)> checked, temporaryMade, replacing;

    void Checked(const std::string& target) override { Run(checked, target); }
    void TemporaryMade(const std::string& path) override { Run(temporaryMade, path); }
    void Replacing(const std::string& path) override { Run(replacing, path); }

private:
    static void Run(const std::function<void(const std::string&)>& action, const std::string& path)
    {
        if (action)
            action(path);
    }

    SafeFileWriter::Observer* m_previous;
};

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
} // namespace

// Another user puts a link in a sticky folder that everyone may write, where
// root is about to save, to a private file of root's: the save refuses and
// the file stays as it was. A link there is followed only when it is the
// user's own or the folder owner's (the system's rule for the links it
// follows), and a link in any other folder is followed.
TEST_F(SafeFileWriterTest, ALinkAnotherUserPutInAStickyFolderIsNotFollowed)
{
    if (!testenv::NeedsOtherOwner().empty())
        GTEST_SKIP() << testenv::NeedsOtherOwner();
    struct Case
    {
        const char* name;
        mode_t folderMode;
        bool folderOfTheOther; // else root's
        bool linkOfTheOther;   // else root's
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky folder everyone may write", 01777, false, true, false},
        {"the folder owner's link", 01777, true, true, true},
        {"the user's own link", 01777, false, false, true},
        {"another user's link in a folder that is not sticky", 0777, false, true, true},
        {"another user's link in a sticky folder its group alone may write", 01775, false, true, true},
    };
    const std::string old = OldFileBytes();
    testenv::OpenWayTo(m_dir);
    int index = 0;
    for (const Case& c : cases)
    {
        for (const Kind& kind : Kinds)
        {
            if (!kind.userFile)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + kind.name);
            const wxString folder = m_dir + wxString::Format("/shared%d", ++index);
            const wxString secret = m_dir + wxString::Format("/secret%d", index);
            ASSERT_TRUE(MakeFolder(folder, c.folderMode, c.folderOfTheOther));
            ASSERT_TRUE(MakeFile(secret, old, 0600, false));
            const wxString link = folder + "/" + GetFileFullName(kind.target(m_dir));
            ASSERT_EQ(symlink(secret.fn_str(), link.fn_str()), 0);
            ASSERT_TRUE(Own(link, c.linkOfTheOther, NoGroup));
            const std::set<std::string> entries = testenv::FolderEntries(folder);
            const int outcome = WriteInChild(kind, link, false, RLIM_INFINITY, "Error - Failed to open file:\n");
            struct stat info;
            ASSERT_EQ(lstat(link.fn_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays";
            EXPECT_EQ(ModeOf(secret.utf8_string()), 0600u);
            EXPECT_EQ(testenv::FolderEntries(folder), entries) << "nothing left beside it";
            if (c.followed)
            {
                EXPECT_EQ(outcome, ClaimedWritten);
                EXPECT_NE(testenv::ReadBytes(secret), old);
            }
            else
            {
                EXPECT_EQ(outcome, Reported) << "(-1: crashed)";
                EXPECT_TRUE(testenv::ReadBytes(secret) == old) << "the private file is not written";
            }
        }
    }
}

// What stands at the target's name is changed after the writer has looked
// at it, before the file is opened or replaced: a link to another file, or
// another file, put in its place. The save refuses ("Error - Failed to open
// file"), writes neither the file that the link points to nor the one put
// there, and leaves nothing beside them.
TEST_F(SafeFileWriterTest, WhatIsPutInPlaceOfTheTargetAfterTheCheckIsNotWritten)
{
    struct Target
    {
        const char* name;
        bool exists;
        bool secondLink; // rewritten where it stands
    };
    const Target targets[] = {{"a new file", false, false},
                              {"a file replaced by a rename", true, false},
                              {"a file rewritten where it stands", true, true}};
    const std::string old = OldFileBytes(), planted = "planted\n";
    int index = 0;
    for (const Target& target : targets)
    {
        for (const bool link : {true, false})
        {
            for (const Kind& kind : Kinds)
            {
                SCOPED_TRACE(std::string(target.name) + (link ? ", a link put in its place, " : ", another file put in its place, ") +
                             kind.name);
                const wxString folder = m_dir + wxString::Format("/swap%d", ++index);
                ASSERT_TRUE(wxMkdir(folder));
                const wxString path = kind.target(folder), aside = folder + "/aside", victim = folder + "/victim";
                ASSERT_TRUE(testenv::WriteBytes(victim, old));
                if (target.exists)
                {
                    ASSERT_TRUE(testenv::WriteBytes(path, old));
                }
                if (target.secondLink)
                {
                    ASSERT_EQ(::link(path.fn_str(), (folder + "/second").fn_str()), 0);
                }
                StepActions steps;
                steps.checked = [&](const std::string& checked) {
                    if (target.exists)
                        rename(checked.c_str(), aside.fn_str());
                    if (link)
                        symlink(victim.fn_str(), checked.c_str());
                    else
                        testenv::WriteBytes(wxString::FromUTF8(checked), planted);
                };
                // What both folders hold after the change, and nothing more.
                const SavedFile names{path, victim, wxString()};
                std::set<std::string> entries = EntriesAround(names);
                entries.insert(path.utf8_string());
                if (target.exists)
                    entries.insert(aside.utf8_string());
                EXPECT_EQ(WriteInChild(kind, path, false, RLIM_INFINITY, "Error - Failed to open file:\n"), Reported)
                    << "(-1: crashed)";
                EXPECT_TRUE(testenv::ReadBytes(victim) == old) << "the file the link points to";
                struct stat info;
                ASSERT_EQ(lstat(path.fn_str(), &info), 0);
                if (link)
                {
                    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays";
                }
                else
                {
                    EXPECT_EQ(testenv::ReadBytes(path), planted) << "the file put there";
                }
                if (target.exists)
                {
                    EXPECT_TRUE(testenv::ReadBytes(aside) == old) << "the file checked, now elsewhere";
                }
                EXPECT_EQ(EntriesAround(names), entries) << "nothing left beside them";
                wxRemoveFile(path);
            }
        }
    }
}

// The temporary that takes the place of a file is open to its owner alone
// until it has the file's owner and group, and only then gets the file's
// permission bits: the new bytes of a private file can never be read by
// others, not even through a descriptor opened in between.
TEST_F(SafeFileWriterTest, TheTemporaryOfAFileIsOpenToOthersOnlyOnceItIsTheFiles)
{
    int index = 0;
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}})
    {
        for (const Kind& kind : Kinds)
        {
            SCOPED_TRACE(wxString::Format("mode %o, ", static_cast<unsigned>(mode)).utf8_string() + kind.name);
            const wxString folder = m_dir + wxString::Format("/mode%d", ++index);
            ASSERT_TRUE(wxMkdir(folder));
            const wxString path = kind.target(folder);
            ASSERT_TRUE(testenv::WriteBytes(path, OldFileBytes()));
            ASSERT_EQ(chmod(path.fn_str(), mode), 0);
            std::vector<mode_t> made, replacing;
            StepActions steps;
            steps.temporaryMade = [&](const std::string& temporary) { made.push_back(ModeOf(temporary)); };
            steps.replacing = [&](const std::string& temporary) { replacing.push_back(ModeOf(temporary)); };
            const mode_t mask = umask(0);
            EXPECT_TRUE(kind.write(path, true));
            umask(mask);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0] & 077, 0u) << "made with mode " << std::oct << made[0];
            ASSERT_EQ(replacing.size(), 1u);
            EXPECT_EQ(replacing[0], mode) << "before the rename";
            EXPECT_EQ(ModeOf(path.utf8_string()), mode);
        }
    }
}

// A file with set-user-ID or set-group-ID bits: the system takes them away
// when anyone but root writes the file, and only its owner may set them
// again. The user's own file keeps them through a save, by a rename or where
// it stands; another owner's file, which would lose them for good, is not
// written, and the user is told.
TEST_F(SafeFileWriterTest, SetIdBitsAreKeptOrTheFileIsNotWritten)
{
    struct Case
    {
        const char* name;
        mode_t mode;
        bool own;
        gid_t group;
        bool secondLink; // rewritten where it stands
        bool kept;
    };
    const gid_t users = testenv::TheCaseUser().otherGroup;
    const Case cases[] = {
        {"the user's own set-user-ID file", 04755, true, NoGroup, false, true},
        {"the user's own set-user-ID file with a second link", 04755, true, NoGroup, true, true},
        {"the user's own set-group-ID file of one of its groups, with a second link", 02775, true, users, true, true},
        {"another owner's set-user-ID file the user may write", 04775, false, users, false, false},
        {"another owner's set-group-ID file the user may write", 02775, false, users, false, false},
    };
    const std::string old = OldFileBytes();
    testenv::OpenWayTo(m_dir);
    int index = 0;
    for (const Case& c : cases)
    {
        if ((!c.own && !testenv::NeedsOtherOwner().empty()) || (c.group != NoGroup && users == 0))
        {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs another owner and a group besides the user's own\n";
            continue;
        }
        for (const Kind& kind : Kinds)
        {
            if (!kind.userFile)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + kind.name);
            const wxString folder = m_dir + wxString::Format("/set-id%d", ++index);
            ASSERT_TRUE(MakeFolder(folder, 0755));
            const wxString target = folder + "/" + GetFileFullName(kind.target(m_dir));
            ASSERT_TRUE(MakeFile(target, old, c.mode, c.own, c.group));
            ASSERT_EQ(ModeOf(target.utf8_string()), c.mode);
            if (c.secondLink)
            {
                ASSERT_EQ(link(target.fn_str(), (folder + "/second").fn_str()), 0);
            }
            const Identity before = IdentityOf(target);
            const int outcome = WriteInChild(kind, target, false, RLIM_INFINITY, "Error Writing to File:\n", true);
            Identity after = IdentityOf(target);
            if (c.kept)
            {
                EXPECT_EQ(outcome, ClaimedWritten) << "(250: the user's ids could not be taken)";
                EXPECT_NE(testenv::ReadBytes(target), old);
                if (!c.secondLink)
                    after.inode = before.inode;
            }
            else
            {
                EXPECT_EQ(outcome, Reported) << "(250: the user's ids could not be taken)";
                EXPECT_TRUE(testenv::ReadBytes(target) == old);
            }
            after.size = before.size;
            EXPECT_EQ(Describe(after), Describe(before)) << "the same owner, group and bits";
        }
    }
}

// The preferences are saved as every other file, so that the file stays the
// same file: one with a second hard link (kept with the user's other
// settings files) shows the new text through both names, one with an access
// list and a user attribute keeps them, and one the user may write in a
// folder that refuses new files is saved where it stands. As the case user,
// whose own file and folder these are.
TEST_F(SafeFileWriterTest, ThePreferencesFileStaysTheSameFile)
{
    struct Case
    {
        const char* name;
        // Makes what the case needs around the preferences file; sets skip
        // to why the case cannot run here.
        std::function<bool(const wxString& file, const wxString& elsewhere, std::string& skip)> make;
        bool secondLink;
        mode_t folderMode;
    };
    const Case cases[] = {
        {"a second hard link", [](const wxString& file, const wxString& elsewhere, std::string&) {
             return link(file.fn_str(), (elsewhere + "/Zenvora.ini").fn_str()) == 0;
         }, true, 0700},
        {"an access list and a user attribute", [](const wxString& file, const wxString&, std::string& skip) {
             const std::string list = AccessList(0600, {4242});
             if (setxattr(file.fn_str(), "user.zenvora", "kept", 4, 0) != 0 ||
                 setxattr(file.fn_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
             {
                 skip = "the file system keeps no access lists or user attributes";
                 return errno == ENOTSUP;
             }
             return true;
         }, false, 0700},
        {"a folder that refuses new files", [](const wxString&, const wxString&, std::string&) { return true; }, false,
         0500},
    };
    const Kind& preferences = Kinds[std::size(Kinds) - 1];
    ASSERT_STREQ(preferences.name, "preferences");
    const wxString file = AppConfig::FilePath(), folder = GetFilePath(file);
    const std::string old = "[Font]\nAxes=DejaVu Sans 12\n[Colours]\nTrack=65280\n";
    testenv::OpenWayTo(m_dir);
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString elsewhere = m_dir + wxString::Format("/dotfiles%d", ++index);
        ASSERT_TRUE(MakeFolder(elsewhere, 0755));
        ASSERT_TRUE(AppConfig::MakeFolder());
        testenv::OpenWayTo(GetFilePath(folder));
        ASSERT_TRUE(Own(folder, true, NoGroup));
        ASSERT_TRUE(MakeFile(file, old, 0600));
        std::string skip;
        ASSERT_TRUE(c.make(file, elsewhere, skip));
        if (!skip.empty())
        {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << skip << "\n";
            continue;
        }
        ASSERT_EQ(chmod(folder.fn_str(), c.folderMode), 0);
        const Identity before = IdentityOf(file);
        const std::map<std::string, std::string> kept = KeptAttributes(file);
        EXPECT_EQ(WriteInChild(preferences, file, true, RLIM_INFINITY, "", true), ClaimedWritten)
            << "(250: the user's ids could not be taken)";
        ASSERT_EQ(chmod(folder.fn_str(), 0700), 0);
        const std::string now = testenv::ReadBytes(file);
        EXPECT_NE(now.find("Key499"), std::string::npos) << "the new text";
        EXPECT_NE(now.find("Track=65280"), std::string::npos) << "with what it held";
        if (c.secondLink)
        {
            EXPECT_TRUE(testenv::ReadBytes(elsewhere + "/Zenvora.ini") == now) << "through the second link";
        }
        EXPECT_EQ(KeptAttributes(file), kept);
        Identity after = IdentityOf(file);
        if (!c.secondLink && c.folderMode == 0700)
            after.inode = before.inode; // replaced by a rename
        after.size = before.size;
        EXPECT_EQ(Describe(after), Describe(before));
        EXPECT_EQ(testenv::FolderEntries(folder), std::set<std::string>{"Zenvora.ini"}) << "nothing left beside it";
        wxRemoveFile(file);
    }
}
