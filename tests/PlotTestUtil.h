// Shared set-up of the sky-plot tests: a main window whose canvas has a
// fixed buffer size, plain colours that are easy to tell apart, and pixel
// probes in the plot's own mapping.
#pragma once

#include "CanvasHarness.h"
#include "MainFrameFixture.h"
#include "PlotPanel.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>

class PlotTest : public MainFrameTest
{
protected:
    static inline const wxColour kTrack{255, 0, 0};
    static inline const wxColour kMarks{255, 0, 255};
    static inline const wxColour kTimeLabels{0, 0, 255};
    static inline const wxColour kHorizon{95, 67, 46};
    static inline const wxColour kSky{164, 214, 228};
    static inline const wxColour kWhite{255, 255, 255};

    // A window with a canvas of width x height pixels, no background
    // picture, and the plots' colours set to the ones above.
    void Prepare(int width, int height, bool zenith)
    {
        MakeFrame();
        ASSERT_NE(frame->plotPanel, nullptr);
        frame->plotPanel->SetClientSize(width, height);
        frame->plotPanel->ResetBuffer();
        ASSERT_EQ(frame->plotPanel->m_maxX, width - 1);
        frame->ScaleFonts();
        frame->plot.backType = BackgroundNone;
        frame->plot.zenithView = zenith;
        frame->plot.colours[ColourTrack] = kTrack;
        frame->plot.colours[ColourNorthMarks] = kMarks;
        frame->plot.colours[ColourTimeLabels] = kTimeLabels;
        frame->plot.colours[ColourHorizon] = kHorizon;
        frame->plot.colours[ColourPolarBackground] = kSky;
        frame->plot.colours[ColourBackground] = kWhite;
        frame->plot.antennaLimits = false;
        frame->plot.showHorizon = true;
        frame->plot.showHorizonLabels = false;
        frame->plot.showTimeLabels = true;
        frame->azElTrack.Clear();
        frame->azElLabels.Clear();
        frame->horizon.clear();
        frame->track.hasPoints = false;
        // A fixed track window, so that the saved pictures do not depend on
        // the clock.
        frame->track.start = wxDateTime(1, wxDateTime::Jun, 2020, 12, 0, 0).MakeFromUTC();
        frame->track.end = frame->track.start + wxTimeSpan::Hours(1);
    }

    // Redraws and returns the buffer.
    wxImage Draw()
    {
        frame->Redraw();
        return canvastest::BufferImage(*frame->plotPanel);
    }

    PlotPanel& Panel() { return *frame->plotPanel; }

    // The pixel of (azimuth, elevation) in the mapping the last plot left.
    wxPoint At(double azimuth, double elevation)
    {
        wxPoint p;
        Panel().ToPixel(azimuth, elevation, p.x, p.y);
        return p;
    }

    // A square of the given half-size around the pixel of the point.
    wxRect Around(double azimuth, double elevation, int half)
    {
        const wxPoint p = At(azimuth, elevation);
        return wxRect(p.x - half, p.y - half, 2 * half + 1, 2 * half + 1);
    }

    // The rectangle between two points of the mapping.
    wxRect Between(double az1, double el1, double az2, double el2)
    {
        const wxPoint a = At(az1, el1), b = At(az2, el2);
        return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)), wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    }

    static bool Dark(const wxColour& c)
    {
        return c.IsOk() && c.Red() < 100 && c.Green() < 100 && c.Blue() < 100;
    }

    static int Count(const wxImage& image, const wxRect& area, const wxColour& colour)
    {
        return canvastest::CountPixels(image, area, [&](const wxColour& c) { return c == colour; });
    }

    // Pixels of the rectangle that differ between the two pictures.
    static int Changed(const wxImage& a, const wxImage& b, const wxRect& area)
    {
        int n = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                if (canvastest::PixelAt(a, x, y) != canvastest::PixelAt(b, x, y))
                    ++n;
        return n;
    }

    // A pass at constant elevation from az1 to az2 in steps of 0.5 degrees,
    // after a separator when the track already has points.
    void AddPass(double az1, double az2, double elevation)
    {
        std::vector<AzElPoint>& points = frame->azElTrack.points;
        if (!points.empty())
            points.push_back(AzElPoint{0.0, -90.0});
        for (double a = az1; a <= az2 + 1e-9; a += 0.5)
            points.push_back(AzElPoint{a, elevation});
        frame->track.hasPoints = true;
    }

    void AddHorizonPoint(double azimuth, double elevation, const wxString& label = wxString())
    {
        HorizonPoint point;
        point.azimuth = azimuth;
        point.elevation = elevation;
        point.label = label;
        frame->horizon.push_back(point);
    }

    void AddLabel(double azimuth, double elevation, const wxString& text)
    {
        AzElLabel row;
        row.azimuth = azimuth;
        row.elevation = elevation;
        row.timeText = text;
        frame->azElLabels.rows.push_back(row);
    }

    // The site's latitude, with the hemisphere it gives.
    void SetLatitude(double latitude)
    {
        frame->site.latitude = latitude;
        frame->site.north = latitude >= 0.0;
    }

    // A line up the chart at the azimuth between the two elevations: a
    // column of pixels (at the azimuth's or next to it) that all differ
    // between the two pictures.
    bool ChangedColumn(const wxImage& a, const wxImage& b, double azimuth, double el1, double el2)
    {
        const wxPoint top = At(azimuth, std::max(el1, el2)), bottom = At(azimuth, std::min(el1, el2));
        const int rows = bottom.y - top.y + 1;
        for (int x = top.x - 1; x <= top.x + 1; ++x)
            if (Changed(a, b, wxRect(x, top.y, 1, rows)) == rows)
                return true;
        return false;
    }

    // The antenna limits' hatching at the azimuth, between the plain picture
    // and the one with limits: none at 45 degrees; at 5 and 85 degrees
    // hatching exactly where they lie outside the elevation limits. Returns
    // whether the azimuth is open at 45 degrees.
    bool OpenOnlyBetweenElevations(const wxImage& plain, const wxImage& image, double az, double lower, double upper)
    {
        for (const double el : {5.0, 85.0})
        {
            const int changed = Changed(plain, image, Around(az, el, 4));
            if (el < lower || el > upper)
                EXPECT_GT(changed, 5) << "hatched at " << az << "," << el;
            else
                EXPECT_EQ(changed, 0) << "open at " << az << "," << el;
        }
        return Changed(plain, image, Around(az, 45, 4)) == 0;
    }

    void SetLimits(double left, double right, double lower, double upper)
    {
        frame->plot.antennaLimits = true;
        frame->plot.showAntennaLimits = true;
        frame->plot.antAzLeft = left;
        frame->plot.antAzRight = right;
        frame->plot.antElLower = lower;
        frame->plot.antElUpper = upper;
    }
};
