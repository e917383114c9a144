/*
 * Draws a world map, or a window cut from the high-resolution one, into the panel's bitmap and
 * lays the graticule, lines and markers over it. SetZoomWindow settles the range of latitude and
 * longitude, and DrawMap copies the picture and sets the scale and clip for that range. DrawMap
 * begins with a fresh buffer, so lists, lines and markers are drawn after it and again after each
 * redraw. PixelToPosition goes the other way, from a pixel to a position, with the same range and
 * picture size. Curved lines are cut into short pieces, and DrawLine splits those that cross the
 * map's edge.
 */
#include "FlatMap.h"

#include "CWorld.h"
#include "MapList.h"
#include "Resources.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>

namespace
{
// floor(v + 0.5): the floor, plus one when the fraction is 0.5 or more.
int Nearest(double v)
{
    // Converting a value that is not finite to int is undefined, hence the test.
    if (!std::isfinite(v))
        return 0;
    // The limits fit an int with room to spare for the small sums made with the result. Halves go
    // upwards: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::clamp(std::floor(v + 0.5), -1.0e8, 1.0e8));
}

// A coordinate that is no number becomes 0; others are kept within limits.
double Bounded(double v, double low, double high)
{
    // std::clamp would let a NaN through. An infinite value becomes 0 too, not the nearer limit.
    return std::isfinite(v) ? std::clamp(v, low, high) : 0.0;
}

const wxColour EquatorColour(0, 0, 255);
const wxColour GraticuleColour(192, 192, 192);
} // namespace

FlatMap::FlatMap(wxWindow* parent)
    : PlotPanel(parent, wxBORDER_SUNKEN), defaultMap(LoadResourceBitmap("defaultmap"))
{
    SetMinClientWidth(DefaultClientWidth);
}

FlatMap::~FlatMap()
{
    // hiresMap belongs to the dialog.
    hiresMap = nullptr;
}

void FlatMap::SetMinClientWidth(int clientWidth)
{
    // The whole world spans 360 by 180 degrees, hence twice as wide as high.
    SetMinClientSize(wxSize(clientWidth, clientWidth / 2));
}

const wxBitmap* FlatMap::UsableHiresMap() const
{
    // Two pixels each way are the least that SetZoomWindow can work with, since it divides by the
    // width and the height minus one.
    if (hiresMap && hiresMap->IsOk() && hiresMap->GetWidth() >= 2 && hiresMap->GetHeight() >= 2)
        return hiresMap;
    return nullptr;
}

// May return null, when there is neither a usable high-resolution image nor a loaded default one.
const wxBitmap* FlatMap::WholeWorldImage() const
{
    if (const wxBitmap* hires = UsableHiresMap())
        return hires;
    return defaultMap.IsOk() ? &defaultMap : nullptr;
}

