// KML files: placemarks with points, lines and polygon rings, coloured by
// shared or inline styles. The file is walked tag by tag with the line-based
// tag scanner, twice: the first reading collects the shared styles, so that a
// placemark may use a style defined further down the file; the second
// collects them again and builds the points.
#include "MapList.h"

#include "KMLStyle.h"
#include "TagLineReader.h"
#include "zwxFileCommon.h"

#include <cmath>
#include <memory>

namespace
{
// Value of the id attribute of a tag; empty when it has none.
wxString IdAttribute(const wxString& tag)
{
    // The match is four characters long, so at + 3 below keeps the opening quote as the first
    // character of the text handed to NextToken.
    const size_t at = tag.find(wxS("id=\""));
    if (at == wxString::npos)
        return wxString();
    wxString text = tag.substr(at + 3);
    return NextToken(text, '"');
}

// Both limits are inclusive. Longitudes up to 360 either way pass, so files counting 0 to 360 work
// as well as those counting -180 to 180. NaN and infinity fail.
bool UsablePosition(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
           std::fabs(longitude) <= 360.0;
}

// Working state of one load.
struct KMLReadState
{
    // Text read but not yet consumed. The tag scanner and the lambdas of LoadKML all take from its
    // front, so each must leave it at the first character it did not use.
    wxString buffer;
    wxString tag;
    // Template for the next point: it is filled in piece by piece and appended, then reused, so
    // whatever is not reset carries over to the following point.
    MapPoint point;
    // Colours in force now. A placemark's points copy them when its coordinates are read, so a
    // style has to come before the geometry it colours.
    wxColour lineColour, labelColour, polygonColour;
    wxString styleId, styleReference;
    bool inPlacemark = false, inPoint = false, inLine = false;
    bool inStyle = false, inLineStyle = false, inLabelStyle = false, inPolyStyle = false;
    // normalPair is true from a key holding "normal" until the next styleUrl has been taken.
    bool inStyleMap = false, normalPair = false;
    bool altitudeModeGiven = false;
    bool kmlSeen = false, bad = false;
    bool brokenTag = false; // a tag whose ">" is not on its line
    bool secondReading = false;
    bool full = false; // the list has no room for the next point
    KMLStyleList styles;
};
} // namespace

