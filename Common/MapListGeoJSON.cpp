// GeoJSON map files (RFC 7946: Feature, FeatureCollection and the seven
// geometry objects). The whole file is parsed into a value tree, then walked
// in file order: points become marked points, lines and polygon rings runs of
// line vertices, each shape closed by a terminator. The first element that
// does not fit stops the load with a message naming what was wrong.
#include "MapList.h"

#include "RegularFile.h"
#include "wxJSONFile.h"
#include "zwxFileCommon.h"

#include <nlohmann/json.hpp>
#include <wx/ffile.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cmath>
#include <exception>

using nlohmann::json;

namespace
{
enum GeoJSONType
{
    kPoint = 0,
    kMultiPoint,
    kLineString,
    kMultiLineString,
    kPolygon,
    kMultiPolygon,
    kGeometryCollection,
    kFeature,
    kFeatureCollection
};

const wxString GeoJSONTypeNames[] = {"Point",           "MultiPoint", "LineString",
                                     "MultiLineString", "Polygon",    "MultiPolygon",
                                     "GeometryCollection", "Feature", "FeatureCollection"};

const char* const kInvalidJSON = "Invalid JSON file.";
const char* const kMissingType = "Invalid GeoJSON file: GeoJSON object missing \"type\" member.";
const char* const kInvalidPoint = "Invalid GeoJSON file: invalid Point coordinates format.";

// Frees the value trees of a load that ends in an exception (memory running
// out) without taking memory for it, as wxJSONFile::Release does.
class TreesReleasedOnError
{
public:
    TreesReleasedOnError(json* first, json* second) : m_trees{first, second} {}
    ~TreesReleasedOnError()
    {
        if (std::uncaught_exceptions() > m_exceptions)
            for (json* tree : m_trees)
                wxJSONFile::Release(*tree);
    }
    TreesReleasedOnError(const TreesReleasedOnError&) = delete;
    TreesReleasedOnError& operator=(const TreesReleasedOnError&) = delete;

private:
    json* m_trees[2];
    int m_exceptions = std::uncaught_exceptions();
};

wxString TypeText(const json& object)
{
    wxString text;
    wxJSONFile::GetString(object, "type", text);
    return text;
}

bool Has(const json& object, const char* member)
{
    return object.is_object() && object.contains(member);
}

// A GeoJSON object must be a JSON object with a "type" member; logs what is
// wrong otherwise.
bool IsTypedObject(const json& object)
{
    if (!object.is_object())
    {
        wxLogError(kInvalidJSON);
        return false;
    }
    if (!Has(object, "type"))
    {
        wxLogError(kMissingType);
        return false;
    }
    return true;
}

// A coordinate element as the library gives it; false when it is no number.
bool ReadNumber(const json& value, double& number)
{
    if (!value.is_number())
        return false;
    number = value.get<double>();
    return true;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case);
// other forms (rgb(), rgba(), colour names) through the toolkit's parser.
// The result is not valid when the text names no colour.
wxColour ColourFromText(const wxString& text)
{
    if (!text.StartsWith("#"))
    {
        wxColour colour;
        if (!wxTheColourDatabase && !text.StartsWith("rgb"))
            return colour; // names need the colour database of a GUI program
        colour.Set(text);
        return colour;
    }
    const wxString digits = text.substr(1);
    const size_t count = digits.length();
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return wxColour();
    wxString pairs; // one digit stands for the digit twice: F is FF
    for (const wxUniChar c : digits)
    {
        if (!wxIsxdigit(c))
            return wxColour();
        pairs << c;
        if (count <= 4)
            pairs << c;
    }
    int rgba[4] = {0, 0, 0, 255};
    const size_t channels = pairs.length() / 2;
    for (size_t channel = 0; channel < channels; ++channel)
        rgba[channel] = ParseHexByte(pairs);
    return wxColour(rgba[0], rgba[1], rgba[2], rgba[3]);
}
} // namespace

int MapList::GeoJSONTypeIndex(const wxString& name)
{
    for (int i = 0; i <= kFeatureCollection; ++i)
    {
        if (name == GeoJSONTypeNames[i])
            return i;
    }
    return -1;
}

