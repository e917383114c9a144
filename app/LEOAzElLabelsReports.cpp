// The HTML and PDF reports of the pointing-angle table.
#include "LEOAzElLabels.h"

#include "AppServices.h"
#include "HTMLReportFile.h"
#include "MagneticDeclination.h"
#include "NumberFormat.h"
#include "PDFReportFile.h"
#include "ReportText.h"
#include "SafeFileWriter.h"
#include "StandardColours.h"
#include "zwxFileCommon.h"

#include <wx/log.h>

namespace
{
// Shared by SiteDeclination and ModelText, so the declination and the year printed beside it come
// from one source. It is never null, so both call it without a test.
ModelYearSource ReportModelYear = &CurrentModelYear;

const wxString ReportTitle = "LEO SATELLITE POINTING ANGLES";

// Magnetic declination at the site in degrees, from the model at the report
// year.
double SiteDeclination(double lat, double lon, double altKm)
{
    const CMagneticDeclination model; // initialises the model
    double declination = 0.0, inclination = 0.0, intensity = 0.0, gridVariation = 0.0;
    // Altitude goes in as kilometres and the angles as degrees. The call fills four results, of
    // which only the declination is used.
    CMagneticDeclination::E0000(1, 12, altKm, lat, lon, ReportModelYear(), declination,
                                inclination, intensity, gridVariation);
    return declination;
}

// "%5.1f" of the declination, the degree sign and a blank.
wxString DeclinationText(double declination)
{
    return FormatFixed(declination, 5, 1) + DegreeSign + " ";
}

// "(WMM-2020, Epoch: 2025)": the model and the report year, rounded half up.
wxString ModelText()
{
    // Constructed for its initialising effect, as in SiteDeclination, before the model name is
    // asked for.
    const CMagneticDeclination model;
    // Only the printed year is rounded: for 2025.5 the text says 2026, while the declination is
    // evaluated at 2025.5. The cast matches the %i in the format.
    return wxString::Format("(%s, Epoch: %i)", GetModelName(),
                            static_cast<int>(RoundTo(ReportModelYear(), 0)));
}

// One table row: time, azimuth and elevation with one decimal in five
// characters, separated by tabs.
wxString RowText(const AzElLabel& row, double lat)
{
    // The two tabs divide the text into the three columns of the table header. Azimuth is rounded
    // to one decimal here and to two in the CSV file, so 359.96 north of the equator appears as
    // 0.0 here and as 359.96 there.
    return row.timeText + "\t" + LEOAzElLabels::AzimuthText(row.azimuth, lat, 5, 1) + "\t" +
           FormatFixed(row.elevation, 5, 1);
}

wxString AltitudeText(double altKm)
{
    // Kilometres become whole metres: 0.2504 km gives 250 m.
    return FormatFixed(altKm * 1000.0, 1, 0) + " m\n";
}
} // namespace

// A null source restores CurrentModelYear. The returned value lets a caller put the earlier source
// back afterwards.
ModelYearSource SetReportModelYearSource(ModelYearSource source)
{
    const ModelYearSource previous = ReportModelYear;
    ReportModelYear = source ? source : &CurrentModelYear;
    return previous;
}

bool LEOAzElLabels::SaveHTMLFile(const wxString& path, double lat, double lon, double altKm,
                                 const wxString& siteName)
{
    if (path.empty())
    {
        wxLogError("Error saving to empty file name.");
        return false;
    }
    HTMLReportFile file(path);
    // Commit is called even though nothing was opened, so that this failure is reported through
    // the same path as a failed write.
    if (!file.IsOpened())
        return ReportFileWriteResult(file.Commit(), path);
    // Version and title are set before WriteHeader, so that they are known when the header is
    // written.
    file.SetVersion(EscapeAmpersands(GetAppServices().GetAppTitle()));
    file.SetTitle(EscapeAmpersands(ReportTitle));
    file.WriteHeader("#e0ffff");
    // The fixed words need only their ampersands escaped. The satellite name is data, so it is
    // escaped as markup, and last, after ShownText has prepared it.
    file.WriteHeading(EscapeAmpersands("LEO SATELLITE - ") + EscapeMarkup(ShownText(name)));
    WriteSiteHTML(file, lat, lon, altKm, SiteDeclination(lat, lon, altKm), siteName);
    file.StartParagraph("note");
    file.WriteText("Note all azimuth values given below are relative to True North.\n");
    file.WriteText("<br>\n");
    file.WriteHeading("Antenna Pointing Angles:");
    file.StartTable(wxString());
    file.StartRow(wxString());
    file.WriteCell("Time (UTC)\n ", wxString());
    file.WriteCell("Azimuth\n", wxString());
    file.WriteCell("Elevation\n", wxString());
    for (const AzElLabel& row : rows)
    {
        // After an error the remaining rows and the closing tags are skipped, and the result of
        // Commit below decides what is returned.
        if (file.Error())
            break;
        file.WriteRow(RowText(row, lat), "mid");
        file.EndRow();
    }
    if (!file.Error())
    {
        // The pointing table is not ended explicitly in this method. CloseAll has to come before
        // the end tags of body and html, or whatever it closes would land after them.
        file.CloseAll();
        file.WriteText("\n</body>\n</html>\n");
    }
    // Commit finds any failed write; the old file stays until the whole new
    // one is in place.
    return ReportFileWriteResult(file.Commit(), path);
}

