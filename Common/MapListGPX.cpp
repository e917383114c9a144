// GPX files: waypoints become single marked points, each route and each
// track segment one line. The file is walked tag by tag with the line-based
// tag scanner; only the elements below matter.
#include "MapList.h"

#include "StandardColours.h"
#include "TagLineReader.h"
#include "zwxFileCommon.h"

#include <cmath>

namespace
{
// Reads the number that follows an attribute mark such as lat=" in a tag;
// false when the mark is missing or the value is no usable coordinate.
bool AttributeNumber(const wxString& tag, const wxString& mark, double limit, double& value)
{
    const size_t at = tag.find(mark);
    if (at == wxString::npos)
        return false;
    // Only the value itself, up to its closing quote.
    const size_t start = at + mark.length();
    const size_t quote = tag.find('"', start);
    wxString text = tag.substr(start, quote == wxString::npos ? wxString::npos : quote - start);
    value = ParseDoubleToken(text, false);
    return std::isfinite(value) && std::fabs(value) <= limit;
}
} // namespace

bool MapList::LoadGPX(wxString path)
{
    StartLoad(path);
    TagLineReader reader(path);
    if (!reader.IsOpened())
    {
        OpenFailedMessage(path);
        return false;
    }
    wxTextInputStream& stream = reader.Stream();

    wxString buffer, tag;
    MapPoint point;
    bool havePoint = false; // the last point tag carried both coordinates
    bool inRoute = false;
    bool inWaypoint = false;
    bool gpxSeen = false;
    bool badTag = false;
    bool brokenTag = false; // a tag whose ">" is not on its line
    bool full = false;      // the list has no room for the next point
    const auto addPoint = [&] { full = !AppendPoint(point); };

    // The point of a rtept, trkpt or wpt tag.
    const auto startPoint = [&](int drawType) {
        double latitude = 0.0, longitude = 0.0;
        havePoint = AttributeNumber(tag, wxS("lat=\""), 90.0, latitude) &&
                    AttributeNumber(tag, wxS("lon=\""), 360.0, longitude);
        if (!havePoint)
            return;
        point = MapPoint();
        point.latitude = latitude;
        point.longitude = longitude;
        point.drawType = drawType;
        point.colour = m_currentColour;
        point.altitudeMode = m_altitudeMode;
    };

    const auto openTag = [&](const wxString& name) {
        if (name == wxS("gpx"))
        {
            gpxSeen = true;
        }
        else if (name == wxS("rte") || name == wxS("trk") || name == wxS("trkseg"))
        {
            inRoute = true;
            inWaypoint = false;
            m_currentColour = name == wxS("rte") ? Blue : Red;
            EndShape();
        }
        else if (name == wxS("rtept") || name == wxS("trkpt"))
        {
            inWaypoint = false;
            if (!inRoute)
                EndShape();
            inRoute = true;
            m_currentColour = name == wxS("rtept") ? Blue : Red;
            startPoint(MapPoint::LINE_VERTEX);
        }
        else if (name == wxS("wpt"))
        {
            m_currentColour = m_defaultColour;
            startPoint(MapPoint::MARKED_POINT);
            inWaypoint = havePoint;
        }
        else if (name == wxS("ele") && (inWaypoint || inRoute))
        {
            reader.Refill(buffer);
            ReadNonEmptyLine(buffer, stream);
            const double altitude = ParseDoubleToken(buffer, false);
            point.altitude = std::isfinite(altitude) ? altitude : 0.0;
            point.altitudeMode = m_altitudeMode;
        }
        else if (name == wxS("name") && (inWaypoint || inRoute))
        {
            const size_t next = buffer.find('<');
            wxString label = next == wxString::npos ? buffer : buffer.substr(0, next);
            buffer = next == wxString::npos ? wxString() : buffer.substr(next);
            point.label = label.Trim(true).Trim(false);
        }
    };

    const auto closeTag = [&](const wxString& name) {
        if (name == wxS("wpt"))
        {
            if (inWaypoint)
                addPoint();
            havePoint = false;
            inWaypoint = false;
            EndShape();
        }
        else if (name == wxS("rtept") || name == wxS("trkpt"))
        {
            if (inRoute && havePoint)
                addPoint();
            havePoint = false;
        }
        else if (name == wxS("rte") || name == wxS("trk"))
        {
            inRoute = false;
            EndShape();
        }
        else if (name == wxS("trkseg"))
        {
            EndShape();
        }
    };

    while (!full)
    {
        reader.Refill(buffer);
        bool atEnd = false;
        if (!ReadNextTag(buffer, tag, stream, atEnd))
        {
            if (buffer.empty())
                break; // the file is exhausted
            if (TagLineReader::DropTextBeforeTag(buffer))
                brokenTag = true;
            continue;
        }
        if (!TagLineReader::HandleTag(tag, openTag, closeTag))
        {
            badTag = true;
            break;
        }
    }
    EndShape();

    if (full)
        return FinishTagFile(path, false, false, false);
    return FinishTagFile(path, gpxSeen && !badTag, reader.HadReadError(), brokenTag);
}
