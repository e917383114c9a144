// The pointing-angle table of one satellite pass: one row of UTC time,
// azimuth and elevation for every label step of the track window at which the
// satellite is above the earth station's horizon, and its reports as CSV,
// HTML and PDF.
#pragma once

#include "SatOrbit.h"

#include <wx/string.h>

#include <list>

class Norad;
class HTMLReportFile;
class PDFReportFile;
class wxWindow;

// One row of the table.
struct AzElLabel
{
    // Degrees clockwise from true north: [0, 360) for a site on or north of
    // the equator, (-180, 180] for a site south of it.
    double azimuth = 0.0;
    // Degrees above the horizon, refraction included, never negative.
    double elevation = 0.0;
    // UTC "%Y-%m-%d %H:%M:%S", for example "2020-06-01 13:05:00".
    wxString timeText;
};

// Where the reports take the year at which they evaluate the magnetic model
// and that they print: CurrentModelYear unless replaced (tests fix it so that
// reports are the same every run). Returns the previous source.
using ModelYearSource = double (*)();
ModelYearSource SetReportModelYearSource(ModelYearSource source);

class LEOAzElLabels
{
public:
    LEOAzElLabels();
    ~LEOAzElLabels();

    // Fills the table from the element set for the site (latitude and
    // longitude in degrees, altitude in km) from start to stop in steps of
    // step (all in minutes since the epoch).
    void Calculate(Norad& norad, double lat, double lon, double altKm, double start, double stop,
                   double step);

    // Asks for the output file (CSV, text, HTML or PDF) in folder (updated to
    // the chosen file's folder) and writes the table in the format its
    // extension names. Returns the full path written, or empty when nothing
    // was written.
    wxString ChooseAndSaveFile(wxWindow* parent, wxString& folder, double lat, double lon,
                               double altKm, const wxString& siteName);

    // True for a name the HTML report is written to: the extension "htm" or
    // "html", in either letter case.
    static bool IsHTMLFileName(const wxString& path);

    // A printed azimuth: rounded to its decimals, and only then taken into
    // the site's range ([0, 360) north of the equator and on it, (-180, 180]
    // south of it), so that 359.996 prints "0.00" and no value prints as
    // "-0.00".
    static wxString AzimuthText(double azimuth, double lat, int width, int decimals);

    // The reports; each returns true when the whole file was written.
    bool SaveCSVFile(const wxString& path, double lat, double lon, double altKm,
                     const wxString& siteName);
    bool SaveHTMLFile(const wxString& path, double lat, double lon, double altKm,
                      const wxString& siteName);
    bool SavePDFFile(const wxString& path, double lat, double lon, double altKm,
                     const wxString& siteName);

    // Removes all rows and the satellite name; the no-data flag stays.
    void Clear();

    std::list<AzElLabel> rows;
    // The last calculation had no valid element set or its run gave no point.
    bool noData;
    // Satellite name of the last calculation.
    wxString name;
    // The propagation run of the last calculation, kept so that the next
    // one reuses its memory.
    SatOrbit run;

private:
    void WriteSiteHTML(HTMLReportFile& file, double lat, double lon, double altKm,
                       double declination, const wxString& siteName);
    void WriteSitePDF(PDFReportFile& file, double lat, double lon, double altKm,
                      double declination, const wxString& siteName);
};
