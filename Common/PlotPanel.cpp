// The canvas's plotting state and the drawing calls the plots use: plot
// rectangle and ranges, world-to-pixel mapping, lines, markers, shapes,
// bitmaps, pens, brushes, fonts and text. The buffer and the emulated
// raster operations are in PlotPanelRaster.cpp.
#include "PlotPanel.h"

#include "AngleConstants.h"
#include "PlotPanelMath.h"
#include "SurfacePixels.h"
#include "zwxFileCommon.h"

#include <cairo.h>
#include <wx/graphics.h>
#include <wx/math.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

wxIMPLEMENT_ABSTRACT_CLASS(PlotPanel, wxPanel);

wxBEGIN_EVENT_TABLE(PlotPanel, wxPanel)
    EVT_PAINT(PlotPanel::OnPaint)
    EVT_ERASE_BACKGROUND(PlotPanel::OnEraseBackground)
wxEND_EVENT_TABLE()

using namespace plotmath;

namespace
{
// Both end pixels count, hence the extra 1: columns 10 to 14 with a margin of 3 give left 7 and
// width 4 + 6 + 1 = 11, that is columns 7 to 17. The corners may come in either order.
wxRect Bounds(int c1, int r1, int c2, int r2, int margin)
{
    const int left = std::min(c1, c2) - margin;
    const int top = std::min(r1, r2) - margin;
    return wxRect(left, top, std::abs(c2 - c1) + 2 * margin + 1, std::abs(r2 - r1) + 2 * margin + 1);
}

// Reads points[0] before looping, so the list must not be empty; the callers here return early or
// take another path when it is.
wxRect Bounds(const std::vector<wxPoint>& points, int margin)
{
    int left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const wxPoint& q : points)
    {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    return Bounds(left, top, right, bottom, margin);
}
} // namespace

// The context keeps its own pen, so a setter that changes m_plotPen has to call this afterwards
// for the change to reach the drawing. Without a context the change is only remembered in
// m_plotPen.
void PlotPanel::SelectPen()
{
    if (!m_dc)
        return;
    m_dc->SetPen(wxNullPen);
    m_dc->SetPen(m_plotPen);
}

void PlotPanel::SelectBrush()
{
    if (!m_dc)
        return;
    m_dc->SetBrush(wxNullBrush);
    m_dc->SetBrush(m_plotBrush);
}

// Resets the plot to the whole canvas with a world of about 133.3 by 100 units, linear and
// unclipped. SetPlotArea relies on this frame to read its arguments. It also works without a
// context: the state is set and the context calls are skipped.
void PlotPanel::ClearPlot()
{
    m_plotPen.SetColour(*wxBLACK);
    SelectPen();
    if (m_dc)
        m_dc->SetTextForeground(*wxBLACK);
    m_textHAlign = 0;
    m_textVAlign = 0;
    m_plotLeft = 0;
    m_plotTop = 0;
    m_plotRight = m_maxX;
    m_plotBottom = m_maxY;
    m_plotWidth = m_plotRight - m_plotLeft;
    m_plotHeight = m_plotBottom - m_plotTop;
    m_aspect = static_cast<double>(4.0f / 3.0f);
    SetClipping(false);
    m_xWorldMin = m_xAxisMin = 0.0;
    m_xWorldMax = m_xAxisMax = 100.0 * m_aspect;
    m_yWorldMin = m_yAxisMin = 0.0;
    m_yWorldMax = m_yAxisMax = 100.0;
    m_xScale = m_plotWidth / (100.0 * m_aspect);
    m_yScale = m_plotHeight / 100.0;
    InitFont();
    m_xLog = 0;
    m_yLog = 0;
    m_textAngle = 0;
    m_polar = false;
    // Has to come last: MoveTo maps through the scales, the logarithm flags and the polar flag,
    // which are all reset above.
    MoveTo(m_xWorldMin, m_yWorldMin);
}

// The flag is recorded even without a context, and SetBackground reads it to put the clipping back
// after clearing.
void PlotPanel::SetClipping(bool on)
{
    m_clipping = on;
    if (!m_dc)
        return;
    // The toolkit intersects a new clipping region with the one in force, so without this a plot
    // rectangle could shrink the visible area but not enlarge or move it.
    m_dc->DestroyClippingRegion();
    if (on)
        m_dc->SetClippingRegion(m_plotLeft, m_plotTop, m_plotRight - m_plotLeft, m_plotBottom - m_plotTop);
}

