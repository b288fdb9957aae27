#pragma once
// A workspace switch that preference pages read before they offer some of their options:
// on (non-zero) unless the host turned it off. Persistent in the workspace.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IWorkspaceUIFlag : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWORKSPACEUIFLAG;

    virtual int32 GetValue() const = 0;
    virtual void SetValue(int32 value) = 0;
    // Non-zero when the switch is on.
    virtual bool16 IsEnabled() const = 0;
};
