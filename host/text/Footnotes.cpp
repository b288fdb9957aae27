// Footnotes: the create-footnote command and the walk that finds them.

#include "text/FootnoteUtils.h"

#include "ItemStrand.h"
#include "TextModel.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

namespace {

// The reference character is the caller's: the footnote only takes hold of it, so that
// the character and its formatting are whatever the caller's own insert made them.
class CreateFootnoteCmd : public Command {
public:
    explicit CreateFootnoteCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("New Footnote", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITextModel> model(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull, IID_ITEXTMODEL);
        auto* story = dynamic_cast<TextModel*>(model.get());
        InterfacePtr<IItemStrand> owned(
            story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        InterfacePtr<IRangeData> caret(this, IID_IRANGEDATA);
        if (!owned || !caret) return Fail();
        const int32 at = caret->GetStart();
        // Only the primary thread holds references: a footnote inside a footnote has no page.
        if (at < 0 || at >= story->GetPrimaryStoryThreadSpan() - 1 ||
            story->GetChar(at) != kTextChar_FootnoteReference || owned->GetOwnedUID(at).IsValid())
            return Fail();
        IDataBase* db = items.GetDataBase();
        const UID footnote = db->NewUID(kFootnoteBoss);
        InterfacePtr<IOwnedItem> item(db, footnote, IID_IOWNEDITEM);
        if (!item || !owned->AddOwnedItem(at, footnote, kFootnoteBoss) || !story->AddOwnedThread(footnote, 0))
            return Fail();
        item->SetTextModelUID(items[0]);
        fStory = items.GetRef(0);
        SetItemList(UIDList(UIDRef(db, footnote)));
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
    UIDRef fStory;
};

}  // namespace

namespace FootnoteUtils {

ICommand* CreateFootnoteCmd(const UIDRef& story, int32 position)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCreateFootnoteCmdBoss));
    InterfacePtr<IRangeData> caret(command, IID_IRANGEDATA);
    if (!caret) return nullptr;
    caret->Set(position, position);
    command->SetItemList(UIDList(story));
    return command.forget();
}

UIDList GetFootnotes(const ITextModel* story)
{
    return ItemStrand::ItemsOfClass(story, kFootnoteBoss);
}

}  // namespace FootnoteUtils

REGISTER_HOST_IMPLEMENTATION(CreateFootnoteCmd, kCreateFootnoteCmdImpl)
