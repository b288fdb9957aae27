#pragma once
// Text attributes of a text script object, for providers of attribute properties: a put
// adds attributes to a pending list, which ApplyScriptCmd applies to the target's range in
// one undoable command; a get reads the target's attribute of a class.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/ScriptInfo.h"

#include <vector>

class IDataBase;
class IScript;

class TextAttrScriptUtility {
public:
    // `target` is a text script object (others have no attributes: reports fail and an
    // application with anything pending fails), reached in a request of `context`.
    // `parent` is not used.
    TextAttrScriptUtility(IScript* target, const ScriptInfo::RequestContext& context, IScript* parent = nullptr);
    TextAttrScriptUtility(const TextAttrScriptUtility&) = delete;
    TextAttrScriptUtility& operator=(const TextAttrScriptUtility&) = delete;

    // Keeps a copy of `attribute` to apply.
    void AddAttribute(const IPMUnknown* attribute, IDataBase* db = nullptr);
    int32 CountPending() const { return static_cast<int32>(fPending.size()); }
    // The attribute of class `cls` at the start of the target's range, as its interface
    // `iid` (a copy, one reference in `report`): kSuccess, or kFailure without a text target
    // or the attribute.
    ErrorCode GetAttributeReport(ClassID cls, PMIID iid, InterfacePtr<IPMUnknown>& report) const;
    // Applies every pending attribute to the target's range as one undoable command;
    // kSuccess when nothing is pending.
    ErrorCode ApplyScriptCmd();

    // The database that holds the target in the request (see IScript::GetDataBase).
    IDataBase* GetTargetDataBase() const;

private:
    IScript* fTarget;
    ScriptInfo::RequestContext fContext;
    std::vector<InterfacePtr<IPMUnknown>> fPending;
};
