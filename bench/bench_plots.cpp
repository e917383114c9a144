// A full redraw of the horizon plot and of the zenith plot in a 1920 x 1080
// buffer, also after each change of size: one day of the ISS over the default site (Sydney) with time labels
// every minute, a horizon profile and antenna limits.
#include "MainFrame.h"
#include "Notifier.h"
#include "PlotPanel.h"
#include "RecordingNotifier.h"
#include "ResizeSizes.h"

#include <benchmark/benchmark.h>

namespace
{
struct PlotWindow
{
    PlotWindow()
    {
        // Notices are kept, not shown: the benchmark opens no desktop notes.
        previousFactory = SetNotifierFactory([this](const wxString& title, wxWindow*)
                                             { return std::unique_ptr<Notifier>(new RecordingNotifier(notes, title)); });
        frame = new MainFrame();
        frame->plotPanel->SetClientSize(1920, 1080);
        frame->plotPanel->ResetBuffer();
        frame->ScaleFonts();
        frame->tle.name = "ISS (ZARYA)";
        frame->tle.line1 = "1 25544U 98067A   20153.50000000  .00001264  00000-0  31071-4 0  9995";
        frame->tle.line2 = "2 25544  51.6443 116.5434 0002306 110.5432 351.2541 15.49375478229418";
        frame->norad.SetTLE(frame->tle);
        frame->tleLoaded = true;
        frame->track.start = frame->norad.GetEpoch();
        frame->track.lengthHours = 24.0;
        frame->track.labelStepMinutes = 1.0;
        frame->track.end = frame->track.start + wxTimeSpan::Hours(24);
        const EarthStation& site = frame->site;
        frame->azElTrack.Calculate(frame->norad, site.latitude, site.longitude, site.altitudeKm, 0, 1440, 0.1);
        frame->azElLabels.Calculate(frame->norad, site.latitude, site.longitude, site.altitudeKm, 0, 1440, 1.0);
        frame->track.hasPoints = !frame->azElTrack.points.empty();
        const double profile[][2] = {{0, 3},    {30, 4},   {45, 12},  {60, 12}, {75, 4},   {120, 2}, {180, 5},
                                     {200, 8},  {240, 9},  {270, 14}, {300, 10}, {330, 5}, {360, 3}};
        for (const auto& p : profile)
        {
            HorizonPoint point;
            point.azimuth = p[0];
            point.elevation = p[1];
            point.label = (p[0] >= 270 && p[0] <= 300) ? "Hill" : "";
            frame->horizon.push_back(point);
        }
        frame->plot.showHorizon = true;
        frame->plot.showHorizonLabels = true;
        frame->plot.antennaLimits = true;
        frame->plot.showAntennaLimits = true;
        frame->plot.antAzLeft = -150;
        frame->plot.antAzRight = 150;
        frame->plot.antElLower = 5;
        frame->plot.antElUpper = 85;
    }
    ~PlotWindow()
    {
        frame->Destroy();
        SetNotifierFactory(previousFactory);
    }
    MainFrame* frame;
    std::vector<NotificationRecord> notes;
    NotifierFactory previousFactory;
};

void Redraws(benchmark::State& state, bool zenith)
{
    PlotWindow window;
    window.frame->plot.zenithView = zenith;
    state.counters["track points"] = static_cast<double>(window.frame->azElTrack.points.size());
    state.counters["time labels"] = static_cast<double>(window.frame->azElLabels.rows.size());
    for (auto _ : state)
        window.frame->Redraw();
}

// A redraw after each change of size (ResizeSizes), whose strokes, when
// dragged, are never the ones of a size drawn before.
void ResizeRedraws(benchmark::State& state, bool zenith, bool drag = false)
{
    PlotWindow window;
    window.frame->plot.zenithView = zenith;
    ResizeSizes sizes(drag);
    for (auto _ : state)
    {
        window.frame->plotPanel->SetClientSize(sizes.Next());
        window.frame->Redraw();
    }
}

void BM_HorizonPlotDragRedraw(benchmark::State& state)
{
    ResizeRedraws(state, false, true);
}
BENCHMARK(BM_HorizonPlotDragRedraw)->Unit(benchmark::kMillisecond);

void BM_ZenithPlotDragRedraw(benchmark::State& state)
{
    ResizeRedraws(state, true, true);
}
BENCHMARK(BM_ZenithPlotDragRedraw)->Unit(benchmark::kMillisecond);

void BM_HorizonPlotResizeRedraw(benchmark::State& state)
{
    ResizeRedraws(state, false);
}
BENCHMARK(BM_HorizonPlotResizeRedraw)->Unit(benchmark::kMillisecond);

void BM_ZenithPlotResizeRedraw(benchmark::State& state)
{
    ResizeRedraws(state, true);
}
BENCHMARK(BM_ZenithPlotResizeRedraw)->Unit(benchmark::kMillisecond);

void BM_HorizonPlotRedraw(benchmark::State& state)
{
    Redraws(state, false);
}
BENCHMARK(BM_HorizonPlotRedraw)->Unit(benchmark::kMillisecond);

void BM_ZenithPlotRedraw(benchmark::State& state)
{
    Redraws(state, true);
}
BENCHMARK(BM_ZenithPlotRedraw)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// Both plots with a horizon profile of many points: count points whose
// azimuths run on by stepDeg each (a profile the reader accepts as long as
// its azimuths never decrease), without the track, so that the profile's
// cost shows.
void ProfileRedraws(benchmark::State& state, bool zenith, int count, double stepDeg)
{
    PlotWindow window;
    window.frame->plot.zenithView = zenith;
    window.frame->plot.showHorizonLabels = true;
    window.frame->azElTrack.Clear();
    window.frame->azElLabels.Clear();
    window.frame->horizon.clear();
    for (int k = 0; k < count; ++k)
    {
        HorizonPoint point;
        point.azimuth = k * stepDeg;
        point.elevation = 5.0 + k % 7;
        window.frame->horizon.push_back(point);
    }
    state.counters["profile points"] = count;
    for (auto _ : state)
        window.frame->Redraw();
}

// 4,000 points 359 degrees apart: a profile over 4,000 turns.
void BM_HorizonPlotProfileOf4000Turns(benchmark::State& state)
{
    ProfileRedraws(state, false, 4000, 359.0);
}
BENCHMARK(BM_HorizonPlotProfileOf4000Turns)->Unit(benchmark::kMillisecond);

void BM_ZenithPlotProfileOf4000Turns(benchmark::State& state)
{
    ProfileRedraws(state, true, 4000, 359.0);
}
BENCHMARK(BM_ZenithPlotProfileOf4000Turns)->Unit(benchmark::kMillisecond);

// 1,000,000 points over one turn.
void BM_HorizonPlotProfileOfAMillionPoints(benchmark::State& state)
{
    ProfileRedraws(state, false, 1000000, 360.0 / 1000000.0);
}
BENCHMARK(BM_HorizonPlotProfileOfAMillionPoints)->Unit(benchmark::kMillisecond);

void BM_ZenithPlotProfileOfAMillionPoints(benchmark::State& state)
{
    ProfileRedraws(state, true, 1000000, 360.0 / 1000000.0);
}
BENCHMARK(BM_ZenithPlotProfileOfAMillionPoints)->Unit(benchmark::kMillisecond);
} // namespace
