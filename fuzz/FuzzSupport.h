// Set-up shared by the fuzz targets of fuzz/: the toolkit's base library
// started once, a private temporary folder (also HOME and XDG_CONFIG_HOME),
// toolkit assertions made crashes, and the log's records counted, not shown.
//
// Every target writes the fuzzer's bytes to a file and hands it to the
// program's own reader; one input bit may make that file a FIFO or a device
// instead (WriteInput).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz
{
// Starts everything; LLVMFuzzerInitialize (FuzzSupport.cpp) calls it.
void Init();
// The private temporary folder.
wxString Folder();
// Writes the bytes to a file of that name in the folder; returns its path.
// A special input (SpecialInput) puts no regular file there but a FIFO
// without a writer (its one byte odd) or a link to /dev/zero (even): a
// reader must refuse either at once.
wxString WriteInput(const std::uint8_t* data, std::size_t size, const wxString& name);
// True for the inputs that name no regular file: a single byte with its high
// bit set.
bool SpecialInput(const std::uint8_t* data, std::size_t size);
// The bytes as text, decoded by the program's rule.
wxString DecodedText(const std::uint8_t* data, std::size_t size);
// Error and warning records logged since the last ResetLog.
int LoggedProblems();
void ResetLog();
// Stops the process (a crash for the fuzzer) with the reason on stderr.
[[noreturn]] void Fail(const std::string& why);
} // namespace fuzz