// The arguments go both ways. On return zoom tells whether a window was really set, and lat and
// lon hold the centre of what is shown, which differs from the wish when the window met an edge of
// the image.
void FlatMap::SetZoomWindow(bool& zoom, double& lat, double& lon)
{
    const wxBitmap* hires = UsableHiresMap();
    if (zoom && hires)
    {
        const int d = hires->GetWidth();
        const int e = hires->GetHeight();
        const wxSize client = GetClientSize();
        const int w = std::max(1, client.x);
        const int h = std::max(1, client.y);
        // An image smaller than the view is shown whole, from its origin.
        const int zw = std::min(w, d);
        const int zh = std::min(h, e);
        const double wantLat = Bounded(lat, -90.0, 90.0);
        const double wantLon = Bounded(lon, -180.0, 180.0);
        // The row is rounded on the row axis (downwards), so that the centre
        // given back below, which lies between two rows for an even height,
        // asks for the same window again.
        const int c = Nearest(std::fabs((wantLon + 180.0) * (d - 1) / 360.0));
        const int r = Nearest(std::fabs((90.0 - wantLat) * (e - 1) / 180.0));
        // With an image 3601 wide and a view 800 wide, longitude 0 is column 1800 and x becomes
        // 1400. Columns 1400 to 2199 then cover -40 to 39.9 degrees, and the centre given back is
        // -0.05, which leads to column 1800 again.
        int x = c - w / 2;
        // A window past the right edge is pushed back inside. As zw is at most d, this cannot make
        // x negative; only a centre near the left edge can, which the next step corrects.
        if (x + zw - 1 >= d)
            x = d - zw;
        x = std::max(x, 0);
        int y = r - h / 2;
        if (y + zh - 1 >= e)
            y = e - zh;
        y = std::max(y, 0);
        zoomWindow = wxRect(x, y, zw, zh);
        zoomed = true;
        // The first and last columns of the image stand for -180 and 180 exactly, so the scale
        // divides by d - 1. lonMax belongs to the last column shown, not to the one after it.
        lonMin = x * 360.0 / (d - 1) - 180.0;
        lonMax = (x + zw - 1) * 360.0 / (d - 1) - 180.0;
        // Rows count downwards from the north, so the top row y gives the greatest latitude.
        latMax = (e - 1 - y) * 180.0 / (e - 1) - 90.0;
        latMin = (e - 1 - (y + zh - 1)) * 180.0 / (e - 1) - 90.0;
        zoom = true;
        lat = (latMin + latMax) / 2.0;
        lon = (lonMin + lonMax) / 2.0;
        return;
    }
    zoomed = false;
    lonMin = -180.0;
    lonMax = 180.0;
    latMin = -90.0;
    latMax = 90.0;
    if (hiresMap && hiresMap->IsOk())
        zoomWindow = wxRect(0, 0, hiresMap->GetWidth(), hiresMap->GetHeight());
    else
        zoomWindow = wxRect(0, 0, 1, 1);
    // Tells the caller that a wished zoom was not possible, with the centre of the whole world in
    // place of the wished one.
    zoom = false;
    lat = 0.0;
    lon = 0.0;
}

// Shortens one side of the rectangle so that the picture keeps its proportions; the top left
// corner stays where it is. Without an image to go by, the rectangle is left unchanged.
void FlatMap::FitToImageAspect(wxRect& rect) const
{
    if (rect.width < 1 || rect.height < 1)
        return;
    const int width = rect.width;
    const int height = rect.height;
    const float q = static_cast<float>(rect.width) / static_cast<float>(rect.height);
    if (!zoomed)
    {
        const wxBitmap* image = WholeWorldImage();
        if (!image || image->GetWidth() < 1 || image->GetHeight() < 1)
            return;
        const float a = static_cast<float>(image->GetWidth()) / static_cast<float>(image->GetHeight());
        // The sums run on the last pixel's index, hence the added 1. A view of 800 by 600 with an
        // image twice as wide as high gets Nearest(799 / 2) + 1 = 401 rows.
        if (a > q)
            rect.height = Nearest((rect.x + rect.width - 1) / a) - rect.y + 1;
        else if (q > a)
            rect.width = Nearest((rect.y + rect.height - 1) * a) - rect.x + 1;
    }
    else
    {
        if (!UsableHiresMap() || zoomWindow.width < 1 || zoomWindow.height < 1)
            return;
        const int zw = zoomWindow.width;
        const int zh = zoomWindow.height;
        if (zw < rect.width || zh < rect.height)
        {
            // The window is smaller than the view (a small image): 1:1 from
            // the top left corner.
            rect.width = std::min(rect.width, zw);
            rect.height = std::min(rect.height, zh);
            return;
        }
        // The "- 1" on either side leaves a tolerance of one pixel. A window of 800 by 600 in a
        // view of the same size passes neither test (1.332 and 1.336 against 1.333), so it is
        // copied without scaling.
        if (static_cast<float>(zw - 1) / static_cast<float>(zh) > q)
            rect.height = Nearest(static_cast<double>(rect.x + rect.width - 1) * zh / zw) - rect.y + 1;
        else if (zh > 1 && q > static_cast<float>(zw) / static_cast<float>(zh - 1))
            rect.width = Nearest(static_cast<double>(rect.y + rect.height - 1) * zw / zh) - rect.x + 1;
    }
    // Only ever shortened.
    rect.width = std::clamp(rect.width, 1, width);
    rect.height = std::clamp(rect.height, 1, height);
}

