#pragma once
// What the user-interface module noticed that a test should hear of: observers left
// attached to a subject that went away (the subject dropped them; each is named here by
// its boss class and protocol), and how many widget views and attachments are alive.

#include "base/BaseTypes.h"

#include <string>
#include <vector>

class UIDiagnostics {
public:
    // "observer 0x... attached to 0x... for protocol 0x..." for each attachment a subject
    // dropped as it went away, oldest first; taking them empties the list.
    static std::vector<std::string> TakeLeftAttachments();
    static const std::vector<std::string>& GetLeftAttachments();
    static int64 CountLiveWidgetViews();
    static int64 CountLiveAttachments();
};
