// The messages of FileWriteResult.h.
#include "FileWriteResult.h"

#include "zwxFileCommon.h"

bool ReportFileWriteResult(FileWriteResult result, const wxString& path)
{
    switch (result)
    {
    case FileWriteResult::OpenFailed:
    case FileWriteResult::TemporaryFailed:
        OpenFailedMessage(path);
        return false;
    case FileWriteResult::WriteFailed:
        FileWriteErrorMessage(path);
        return false;
    case FileWriteResult::Written:
        break;
    }
    return true;
}
