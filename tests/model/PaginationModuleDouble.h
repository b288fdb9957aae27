#pragma once
// A stand-in for the companion pagination module in tests: a plug-in that gives every
// spline ITBPaginationPageItemAttributes. Tests set what an item answers through
// PaginationModuleDouble::Of(item): string attributes, action entries, and the show/hide
// actions its rules give per record key (or a failed evaluation). One per test program.

#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

#include <map>
#include <string>
#include <vector>

constexpr ImplementationID kPaginationModuleDoubleImpl{0x7E61};

class PaginationModuleDouble : public CPMUnknown<ITBPaginationPageItemAttributes> {
public:
    explicit PaginationModuleDouble(IPMUnknown* boss) : CPMUnknown<ITBPaginationPageItemAttributes>(boss) {}

    // The double of `item`, borrowed; null without the module.
    static PaginationModuleDouble* Of(const UIDRef& item)
    {
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        return static_cast<PaginationModuleDouble*>(attributes.get());
    }

    static PlugIn* GetPlugIn();

    PMString GetStringAttribute(int32 index) const override
    {
        const auto found = fStrings.find(index);
        return found == fStrings.end() ? PMString() : PMString(found->second.c_str());
    }
    void SetStringAttribute(int32 index, const PMString& value) override { fStrings[index] = value.GetUTF8String(); }
    void Reset() override { fStrings.clear(); }
    void CopyFrom(const ITBPaginationPageItemAttributes* from, bool16) override
    {
        if (const auto* other = dynamic_cast<const PaginationModuleDouble*>(from)) fStrings = other->fStrings;
    }
    void ReadWriteAttributes(IPMStream*) override {}
    int32 CountActionEntries() const override { return static_cast<int32>(fActions.size()); }
    ActionEntry GetActionEntry(int32 index) const override
    {
        ActionEntry entry;
        if (index >= 0 && index < CountActionEntries()) entry.fType = fActions[static_cast<size_t>(index)];
        return entry;
    }
    int32 EvaluateShowHideActions(ITBProductGroupWrapper* wrapper, K2Vector<int16>& actions, PMString& error) override
    {
        actions.clear();
        ++fEvaluations;
        if (fFailEvaluation) {
            error = PMString("the rule cannot be read");
            return 1;
        }
        ITBProductGroupWrapper* record = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr;
        ITBRecord* data = record ? record->GetRecordForFieldByIndex(0) : nullptr;
        const auto found = data ? fShowHide.find(data->GetUniqueIdentifier().GetUTF8String()) : fShowHide.end();
        if (found != fShowHide.end()) actions.insert(actions.end(), found->second.begin(), found->second.end());
        return 0;
    }

    std::map<int32, std::string> fStrings;
    std::vector<int16> fActions;  // the entries' types
    std::map<std::string, std::vector<int16>> fShowHide;  // record key -> action codes
    bool fFailEvaluation = false;
    int32 fEvaluations = 0;
};

namespace PaginationModuleDoubleDetail {

inline InterfaceFactory*& FactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kPlugInID{0x7E60};

inline const PlugInResources& Resources()
{
    static const PlugInResources resources{
        kPlugInID, "pagination-test", {}, {{kSplineItemBoss, {{IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleDoubleImpl}}}},
        {},        {}};
    return resources;
}

}  // namespace PaginationModuleDoubleDetail

inline PlugIn* PaginationModuleDouble::GetPlugIn()
{
    static PlugIn plugIn(&PaginationModuleDoubleDetail::Resources, &PaginationModuleDoubleDetail::FactoryList);
    return &plugIn;
}

TZ_DEFINE_IMPLEMENTATION_(PaginationModuleDoubleDetail::FactoryList, PaginationModuleDouble,
                          kPaginationModuleDoubleImpl, nullptr)