// The arguments are in the default frame of ClearPlot and also become the new world range, so a
// coordinate keeps its pixel until SetRanges changes the range. With m_maxX 800 and m_maxY 600 a
// unit is about 6 pixels: x1 = 20 gives column 120, y2 = 90 gives row 60 and y1 = 10 gives row
// 540.
bool PlotPanel::SetPlotArea(double x1, double x2, double y1, double y2)
{
    // Equal limits would divide by zero in the scales below. The test precedes ClearPlot, so a
    // refused call leaves the earlier plot state as it was.
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2) || x1 == x2 ||
        y1 == y2)
        return false;
    ClearPlot();
    // All four corners are read in the default frame before any changes.
    const int left = XToPixel(x1), right = XToPixel(x2), top = YToPixel(y2), bottom = YToPixel(y1);
    m_plotLeft = left;
    m_plotRight = right;
    m_plotTop = top;
    m_plotBottom = bottom;
    // SetClipping works from the four edges, so they must be set by now; the width and height are
    // not needed yet.
    SetClipping(true);
    m_plotWidth = m_plotRight - m_plotLeft;
    m_plotHeight = m_plotBottom - m_plotTop;
    m_xWorldMin = m_xAxisMin = x1;
    m_xWorldMax = m_xAxisMax = x2;
    m_yWorldMin = m_yAxisMin = y1;
    m_yWorldMax = m_yAxisMax = y2;
    m_xScale = m_plotWidth / (x2 - x1);
    m_yScale = m_plotHeight / (y2 - y1);
    MoveTo(x1, y1);
    return true;
}

void PlotPanel::ClipToPlotArea()
{
    SetClipping(true);
}

// Changes the range shown in the existing plot rectangle. The logarithm flags must be set
// beforehand, since the limits are converted here. The current point is not mapped again, so a
// caller that draws from it has to move first.
bool PlotPanel::SetRanges(double xMin, double xMax, double yMin, double yMax)
{
    // Zero has no logarithm, so a lower limit of 0 is replaced: with an upper limit of 50 it
    // becomes 1, with an upper limit of 0.5 it becomes 0.05.
    if (m_xLog && xMin == 0.0)
        xMin = (xMax > 1.0) ? 1.0 : xMax / 10.0;
    if (m_yLog && yMin == 0.0)
        yMin = (yMax > 1.0) ? 1.0 : yMax / 10.0;
    const double xa = m_xLog ? std::log10(xMin) : xMin;
    const double xb = m_xLog ? std::log10(xMax) : xMax;
    const double ya = m_yLog ? std::log10(yMin) : yMin;
    const double yb = m_yLog ? std::log10(yMax) : yMax;
    // Also catches negative limits on a logarithmic axis, whose logarithm is not a number, and a
    // range from 0 to 0. Nothing has been stored yet, so a refusal leaves the old range in force.
    if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb) || xa == xb ||
        ya == yb)
        return false;
    m_xWorldMin = xMin;
    m_xWorldMax = xMax;
    m_yWorldMin = yMin;
    m_yWorldMax = yMax;
    // The world limits keep the plain values while the axis limits hold what the scales work in.
    // On a logarithmic axis from 1 to 1000 the axis runs from 0 to 3, so a plot 600 pixels wide
    // has a scale of 200 pixels per decade and x = 10 lies 200 pixels from the left edge.
    m_xAxisMin = xa;
    m_xAxisMax = xb;
    m_yAxisMin = ya;
    m_yAxisMax = yb;
    m_xScale = m_plotWidth / (m_xAxisMax - m_xAxisMin);
    m_yScale = m_plotHeight / (m_yAxisMax - m_yAxisMin);
    return true;
}

int PlotPanel::XToPixel(double x) const
{
    const double xs = m_xLog ? std::log10(x) : x;
    return RoundPixel(m_plotLeft + (xs - m_xAxisMin) * m_xScale);
}

// Rows grow downward while y grows upward, so the distance is taken off the bottom edge: with top
// 0, height 600 and a scale of 6, y = 25 gives row 450.
int PlotPanel::YToPixel(double y) const
{
    const double ys = m_yLog ? std::log10(y) : y;
    return RoundPixel(m_plotTop + m_plotHeight - (ys - m_yAxisMin) * m_yScale);
}

// In polar mode x is an angle in degrees and y an elevation that sets the distance from the
// centre; the axis ranges and logarithm flags play no part then.
void PlotPanel::ToPixel(double x, double y, int& column, int& row) const
{
    if (!m_polar)
    {
        column = XToPixel(x);
        row = YToPixel(y);
        return;
    }
    // Elevations beyond the limits are drawn at the limit rather than outside the polar plot. The
    // order of the arguments also turns a y that is not a number into the maximum.
    const double e = std::max(m_polarElevationMin, std::min(m_polarElevationMax, y));
    // A point at the centre elevation has radius 0, and the radius grows as the elevation falls
    // below it.
    const double r = (m_polarCentreElevation - e) * m_polarScale;
    double cosine = 0.0, sine = 0.0;
    // Within a turn either way the remainder is the angle itself.
    const double turned = x - 90.0;
    WholeDegrees::CosSin(std::fabs(turned) < 360.0 ? turned : std::fmod(turned, 360.0), cosine, sine);
    // With the quarter turn taken off above and rows growing downward, a positive radius puts x =
    // 90 to the right of the centre, x = 180 above it and x = 0 below it.
    column = RoundPixel(m_polarCentreX + r * cosine);
    row = RoundPixel(m_polarCentreY - r * sine);
}

