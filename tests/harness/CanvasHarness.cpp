/*
 * Draws a plotting panel inside a frame, copies its back buffer into an image and judges that
 * image by probing pixels or by comparing it with a stored PNG. Control runs from the panel
 * through the buffer copy to a file under the build folder, and from there to the comparison,
 * whose text result is empty on a match. That text becomes a test failure or, in an updating run,
 * the reason to replace the reference. Pictures of whole windows take another way: the event loop
 * is run by hand until the window settles, then an external command grabs the screen.
 */
#include "CanvasHarness.h"

#include "SafeFileWriter.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdio>

namespace canvastest
{
CanvasFrame::CanvasFrame(int width, int height, const std::function<PlotPanel*(wxWindow*)>& make)
    : m_frame(new wxFrame(nullptr, wxID_ANY, "canvas test", wxDefaultPosition, wxSize(width + 50, height + 50)))
{
    // The frame is the parent and so owns the panel; m_panel is only a borrowed pointer, valid
    // while the frame lives.
    m_panel = make ? make(m_frame) : new PlotPanel(m_frame);
    Resize(width, height);
    // Must follow Resize, which leaves the buffer as it was.
    m_panel->ResetBuffer();
}

CanvasFrame::~CanvasFrame()
{
    // Destroy puts off the deletion of a top-level window until events are handled, hence the
    // pumping right after it.
    m_frame->Destroy();
    testenv::PumpEvents();
}

void CanvasFrame::Resize(int width, int height)
{
    // Dropping the minimum size first keeps it from holding the panel larger than the size asked
    // for.
    m_panel->SetMinSize(wxDefaultSize);
    m_panel->Move(0, 0);
    m_panel->SetClientSize(width, height);
}

void RunEventLoop(int milliseconds)
{
    // A loop of its own is made active because the code may be called when no main loop is
    // running.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    wxStopWatch clock;
    do
    {
        // Dispatch waits for an event when none is queued, so Pending is asked first; otherwise
        // the time limit could be overrun. The body runs at least once, even for 0 milliseconds.
        while (loop.Pending())
            loop.Dispatch();
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    } while (clock.Time() < milliseconds);
}

wxImage BufferImage(PlotPanel& panel)
{
    if (!panel.m_dc || !panel.m_bitmap)
        return wxImage();
    // Flushes pending work of an emulated raster operation.
    const wxRasterOperationMode mode = panel.GetLogicalFunction();
    panel.SetLogicalFunction(mode);
    const wxSize size = panel.m_bitmap->GetSize();
    wxBitmap copy(size.x, size.y, 24);
    {
        // The inner scope ends the memory DC, and with it the selection of the bitmap, before the
        // bitmap is converted.
        wxMemoryDC target(copy);
        target.Blit(0, 0, size.x, size.y, panel.m_dc.get(), 0, 0, wxCOPY);
    }
    return copy.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    // A position outside the image gives an invalid colour, not a failure, so a probe must not
    // take it for a painted pixel.
    if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return wxColour();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

int CountPixels(const wxImage& image, const wxRect& area, const std::function<bool(const wxColour&)>& test)
{
    if (!image.IsOk())
        return 0;
    // Clipping keeps out-of-range positions, and their invalid colours, away from the test.
    const wxRect r = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int count = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (test(PixelAt(image, x, y)))
                ++count;
    return count;
}

int CountNot(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    return CountPixels(image, area, [&](const wxColour& c) { return c != colour; });
}

wxRect InkBox(const wxImage& image, const wxColour& background, const wxRect& within)
{
    if (!image.IsOk())
        return wxRect();
    const wxRect all(0, 0, image.GetWidth(), image.GetHeight());
    const wxRect r = within.IsEmpty() ? all : within.Intersect(all);
    // The box starts inside out, so the first ink pixel sets all four edges. For a 100x50 image
    // left is 100 and right is -1; a single pixel at (3, 4) makes both 3, giving a width of 3 - 3
    // + 1 = 1. If right stays below left, no ink was found.
    int left = r.GetRight() + 1, right = r.x - 1, top = r.GetBottom() + 1, bottom = r.y - 1;
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x)
            if (PixelAt(image, x, y) != background)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return wxRect();
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}

namespace
{
wxString TestImagePath(const wxString& name)
{
    const wxString folder = wxString(ZENVORA_BINARY_DIR) + "/test-images";
    // The full flag creates missing parents and accepts a folder that exists already.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder + "/" + name + ".png";
}
} // namespace

wxString ReferencePath(const wxString& name)
{
    return testenv::TestDataPath("reference-images/" + name + ".png");
}

wxString DifferenceFromImage(const wxImage& image, const wxImage& expected, const wxString& expectedName)
{
    if (!image.IsOk())
        return "no picture to compare with " + expectedName;
    if (!expected.IsOk())
        return "no " + expectedName + " to compare with";
    // Sizes must agree before the raw data is read, since one pair of loops walks both arrays.
    if (expected.GetSize() != image.GetSize())
        return wxString::Format("%s is %dx%d, the picture %dx%d", expectedName, expected.GetWidth(),
                                expected.GetHeight(), image.GetWidth(), image.GetHeight());
    const unsigned char* a = expected.GetData();
    const unsigned char* b = image.GetData();
    int differing = 0;
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x, a += 3, b += 3)
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
            {
                ++differing;
                // The first differing pixel starts the box and later ones stretch it: differences
                // at (3, 4) and (5, 4) are reported as 2 pixels within 3x1 at (3, 4).
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
            }
    if (differing == 0)
        return wxString();
    return wxString::Format("%d pixels differ from %s, within %dx%d at (%d, %d)", differing, expectedName, box.width,
                            box.height, box.x, box.y);
}

