// Pixel testing of the plotting canvas: a PlotPanel of a given client size
// in a hidden frame, its back buffer as an image, and the buffer saved as a
// PNG to look at.
#pragma once

#include "PlotPanel.h"

#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <functional>

namespace canvastest
{
// A hidden frame holding one PlotPanel whose client area has the given
// size; the buffer is reset to that size. The frame is destroyed with the
// object.
class CanvasFrame
{
public:
    // make builds the canvas in the frame (a plain PlotPanel when empty).
    CanvasFrame(int width, int height, const std::function<PlotPanel*(wxWindow*)>& make = {});
    ~CanvasFrame();
    CanvasFrame(const CanvasFrame&) = delete;
    CanvasFrame& operator=(const CanvasFrame&) = delete;

    PlotPanel& Panel() { return *m_panel; }
    wxFrame& Frame() { return *m_frame; }
    // Gives the panel a new client size, whatever its minimum size (the
    // buffer is not reset).
    void Resize(int width, int height);

private:
    wxFrame* m_frame;
    PlotPanel* m_panel;
};

// Runs the toolkit's event loop for the given time, so that windows are
// mapped, painted and queued events handled.
void RunEventLoop(int milliseconds);

// A copy of the panel's back buffer (an invalid image without buffer).
wxImage BufferImage(PlotPanel& panel);
// The colour of one pixel of the image.
wxColour PixelAt(const wxImage& image, int x, int y);
// Number of pixels inside the rectangle (clipped to the image) for which
// the test holds.
int CountPixels(const wxImage& image, const wxRect& area, const std::function<bool(const wxColour&)>& test);
// Pixels inside the rectangle that differ from the colour.
int CountNot(const wxImage& image, const wxRect& area, const wxColour& colour);
// Bounding box of the pixels of the image that differ from the colour
// (empty when there are none).
wxRect InkBox(const wxImage& image, const wxColour& background, const wxRect& within = wxRect());
// The kept reference of a picture: tests/data/reference-images/<name>.png.
wxString ReferencePath(const wxString& name);
// Tells how the picture differs from the reference PNG at the path: empty
// when every pixel is the same; a missing or unreadable reference is a
// difference, named with its path.
wxString DifferenceFromFile(const wxImage& image, const wxString& referencePath);
// Tells how the picture differs from the expected one, named so in the
// message: empty when every pixel is the same.
wxString DifferenceFromImage(const wxImage& image, const wxImage& expected, const wxString& expectedName);
// DifferenceFromFile with the kept reference of the name.
wxString DifferenceFromReference(const wxImage& image, const wxString& name);
// True when the run is asked to write references
// (ZENVORA_UPDATE_REFERENCES=1, as "make update-references" sets it).
bool UpdatingReferences();
// Compares the picture with the reference at the path. A difference fails
// the running test, naming savedPath as the picture to look at; when the run
// writes references, the picture becomes the reference instead.
void CheckAgainstReference(const wxImage& image, const wxString& referencePath, const wxString& savedPath);
// Saves the buffer as <build>/test-images/<name>.png and returns the path.
// The picture must match its kept reference pixel for pixel
// (CheckAgainstReference).
wxString SaveBufferPng(PlotPanel& panel, const wxString& name);
// Saves the buffer as <build>/test-images/<name>.png to look at, with no
// kept reference (the test's own probes pin the picture); returns the path.
wxString SaveBufferPngToLookAt(PlotPanel& panel, const wxString& name);
// Raises a shown window, lets it paint and saves what the screen shows of it
// as <build>/test-images/<name>.png; returns the path, empty on failure.
wxString SaveWindowPng(wxWindow* window, const wxString& name);
} // namespace canvastest
