// Batch operations over versions and slots: the frames that occupy a slot, each version's pages
// built from its records by the pagination module, populated slots put back in their places,
// and automatic versioning (every action the slots' containers propose).

#include "TBVersionData.h"
#include "TBVersionSlotFieldWrites.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPaginationHelperUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBVersionSlots.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/RangeProgressBar.h"
#include "user/TaskProgressBar.h"

#include <string>

namespace {

// The pagination types the module paginates by: by its rules, and by masters ("master").
constexpr int32 kPaginationByRules = 1;
constexpr int32 kPaginationByMasters = 4;
// The wrapper query flag that builds the wrapper of the view's selected rows.
constexpr int32 kPaginatedRowsWrapper = 1;

PMString PaginationText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

K2Vector<PMString> OneVersion(const PMString& name)
{
    K2Vector<PMString> list;
    list.push_back(name);
    return list;
}

}  // namespace

void TBVersionData::GetFramesOccupyingSlot(const VersionSlot& slot, UIDList& frames, bool16 withThreads)
{
    frames = UIDList(::GetDataBase(this));
    K2Vector<TBContainerData*> containers;
    GetSlotContainers(slot, containers, nullptr);
    const auto add = [&frames](const UIDRef& frame) {
        if (frame.GetDataBase() && frames.Location(frame.GetUID()) < 0) frames.Append(frame.GetUID());
    };
    for (TBContainerData* container : containers) {
        if (container->IsPlaceHolder()) continue;
        if (!withThreads) {
            add(container->fFrame);
            continue;
        }
        const UIDList thread = GetAllFramesInThread(container->fFrame);
        for (int32 i = 0; i < thread.Length(); ++i) add(thread.GetRef(i));
    }
}

K2Vector<PMString> TBVersionData::VersionsToWorkOn() const
{
    if (!fSelectedVersions.empty()) return fSelectedVersions;
    K2Vector<PMString> versions;
    GetVersionNames(versions, kTrue);
    return versions;
}

ErrorCode TBVersionData::PaginateSlots(PMString& errorText)
{
    return PaginateSlots(VersionsToWorkOn(), fSelectedSlots.empty() ? fSlotNames : fSelectedSlots, errorText);
}

ErrorCode TBVersionData::RepositionPopulatedSlots(PMString& errorText)
{
    return RepositionPopulatedSlots(VersionsToWorkOn(), fSelectedSlots.empty() ? fSlotNames : fSelectedSlots,
                                    errorText);
}

ErrorCode TBVersionData::PaginateSlots(const K2Vector<PMString>& versions, const K2Vector<PMString>& slots,
                                       PMString& errorText)
{
    RangeProgressBar bar(PMString("0x53500kTBPopulatingKey"), 0, static_cast<int32>(versions.size()), kFalse, kTrue);
    TBAbortableCmdSequenceContext sequence(1);
    const UIDRef document = GetDocumentRef();
    for (size_t i = 0; i < versions.size(); ++i) {
        bar.SetPosition(static_cast<int32>(i) + 1);
        if (bar.WasCancelled()) return 2;
        // Only the slots no frame occupies yet: paginating a placed slot again would place its
        // content twice (repositioning puts placed slots back in place).
        const K2Vector<PMString> version = OneVersion(versions[i]);
        K2Vector<PMString> empty;
        for (const PMString& slotName : slots) {
            UIDList occupants(::GetDataBase(this));
            GetFramesOccupyingSlot(VersionSlot(versions[i], slotName), occupants, kFalse);
            if (occupants.Length() == 0) empty.push_back(slotName);
        }
        if (empty.empty()) continue;
        InterfacePtr<ITBDSV> view(QueryTempDSV(kTrue, &version, &empty, kSlotWantAll));
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (!utils) break;
        ITBProductGroupWrapper* wrapper = utils->QueryProductGroupWrapper(kPaginatedRowsWrapper);
        if (!wrapper) continue;
        wrapper->SetAllChildrenWereSelected(kFalse);
        // The wrapper is released on every way out of this version.
        struct Release {
            ITBProductGroupWrapper* fWrapper;
            ~Release() { fWrapper->Release(); }
        } release{wrapper};

        // The user is told why nothing was placed: the panel alerts with this text.
        InterfacePtr<ITBPaginationOptions> options(fLinkedProject, IID_ITBPAGINATIONOPTIONS);
        if (!options) {
            errorText = PMString("0x53500kTBVersionsCannotPaginateTextKey", PMString::kTranslateDuringCall);
            return 1;
        }
        Utils<ITBPaginationHelperUtils> module;
        if (!module) {
            errorText = PMString("0x53500kTBVersionsNoPaginationModuleTextKey", PMString::kTranslateDuringCall);
            return 1;
        }
        ErrorCode result = 1;
        switch (static_cast<int32>(options->GetPaginationType())) {
            case kPaginationByRules:
                result = module->Paginate(document, fLinkedProject, view, wrapper, errorText, -1);
                break;
            case kPaginationByMasters:
                result = module->PaginateMasters(document, 1, fLinkedProject, view, wrapper, errorText);
                break;
            default:
                errorText = PMString("0x53500kTBVersionsCannotPaginateTextKey", PMString::kTranslateDuringCall);
                break;
        }
        if (result != kSuccess) return result;
    }
    sequence.SetState(kSuccess);
    return kSuccess;
}