bool MapList::LoadKML(wxString path)
{
    StartLoad(path);
    auto reader = std::make_unique<TagLineReader>(path, true);
    if (!reader->IsOpened())
    {
        OpenFailedMessage(path);
        return false;
    }

    KMLReadState s;
    s.point.drawType = MapPoint::MARKED_POINT;
    s.lineColour = s.labelColour = s.polygonColour = m_defaultColour;
    wxString& buffer = s.buffer;

    // Reads lines until the buffer holds the element's text; false (and bad
    // when required) when the file ended first.
    const auto readValue = [&](bool required) {
        reader->Refill(buffer);
        ReadNonEmptyLine(buffer, reader->Stream());
        if (buffer.empty() && required)
            s.bad = true;
        return !buffer.empty();
    };

    // A refused point sets full, which ends both the coordinate loop and the tag loop.
    const auto addPoint = [&] {
        s.full = !AppendPoint(s.point);
        return !s.full;
    };

    // A style without an id cannot be referred to, so it is dropped. For a StyleMap the target is
    // the id its normal pair points to.
    const auto storeStyle = [&] {
        if (s.styleId.empty())
            return;
        KMLStyle style;
        style.id = s.styleId;
        style.target = s.styleReference;
        style.lineColour = s.lineColour;
        style.labelColour = s.labelColour;
        style.polygonColour = s.polygonColour;
        s.styles.Add(style);
    };

    const auto readLabel = [&]() -> wxString {
        wxString label;
        // Plain text ends at the next tag: "Home</name>" gives "Home" and leaves "</name>" for the
        // tag scanner.
        const size_t open = buffer.find('<');
        if (open != wxString::npos && open > 0)
        {
            label = buffer.substr(0, open);
            buffer.erase(0, open);
        }
        else if (open == 0)
        {
            const size_t mark = buffer.find(wxS("<![CDATA["));
            if (mark == wxString::npos)
                return wxString();
            // Nine characters is the length of the CDATA opening. The text may start on a later
            // line, hence the second readValue.
            buffer.erase(0, mark + 9);
            if (!readValue(true))
                return wxString();
            const size_t close = buffer.find(wxS("]]>"));
            if (close == wxString::npos)
            {
                label = buffer;
                buffer.clear();
            }
            else
            {
                label = buffer.substr(0, close);
                buffer.erase(0, close + 3);
            }
            // Tags go before entities are decoded; the other way round, an escaped "&lt;b&gt;"
            // would turn into a tag and be removed from the label.
            StripTags(label);
            DecodeEntities(label);
        }
        return label.Trim(true).Trim(false);
    };

    // Longitude and latitude of a tuple at the front of the buffer; the
    // character after the latitude stays.
    const auto readTuple = [&] {
        s.point.longitude = ParseDoubleToken(buffer, true);
        s.point.latitude = ParseDoubleToken(buffer, false);
        // The point is reused for each tuple, so without this reset a tuple lacking an altitude
        // would keep that of the one before.
        s.point.altitude = MapPoint::NO_ALTITUDE;
        s.point.altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
        // The third number is consumed even when it is not wanted, so that the next tuple starts
        // in the right place. In "11.5,48.1,520" the 520 is stored only if the placemark gave an
        // altitude mode that uses it.
        if (!buffer.empty() && buffer[0] == ',')
        {
            buffer.erase(0, 1);
            const double altitude = ParseDoubleToken(buffer, false);
            if (s.altitudeModeGiven && std::isfinite(altitude))
            {
                s.point.altitude = altitude;
                s.point.altitudeMode = m_altitudeMode;
            }
        }
        return UsablePosition(s.point.latitude, s.point.longitude);
    };

    // Names are compared with lower-case literals, although KML writes Placemark or LineString, so
    // they must arrive here in lower case.
    const auto openTag = [&](const wxString& name) {
        if (name == wxS("kml"))
        {
            s.kmlSeen = true;
        }
        else if (name == wxS("placemark"))
        {
            // Closes a run left open by anything before this placemark, so that two placemarks
            // never join into one line.
            EndShape();
            s.inPlacemark = true;
            // A new point also drops the previous placemark's label.
            s.point = MapPoint();
            s.point.drawType = MapPoint::MARKED_POINT;
            s.lineColour = s.labelColour = s.polygonColour = m_defaultColour;
            s.altitudeModeGiven = false;
        }
        else if (name == wxS("point"))
        {
            EndShape();
            s.inPoint = true;
            s.point.drawType = MapPoint::MARKED_POINT;
            s.point.latitude = s.point.longitude = 0.0;
            s.point.altitude = MapPoint::NO_ALTITUDE;
            s.point.altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
        }
        else if (name == wxS("linestring") || name == wxS("linearring"))
        {
            // Rings are read like line strings, so each boundary of a polygon, outer or inner,
            // becomes a run of its own.
            s.inLine = true;
            s.point.drawType = MapPoint::LINE_VERTEX;
            s.point.latitude = s.point.longitude = 0.0;
        }
        else if (name == wxS("linestyle"))
        {
            s.inLineStyle = true;
        }
        else if (name == wxS("labelstyle"))
        {
            s.inLabelStyle = true;
        }
        else if (name == wxS("polystyle"))
        {
            s.inPolyStyle = true;
        }
        else if (name == wxS("style"))
        {
            s.styleId.clear();
            s.styleReference.clear();
            // A style inside a placemark is inline: it is not stored, and its colours apply
            // directly to the coordinates that follow.
            s.inStyle = !s.inPlacemark && !s.inStyleMap;
            if (s.inStyle)
                s.styleId = IdAttribute(s.tag);
        }
        else if (name == wxS("stylemap"))
        {
            s.inStyleMap = true;
            s.normalPair = false;
            s.styleReference.clear();
            s.styleId = IdAttribute(s.tag);
        }
        else if (name == wxS("key"))
        {
            if (s.inStyleMap)
            {
                readValue(false);
                s.normalPair = buffer.Contains(wxS("normal"));
            }
        }
        else if (name == wxS("styleurl"))
        {
            // Of a StyleMap only the normal pair counts; the URL of another pair, such as
            // highlight, is passed over.
            if (s.inStyleMap && !s.normalPair)
                return;
            s.styleReference.clear();
            s.normalPair = false;
            // Only references within the same file, which start with "#", are followed. Others
            // leave the reference empty and the colours as they were.
            if (!readValue(true) || buffer[0] != '#')
                return;
            // In "#red</styleUrl>" the end is found at 4, so three characters from position 1 give
            // "red".
            const size_t end = buffer.find_first_of(wxS("\t <"), 1);
            s.styleReference = buffer.substr(1, end == wxString::npos ? wxString::npos : end - 1);
            KMLStyle style;
            if (s.secondReading && s.inPlacemark && s.styles.FindStyle(s.styleReference, style))
            {
                s.lineColour = style.lineColour;
                s.labelColour = style.labelColour;
                s.polygonColour = style.polygonColour;
            }
        }
        else if (name == wxS("altitudemode"))
        {
            readValue(false);
            // Any other mode, such as clampToGround, leaves altitudeModeGiven false, and readTuple
            // then ignores the altitudes.
            m_altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
            s.altitudeModeGiven = false;
            if (buffer.Contains(wxS("absolute")))
            {
                s.altitudeModeGiven = true;
            }
            else if (buffer.Contains(wxS("relativeToGround")))
            {
                s.altitudeModeGiven = true;
                m_altitudeMode = MapPoint::ALTITUDE_RELATIVE_TO_GROUND;
            }
        }
        else if (name == wxS("color"))
        {
            if (!readValue(true))
                return;
            // KML orders the bytes alpha, blue, green, red, and each call takes its digits off the
            // front: "7f0000ff" is red 255 with alpha 127. The calls must stay in this order.
            const int alpha = ParseHexByte(buffer);
            const int blue = ParseHexByte(buffer);
            const int green = ParseHexByte(buffer);
            const int red = ParseHexByte(buffer);
            const wxColour colour(red & 0xFF, green & 0xFF, blue & 0xFF, alpha & 0xFF);
            if (s.inLineStyle)
                s.lineColour = colour;
            else if (s.inLabelStyle)
                s.labelColour = colour;
            else if (s.inPolyStyle)
                s.polygonColour = colour;
        }
        else if (name == wxS("name"))
        {
            // Names of documents and folders are ignored. The label is copied when a point is
            // appended, so a name placed after the geometry does not reach it.
            if (s.inPlacemark && readValue(true))
                s.point.label = readLabel();
        }
        else if (name == wxS("coordinates") && s.inPlacemark && s.inPoint)
        {
            if (!readValue(true))
                return;
            // The tuple is parsed in both readings to move the buffer on, but a point is added
            // only in the second.
            const bool usable = readTuple();
            s.point.colour = s.labelColour;
            s.point.drawType = MapPoint::MARKED_POINT;
            if (s.secondReading && usable)
                addPoint();
        }
        else if (name == wxS("coordinates") && s.inPlacemark && s.inLine)
        {
            while (!s.full)
            {
                // The list of tuples ends at the closing tag. The end of the file also stops it,
                // without marking the file bad here.
                if (!readValue(false) || buffer[0] == '<')
                    break;
                const bool usable = readTuple();
                s.point.colour = s.lineColour;
                s.point.drawType = MapPoint::LINE_VERTEX;
                // Only the first vertex added carries the label. A vertex with an unusable
                // position is skipped, and the label waits for the next one.
                if (s.secondReading && usable && addPoint())
                    s.point.label.clear();
            }
        }
        else if (name.StartsWith(wxS("!")))
        {
            // A ">" inside a comment or CDATA section ends the scanned tag early; the rest is
            // skipped so that markup in it is not taken for real elements.
            if (s.tag.Contains(wxS("<![CDATA")) && !s.tag.Contains(wxS("]]>")))
                SkipToText(buffer, reader->Stream(), wxS("]]>"));
            else if (s.tag.Contains(wxS("<!--")) && !s.tag.Contains(wxS("-->")))
                SkipToText(buffer, reader->Stream(), wxS("-->"));
        }
    };

    const auto closeTag = [&](const wxString& name) {
        if (name == wxS("placemark"))
        {
            s.inPlacemark = false;
            EndShape();
            s.altitudeModeGiven = false;
            // The mode is a member of the list, not part of the working state, so it is reset here
            // to keep it from the next placemark.
            m_altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
            s.styleReference.clear();
        }
        else if (name == wxS("point"))
        {
            s.inPoint = false;
            EndShape();
        }
        else if (name == wxS("linestring") || name == wxS("linearring"))
        {
            s.inLine = false;
            EndShape();
        }
        else if (name == wxS("linestyle"))
        {
            s.inLineStyle = false;
        }
        else if (name == wxS("labelstyle"))
        {
            s.inLabelStyle = false;
        }
        else if (name == wxS("polystyle"))
        {
            s.inPolyStyle = false;
        }
        else if (name == wxS("style"))
        {
            if (s.inStyle)
            {
                storeStyle();
                // Back to the defaults, so that a later shared style giving only a line colour
                // does not store this one's label and polygon colours.
                s.lineColour = s.labelColour = s.polygonColour = m_defaultColour;
            }
            // The inner flags are cleared too, in case a LineStyle, LabelStyle or PolyStyle was
            // not closed.
            s.inStyle = s.inLineStyle = s.inLabelStyle = s.inPolyStyle = false;
            if (!s.inStyleMap)
            {
                s.styleId.clear();
                s.styleReference.clear();
            }
        }
        else if (name == wxS("stylemap"))
        {
            storeStyle();
            s.normalPair = false;
            s.inStyleMap = false;
            s.styleId.clear();
            s.styleReference.clear();
        }
    };

    bool readError = false;
    for (int reading = 0; reading < 2 && !s.bad; ++reading)
    {
        if (reading == 1)
        {
            if (!reader->Rewind())
            {
                readError = true;
                break;
            }
            s.secondReading = true;
            // Text left from the end of the first reading must not come before the first line of
            // the second.
            buffer.clear();
        }
        while (!s.full)
        {
            reader->Refill(buffer);
            bool atEnd = false;
            // False means no complete tag was found: either nothing is left, or the buffer holds
            // text, a comment or a tag that runs past its line.
            if (!ReadNextTag(buffer, s.tag, reader->Stream(), atEnd))
            {
                if (buffer.empty())
                    break; // the file is exhausted
                // CDATA and comments are tried first: they may span lines by right and would
                // otherwise count as broken tags.
                if (buffer[0] == '<' && buffer.Contains(wxS("<![CDATA")))
                {
                    SkipToText(buffer, reader->Stream(), wxS("]]>"));
                }
                else if (buffer[0] == '<' && buffer.Contains(wxS("<!--")))
                {
                    SkipToText(buffer, reader->Stream(), wxS("-->"));
                }
                else if (TagLineReader::DropTextBeforeTag(buffer))
                {
                    s.brokenTag = true;
                }
                continue;
            }
            if (!TagLineReader::HandleTag(s.tag, openTag, closeTag))
            {
                s.bad = true;
                break;
            }
        }
        // Ends a run still open when the reading stops before its closing tag.
        EndShape();
        readError = readError || reader->HadReadError();
    }

    // A list that ran out of room does not count as a good file, but neither a read error nor a
    // broken tag is given as the cause.
    if (s.full)
        return FinishTagFile(path, false, false, false);
    // A file in which no kml tag was seen is not accepted, even if its placemarks could be read.
    return FinishTagFile(path, s.kmlSeen && !s.bad, readError, s.brokenTag);
}
