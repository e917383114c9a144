// Loading large map files: 5 MB of GPX, KML and GeoJSON, each both as one
// line (as minifying tools write it) and with one element per line; and a
// GeoJSON FeatureCollection of 50,000 places (7.6 MB, laid out as ogr2ogr
// writes it) loaded by a whole fresh process, timed beside "ogrinfo -al -so"
// on the same file when GDAL's tools are installed.
#include "BenchChild.h"
#include "MapList.h"
#include "TestEnv.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
// Each generator below appends whole elements until the text reaches this size, so a file ends
// slightly above 5,242,880 bytes. Roughly the first half is separate places and the rest one long
// track or line, so both kinds of element weigh in the load time.
constexpr size_t kTargetBytes = 5 * 1024 * 1024;

// Gives point i of a grid 1000 columns wide, longitude first as KML and GeoJSON order it. For i =
// 2500 the column is 500 and the row 2, which gives "150.500000,-33.002000".
std::string Position(int i)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f,%.6f", 150.0 + (i % 1000) * 0.001, -33.0 - (i / 1000) * 0.001);
    return text;
}

// The same grid point as Position gives for i, but latitude first and as GPX attributes.
std::string LatLonAttributes(int i)
{
    char text[80];
    std::snprintf(text, sizeof text, "lat=\"%.6f\" lon=\"%.6f\"", -33.0 - (i / 1000) * 0.001,
                  150.0 + (i % 1000) * 0.001);
    return text;
}

// An empty eol puts the whole document on one line; the elements are otherwise the same in both
// layouts.
std::string MakeGPX(const char* eol)
{
    std::string s = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + eol +
                    "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">" + eol;
    for (int i = 0; s.size() < kTargetBytes / 2; ++i)
        s += "<wpt " + LatLonAttributes(i) + "><ele>" + std::to_string(i % 500) + "</ele><name>Place " +
             std::to_string(i) + "</name></wpt>" + eol;
    s += std::string("<trk><name>Track</name><trkseg>") + eol;
    // i starts again at 0, so the track runs over the same grid positions as the waypoints.
    for (int i = 0; s.size() < kTargetBytes; ++i)
        s += "<trkpt " + LatLonAttributes(i) + "><ele>12.5</ele></trkpt>" + eol;
    return s + "</trkseg></trk></gpx>" + eol;
}

// The places name the style map, whose normal entry leads on to the label style, so their style is
// reached through two references; the long line names its style directly.
std::string MakeKML(const char* eol)
{
    std::string s = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + eol +
                    "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" + eol +
                    "<Style id=\"line\"><LineStyle><color>ff0000ff</color></LineStyle></Style>" + eol +
                    "<Style id=\"label\"><LabelStyle><color>ff00ff00</color></LabelStyle></Style>" + eol +
                    "<StyleMap id=\"map\"><Pair><key>normal</key><styleUrl>#label</styleUrl></Pair>"
                    "<Pair><key>highlight</key><styleUrl>#line</styleUrl></Pair></StyleMap>" + eol;
    for (int i = 0; s.size() < kTargetBytes / 2; ++i)
        s += "<Placemark><name>Place " + std::to_string(i) + "</name><styleUrl>#map</styleUrl><Point>"
             "<coordinates>" + Position(i) + ",10</coordinates></Point></Placemark>" + eol;
    s += "<Placemark><name>Long line</name><styleUrl>#line</styleUrl><LineString><coordinates>";
    // No eol goes between the coordinates: even in the layout with one element per line, this half
    // of the file is a single line.
    for (int i = 0; s.size() < kTargetBytes; ++i)
        s += Position(i) + ",0 ";
    return s + "</coordinates></LineString></Placemark>" + eol + "</Document></kml>" + eol;
}

std::string MakeGeoJSON(const char* eol)
{
    std::string s = std::string("{\"type\":\"FeatureCollection\",\"features\":[") + eol;
    // Each place can end with a comma because the line feature added after the loop is the last in
    // the array.
    for (int i = 0; s.size() < kTargetBytes / 2; ++i)
        s += "{\"type\":\"Feature\",\"properties\":{\"name\":\"Place " + std::to_string(i) +
             "\",\"stroke\":\"#ff0000\"},\"geometry\":{\"type\":\"Point\",\"coordinates\":[" +
             Position(i) + "]}}," + eol;
    s += "{\"type\":\"Feature\",\"properties\":{\"name\":\"Long line\"},\"geometry\":"
         "{\"type\":\"LineString\",\"coordinates\":[";
    // Here the comma goes before every position but the first, since nothing follows the last one.
    // As in the KML, the positions share one line in both layouts.
    for (int i = 0; s.size() < kTargetBytes; ++i)
        s += std::string(i ? "," : "") + "[" + Position(i) + "]";
    return s + "]}}]}" + eol;
}

// 50,000 point features with a name and an elevation.
std::string MakePlacesGeoJSON()
{
    std::string s = "{\n\"type\": \"FeatureCollection\",\n\"name\": \"places\",\n"
                    "\"crs\": { \"type\": \"name\", \"properties\": { \"name\": "
                    "\"urn:ogc:def:crs:OGC:1.3:CRS84\" } },\n\"features\": [\n";
    // 400 columns by 125 rows: the last place, i = 49999, is column 399 of row 124, at 149.9,
    // -41.0.
    for (int i = 0; i < 50000; ++i)
    {
        char position[80];
        std::snprintf(position, sizeof position, "%.6f, %.6f", 110.0 + (i % 400) * 0.1, -10.0 - (i / 400) * 0.25);
        s += std::string(i ? ",\n" : "") + "{ \"type\": \"Feature\", \"properties\": { \"ele\": " +
             std::to_string(i % 2000) + ", \"name\": \"Place " + std::to_string(i) +
             "\" }, \"geometry\": { \"type\": \"Point\", \"coordinates\": [ " +
             position + " ] } }";
    }
    return s + "\n]\n}\n";
}

// The file is written on the first call and its path kept, so the benchmarks that use it share one
// file. They call this before they start measuring, which keeps the generating out of their times.
const wxString& PlacesFile()
{
    static const wxString path = [] {
        const wxString file = testenv::MakeTempDir("bench") + "/places.geojson";
        testenv::WriteBytes(file, MakePlacesGeoJSON());
        return file;
    }();
    return path;
}

// The child's task: loads the file named by its argument; the time of the
// load alone.
long long LoadPlaces()
{
    // Declared outside the timed function, so that making and destroying the list is not counted.
    MapList list;
    bool ok = false;
    const long long ns = benchchild::Time([&] { ok = list.LoadFile(wxString::FromUTF8(benchchild::Argument())); });
    // 50,000 places with a terminator each make 100,000 entries. Any other count gives -1, which
    // makes the child exit with status 1 and the parent report an error instead of a time.
    return (ok && list.size() == 100000) ? ns : -1; // each place and its terminator
}
// Runs during static initialisation, so the task is known before main looks it up. The name must
// stay the same as the one the benchmarks below pass on.
const bool registeredPlaces = benchchild::Register("geojson-places", LoadPlaces);

// The generated file for a format and layout, written once per process.
wxString BenchFile(const std::string& ext, bool oneLine)
{
    // The benchmark library may call a benchmark function several times while it settles the
    // number of iterations; the cache, keyed for example "gpx-one-line", saves writing the file
    // again each time.
    static std::map<std::string, wxString> files;
    const std::string key = ext + (oneLine ? "-one-line" : "-lines");
    auto found = files.find(key);
    if (found != files.end())
        return found->second;
    const char* eol = oneLine ? "" : "\n";
    const std::string bytes = ext == "gpx" ? MakeGPX(eol) : ext == "kml" ? MakeKML(eol) : MakeGeoJSON(eol);
    const wxString path = testenv::MakeTempDir("bench") + "/" + key + "." + ext;
    testenv::WriteBytes(path, bytes);
    return files[key] = path;
}

void LoadMapFile(benchmark::State& state, const std::string& ext, bool oneLine)
{
    const wxString path = BenchFile(ext, oneLine);
    size_t points = 0;
    for (auto _ : state)
    {
        // A new list for each iteration, so every load starts from empty; its construction and
        // destruction are part of the measured time.
        MapList list;
        if (!list.LoadFile(path))
            state.SkipWithError("the file did not load");
        points = list.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
    // Every iteration loads the same file, so the bytes processed are its size times the
    // iterations. The size is read after the loop, outside the timing.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(testenv::ReadBytes(path).size()));
}
} // namespace

BENCHMARK_CAPTURE(LoadMapFile, GPX_OneLine, std::string("gpx"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMapFile, GPX_Lines, std::string("gpx"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMapFile, KML_OneLine, std::string("kml"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMapFile, KML_Lines, std::string("kml"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMapFile, GeoJSON_OneLine, std::string("geojson"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMapFile, GeoJSON_Lines, std::string("geojson"), false)->Unit(benchmark::kMillisecond);

// The whole process: start, load of the 50,000 places, exit.
static void BM_GeoJSONPlacesWholeProcess(benchmark::State& state)
{
    const std::string path = PlacesFile().utf8_string();
    const std::string command = benchchild::ChildCommand("geojson-places", path);
    if (command.empty())
    {
        state.SkipWithError("the program's own path is unknown");
        return;
    }
    // The time the child prints is not used here, only its exit status and the time from start to
    // exit, which includes the shell that runs the command.
    benchchild::MeasureWholeProcesses(state, command + " >/dev/null");
    state.counters["MB"] = static_cast<double>(testenv::ReadBytes(PlacesFile()).size()) / 1e6;
}
// Manual time is needed because the measuring functions set each iteration's time themselves.
BENCHMARK(BM_GeoJSONPlacesWholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

// The load alone, in a fresh process.
static void BM_GeoJSONPlacesFreshProcess(benchmark::State& state)
{
    benchchild::MeasureInFreshProcesses(state, "geojson-places", PlacesFile().utf8_string());
}
BENCHMARK(BM_GeoJSONPlacesFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

// GDAL's summary of the same file, for comparison.
static void BM_GeoJSONPlacesOgrinfo(benchmark::State& state)
{
    // The shell's lookup ends with a status other than 0 when there is no such command; the
    // benchmark is then skipped.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
    {
        state.SkipWithError("ogrinfo is not installed (gdal-bin)");
        return;
    }
    benchchild::MeasureWholeProcesses(state, "ogrinfo -al -so '" + PlacesFile().utf8_string() + "' >/dev/null 2>&1");
}
BENCHMARK(BM_GeoJSONPlacesOgrinfo)->UseManualTime()->Unit(benchmark::kMillisecond);
