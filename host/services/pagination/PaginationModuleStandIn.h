#pragma once
// A stand-in for the companion pagination module: a plug-in of its own that gives every
// spline the module's page-item attributes. Only the attributes the plug-ins read are kept:
// string attributes by index, action entries' types and, per record key, the show/hide
// actions the item's rules give (or a failed evaluation). Persistent and undoable like any
// page-item data; tests and the demo set what an item answers through Of(item).

#include "ITBPaginationPageItemAttributes.h"

#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

#include <map>
#include <string>
#include <vector>

class IPMStream;
class PlugIn;

class PaginationModuleStandIn : public CPMUnknown<ITBPaginationPageItemAttributes> {
public:
    explicit PaginationModuleStandIn(IPMUnknown* boss) : CPMUnknown<ITBPaginationPageItemAttributes>(boss) {}

    // The module's attributes of `item`, borrowed; null without the module. Inline, as are
    // the setters, so that a program that loads the module's library can set attributes.
    static PaginationModuleStandIn* Of(const UIDRef& item)
    {
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        return static_cast<PaginationModuleStandIn*>(attributes.get());
    }
    static PlugIn* GetPlugIn();

    PMString GetStringAttribute(int32 index) const override;
    int32 CountActionEntries() const override { return static_cast<int32>(fActions.size()); }
    ActionEntry GetActionEntry(int32 index) const override;
    int32 EvaluateShowHideActions(ITBProductGroupWrapper* wrapper, K2Vector<int16>& actions, PMString& error) override;

    // Changes, journaled for undo (inside a command or sequence).
    void SetStringAttribute(int32 index, const std::string& value)
    {
        PreDirty();
        fStrings[index] = value;
    }
    void SetStringAttribute(int32 index, const char* value) { SetStringAttribute(index, std::string(value)); }
    void SetStringAttribute(int32 index, const PMString& value) override
    {
        SetStringAttribute(index, value.GetUTF8String());
    }
    void Reset() override
    {
        PreDirty();
        fStrings.clear();
        fActions.clear();
        fShowHide.clear();
        fFailEvaluation = false;
    }
    void CopyFrom(const ITBPaginationPageItemAttributes* from, bool16) override
    {
        const auto* other = dynamic_cast<const PaginationModuleStandIn*>(from);
        if (!other || other == this) return;
        PreDirty();
        fStrings = other->fStrings;
        fActions = other->fActions;
        fShowHide = other->fShowHide;
        fFailEvaluation = other->fFailEvaluation;
    }
    // The module's own form is the stand-in's persistent one.
    void ReadWriteAttributes(IPMStream* stream) override { ReadWrite(stream, kInvalidImpl); }
    void SetFurniture(const char* kind)
    {
        SetStringAttribute(kItemType, kTypeValueFurniture);
        SetStringAttribute(kFurnitureKind, kind);
    }

    void ReadWrite(IPMStream* stream, ImplementationID);

    std::map<int32, std::string> fStrings;
    std::vector<int16> fActions;                          // the entries' types
    std::map<std::string, std::vector<int16>> fShowHide;  // record key -> action codes
    bool fFailEvaluation = false;
    int32 fEvaluations = 0;  // not kept: how often the rules were asked
};
