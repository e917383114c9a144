// The pointing-angle reports: a table made of the bytes (the first line the
// satellite's name, the second the site's, then rows of azimuth, elevation
// and time text separated by tabs) written as CSV, HTML and PDF.
#include "FuzzSupport.h"

#include "LEOAzElLabels.h"

#include <wx/tokenzr.h>

namespace
{
double YearOfTheModel()
{
    return 2025.0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ModelYearSource previous = SetReportModelYearSource(YearOfTheModel);
    (void)previous;
    wxStringTokenizer lines(fuzz::DecodedText(data, size), "\n", wxTOKEN_RET_EMPTY_ALL);
    LEOAzElLabels table;
    table.name = lines.GetNextToken();
    const wxString site = lines.GetNextToken();
    double lat = 0, lon = 0, alt = 0;
    bool first = true;
    while (lines.HasMoreTokens())
    {
        wxStringTokenizer fields(lines.GetNextToken(), "\t", wxTOKEN_RET_EMPTY_ALL);
        AzElLabel row;
        fields.GetNextToken().ToCDouble(&row.azimuth);
        fields.GetNextToken().ToCDouble(&row.elevation);
        row.timeText = fields.GetNextToken();
        if (first)
        {
            // The first row also places the site.
            lat = row.azimuth;
            lon = row.elevation;
            fields.GetNextToken().ToCDouble(&alt);
            first = false;
        }
        table.rows.push_back(row);
    }
    const wxString base = fuzz::Folder() + "/table";
    table.SaveCSVFile(base + ".csv", lat, lon, alt, site);
    table.SaveHTMLFile(base + ".htm", lat, lon, alt, site);
    table.SavePDFFile(base + ".pdf", lat, lon, alt, site);
    return 0;
}
