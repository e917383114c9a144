// How a write of a file ended, and the shared message that tells the user
// (SafeFileWriter.h writes the files).
#pragma once

#include <wx/string.h>

enum class FileWriteResult
{
    Written,         // the whole file is in place
    OpenFailed,      // the target cannot be opened (a folder, a FIFO without a
                     // reader, a loop of links, a link that is not followed),
                     // or its name no longer holds the file that was checked;
                     // nothing changed
    TemporaryFailed, // a new file cannot be made in the target's folder (the
                     // folder is missing or refuses it); nothing changed
    WriteFailed,     // writing, flushing, syncing, closing or renaming
                     // failed, or a file to be rewritten in place could not
                     // be read first or would lose its set-id bits; nothing
                     // changed
    RestoreFailed    // writing a file where it stands failed, and its old
                     // bytes could not all be written back: it may be damaged
};

// Shows the shared message for a failed write naming path ("Error - Failed
// to open file:\n%s" when nothing could be opened, "Error Writing to
// File:\n%s" when writing failed, with a line more when the file could not
// be restored); true for Written.
bool ReportFileWriteResult(FileWriteResult result, const wxString& path);