ErrorCode TBVersionData::RepositionPopulatedSlots(const K2Vector<PMString>& versions, const K2Vector<PMString>& slots,
                                                  PMString& errorText)
{
    RangeProgressBar bar(PMString("0x53500kTBPopulatingKey"), 0, static_cast<int32>(versions.size()), kFalse, kTrue);
    // One undo step for the run, as every operation on the document: a failed move or a
    // cancel takes back the slots moved before it.
    TBAbortableCmdSequenceContext sequence(1);
    for (size_t i = 0; i < versions.size(); ++i) {
        bar.SetPosition(static_cast<int32>(i) + 1);
        if (bar.WasCancelled()) return 2;
        for (const PMString& slotName : slots) {
            const VersionSlot slot(versions[i], slotName);
            UIDList occupants(::GetDataBase(this));
            GetFramesOccupyingSlot(slot, occupants, kFalse);
            if (occupants.Length() == 0) continue;
            if (!MoveSlot(versions[i], slotName, slotName, errorText)) return 1;
        }
    }
    sequence.SetState(kSuccess);
    return kSuccess;
}

bool16 TBVersionData::AutoVersionSelectedSlots(PMString& errorText)
{
    bool16 failed = kFalse;
    try {
        AutoVersionSelectedSlots(VersionsToWorkOn(), failed);
    } catch (const TBError& error) {
        // The run's sequence was left by the exception: everything it did is undone.
        errorText = error.GetErrorText();
        return kFalse;
    }
    return failed ? kFalse : kTrue;
}

bool16 TBVersionData::CanAutoVersionSelectedSlots()
{
    return CanAutoVersionSelectedSlots(VersionsToWorkOn());
}

void TBVersionData::AutoVersionSelectedSlots(const K2Vector<PMString>& versions, bool16& failed)
{
    failed = kFalse;
    const K2Vector<PMString> slots = fSelectedSlots.empty() ? fSlotNames : fSelectedSlots;
    const int32 pairs = static_cast<int32>(versions.size() * slots.size());
    if (pairs == 0) {
        RefreshInternalData(kFalse, kTrue);
        return;
    }
    // The closing refresh belongs to the run's step: what it changes goes with one undo.
    TBAbortableCmdSequenceContext sequence(1);
    TaskProgressBar bar(PaginationText("Building"), pairs);
    VersionSlotIterator walk(versions, slots);
    while (const VersionSlot* slot = walk.Next()) {
        int32 page = -1, position = -1;
        std::string label = slot->GetVersion().GetUTF8String();
        if (GetPageAndPositionIndexForSlot(slot->GetSlot(), page, position, nullptr, nullptr))
            label += ", " + std::to_string(page) + ", " + std::to_string(position);
        bar.DoTask(PaginationText(label));
        // The actions change the containers: each is held for its run.
        K2Vector<TBContainerData*> found;
        GetSlotContainers(*slot, found, nullptr);
        TBRefCountedList<TBContainerData> containers;
        for (TBContainerData* container : found) containers.Append(container);
        for (TBContainerData* container : containers) {
            TBRefCountedList<ContainerAction> actions;
            for (ContainerAction* action : container->fActions) actions.Append(action);
            for (ContainerAction* action : actions)
                if (!DoContainerAction(container, action, kFalse)) {
                    failed = kTrue;
                    return;
                }
        }
        RefreshInternalData(kTrue, kFalse);
    }
    RefreshInternalData(kFalse, kTrue);
    sequence.SetState(kSuccess);
}

bool16 TBVersionData::CanAutoVersionSelectedSlots(const K2Vector<PMString>& versions)
{
    VersionSlotIterator walk(versions, fSelectedSlots);
    while (const VersionSlot* slot = walk.Next()) {
        K2Vector<TBContainerData*> containers;
        GetSlotContainers(*slot, containers, nullptr);
        for (TBContainerData* container : containers)
            if (container->fActions.Length() > 0) return kTrue;
    }
    return kFalse;
}
