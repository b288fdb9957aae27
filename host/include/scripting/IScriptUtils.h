#pragma once
// The script utilities on the utility boss: the runner of a script file, the manager of a
// language, labels set the way scripts set them (as undoable commands), and the properties
// plug-ins add to objects.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptInfo.h"
#include "scripting/ScriptingIDs.h"

class IScript;
class IScriptManager;
class IScriptRequestData;
class IScriptRunner;
class ScriptObject;

class IScriptUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTUTILS;

    // The runner for `file` (one reference), or null: a C++ callback mapped to that path
    // (ScriptCallbacks) first, else the first script manager, in service order, whose
    // runner names the file's extension (any letter case). The file need not exist.
    virtual IScriptRunner* QueryScriptRunner(const IDFile& file) const = 0;
    // The script manager provided by the class `managerClass` (one reference), or null.
    virtual IScriptManager* QueryScriptManager(ClassID managerClass) const = 0;

    // Sets the label `key` of `object` to `value` through kSetScriptLabelCmdBoss, so the
    // change is one undo step (or joins the open one). The context must name a manager.
    // Answers kSuccess or the failure (kFailure for an object without labels); a failure
    // leaves no global error code behind, and a global error code already set is
    // answered without anything being done.
    virtual ErrorCode SetScriptLabel(const ScriptObject& object, const ScriptInfo::EngineContext& context,
                                     const PMString& key, const PMString& value) const = 0;

    // Gets or puts `property` of `object` as `request` says, through the first script
    // provider (in service order) that adds that property: its answer, or
    // kScriptPropertyNotFoundErr when none does. A get's value is the request's return data.
    virtual ErrorCode AccessProperty(IScript* object, ScriptID property, IScriptRequestData* request) const = 0;
};
