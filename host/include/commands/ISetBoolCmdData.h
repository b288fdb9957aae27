#pragma once
// The data of the set-boolean command (kSetBoolCmdBoss): which flag of which object to set.
// The flag is any interface of the IBoolData shape (Set, then Get); a persistent one that
// journals (kPersistBoolDataImpl) makes the change undoable.

#include "base/UID.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISetBoolCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISETBOOLCMDDATA;

    virtual void Set(const UIDRef& target, PMIID flag, bool16 value) = 0;
    virtual const UIDRef& GetTarget() const = 0;
    virtual PMIID GetFlag() const = 0;
    virtual bool16 GetValue() const = 0;
};
