// Every kind of file the program writes (pointing tables as CSV, HTML and
// PDF, plot images, element sets, preferences) when the write fails as on a
// full disk, when the target cannot be opened and when it is a device: the
// writer says so, the old file keeps its bytes, nothing is left beside it
// and the process lives on.
#include "AppConfig.h"
#include "LEOAzElLabels.h"
#include "SafeFileWriter.h"
#include "ScriptedFileChooser.h"
#include "TLEList.h"
#include "zwxFileCommon.h"

#include "FileSizeLimit.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>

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
     true},
    {"HTML", [](const wxString& folder) { return folder + "/pass.htm"; },
     [](const wxString& path, bool large) { return Table(large ? 400 : 3).SaveHTMLFile(path, 1, 2, 0.1, "Site"); },
     true},
    {"PDF", [](const wxString& folder) { return folder + "/pass.pdf"; },
     [](const wxString& path, bool large) { return Table(large ? 400 : 3).SavePDFFile(path, 1, 2, 0.1, "Site"); },
     true},
    {"image", [](const wxString& folder) { return folder + "/plot.png"; },
     [](const wxString& path, bool large) {
         return ReportFileWriteResult(SafeFileWriter::WriteImage(Picture(large ? 300 : 4), path, wxBITMAP_TYPE_PNG),
                                      path);
     },
     true},
    {"element set", [](const wxString& folder) { return folder + "/sats.tle"; }, SaveTLE, true},
    {"preferences",
     [](const wxString&) {
         AppConfig::MakeFolder();
         return AppConfig::FilePath();
     },
     SavePreferences, false},
};

// Writes the kind to path in a child process under the file-size limit and
// tells how the writer answered (-1: the child crashed).
int WriteInChild(const Kind& kind, const wxString& path, bool large, rlim_t limit, const wxString& message)
{
    return testenv::RunWithFileSizeLimit(limit, [&] {
        RecordingLog::Get().Clear();
        if (kind.write(path, large))
            return static_cast<int>(ClaimedWritten);
        if (kind.showsMessage && !RecordingLog::Get().Contains(wxLOG_Error, message + path))
            return static_cast<int>(NoMessage);
        return static_cast<int>(Reported);
    });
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
// broken pipe's signal would end it). In a child, so that the signal ends
// only the child when it is let through.
TEST_F(SafeFileWriterTest, AFifoWhoseReaderHasGoneGivesAWriteErrorAndTheProcessLivesOn)
{
    const wxString fifo = m_dir + "/reader-gone";
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    const int outcome = testenv::RunWithFileSizeLimit(RLIM_INFINITY, [&] {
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
        // The signal is let through again for what comes after.
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        return sigismember(&mask, SIGPIPE) ? 13 : 0;
    });
    EXPECT_EQ(outcome, 0) << "-1: the child was ended by the broken pipe";
    struct stat info;
    ASSERT_EQ(lstat(fifo.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    wxRemoveFile(fifo);
}

// Two writers on FIFOs, ended in another order than they were opened: the
// broken pipe's signal stays held back while either is open, and what the
// program did with other signals meanwhile stays as it did it.
TEST_F(SafeFileWriterTest, WritersOnFifosEndedOutOfOrderKeepTheSignalHeldAndOtherBlocks)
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