// Wider pictures get closer lines and dots. A width of exactly 1000 still belongs to the middle
// case, and a zoomed view takes the finest steps whatever its width.
void FlatMap::GraticuleSteps(bool zoomedView, int width, double& lineStep, double& dotStep)
{
    if (zoomedView || width > 1000)
    {
        lineStep = 10.0;
        dotStep = 1.0;
    }
    else if (width >= 500)
    {
        lineStep = 10.0;
        dotStep = 2.0;
    }
    else
    {
        lineStep = 20.0;
        dotStep = 2.0;
    }
}

void FlatMap::DrawMap()
{
    ResetBuffer(*wxBLACK);
    if (!m_dc || !m_bitmap)
    {
        // With no picture size, PixelToPosition answers the centre of the range for every pixel.
        m_mapSize = wxSize(0, 0);
        return; // no client area: nothing to draw
    }
    wxRect target(wxPoint(0, 0), m_bitmap->GetSize());
    FitToImageAspect(target);
    m_mapSize = target.GetSize();

    // When neither image can be used the background stays black, but the range, the clip and the
    // lines are still set up and drawn.
    if (const wxBitmap* hires = UsableHiresMap())
    {
        if (zoomed)
            CopyTo(*hires, target, &zoomWindow);
        else
            CopyTo(*hires, target);
    }
    else if (defaultMap.IsOk())
        CopyTo(defaultMap, target);

    // The plot rectangle is the picture: columns 0..W-1, rows 0..H-1, with
    // every one of its pixels inside the clip.
    m_plotLeft = target.x;
    m_plotTop = target.y;
    m_plotRight = target.x + target.width - 1;
    m_plotBottom = target.y + target.height - 1;
    // These are distances from the first to the last pixel, one less than the number of pixels: a
    // picture 401 wide has columns 0 to 400 and a plot width of 400.
    m_plotWidth = m_plotRight - m_plotLeft;
    m_plotHeight = m_plotBottom - m_plotTop;
    SetRanges(lonMin, lonMax, latMin, latMax);
    // wxDC intersects a new clipping region with the one already set, so the old one has to go
    // first.
    m_dc->DestroyClippingRegion();
    m_dc->SetClippingRegion(target);
    m_clipping = true;

    InitFont();
    SetFontSize(2.0);

    if (showEquator)
    {
        SetPenColour(EquatorColour);
        // The ends lie slightly beyond the map so that the line reaches both edges; the clip cuts
        // the excess.
        MoveTo(-180.1, 0.0);
        LineTo(180.1, 0.0);
    }
    if (showGrid)
        DrawGraticule();
    // Later drawing that sets no colour of its own starts in black rather than in the graticule's
    // colour.
    SetPenColour(*wxBLACK);
    Refresh();
}

void FlatMap::DrawGraticule()
{
    double lineStep = 10.0, dotStep = 2.0;
    GraticuleSteps(zoomed, m_mapSize.x, lineStep, dotStep);
    SetPenColour(GraticuleColour);
    // Dots outside the window are skipped (they would be clipped).
    const double margin = dotStep + lineStep;
    // A coarse test that only saves work, with a margin of 11 degrees in a zoomed view; the exact
    // cut is left to the clip.
    auto visible = [&](double lat, double lon) {
        return lon >= lonMin - margin && lon <= lonMax + margin && lat >= latMin - margin && lat <= latMax + margin;
    };
    // Meridians from -180 to 180 dotted from pole to pole, then parallels
    // from -90 to 90 dotted all the way round.
    for (const bool meridians : {true, false})
    {
        // Both ends are counted in the loops: steps of 10 degrees give 36 intervals and thus 37
        // meridians, with -180 and 180 on the two edges.
        const int lines = static_cast<int>((meridians ? 360.0 : 180.0) / lineStep);
        const int dots = static_cast<int>((meridians ? 180.0 : 360.0) / dotStep);
        for (int i = 0; i <= lines; ++i)
            for (int k = 0; k <= dots; ++k)
            {
                const double lon = -180.0 + (meridians ? i * lineStep : k * dotStep);
                const double lat = -90.0 + (meridians ? k * dotStep : i * lineStep);
                if (visible(lat, lon))
                    Dot(lat, lon);
            }
    }
}

