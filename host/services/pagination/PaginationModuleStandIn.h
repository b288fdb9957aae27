#pragma once
// A stand-in for the companion pagination module: a plug-in of its own that gives every
// spline, group and document rule the module's page-item attributes. Only the attributes
// the plug-ins read are kept: attributes by number and by key, action entries' types and,
// per record key, the actions the item's rules give (or a failed evaluation). Persistent
// and undoable like any page-item data, and written into a rule's XML element as its
// "paginationattributes" child; tests and the demo set what an item answers through Of(item).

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

    void SetAttribute(const PMString& key, const PMString& value) override
    {
        PreDirty();
        fKeyed[key.GetUTF8String()] = value.GetUTF8String();
    }
    bool16 GetAttribute(const PMString& key, PMString& value) const override;
    PMString GetIndexedAttribute(int16 number) const override;
    int32 CountActionEntries() const override { return static_cast<int32>(fActions.size()); }
    ActionEntry GetActionEntry(int32 index) const override;
    int32 EvaluateActions(ITBProductGroupWrapper* wrapper, K2Vector<int16>& actions, PMString& error) override;

    // Changes, journaled for undo (inside a command or sequence).
    void SetIndexedAttribute(int16 number, const std::string& value)
    {
        PreDirty();
        fStrings[number] = value;
    }
    void SetIndexedAttribute(int16 number, const char* value) { SetIndexedAttribute(number, std::string(value)); }
    void SetIndexedAttribute(int16 number, const PMString& value) override
    {
        SetIndexedAttribute(number, value.GetUTF8String());
    }
    void Reset() override
    {
        PreDirty();
        fStrings.clear();
        fKeyed.clear();
        fActions.clear();
        fShowHide.clear();
        fFailEvaluation = false;
    }
    void CopyAttributes(const ITBPaginationPageItemAttributes* from, bool16) override
    {
        const auto* other = dynamic_cast<const PaginationModuleStandIn*>(from);
        if (!other || other == this) return;
        PreDirty();
        fStrings = other->fStrings;
        fKeyed = other->fKeyed;
        fActions = other->fActions;
        fShowHide = other->fShowHide;
        fFailEvaluation = other->fFailEvaluation;
    }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    // The module's own form is the stand-in's persistent one.
    void ReadWriteAttributes(IPMStream* stream) override { ReadWrite(stream, kInvalidImpl); }
    void SetFurniture(const char* kind)
    {
        SetIndexedAttribute(kItemType, kTypeValueFurniture);
        SetIndexedAttribute(kFurnitureKind, kind);
    }

    void ReadWrite(IPMStream* stream, ImplementationID);

    std::map<int32, std::string> fStrings;
    std::map<std::string, std::string> fKeyed;
    std::vector<int16> fActions;                          // the entries' types
    std::map<std::string, std::vector<int16>> fShowHide;  // record key -> action codes
    bool fFailEvaluation = false;
    int32 fEvaluations = 0;  // not kept: how often the rules were asked

private:
    void Read(IPMStream* stream);
};
