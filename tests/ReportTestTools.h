// Helpers of the report tests: running the PDF and HTML checking tools, a
// fixed model year and an element set that is up all day.
#pragma once

#include "LEOAzElLabels.h"
#include "TLEData.h"

#include <wx/string.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace reporttest
{
// The path quoted for the shell.
inline std::string Quote(const wxString& path)
{
    std::string out = "'";
    for (char c : path.utf8_string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command; returns its standard output and error together and
// stores the exit code.
inline std::string Run(const std::string& command, int& exitCode)
{
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        exitCode = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

inline std::string Run(const std::string& command)
{
    int exitCode;
    return Run(command, exitCode);
}

inline double Year2025()
{
    return 2025.0;
}

// Reports print the model year 2025 while this object lives.
struct FixedModelYear
{
    FixedModelYear() : previous(SetReportModelYearSource(&Year2025)) {}
    ~FixedModelYear() { SetReportModelYearSource(previous); }
    FixedModelYear(const FixedModelYear&) = delete;
    FixedModelYear& operator=(const FixedModelYear&) = delete;
    ModelYearSource previous;
};

// A geostationary element set (epoch 2020-06-01 00:00:00 UTC) over longitude
// -174.6 or so: the same sky all day from a site that sees it.
inline TLEData GeoSet()
{
    return {"ZENVORA TEST GEO",
            "1 99001U 20001A   20153.00000000  .00000000  00000-0  00000-0 0  9993",
            "2 99001   0.0500  75.0000 0001000 270.0000  90.0000  1.00273791    18"};
}
} // namespace reporttest
