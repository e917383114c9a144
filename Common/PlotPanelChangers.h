// Scoped changers of the canvas's drawing state, in the manner of the
// toolkit's wxDCPenChanger family but at the canvas's level: each sets its
// part of the state through PlotPanel (so that the emulated raster
// operations and the plot pen and brush stay in step with the context) and
// puts back what it found when it goes out of scope.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>

class PlotPanel;

// The plot pen's colour and the text colour (PlotPanel::SetPenColour).
class PlotPenColourChanger
{
public:
    PlotPenColourChanger(PlotPanel& panel, const wxColour& colour);
    ~PlotPenColourChanger();
    PlotPenColourChanger(const PlotPenColourChanger&) = delete;
    PlotPenColourChanger& operator=(const PlotPenColourChanger&) = delete;

private:
    PlotPanel& m_panel;
    wxColour m_pen;
    wxColour m_text;
};

// The plot pen's width in pixels.
class PlotPenWidthChanger
{
public:
    PlotPenWidthChanger(PlotPanel& panel, int width);
    ~PlotPenWidthChanger();
    PlotPenWidthChanger(const PlotPenWidthChanger&) = delete;
    PlotPenWidthChanger& operator=(const PlotPenWidthChanger&) = delete;

private:
    PlotPanel& m_panel;
    int m_width;
};

// The plot brush.
class PlotBrushChanger
{
public:
    PlotBrushChanger(PlotPanel& panel, const wxBrush& brush);
    ~PlotBrushChanger();
    PlotBrushChanger(const PlotBrushChanger&) = delete;
    PlotBrushChanger& operator=(const PlotBrushChanger&) = delete;
    // A new brush while the changer lasts (the one found stays to be put
    // back).
    void Set(const wxBrush& brush);

private:
    PlotPanel& m_panel;
    wxBrush m_brush;
};

// The plot font, with what setting it also sets (the bold flag, the size
// factor and the text angle).
class PlotFontChanger
{
public:
    PlotFontChanger(PlotPanel& panel, const wxFont& font);
    ~PlotFontChanger();
    PlotFontChanger(const PlotFontChanger&) = delete;
    PlotFontChanger& operator=(const PlotFontChanger&) = delete;

private:
    PlotPanel& m_panel;
    wxFont m_font;
    bool m_bold;
    double m_sizeFactor;
    int m_angle;
};

// The box behind drawn text (PlotPanel::SetTextColour).
class PlotTextColourChanger
{
public:
    PlotTextColourChanger(PlotPanel& panel, const wxColour& colour);
    ~PlotTextColourChanger();
    PlotTextColourChanger(const PlotTextColourChanger&) = delete;
    PlotTextColourChanger& operator=(const PlotTextColourChanger&) = delete;

private:
    PlotPanel& m_panel;
    wxColour m_background;
    int m_mode;
};

// The raster operation (PlotPanel::SetLogicalFunction, so that wxAND and
// wxAND_REVERSE stay emulated).
class PlotLogicalFunctionChanger
{
public:
    PlotLogicalFunctionChanger(PlotPanel& panel, wxRasterOperationMode mode);
    ~PlotLogicalFunctionChanger();
    PlotLogicalFunctionChanger(const PlotLogicalFunctionChanger&) = delete;
    PlotLogicalFunctionChanger& operator=(const PlotLogicalFunctionChanger&) = delete;

private:
    PlotPanel& m_panel;
    wxRasterOperationMode m_mode;
};

// The text angle (tenths of a degree) and alignment; each may change freely
// while the changer lasts.
class PlotTextPlacementChanger
{
public:
    explicit PlotTextPlacementChanger(PlotPanel& panel);
    PlotTextPlacementChanger(PlotPanel& panel, int angle);
    ~PlotTextPlacementChanger();
    PlotTextPlacementChanger(const PlotTextPlacementChanger&) = delete;
    PlotTextPlacementChanger& operator=(const PlotTextPlacementChanger&) = delete;

private:
    PlotPanel& m_panel;
    int m_angle;
    int m_hAlign;
    int m_vAlign;
};
