// Drawing a full horizon-style chart (axes, grid, labels) and a full polar
// grid with its labels into a 1920 x 1080 buffer.
#include "PlotPanel.h"
#include "ResizeSizes.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>

namespace
{
struct Canvas
{
    Canvas() : frame(new wxFrame(nullptr, wxID_ANY, "bench")), panel(new PlotPanel(frame))
    {
        panel->SetSize(0, 0, 1920, 1080);
        panel->ResetBuffer();
    }
    ~Canvas() { frame->Destroy(); }
    wxFrame* frame;
    PlotPanel* panel;
};

void DrawChart(PlotPanel& p)
{
    p.SetBackground(*wxWHITE);
    p.SetPlotArea(15, 127, 15, 82);
    p.SetRanges(-180, 180, 0, 90);
    p.DrawAxes(-180, 0, 1, 1, 5, 5);
    p.DrawAxes(180, 0, 1, 1, 5, 5);
    p.DrawGrid(10, 10);
    p.DrawAxisLabels(-180, 0, 180, 90, 10, 10);
}

void BM_HorizonChart(benchmark::State& state)
{
    Canvas canvas;
    for (auto _ : state)
        DrawChart(*canvas.panel);
}
BENCHMARK(BM_HorizonChart)->Unit(benchmark::kMillisecond);

// The same chart after each change of size, in the sizes the plots'
// resize and drag benchmarks take (bench_plots): the bare chart the redraw
// of a resized plot is held against.
void ResizedCharts(benchmark::State& state, bool drag)
{
    Canvas canvas;
    PlotPanel& p = *canvas.panel;
    ResizeSizes sizes(drag);
    for (auto _ : state)
    {
        p.SetSize(wxRect(wxPoint(0, 0), sizes.Next()));
        p.ResetBuffer();
        DrawChart(p);
    }
}

void BM_HorizonChartResize(benchmark::State& state)
{
    ResizedCharts(state, false);
}
BENCHMARK(BM_HorizonChartResize)->Unit(benchmark::kMillisecond);

void BM_HorizonChartDrag(benchmark::State& state)
{
    ResizedCharts(state, true);
}
BENCHMARK(BM_HorizonChartDrag)->Unit(benchmark::kMillisecond);

void BM_PolarGrid(benchmark::State& state)
{
    Canvas canvas;
    PlotPanel& p = *canvas.panel;
    for (auto _ : state)
    {
        p.SetBackground(wxColour(164, 214, 228));
        p.SetPlotArea(40, 125, 4, 89);
        p.SetPolarDisc(0, 90);
        p.DrawPolarGrid(1, 2, 10, 10);
        p.DrawPolarLabels(10, 10);
    }
}
BENCHMARK(BM_PolarGrid)->Unit(benchmark::kMillisecond);
} // namespace
