/*
 * Builds the table of times, azimuths and elevations from one propagation run, and turns it into a
 * CSV file or hands it to the HTML and PDF writers. Calculate fills rows and name, and
 * ChooseAndSaveFile then asks for a path and picks the writer by extension. The rows keep
 * unrounded angles; rounding happens only as text is made, in AzimuthText and FormatFixed. The
 * site is not stored, so a save needs the same latitude as the calculation, because its sign
 * selects the azimuth range.
 */
#include "LEOAzElLabels.h"

#include "AppServices.h"
#include "AzElTrack.h"
#include "Norad.h"
#include "NumberFormat.h"
#include "ReportText.h"
#include "SafeFileWriter.h"
#include "SatOrbit.h"
#include "zwxFileCommon.h"

#include <cmath>

#include <wx/datetime.h>
#include <wx/log.h>

namespace
{
const wxString AzElWildcard = "Comma Separated (*.csv)|*.csv|Text Files (*.txt)|*.txt|"
                              "HTML Format (*.htm)|*.htm|PDF Format (*.pdf)|*.pdf||";
const wxString AzElDialogTitle = "Select AzEl Output File Name...";

// A CSV field between double quotes; quotes inside are doubled, controls
// replaced.
wxString Quoted(const wxString& text)
{
    // Doubling keeps an inner quote from ending the field: A "B" is written as "A ""B""".
    wxString field = ReplaceControlChars(text);
    field.Replace("\"", "\"\"");
    return "\"" + field + "\"";
}
} // namespace

// False with an empty table is a normal state: it also occurs when a valid run never brings the
// satellite above the horizon.
LEOAzElLabels::LEOAzElLabels() : noData(false) {}

LEOAzElLabels::~LEOAzElLabels()
{
    Clear();
}

void LEOAzElLabels::Clear()
{
    rows.clear();
    name.clear();
}

void LEOAzElLabels::Calculate(Norad& norad, double lat, double lon, double altKm, double start,
                              double stop, double step)
{
    // Cleared before the validity tests, so a failed calculation leaves no rows or name of the
    // previous satellite behind.
    Clear();
    noData = !norad.valid;
    if (noData)
        return;
    noData = !run.CalcOrbit(norad, start, stop, step);
    if (noData)
        return;
    for (int i = 0; i < run.count; ++i)
    {
        double azimuth = 0.0;
        double elevation = 0.0;
        OrbitPointAzEl(run, i, lat, lon, altKm, azimuth, elevation);
        // For a southern site 350 becomes -10, while exactly 180 stays 180.
        if (lat < 0.0 && azimuth > 180.0)
            azimuth -= 360.0;
        // The instant of the point, counted from the epoch as the element
        // set states it (not from its millisecond), to the nearest
        // millisecond; the text shows its whole second.
        if (elevation >= 0.0)
            rows.push_back({azimuth, elevation,
                            norad.TimeAfterEpoch(start + i * step).Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC)});
    }
    name = norad.name;
}

wxString LEOAzElLabels::ChooseAndSaveFile(wxWindow* parent, wxString& folder, double lat,
                                          double lon, double altKm, const wxString& siteName)
{
    if (rows.empty())
    {
        wxLogError("No AzEl data to save!");
        return wxString();
    }
    wxString path = "SatelliteAzElList-";
    if (!siteName.empty())
        path += siteName + "-";
    if (!name.empty())
        path += name + "-";
    // The time text contains colons, which Windows does not allow in file names, so the whole
    // suggestion is made safe. Taking the first row is valid because an empty table has already
    // returned.
    path = MakeSafeFileName(path + rows.front().timeText);
    wxString extension;
    // The path goes in as the suggested name and comes back as the chosen one. Cancelling returns
    // an empty string without a message.
    if (SaveFileDialog(parent, AzElWildcard, folder, path, extension, AzElDialogTitle) !=
            FileDialogOK ||
        path.empty())
        return wxString();

    AppBusyCursor busy;
    bool written;
    // An extension that is neither PDF nor HTML, such as txt, gets the CSV text.
    if (extension == "pdf")
        written = SavePDFFile(path, lat, lon, altKm, siteName);
    else if (IsHTMLFileName(path))
        written = SaveHTMLFile(path, lat, lon, altKm, siteName);
    else
        written = SaveCSVFile(path, lat, lon, altKm, siteName);
    return written ? path : wxString();
}

wxString LEOAzElLabels::AzimuthText(double azimuth, double lat, int width, int decimals)
{
    // The value the text shows, read back from the text itself, so that it
    // is rounded exactly as it is printed.
    double shown = 0.0;
    // NaN and infinity have no place in a range, so they are formatted unchanged.
    if (!std::isfinite(azimuth) || !FormatFixed(azimuth, 0, decimals).ToCDouble(&shown))
        return FormatFixed(azimuth, width, decimals);
    // Rounded first, 359.996 reads back as 360.00 and becomes 0 here. In the south, -179.996 reads
    // back as -180.00 and the branch below makes it 180.00.
    shown = std::fmod(shown, 360.0);
    if (lat < 0.0)
    {
        if (shown > 180.0)
            shown -= 360.0;
        else if (shown <= -180.0)
            shown += 360.0;
    }
    else if (shown < 0.0)
        shown += 360.0;
    if (shown == 0.0)
        shown = 0.0; // -0 prints "-0.00"
    return FormatFixed(shown, width, decimals);
}

bool LEOAzElLabels::IsHTMLFileName(const wxString& path)
{
    const wxString extension = GetFileExt(path).Lower();
    return extension == "htm" || extension == "html";
}

bool LEOAzElLabels::SaveCSVFile(const wxString& path, double lat, double lon, double altKm,
                                const wxString& siteName)
{
    if (path.empty())
    {
        wxLogError("Error saving to empty file name.");
        return false;
    }
    SafeFileWriter file(path);
    if (!file.IsOpened())
        return ReportFileWriteResult(file.Commit(), path);
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of names with
    // accents.
    file.Write("\xEF\xBB\xBF", 3);
    file.Write((Quoted("LEO SATELLITE POINTING ANGLES - " + ShownText(name)) + "\n" +
                "\"From Site:\"," + Quoted(ShownText(siteName)) + "\n" +
                "\"Latitude:\"," + FormatNumber(lat, 6) + "\n" +
                "\"Longitude:\"," + FormatNumber(lon, 6) + "\n" +
                "\"Altitude (m):\"," + FormatNumber(altKm * 1000.0, 1) + "\n" +
                "\nTime,Azimuth,Elevation\n")
                   .utf8_string());
    for (const AzElLabel& row : rows)
    {
        // A failed write ends the loop early; the Commit below still runs and its result is
        // reported.
        if (file.Failed())
            break;
        file.Write((row.timeText + "," + AzimuthText(row.azimuth, lat, 4, 2) + "," +
                    FormatFixed(row.elevation, 4, 2) + "\n")
                       .utf8_string());
    }
    // The old file stays until the whole new one is in place.
    return ReportFileWriteResult(file.Commit(), path);
}
