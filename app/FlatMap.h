// FlatMap: the world-map view of the site picker. A PlotPanel whose world
// coordinates are longitude across and latitude up, in degrees, on a plate
// carrée map: the whole world from the built-in low-resolution picture or
// from the high-resolution map (scaled to the view), or a 1:1 window of the
// high-resolution map (zoomed). Over the picture it draws the equator, an
// optional dotted graticule, and overlays in latitude and longitude:
// markers with labels, lines that wrap at the date line, lines subdivided
// along the earth's surface and whole map lists.
//
// Both pictures are whole-world equirectangular images: with an image d
// pixels wide and e high, longitude lon lies at column (lon + 180)(d - 1)/360
// and latitude lat at row (e - 1) - (lat + 90)(e - 1)/180.
//
// Calling order: set showGrid, call SetZoomWindow (at least once), DrawMap,
// then the overlays. Every DrawMap recreates the buffer at the client size,
// so overlays are drawn again after each one.
#pragma once

#include "PlotPanel.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class MapList;

class FlatMap : public PlotPanel
{
public:
    // Marker shapes of DrawMarker (any other value draws a square).
    enum MarkerType
    {
        MarkerSquare = 0,
        MarkerCross = 1,
        MarkerCircle = 2,
        MarkerTriangle = 3,
        MarkerDot = 4,
        MarkerDiamond = 5,
        MarkerPlus = 6
    };

    // The view with the built-in map "defaultmap", a sunken border, and a
    // client area of at least 640 x 320 pixels (the built-in map 1:1).
    explicit FlatMap(wxWindow* parent);
    ~FlatMap() override;

    // Client size of the built-in map, shown 1:1.
    static constexpr int DefaultClientWidth = 640;
    static constexpr int DefaultClientHeight = 320;

    // Gives the view the minimum size whose client area is clientWidth by
    // clientWidth / 2 (the border is measured, not assumed).
    void SetMinClientWidth(int clientWidth);

    // Marker of that type and colour at (lat, lon), with the label (when not
    // empty) at the marker in the current text alignment.
    virtual void DrawMarker(double lat, double lon, const wxColour& colour, const wxString& label, int type);
    // The whole map list (null or empty: nothing): polylines in each point's
    // colour, joined straight or (curved) along the geodesic or the great
    // circle; markers and labels by labelMode (0 labelled squares and circle
    // labels, 1 unlabelled squares, 2 labelled dots, 3 no markers, 4 labelled
    // squares and labelled dots at plain line points); range circles.
    virtual void DrawMapList(const MapList* list, bool geodesic, bool curved, int labelMode);
    // A straight segment on the map, split at the map edge when it crosses
    // the date line.
    virtual void DrawLine(double lat1, double lon1, double lat2, double lon2);

    // Redraws the picture, the equator and the graticule into the buffer and
    // asks for a repaint.
    void DrawMap();
    // In: whether a zoomed view is wanted and its centre; out: whether the
    // view is zoomed and the centre of the window actually shown (0, 0 when
    // not zoomed). Draws nothing.
    void SetZoomWindow(bool& zoom, double& lat, double& lon);
    // Shortens the rectangle (the client area at 0, 0) so that the picture
    // keeps its shape; zoomed, the window is shown 1:1.
    void FitToImageAspect(wxRect& rect) const;
    // The position under a pixel of the view, by the mapping of the last
    // DrawMap; a pixel outside the picture gives the nearest edge position.
    void PixelToPosition(int column, int row, double& lat, double& lon) const;

    // The path between two points as n pieces (n < 1: nothing), along the
    // WGS-84 geodesic or the spherical great circle.
    void DrawGeodesicLine(int n, double lat1, double lon1, double lat2, double lon2);
    void DrawGreatCircleLine(int n, double lat1, double lon1, double lat2, double lon2);

    // Graticule spacing and dot pitch (degrees) for a picture W pixels wide.
    static void GraticuleSteps(bool zoomedView, int width, double& lineStep, double& dotStep);

    bool lon360 = false;   // DrawMarker and DrawLine take longitudes in 0..360
    double lonMin = 0.0;   // world window of the picture
    double lonMax = 1.0;
    double latMin = 0.0;
    double latMax = 1.0;
    bool showEquator = true;
    wxBitmap defaultMap;                 // the built-in 640 x 320 world map
    const wxBitmap* hiresMap = nullptr;  // owned by the dialog; never deleted here
    bool zoomed = false;
    bool showGrid = false;
    wxRect zoomWindow;                   // pixels of hiresMap shown while zoomed

private:
    // The high-resolution map when it can be shown (loaded, at least 2 x 2).
    const wxBitmap* UsableHiresMap() const;
    // The picture shown unzoomed: the usable high-resolution map, else the
    // built-in one; null when neither is valid.
    const wxBitmap* WholeWorldImage() const;
    void DrawGraticule();
    // One pixel of the pen at the position.
    void Dot(double lat, double lon);
    void DotAtPixel(int column, int row);
    // The path from (lat1, lon1) as n straight pieces between the points
    // that pointAt gives at equal steps of the distance (km).
    using PointAlong = std::function<void(double along, double& lat, double& lon)>;
    void DrawInPieces(int n, double lat1, double lon1, double distance, const PointAlong& pointAt);
    // Joins two map-list points by the chosen kind of line.
    void JoinPoints(double lat1, double lon1, double lat2, double lon2, bool geodesic, bool curved);

    wxSize m_mapSize; // the picture's size at the last DrawMap (W x H)
};
