// A map list: the points of a user's map file (maplist text, CSV, AMG grid
// list, GPX, KML or GeoJSON) in file order, as runs separated by terminators.
//
// The readers live in MapList.cpp (maplist text and dispatch), MapListAMG.cpp,
// MapListGPX.cpp, MapListKML.cpp and MapListGeoJSON.cpp.
#pragma once

#include "MapPoint.h"

#include <nlohmann/json_fwd.hpp>
#include <wx/colour.h>
#include <wx/string.h>

#include <list>

class TextFileReader;

class MapList : public std::list<MapPoint>
{
public:
    // Open-file filter of every map file the program reads ("All Files" is
    // "*", so that files without an extension are offered), and its default
    // extension.
    static const wxString OpenWildcard;
    static const wxString DefaultExt;

    // No real map holds more points than this; every reader refuses a file
    // that would (each range circle makes 363 points), before memory runs
    // out.
    static constexpr size_t MaxPoints = 1000000;

    MapList();
    virtual ~MapList();

    // Replaces the contents with the points of the file, choosing the reader
    // by the extension (exact case: "amg", "gpx", "kml", "json", "geojson";
    // anything else is maplist text). True when at least one point was read;
    // the reader reports its own errors. Memory running out while the file
    // is read empties the list and is reported as a read error.
    bool LoadFile(wxString path);

    // Applies one maplist line to the list and the reading state; true when
    // the line is invalid and loading must stop.
    bool AddFromString(wxString line);

    // Appends a terminator unless the list is empty or already ends with one.
    void EndShape();

    // Appends one range circle (see MapPoint::CIRCLE_POINT).
    void AddCircle(double latitude, double longitude, double radiusKm, const wxColour& colour,
                   const wxString& label, double altitude, int altitudeMode);

    // Removes every point and empties the file name.
    void Clear();

    // AMG grid lists.
    bool LoadAMGFile(wxString path);
    // May read up to three further lines from the reader (multi-line records).
    bool AddFromAMGString(wxString line, TextFileReader& reader);

    // GPX and KML.
    bool LoadGPX(wxString path);
    bool LoadKML(wxString path);

    // GeoJSON.
    bool LoadGeoJSON(wxString path);
    bool LoadFeature(const nlohmann::json& feature);
    bool LoadGeometry(const nlohmann::json& geometry, const wxColour& colour, const wxString& label);
    // typeIndex: -1 (one position of a line) to 5 (MultiPolygon).
    bool LoadCoordinates(const nlohmann::json& coordinates, int typeIndex, const wxColour& colour,
                         const wxString& label);
    // Index 0..8 of the GeoJSON type name ("Point" ... "FeatureCollection"), or -1.
    static int GeoJSONTypeIndex(const wxString& name);
    // The colour named by the object's properties ("stroke", else "color");
    // not valid when none is usable.
    static wxColour GeoJSONColour(const nlohmann::json& object);
    // The object's label ("name", "title", "description", own members first,
    // then its properties), tags removed and four entities decoded.
    static wxString GeoJSONLabel(const nlohmann::json& object);

    const wxString& GetFileName() const { return m_fileName; }
    const wxColour& GetDefaultColour() const { return m_defaultColour; }

private:
    // LoadFile without its guard against memory running out.
    bool ReadFile(const wxString& path);
    // Resets the reading state, clears the list and sets the file name.
    void StartLoad(const wxString& path);
    // Reads an opened maplist or AMG text file line by line.
    bool ReadTextLines(TextFileReader& reader, bool amg);
    // Applies a command line (first character after trimming); false when the
    // line is no command.
    bool ApplyCommand(const wxString& line);
    // Places a new point by the reading state (spoke group, range circle or
    // plain point). False, with the error logged and nothing added, when the
    // list would pass MaxPoints.
    bool PlacePoint(const MapPoint& point);
    // True when adds more entries keep the list within MaxPoints; otherwise
    // logs that the load stops there and returns false.
    bool HasRoomFor(size_t adds) const;
    // Appends the point when it and a terminator after it keep the list
    // within MaxPoints; otherwise logs that the load stops there and returns
    // false.
    bool AppendPoint(const MapPoint& point);
    // Takes an optional altitude off the front of the text after a number
    // (sep: the character that followed it); a token that is no number is put
    // back. True when an altitude was taken.
    static bool TakeAltitude(wxString& text, wxUniChar sep, double& altitude);
    // Replaces "&amp;", "&nbsp;", "&lt;" and "&gt;", in that order.
    static void DecodeEntities(wxString& text);
    // The result of a GPX or KML load: true when the file was usable, read
    // without error and gave points; otherwise the list is emptied, and a
    // file that gave nothing while a tag was broken over two lines is
    // reported.
    bool FinishTagFile(const wxString& path, bool usable, bool readError, bool brokenTag);
    // Trims "\t ," from both ends of a maplist or AMG line; an empty line
    // ends the current shape. True for an empty line.
    bool EmptyLineEndsShape(wxString& line);

    wxString m_fileName;
    wxColour m_defaultColour;
    wxColour m_currentColour;
    int m_drawType;
    bool m_startNewShape;
    bool m_closeAfterEachPoint;
    bool m_spokeMode;
    double m_circleRadius;
    MapPoint m_hubPoint;
    int m_amgDatum;
    int m_altitudeMode;
};
