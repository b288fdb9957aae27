#pragma once
// What kSetScriptLabelCmdBoss sets: the label `key` := `value` on every item of its list.
// An item without labels fails the command (and nothing it set stays).

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class ISetScriptLabelCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISETSCRIPTLABELCMDDATA;

    virtual void Set(const PMString& key, const PMString& value) = 0;
    virtual const PMString& GetKey() const = 0;
    virtual const PMString& GetValue() const = 0;
};
