/*
 * Loads two override lists from the selected items into two text widgets and writes them back
 * through a command. Initialising stores the items and two flags that tell which list differed
 * between them; applying relies on all three, so it must follow an initialisation of the same
 * dialog. The flags also choose the way of writing: one command for all items when both texts hold
 * for everybody, otherwise one command for each item inside a sequence.
 */
#include "TBUIPageLevelFormattingDialogController.h"

#include "ITBPageLevelFormattingData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/ILayoutUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"

REGISTER_IMPLEMENTATION(TBUIPageLevelFormattingDialogController, kTBUIPageLevelFormattingDialogControllerImpl)

namespace {

constexpr WidgetID kPageLevelTwoDecimalsWidgetID{0xe5456};
constexpr WidgetID kPageLevelWholeNumbersWidgetID{0xe5457};

// The same text is shown in the widget and compared with on OK, so both uses must go through this
// function.
const PMString& PageLevelMixed()
{
    static const PMString mixed("mixed", PMString::kDontTranslateDuringCall);
    return mixed;
}

// The lists an item goes by: a page's own, else those of the page the item lies on, as the
// set command writes them.
InterfacePtr<ITBPageLevelFormattingData> PageLevelDataOf(const UIDRef& item)
{
    InterfacePtr<ITBPageLevelFormattingData> own(item, IID_ITBPAGELEVELFORMATTINGDATA);
    if (own) return own;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    // An item without a hierarchy gets an invalid page UID, as does any item when the layout
    // utilities are missing. The query below then finds nothing, and callers must be ready for a
    // null result.
    const UID page = hierarchy && layout ? layout->GetOwnerPageUID(hierarchy) : kInvalidUID;
    return InterfacePtr<ITBPageLevelFormattingData>(item.GetDataBase(), page, IID_ITBPAGELEVELFORMATTINGDATA);
}

// One command over `items` setting both lists.
void PageLevelSet(const UIDList& items, const PMString& twoDecimals, const PMString& wholeNumbers)
{
    // The lists travel on the command's own copy of the data interface and the items in its item
    // list; both have to be in place before the command is processed.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetPageLevelFormattingCmdBoss));
    InterfacePtr<ITBPageLevelFormattingData> data(command, IID_ITBPAGELEVELFORMATTINGDATA);
    if (!command || !data) return;
    data->SetTwoDecimalOverrides(twoDecimals);
    data->SetWholeNumberOverrides(wholeNumbers);
    command->SetItemList(items);
    CmdUtils::ProcessCommand(command);
}

}  // namespace

void TBUIPageLevelFormattingDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return;
    const UIDRef document = ::GetUIDRef(front.get());
    // Starts as an empty list on the front document's database. Without a layout selection, as
    // with a text selection, it stays empty, so the loop below finds nothing and both texts remain
    // empty.
    fItems = UIDList(document.GetDataBase());
    // Cleared on each initialisation, so that a result from an earlier selection cannot make OK
    // keep lists that no longer differ.
    fTwoDecimalsMixed = fWholeNumbersMixed = false;
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection ? selection->QuerySelection(document, kFalse) : nullptr);
    if (manager && manager->GetSelectionKind() == ISelectionManager::kLayoutSelection)
        fItems = manager->GetSelectedItems();

    PMString twoDecimals;
    PMString wholeNumbers;
    // Items without a page (on the pasteboard) have no lists: the first item that has them
    // sets what the others are compared with.
    bool seen = false;
    for (int32 i = 0; i < fItems.Length(); ++i) {
        InterfacePtr<ITBPageLevelFormattingData> data = PageLevelDataOf(fItems.GetRef(i));
        if (!data) continue;
        if (!seen) {
            twoDecimals = data->GetTwoDecimalOverrides();
            wholeNumbers = data->GetWholeNumberOverrides();
            seen = true;
            continue;
        }
        // Each list is compared on its own. With two-decimal lists A, A and B the third item sets
        // the flag and the shown text becomes the marker, while the whole-number text stays as it
        // is if all three agree there. Once the flag is set the comparison stops, because the
        // variable then holds the marker and not a list.
        if (!fTwoDecimalsMixed && twoDecimals != data->GetTwoDecimalOverrides()) {
            twoDecimals = PageLevelMixed();
            fTwoDecimalsMixed = true;
        }
        if (!fWholeNumbersMixed && wholeNumbers != data->GetWholeNumberOverrides()) {
            wholeNumbers = PageLevelMixed();
            fWholeNumbersMixed = true;
        }
    }
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    utils->SetText(kPageLevelWholeNumbersWidgetID, TBUIUntranslated(wholeNumbers), kTrue);
    utils->SetText(kPageLevelTwoDecimalsWidgetID, TBUIUntranslated(twoDecimals), kTrue);
}

void TBUIPageLevelFormattingDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const PMString twoDecimals = utils->GetText(kPageLevelTwoDecimalsWidgetID);
    const PMString wholeNumbers = utils->GetText(kPageLevelWholeNumbersWidgetID);
    // Both halves are needed. The flag alone would ignore a new list typed over the marker, and
    // the text alone would take the word for the marker even when the items had agreed.
    const bool keepTwoDecimals = fTwoDecimalsMixed && twoDecimals == PageLevelMixed();
    const bool keepWholeNumbers = fWholeNumbersMixed && wholeNumbers == PageLevelMixed();
    if (!keepTwoDecimals && !keepWholeNumbers) {
        PageLevelSet(fItems, twoDecimals, wholeNumbers);
        return;
    }
    // A list left at "mixed" is not one list: every item keeps its own, each set on its own
    // inside one step.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (int32 i = 0; i < fItems.Length(); ++i) {
        InterfacePtr<ITBPageLevelFormattingData> data = PageLevelDataOf(fItems.GetRef(i));
        if (!data) continue;
        // For example, with two decimals left at the marker and whole numbers retyped, each item
        // is given its own two-decimal list again together with the new whole-number list. The
        // command sets both lists at once, so the kept one has to be read from the item and passed
        // along.
        PageLevelSet(UIDList(fItems.GetRef(i)), keepTwoDecimals ? data->GetTwoDecimalOverrides() : twoDecimals,
                     keepWholeNumbers ? data->GetWholeNumberOverrides() : wholeNumbers);
    }
    CmdUtils::EndCommandSequence(sequence);
}
