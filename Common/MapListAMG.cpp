// AMG grid lists: maplist text whose places are given as Australian Map Grid
// zone, easting and northing, converted to WGS-84 latitude and longitude.
#include "MapList.h"

#include "CWorld.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include <wx/log.h>

#include <cmath>

namespace
{
const wxString kEdgeChars = "\t ,";

// Handed to CWorld unchanged as the datum argument, so the numbers must agree with what it
// expects.
constexpr int kDatumAMG66 = 0;
constexpr int kDatumAMG84 = 1;
constexpr int kDatumMGA94 = 2;

// The next line of a multi-line record, leading "\t ," removed; empty at the
// end of the file.
wxString NextRecordLine(TextFileReader& reader)
{
    wxString line;
    // The result is not checked, so a blank line and the end of the file look alike to the caller.
    reader.ReadLine(line);
    TrimLeftChars(line, kEdgeChars);
    return line;
}

void MissingDataMessage()
{
    wxLogError("Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n");
}
} // namespace

bool MapList::LoadAMGFile(wxString path)
{
    StartLoad(path);
    // Applies until the first D line, and keeps a datum chosen in an earlier file from carrying
    // over.
    m_amgDatum = kDatumMGA94;
    TextFileReader reader(path);
    if (!reader.IsOpened())
    {
        OpenFailedMessage(path);
        return false;
    }
    return ReadTextLines(reader, true);
}

// A record is either one line (zone, easting, northing, optional altitude, label) or a zone alone
// on its line with the rest on the following lines. D is tested before the shared commands, which
// do not know it.
bool MapList::AddFromAMGString(wxString line, TextFileReader& reader)
{
    if (EmptyLineEndsShape(line))
        return false;
    if (wxToupper(line[0].GetValue()) == 'D')
    {
        const wxString copy = line;
        TrimLeftChars(line, "\t ,Dd");
        switch (ParseIntToken(line))
        {
        case 66:
            m_amgDatum = kDatumAMG66;
            return false;
        case 84:
            m_amgDatum = kDatumAMG84;
            return false;
        case 94:
            m_amgDatum = kDatumMGA94;
            return false;
        default:
            wxLogError("Invalid Datum Command.\n\n%s\nValid values 66, 84 or 94 only.\n"
                       "Terminating file load.\n",
                       QuotedForMessage(copy));
            return true;
        }
    }
    if (ApplyCommand(line))
        return false;

    MapPoint point;
    TrimLeftChars(line, kEdgeChars);
    const int zone = ParseIntToken(line);
    TrimLeftChars(line, kEdgeChars);
    // Nothing after the zone marks the multi-line form. With "56" alone, the easting, northing and
    // label may each take a line, which makes the three further reads.
    const bool multiLine = line.empty();
    if (multiLine)
        line = NextRecordLine(reader);

    const double easting = ParseDoubleToken(line, true);
    TrimLeftChars(line, kEdgeChars);
    // The northing may share the easting's line in both forms. Only the multi-line form may fetch
    // another line for it; a one-line record that ends here is an error.
    if (line.empty())
    {
        if (!multiLine)
        {
            MissingDataMessage();
            return true;
        }
        line = NextRecordLine(reader);
        if (line.empty())
        {
            MissingDataMessage();
            return true;
        }
    }
    const double northing = ParseDoubleToken(line, false);

    // Only the one-line form can carry an altitude, and the altitude mode is set only when one was
    // found.
    if (!multiLine && !line.empty())
    {
        const wxUniChar sep = line[0];
        if (TakeAltitude(line, sep, point.altitude))
            point.altitudeMode = m_altitudeMode;
    }
    TrimLeftChars(line, kEdgeChars);
    // Replaces whatever followed the northing. The label line is always consumed, even when blank,
    // so an unnamed record needs an empty line there unless the file ends.
    if (multiLine)
        line = NextRecordLine(reader);
    TrimRightChars(line, kEdgeChars);
    point.label = line;
    point.drawType = m_drawType;
    point.colour = m_currentColour;

    // Returns true so that the callers can log and stop the load in one statement.
    const auto invalid = [] {
        wxLogError("Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n");
        return true;
    };
    // The negated comparisons also catch NaN, and the finiteness tests catch infinity.
    if (zone < 0 || !(easting >= 0.0) || !(northing >= 0.0) || !std::isfinite(easting) ||
        !std::isfinite(northing))
        return invalid();

    // The grid conversion gives a position on the file's own datum. AMG66 and AMG84 need the
    // second step to reach WGS-84; an MGA94 position is used as it is.
    CWorld::AMGToLatLon(zone, easting, northing, point.latitude, point.longitude, m_amgDatum);
    if (m_amgDatum != kDatumMGA94)
        CWorld::DatumToWGS84(point.latitude, point.longitude, point.latitude, point.longitude,
                             m_amgDatum);
    // Grid values far outside any zone give no position at all.
    if (!std::isfinite(point.latitude) || !std::isfinite(point.longitude))
        return invalid();

    // PlacePoint reports success as true, the reverse of this method's result.
    return !PlacePoint(point);
}