// Undoes XToPixel and YToPixel for the current point, to the precision of a pixel. On a
// logarithmic axis with axis minimum 0, plot left 50 and scale 100, column 250 gives 2 and so x =
// 100. A zero scale cannot be inverted, so that coordinate keeps its old value.
void PlotPanel::InverseMap(int column, int row)
{
    if (m_xScale != 0.0)
    {
        const double xs = m_xAxisMin + (column - m_plotLeft) / m_xScale;
        m_currentX = m_xLog ? std::pow(10.0, xs) : xs;
    }
    if (m_yScale != 0.0)
    {
        const double ys = m_yAxisMin + (m_plotTop + m_plotHeight - row) / m_yScale;
        m_currentY = m_yLog ? std::pow(10.0, ys) : ys;
    }
}

// Keeps the world position exactly as given next to its rounded pixel, whereas MoveToPixel has to
// derive the world position from the pixel.
void PlotPanel::MoveTo(double x, double y)
{
    m_currentX = x;
    m_currentY = y;
    ToPixel(x, y, m_currentPixelX, m_currentPixelY);
}

void PlotPanel::ToWorldMinimum()
{
    MoveTo(m_xWorldMin, m_yWorldMin);
}

void PlotPanel::MoveToPixel(int column, int row)
{
    m_currentPixelX = column;
    m_currentPixelY = row;
    InverseMap(column, row);
}

// Every shape drawn through here supplies a rectangle that must cover all the pixels it touches,
// as that is what EndPaint is told has changed. The draw routine must use the context it is
// handed, which need not be m_dc. When BeginPaint gives none, nothing is drawn.
template <class Draw> void PlotPanel::Paint(const wxRect& bounds, Draw draw, Ink ink)
{
    wxDC* dc = BeginPaint(ink);
    if (!dc)
        return;
    draw(*dc);
    EndPaint(bounds);
}

// Leaves the current point alone; LineTo and LineToPixel move it themselves afterwards.
void PlotPanel::PenLine(int c1, int r1, int c2, int r2)
{
    const int margin = m_plotPen.GetWidth() + 2;
    const std::vector<wxPoint> segment{wxPoint(c1, r1), wxPoint(c2, r2)};
    Paint(Bounds(c1, r1, c2, r2, margin), [&](wxDC& dc) { StrokeSegments(dc, segment, false); }, Ink::Pen);
}

void PlotPanel::PenLines(const std::vector<wxPoint>& pixels)
{
    PenSegments(pixels, true);
}

void PlotPanel::PenSegments(const std::vector<wxPoint>& points, bool joined)
{
    // The segments are one shape, except with AND_REVERSE, which combined
    // twice gives AND (where two segments meet, the pixels they share are
    // combined once for each), and with AND of a pen that is not opaque,
    // whose segments would darken the mask where they cross until it counts
    // as drawn.
    const bool emulated = (m_logicalFunction == wxAND || m_logicalFunction == wxAND_REVERSE);
    // Taken from the pen selected in the context, not from m_plotPen. Without a context the colour
    // is invalid, which sends an emulated operation down the one-by-one path below.
    const wxColour colour = m_dc ? m_dc->GetPen().GetColour() : wxColour();
    const size_t segments = SegmentCount(points, joined);
    if (segments < 2 || m_logicalFunction == wxAND_REVERSE ||
        (emulated && (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE)))
    {
        for (size_t k = 0; k < segments; ++k)
        {
            const wxPoint& from = SegmentStart(points, joined, k);
            const wxPoint& to = SegmentEnd(points, joined, k);
            PenLine(from.x, from.y, to.x, to.y);
        }
        return;
    }
    Paint(Bounds(points, m_plotPen.GetWidth() + 2), [&](wxDC& dc) { StrokeSegments(dc, points, joined); },
          Ink::Pen);
}

// Takes pixels and neither uses nor moves the current point. Fewer than two points draw nothing.
void PlotPanel::PolyLine(const std::vector<wxPoint>& points)
{
    if (points.size() < 2)
        return;
    const wxPoint end = points.back();
    Paint(Bounds(points, m_plotPen.GetWidth() + 2),
          [&](wxDC& dc)
          {
              if (!StrokeLine(dc, points))
                  dc.DrawLines(static_cast<int>(points.size()), points.data());
              // The last point gets a dot of its own, whichever of the two ways drew the line.
              PenDot(dc, end.x, end.y);
          },
          Ink::Pen);
}

// The line starts at the stored pixel of the current point, so that pixel may be replaced only
// after PenLine has used it.
void PlotPanel::LineTo(double x, double y)
{
    int c = 0, r = 0;
    ToPixel(x, y, c, r);
    PenLine(m_currentPixelX, m_currentPixelY, c, r);
    m_currentX = x;
    m_currentY = y;
    m_currentPixelX = c;
    m_currentPixelY = r;
}

