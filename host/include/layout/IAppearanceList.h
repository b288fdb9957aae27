#pragma once
// The appearance states of a button or multi-state object. Each state is an item of its
// own (kAppearanceItemBoss) holding that state's page items; the object's hierarchy shows
// the active state only, so walks that want every state switch through them.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/IPMUnknown.h"

class IAppearanceList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPEARANCELIST;

    virtual int32 GetStateCount() const = 0;
    virtual UID GetNthStateUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual UID GetActiveStateUID() const = 0;           // kInvalidUID without states
    // Makes a listed state active. With `forTheTimeBeing` the switch is a look behind the
    // scenes that the caller undoes at once: it is neither journaled nor does it dirty the
    // document. Without, it is an ordinary change inside a command.
    virtual void SetActiveState(UID state, bool16 forTheTimeBeing) = 0;
    // Inside a command: appends a state item (made by the caller) to the list.
    virtual void AddState(UID state) = 0;
};
