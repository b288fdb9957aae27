#pragma once
// The scripting preferences of a script manager or of one of its engines: whether scripts
// may wait for the user, and the name format and locale an engine context is built from.
// Not persistent: a new run of the host starts from the defaults (interact with all).

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScriptPreferences : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTPREFERENCES;

    // kInteractWithAll or kNeverInteract.
    virtual int32 GetUserInteractionLevel() const = 0;
    virtual void SetUserInteractionLevel(int32 level) = 0;

    virtual uint32 GetFormatIdentifier() const = 0;
    virtual PMString GetLocale() const = 0;
};
