// Process set-up shared by every test and benchmark program: a temporary
// HOME and XDG folders, a fixed locale, the recording log.
#pragma once

#include <wx/string.h>

#include <string>

namespace testenv
{
// Creates the temporary HOME and XDG_* folders and fixes the C library's
// locale; call first thing in main, before the toolkit starts.
void SetUpProcess();
// Installs RecordingLog as the active log target and turns toolkit assertions
// into test failures (after the toolkit starts).
void InstallRecordingLog();
// Removes the temporary folders.
void TearDownProcess();

// The temporary HOME of this process.
wxString HomeDir();
// A fresh empty folder under the temporary HOME.
wxString MakeTempDir(const wxString& prefix = "t");
// Path of a fixture under tests/data.
wxString TestDataPath(const wxString& name);
// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const wxString& path);
// Writes bytes to a file; false on failure.
bool WriteBytes(const wxString& path, const std::string& bytes);
// ASCII text as UTF-16 little-endian units (no byte-order mark).
std::string Utf16LE(const std::string& ascii);
// True when the process runs as root (permission-based tests skip then).
bool IsRoot();
// Processes pending events (GUI programs only).
void PumpEvents();
} // namespace testenv
