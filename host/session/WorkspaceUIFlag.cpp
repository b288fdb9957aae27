// The workspace's UI switch (kWorkspaceUIFlagImpl), persistent.

#include "session/IWorkspaceUIFlag.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

class WorkspaceUIFlag : public CPMUnknown<IWorkspaceUIFlag> {
public:
    explicit WorkspaceUIFlag(IPMUnknown* boss) : CPMUnknown<IWorkspaceUIFlag>(boss) {}

    int32 GetValue() const override { return fValue; }
    void SetValue(int32 value) override
    {
        // Setting the same value again returns before PreDirty, so it does not count as a change.
        if (value == fValue) return;
        PreDirty();
        fValue = value;
    }
    // Zero alone means disabled: 2 or -1 enables just as 1 does.
    bool16 IsEnabled() const override { return fValue != 0 ? kTrue : kFalse; }

    // One method serves both directions, so the order of the transfers is the stored layout:
    // version, then value.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = kVersion;
        stream->XferInt16(version);
        stream->XferInt32(fValue);
    }

private:
    static constexpr int16 kVersion = 1;
    int32 fValue = 1;
};

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(WorkspaceUIFlag, kWorkspaceUIFlagImpl)
