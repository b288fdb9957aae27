#pragma once
// The labels of an object: values under keys, kept with the object (persistent, so undo,
// save and copies carry them). Change them through IScriptUtils::SetScriptLabel, which
// makes the change an undoable command.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScriptLabel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTLABEL;

    // The key of the object's one unnamed label (the "label" of the scripting object model).
    static constexpr const char* kDefaultScriptLabelKey = "label";

    // "" when the object has no label under `key`.
    virtual PMString GetTag(const PMString& key) const = 0;
    // Keys compare exactly (case counts). An empty value is kept as a label like any other.
    virtual void SetTag(const PMString& key, const PMString& value) = 0;
    // Keys in their sorted order.
    virtual int32 GetTagCount() const = 0;
    virtual PMString GetNthTagKey(int32 n) const = 0;
};
