/*
 * Keeps a one-column table in step with the dialog's working tag collection and runs the dialog's
 * buttons against that collection. A button press or a double-click arrives in Update, which calls
 * the matching action; the action changes the collection, and BuildTagList then makes all rows
 * anew. Rows and collection share the same tag objects, so tags are told apart by pointer and not
 * by name. Rows must therefore be rebuilt after tags are removed or replaced. Button states follow
 * the table's selection.
 */
#include "TBUITextTagCollectionDialogObserver.h"

#include "ITBTableController.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUITextTagRow.h"
#include "drawing/StringUtils.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"

#include <algorithm>
#include <vector>

REGISTER_IMPLEMENTATION(TBUITextTagCollectionDialogObserver, kTBUITextTagCollectionDialogObserverImpl)

namespace {

constexpr MessageID kTextTagsDoubleClickMessage{0x8cc72};
// The one list for both attaching and detaching. A button added here also needs its branch in
// Update.
const WidgetID kTextTagsButtons[] = {kTBUIAddButtonWidgetID, kTBUIEditButtonWidgetID, kTBUIDeleteTagButtonWidgetID,
                                     kTBUILoadTagsButtonWidgetID, kTBUISaveTagsButtonWidgetID};

// The tags of the selected rows, in list order (borrowed: the working collection holds them).
std::vector<ITBTextTag*> TextTagsSelected(ITBTableController* model)
{
    // Rows of another type and rows without a tag are passed over, so the result can be shorter
    // than the selection. The pointers are good only while the working collection keeps those
    // tags.
    std::vector<ITBTextTag*> tags;
    TBRefCountedList<TBTableRow> rows;
    if (model) model->GetSelectedRows(rows, nullptr, nullptr, -1);
    for (int32 i = 0; i < rows.Length(); ++i)
        if (auto* row = dynamic_cast<TBUITextTagRow*>(rows.GetAt(static_cast<uint32>(i))); row && row->GetTag())
            tags.push_back(row->GetTag());
    return tags;
}

}  // namespace

// One method does both directions, so that what is attached and what is detached cannot drift
// apart.
void TBUITextTagCollectionDialogObserver::AttachWidgets(bool attach)
{
    IPanelControlData* panel = GetOwnPanel();
    for (const WidgetID& button : kTextTagsButtons)
        if (attach)
            AttachToWidget(button, IID_IBOOLEANCONTROLDATA, panel);
        else
            DetachFromWidget(button, IID_IBOOLEANCONTROLDATA, panel);
    if (attach)
        AttachToWidget(kTBUITextTagsTableWidgetID, IID_ITBUITABLECLICK, panel);
    else
        DetachFromWidget(kTBUITextTagsTableWidgetID, IID_ITBUITABLECLICK, panel);
}

void TBUITextTagCollectionDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (!GetOwnPanel()) return;
    // The rows must exist before the button states are worked out, since Edit and Delete depend on
    // the selected row count.
    AttachWidgets(true);
    BuildTagList(kTrue);
    UpdateButtonStates();
}

void TBUITextTagCollectionDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (GetOwnPanel()) AttachWidgets(false);
}

void TBUITextTagCollectionDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol,
                                                 void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (view) {
        const WidgetID widget = view->GetWidgetID();
        // Both the message and the protocol must match; other messages from the table go on to the
        // button update at the end.
        if (widget == kTBUITextTagsTableWidgetID && change == kTextTagsDoubleClickMessage &&
            protocol == IID_ITBUITABLECLICK) {
            EditTag(kFalse);
            return;
        }
        if (change == kTrueStateMessage) {
            if (widget == kTBUIAddButtonWidgetID)
                NewTag();
            else if (widget == kTBUIDeleteTagButtonWidgetID)
                DeleteSelectedTag();
            else if (widget == kTBUIEditButtonWidgetID)
                EditTag(kFalse);
            else if (widget == kTBUILoadTagsButtonWidgetID)
                LoadTagsFromFile();
            else if (widget == kTBUISaveTagsButtonWidgetID)
                SaveTagsToFile();
        }
    }
    // Reached after button actions and also after other table messages, so a changed selection
    // enables or disables Edit and Delete.
    UpdateButtonStates();
}

// The const_cast is there to call GetOwnPanel from a const method. The added reference outlives
// the local pointer and belongs to the caller, who takes it into an InterfacePtr.
ITBTableController* TBUITextTagCollectionDialogObserver::QueryTagListModel() const
{
    IPanelControlData* panel = const_cast<TBUITextTagCollectionDialogObserver*>(this)->GetOwnPanel();
    IControlView* list = panel ? panel->FindWidget(kTBUITextTagsTableWidgetID) : nullptr;
    InterfacePtr<ITBTableController> model(list, IID_ITBTABLECONTROLLER);
    if (model) model->AddRef();
    return model.get();
}

// Acts only on a real change of state, since UpdateButtonStates runs after nearly every
// notification. A widget that is not found is ignored.
void TBUITextTagCollectionDialogObserver::EnableButton(const WidgetID& widget, bool16 enable)
{
    IPanelControlData* panel = GetOwnPanel();
    IControlView* button = panel ? panel->FindWidget(widget) : nullptr;
    if (!button) return;
    if (enable && !button->IsEnabled())
        button->Enable(kTrue, kTrue);
    else if (!enable && button->IsEnabled())
        button->Disable(kTrue);
}

void TBUITextTagCollectionDialogObserver::RefreshList()
{
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITBUITableController> controller(panel ? panel->FindWidget(kTBUITextTagsTableWidgetID) : nullptr,
                                                  IID_ITBUITABLECONTROLLER);
    if (controller) controller->ForceRedraw(nullptr, kTrue);
}

