// The tag-processor suites on the host's selection bosses (the abstract suite on the
// abstract boss, each concrete suite on the boss of its kind of selection) and the names
// of their undo steps.

#include "TBID.h"
#include "TBResourceParts.h"

#include "selection/SelectionIDs.h"

namespace {

void AddGenericTagProcessorSuiteResources(PlugInResources& r)
{
    constexpr PMIID iid = IID_ITBGENERICTAGPROCESSORSUITE;
    r.fAddIns.push_back({kAbstractSelectionBoss, {{iid, kTBGenericTagProcessorASBImpl}}});
    r.fAddIns.push_back({kLayoutSuiteBoss, {{iid, kTBGenericTagProcessorLayoutCSBImpl}}});
    r.fAddIns.push_back({kTextSuiteBoss, {{iid, kTBGenericTagProcessorTextCSBImpl}}});
    r.fAddIns.push_back({kTableSuiteBoss, {{iid, kTBGenericTagProcessorTableCSBImpl}}});
    r.fAddIns.push_back({kDefaultSuiteBoss, {{iid, kTBGenericTagProcessorDefaultCSBImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBUIAdoptSelectionKey", "Link Selection to Record"},
                        {"0x53500kTBUILockUnlockSelectionTextKey", "Lock or Unlock Fields"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddGenericTagProcessorSuiteResources)
