// The selection lists at the size of real catalogues: the satellite list of
// an element-set file of 12,000 sets (opening it, also for 100,000 sets, a
// keystroke in its filter field, a sort by each column) and the place list of a GeoJSON file of
// 50,000 places (opening it in one column and in two, a sort by each
// column). Each dialog figure is also given as a multiple of the warm load
// of its file ("x_load"), the load being timed in the same run. The dialogs
// open over the program's main window, shown before any of them as in the
// program, so that the toolkit's first-window work (its settings and theme)
// is not counted as part of an open.
#include "CitySelectDlg.h"
#include "MainFrame.h"
#include "MapList.h"
#include "Notifier.h"
#include "RecordingNotifier.h"
#include "SatSelectDlg.h"
#include "TLEList.h"
#include "TestEnv.h"

#include <benchmark/benchmark.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A cheap repeatable sequence of numbers.
class Dice
{
public:
    unsigned Next(unsigned range)
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % range;
    }

private:
    unsigned m_state = 20240601u;
};

// A satellite name as a current catalogue of active satellites holds them:
// about half of them Starlink, then OneWeb and a mix of others.
std::string SatelliteName(int i, Dice& dice)
{
    static const char* const others[] = {"COSMOS ",    "IRIDIUM ",   "FLOCK 4V-",  "LEMUR-2-",   "NOAA ",
                                         "YAOGAN-",    "SPACEBEE-",  "GLOBALSTAR M", "ORBCOMM FM", "SKYSAT-C",
                                         "JILIN-1 GAOFEN 03D", "TIANQI-", "KINEIS-",  "DOVE ",      "CZ-4C R/B "};
    const unsigned kind = dice.Next(20);
    char number[16];
    if (kind < 10)
    {
        std::snprintf(number, sizeof number, "%d", 1007 + i);
        return std::string("STARLINK-") + number;
    }
    if (kind < 12)
    {
        std::snprintf(number, sizeof number, "%04d", 10 + i % 700);
        return std::string("ONEWEB-") + number;
    }
    std::snprintf(number, sizeof number, "%u", 1 + dice.Next(2600));
    return std::string(others[dice.Next(sizeof others / sizeof *others)]) + number;
}

// Count element sets (12,000 and 100,000) with their names in scrambled
// order (the load sorts them) and international designators of the years
// 1960 to 2024.
template <int Count> const wxString& SatellitesFile()
{
    static const wxString path = [] {
        Dice dice;
        std::string text;
        for (int i = 0; i < Count; ++i)
        {
            const unsigned year = 1960 + dice.Next(65);
            const unsigned launch = 1 + dice.Next(240);
            const unsigned piece = dice.Next(26 * 27);
            std::string pieceText(1, static_cast<char>('A' + piece % 26));
            if (piece >= 26)
                pieceText = std::string(1, static_cast<char>('A' + piece / 26 - 1)) + pieceText;
            char line1[128];
            std::snprintf(line1, sizeof line1,
                          "1 %05dU %02u%03u%-3s 08264.51782528 -.00002182  00000-0 -11606-4 0  2927", (10000 + i) % 100000,
                          year % 100, launch, pieceText.c_str());
            const char* line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
            text += SatelliteName(i, dice) + "\r\n" + line1 + "\r\n" + line2 + "\r\n";
        }
        const wxString file = testenv::MakeTempDir("bench") + "/active" + std::to_string(Count) + ".tle";
        testenv::WriteBytes(file, text);
        return file;
    }();
    return path;
}

// A made-up place name of one to three syllable words, some with a word
// such as "Mount" or "Creek", a few with accented letters, and its country.
std::string PlaceLabel(Dice& dice)
{
    static const char* const syllables[] = {"ta",  "ra",  "win", "del", "ko",  "mar", "bur", "ly",    "ga",
                                            "ne",  "oo",  "ber", "ton", "wal", "kin", "sen", "dor",   "fi",
                                            "ville", "field", "brook", "\xc3\xa9", "\xc3\xbc", "\xc3\xb8", "qu"};
    static const char* const before[] = {"Mount ", "Lake ", "Port ", "St. ", "Glen "};
    static const char* const after[] = {" Creek", " Hill", " Station", " Bay", " Junction"};
    static const char* const countries[] = {"Australia", "New Zealand", "Canada", "France",
                                            "Switzerland", "United Kingdom", "Norway", "Japan"};
    std::string label;
    if (dice.Next(6) == 0)
        label += before[dice.Next(5)];
    const unsigned words = 1 + dice.Next(2);
    for (unsigned w = 0; w < words; ++w)
    {
        if (w)
            label += ' ';
        std::string word;
        const unsigned count = 2 + dice.Next(3);
        for (unsigned s = 0; s < count; ++s)
            word += syllables[dice.Next(sizeof syllables / sizeof *syllables)];
        if (word[0] >= 'a' && word[0] <= 'z')
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        label += word;
    }
    if (dice.Next(5) == 0)
        label += after[dice.Next(5)];
    return label + ", " + countries[dice.Next(8)];
}

