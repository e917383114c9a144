// Only regular files are read: every reader of a named file refuses a device
// that never ends, a FIFO that nobody writes to and a folder at once, with
// its own message, instead of reading for ever or waiting in open().
#include "RegularFile.h"

#include "AppConfig.h"
#include "HorizonList.h"
#include "ITURTopo.h"
#include "ImageFile.h"
#include "MapList.h"
#include "NotAFileUtil.h"
#include "TLEList.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/image.h>

#include <fcntl.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{
// One row of the table below: a loader boiled down to a yes or no. The rows are filled by
// position, so a new field must go at the end or every row changes. The message the loader logs is
// not part of the answer; the test takes it from RecordingLog afterwards.
struct Reader
{
    const char* what;
    // The seven MapList rows share LoadMap and differ here alone, so the name is what sets them
    // apart.
    const char* fileName;
    // Reads the file; true when the reader gave nothing and said it failed.
    std::function<bool(const wxString& path)> read;
    // The reader checks first that a file is there, and a folder is none.
    bool folderNotFound;
};

// A new list for each call, so that an empty one afterwards speaks for this load and not for an
// earlier one.
bool LoadMap(const wxString& path)
{
    MapList list;
    return !list.LoadFile(path) && list.empty();
}

const Reader Readers[] = {
    {"element sets", "sets.tle",
     [](const wxString& path) {
         TLEList list;
         return !list.LoadFile(path) && list.empty();
     },
     false},
    {"horizon profile", "horizon.txt",
     [](const wxString& path) {
         HorizonList profile;
         // Put in beforehand so that an empty profile afterwards proves that LoadFile dropped the
         // old points. Without it a LoadFile that did nothing at all would pass.
         profile.push_back(HorizonPoint{1, 2, "stale"});
         profile.LoadFile(path);
         return profile.empty();
     },
     true},
    {"maplist text", "places.txt", LoadMap, false},
    {"maplist CSV", "places.csv", LoadMap, false},
    {"AMG grid list", "grid.amg", LoadMap, false},
    {"GPX", "track.gpx", LoadMap, false},
    {"KML", "map.kml", LoadMap, false},
    {"GeoJSON", "map.geojson", LoadMap, false},
    {"JSON", "map.json", LoadMap, false},
    {"topography grid", "ITURTopo2019.dat",
     [](const wxString& path) {
         const auto topo = std::make_unique<ITURTopo>();
         return !topo->LoadTopo(path) && !topo->IsLoaded();
     },
     true},
};

class NoRegularFile : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTextEncodingFallback();
        // The log is shared by the whole process, so what an earlier test left must not be counted
        // here.
        RecordingLog::Get().Clear();
    }

    // A fresh folder with the given name in it standing for that kind.
    static wxString Make(const wxString& name, NotAFile kind)
    {
        const wxString path = testenv::MakeTempDir("special") + "/" + name;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
        // returns a path cannot do.
        EXPECT_TRUE(MakeNotAFile(path, kind)) << path;
        return path;
    }
};
} // namespace

TEST_F(NoRegularFile, EveryReaderRefusesItAtOnceWithItsMessage)
{
    for (const Reader& reader : Readers)
    {
        for (const NotAFileKind& kind : NotAFileKinds)
        {
            SCOPED_TRACE(std::string(reader.what) + ", " + kind.what);
            const wxString path = Make(reader.fileName, kind.kind);
            // Exactly one record is wanted for each pass; the message of the pass before would
            // make it two.
            RecordingLog::Get().Clear();
            EXPECT_TRUE(reader.read(path));
            // For example, a folder named horizon.txt gives "File not found" and a FIFO of that
            // name "Failed to open file", while a folder named sets.tle gives "Failed to open
            // file".
            const wxString expected = kind.kind == NotAFile::Folder && reader.folderNotFound
                                          ? "Error - File not found:\n" + path
                                          : "Error - Failed to open file:\n" + path;
            const auto& records = RecordingLog::Get().Records();
            // Fatal, because records[0] is read next and an empty log has no such element.
            ASSERT_EQ(records.size(), 1u) << RecordingLog::Get().Dump();
            EXPECT_EQ(records[0].level, wxLOG_Error);
            EXPECT_EQ(records[0].text, expected);
        }
    }
}