void FlatMap::Dot(double lat, double lon)
{
    int column = 0, row = 0;
    // ToPixel takes the longitude first, the reverse of this class's own argument order.
    ToPixel(lon, lat, column, row);
    DotAtPixel(column, row);
}

// A line that starts and ends at the same pixel, drawn in the current pen colour.
void FlatMap::DotAtPixel(int column, int row)
{
    MoveToPixel(column, row);
    LineToPixel(column, row);
}

// The inverse of the scale set in DrawMap. On a whole-world picture 401 wide, column 0 is -180,
// column 200 is 0 and column 400 is 180.
void FlatMap::PixelToPosition(int column, int row, double& lat, double& lon) const
{
    // Index of the last column. For a picture one pixel wide it is 0, and the centre of the range
    // is taken instead of dividing by it.
    const int w1 = m_mapSize.x - 1;
    const int h1 = m_mapSize.y - 1;
    lon = (w1 > 0) ? column * (lonMax - lonMin) / w1 + lonMin : (lonMin + lonMax) / 2.0;
    lat = (h1 > 0) ? (h1 - row) * (latMax - latMin) / h1 + latMin : (latMin + latMax) / 2.0;
    // A pixel beside the picture gives the nearest position on its edge.
    lon = std::clamp(lon, std::min(lonMin, lonMax), std::max(lonMin, lonMax));
    // std::clamp needs its lower bound first, which min and max ensure whichever way the range
    // runs.
    lat = std::clamp(lat, std::min(latMin, latMax), std::max(latMin, latMax));
}

void FlatMap::DrawMarker(double lat, double lon, const wxColour& colour, const wxString& label, int type)
{
    // Folds by a single turn only: 190 becomes -170, but 600 would become 240 and stay outside.
    // The longitude must therefore come within a turn of the range; the end values themselves are
    // left alone.
    if (lon360)
    {
        if (lon > 360.0)
            lon -= 360.0;
        if (lon < 0.0)
            lon += 360.0;
    }
    else
    {
        if (lon > 180.0)
            lon -= 360.0;
        if (lon < -180.0)
            lon += 360.0;
    }
    SetPenColour(colour);
    int px = 0, py = 0;
    ToPixel(lon, lat, px, py);
    const int s = m_markerSize;
    // Leaves the drawing position at its second end, which the shapes below continue from with
    // LineToPixel.
    auto segment = [this](int c1, int r1, int c2, int r2) {
        MoveToPixel(c1, r1);
        LineToPixel(c2, r2);
    };
    switch (type)
    {
    case MarkerCross:
        segment(px - s, py + s, px + s, py - s);
        segment(px - s, py - s, px + s, py + s);
        break;
    case MarkerCircle:
        DrawEllipseBox(wxRect(px - s, py - s, 2 * s, 2 * s));
        break;
    case MarkerTriangle:
        // Rows grow downwards, so the flat side is on top and the tip points down.
        segment(px - s, py - s, px + s, py - s);
        LineToPixel(px, py + s);
        LineToPixel(px - s, py - s);
        break;
    case MarkerDot:
        DotAtPixel(px, py);
        break;
    case MarkerDiamond:
        LineToPixelWorld(lon, lat);
        break;
    case MarkerPlus:
        // The arms are twice as long as those of the cross.
        segment(px, py + 2 * s, px, py - 2 * s);
        segment(px - 2 * s, py, px + 2 * s, py);
        break;
    default:
        // Any type not named above gives a square with sides of 2 * s around the point.
        segment(px - s, py + s, px - s, py - s);
        LineToPixel(px + s, py - s);
        LineToPixel(px + s, py + s);
        LineToPixel(px - s, py + s);
        break;
    }
    // The shapes leave the position at their last stroke, so it is put back on the point for the
    // label and for whatever is drawn next.
    MoveTo(lon, lat);
    if (!label.empty())
        DrawText(label);
}

