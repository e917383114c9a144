// Helpers of the report tests: running the PDF and HTML checking tools.
#pragma once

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
} // namespace reporttest