void PlotPanel::LinesTo(const std::vector<wxRealPoint>& points)
{
    if (points.empty())
        return;
    // One place more than the points, for the current pixel in front: three points give four
    // pixels and three joined segments, handed over in a single call so that they can be drawn as
    // one shape.
    std::vector<wxPoint> pixels(points.size() + 1);
    pixels[0] = wxPoint(m_currentPixelX, m_currentPixelY);
    for (size_t k = 0; k < points.size(); ++k)
        ToPixel(points[k].x, points[k].y, pixels[k + 1].x, pixels[k + 1].y);
    PenLines(pixels);
    m_currentX = points.back().x;
    m_currentY = points.back().y;
    m_currentPixelX = pixels.back().x;
    m_currentPixelY = pixels.back().y;
}

void PlotPanel::LineToPixel(int column, int row)
{
    PenLine(m_currentPixelX, m_currentPixelY, column, row);
    MoveToPixel(column, row);
}

// Draws a closed diamond centred on the world point and makes that point current; no line is drawn
// from the previous one. With a marker size of 4 at pixel (100, 50) the corners are (96, 50),
// (100, 46), (104, 50) and (100, 54).
void PlotPanel::LineToPixelWorld(double x, double y)
{
    int c = 0, r = 0;
    ToPixel(x, y, c, r);
    // Its four sides as one shape.
    const int m = m_markerSize;
    PenLines({wxPoint(c - m, r), wxPoint(c, r - m), wxPoint(c + m, r), wxPoint(c, r + m), wxPoint(c - m, r)});
    m_currentX = x;
    m_currentY = y;
    m_currentPixelX = c;
    m_currentPixelY = r;
}

// The radius is in world units and is measured along each axis separately, so a circle becomes an
// ellipse where the two scales differ. Afterwards the current point is the world minimum, not the
// centre.
void PlotPanel::DrawEllipse(double centreX, double centreY, double radius)
{
    const int rx = std::abs(XToPixel(radius) - XToPixel(0.0));
    const int ry = std::abs(YToPixel(radius) - YToPixel(0.0));
    int c = 0, r = 0;
    ToPixel(centreX, centreY, c, r);
    DrawEllipseBox(wxRect(c - rx, r - ry, 2 * rx, 2 * ry));
    ToWorldMinimum();
}

void PlotPanel::DrawEllipseBox(const wxRect& box)
{
    // The outline is drawn with the context's pen, so its width sets the margin; the same holds
    // for the polygon and the rectangle below.
    const int margin = m_dc ? m_dc->GetPen().GetWidth() + 2 : 2;
    Paint(Bounds(box.x, box.y, box.x + box.width, box.y + box.height, margin),
          [&](wxDC& dc)
          {
              if (!FillEllipse(dc, box))
                  dc.DrawEllipse(box);
          },
          Ink::PenAndBrush);
}

void PlotPanel::DrawPolygon(const std::vector<wxPoint>& points, wxPolygonFillMode fillStyle)
{
    if (points.empty())
        return;
    const int margin = m_dc ? m_dc->GetPen().GetWidth() + 2 : 2;
    // A hatched fill that FillHatched takes on is complete at this point, so going on would draw
    // the polygon a second time.
    if (FillHatched(points, fillStyle, Bounds(points, margin)))
        return;
    Paint(Bounds(points, margin),
          [&](wxDC& dc)
          {
              if (!FillPolygon(dc, points, fillStyle))
                  dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, fillStyle);
          },
          Ink::PenAndBrush);
}

void PlotPanel::DrawRectangle(int column, int row, int width, int height)
{
    if (FillHatchedBox(column, row, width, height))
        return;
    const int margin = m_dc ? m_dc->GetPen().GetWidth() + 2 : 2;
    Paint(Bounds(column, row, column + width, row + height, margin),
          [&](wxDC& dc) { dc.DrawRectangle(column, row, width, height); }, Ink::PenAndBrush);
}