TEST_F(NoRegularFile, TheTextReaderAndTheImageReaderDoNotOpenIt)
{
    for (const NotAFileKind& kind : NotAFileKinds)
    {
        SCOPED_TRACE(kind.what);
        const wxString path = Make("file.png", kind.kind);
        TextFileReader text(path);
        EXPECT_FALSE(text.IsOpened());
        wxString line;
        EXPECT_FALSE(text.ReadLine(line));
        wxImage image;
        EXPECT_FALSE(ImageFile::Load(path, wxBITMAP_TYPE_PNG, image));
        EXPECT_FALSE(image.IsOk());
        // Each reader reports it in its own words.
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST_F(NoRegularFile, APreferencesFileReadsAsEmptyAndIsMarkedRefused)
{
    for (const NotAFileKind& kind : NotAFileKinds)
    {
        SCOPED_TRACE(kind.what);
        ASSERT_TRUE(AppConfig::MakeFolder());
        const wxString path = AppConfig::FilePath();
        ASSERT_TRUE(MakeNotAFile(path, kind.kind));
        const std::unique_ptr<AppConfig> config = AppConfig::Open();
        EXPECT_TRUE(config->Refused());
        // True counts through nested groups too, so an entry at any depth would show.
        EXPECT_EQ(config->GetNumberOfEntries(true), 0u);
        EXPECT_EQ(config->GetNumberOfGroups(true), 0u);
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        // The path is the same for each kind, so it must be free before the next pass. std::remove
        // takes an empty folder as well as a file.
        ASSERT_EQ(std::remove(path.fn_str()), 0);
    }
    // A regular file, and no file at all, are not refused.
    ASSERT_TRUE(testenv::WriteBytes(AppConfig::FilePath(), "[INIT]\nMAX=1\n"));
    EXPECT_FALSE(AppConfig::Open()->Refused());
    // The key is found only if the text was really parsed; a file taken as empty would not be
    // refused either.
    EXPECT_TRUE(AppConfig::Open()->HasEntry("/INIT/MAX"));
    ASSERT_TRUE(wxRemoveFile(AppConfig::FilePath()));
    EXPECT_FALSE(AppConfig::Open()->Refused());
}

TEST_F(NoRegularFile, ARegularFileOpensForBlockingReadsAndMissingTellsWhatIsThere)
{
    const wxString dir = testenv::MakeTempDir("regular");
    const wxString path = dir + "/plain.txt";
    ASSERT_TRUE(testenv::WriteBytes(path, "abc"));
    const wxString link = dir + "/link.txt";
    ASSERT_EQ(symlink(path.fn_str(), link.fn_str()), 0);
    for (const wxString& name : {path, link})
    {
        wxFFile file;
        ASSERT_TRUE(RegularFile::Open(name, file));
        const int flags = fcntl(fileno(file.fp()), F_GETFL);
        ASSERT_NE(flags, -1);
        EXPECT_EQ(flags & O_NONBLOCK, 0);
        // O_RDONLY is zero on Linux, so the access mode has to be masked out and compared; testing
        // for a bit would prove nothing.
        EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
        // One byte more than the file holds: the read stops at 3, and the zero left over ends the
        // string for the comparison.
        char bytes[4] = {};
        EXPECT_EQ(file.Read(bytes, sizeof bytes), 3u);
        EXPECT_STREQ(bytes, "abc");
        EXPECT_FALSE(RegularFile::Missing(name));
    }

    // Refused: the file is left closed, also one that was open before.
    wxFFile file;
    // Opened with success first, so that the refusal that follows has an open file to close.
    ASSERT_TRUE(RegularFile::Open(path, file));
    EXPECT_FALSE(RegularFile::Open(dir + "/none.txt", file));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_FALSE(RegularFile::Open("", file));
    const wxString dangling = dir + "/dangling.txt";
    // symlink() does not ask whether its target exists, and none.txt is never made.
    ASSERT_EQ(symlink((dir + "/none.txt").fn_str(), dangling.fn_str()), 0);
    EXPECT_FALSE(RegularFile::Open(dangling, file));

    EXPECT_TRUE(RegularFile::Missing(dir + "/none.txt"));
    EXPECT_TRUE(RegularFile::Missing(dangling));
    EXPECT_TRUE(RegularFile::Missing(""));
    for (const NotAFileKind& kind : NotAFileKinds)
    {
        SCOPED_TRACE(kind.what);
        const wxString special = Make("x", kind.kind);
        EXPECT_FALSE(RegularFile::Open(special, file));
        EXPECT_FALSE(file.IsOpened());
        // A folder counts as missing, a device or FIFO does not: the same split that
        // folderNotFound expects of the readers that check first.
        EXPECT_EQ(RegularFile::Missing(special), kind.kind == NotAFile::Folder);
    }
}
