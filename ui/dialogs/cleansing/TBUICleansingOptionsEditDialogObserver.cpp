/*
 * Runs the cleansing list dialog, with the table's rows as the working copy of the list.
 * AutoAttach fills the table from the first text of the boss's string list; the buttons and table
 * clicks that Update receives change the rows. The string list is written back only by
 * SaveOptionsToStringList, which the controller calls on applying, so a cancelled dialog leaves it
 * as it was. Row 0 is a header row, so options start at row 1, and much of the index arithmetic
 * rests on that. The static methods take the dialog's boss, which lets the controller share them.
 */
#include "TBUICleansingOptionsEditDialogObserver.h"

#include "ITBClassFactory.h"
#include "ITBFileUtils.h"
#include "ITBTextOptions.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUICleansingListText.h"
#include "TBUICleansingOptionsRow.h"
#include "TBUICleansingOptionsTableEventHandler.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/UnicodeUtils.h"
#include "drawing/StringUtils.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"

#include <memory>
#include <string>
#include <vector>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsEditDialogObserver, kTBUICleansingOptionsEditDialogObserverImpl)

namespace {

constexpr WidgetID kOptionsTable{0x8cc02};
constexpr WidgetID kAddButton{0xa425f};
constexpr WidgetID kEditButton{0xa425e};
constexpr WidgetID kDeleteButton{0xa4260};
constexpr WidgetID kPreviewButton{0xa4213};
constexpr WidgetID kSaveButton{0xa426e};
constexpr WidgetID kLoadButton{0xe541a};
constexpr MessageID kOptionsSelectionChanged{0x8cc71};
constexpr MessageID kOptionsDoubleClicked{0x8cc72};
constexpr int32 kHostTextFileType = 291;

// A widget with the protocol it is observed under. The table reports clicks through a protocol of
// its own, the buttons through their boolean state.
struct OptionsWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};
// The order the dialog attaches in.
constexpr OptionsWatched kOptionsWatched[] = {
    {kEditButton, IID_IBOOLEANCONTROLDATA},   {kAddButton, IID_IBOOLEANCONTROLDATA},
    {kDeleteButton, IID_IBOOLEANCONTROLDATA}, {kPreviewButton, IID_IBOOLEANCONTROLDATA},
    {kOptionsTable, IID_ITBUITABLECLICK},     {kLoadButton, IID_IBOOLEANCONTROLDATA},
    {kSaveButton, IID_IBOOLEANCONTROLDATA}};

// The result is borrowed from the panel and not to be released; null without a panel or table.
IControlView* OptionsTableOf(IPMUnknown* dialog)
{
    InterfacePtr<IPanelControlData> panel(dialog, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(kOptionsTable) : nullptr;
}

// Translates first and fills in the parameter afterwards, so the inserted text is never part of a
// key lookup.
PMString OptionsMessage(const char* key, const PMString& p1)
{
    PMString message(key);
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, TBUIUntranslated(p1));
    return message;
}

PMString OptionsNumber(int32 n)
{
    PMString number;
    number.AppendNumber(n);
    return number;
}

}  // namespace

// The caller owns the reference returned. Null unless the dialog has its utilities and the table
// has both its model and its controller; in that case the smart pointers release whatever was
// found.
ITBTableController* TBUICleansingOptionsEditDialogObserver::QueryTableModel(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    IControlView* table = utils ? OptionsTableOf(dialog) : nullptr;
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    return model && controller ? model.forget() : nullptr;
}

void TBUICleansingOptionsEditDialogObserver::Redraw() const
{
    // The lookup takes a non-const boss, hence the cast; no member of this object is changed.
    InterfacePtr<ITBUITableController> controller(OptionsTableOf(const_cast<TBUICleansingOptionsEditDialogObserver*>(this)),
                                                  IID_ITBUITABLECONTROLLER);
    if (controller) controller->ForceRedraw(nullptr, kTrue);
}

void TBUICleansingOptionsEditDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const OptionsWatched& watched : kOptionsWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
    // Loading comes before the button states, which depend on the rows and the selection. It
    // happens at each attach and replaces the rows the table held.
    LoadOptionsFromStringList();
    UpdateButtonStates();
}

void TBUICleansingOptionsEditDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const OptionsWatched& watched : kOptionsWatched) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUICleansingOptionsEditDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                    void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    // Table messages are dealt with completely in this block, so an unknown one never reaches the
    // button tests below. A double click does the same as the Edit button.
    if (protocol == IID_ITBUITABLECLICK) {
        if (message == kOptionsDoubleClicked) return EditSelectedOption();
        if (message == kOptionsSelectionChanged) return UpdateButtonStates();
        if (message == MessageID(TBUICleansingOptionsTableEventHandler::kMoveUpMessage)) return MoveSelectedOption(true);
        if (message == MessageID(TBUICleansingOptionsTableEventHandler::kMoveDownMessage))
            return MoveSelectedOption(false);
        return;
    }
    if (protocol != IID_IBOOLEANCONTROLDATA || message != kTrueStateMessage) return;
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    const WidgetID id = widget ? widget->GetWidgetID() : kInvalidWidgetID;
    if (id == kPreviewButton) return PreviewOptions();
    if (id == kEditButton) return EditSelectedOption();
    if (id == kAddButton) return AddOption();
    if (id == kDeleteButton) return DeleteSelectedOption();
    if (id == kSaveButton) return SaveOptionsToFile();
    if (id == kLoadButton) return LoadOptionsFromFile();
}

void TBUICleansingOptionsEditDialogObserver::LoadOptionsFromStringList()
{
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    if (!texts) return;
    // The first text is the list and the second the sample for the preview. An empty string list
    // opens the dialog with the header row alone.
    const K2Vector<PMString>& given = texts->Get();
    PopulateTable(TBUIUntranslated(given.empty() ? PMString() : given[0]));
}

void TBUICleansingOptionsEditDialogObserver::SaveOptionsToStringList(IPMUnknown* dialog)
{
    InterfacePtr<IStringListData> texts(dialog, IID_ISTRINGLISTDATA);
    if (!texts) return;
    // A copy, not a reference: the sample has to outlive the Set below, which replaces the stored
    // texts. The list is written back with exactly two texts, the sample empty if there was none.
    const K2Vector<PMString> given = texts->Get();
    const PMString sample = given.size() > 1 ? given[1] : PMString();
    texts->Set({TBUIUntranslated(PMString(BuildOptionsText(dialog))), sample});
}

// Row order becomes pair order. The walk ends at the first null row, and the header is skipped, so
// a table without options gives an empty text. Nothing is checked here: FindUnstorableOption tells
// whether the text will read back.
WideString TBUICleansingOptionsEditDialogObserver::BuildOptionsText(IPMUnknown* dialog)
{
    WideString text;
    InterfacePtr<ITBTableController> model(QueryTableModel(dialog));
    if (!model) return text;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        if (!TBUICleansingOptionsRow::IsOptionRow(row)) continue;
        const TBUICleansingOption& option = static_cast<TBUICleansingOptionsRow*>(row)->GetOption();
        TBUICleansingListText::AppendPair(text, option.GetFindWhat(), option.GetChangeTo());
    }
    return text;
}

// Checks in two passes and returns the row index of the first offending option, with `message`
// set, or -1. The first pass looks for pairs the list text can't hold, the second has the model
// test the expressions. It must be in this order, because a pair that doesn't read back would
// shift the model's pair numbers against the rows. A result of -1 also comes back when the model
// or the factory is absent and nothing could be tested.
int32 TBUICleansingOptionsEditDialogObserver::FindUnstorableOption(IPMUnknown* dialog, PMString& message)
{
    InterfacePtr<ITBTableController> model(QueryTableModel(dialog));
    if (!model) return -1;
    int32 number = 0;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        if (!TBUICleansingOptionsRow::IsOptionRow(row)) continue;
        // Counts options alone, from 1, while `i` counts rows. The message names the former and
        // the caller gets the latter.
        ++number;
        const TBUICleansingOption& option = static_cast<TBUICleansingOptionsRow*>(row)->GetOption();
        const PMString refusal =
            TBUICleansingListText::Refusal(option.GetFindWhat(), option.GetChangeTo(), number == 1);
        if (refusal.IsEmpty()) continue;
        message = OptionsMessage(refusal.GetUTF8String().c_str(), OptionsNumber(number));
        return i;
    }
    // Every pair reads back as it stands, so the model's pairs are the table's in order.
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBTextOptions> options(factory ? factory->NewTextOptions() : nullptr);
    if (!options) return -1;
    options->SetCleansingOptions(TBUIUntranslated(PMString(BuildOptionsText(dialog))));
    PMString reason;
    const int32 invalid = options->FindInvalidPair(reason);
    if (invalid < 0) return -1;
    // `invalid` counts pairs from 0. The short-circuit raises `pair` on option rows only: with the
    // header at row 0 and `invalid` 2, rows 1, 2 and 3 give pairs 0, 1 and 2, so row 3 is returned
    // and the message says 3.
    for (int32 i = 0, pair = -1; TBTableRow* row = model->GetRow(i); ++i) {
        if (!TBUICleansingOptionsRow::IsOptionRow(row) || ++pair != invalid) continue;
        message = PMString("0x53500kTBCleansingInvalidExpressionKey");
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, OptionsNumber(invalid + 1), TBUIUntranslated(reason));
        return i;
    }
    return -1;
}