// Stretches the source rectangle, or the whole bitmap when source is null, over the destination in
// pixels. An invalid bitmap or a missing context makes it do nothing.
void PlotPanel::CopyTo(const wxBitmap& bitmap, const wxRect& destination, const wxRect* source)
{
    if (!m_dc || !bitmap.IsOk())
        return;
    const wxRect from = source ? *source : wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
    const bool emulated = (m_logicalFunction == wxAND || m_logicalFunction == wxAND_REVERSE);
    // For the two emulated operations the picture itself is copied plainly; the combining is not
    // asked of the blit.
    const wxRasterOperationMode rop = emulated ? wxCOPY : m_logicalFunction;
    Paint(destination,
          [&](wxDC& dc)
          {
              // The same stretch over the same pixels is put from the
              // pixels it gave (KeptPicture).
              KeptPicture::Stretch stretch;
              const bool keepable =
                  &dc == m_dc.get() && rop == wxCOPY && DescribeStretch(dc, bitmap, from, destination, stretch);
              if (keepable && m_keptPicture.Put(SurfacePixels(dc), stretch))
                  return;
              wxMemoryDC sourceDC;
              sourceDC.SelectObjectAsSource(bitmap);
              if (!sourceDC.IsOk())
                  return;
              // Shared by both ways below, so that a kept stretch and a direct one use the same
              // rectangles and operation.
              const auto stretchOn = [&](wxDC& on)
              {
                  on.StretchBlit(destination.x, destination.y, destination.width, destination.height, &sourceDC,
                                 from.x, from.y, from.width, from.height, rop);
              };
              if (keepable && m_keptPicture.Seen(stretch))
                  KeepStretch(dc, stretch, stretchOn);
              else
                  stretchOn(dc);
              // Releases the bitmap before the source context goes away.
              sourceDC.SelectObject(wxNullBitmap);
          },
          Ink::TextOrPicture);
    // A blit may switch anti-aliasing on again.
    AntialiasOff(*m_dc);
}

// The brush is kept even without a context. Clearing wipes the whole canvas, including what was
// drawn on it.
void PlotPanel::SetBackground(const wxColour& colour)
{
    m_backgroundBrush = std::make_unique<wxBrush>(colour, wxBRUSHSTYLE_SOLID);
    if (!m_dc)
        return;
    FlushEmulation();
    m_dc->SetBackground(*m_backgroundBrush);
    // Clearing is limited to the clipping region, so with the plot's clipping left on the margins
    // around the plot would keep their old contents. It is restored below when it was on.
    m_dc->DestroyClippingRegion();
    m_dc->Clear();
    if (m_clipping)
        SetClipping(true);
}

// Text takes this colour too, since the letters are drawn in the context's text foreground. The
// previous pen colour is returned so that a caller can put it back.
wxColour PlotPanel::SetPenColour(const wxColour& colour)
{
    const wxColour previous = m_plotPen.GetColour();
    m_plotPen.SetColour(colour);
    SelectPen();
    if (m_dc)
        m_dc->SetTextForeground(colour);
    return previous;
}

int PlotPanel::SetPenWidth(int width)
{
    const int previous = m_plotPen.GetWidth();
    m_plotPen.SetWidth(width);
    SelectPen();
    return previous;
}

void PlotPanel::SetBrushColour(const wxColour& colour)
{
    m_plotBrush = wxBrush(colour, wxBRUSHSTYLE_SOLID);
    SelectBrush();
}

// Makes the given brush the plot brush and returns the one it replaced, so a second call with that
// result restores the earlier state.
wxBrush PlotPanel::GetBrush(const wxBrush& brush)
{
    const wxBrush previous = m_plotBrush;
    m_plotBrush = brush;
    SelectBrush();
    return previous;
}

// Affects what lies behind the letters, not the letters, whose colour comes from SetPenColour. An
// invalid or fully transparent colour turns the filled background off. Without a context nothing
// is remembered.
void PlotPanel::SetTextColour(const wxColour& colour)
{
    if (!m_dc)
        return;
    if (!colour.IsOk() || colour.Alpha() == wxALPHA_TRANSPARENT)
    {
        m_dc->SetTextBackground(*wxWHITE);
        m_dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    else
    {
        m_dc->SetTextBackground(colour);
        m_dc->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    }
}

void PlotPanel::InitFont()
{
    m_fontSizeFactor = 1.0;
    // A fiftieth of m_maxY, truncated: 599 gives 11. Below 200 the result would drop under 4, so 4
    // is used.
    m_fontPixelHeight = std::max(4, static_cast<int>(static_cast<double>(static_cast<float>(m_maxY)) / 50.0));
    // As the toolkit makes a font of a pixel size: from ten points.
    m_plotFont = wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial",
                        wxFONTENCODING_DEFAULT);
    m_fontSizes.Apply(m_plotFont, m_fontPixelHeight);
    m_fontBold = false;
    m_textAngle = 0;
    SelectFont();
}

// An invalid font is refused before anything changes. A valid one also resets the text angle, so
// an angle has to be set after the font.
bool PlotPanel::SetFont(const wxFont& font)
{
    if (!font.IsOk())
        return false;
    m_plotFont = font;
    SelectFont();
    m_fontBold = font.GetNumericWeight() == 700;
    m_textAngle = 0;
    // The factor is the inverse of the sum in SetFontSize: a font 24 pixels high with m_maxY 600
    // gives 2.0, and 600 * 2.0 / 50 is 24 again. A canvas without height would divide by zero and
    // keeps the old factor.
    if (m_maxY > 0)
        m_fontSizeFactor =
            std::fabs(static_cast<float>(KeyOf(font).pixelHeight)) * 50.0 / static_cast<float>(m_maxY);
    return true;
}

