/*
 * Both calls report success, so a caller takes the help as opened.
 */
#include "RecordingHelpViewer.h"

bool RecordingHelpViewer::ShowContents()
{
    shown.push_back(0);
    return true;
}

bool RecordingHelpViewer::ShowTopic(int topic)
{
    shown.push_back(topic);
    return true;
}