// `index` is a row index as FindUnstorableOption returns it, header included, and not a pair
// number.
void TBUICleansingOptionsEditDialogObserver::SelectOptionRow(IPMUnknown* dialog, int32 index)
{
    InterfacePtr<ITBTableController> model(QueryTableModel(dialog));
    InterfacePtr<ITBUITableController> controller(OptionsTableOf(dialog), IID_ITBUITABLECONTROLLER);
    if (!model || !controller) return;
    model->SelectRow(index, kFalse);
    controller->ScrollToRow(index);
    controller->ForceRedraw(nullptr, kTrue);
    // The buttons follow the selection as a click's would.
    InterfacePtr<IObserver> observer(dialog, IID_IOBSERVER);
    // The dialog arrives as a plain boss, so its observer is queried and cast back to reach the
    // button update. Without this step, Edit and Delete could stay disabled for a row selected in
    // code.
    if (auto* self = dynamic_cast<TBUICleansingOptionsEditDialogObserver*>(observer.get())) self->UpdateButtonStates();
}

// Sets the table up anew, so rows from before do not survive a second call, as when a file is
// loaded. The work is skipped as a whole when a piece of the table is absent.
void TBUICleansingOptionsEditDialogObserver::PopulateTable(const PMString& text)
{
    IControlView* table = OptionsTableOf(this);
    InterfacePtr<ITBTableController> model(QueryTableModel(this));
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!table || !model || !controller) return;
    model->SetFlagValue(15);
    model->SetCellHeight(20);
    model->SetHeaderHeight(0);
    model->Create(1, 0);
    model->SetColumn(PMString(), 600, 0);
    model->SetColumnEnabled(0, kTrue);
    // The column titles are an ordinary row at index 0, while the table's own header gets height
    // 0. Code that counts or moves rows must allow for it. Rows are handed over with Append and
    // not deleted here.
    model->Append(new TBUICleansingOptionsHeaderRow(WideString("0x53500kTBFindWhat2StringKey"),
                                                    WideString("0x53500kTBChangeTo2StringKey")));
    for (const TBUICleansingListText::Pair& pair : TBUICleansingListText::Read(text))
        model->Append(new TBUICleansingOptionsRow(pair.first, pair.second));
    model->SetSelectionMode(1);
    // Index -1 selects nothing, so the list opens with Edit and Delete disabled.
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetVScrollPosition(0);
    model->SetHScrollPosition(0);
    controller->ScrollToTop();
    controller->ForceRedraw(nullptr, kTrue);
}

// The row still belongs to the model, so the pointer is good only until that row is deleted. A
// selected header row is passed over, and null means that no option is selected.
TBUICleansingOptionsRow* TBUICleansingOptionsEditDialogObserver::GetSelectedOptionRow() const
{
    InterfacePtr<ITBTableController> model(QueryTableModel(const_cast<TBUICleansingOptionsEditDialogObserver*>(this)));
    if (!model) return nullptr;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i)
        if (row->IsSelected() && TBUICleansingOptionsRow::IsOptionRow(row))
            return static_cast<TBUICleansingOptionsRow*>(row);
    return nullptr;
}

