// Map lists: the point model, the reading state, the dispatch by extension
// and the program's own maplist text format.
#include "MapList.h"

#include "CWorld.h"
#include "LoadGuard.h"
#include "StandardColours.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include <wx/log.h>

#include <cmath>
#include <cstdlib>

// wxWidgets reads this as pairs of a description and its patterns split by bars, so a new format
// needs its own pair and its pattern in the first entry as well.
const wxString MapList::OpenWildcard =
    "All Recognised Files|*.maplist.txt;*.maplist;*.txt;*.csv;*.gpx;*.kml;*.json;*.geojson;*.amg|"
    "MapList Files (*.maplist)|*.maplist.txt;*.maplist|Text Files (*.txt)|*.txt|"
    "Comma Separated (*.csv)|*.csv|GPS eXchange Format (*.gpx)|*.gpx|"
    "Keyhole Markup Format (*.kml)|*.kml|GeoJSON Format (*.json)|*.json;*.geojson|"
    "AMG List Format (*.amg)|*.amg|All Files (*.*)|*||";
const wxString MapList::DefaultExt = "maplist";

namespace
{
// A set of characters, not a separator string: tabs, blanks and commas may be mixed freely between
// the fields of a line.
const wxString kEdgeChars = "\t ,";

// True when the whole text is one finite number (leading white space allowed,
// nothing after it, no overflow); "." is the decimal point in every locale.
bool ConvertsAsNumber(const wxString& text, double& value)
{
    // A local takes the conversion so that the caller's value stays untouched when the text is no
    // number.
    double v = 0.0;
    if (!text.ToCDouble(&v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Forces a parsed number into 0..255 by dropping the sign and then capping: -20 gives 20 and 300
// gives 255.
int ColourComponent(int value)
{
    // Widened before the sign is dropped, because the magnitude of the smallest int does not fit
    // in an int.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    return static_cast<int>(magnitude > 255 ? 255 : magnitude);
}
} // namespace

// A list fed directly through AddFromString starts with line vertices, while StartLoad switches to
// marked points before a file is read.
MapList::MapList()
    : m_defaultColour(White),
      m_currentColour(White),
      m_drawType(MapPoint::LINE_VERTEX),
      m_startNewShape(false),
      m_closeAfterEachPoint(false),
      m_spokeMode(false),
      m_circleRadius(0.0),
      m_amgDatum(0),
      m_altitudeMode(MapPoint::ALTITUDE_ABSOLUTE)
{
}

MapList::~MapList()
{
    Clear();
}

// Differs from the inherited clear() only in emptying the file name too; neither touches the
// reading state.
void MapList::Clear()
{
    clear();
    m_fileName.clear();
}

// The AMG datum is not reset here; LoadAMGFile sets it itself. The path must not refer to
// m_fileName, which Clear() empties before the assignment; the loaders pass their own by-value
// copy.
void MapList::StartLoad(const wxString& path)
{
    m_hubPoint = MapPoint();
    m_closeAfterEachPoint = false;
    m_spokeMode = false;
    m_startNewShape = true;
    m_drawType = MapPoint::MARKED_POINT;
    m_altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
    m_circleRadius = 0.0;
    m_currentColour = m_defaultColour;
    Clear();
    m_fileName = path;
}

bool MapList::LoadFile(wxString path)
{
    // The clean-up uses the list's own clear(), so the file name survives a failed load.
    return LoadGuard::Run(path, [&] { return ReadFile(path); }, [&] { clear(); });
}

bool MapList::ReadFile(const wxString& path)
{
    m_currentColour = m_defaultColour;
    // Extensions in either letter case ("x.GPX" is a GPX file).
    const wxString ext = GetFileExt(path).Lower();
    if (ext == "amg")
        return LoadAMGFile(path);
    if (ext == "gpx")
        return LoadGPX(path);
    if (ext == "kml")
        return LoadKML(path);
    if (ext == "json" || ext == "geojson")
        return LoadGeoJSON(path);

    // Any other extension, or none, is read as maplist text.
    StartLoad(path);
    TextFileReader reader(path);
    if (!reader.IsOpened())
    {
        OpenFailedMessage(path);
        return false;
    }
    return ReadTextLines(reader, false);
}

// Both line parsers return true to stop after an error they have logged. Any failure drops the
// points read so far, so a caller gets a whole file or an empty list. A file holding only commands
// also returns false, but without a message.
bool MapList::ReadTextLines(TextFileReader& reader, bool amg)
{
    bool stop = false;
    wxString line;
    while (!stop && reader.ReadLine(line))
        stop = amg ? AddFromAMGString(line, reader) : AddFromString(line);
    // The last shape often has no empty line after it, so it is closed here. On an empty list this
    // adds nothing, which keeps the empty() test below valid.
    EndShape();
    if (!stop && reader.HadReadError())
    {
        FileReadErrorMessage(m_fileName);
        stop = true;
    }
    if (empty() || stop)
    {
        clear();
        return false;
    }
    return true;
}

// Calling this twice in a row adds one terminator, so commands and placements can call it freely.
// It does not check MaxPoints; room for the terminator is reserved when the point is placed.
void MapList::EndShape()
{
    if (empty())
        return;
    const MapPoint& last = back();
    if (last.drawType == MapPoint::TERMINATOR || last.latitude <= -900.0)
        return;
    // Built once, on the first call that needs it, then copied for each shape end.
    static const MapPoint terminator = [] {
        MapPoint end;
        end.latitude = MapPoint::TERMINATOR_POSITION;
        end.longitude = MapPoint::TERMINATOR_POSITION;
        end.altitude = MapPoint::NO_ALTITUDE;
        end.drawType = MapPoint::TERMINATOR;
        end.colour = White;
        end.altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
        return end;
    }();
    push_back(terminator); // shares the colour's data: nothing to allocate but the entry
}

// Adds a header, the centre and 361 ring points, 363 entries in all, then a terminator. The caller
// must have checked the room first.
void MapList::AddCircle(double latitude, double longitude, double radiusKm, const wxColour& colour,
                        const wxString& label, double altitude, int altitudeMode)
{
    EndShape();
    // Written as a negation so that NaN is refused too. The shape before has already been ended by
    // then.
    if (!(radiusKm > 0.0))
        return;
    // Only the ring calculation uses the folded value; the centre keeps the longitude as given.
    // One turn is enough for the accepted range of -360 to 360: 350 becomes -10 and -200 becomes
    // 160.
    double folded = longitude;
    if (folded > 180.0)
        folded -= 360.0;
    if (folded < -180.0)
        folded += 360.0;

    // The header carries the radius in its latitude field, so it must not be treated as a
    // position.
    MapPoint point;
    point.latitude = radiusKm;
    point.longitude = 0.0;
    point.altitude = MapPoint::NO_ALTITUDE;
    point.drawType = MapPoint::CIRCLE_POINT;
    point.colour = colour;
    point.altitudeMode = altitudeMode;
    push_back(point); // header

    point.latitude = latitude;
    point.longitude = longitude;
    point.altitude = altitude;
    point.label = label;
    push_back(point); // centre

    // Azimuths 0 and 360 are both stored, so the ring closes on its starting point. Only the last
    // ring point repeats the label.
    for (int azimuth = 0; azimuth <= 360; ++azimuth)
    {
        double lat2 = 0.0, lon2 = 0.0, backAzimuth = 0.0;
        CWorld::VincentyDirect(latitude, folded, azimuth, radiusKm, lat2, lon2, backAzimuth);
        point.latitude = lat2;
        point.longitude = lon2;
        point.label = azimuth == 360 ? label : wxString();
        push_back(point);
    }
    EndShape();
}

// Room is checked for the whole group before anything is added, so a refusal never leaves half a
// spoke or circle behind.
bool MapList::PlacePoint(const MapPoint& point)
{
    // The most points one placement adds: a range circle with a terminator
    // before and after it.
    if (!HasRoomFor(m_spokeMode ? 3 : m_drawType == MapPoint::CIRCLE_POINT ? 365 : 2))
        return false;
    if (m_spokeMode)
    {
        // The first point becomes the hub and stands alone; each later one is stored as a separate
        // line from the hub. Points A, B, C give the runs A, A-B and A-C.
        if (m_startNewShape)
        {
            m_hubPoint = point;
            m_startNewShape = false;
            push_back(m_hubPoint);
        }
        else
        {
            push_back(m_hubPoint);
            push_back(point);
        }
        EndShape();
    }
    else if (m_drawType == MapPoint::CIRCLE_POINT)
    {
        EndShape();
        AddCircle(point.latitude, point.longitude, m_circleRadius, point.colour, point.label,
                  point.altitude, m_altitudeMode);
        EndShape();
    }
    else
    {
        // Plain points collect in one run until something ends the shape; after an L command each
        // is closed at once.
        push_back(point);
        if (m_closeAfterEachPoint)
            EndShape();
    }
    return true;
}

// With 999998 entries, two more still fit; with 999999 they do not.
bool MapList::HasRoomFor(size_t adds) const
{
    if (size() + adds <= MaxPoints)
        return true;
    wxLogError("Invalid file format.\n\nThe map would hold more than %d points (a range circle "
               "makes 363).\n%s\nTerminating file load.\n",
               static_cast<int>(MaxPoints), PathForMessage(m_fileName));
    return false;
}

bool MapList::AppendPoint(const MapPoint& point)
{
    if (!HasRoomFor(2))
        return false;
    push_back(point);
    return true;
}

// With a comma as sep, "120,Camp" gives altitude 120 and leaves "Camp". On failure the altitude
// keeps the value it came with.
bool MapList::TakeAltitude(wxString& text, wxUniChar sep, double& altitude)
{
    TrimLeftChars(text, kEdgeChars);
    if (text.empty())
        return false;
    const wxString token = NextToken(text, sep);
    double value = 0.0;
    if (!token.empty() && ConvertsAsNumber(token, value))
    {
        altitude = value;
        return true;
    }
    // The token is put back because it is the start of the label. If it was the whole text, a
    // trailing sep is added, and the callers trim the edge characters afterwards.
    text = token + wxString(sep) + text;
    return false;
}

void MapList::DecodeEntities(wxString& text)
{
    if (text.find('&') == wxString::npos)
        return;
    text.Replace(wxS("&amp;"), wxS("&"));
    text.Replace(wxS("&nbsp;"), wxS(" "));
    text.Replace(wxS("&lt;"), wxS("<"));
    text.Replace(wxS("&gt;"), wxS(">"));
}

// A read error outranks everything, even points already read. A broken tag is mentioned only when
// nothing usable came out. LoadGPX passes false for all three flags when the list is full, as that
// has already been logged.
bool MapList::FinishTagFile(const wxString& path, bool usable, bool readError, bool brokenTag)
{
    if (readError)
    {
        FileReadErrorMessage(path);
        clear();
        return false;
    }
    if (usable && !empty())
        return true;
    clear();
    if (brokenTag)
        wxLogError("No usable data found in file:\n%s\nA tag is broken over two lines.\n"
                   "Terminating file load.\n",
                   PathForMessage(path));
    return false;
}

// The line is trimmed in place, and ApplyCommand depends on that: it looks at the first character
// and needs one to exist. A row of bare commas counts as empty.
bool MapList::EmptyLineEndsShape(wxString& line)
{
    TrimLeftChars(line, kEdgeChars);
    TrimRightChars(line, kEdgeChars);
    if (!line.empty())
        return false;
    EndShape();
    // In spoke mode the next point becomes a new hub.
    m_startNewShape = true;
    return true;
}

// The first character alone decides, in either case, so a coordinate line must begin with
// something other than these letters.
bool MapList::ApplyCommand(const wxString& line)
{
    switch (static_cast<wxChar>(wxToupper(line[0].GetValue())))
    {
    case '/':
    case ';':
        return true;
    // A and H put the points before and after them in separate runs but leave m_startNewShape
    // alone, so a spoke group keeps its hub.
    case 'A':
        m_altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
        EndShape();
        return true;
    case 'C':
    {
        // Parsing eats the text, hence the copy. "C 300,-20,0" gives red 255, green 20, blue 0.
        // The shape is not ended, so one run may hold several colours.
        wxString text = line;
        TrimLeftChars(text, "\t ,Cc");
        const int red = ColourComponent(ParseIntToken(text));
        const int green = ColourComponent(ParseIntToken(text));
        const int blue = ColourComponent(ParseIntToken(text));
        m_currentColour = wxColour(red, green, blue, 255);
        return true;
    }
    case 'H':
        m_altitudeMode = MapPoint::ALTITUDE_RELATIVE_TO_GROUND;
        EndShape();
        return true;
    case 'L':
        m_drawType = MapPoint::MARKED_POINT;
        m_closeAfterEachPoint = true;
        m_spokeMode = false;
        EndShape();
        m_startNewShape = true;
        return true;
    // Unlike L, this leaves the points in a common run, and it adds no terminator of its own.
    case 'P':
        m_drawType = MapPoint::MARKED_POINT;
        m_closeAfterEachPoint = false;
        m_spokeMode = false;
        m_startNewShape = true;
        return true;
    case 'R':
    {
        wxString text = line;
        TrimLeftChars(text, "\t ,Rr");
        m_circleRadius = ParseDoubleToken(text, false);
        // A radius that is not a finite positive number draws no circles.
        if (!std::isfinite(m_circleRadius))
            m_circleRadius = 0.0;
        // Without a positive radius the draw type stays as it was. After "R 5", a line "R 0"
        // therefore leaves circle drawing on with radius 0, and places add no points until L, P,
        // S, W or a new radius.
        if (m_circleRadius > 0.0)
        {
            m_drawType = MapPoint::CIRCLE_POINT;
            m_closeAfterEachPoint = false;
        }
        m_spokeMode = false;
        m_startNewShape = true;
        EndShape();
        return true;
    }
    case 'S':
        m_drawType = MapPoint::MARKED_POINT;
        m_closeAfterEachPoint = false;
        m_spokeMode = true;
        EndShape();
        m_startNewShape = true;
        return true;
    case 'W':
        m_drawType = MapPoint::LINE_VERTEX;
        m_closeAfterEachPoint = false;
        m_spokeMode = false;
        m_startNewShape = true;
        return true;
    default:
        return false;
    }
}

// False covers every line that was dealt with, including empty lines and commands; only bad
// coordinates or a full list return true.
bool MapList::AddFromString(wxString line)
{
    if (EmptyLineEndsShape(line) || ApplyCommand(line))
        return false;

    // Kept for the error message, since the parsing below consumes the line.
    const wxString copy = line;
    MapPoint point;
    point.altitudeMode = m_altitudeMode;
    point.latitude = ParseDoubleToken(line, true);
    TrimLeftChars(line, kEdgeChars);
    point.longitude = ParseDoubleToken(line, false);
    // For "-33.5,151.2,120,Camp" the third field is taken as the altitude; for "-33.5,151.2,Camp"
    // it stays in the line and becomes the label.
    if (!line.empty())
    {
        const wxUniChar sep = line[0];
        TakeAltitude(line, sep, point.altitude);
    }
    TrimLeftChars(line, kEdgeChars);
    TrimRightChars(line, kEdgeChars);
    // An unquoted label is the entire rest of the line, inner commas included.
    if (!line.empty() && line[0] == '"')
        point.label = NextToken(line, ',');
    else
        point.label = line;
    point.drawType = m_drawType;
    point.colour = m_currentColour;

    // NaN would pass both range comparisons, so finiteness is tested separately. Longitudes up to
    // 360 either way allow for files that count from 0 to 360.
    if (!std::isfinite(point.latitude) || !std::isfinite(point.longitude) ||
        std::fabs(point.latitude) > 90.0 || std::fabs(point.longitude) > 360.0)
    {
        wxLogError("Invalid file format.\n\nLatitude or Longitude value out of range.\n%s\n"
                   "Terminating file load.\n",
                   QuotedForMessage(copy));
        return true;
    }
    // Inverted because PlacePoint returns true on success, while true here stops the load.
    return !PlacePoint(point);
}