// Makes the table anew from the working collection, row i showing tag i. With `refresh` false the
// caller has to redraw, which lets EditTag restore the selection first. An empty collection gives
// a table of no rows.
void TBUITextTagCollectionDialogObserver::BuildTagList(bool16 refresh)
{
    InterfacePtr<ITBTableController> model(QueryTagListModel());
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    if (!model || !working) return;
    const int32 count = working->CountTags();
    model->Create(1, count);
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetHeaderHeight(0);
    model->SetCellHeight(15);
    model->SetColumn(PMString("0x53500kTBTagsDialogColumnNameTextKey"), 700, 0);
    model->SetColumnEnabled(0, kTrue);
    model->SetKey(0, 0);
    for (int32 i = 0; i < count; ++i) model->SetRow(i, new TBUITextTagRow(working->GetNthTag(i)));
    if (refresh) RefreshList();
}

void TBUITextTagCollectionDialogObserver::UpdateButtonStates()
{
    EnableButton(kTBUIAddButtonWidgetID, kTrue);
    InterfacePtr<ITBTableController> model(QueryTagListModel());
    // Without the list model the selection counts as empty, and both buttons go off.
    const bool16 selected = model && model->CountSelectedRows() > 0 ? kTrue : kFalse;
    EnableButton(kTBUIEditButtonWidgetID, selected);
    EnableButton(kTBUIDeleteTagButtonWidgetID, selected);
}

// Runs the text tag dialog and waits for it. Two things are handed over on its panel: a collection
// with the tag to edit, and a pointer to the working collection that receives the result. An empty
// input collection is what tells that dialog to make a new tag.
void TBUITextTagCollectionDialogObserver::EditTag(bool16 isNew)
{
    InterfacePtr<ITBTableController> model(QueryTagListModel());
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    Utils<ITBUIDialogs> dialogs;
    if (!model || !working || !dialogs) return;
    const std::vector<ITBTextTag*> selected = TextTagsSelected(model);
    IDialog* dialog = dialogs->CreateDialog(kTBUITextTagDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<ITBTextTagCollection> input(panel, IID_ITBTEXTTAGCOLLECTION);
    InterfacePtr<IPointerData> owner(panel, IID_IPOINTERDATA);
    if (!input || !owner) {
        // The dialog has already been created here, so it is closed before giving up.
        if (dialog) dialog->Close(kInvalidWidgetID);
        return;
    }
    // A bare pointer is enough: `working` holds its reference until this method ends, and the
    // method waits for the dialog to finish.
    owner->Set(working.get());
    input->ClearTags();
    K2Vector<uint32> indexes;
    // The tag itself, not one of its namesakes: the first selected row's.
    if (!isNew && !selected.empty()) {
        // Taken before the dialog runs, because BuildTagList replaces the rows and their
        // selection.
        model->GetIndexOfSelectedRows(indexes);
        input->AppendTag(selected.front());
    }
    dialog->Open();
    // The list may be rebuilt only after this returns, when the dialog has written its result.
    dialog->WaitForDialog();
    BuildTagList(kFalse);
    // A single edited row is selected again. For a new tag `indexes` is empty, and with several
    // rows selected before, none is restored.
    if (indexes.size() == 1) model->SelectRow(static_cast<int32>(indexes[0]), kFalse);
    RefreshList();
}

void TBUITextTagCollectionDialogObserver::DeleteSelectedTag()
{
    InterfacePtr<ITBTableController> model(QueryTagListModel());
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    if (!model || !working) return;
    const std::vector<ITBTextTag*> selected = TextTagsSelected(model);
    if (selected.empty()) return;
    // The selected rows' own tags go; a tag of the same name in a row not selected stays.
    for (int32 i = working->CountTags() - 1; i >= 0; --i)
        if (std::find(selected.begin(), selected.end(), working->GetNthTag(i)) != selected.end())
            working->RemoveTag(i);
    // The old rows still refer to the removed tags, so they have to be replaced at once.
    BuildTagList(kTrue);
}

void TBUITextTagCollectionDialogObserver::LoadTagsFromFile()
{
    SDKFileOpenChooser chooser;
    chooser.SetTitle(PMString("0x53500kTBLoadTextTagsDialogTextKey"));
    chooser.AddAllFiles();
    chooser.ShowDialog();
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    // A cancelled chooser leaves the collection and the list as they are.
    if (!chooser.IsChosen() || !working) return;
    // The collection loads the file aside and keeps its tags when the file is refused.
    if (working->LoadTags(chooser.GetIDFile(), kTrue)) BuildTagList(kTrue);
}

// Writes the working copy, including edits not yet confirmed with OK. The data source is not
// touched.
void TBUITextTagCollectionDialogObserver::SaveTagsToFile()
{
    SDKFileSaveChooser chooser;
    chooser.SetTitle(PMString("0x53500kTBSaveTextTagsDialogTextKey"));
    // The type codes 'ttxt' and 'text'.
    chooser.AddFilter(0x74747874, 0x74657874, PMString("xml", PMString::kDontTranslateDuringCall),
                      PMString("0x53500kTBXMLFileTypeTextKey"));
    chooser.ShowDialog();
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    if (!chooser.IsChosen() || !working) return;
    if (!working->SaveTags(chooser.GetIDFile())) {
        // The message is translated first, then the path is put in. After that the text is marked
        // as not translatable, because it is no longer a string key.
        PMString message("0x53500kTBTextTagsFileNotWrittenKey", PMString::kTranslateDuringCall);
        StringUtils::ReplaceStringParameters(&message, chooser.GetPath());
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
}