wxString DifferenceFromFile(const wxImage& image, const wxString& reference)
{
    // Tested apart from decoding, so that a missing reference and a damaged one give different
    // messages.
    if (!wxFileName::FileExists(reference))
        return "there is no reference " + reference;
    wxImage kept;
    if (!kept.LoadFile(reference, wxBITMAP_TYPE_PNG) || !kept.IsOk())
        return "the reference " + reference + " cannot be decoded";
    return DifferenceFromImage(image, kept, reference);
}

wxString DifferenceFromReference(const wxImage& image, const wxString& name)
{
    return DifferenceFromFile(image, ReferencePath(name));
}

bool UpdatingReferences()
{
    wxString value;
    // Just the value 1 counts; with any other, differences go on failing the test.
    return wxGetEnv("ZENVORA_UPDATE_REFERENCES", &value) && value == "1";
}

void CheckAgainstReference(const wxImage& image, const wxString& reference, const wxString& savedPath)
{
    // A missing reference is a difference too, so an updating run also creates new ones, while a
    // matching reference is never rewritten.
    const wxString difference = DifferenceFromFile(image, reference);
    if (difference.empty())
        return;
    if (UpdatingReferences())
    {
        // The old reference stays unless the whole new one was written.
        if (SafeFileWriter::WriteImage(image, reference, wxBITMAP_TYPE_PNG) != FileWriteResult::Written)
            ADD_FAILURE() << "Keeping picture " << savedPath.utf8_string() << ": cannot write "
                          << reference.utf8_string();
        else
            std::printf("Kept %s as the new reference (%s)\n", static_cast<const char*>(reference.utf8_str()),
                        static_cast<const char*>(difference.utf8_str()));
        return;
    }
    // ADD_FAILURE does not end the test, so the caller carries on and later pictures are still
    // checked.
    ADD_FAILURE() << "Saved picture " << savedPath.utf8_string() << ": " << difference.utf8_string()
                  << " (where the change is intended, run \"make update-references\" and look at what changed)";
}

wxString SaveBufferPng(PlotPanel& panel, const wxString& name)
{
    const wxString path = TestImagePath(name);
    const wxImage image = BufferImage(panel);
    // Saved before the check, so that the picture named in a failure message is there to look at.
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    CheckAgainstReference(image, ReferencePath(name), path);
    return path;
}

wxString SaveBufferPngToLookAt(PlotPanel& panel, const wxString& name)
{
    const wxString path = TestImagePath(name);
    BufferImage(panel).SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

wxString SaveWindowPng(wxWindow* window, const wxString& name)
{
    const wxString path = TestImagePath(name);
    // An old picture must go first, or the existence test at the end could take it for the new
    // one.
    if (wxFileName::FileExists(path))
        wxRemoveFile(path);
    window->Raise();
    window->Refresh();
    RunEventLoop(300);
    // A window that refits or re-centres itself may still be moving on a
    // loaded machine: wait until its place on the screen stays put.
    wxRect r = window->GetScreenRect();
    // At most 20 rounds of 100 ms, so a window that never rests delays the test by about two
    // seconds, not for ever.
    for (int i = 0; i < 20; ++i)
    {
        RunEventLoop(100);
        const wxRect now = window->GetScreenRect();
        if (now == r)
            break;
        r = now;
    }
    // Without NODISABLE a synchronous run disables every window while it
    // lasts, and controls that draw a disabled look would be pictured so.
    const wxString command =
        wxString::Format("import -window root -crop %dx%d+%d+%d png:", r.width, r.height, r.x, r.y) + path;
    if (wxExecute(command, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0 || !wxFileName::FileExists(path))
        return wxString();
    return path;
}
} // namespace canvastest