// 50,000 point features with a name and an elevation, laid out as ogr2ogr
// writes them.
const wxString& PlacesFile()
{
    static const wxString path = [] {
        Dice dice;
        std::string s = "{\n\"type\": \"FeatureCollection\",\n\"name\": \"places\",\n\"features\": [\n";
        for (int i = 0; i < 50000; ++i)
        {
            char position[80];
            std::snprintf(position, sizeof position, "%.6f, %.6f", 110.0 + dice.Next(40000) * 0.001,
                          -10.0 - dice.Next(30000) * 0.001);
            s += std::string(i ? ",\n" : "") + "{ \"type\": \"Feature\", \"properties\": { \"ele\": " +
                 std::to_string(dice.Next(2000)) + ", \"name\": \"" + PlaceLabel(dice) +
                 "\" }, \"geometry\": { \"type\": \"Point\", \"coordinates\": [ " + position + " ] } }";
        }
        const wxString file = testenv::MakeTempDir("bench") + "/places.geojson";
        testenv::WriteBytes(file, s + "\n]\n}\n");
        return file;
    }();
    return path;
}

// A warm load: into a list kept for it, whose memory the next load reuses
// (a list that goes hands its memory back to the system).
template <int Count = 12000> bool LoadSatellites()
{
    static TLEList list;
    return list.LoadFile(SatellitesFile<Count>()) && list.size() == Count;
}

bool LoadPlaces()
{
    MapList list;
    return list.LoadFile(PlacesFile()) && list.size() == 100000; // each place and its terminator
}

template <int Count = 12000> const TLEList& Satellites()
{
    static const TLEList list = [] {
        TLEList l;
        l.LoadFile(SatellitesFile<Count>());
        return l;
    }();
    return list;
}

const MapList& Places()
{
    static const MapList list = [] {
        MapList l;
        l.LoadFile(PlacesFile());
        return l;
    }();
    return list;
}

// The program's main window, shown and left up while the benchmarks run;
// notices are kept, not shown.
wxWindow* MainWindow()
{
    static std::vector<NotificationRecord> notes;
    static MainFrame* const frame = []
    {
        SetNotifierFactory([](const wxString& title, wxWindow*)
                           { return std::unique_ptr<Notifier>(new RecordingNotifier(notes, title)); });
        auto* shown = new MainFrame();
        shown->Show();
        testenv::PumpEvents();
        return shown;
    }();
    return frame;
}

// Times one warm load of the file before each iteration and sets the manual
// time of the iteration; gives the mean of the iterations as a multiple of
// the mean load ("x_load"; timed side by side, so that a busy machine slows
// both alike).
class Figures
{
public:
    Figures(benchmark::State& state, bool (*load)()) : m_state(state), m_load(load)
    {
        MainWindow(); // up before anything is timed
        if (!m_load()) // warms the caches
            m_state.SkipWithError("the file did not load");
    }
    ~Figures()
    {
        if (m_count == 0)
            return;
        m_state.counters["load_ms"] = m_loadTotal / m_count * 1e3;
        m_state.counters["x_load"] = m_total / m_loadTotal;
        // The first iteration alone, against the mean load.
        m_state.counters["first_x_load"] = m_first / (m_loadTotal / m_count);
    }
    // Times a load; then the iteration's own work starts.
    Clock::time_point Start()
    {
        const Clock::time_point start = Clock::now();
        m_load();
        m_loadTotal += Seconds(start);
        return Clock::now();
    }
    void Add(Clock::time_point start)
    {
        const double seconds = Seconds(start);
        m_state.SetIterationTime(seconds);
        m_total += seconds;
        if (m_count == 0)
            m_first = seconds;
        ++m_count;
    }

private:
    benchmark::State& m_state;
    bool (*m_load)();
    double m_total = 0.0;
    double m_loadTotal = 0.0;
    double m_first = 0.0;
    int m_count = 0;
};

// Paints what the list has pending, as the window would before the user
// sees it.
void Settle(wxListCtrl* list)
{
    list->Update();
}

