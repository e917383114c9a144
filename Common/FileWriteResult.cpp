// The messages of FileWriteResult.h.
#include "FileWriteResult.h"

#include "zwxFileCommon.h"

#include <wx/log.h>

bool ReportFileWriteResult(FileWriteResult result, const wxString& path)
{
    // Without a default case, a compiler that warns about unhandled enumerators points here when a
    // result is added; until it gets a case, the new value falls through to true and counts as
    // success.
    switch (result)
    {
    case FileWriteResult::OpenFailed:
    case FileWriteResult::TemporaryFailed:
        OpenFailedMessage(path);
        return false;
    case FileWriteResult::WriteFailed:
        FileWriteErrorMessage(path);
        return false;
    case FileWriteResult::RestoreFailed:
        wxLogError("Error Writing to File:\n%s\nThe file could not be restored to what it held before.",
                   PathForMessage(path));
        return false;
    case FileWriteResult::Written:
        break;
    }
    return true;
}