wxColour MapList::GeoJSONColour(const json& object)
{
    if (!Has(object, "properties"))
        return wxColour();
    const json& properties = object["properties"];
    wxString text;
    wxJSONFile::GetString(properties, "stroke", text);
    if (text.empty())
        wxJSONFile::GetString(properties, "color", text);
    if (text.empty())
        return wxColour();
    return ColourFromText(text);
}

wxString MapList::GeoJSONLabel(const json& object)
{
    const auto firstText = [](const json& from) {
        wxString label;
        for (const char* member : {"name", "title", "description"})
        {
            wxJSONFile::GetString(from, member, label);
            if (!label.empty())
                break;
        }
        return label;
    };
    wxString label = firstText(object);
    if (label.empty() && Has(object, "properties"))
        label = firstText(object["properties"]);
    const size_t cut = label.find(wxS("/n"));
    if (cut != wxString::npos)
        label.erase(cut);
    StripTags(label);
    DecodeEntities(label);
    return label;
}

bool MapList::LoadGeoJSON(wxString path)
{
    StartLoad(path);
    bool result = false;
    {
        // The features of a collection are walked as the parser reads them,
        // so that the file's tree is never held whole. That walk is quiet:
        // the first feature that fails is kept and walked again, reporting,
        // once the whole file has parsed and the root is known to be a
        // FeatureCollection (a parse error anywhere is reported instead).
        bool featuresRead = true;
        json failedFeature;
        wxJSONFile::ElementReader features;
        features.member = "features";
        features.restart = [&] {
            clear();
            featuresRead = true;
            failedFeature = json();
        };
        features.element = [&](json& feature) {
            if (!featuresRead)
                return;
            wxLogNull quiet;
            featuresRead = LoadFeature(feature);
            if (!featuresRead)
                failedFeature = std::move(feature);
        };
        // Only a regular file is read, as by every text reader.
        wxFFile file;
        if (!RegularFile::Open(path, file))
        {
            OpenFailedMessage(path);
            return false;
        }
        // The whole file is held while it is parsed: a file larger than any
        // map (a disk image) is refused before a byte of it is read.
        wxFileOffset length = 0;
        {
            wxLogNull quiet;
            length = file.Length();
        }
        if (length > static_cast<wxFileOffset>(wxJSONFile::MaxBytes))
        {
            FileReadErrorMessage(path);
            return false;
        }
        wxFFileInputStream stream(file);
        json root;
        const TreesReleasedOnError trees{&root, &failedFeature};
        if (wxJSONFile::LoadFromFile(stream, root, features))
        {
            if (IsTypedObject(root))
            {
                const wxString type = TypeText(root);
                const int n = GeoJSONTypeIndex(type);
                if (n != kFeatureCollection)
                    clear(); // features of an object that is no collection are not read
                if (n == kFeatureCollection)
                {
                    if (!Has(root, "features"))
                        wxLogError("Invalid GeoJSON file: FeatureCollection object missing "
                                   "\"features\" member.");
                    else if (!root["features"].is_array())
                        wxLogError("Invalid GeoJSON file: \"features\" member is not array.");
                    else if (featuresRead)
                        result = true;
                    else
                        LoadFeature(failedFeature); // fails as before, now reporting
                }
                else if (n == kFeature)
                    result = LoadFeature(root);
                else if (n >= kPoint && n <= kGeometryCollection)
                    result = LoadGeometry(root, m_defaultColour, wxString());
                else
                    wxLogError("Invalid GeoJSON file: GeoJSON object has invalid type.\n%s\n",
                               QuotedForMessage(type));
            }
        }
    }
    // Like every map reader: false unless the file gave at least one point.
    if (!result || empty())
    {
        clear();
        return false;
    }
    return true;
}

bool MapList::LoadFeature(const json& feature)
{
    if (!IsTypedObject(feature))
        return false;
    const wxString type = TypeText(feature);
    if (type != GeoJSONTypeNames[kFeature])
    {
        wxLogError("Invalid GeoJSON file: Expected a feature object not %s.", QuotedForMessage(type));
        return false;
    }
    if (!Has(feature, "geometry"))
    {
        wxLogError("Invalid GeoJSON file: Feature object missing \"geometry\" member.");
        return false;
    }
    const json& geometry = feature["geometry"];
    if (geometry.is_null())
        return true;
    wxColour colour = GeoJSONColour(feature);
    if (!colour.IsOk())
        colour = m_defaultColour;
    const bool result = LoadGeometry(geometry, colour, GeoJSONLabel(feature));
    EndShape();
    return result;
}