void PlotPanel::SetFontSize(double factor)
{
    m_fontSizeFactor = factor;
    // With m_maxY 599 a factor of 1.5 gives 17.97, which becomes 17 pixels. The cap of 100000
    // below keeps the conversion to int in range for huge factors.
    const double height = static_cast<double>(static_cast<float>(m_maxY)) * factor / 50.0;
    // Truncated toward zero, at least 4 (also for a factor that is no number).
    m_fontPixelHeight = (height >= 4.0) ? static_cast<int>(std::min(height, 1.0e5)) : 4;
    m_plotFont.SetNumericWeight(m_fontBold ? 700 : 400);
    m_fontSizes.Apply(m_plotFont, m_fontPixelHeight);
    SelectFont();
}

double PlotPanel::FontScaleHeight() const
{
    // One less than the buffer height, or than three quarters of its width
    // when that is smaller: a canvas narrower than the page's 4:3 scales its
    // fonts to its width, so that the texts laid out on the page fit.
    return std::min(static_cast<double>(m_maxY), (m_maxX + 1) * 0.75 - 1.0);
}

// Sizes the caller's font only; the plot font and the context stay as they are. Unlike SetFontSize
// it rounds: a scale height of 599 with factor 1 gives 11.98 and so 12 pixels, where truncation
// would give 11.
void PlotPanel::ScaleFont(wxFont& font, double factor) const
{
    const double height = RoundHalfUp(FontScaleHeight() * factor / 50.0);
    SizeFont(font, (height >= 4.0) ? static_cast<int>(std::min(height, 1.0e5)) : 4);
}

void PlotPanel::SizeFont(wxFont& font, int pixelHeight) const
{
    m_fontSizes.Apply(font, pixelHeight);
}

// Looks first for the same shared font data, then for an equal description, and measures only when
// both fail. The result refers into m_fontKeys, which a later call may clear, so it should be used
// at once and not stored.
const PlotPanel::FontKey& PlotPanel::KeyOf(const wxFont& font)
{
    // The kept font holds its shared data alive, so an equal pointer does mean the same font and
    // not a new one at a reused address.
    auto known = std::find_if(m_fontKeys.begin(), m_fontKeys.end(),
                              [&](const FontKey& k) { return k.font.GetRefData() == font.GetRefData(); });
    if (known != m_fontKeys.end())
        return *known;
    // A font made again as it was (the plot's default font, or one sized
    // for a text, at every redraw) is described as before: its pixel height,
    // which the toolkit measures on a context of its own, is the same.
    const wxString description = font.GetNativeFontInfoDesc();
    auto same = std::find_if(m_fontKeys.begin(), m_fontKeys.end(),
                             [&](const FontKey& k) { return k.description == description; });
    if (same != m_fontKeys.end())
    {
        // Taking over the newer font lets the next call with it succeed in the cheap first search.
        same->font = font;
        return *same;
    }
    if (m_fontKeys.size() >= MaxExtentFonts)
        m_fontKeys.clear();
    const int pixelHeight = font.GetPixelSize().y;
    m_fontKeys.push_back(
        {font, description, description + wxString::Format(" %d %d", pixelHeight, font.GetNumericWeight()),
         pixelHeight});
    return m_fontKeys.back();
}

void PlotPanel::SelectFont()
{
    if (!m_dc)
        return;
    m_dc->SetFont(m_plotFont);
    // The extents measured in this font before are kept for it.
    const wxString& key = KeyOf(m_plotFont).key;
    if (key != m_extentsFont)
    {
        // The pointer belongs to the previous font's entry. Extents looks up or makes the new
        // entry when a size is first asked for.
        m_extentsFont = key;
        m_extents = nullptr;
    }
}

// Remembers the entry of the selected font in m_extents, so the map is searched once per font
// change. Clearing the map here is possible because m_extents is null at that point.
PlotPanel::FontExtents& PlotPanel::Extents() const
{
    if (!m_extents)
    {
        // A canvas asked for more fonts than a plot has starts over rather
        // than grow.
        if (m_fontExtents.size() >= MaxExtentFonts && m_fontExtents.count(m_extentsFont) == 0)
            m_fontExtents.clear();
        m_extents = &m_fontExtents[m_extentsFont];
    }
    return *m_extents;
}

// Both must go together, since m_extents points into the map and would dangle after the clearing.
void PlotPanel::DropTextExtents()
{
    m_fontExtents.clear();
    m_extents = nullptr;
}

// Measures with the font selected in the context but stores under m_extentsFont. SelectFont keeps
// the two in step; a font set on the context directly would have its sizes filed under another
// font.
wxSize PlotPanel::TextExtent(const wxString& text) const
{
    if (!m_dc)
        return wxSize(0, 0);
    auto& texts = Extents().texts;
    const auto found = texts.find(text);
    if (found != texts.end())
        return found->second;
    // A plot has some hundreds of distinct texts; a canvas asked for far
    // more starts over rather than grow.
    if (texts.size() >= MaxTextExtents)
        texts.clear();
    wxCoord w = 0, h = 0;
    m_dc->GetTextExtent(text, &w, &h);
    ++m_textMeasurements;
    return texts.emplace(text, wxSize(w, h)).first->second;
}

