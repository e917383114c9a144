#include "HorizonList.h"

#include "LoadGuard.h"
#include "RegularFile.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include <wx/log.h>

#include <cmath>

const wxString HorizonList::OpenWildcard =
    "All Recognised Files|*.txt;*.csv|Text Files (*.txt)|*.txt|Comma Separated (*.csv)|*.csv|All Files (*.*)|*||";
const wxString HorizonList::DefaultExt = "txt";
const wxString HorizonList::OpenTitle = "Choose Horizon Input File...";

namespace
{
const wxString EdgeChars = "\t ,";
} // namespace

bool HorizonList::LoadFile(const wxString& path)
{
    // Built aside, so that a file refused whole leaves the profile as it was.
    HorizonList read;
    if (!LoadGuard::Run(path, [&] { return read.ReadFile(path); }, [&] { read.clear(); }))
        return false;
    swap(read);
    return true;
}

bool HorizonList::ReadFile(const wxString& path)
{
    if (RegularFile::Missing(path))
    {
        FileNotFoundMessage(path);
        return true;
    }
    TextFileReader reader(path);
    if (!reader.IsOpened())
    {
        OpenFailedMessage(path);
        return true;
    }

    double lastAzimuth = -9999;
    bool breakPending = true;
    int lineNumber = 0;
    wxString line;
    while (reader.ReadLine(line))
    {
        ++lineNumber;
        TrimLeftChars(line, EdgeChars);
        TrimRightChars(line, EdgeChars);
        if (line.empty())
        {
            // The segment ends with a drop to the horizon.
            if (!breakPending)
                push_back(HorizonPoint{back().azimuth, 0, wxString()});
            breakPending = true;
            continue;
        }
        if (line[0] == '/' || line[0] == ';')
            continue;

        double azimuth = 0;
        double elevation = 0;
        const bool azimuthRead = ParseDoubleToken(line, true, azimuth);
        const bool hasMore = !line.empty();
        TrimLeftChars(line, EdgeChars);
        const bool elevationRead = hasMore && ParseDoubleToken(line, true, elevation);
        // A line with no azimuth and elevation as numbers (or angles that are
        // no finite numbers) has no place in the profile.
        if (!azimuthRead || !elevationRead || !std::isfinite(azimuth) || !std::isfinite(elevation) ||
            azimuth < lastAzimuth)
        {
            FileReadErrorMessage(path, wxString::Format("Horizon File format error: Line %i", lineNumber));
            return false;
        }
        if (breakPending && !empty())
            push_back(HorizonPoint{azimuth, 0, wxString()}); // rise from the horizon
        TrimLeftChars(line, EdgeChars);
        TrimRightChars(line, " \t");
        push_back(HorizonPoint{azimuth, elevation, line});
        breakPending = false;
        lastAzimuth = azimuth;
        if (size() > MaxPoints)
        {
            FileReadErrorMessage(path);
            return false;
        }
    }

    if (reader.HadReadError())
        FileReadErrorMessage(path);
    if (reader.LineTooLong())
        return false;
    // A closing drop after the last segment is not kept.
    if (breakPending && !empty())
        pop_back();
    return true;
}