bool MapList::LoadGeometry(const json& geometry, const wxColour& inheritedColour,
                           const wxString& inheritedLabel)
{
    if (!IsTypedObject(geometry))
        return false;
    const wxString type = TypeText(geometry);
    const int n = GeoJSONTypeIndex(type);
    if (n < kPoint || n > kGeometryCollection)
    {
        wxLogError("Invalid GeoJSON file: Geometry object has invalid type.\n%s\n", QuotedForMessage(type));
        return false;
    }
    const char* const member = n == kGeometryCollection ? "geometries" : "coordinates";
    if (!Has(geometry, member))
    {
        if (n == kGeometryCollection)
            wxLogError("Invalid GeoJSON file: GeometryCollection object missing \"geometries\" "
                       "member.");
        else
            wxLogError("Invalid GeoJSON file: Geometry object missing \"coordinates\" member.");
        return false;
    }
    const json& content = geometry[member];
    if (!content.is_array())
    {
        wxLogError("Invalid GeoJSON file: \"%s\" member is not array.", member);
        return false;
    }
    if (content.empty())
        return true;

    const wxColour own = GeoJSONColour(geometry);
    const wxColour& colour = own.IsOk() ? own : inheritedColour;
    const wxString ownLabel = GeoJSONLabel(geometry);
    const wxString& label = ownLabel.empty() ? inheritedLabel : ownLabel;

    if (n == kGeometryCollection)
    {
        bool result = true;
        for (const json& part : content)
        {
            result = LoadGeometry(part, colour, label);
            EndShape();
            if (!result)
                break;
        }
        return result;
    }
    const bool result = LoadCoordinates(content, n, colour, label);
    EndShape();
    return result;
}

bool MapList::LoadCoordinates(const json& coordinates, int typeIndex, const wxColour& colour,
                              const wxString& label)
{
    if (!coordinates.is_array())
        return coordinates.is_null();
    if (typeIndex > kMultiPolygon)
        return true;

    if (typeIndex <= kPoint)
    {
        // One position: longitude, latitude and an optional altitude.
        double longitude = MapPoint::TERMINATOR_POSITION;
        double latitude = MapPoint::TERMINATOR_POSITION;
        if (coordinates.size() < 2 || !ReadNumber(coordinates[0], longitude) ||
            !ReadNumber(coordinates[1], latitude) || !std::isfinite(longitude) ||
            !std::isfinite(latitude) || std::fabs(longitude) > 360.0 ||
            std::fabs(latitude) > 90.0)
        {
            wxLogError(kInvalidPoint);
            return false;
        }
        if (!HasRoomFor(2))
            return false;
        MapPoint& point = emplace_back(); // filled in place: the label is copied once
        point.latitude = latitude;
        point.longitude = longitude;
        double altitude = 0.0;
        if (coordinates.size() > 2 && ReadNumber(coordinates[2], altitude) &&
            std::isfinite(altitude))
            point.altitude = altitude;
        point.drawType = typeIndex == kPoint ? MapPoint::MARKED_POINT : MapPoint::LINE_VERTEX;
        point.label = label;
        point.colour = colour;
        point.altitudeMode = MapPoint::ALTITUDE_ABSOLUTE;
        return true;
    }

    int elementType = -1;
    const char* message = "Invalid GeoJSON file: invalid MultiLineString coordinates format.";
    switch (typeIndex)
    {
    case kMultiPoint:
        elementType = kPoint;
        message = "Invalid GeoJSON file: invalid MultiPoint coordinates format.";
        break;
    case kLineString:
        elementType = -1;
        message = "Invalid GeoJSON file: invalid LineString coordinates format.";
        break;
    case kMultiLineString:
    case kPolygon:
        elementType = kLineString;
        break;
    default: // MultiPolygon
        elementType = kPolygon;
        break;
    }

    bool result = true;
    for (const json& element : coordinates)
    {
        if (!element.is_array())
        {
            wxLogError(message);
            result = false;
            break;
        }
        if (element.empty())
            continue;
        result = LoadCoordinates(element, elementType, colour, label);
        if (typeIndex != kLineString)
            EndShape();
        if (!result)
            break;
    }
    if (typeIndex == kLineString)
        EndShape();
    return result;
}