int PlotPanel::AverageCharWidth() const
{
    if (!m_dc)
        return 0;
    FontExtents& extents = Extents();
    // A negative width marks a font whose character width has not been measured yet.
    if (extents.charWidth < 0)
    {
        extents.charWidth = m_dc->GetCharWidth();
        ++m_textMeasurements;
    }
    return extents.charWidth;
}

// An empty text counts as one average character wide, not as zero.
int PlotPanel::TextWidthPixels(const wxString& text) const
{
    if (!m_dc)
        return 0;
    if (text.empty())
        return AverageCharWidth();
    return TextExtent(text).x;
}

// Converts pixels to axis units, which are decades on a logarithmic axis: 60 pixels at a scale of
// 6 are 10 units.
double PlotPanel::TextWidth(const wxString& text) const
{
    return TextWidthPixels(text) / m_xScale;
}

namespace
{
// Draws a line of text at (x, y), turned by degrees anticlockwise, as the
// context's DrawText and DrawRotatedText do, but without their measuring
// the text again for the context's bounding box: that takes in the bounds
// given instead; the text is drawn from its kept layout. A text of several
// lines, a drawing mode the context's drawing does not take, or a turned
// text on a filled background go through the context's own calls.
void DrawTextLine(wxDC& dc, const wxString& text, int x, int y, double degrees, const wxRect& bounds,
                  TextLayouts& layouts, const wxString& fontKey)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const bool filled = dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT;
    if (!gc || text.empty() || text.find('\n') != wxString::npos || dc.GetLogicalFunction() != wxCOPY ||
        (filled && degrees != 0.0))
    {
        if (degrees == 0.0)
            dc.DrawText(text, x, y);
        else
            dc.DrawRotatedText(text, x, y, degrees);
        return;
    }
    // The layout of a text drawn before in this font is drawn again.
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    const wxColour background = dc.GetTextBackground();
    if (!layouts.Draw(cr, dc.GetFont(), fontKey, dc.GetTextForeground(), text, x, y, wxDegToRad(degrees),
                      filled ? &background : nullptr))
    {
        // The context's DrawText extends the bounding box itself, so this way returns early; the
        // graphics context's calls below do not, and the box is extended after them.
        if (filled)
        {
            dc.DrawText(text, x, y);
            return;
        }
        if (degrees == 0.0)
            gc->DrawText(text, x, y);
        else
            gc->DrawText(text, x, y, wxDegToRad(degrees));
    }
    dc.CalcBoundingBox(bounds.GetLeft(), bounds.GetTop());
    dc.CalcBoundingBox(bounds.GetRight(), bounds.GetBottom());
}
} // namespace

