// PlotPanel: the drawing surface of the sky plots and of the world-map view.
//
// Everything is drawn into an off-screen bitmap (the back bitmap) through a
// memory drawing context; painting only copies that bitmap to the window.
// On top of the context the canvas keeps a small pen-plotter state: a world
// coordinate system mapped onto a pixel rectangle (linear or base-10 log per
// axis, or a polar projection of the sky), a current point, and the pen,
// brush, font and text placement in use.
//
// The state members are public on purpose: the plot code sets and reads them
// directly (current point, text alignment and angle, polar set-up, plot
// rectangle, ranges, back bitmap, drawing context).
//
// Raster operations: set them with PlotPanel::SetLogicalFunction, not on the
// context. The cairo back end of GTK drops lines, shapes and blits drawn with
// wxAND and wxAND_REVERSE; the canvas draws those itself (each shape is drawn
// with COPY onto a transparent mask and combined with the buffer's pixels
// where they are, PlotPanelRaster.cpp), for every drawing operation of the
// canvas (lines, markers, ellipses, polygons, rectangles, bitmaps, text).
// Shapes drawn straight onto m_dc do not get this treatment.
//
// A canvas whose client area has zero width or height keeps no buffer
// (m_dc and m_bitmap are null); every drawing operation is then a no-op.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/pen.h>

#include <wx/hashmap.h>