// Includes the header row: a list of three options gives 4, an empty one 1, and a dialog without
// its table 0.
int32 TBUICleansingOptionsEditDialogObserver::GetRowCount() const
{
    InterfacePtr<ITBTableController> model(QueryTableModel(const_cast<TBUICleansingOptionsEditDialogObserver*>(this)));
    return model ? model->GetNumberOfRows() : 0;
}

void TBUICleansingOptionsEditDialogObserver::UpdateButtonStates()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const bool16 selected = GetSelectedOptionRow() ? kTrue : kFalse;
    // More than one row means at least one option behind the header. Preview and Save need just
    // that, while Edit and Delete need a selected option.
    const bool16 any = selected || GetRowCount() > 1 ? kTrue : kFalse;
    utils->EnableWidget(kEditButton, selected);
    utils->EnableWidget(kDeleteButton, selected);
    utils->EnableWidget(kPreviewButton, any);
    utils->EnableWidget(kSaveButton, any);
}

// The dialog edits two local texts, and the option is touched only once it is accepted, so
// cancelling leaves the row unchanged. Returns kTrue just for an accepted edit; the caller
// redraws.
bool16 TBUICleansingOptionsEditDialogObserver::EditOption(TBUICleansingOptionsRow* row)
{
    Utils<ITBUIDialogs> dialogs;
    if (!TBUICleansingOptionsRow::IsOptionRow(row) || !dialogs) return kFalse;
    TBUICleansingOption& option = row->GetOption();
    PMString findWhat = TBUIUntranslated(PMString(option.GetFindWhat()));
    PMString changeTo = TBUIUntranslated(PMString(option.GetChangeTo()));
    if (!dialogs->EditCleansingOption(findWhat, changeTo)) return kFalse;
    option.SetFindWhat(WideString(findWhat));
    option.SetChangeTo(WideString(changeTo));
    return kTrue;
}

void TBUICleansingOptionsEditDialogObserver::AddOption()
{
    // The row belongs to this method until Append. A cancelled edit or an absent model leads to
    // the delete below; after Append it must not be deleted here.
    auto* row = new TBUICleansingOptionsRow();
    InterfacePtr<ITBTableController> model(QueryTableModel(this));
    if (model && EditOption(row)) {
        model->Append(row);
        Redraw();
    } else {
        delete row;
    }
    UpdateButtonStates();
}

void TBUICleansingOptionsEditDialogObserver::EditSelectedOption()
{
    if (TBUICleansingOptionsRow* row = GetSelectedOptionRow(); row && EditOption(row)) Redraw();
    // Runs after a cancelled edit too, which does no harm, as the states are worked out from the
    // table each time.
    UpdateButtonStates();
}

void TBUICleansingOptionsEditDialogObserver::DeleteOptionRow(TBTableRow* row)
{
    InterfacePtr<ITBTableController> model(QueryTableModel(this));
    if (!model) return;
    for (int32 i = 0; TBTableRow* other = model->GetRow(i); ++i) {
        // Rows are compared by address, so two options with the same texts are not confused. The
        // loop has to stop after Delete: the indexes have shifted and `row` may be gone.
        if (other != row) continue;
        model->Delete(i);
        Redraw();
        return;
    }
}

void TBUICleansingOptionsEditDialogObserver::DeleteSelectedOption()
{
    if (TBUICleansingOptionsRow* row = GetSelectedOptionRow()) DeleteOptionRow(row);
    UpdateButtonStates();
}

// Exchanges the texts and leaves the rows where they are, so column widths stay with their row.
// Both rows must be non-null.
void TBUICleansingOptionsEditDialogObserver::SwapOptions(TBUICleansingOptionsRow* a, TBUICleansingOptionsRow* b)
{
    // These have to be copies. The getters return references into the option, and the first setter
    // would overwrite the text before it reached the other row.
    const WideString findWhat = a->GetOption().GetFindWhat();
    const WideString changeTo = a->GetOption().GetChangeTo();
    a->GetOption().SetFindWhat(b->GetOption().GetFindWhat());
    a->GetOption().SetChangeTo(b->GetOption().GetChangeTo());
    b->GetOption().SetFindWhat(findWhat);
    b->GetOption().SetChangeTo(changeTo);
}

