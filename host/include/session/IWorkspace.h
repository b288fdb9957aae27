#pragma once
// Marks the session workspace: the root object of the workspace database, kept across
// sessions. Plug-ins add their application-wide preferences and managers to its boss.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IWorkspace : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWORKSPACE;
};
