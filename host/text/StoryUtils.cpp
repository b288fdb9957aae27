/*
 * Creates stories and text frames by way of commands and helpers, and answers a step that fails
 * here with a null reference. A frame asked for without a valid story gets a new one first.
 */
#include "text/StoryUtils.h"

#include "text/TextIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"

namespace StoryUtils {

ICommand* CreateNewStoryCmd(IDataBase* db)
{
    if (!db) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewStoryCmdBoss));
    if (!command) return nullptr;
    command->SetItemList(UIDList(UIDRef(db, db->GetRootUID())));
    // Hands the reference over to the caller, who has yet to process the command.
    return command.forget();
}

UIDRef CreateStory(IDataBase* db)
{
    InterfacePtr<ICommand> command(CreateNewStoryCmd(db));
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    // The list went in holding the database root; after processing it is read as the result, which
    // must be exactly one story.
    const UIDList* items = command->GetItemList();
    return items && items->Length() == 1 ? items->GetRef(0) : UIDRef::gNull;
}

UIDRef CreateTextFrame(const UIDRef& page, const PMRect& boundsOnPage, UID story, int32 threadIndex)
{
    const UIDRef parent = PageItemUtils::GetPageItemParent(page);
    // Checked before anything is made, so a page without a parent leaves no stray story behind.
    if (!parent.GetDataBase()) return UIDRef::gNull;
    const PMString name("Create Frame", PMString::kDontTranslateDuringCall);
    CmdUtils::SequenceContext sequence(name);
    if (!story.IsValid()) story = CreateStory(page.GetDataBase()).GetUID();
    if (!story.IsValid()) return UIDRef::gNull;
    return PageItemUtils::CreateSplineItem(parent, PageItemUtils::PageToSpread(page, boundsOnPage), story,
                                           threadIndex);
}

}  // namespace StoryUtils
