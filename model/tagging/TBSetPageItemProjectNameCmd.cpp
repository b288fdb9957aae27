/*
 * Changes the data source name in one page item's tag. For a field tag the rename is wrapped in
 * two count updates, the first made under the old name and the second under the new one.
 */
#include "TBSetPageItemProjectNameCmd.h"

#include "ITBPageItemData.h"
#include "TBID.h"
#include "TBPageItemTagCounts.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBSetPageItemProjectNameCmd, kTBSetPageItemProjectNameCmdImpl)

namespace {

// Renames the tag's data source, taking a field tag's placed count along.
void Rename(IDataBase* db, ITBPageItemData* tag, const PMString& name)
{
    // Read once, so the removal and the addition either both run or both stay out. The getters
    // supply the name each time, which is why the removal must come before SetProjectName:
    // renaming A to B takes one from A and adds one to B.
    const bool16 counted = tag->GetType() == ITBPageItemData::kFieldFrame;
    if (counted)
        TBPageItemTagCounts::Move(db, kFalse, tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(),
                                  nullptr, kFalse);
    tag->SetProjectName(name);
    if (counted)
        TBPageItemTagCounts::Move(db, kTrue, tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(),
                                  nullptr, kFalse);
}

}  // namespace

TBSetPageItemProjectNameCmd::TBSetPageItemProjectNameCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetPageItemProjectNameCmd::Do()
{
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    const UIDList& items = GetItemListReference();
    if (!name || items.Length() != 1) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    InterfacePtr<ITBPageItemData> tag(items.GetRef(0), IID_ITBPAGEITEMDATA);
    // An item without tag data is passed over, and the command still succeeds.
    if (tag) Rename(items.GetDataBase(), tag, name->Get());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