// The current point is the anchor. Horizontal alignment 0, 1 and 2 puts it at the left, middle or
// right of the text; vertical alignment 0 and 1 puts it at the bottom or middle, and other values
// at the top. Afterwards the current point lies at the end of the text, so a further left-aligned
// text continues there.
void PlotPanel::DrawText(const wxString& text)
{
    if (!m_dc)
        return;
    const wxSize extent = TextExtent(text);
    const int w = extent.x, h = extent.y;
    const int dx = (m_textHAlign == 1) ? w / 2 : (m_textHAlign == 2) ? w : 0;
    const int dy = (m_textVAlign == 0) ? h : (m_textVAlign == 1) ? h / 2 : 0;
    const int x = m_currentPixelX;
    const int y = m_currentPixelY;
    if (m_textAngle == 0)
    {
        // A text of 40 by 12 pixels, centred with its bottom at (100, 200), has its top-left
        // corner at (80, 188) and leaves the current column at 120. The rectangle is a pixel
        // larger on each side.
        Paint(wxRect(x - dx - 1, y - dy - 1, w + 2, h + 2),
              [&](wxDC& dc)
              {
                  DrawTextLine(dc, text, x - dx, y - dy, 0.0, wxRect(x - dx, y - dy, w, h), m_textLayouts,
                               KeyOf(dc.GetFont()).key);
              },
              Ink::TextOrPicture);
        m_currentPixelX = x - dx + w;
    }
    else if (m_textAngle == 900)
    {
        // Turned upright the text runs upward, so width and height change places. The same text
        // starts at (88, 220), covers 12 columns to the right and 40 rows upward, and leaves the
        // current row at 180.
        Paint(wxRect(x - dy - 1, y + dx - w - 1, h + 2, w + 2),
              [&](wxDC& dc)
              {
                  DrawTextLine(dc, text, x - dy, y + dx, 90.0, wxRect(x - dy, y + dx - w, h, w), m_textLayouts,
                               KeyOf(dc.GetFont()).key);
              },
              Ink::TextOrPicture);
        m_currentPixelY = y + dx - w;
    }
    else
    {
        // The angle is held in tenths of a degree, so 900 above is a quarter turn.
        const double degrees = m_textAngle / 10.0;
        const double theta = std::fmod(degrees, 360.0) * angles::DegToRad;
        const double c = std::cos(theta), s = std::sin(theta);
        auto toward = [](double v) { const double f = std::floor(v); return RoundPixel(f >= 0 ? f : f + 1); };
        // The alignment offset is turned with the text, so the anchor stays at the same place on
        // it. For a quarter turn the cosine is 0 and the sine 1, which gives x - dy and y + dx as
        // in the branch above.
        const int X = toward(x - dx * c - dy * s);
        const int Y = toward(y + dx * s - dy * c);
        // Bounds of the rotated box (corners of w x h turned about (X, Y)).
        const double cx[4] = {0, w * c, w * c + h * s, h * s};
        const double cy[4] = {0, -w * s, -w * s + h * c, h * c};
        const double minX = *std::min_element(cx, cx + 4), maxX = *std::max_element(cx, cx + 4);
        const double minY = *std::min_element(cy, cy + 4), maxY = *std::max_element(cy, cy + 4);
        // The corners are relative to (X, Y), so the least of them may be negative. The extra
        // pixels cover the rounding of both the origin and the corners.
        const wxRect bounds(X + static_cast<int>(std::floor(minX)) - 2, Y + static_cast<int>(std::floor(minY)) - 2,
                            static_cast<int>(maxX - minX) + 5, static_cast<int>(maxY - minY) + 5);
        Paint(bounds,
              [&](wxDC& dc)
              { DrawTextLine(dc, text, X, Y, degrees, bounds, m_textLayouts, KeyOf(dc.GetFont()).key); },
              Ink::TextOrPicture);
        m_currentPixelX = X + toward(w * c);
        m_currentPixelY = Y - toward(w * s);
    }
    // The current world point follows the pixel; only the coordinate the
    // text ran along changes.
    const double keepX = m_currentX, keepY = m_currentY;
    InverseMap(m_currentPixelX, m_currentPixelY);
    // InverseMap has just replaced both coordinates with values read back from whole pixels.
    // Restoring the one across the text keeps it exact, so a row of texts does not drift.
    if (m_textAngle == 0)
        m_currentY = keepY;
    else if (m_textAngle == 900)
        m_currentX = keepX;
}

// Rounds to a whole number and draws at the current point: 3.7 with width 5 is shown as four
// blanks and "4", with width -5 as "4" and four blanks. A conversion that is not a single accepted
// letter falls back to "f".
void PlotPanel::DrawValue(double value, int width, const wxString& conversion)
{
    // Only the floating-point conversions make sense for a double.
    const char kind = (conversion.length() == 1 && wxString("fFeEgG").Find(conversion[0]) != wxNOT_FOUND)
                          ? static_cast<char>(conversion[0].GetValue())
                          : 'f';
    // Padded to the width (left-aligned when it is negative), no decimals;
    // no decimal point is written, so the locale does not matter.
    const char format[] = {'%', '*', '.', '0', kind, '\0'};
    std::string shown(64, '\0');
    const int length = std::snprintf(shown.data(), shown.size(), format, width, value);
    if (length < 0)
        return;
    // snprintf returns the length it needed, not what it wrote. A width of 100 does not fit in 64
    // characters, so the text is made again with room for 100 and the terminator.
    if (static_cast<size_t>(length) >= shown.size())
    {
        shown.resize(static_cast<size_t>(length) + 1);
        std::snprintf(shown.data(), shown.size(), format, width, value);
    }
    DrawText(wxString::FromAscii(shown.c_str(), static_cast<size_t>(length)));
}

// Goes by the extension alone, in any letter case, and never looks at the file. The longer
// spellings "jpeg" and "tiff" are not known here and give the invalid type.
wxBitmapType PlotPanel::ImageTypeFromExt(const wxString& path)
{
    const wxString ext = GetFileExt(path).Lower();
    if (ext == "jpg")
        return wxBITMAP_TYPE_JPEG;
    if (ext == "png")
        return wxBITMAP_TYPE_PNG;
    if (ext == "tif")
        return wxBITMAP_TYPE_TIFF;
    if (ext == "tga")
        return wxBITMAP_TYPE_TGA;
    if (ext == "bmp")
        return wxBITMAP_TYPE_BMP;
    return wxBITMAP_TYPE_INVALID;
}

// Accepts the two longer spellings as well and leaves the rest to ImageTypeFromExt, so a type
// added there is recognised here too.
wxBitmapType PlotPanel::OpenImageTypeFromExt(const wxString& path)
{
    const wxString ext = GetFileExt(path).Lower();
    if (ext == "jpeg")
        return wxBITMAP_TYPE_JPEG;
    if (ext == "tiff")
        return wxBITMAP_TYPE_TIFF;
    return ImageTypeFromExt(path);
}
