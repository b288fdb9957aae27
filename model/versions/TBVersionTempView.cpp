// The temporary data source view through which the rest of the system sees the records of
// chosen versions and slots, and the product/group wrapper of its records.

#include "TBVersionData.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

namespace {

// The wrapper query flag that builds the wrapper of the view's selected rows.
constexpr int32 kWrapperOfSelectedRows = 1;

}  // namespace

void TBVersionData::DropTempDSV()
{
    if (fTempDSV) fTempDSV->Release();
    fTempDSV = nullptr;
}

ITBDSV* TBVersionData::QueryTempDSV(bool16 build, const K2Vector<PMString>* versions, const K2Vector<PMString>* slots,
                                    int32 want)
{
    if (!fLinkedProject) return nullptr;
    if (!fTempDSV) {
        TBError error(kTBInternalErr);
        fTempDSV = Utils<ITBUtils>()->QueryNonPersistentDSV2(fLinkedProject, error);
        if (!fTempDSV) return nullptr;
    }
    fTempDSV->AddRef();
    if (!build) return fTempDSV;

    const K2Vector<PMString> versionList = versions ? *versions : fSelectedVersions;
    const K2Vector<PMString> slotList = slots ? *slots : fSelectedSlots;
    InterfacePtr<ITBDSVUtils> utils(fTempDSV, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(::CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    if (!utils || !records) return fTempDSV;
    VersionSlotIterator walk(versionList, slotList);
    while (const VersionSlot* slot = walk.Next()) {
        TBRefCountedList<ITBRecord> found;
        TBRefCountedList<VersionedInstance> instances;
        GetSlotInfo(*slot, found, instances);
        const bool placed = instances.Length() > 0;
        if (want == kSlotWantAll || (want == kSlotWantPopulated && placed) || (want == kSlotWantEmpty && !placed))
            for (ITBRecord* record : found) records->Append(record);
    }
    utils->PopulateWith(records, 0, 0, kTrue, 0);
    // The temporary view is filled here; starting it up later would fill it from the whole data source.
    utils->SetFiredUp(kTrue);
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    if (table) {
        for (int32 i = 0; i < table->GetNumberOfColumns(); ++i) table->SelectColumn(i, kTrue);
        table->SetSelectedRows(table->GetRows());
    }
    return fTempDSV;
}

ITBProductGroupWrapper* TBVersionData::QueryWrapper(const VersionSlot& slot)
{
    if (fLinkedProject) {
        // A data source that was closed since the link is opened again by its name.
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        InterfacePtr<ITBProject> open(manager ? manager->QueryProjectByName(fLinkedProject->GetProjectName(), 0)
                                              : nullptr);
        if (open.get() != fLinkedProject) {
            const PMString name = fLinkedProject->GetProjectName();
            if (CreateLiveLinkToDataSource(name, kFalse)) SetupDataSource();
        }
    }
    K2Vector<PMString> versions, slots;
    if (!slot.GetVersion().IsEmpty()) versions.push_back(slot.GetVersion());
    if (!slot.GetSlot().IsEmpty()) slots.push_back(slot.GetSlot());
    InterfacePtr<ITBDSV> view(
        QueryTempDSV(kTrue, versions.empty() ? nullptr : &versions, slots.empty() ? nullptr : &slots, kSlotWantAll));
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    if (!utils) return nullptr;
    ITBProductGroupWrapper* wrapper = utils->QueryProductGroupWrapper(kWrapperOfSelectedRows);
    if (wrapper) wrapper->SetAllChildrenWereSelected(kFalse);
    return wrapper;
}