void LEOAzElLabels::WriteSiteHTML(HTMLReportFile& file, double lat, double lon, double altKm,
                                  double declination, const wxString& siteName)
{
    // An outer table with a single cell holds both the heading and the inner table of site values.
    file.StartTable("nofrill");
    file.StartRow("nofrill");
    file.StartCell("nofrill");
    file.WriteHeading("Earth Station Location: " + EscapeMarkup(ShownText(siteName)));
    file.StartTable(wxString());
    const wxString labels[] = {"Latitude : \n", "Longitude : \n", "Altitude : \n"};
    // The flag of FormatDMS is true for the latitude and false for the longitude.
    const wxString values[] = {FormatDMS(lat, true), FormatDMS(lon, false), AltitudeText(altKm)};
    // Labels and values are paired by index, so a new entry must go into both arrays at the same
    // place and the bound must grow with them.
    for (int i = 0; i < 3; ++i)
    {
        file.StartRow(wxString());
        file.WriteCell(labels[i], wxString());
        file.WriteCell(values[i], wxString());
    }
    // The first call ends the inner table of values, the second the outer one around it.
    file.EndTable();
    file.EndTable();
    file.StartParagraph("ver");
    file.WriteText("Approximate local magnetic deviation relative to True North: ");
    file.WriteText(DeclinationText(declination));
    // The entities are markup, so this text is passed on without escaping; the PDF version uses
    // plain blanks instead.
    file.WriteText("&nbsp;&nbsp;" + ModelText());
    file.EndParagraph();
}

bool LEOAzElLabels::SavePDFFile(const wxString& path, double lat, double lon, double altKm,
                                const wxString& siteName)
{
    if (path.empty())
    {
        wxLogError("Error saving to empty file name.");
        return false;
    }
    PDFReportFile file(path);
    // There is no Commit to report through here, so a missing file name or document is announced
    // directly and nothing is built.
    if (file.GetFileName().empty() || !file.HasDocument())
    {
        OpenFailedMessage(path);
        return false;
    }
    file.SetVersion(EscapeAmpersands(GetAppServices().GetAppTitle()));
    file.SetTitle(EscapeAmpersands(ReportTitle));
    file.WriteHeader();
    file.WriteHeading(EscapeAmpersands("LEO SATELLITE - ") + EscapeMarkup(ShownText(name)), 3);
    file.Write("<br />");
    // Unlike its HTML counterpart, this call also writes the note about True North, so the table
    // heading follows directly.
    WriteSitePDF(file, lat, lon, altKm, SiteDeclination(lat, lon, altKm), siteName);
    file.WriteHeading("Antenna Pointing Angles:", 3);
    file.StartTable(wxString());
    file.StartRow();
    file.WriteCell("Time (UTC)\n ", "mid");
    file.WriteCell("Azimuth\n", "mid");
    file.WriteCell("Elevation\n", "mid");
    // The loop has no error test; success is judged once, from the result of Save after everything
    // has been closed.
    for (const AzElLabel& row : rows)
    {
        file.WriteRow(RowText(row, lat), "mid");
        file.EndRow();
    }
    file.EndTable();
    file.CloseAll();
    return ReportFileWriteResult(file.Save(), path);
}

void LEOAzElLabels::WriteSitePDF(PDFReportFile& file, double lat, double lon, double altKm,
                                 double declination, const wxString& siteName)
{
    file.WriteHeading("Earth Station Location: " + EscapeMarkup(ShownText(siteName)), 3);
    // Two widths, one for the label column and one for the value column.
    file.StartTable(wxString(), {40.0, 40.0});
    const wxString labels[] = {"Latitude : \n", "Longitude : \n", "Altitude : \n"};
    const wxString values[] = {FormatDMS(lat, true), FormatDMS(lon, false), AltitudeText(altKm)};
    for (int i = 0; i < 3; ++i)
    {
        file.StartRow();
        file.WriteCell(labels[i], wxString());
        file.WriteCell(values[i], "mid");
    }
    file.EndTable();
    file.StartParagraph("note");
    file.Write("Approximate local magnetic deviation relative to True North: ");
    file.Write(DeclinationText(declination));
    file.Write("  " + ModelText());
    file.EndParagraph();
    file.StartParagraph("note");
    file.Write("Note all azimuth values given below are relative to True North.\n");
    file.EndParagraph();
    file.Write("<br />");
}