#include "ContextPen.h"
#include "FontPixelSizes.h"
#include "HatchFill.h"
#include "KeptPicture.h"
#include "KeptStrokes.h"
#include "TextLayouts.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class PlotPanel : public wxPanel
{
public:
    // borderStyle: one of the toolkit's border flags (the map view is sunken).
    explicit PlotPanel(wxWindow* parent, long borderStyle = wxBORDER_NONE);
    ~PlotPanel() override;

    // Clears the back bitmap to white and resets the plotting state; a new
    // bitmap is made only when the client size has changed since the last
    // one. The map view inherits it unchanged.
    virtual void ResetBuffer();
    // The same with the bitmap filled with the background colour, as
    // SetBackground then would: the bitmap is filled once.
    void ResetBuffer(const wxColour& background);
    // The same with the picture stretched over the whole bitmap then
    // (CopyTo). Where the same stretch was kept (KeptPicture) and shows
    // nothing of what lies below it, the bitmap is not filled first.
    void ResetBuffer(const wxColour& background, const wxBitmap& picture);

    // Paint handler: copies the back bitmap to the window; when the client
    // size no longer matches the bitmap, queues wxID_REFRESH to the parent.
    void OnPaint(wxPaintEvent& event);

    // Resets the plotting state to the default frame (page 133.333 x 100,
    // origin bottom left, whole buffer); the pixels stay.
    void ClearPlot();
    // The default-frame rectangle x1..x2, y1..y2 becomes the clipped plot
    // rectangle with world limits x1..x2, y1..y2. Equal or non-finite limits
    // are refused (nothing changes; false).
    bool SetPlotArea(double x1, double x2, double y1, double y2);
    void ClipToPlotArea();
    // New world limits for the present plot rectangle. Equal or non-finite
    // limits are refused: the previous mapping stays and the result is false.
    bool SetRanges(double xMin, double xMax, double yMin, double yMax);

    // World point to pixel (polar projection in polar mode).
    void ToPixel(double x, double y, int& column, int& row) const;
    // Rectangular mapping of one coordinate (polar mode ignored).
    int XToPixel(double x) const;
    int YToPixel(double y) const;

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // LineTo each of the points in turn, from the current point, with the
    // same pixels, but as one shape (one painting of the buffer or the
    // mask, one combining of an emulated AND) unless the raster operation is
    // AND_REVERSE, or AND with a pen that is not opaque.
    void LinesTo(const std::vector<wxRealPoint>& points);
    void MoveToPixel(int column, int row);
    void LineToPixel(int column, int row);
    // Diamond marker of half-size m_markerSize around the pixel of (x, y).
    void LineToPixelWorld(double x, double y);
    // Ellipse centred on (x, y) whose radii are the radius on each axis's
    // own scale, with the plot pen and brush.
    void DrawEllipse(double centreX, double centreY, double radius);
    // Ellipse inscribed in the pixel box, with the plot pen and brush.
    void DrawEllipseBox(const wxRect& box);
    // Stretches the bitmap (or the source part of it) onto the destination
    // rectangle of the back bitmap with the current raster operation.
    void CopyTo(const wxBitmap& bitmap, const wxRect& destination, const wxRect* source = nullptr);
    // Polygon and rectangle in pixels with the plot pen and brush, honouring
    // the current raster operation (also the emulated ones).
    void DrawPolygon(const std::vector<wxPoint>& points, wxPolygonFillMode fillStyle = wxODDEVEN_RULE);
    void DrawRectangle(int column, int row, int width, int height);

    // Raster operation of all later drawing; wxAND and wxAND_REVERSE are
    // emulated, the others are passed to the context.
    void SetLogicalFunction(wxRasterOperationMode mode);
    wxRasterOperationMode GetLogicalFunction() const { return m_logicalFunction; }

    // Fills the whole back bitmap with the colour.
    void SetBackground(const wxColour& colour);
    // Pen colour and text colour := colour; returns the previous pen colour.
    wxColour SetPenColour(const wxColour& colour);
    // Returns the previous width.
    int SetPenWidth(int width);
    void SetBrushColour(const wxColour& colour);
    // Plot brush := brush; returns the brush it replaces.
    wxBrush GetBrush(const wxBrush& brush);
    // Background behind drawn text: a valid colour that is not fully
    // transparent gives an opaque box of that colour; otherwise none.
    void SetTextColour(const wxColour& colour);

    void InitFont();
    // Plot font := font; false (nothing changes) when it is not valid.
    bool SetFont(const wxFont& font) override;
    // Font pixel height := pixel extent y * factor / 50 (at least 4).
    void SetFontSize(double factor);
    // Resizes the given font (not the plot font) to the canvas: pixel
    // height factor * FontScaleHeight() / 50, rounded, at least 4.
    void ScaleFont(wxFont& font, double factor) const;
    // Sizes the font to the pixel height as the toolkit does.
    void SizeFont(wxFont& font, int pixelHeight) const;
    // The height fonts are scaled to: the buffer height, or three quarters
    // of its width when that is smaller, less one pixel.
    double FontScaleHeight() const;
    // Width of the text in the plot font; the average character width for
    // an empty text.
    int TextWidthPixels(const wxString& text) const;
    // The same in x-axis units.
    double TextWidth(const wxString& text) const;
    // Draws the text at the current point with the alignment and angle
    // members.
    void DrawText(const wxString& text);
    // The number of times a text (or the average character) was measured on
    // the context: each distinct text is measured once for a font and a
    // buffer, however often it is drawn or fitted, also across redraws.
    size_t TextMeasurements() const { return m_textMeasurements; }
    // The number of shapes drawn so far on the buffer or on the emulation's
    // mask: every line, ellipse, polygon, rectangle, bitmap and text is one,
    // and so is a marker, the ticks of the axes and a run of LinesTo.
    size_t ShapesPainted() const { return m_shapesPainted; }
    // The number of those combined with the buffer's pixels under an
    // emulated raster operation: drawn on the emulation's mask, or hatched
    // shapes combined in place (the others went straight onto the buffer).
    size_t ShapesEmulated() const { return m_shapesEmulated; }
    // The number of texts whose layouts are kept for drawing them again.
    size_t TextLayoutsKept() const { return m_textLayouts.Count(); }
    // The number of strokes whose pixels are kept for putting them again.
    size_t StrokesKept() const { return m_keptStrokes.Count(); }
    // Draws the value formatted without decimals, padded to the field width
    // ("%<width>.0<conversion>").
    void DrawValue(double value, int width, const wxString& conversion);

    // Rectangular plot furniture.
    void HGridLine(double y, int index);
    void VGridLine(double x, int index);
    void DrawGrid(double xStep, double yStep);
    void DrawAxes(double xAxisAt, double yAxisAt, double xTickStep, double yTickStep,
                  double xMajorSpacing, double yMajorSpacing);
    // xText, when given, writes the x-axis numbers (otherwise up to three
    // decimals without trailing zeros, like the y-axis numbers).
    void DrawAxisLabels(double xLabelAt, double yLabelAt, double xLabelLimit, double yLabelLimit,
                        double xLabelStep, double yLabelStep,
                        const std::function<wxString(double)>& xText = nullptr);

    // Turns on the polar view as a disc centred in the present plot
    // rectangle, as large as fits, with the given elevations on its rim and
    // at its centre. Equal or non-finite elevations are refused (nothing
    // changes; false).
    bool SetPolarDisc(double rimElevation, double centreElevation);
    // Polar plot furniture (polar mode only).
    void DrawPolarGrid(double azimuthTickStep, double elevationTickStep, double spokeStep,
                       double ringStep);
    void DrawPolarLabels(double azimuthLabelStep, double elevationLabelStep);

    // Image type of a file's extension ("jpg", "png", "tif", "tga", "bmp",
    // any case); wxBITMAP_TYPE_INVALID otherwise. The names a plot image is
    // written under.
    static wxBitmapType ImageTypeFromExt(const wxString& path);
    // The same for a file read as a picture: every extension that
    // OpenImageWildcard offers, so "jpeg" and "tiff" as well.
    static wxBitmapType OpenImageTypeFromExt(const wxString& path);

    static constexpr const char SaveImageWildcard[] =
        "PNG - Portable Network Graphics|*.png|JPG - JPEG Format|*.jpg|BMP - Windows Bitmap|*.bmp|"
        "TIF - Tagged Image File Format|*.tif|TGA - Truevision Targa|*.tga||";
    static constexpr const char ImageDefaultExt[] = "png";
    static constexpr const char OpenImageWildcard[] =
        "All Image Files|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.tga|PNG - Portable Network Graphics|*.png|"
        "JPG - JPEG Format|*.jpg;*.jpeg|BMP - Windows Bitmap|*.bmp|TIF - Tagged Image File Format|*.tif;*.tiff|"
        "TGA - Truevision Targa|*.tga||";

    // Plotting state (see the class comment).
    int m_maxX = 0;                    // largest pixel column of the back bitmap
    int m_maxY = 0;                    // largest pixel row
    double m_xAxisMax = 0;             // x limits on the axis scale (log10 on a log axis)
    double m_xAxisMin = 0;
    double m_yAxisMax = 0;
    double m_yAxisMin = 0;
    double m_xWorldMax = 0;            // limits as passed by the caller
    double m_xWorldMin = 0;
    double m_yWorldMax = 0;
    double m_yWorldMin = 0;
    std::unique_ptr<wxMemoryDC> m_dc;  // draws into the back bitmap; null without buffer
    std::unique_ptr<wxBitmap> m_bitmap;
    std::unique_ptr<wxBrush> m_backgroundBrush; // null until SetBackground
    int m_polarRadius = 0;             // pixels
    int m_polarCentreY = 0;
    int m_polarCentreX = 0;
    double m_polarElevationMax = 0;    // elevations are clamped to [min, max]
    double m_polarElevationMin = 0;
    double m_polarCentreElevation = 0; // elevation at the centre
    double m_polarRimElevation = 0;    // elevation on the outer circle
    double m_polarScale = 0;           // pixels per degree of elevation
    bool m_polar = false;
    wxFont m_plotFont;
    wxPen m_plotPen;
    wxBrush m_plotBrush;
    double m_currentX = 0;             // current point, world
    double m_currentY = 0;
    int m_currentPixelX = 0;           // current point, pixels
    int m_currentPixelY = 0;
    int m_fontPixelHeight = 0;
    int m_textHAlign = 0;              // 0 starts, 1 centred, 2 ends at the point
    int m_textVAlign = 0;              // 0 bottom, 1 middle, 2 top at the point
    int m_markerSize = 0;
    double m_plotWidth = 0;            // plot right - plot left
    double m_plotHeight = 0;           // plot bottom - plot top
    int m_plotRight = 0;
    int m_plotLeft = 0;
    int m_plotBottom = 0;
    int m_plotTop = 0;
    double m_xScale = 0;               // pixels per x-axis unit
    double m_yScale = 0;
    int m_textAngle = 0;               // tenths of a degree, counter-clockwise
    double m_fontSizeFactor = 0;       // units of 2 % of the panel height
    bool m_fontBold = false;
    int m_xLog = 0;                    // 1: logarithmic x axis
    int m_yLog = 0;
    double m_aspect = 0;               // width of the default frame / its height
    bool m_clipping = false;

private:
    class RasterEmulation; // PlotPanelRaster.cpp

    void OnEraseBackground(wxEraseEvent&) {}
    void SelectPen();
    void SelectBrush();
    // ResetBuffer with the bitmap cleared to the fill (or, when clear is
    // false, left with whatever pixels it has).
    void ResetBufferFilled(const wxBrush& fill, bool clear = true);
    void SetClipping(bool on);
    void AntialiasOff(wxDC& dc) const;
    // What a shape inks: the pixels its pen covers (a line), those its pen
    // and brush cover (a closed shape), each in their colour, or the pixels
    // of a text or a picture, whose colours vary (a text's smoothed edges
    // too).
    enum class Ink
    {
        Pen,
        PenAndBrush,
        TextOrPicture
    };
    // Runs a drawing function on the buffer, or on the emulation's mask while
    // an emulated raster operation is in force; bounds is the area it may
    // touch (pixels).
    template <class Draw> void Paint(const wxRect& bounds, Draw draw, Ink ink);
    // Where the next shape is drawn: the buffer, or the emulation's mask
    // (null without buffer); EndPaint then combines or restores.
    wxDC* BeginPaint(Ink ink);
    void EndPaint(const wxRect& bounds);
    // Whether the shape about to be drawn under an emulated raster
    // operation comes out the same drawn plainly on the buffer: what it inks
    // is only opaque black, which AND and AND_REVERSE both turn into black,
    // whatever lies below.
    bool InksOnlyBlack(Ink ink) const;
    // Combines the pending shapes of an emulated raster operation with the
    // buffer.
    void FlushEmulation();
    // The crisp stand-in for a hatch brush (other brushes as they are).
    const wxBrush& CrispBrush(const wxBrush& brush);
    // Fills the polygon with the context's hatch brush, without a pen, in
    // the buffer's own pixels (HatchFill), giving what the crisp stand-in
    // gives drawn through the context or the emulation; false, with nothing
    // drawn, when the context is not plain (anti-aliasing on, coordinates
    // scaled or moved, a clipping of more than one rectangle) or the shape
    // is not such a fill. bounds: where the polygon may ink.
    bool FillHatched(const std::vector<wxPoint>& points, wxPolygonFillMode fillStyle, const wxRect& bounds);
    // The same for a rectangle (DrawRectangle) with the hatch brush,
    // without a pen or outlined with a solid, opaque pen one pixel wide.
    bool FillHatchedBox(int column, int row, int width, int height);
    // The buffer's surface when a hatch can be filled in its pixels: the
    // raster operation COPY, AND or AND_REVERSE, anti-aliasing off,
    // coordinates neither scaled nor moved, the context moving shapes half
    // a pixel as offset says, and a clipping of at most one rectangle of
    // whole pixels (clip; empty when nothing can be drawn). Pending shapes
    // of the emulation are combined first. Null otherwise.
    _cairo_surface* HatchTarget(bool offset, wxRect& clip);
    // Counts a hatched shape filled in place as the shape drawn through the
    // context would be counted.
    void CountHatched();
    void PenLine(int c1, int r1, int c2, int r2);
    // The segments from each pixel to the next, as PenLine draws them one
    // after the other.
    void PenLines(const std::vector<wxPoint>& pixels);
    // The segments from each pixel to the next (joined), or from each even
    // pixel to the odd one after it, as PenLine draws them one after the
    // other.
    void PenSegments(const std::vector<wxPoint>& points, bool joined);
    static size_t SegmentCount(const std::vector<wxPoint>& points, bool joined)
    {
        return joined ? (points.empty() ? 0 : points.size() - 1) : points.size() / 2;
    }
    // Where segment k of those starts and ends.
    static const wxPoint& SegmentStart(const std::vector<wxPoint>& points, bool joined, size_t k)
    {
        return points[joined ? k : 2 * k];
    }
    static const wxPoint& SegmentEnd(const std::vector<wxPoint>& points, bool joined, size_t k)
    {
        return points[joined ? k + 1 : 2 * k + 1];
    }
    // Draws those segments on the context, each with its end pixel, as
    // PenLine would, one after the other.
    void StrokeSegments(wxDC& dc, const std::vector<wxPoint>& points, bool joined);
    // Strokes the line through the pixels on the context's cairo context,
    // as the toolkit's DrawLines strokes it, or puts the pixels kept from
    // the same line (KeptStrokes); false, with nothing drawn, when the
    // context is not one to stroke on straight.
    bool StrokeLine(wxDC& dc, const std::vector<wxPoint>& points);
    // Fills and outlines the polygon as the context's DrawPolygon does,
    // straight on its cairo context (the fill of a solid, opaque brush and
    // the outline kept as strokes are); false, with nothing drawn, where the
    // context's own must do.
    bool FillPolygon(wxDC& dc, const std::vector<wxPoint>& points, wxPolygonFillMode rule);
    // The same for the ellipse inscribed in the box, its path the toolkit's.
    bool FillEllipse(wxDC& dc, const wxRect& box);
    // The fill and the stroke that both make of their outline: draw is
    // given the context, the offset and the shape of each; false, with
    // nothing drawn, where the context's own must do.
    bool FillAndStroke(wxDC& dc, wxPolygonFillMode rule,
                       const std::function<void(_cairo*, double, KeptStrokes::Shape)>& draw);
    // The stretch of the bitmap's from rectangle onto the context's to
    // rectangle as the kept picture knows it; false when it is not one to
    // keep (not a plain context, clipping not one rectangle, nothing
    // drawn).
    bool DescribeStretch(wxDC& dc, const wxBitmap& bitmap, const wxRect& from, const wxRect& to,
                         KeptPicture::Stretch& stretch) const;
    // Draws the stretch on the context and keeps its pixels, with those
    // that show what lies below (KeptPicture::Keep).
    void KeepStretch(wxDC& dc, const KeptPicture::Stretch& stretch, const std::function<void(wxDC&)>& draw);
    // A dot of the context's pen on the pixel (a line from the pixel to
    // itself).
    void PenDot(wxDC& dc, int column, int row) const;
    // Connected line segments through the pixels, end pixel included.
    void PolyLine(const std::vector<wxPoint>& points);
    void InverseMap(int column, int row);
    void ToWorldMinimum();
    int AverageCharWidth() const;
    // The plot font onto the context; the extents measured so far are
    // dropped when it is another font.
    void SelectFont();
    // Width and height of the text in the plot font, measured once.
    wxSize TextExtent(const wxString& text) const;
    // Forgets every measurement (a new context).
    void DropTextExtents();

    wxRasterOperationMode m_logicalFunction = wxCOPY;
    std::unique_ptr<RasterEmulation> m_emulation;
    bool m_batchEmulation = false; // DrawPolarGrid combines its AND shapes once
    size_t m_shapesPainted = 0;
    size_t m_shapesEmulated = 0;
    bool m_paintedOnMask = false;  // the shape being drawn is on the mask
    wxBrush m_paintBrush;          // the context's brush while a shape is drawn
    wxBrush m_crispBrush;          // the last hatch brush's stand-in
    wxBrushStyle m_crispStyle = wxBRUSHSTYLE_INVALID;
    wxColour m_crispColour;
    HatchFill m_hatchFill;         // hatched shapes drawn in the buffer's pixels

    // What was measured in one font on a context of the present resolution.
    struct FontExtents
    {
        std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> texts;
        int charWidth = -1; // the average character width, pixels; -1: not measured
    };
    // What was measured in the font selected (kept for it).
    FontExtents& Extents() const;

    static constexpr size_t MaxTextExtents = 8192; // texts of a font
    static constexpr size_t MaxExtentFonts = 16;
    // By font (its description, pixel height and weight), across redraws,
    // as a plot draws in several fonts; those of the font selected.
    mutable std::unordered_map<wxString, FontExtents, wxStringHash, wxStringEqual> m_fontExtents;
    mutable FontExtents* m_extents = nullptr;
    mutable size_t m_textMeasurements = 0;
    wxString m_extentsFont;           // the font selected
    wxSize m_extentsResolution;       // pixels per inch of the context they were measured on
    TextLayouts m_textLayouts;        // the texts drawn, kept across buffers
    KeptStrokes m_keptStrokes;        // the pixels of segments stroked again
    ContextPen m_contextPen;          // what the plot pen left on the context
    KeptPicture m_keptPicture;        // the pixels of the picture stretched again
    // The keys of the fonts selected before, with a reference to each, so
    // that a font selected again (the plot's own fonts, at every redraw) is
    // known by its data without being described and measured anew. A font
    // changed since is other data: the toolkit copies data before changing
    // it while it is shared, as it is with the reference kept here.
    struct FontKey
    {
        wxFont font;
        wxString description; // the toolkit's description of the font
        wxString key;         // description, pixel height and weight
        int pixelHeight;      // the font's pixel height (negative: its em size)
    };
    std::vector<FontKey> m_fontKeys;
    const FontKey& KeyOf(const wxFont& font);
    mutable FontPixelSizes m_fontSizes;

    wxDECLARE_ABSTRACT_CLASS(PlotPanel);
    wxDECLARE_NO_COPY_CLASS(PlotPanel);
    wxDECLARE_EVENT_TABLE();
};
