// Drawing a full horizon-style chart (axes, grid, labels) and a full polar
// grid with its labels into a 1920 x 1080 buffer.
#include "PlotPanel.h"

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

void BM_HorizonChart(benchmark::State& state)
{
    Canvas canvas;
    PlotPanel& p = *canvas.panel;
    for (auto _ : state)
    {
        p.SetBackground(*wxWHITE);
        p.SetPlotArea(15, 127, 15, 82);
        p.SetRanges(-180, 180, 0, 90);
        p.DrawAxes(-180, 0, 1, 1, 5, 5);
        p.DrawAxes(180, 0, 1, 1, 5, 5);
        p.DrawGrid(10, 10);
        p.DrawAxisLabels(-180, 0, 180, 90, 10, 10);
    }
}
BENCHMARK(BM_HorizonChart)->Unit(benchmark::kMillisecond);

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
