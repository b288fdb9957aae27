#include "TBDeleteCleanup.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBDeleteCleanup, kTBDeleteCleanupImpl)

ICommand* TBDeleteCleanup::GetPreDeleteCommand(ICommand*, IScrapItem*)
{
    // The host asks the item itself, which carries this clean-up; it keeps no scrap copy.
    InterfacePtr<ITBPageItemData> tag(this, IID_ITBPAGEITEMDATA);
    if (!tag || tag->GetProjectName().IsEmpty() || tag->GetUniqueIdentifier().IsEmpty() ||
        tag->GetFieldName().IsEmpty())
        return nullptr;
    TBProjectRecordHelper names;
    if (!names.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return nullptr;
    const UIDRef item = ::GetUIDRef(this);
    IDataBase* db = item.GetDataBase();
    Utils<ITBCommands> commands;
    Utils<ITBUtils> utilities;
    if (!db || !commands) return nullptr;
    PMString command;
    if (utilities) utilities->GetComputedFieldCommand(item, command);
    return commands->QueryTBDecrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), names.GetProject(), names.GetRecord(),
                                                    names.GetField(), command.IsEmpty() ? nullptr : &command);
}
