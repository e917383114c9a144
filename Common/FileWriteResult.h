// How a write of a file ended, and the shared message that tells the user
// (SafeFileWriter.h writes the files).
#pragma once

#include <wx/string.h>

enum class FileWriteResult
{
    Written,         // the whole file is in place
    OpenFailed,      // the target cannot be opened (a folder, a FIFO without a
                     // reader, a loop of links); nothing changed
    TemporaryFailed, // no temporary could be made beside the target (its
                     // folder is missing or refuses it); nothing changed
    WriteFailed      // writing, flushing, closing or renaming failed; nothing
                     // changed
};

// Shows the shared message for a failed write naming path ("Error - Failed
// to open file:\n%s" when nothing could be opened, "Error Writing to
// File:\n%s" when writing failed); true for Written.
bool ReportFileWriteResult(FileWriteResult result, const wxString& path);