// Joins two points by a straight line on the map, taking the shorter way round. A line that
// crosses the map's edge is drawn in two parts, one at each side.
void FlatMap::DrawLine(double lat1, double lon1, double lat2, double lon2)
{
    if (!std::isfinite(lat1) || !std::isfinite(lon1) || !std::isfinite(lat2) || !std::isfinite(lon2))
        return;
    const double lo = lon360 ? 0.0 : -180.0;
    const double hi = lon360 ? 360.0 : 180.0;
    auto fold = [lo, hi](double& lon) {
        if (lon > hi)
            lon -= 360.0;
        if (lon < lo)
            lon += 360.0;
    };
    fold(lon1);
    fold(lon2);
    MoveTo(lon1, lat1);
    const double span = std::fabs(lon1 - lon2);
    const double mid = (lo + hi) / 2.0;
    // Two points exactly half a turn apart cross the edge only when they
    // lie on either side of the middle.
    const bool straddle = (lon1 < mid && lon2 > mid) || (lon2 < mid && lon1 > mid);
    // From 0 to 180 is half a turn without crossing the middle, so it is drawn directly; from -90
    // to 90 is half a turn too, but goes round over the edge.
    if (span < 180.0 || (span == 180.0 && !straddle))
    {
        LineTo(lon2, lat2);
        return;
    }
    // Points this far apart lie on either side of the middle, so one comparison tells which is the
    // eastern one.
    const bool firstEast = lon1 >= mid;
    const double eLat = firstEast ? lat1 : lat2;
    const double eLon = firstEast ? lon1 : lon2;
    const double vLat = firstEast ? lat2 : lat1;
    const double vLon = firstEast ? lon2 : lon1;
    // The western longitude is raised by a turn to measure the way over the edge. From 170 to -170
    // it is 190 - 170 = 20 degrees, of which 10 lie before the edge, so latitudes 10 and 20 meet
    // it at 15.
    const double across = vLon + 360.0 - eLon;
    const double edgeLat =
        (vLon == lo || across == 0.0) ? eLat : eLat + (hi - eLon) / across * (vLat - eLat);
    // Both branches start from the first point and end on the second, so the drawing position is
    // the same as after an undivided line.
    if (!firstEast)
    {
        LineTo(lo, edgeLat);
        MoveTo(hi, edgeLat);
        LineTo(eLon, eLat);
    }
    else
    {
        LineTo(hi, edgeLat);
        MoveTo(lo, edgeLat);
        LineTo(vLon, vLat);
    }
}

void FlatMap::DrawInPieces(int n, double lat1, double lon1, double distance, const PointAlong& pointAt)
{
    double lat = lat1, lon = lon1;
    for (int i = 1; i <= n; ++i)
    {
        double nextLat = 0.0, nextLon = 0.0;
        // Every piece is measured from the start of the line, not from the piece before, so
        // rounding errors do not add up.
        pointAt(i * distance / n, nextLat, nextLon);
        DrawLine(lat, lon, nextLat, nextLon);
        lat = nextLat;
        lon = nextLon;
    }
}

void FlatMap::DrawGeodesicLine(int n, double lat1, double lon1, double lat2, double lon2)
{
    if (n < 1)
        return;
    double azimuth1 = 0.0, azimuth2 = 0.0, distance = 0.0;
    // The inverse solution gives the starting azimuth and the length on the ellipsoid; the direct
    // one then finds the points along it. The azimuths at the far end are not used.
    CWorld::VincentyInverse(lat1, lon1, lat2, lon2, azimuth1, azimuth2, distance);
    DrawInPieces(n, lat1, lon1, distance, [&](double along, double& lat, double& lon) {
        double azimuth = 0.0;
        CWorld::VincentyDirect(lat1, lon1, azimuth1, along, lat, lon, azimuth);
    });
}

void FlatMap::DrawGreatCircleLine(int n, double lat1, double lon1, double lat2, double lon2)
{
    if (n < 1)
        return;
    const CWorld world;
    double bearing1 = 0.0, bearing2 = 0.0, distance = 0.0;
    // The same scheme as DrawGeodesicLine, with the great circle's starting bearing and length.
    world.GreatCircle(lat1, lon1, lat2, lon2, bearing1, bearing2, distance);
    DrawInPieces(n, lat1, lon1, distance, [&](double along, double& lat, double& lon) {
        double bearing = 0.0;
        world.GreatCircleDestination(lat1, lon1, bearing1, along, lat, lon, bearing);
    });
}

