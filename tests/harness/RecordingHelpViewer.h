// Test double of the help seam: records the pages asked for (0 for the
// contents page) and opens nothing. Installed with HelpViewer::Set.
#pragma once

#include "HelpViewer.h"

#include <vector>

class RecordingHelpViewer : public HelpViewer
{
public:
    bool ShowContents() override;
    bool ShowTopic(int topic) override;

    std::vector<int> shown;
};