void ClickColumn(wxListCtrl* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.m_col = column;
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

// A satellite dialog as the main window fills it, shown (showing a dialog
// initialises it) and painted.
SatSelectDlg* OpenSatellites(const TLEList& sets = Satellites())
{
    SatSelectDlg* dialog = new SatSelectDlg(MainWindow(), "Select Satellite:");
    dialog->sourceList = &sets;
    dialog->singleSelection = true;
    dialog->Show();
    Settle(dialog->listCtrl);
    return dialog;
}

CitySelectDlg* OpenPlaces(bool split)
{
    CitySelectDlg* dialog = new CitySelectDlg(MainWindow(), "Select City:");
    dialog->mapList = &Places();
    dialog->splitCityCountry = split;
    dialog->subtitle = "places.geojson";
    dialog->Show();
    Settle(dialog->listCtrl);
    return dialog;
}

// Warm loads of a file, the first untimed.
void FileLoads(benchmark::State& state, bool (*load)())
{
    load(); // writes the file and warms the caches
    for (auto _ : state)
    {
        if (!load())
            state.SkipWithError("the file did not load whole");
    }
}

// A click on one column after the list was sorted by the other.
void SortAfterTheOther(benchmark::State& state, wxDialog* dialog, wxListCtrl* list, bool (*load)(), int column)
{
    Figures figures(state, load);
    for (auto _ : state)
    {
        ClickColumn(list, 1 - column);
        Settle(list);
        const Clock::time_point start = figures.Start();
        ClickColumn(list, column);
        Settle(list);
        figures.Add(start);
    }
    dialog->Destroy();
    testenv::PumpEvents();
}

void BM_SatellitesFileLoad(benchmark::State& state)
{
    FileLoads(state, LoadSatellites<>);
}

template <int Count> void BM_SatellitesOpen(benchmark::State& state)
{
    const TLEList& sets = Satellites<Count>(); // the list the dialog shows, read before the clock runs
    Figures figures(state, LoadSatellites<Count>);
    for (auto _ : state)
    {
        const Clock::time_point start = figures.Start();
        SatSelectDlg* dialog = OpenSatellites(sets);
        figures.Add(start);
        if (dialog->listCtrl->GetItemCount() != Count || dialog->listCtrl->GetColumnCount() != 2)
            state.SkipWithError("not every set is listed");
        dialog->Destroy();
        testenv::PumpEvents();
    }
}

// Typing "STARLINK" into the filter field, then clearing it: nine changes of
// the filter; each is one iteration.
void BM_SatellitesFilterKeystroke(benchmark::State& state)
{
    Figures figures(state, LoadSatellites<>);
    SatSelectDlg* dialog = OpenSatellites();
    const wxString word = "STARLINK";
    size_t typed = 0;
    for (auto _ : state)
    {
        typed = (typed + 1) % (word.length() + 1);
        const Clock::time_point start = figures.Start();
        dialog->filterField->SetValue(word.Left(typed));
        Settle(dialog->listCtrl);
        figures.Add(start);
    }
    dialog->Destroy();
    testenv::PumpEvents();
}

void SatellitesSort(benchmark::State& state, int column)
{
    SatSelectDlg* dialog = OpenSatellites();
    SortAfterTheOther(state, dialog, dialog->listCtrl, LoadSatellites<>, column);
}

void BM_SatellitesSortByName(benchmark::State& state)
{
    SatellitesSort(state, 0);
}

void BM_SatellitesSortByDesignation(benchmark::State& state)
{
    SatellitesSort(state, 1);
}

void BM_PlacesFileLoad(benchmark::State& state)
{
    FileLoads(state, LoadPlaces);
}

void PlacesOpen(benchmark::State& state, bool split)
{
    Places(); // the list the dialog shows, read before the clock runs
    Figures figures(state, LoadPlaces);
    for (auto _ : state)
    {
        const Clock::time_point start = figures.Start();
        CitySelectDlg* dialog = OpenPlaces(split);
        figures.Add(start);
        if (dialog->listCtrl->GetItemCount() < 49000)
            state.SkipWithError("places are missing");
        dialog->Destroy();
        testenv::PumpEvents();
    }
}

void BM_PlacesOpenOneColumn(benchmark::State& state)
{
    PlacesOpen(state, false);
}

void BM_PlacesOpenTwoColumns(benchmark::State& state)
{
    PlacesOpen(state, true);
}

// The one column of a user's file, sorted after the list opened in the
// place list's own order.
void BM_PlacesSortOneColumn(benchmark::State& state)
{
    Figures figures(state, LoadPlaces);
    for (auto _ : state)
    {
        CitySelectDlg* dialog = OpenPlaces(false);
        const Clock::time_point start = figures.Start();
        ClickColumn(dialog->listCtrl, 0);
        Settle(dialog->listCtrl);
        figures.Add(start);
        dialog->Destroy();
        testenv::PumpEvents();
    }
}

void PlacesSortTwoColumns(benchmark::State& state, int column)
{
    CitySelectDlg* dialog = OpenPlaces(true);
    SortAfterTheOther(state, dialog, dialog->listCtrl, LoadPlaces, column);
}

void BM_PlacesSortByCity(benchmark::State& state)
{
    PlacesSortTwoColumns(state, 0);
}

void BM_PlacesSortByCountry(benchmark::State& state)
{
    PlacesSortTwoColumns(state, 1);
}
} // namespace

BENCHMARK(BM_SatellitesFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatellitesOpen<12000>)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatellitesOpen<100000>)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatellitesFilterKeystroke)->UseManualTime()->Iterations(18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatellitesSortByName)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatellitesSortByDesignation)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesOpenOneColumn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesOpenTwoColumns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesSortOneColumn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesSortByCity)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesSortByCountry)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