void FlatMap::JoinPoints(double lat1, double lon1, double lat2, double lon2, bool geodesic, bool curved)
{
    if (!curved)
    {
        DrawLine(lat1, lon1, lat2, lon2);
        return;
    }
    const double dLat = std::fabs(lat2 - lat1);
    const double dLon = std::fabs(lon2 - lon1);
    // Longer lines get more pieces to keep the curve smooth. The plain difference of longitudes is
    // enough here: 179 to -179 counts as 358 degrees and merely gets 100 pieces where 20 would do.
    const int n = (dLat < 2.0 && dLon < 2.0) ? 5 : (dLat < 10.0 && dLon < 10.0) ? 20 : 100;
    if (geodesic)
        DrawGeodesicLine(n, lat1, lon1, lat2, lon2);
    else
        DrawGreatCircleLine(n, lat1, lon1, lat2, lon2);
}

void FlatMap::DrawMapList(const MapList* list, bool geodesic, bool curved, int labelMode)
{
    if (!list || list->empty())
        return;
    // Set once for every label of the list, those of circles and markers alike.
    m_textHAlign = 0;
    m_textVAlign = 1;
    m_textAngle = 0;
    const MapPoint* previous = nullptr; // the run's last point
    for (auto it = list->begin(); it != list->end(); ++it)
    {
        const MapPoint& point = *it;
        if (point.drawType == MapPoint::TERMINATOR)
        {
            // The next point starts a new run and is not joined to this one.
            previous = nullptr;
            continue;
        }
        if (point.drawType == MapPoint::CIRCLE_POINT)
        {
            // Header (colour of the ring), centre (the circle's label), then
            // the ring up to the next terminator.
            previous = nullptr;
            SetPenColour(point.colour);
            // Each step forward is tested, so a list that breaks off inside a circle ends the
            // drawing instead of being read past its end.
            if (++it == list->end())
                return;
            const wxString label = it->label;
            if (++it == list->end())
                return;
            const MapPoint* ring = &*it;
            MoveTo(ring->longitude, ring->latitude);
            if (labelMode == 0 && !label.empty())
            {
                DrawText(label);
                MoveTo(ring->longitude, ring->latitude);
            }
            // Stops on the terminator, which the outer loop then steps over.
            for (++it; it != list->end() && it->drawType != MapPoint::TERMINATOR; ++it)
            {
                DrawLine(ring->latitude, ring->longitude, it->latitude, it->longitude);
                ring = &*it;
            }
            // Without this return the outer loop would advance an iterator that is already at the
            // end.
            if (it == list->end())
                return;
            continue;
        }
        // A line between two points takes the colour of the later one.
        SetPenColour(point.colour);
        if (previous)
            JoinPoints(previous->latitude, previous->longitude, point.latitude, point.longitude, geodesic,
                       curved);
        // Set before the marker is dealt with, as label mode 3 leaves the loop body early and the
        // next point must still be joined to this one.
        previous = &point;
        if (point.drawType == MapPoint::MARKED_POINT)
        {
            if (labelMode == 3)
                continue;
            // Modes 0 and 4 give a labelled point a square with its label, mode 2 a dot with its
            // label. A point without a label, or any other mode, gives a bare square. Mode 4 also
            // labels line vertices, with a dot.
            const bool labelled = !point.label.empty();
            if ((labelMode == 0 || labelMode == 4) && labelled)
                DrawMarker(point.latitude, point.longitude, point.colour, point.label, MarkerSquare);
            else if (labelMode == 2 && labelled)
                DrawMarker(point.latitude, point.longitude, point.colour, point.label, MarkerDot);
            else
                DrawMarker(point.latitude, point.longitude, point.colour, wxString(), MarkerSquare);
        }
        else if (point.drawType == MapPoint::LINE_VERTEX && labelMode == 4 && !point.label.empty())
            DrawMarker(point.latitude, point.longitude, point.colour, point.label, MarkerDot);
    }
}
