/*
 * Requests are stored before `succeed` is returned, so refused ones are recorded too.
 */
#include "RecordingLauncher.h"

bool RecordingLauncher::OpenInBrowser(const wxString& url)
{
    browserUrls.push_back(url);
    return succeed;
}

bool RecordingLauncher::OpenWithDefaultApp(const wxString& path)
{
    openedFiles.push_back(path);
    return succeed;
}