void TBUICleansingOptionsEditDialogObserver::MoveSelectedOption(bool up)
{
    InterfacePtr<ITBTableController> model(QueryTableModel(this));
    TBUICleansingOptionsRow* row = GetSelectedOptionRow();
    if (model && row) {
        const int32 index = model->IndexOfRow(row);
        const int32 other = up ? index - 1 : index + 1;
        // Upwards the row must be past index 1, as index 0 is the header. Downwards the target
        // must exist: with four rows, row 3 has `other` 4 and gets no neighbour. At either end a
        // null neighbour goes into IsOptionRow, which this code relies on to refuse it.
        TBTableRow* neighbour = (up ? index > 1 : other < model->GetNumberOfRows()) ? model->GetRow(other) : nullptr;
        if (TBUICleansingOptionsRow::IsOptionRow(neighbour)) {
            SwapOptions(row, static_cast<TBUICleansingOptionsRow*>(neighbour));
            // The selection follows the moved texts, so repeated clicks carry the same option on
            // through the list.
            model->SelectRow(other, kFalse);
        }
        Redraw();
    }
    UpdateButtonStates();
}

void TBUICleansingOptionsEditDialogObserver::PreviewOptions()
{
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    Utils<ITBUIDialogs> dialogs;
    if (!texts || !dialogs) return;
    const K2Vector<PMString> given = texts->Get();
    // The preview gets the rows as they stand now, not the text the dialog was opened with, and
    // the string list stays untouched.
    dialogs->ShowCleansingPreview(TBUIUntranslated(PMString(BuildOptionsText(this))),
                                  TBUIUntranslated(given.size() > 1 ? given[1] : PMString()));
}

void TBUICleansingOptionsEditDialogObserver::SaveOptionsToFile()
{
    SDKFileSaveChooser chooser;
    chooser.SetTitle(PMString("0x53500kTBSaveCleansingOptionsTextKey"));
    chooser.AddFilter(kHostTextFileType, PMString("Text"));
    chooser.ShowDialog();
    // Cancelling the chooser ends here without a message.
    if (!chooser.IsChosen()) return;
    const IDFile file = chooser.GetIDFile();
    const PMString path = TBUIUntranslated(PMString(file.GetPathString().c_str(), PMString::kDontTranslateDuringCall));
    bool valid = true;
    // The file gets the same joined text that applying would store, as UTF-8 and with no byte
    // order mark added here. A failed conversion, absent file utilities and a failed write share
    // one message that names the path.
    const std::string bytes = UnicodeUtils::UTF16ToUTF8(BuildOptionsText(this).Units(), &valid);
    Utils<ITBFileUtils> files;
    // Said rather than passed over: the user would otherwise take the list for saved.
    if (!valid || !files || !files->WriteFile(file, bytes.data(), bytes.size()))
        CAlert::ErrorAlert(OptionsMessage("0x53500kTBCleansingListNotWrittenKey", path));
}

void TBUICleansingOptionsEditDialogObserver::LoadOptionsFromFile()
{
    SDKFileOpenChooser chooser;
    chooser.AddFilter(kHostTextFileType, PMString("0x53500kTBInfoDlReportTextFileTypeKey"));
    chooser.AddFilter(0x54455854, 0, TBUIUntranslated(PMString("txt")), PMString("0x53500kTBTextFileTXTTypeKey"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    const IDFile file = chooser.GetIDFile();
    Utils<ITBFileUtils> files;
    PMString text;
    // The file is read completely before the table is touched, so a failed read leaves the present
    // rows in place.
    if (!files || files->LoadUnicodeFile(file, text) != kSuccess) {
        CAlert::ErrorAlert(OptionsMessage(
            "0x53500kTBCleansingListNotReadKey",
            TBUIUntranslated(PMString(file.GetPathString().c_str(), PMString::kDontTranslateDuringCall))));
        return;
    }
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // The loaded list replaces the rows and is not added to them. Its text passes through the same
    // reader as the stored list, and the selection is cleared, so the button states have to be
    // worked out again.
    PopulateTable(TBUIUntranslated(text));
    UpdateButtonStates();
}
