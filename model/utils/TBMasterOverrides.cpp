#include "TBMasterOverrides.h"

#include "TBID.h"

#include "base/PMMatrix.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IOverrideGeometryUtils.h"
#include "layout/IOverrideMasterPageItemCmdData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <vector>

namespace {

using UIDs = std::vector<UID>;

UIDList ToList(IDataBase* db, const UIDs& uids)
{
    UIDList list(db);
    for (UID uid : uids) list.Append(uid);
    return list;
}

// Stores `local` at every position of `master` in `items`.
void StoreAt(const UIDList& items, UID master, UID local, UIDs& overrides)
{
    for (int32 at = 0; at < items.Length(); ++at) {
        if (items[at] == master) overrides[static_cast<size_t>(at)] = local;
    }
}

// Stores at each position of `items` the page's local override of that item. A master item
// the page hides with no local item has none. False when the page has no override list.
bool FindExistingOverrides(const UIDRef& page, const UIDList& items, UIDs& overrides)
{
    InterfacePtr<IMasterOverrideList> list(page, IID_IMASTEROVERRIDELIST);
    if (!list) return false;
    for (int32 n = 0; n < list->GetOverrideCount(); ++n) {
        UID master = kInvalidUID;
        UID local = kInvalidUID;
        list->GetNthOverride(n, &master, &local);
        if (local != kInvalidUID) StoreAt(items, master, local, overrides);
    }
    return true;
}

// The items without an override, each once, in input order.
UIDList MissingItems(const UIDList& items, const UIDs& overrides)
{
    UIDList missing(items.GetDataBase());
    for (int32 at = 0; at < items.Length(); ++at) {
        if (overrides[static_cast<size_t>(at)] != kInvalidUID) continue;
        if (missing.Location(items[at]) < 0) missing.Append(items[at]);
    }
    return missing;
}

// Processes the override command for `missing` and stores what it made.
bool MakeOverrides(const UIDRef& page, const UIDList& items, const UIDList& missing, UIDs& overrides)
{
    Utils<IOverrideGeometryUtils> geometry;
    const PMMatrix transform = geometry ? geometry->GetMasterToPageMatrix(page) : PMMatrix();
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kOverrideMasterPageItemCmdBoss));
    if (!command) return false;
    InterfacePtr<IOverrideMasterPageItemCmdData> data(command, IID_IOVERRIDEMASTERPAGEITEMCMDDATA);
    if (!data) return false;
    for (int32 i = 0; i < missing.Length(); ++i) data->AddItem(missing.GetRef(i), page.GetUID(), transform);

    if (CmdUtils::ProcessCommand(command) != kSuccess) return false;

    for (int32 n = 0; n < data->GetResultCount(); ++n) {
        UID master = kInvalidUID;
        UID local = kInvalidUID;
        data->GetNthResult(n, &master, &local);
        StoreAt(items, master, local, overrides);
    }
    return true;
}

}  // namespace

bool16 TBMasterOverrides::OverrideItems(const UIDRef& page, UIDList masterItems, UIDList& overrides)
{
    IDataBase* db = masterItems.GetDataBase();
    overrides = UIDList(db);
    if (masterItems.IsEmpty()) return kTrue;

    Utils<IMasterItemUtils> masterItemUtils;
    if (masterItemUtils) (void)masterItemUtils->GetOverridableItems(masterItems);

    UIDs found(static_cast<size_t>(masterItems.Length()), kInvalidUID);
    const bool hasList = FindExistingOverrides(page, masterItems, found);
    const UIDList missing = MissingItems(masterItems, found);
    bool ok = hasList;
    if (ok && !missing.IsEmpty()) ok = MakeOverrides(page, masterItems, missing, found);
    overrides = ToList(db, found);
    return ok ? kTrue : kFalse;
}

bool16 TBMasterOverrides::OverrideItem(const UIDRef& page, const UIDRef& masterItem, UIDRef& override)
{
    UIDList overrides;
    if (!OverrideItems(page, UIDList(masterItem), overrides) || overrides.IsEmpty()) return kFalse;
    override = overrides.GetRef(0);
    return kTrue;
}

bool16 TBMasterOverrides::OverrideAndDeleteItems(const UIDRef& page, UIDList items)
{
    InterfacePtr<IMasterOverrideList> list(page, IID_IMASTEROVERRIDELIST);
    if (!list) return kFalse;
    // Only items the page neither overrides nor hides yet, each once: the command adds an
    // entry for every item it is given, and a second entry of one master item is junk.
    UIDList toHide(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        if (list->IsOverridden(items[i]) || toHide.Location(items[i]) >= 0) continue;
        toHide.Append(items[i]);
    }

    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBOverrideAndDeleteCmdBoss));
    if (!command) return kFalse;
    InterfacePtr<IUIDData> pageData(command, IID_IUIDDATA);
    if (!pageData) return kFalse;
    command->SetItemList(toHide);
    pageData->Set(page);
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}
