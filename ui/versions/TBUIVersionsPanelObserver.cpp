/*
 * Keeps the versions panel in step with the front document and carries out what its buttons,
 * tables, drop-down and scroll bar ask for. AutoAttach subscribes to the widgets, the session and
 * the front document; notices then arrive in Update, LazyUpdate and HandleSelectionChanged, which
 * choose between rebuilding tables, repainting them and refreshing widget states. The methods
 * fetch the front document's version data afresh instead of keeping it, while fDocument only
 * remembers which document's subject must be detached again. The selected rows of the versions
 * table and the selected slots in the version data together name the cells that the errors table,
 * the preview and the frame commands work on. The versions table therefore has to be up to date
 * before anything that reads its selection.
 */
#include "TBUIVersionsPanelObserver.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "TBProjectProductField.h"
#include "VersionRecord.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBSelectionSuite.h"
#include "ITBUIDialogs.h"
#include "TBUIFilterDialog.h"
#include "selection/ISelectionUtils.h"
#include "user/ModifierKeys.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "ContainerData.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIVersionsErrorPanelTableRow.h"
#include "TBUIVersionsInvalidSprite.h"
#include "TBUIVersionsPanelImageSprite.h"
#include "TBUIVersionsPanelTableRow.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "drawing/StringUtils.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIVersionsPanelObserver, kTBUIVersionsPanelObserverImpl)

namespace {

// Written by the last rebuild of any errors table, read by the errors rows' renderer.
PMReal gVersionsPanelErrorsVersionWidth = 0;
PMReal gVersionsPanelErrorsFrameWidth = 0;

// The buttons share this protocol, so Update tells them apart by the widget id of the subject.
constexpr PMIID kVersionsPanelButtonProtocol = IID_IBOOLEANCONTROLDATA;
// Column width when there is no slot to derive one from; the errors table uses it as well.
constexpr int32 kVersionsPanelNoSlotWidth = 2000;

// AttachWidgets subscribes to exactly these. A new button needs an entry here and a branch in
// ButtonPressed, or its presses go nowhere.
constexpr WidgetID kVersionsPanelButtons[] = {
    kTBUIVersionsMoveButtonWidgetID,    kTBUIVersionsSelectRelatedButtonWidgetID, kTBUIVersionsDeleteButtonWidgetID,
    kTBUIVersionsAutoVersionWidgetID,   kTBUIVersionsRefreshButtonWidgetID,       kTBUIVersionsInfoButtonWidgetID,
    kTBUIVersionsFilterButtonWidgetID,  kTBUIVersionsPaginateButtonWidgetID};

// Regular and lazy notices reach the same attachment: the subject tells each as it is sent.
void VersionsPanelAttach(IObserver* observer, IPMUnknown* object, PMIID protocol, bool attach)
{
    InterfacePtr<ISubject> subject(object, IID_ISUBJECT);
    if (!subject) return;
    // Asking first makes repeated calls harmless: RefreshPanel may attach to a document that is
    // already attached, and a second attachment is then not made. A missing widget has no subject
    // and is passed over above.
    const bool attached = subject->IsAttached(observer, protocol, IID_IOBSERVER);
    if (attach && !attached) subject->AttachObserver(observer, protocol, IID_IOBSERVER);
    if (!attach && attached) subject->DetachObserver(observer, protocol, IID_IOBSERVER);
}

// Returns a reference that the caller must release, or null; the callers here hand it to an
// InterfacePtr at once.
ITBSelectionSuite* VersionsPanelQuerySelectionSuite()
{
    Utils<ISelectionUtils> selection;
    return selection ? static_cast<ITBSelectionSuite*>(selection->QueryActiveSuite(IID_ITBSELECTIONSUITE)) : nullptr;
}

IDocument* VersionsPanelQueryFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return layout ? layout->QueryFrontDocument() : nullptr;
}

// Names of data sources, layers and messages are user text. Marked this way they are shown as they
// stand and not looked up as translation keys.
PMString VersionsPanelPlain(const PMString& text)
{
    PMString plain(text);
    plain.SetTranslatable(kFalse);
    return plain;
}

// The text of a drop-down entry that makes a new data source of that provider.
PMString VersionsPanelNewSourceText(const PMString& provider)
{
    // OnDataSourceChosen builds the same text again to recognise the chosen entry, so the list and
    // the comparison must both go through this function.
    PMString text("0x53500kTBNewDataSourceTextKey");
    text.Translate();
    PMString item = text;
    const PMString mark("~1", PMString::kDontTranslateDuringCall);
    // The translation decides where the provider's name goes: a text such as "New ~1 source" with
    // the provider "CSV" would read "New CSV source". Without the mark the text stays as
    // translated.
    const int32 at = item.IndexOfString(mark);
    if (at >= 0) {
        item.Remove(at, mark.CharCount());
        item.Insert(provider, at);
    }
    item.SetTranslatable(kFalse);
    return item;
}

}  // namespace

// The base is given the same observer id that VersionsPanelAttach uses; the attachments made here
// reach this object through it.
TBUIVersionsPanelObserver::TBUIVersionsPanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER)
{
}

TBUIVersionsPanelObserver::~TBUIVersionsPanelObserver() = default;

// Callers use the result without releasing it, unlike that of QueryTableModel. It is null when the
// panel or the widget is not there, which the callers have to expect.
IControlView* TBUIVersionsPanelObserver::FindWidget(const WidgetID& id) const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id, 9999) : nullptr;
}

// QueryInterface adds a reference, so the result belongs in an InterfacePtr.
ITBTableController* TBUIVersionsPanelObserver::QueryTableModel(const WidgetID& table) const
{
    IControlView* widget = FindWidget(table);
    return widget ? static_cast<ITBTableController*>(widget->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
}

// Null without a front document or without version data on it. The data is loaded on demand here,
// so callers need not care whether it has been read yet.
ITBVersionData* TBUIVersionsPanelObserver::QueryFrontVersionData()
{
    InterfacePtr<IDocument> document(VersionsPanelQueryFrontDocument());
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) return nullptr;
    versions->LoadDataIfNeeded();
    // Hands the reference over to the caller; returning the plain pointer would have it released
    // at the end of this scope.
    return versions.forget();
}

// True also means that QueryFrontVersionData gave a result. BuildVersionsTable relies on that when
// it uses the data after this test without another null check.
bool16 TBUIVersionsPanelObserver::IsVersionDataValid()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    return versions && versions->IsVersioned() && !versions->GetDataError(nullptr);
}

// The full width of a row: three slots give 3 * kSlotWidth + kNameAreaWidth. No slots give plain
// 0, without the name area, and BuildVersionsTable has to allow for that.
int32 TBUIVersionsPanelObserver::GetSlotCellsWidth()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!versions) return 0;
    const int32 width = kSlotWidth * static_cast<int32>(versions->GetSlotNames().size());
    return width > 0 ? width + kNameAreaWidth : 0;
}

// The two lists treat an empty selection differently: no selected row means no version, while no
// selected slot means every slot. Versions are appended to the list passed in, slots replace it,
// and without version data both are left as they were.
void TBUIVersionsPanelObserver::GetSelectedCells(K2Vector<PMString>& versions, K2Vector<PMString>& slots) const
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    if (!data) return;
    InterfacePtr<ITBTableController> table(QueryTableModel(kTBUIVersionsTableWidgetID));
    if (table) {
        TBRefCountedList<TBTableRow> rows;
        table->GetSelectedRows(rows, nullptr, nullptr, -1);
        for (TBTableRow* row : rows)
            if (auto* versionRow = TBUIVersionsPanelTableRow::From(row); versionRow && !versionRow->IsHeaderRow())
                versions.push_back(versionRow->GetName());
    }
    slots = data->GetSelectedSlots().empty() ? data->GetSlotNames() : data->GetSelectedSlots();
}

// ---- Attachments.

void TBUIVersionsPanelObserver::AttachWidgets(bool attach)
{
    // Attaching and detaching run through the same calls, so a subscription added here is also
    // taken back in AutoDetach.
    for (const WidgetID& table : {kTBUIVersionsTableWidgetID, kTBUIVersionsErrorsTableWidgetID}) {
        VersionsPanelAttach(this, FindWidget(table), IID_ITBTABLECONTROLLER, attach);
        VersionsPanelAttach(this, FindWidget(table), IID_ITBUITABLECLICK, attach);
        VersionsPanelAttach(this, FindWidget(table), IID_ITBUIVERSIONSTABLECLICK, attach);
        VersionsPanelAttach(this, FindWidget(table), IID_ITBUIVERSIONSSORTCHANGE, attach);
    }
    VersionsPanelAttach(this, FindWidget(kTBUIVersionsTableWidgetID), IID_ITBUIVERSIONSPREVIEWCHANGE, attach);
    VersionsPanelAttach(this, FindWidget(kTBUIVersionsErrorsTableWidgetID), IID_ITBUIVERSIONSERRORBUTTON, attach);
    VersionsPanelAttach(this, FindWidget(kTBUIVersionsTableWidgetID), IID_ITBUIVERSIONSACTIONCHANGE, attach);
    for (const WidgetID& button : kVersionsPanelButtons)
        VersionsPanelAttach(this, FindWidget(button), kVersionsPanelButtonProtocol, attach);
    VersionsPanelAttach(this, FindWidget(kTBUIVersionsDataSourceWidgetID), IID_ISTRINGLISTCONTROLDATA, attach);
    VersionsPanelAttach(this, FindWidget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA, attach);
    // The panel's own view tells its resizes on the panel's subject.
    VersionsPanelAttach(this, this, IID_ITBUIVERSIONSPANELRESIZE, attach);
    // These outlive the panel's widgets and the documents: the session reports changes of the
    // front document, the projects, the preferences and the panel selection.
    ISession* session = GetExecutionContextSession();
    VersionsPanelAttach(this, session, IID_IDOCUMENTLIST_PROTOCOL, attach);
    VersionsPanelAttach(this, session, IID_ITBPROJECTMANAGER, attach);
    VersionsPanelAttach(this, session, IID_ITBPREFERENCES, attach);
    VersionsPanelAttach(this, session, IID_ITBPANELSELECTIONPROTOCOL, attach);
}

void TBUIVersionsPanelObserver::AutoAttach()
{
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    // Without a panel or a session there is nothing to subscribe to, and the base class has done
    // its part by then.
    if (!panel || !GetExecutionContextSession()) return;
    AttachWidgets(true);
    // No reset is needed, as no document has been attached by this object yet or AutoDetach has
    // let it go.
    RefreshPanel(kFalse);
}

void TBUIVersionsPanelObserver::AutoDetach()
{
    ActiveSelectionObserver::AutoDetach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel || !GetExecutionContextSession()) return;
    AttachWidgets(false);
    // The document is not among the widgets and the session, so it is let go separately through
    // fDocument.
    DetachFromDocument();
}

void TBUIVersionsPanelObserver::AttachToDocument(const UIDRef& document)
{
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    // Reached with gNull when no document is open. Clearing fDocument makes a later
    // DetachFromDocument do nothing.
    if (!subject) {
        ClearTables();
        fDocument = UIDRef::gNull;
        return;
    }
    // Layer changes lead to OnLayersChanged, while version data notices lead to a rebuild through
    // Update or LazyUpdate.
    VersionsPanelAttach(this, subject.get(), IID_ILAYERLIST, true);
    VersionsPanelAttach(this, subject.get(), IID_ITBVERSIONDATA, true);
    fDocument = document;
}

void TBUIVersionsPanelObserver::DetachFromDocument()
{
    // Goes by the remembered document and not by the front one, since another document may already
    // be in front when this runs.
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    if (!subject) return;
    VersionsPanelAttach(this, subject.get(), IID_ILAYERLIST, false);
    VersionsPanelAttach(this, subject.get(), IID_ITBVERSIONDATA, false);
    fDocument = UIDRef::gNull;
}

// ---- Notices.

void TBUIVersionsPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    ActiveSelectionObserver::Update(message, subject, protocol, changedBy);
    // This branch returns before the state update at the end; RefreshPanel has already brought the
    // widgets up to date.
    if (protocol == IID_IDOCUMENTLIST_PROTOCOL) {
        if (message == kFrontDocumentChangedMessage) RefreshPanel(kTrue);
        // A closing document is let go before it goes away.
        if (message == kDocumentRemovedMessage && changedBy && ::GetUIDRef(static_cast<IDocument*>(changedBy)) == fDocument)
            DetachFromDocument();
        return;
    }
    // Subjects that are no widgets, such as the session or a document, leave an empty id here, and
    // the branches for them do not read it.
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    const WidgetID from = widget ? widget->GetWidgetID() : WidgetID();
    if (protocol == kVersionsPanelButtonProtocol) {
        if (message != kPressedMessage) return;
        ButtonPressed(from);
    } else if (protocol == IID_ICOUNTERCONTROLDATA) {
        if (message == kValueChangedMessage && from == kTBUIVersionsSlotScrollBarWidgetID) ApplySlotScroll();
    } else if (protocol == IID_ISTRINGLISTCONTROLDATA) {
        if (message == kListSelectionChangedMessage && from == kTBUIVersionsDataSourceWidgetID) OnDataSourceChosen();
    } else if (protocol == IID_ITBPANELSELECTIONPROTOCOL) {
        InvalidateTables();
    } else if (protocol == IID_ITBPREFERENCES) {
        FillDataSourceDropDown();
    } else if (protocol == IID_ITBPROJECTMANAGER) {
        // These three messages do not refill the drop-down, but the lighter state update at the
        // end still runs for them.
        if (message != kTBDeletedRecordsPurgedMessage && message != kTBProjectSynchronisedMessage &&
            message != kTBFieldDefinitionsAdoptedMessage)
            UpdateWidgetStates(kFalse);
    } else if (protocol == IID_ITBVERSIONDATA) {
        // changedBy may be read as a command only because the message names the modifying command;
        // any other notice on this protocol stops here.
        if (message != MessageID{kTBModifyVersionDataCmdBoss.Get()} || !changedBy) return;
        auto* command = static_cast<ICommand*>(changedBy);
        InterfacePtr<ITBVersionData> front(QueryFrontVersionData());
        const UIDList& items = command->GetItemListReference();
        // The command's first item is the document it changed. An empty item list gives no target,
        // and the notice is then ignored.
        InterfacePtr<ITBVersionData> target(items.Length() > 0 ? items.GetRef(0) : UIDRef::gNull, IID_ITBVERSIONDATA);
        // The tables show the front document only, so a change to another document needs no
        // rebuild.
        if (!front || target.get() != front.get()) return;
        InterfacePtr<IIntData> kind(command, IID_IINTDATA);
        const int32 modification = kind ? kind->Get() : 0;
        // Other kinds of change skip the rebuild and get just the state update at the end.
        if (modification == 1 || modification == 2 || modification == 3 || modification == 4 || modification == 19) {
            FullRefresh();
            UpdateWidgetStates(kFalse);
        }
    } else if (protocol == IID_ITBUITABLECLICK) {
        InvalidateTables();
    } else if (protocol == IID_ITBUIVERSIONSTABLECLICK) {
        // A click changes which versions or slots are selected, and the errors table lists the
        // frames of exactly those cells.
        BuildErrorsTable();
    } else if (protocol == IID_ITBUIVERSIONSERRORBUTTON) {
        ApplyErrorActions();
    } else if (protocol == IID_ITBUIVERSIONSPREVIEWCHANGE || protocol == IID_ITBUIVERSIONSACTIONCHANGE) {
        RefreshTables();
    } else if (protocol == IID_ITBUIVERSIONSPANELRESIZE) {
        // This order matters: fitting the bar to the new width may move the first visible slot
        // back, and ApplySlotScroll then reads the corrected value from the bar.
        UpdateSlotScrollBar();
        ApplySlotScroll();
    } else if (protocol == IID_ITBUIVERSIONSSORTCHANGE) {
        InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIVersionsTableWidgetID),
                                                      IID_ITBUITABLECONTROLLER);
        if (controller) controller->ForceRedraw(nullptr, kTrue);
    }
    // kTrue leaves the drop-down alone, because filling it means clearing and rebuilding the whole
    // list. Notices of the table models themselves cause no update.
    if (protocol != IID_ITBTABLECONTROLLER) UpdateWidgetStates(kTrue);
}

void TBUIVersionsPanelObserver::LazyUpdate(ISubject*, PMIID protocol, MessageID)
{
    if (protocol == IID_ILAYERLIST || protocol == IID_ILAYOUTVIEWLAYERS_PROTOCOL) OnLayersChanged();
    // A refresh of the internal data is told lazily, once the outermost command ends.
    if (protocol == IID_ITBVERSIONDATA) FullRefresh();
}

void TBUIVersionsPanelObserver::HandleSelectionChanged(const SelectionMessage*)
{
    // The rows' selection has to be set first, since the Move and Delete buttons are enabled by
    // the frames of the selected cells.
    ReflectDocumentSelection();
    UpdateWidgetStates(kTrue);
}

// Carries the document's selection over to the panel by one of two routes. Frame-based versions
// are found from the selected frames, the others from the version records behind the selected
// fields. The result is a list of versions and a list of slots, not pairs: fields of version A in
// slot 1 and version B in slot 2 select all four combinations.
void TBUIVersionsPanelObserver::ReflectDocumentSelection()
{
    if (!IsVersionDataValid()) return;
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!versions) return;
    K2Vector<PMString> names, slots;
    ITBProject* source = versions->GetDataSourceProject();
    // Without a data source no suite is asked for; both lists then stay empty and the row
    // selection below is cleared.
    InterfacePtr<ITBSelectionSuite> suite(source ? VersionsPanelQuerySelectionSuite() : nullptr);
    if (suite && versions->IsFrameBased()) {
        UIDList frames(::GetUIDRef(versions.get()).GetDataBase());
        if (suite->CanGetSelectedFrames() && suite->GetSelectedFrames(frames) == kSuccess) {
            versions->GetSelectedVersionAndSlots(frames, names, slots);
            // Frames of no version (or nothing selected) leave the panel's selection as it is.
            if (names.empty() || slots.empty()) return;
        }
    } else if (suite && suite->CanGetSelectedFields()) {
        K2Vector<TBProjectProductField> fields;
        suite->GetSelectedFields(source->GetProjectName(), fields);
        // Several selected fields often belong to one record; its version and slot are entered
        // once.
        const auto addOnce = [](K2Vector<PMString>& list, const PMString& text) {
            if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
        };
        for (const TBProjectProductField& field : fields)
            if (const VersionRecord* record = versions->FindVersionRecord(field.GetProduct())) {
                addOnce(slots, record->fSlot.GetSlot());
                addOnce(names, record->fSlot.GetVersion());
            }
    }
    InterfacePtr<ITBTableController> table(QueryTableModel(kTBUIVersionsTableWidgetID));
    InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIVersionsTableWidgetID), IID_ITBUITABLECONTROLLER);
    if (!table || !controller) return;
    // Rows that are not in the list are deselected as well, so the table matches the document's
    // selection exactly.
    for (TBTableRow* each : table->GetRows()) {
        auto* row = TBUIVersionsPanelTableRow::From(each);
        if (!row || row->IsHeaderRow()) continue;
        row->SetSelected(std::find(names.begin(), names.end(), row->GetName()) != names.end() ? kTrue : kFalse);
    }
    // The slots live in the version data and not in the table, so both places must be set for
    // GetSelectedCells and AddFor to see the same cells.
    versions->SetSelectedSlots(slots);
    versions->SetSelectedVersionList(names);
    // The old preview belongs to the former selection; UpdatePreviewSprite makes the new one at
    // the end.
    controller->ClearImageSprites();
    controller->Invalidate();
    InterfacePtr<ITBProjectUtils> utils(source, IID_ITBPROJECTUTILS);
    if (!utils) return;
    utils->RedrawDSVs(32);
    // Must follow the row and slot selection above, which it reads through GetSelectedCells.
    BuildErrorsTable();
    UpdatePreviewSprite();
}

// Commands that act on the selected frames ask for the light refresh first; the refresh button and
// the pagination ask for the full one.
void TBUIVersionsPanelObserver::RefreshInternalData(bool16 light) const
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (versions) versions->RefreshInternalData(light, kTrue);
}

void TBUIVersionsPanelObserver::ButtonPressed(const WidgetID& button)
{
    if (button == kTBUIVersionsRefreshButtonWidgetID) {
        RefreshInternalData(kFalse);
        RefreshTables();
    } else if (button == kTBUIVersionsAutoVersionWidgetID) {
        // Brings the data up to date before it is acted on, so that a document edited in the
        // meantime is not judged by old containers.
        RefreshInternalData(kTrue);
        InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
        PMString error;
        // A failure without a text is passed over silently; there would be nothing to show in the
        // alert.
        if (versions && !versions->AutoVersionSelectedSlots(error) && !error.IsEmpty())
            CAlert::ErrorAlert(VersionsPanelPlain(error));
        RefreshTables();
    } else if (button == kTBUIVersionsPaginateButtonWidgetID) {
        InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
        if (!versions) return;
        PMString error;
        const ErrorCode result = versions->PaginateSlots(error);
        // A cancel is the user's choice, not an error.
        if (result != kSuccess && result != 2) CAlert::ErrorAlert(VersionsPanelPlain(error));
        // Done after a failure or a cancel too, so the tables show whatever state the document was
        // left in.
        RefreshInternalData(kFalse);
        RefreshTables();
    } else if (button == kTBUIVersionsMoveButtonWidgetID) {
        MoveSlotFrames();
    } else if (button == kTBUIVersionsSelectRelatedButtonWidgetID) {
        RefreshInternalData(kTrue);
        InterfacePtr<ITBSelectionSuite> suite(VersionsPanelQuerySelectionSuite());
        if (suite && suite->CanSelectRelatedVersion()) suite->SelectRelatedVersion();
    } else if (button == kTBUIVersionsFilterButtonWidgetID) {
        if (IsOptionAltKeyPressed()) {
            // With Alt the versions' records are shown unfiltered.
            InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
            InterfacePtr<ITBDSVUtils> view(panel ? panel->QueryDSVUtils() : nullptr);
            InterfacePtr<ITBDSV> records(view, IID_ITBDSV);
            if (records) records->ShowAll();
            return;
        }
        InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
        InterfacePtr<IControlView> panel(this, IID_ICONTROLVIEW);
        if (versions && panel) TBUIFilterDialog::EditVersionFilterInDialog(panel.get(), versions.get(), 1);
    } else if (button == kTBUIVersionsInfoButtonWidgetID) {
        // The panel's view of the versions' records is its own, stored in no document.
        InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
        InterfacePtr<ITBDSVUtils> view(panel ? panel->QueryDSVUtils() : nullptr);
        InterfacePtr<ITBDSV> records(view, IID_ITBDSV);
        Utils<ITBUIDialogs> dialogs;
        if (records && dialogs) dialogs->ShowInformationDialogOnView(records.get());
    } else if (button == kTBUIVersionsDeleteButtonWidgetID) {
        // The first refresh makes sure the frames to delete are the current ones. The second drops
        // the deleted frames from the data before the tables are rebuilt from it.
        RefreshInternalData(kTrue);
        CollectSlotFrames(kFalse);
        RefreshInternalData(kTrue);
        RefreshTables();
    }
}

// ---- Rebuilding.

void TBUIVersionsPanelObserver::RefreshPanel(bool16 reset)
{
    // A change of the front document passes kTrue, so the subscription to the former document ends
    // before the new one is made.
    if (reset) DetachFromDocument();
    InterfacePtr<IDocument> front(VersionsPanelQueryFrontDocument());
    // Without a document this clears the tables, and the builds below then put the invalid notice
    // in them.
    AttachToDocument(front ? ::GetUIDRef(front.get()) : UIDRef::gNull);
    UpdateWidgetStates(kFalse);
    BuildErrorsTable();
    BuildVersionsTable();
    UpdateSlotScrollBar();
    InvalidateTables();
}

// The versions table comes first because its rebuild restores the row selection that the errors
// table reads. The preview comes after it, as that rebuild also clears the image sprites.
void TBUIVersionsPanelObserver::RefreshTables()
{
    BuildVersionsTable();
    BuildErrorsTable();
    UpdatePreviewSprite();
    UpdateSlotScrollBar();
}

void TBUIVersionsPanelObserver::UpdatePreviewSprite()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    IControlView* view = FindWidget(kTBUIVersionsTableWidgetID);
    InterfacePtr<ITBTableController> table(QueryTableModel(kTBUIVersionsTableWidgetID));
    InterfacePtr<ITBUITableController> controller(view, IID_ITBUITABLECONTROLLER);
    if (!versions || !view || !table || !controller) return;
    // Clearing first keeps previews from piling up. When the selection is not one version and one
    // slot, AddFor adds nothing and the table simply stays without a preview.
    controller->ClearImageSprites();
    TBUIVersionsPanelImageSprite::AddFor(versions.get(), table.get(), controller.get(), view->GetFrame());
    controller->ForceRedraw(nullptr, kTrue);
}

void TBUIVersionsPanelObserver::FullRefresh()
{
    BuildErrorsTable();
    BuildVersionsTable();
    UpdateWidgetStates(kFalse);
    UpdateSlotScrollBar();
}

void TBUIVersionsPanelObserver::OnLayersChanged()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    // BuildVersionsTable synchronises too, but only with valid data; this call also covers a
    // document whose version data is not valid.
    if (versions) versions->SynchronizeWithLayers();
    BuildVersionsTable();
}

void TBUIVersionsPanelObserver::InvalidateTables() const
{
    for (const WidgetID& table : {kTBUIVersionsTableWidgetID, kTBUIVersionsErrorsTableWidgetID}) {
        InterfacePtr<ITBUITableController> controller(FindWidget(table), IID_ITBUITABLECONTROLLER);
        if (controller) controller->Invalidate();
    }
}

void TBUIVersionsPanelObserver::ClearTables()
{
    for (const WidgetID& table : {kTBUIVersionsErrorsTableWidgetID, kTBUIVersionsTableWidgetID}) {
        InterfacePtr<ITBTableController> model(QueryTableModel(table));
        if (model) model->TruncateRows();
    }
    InterfacePtr<ICounterControlData> bar(FindWidget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    if (!bar) return;
    // The range is closed before the value is set, so the bar rests at 0 with nothing to scroll.
    bar->SetLimits(0, 0, kFalse);
    bar->SetValue(0, kTrue, kTrue);
}

// Starts the table over with a single column and no rows. Anything needed from the old rows, such
// as their selection, must be read before this call, and new rows may be appended only after it.
void TBUIVersionsPanelObserver::SetUpTable(ITBTableController* table, int32 width) const
{
    table->Create(1, 0);
    table->RemoveSprites(-1);
    table->SelectColumn(-1, kFalse);
    table->SelectRow(-1, kFalse);
    table->SetCellHeight(kRowHeight);
    table->SetHeaderHeight(0);
    table->SetFlagValue(0);
    PMString title;
    title.Translate();
    table->SetColumn(title, width, 0);
    table->SetColumnEnabled(0, kTrue);
    table->SetKey(0, 0);
}

// Replaces the rows by one overlay sprite carrying the status and the message. Both tables use it
// when there is nothing valid to list.
void TBUIVersionsPanelObserver::ShowInvalid(const WidgetID& widget, int16 status, const PMString& message) const
{
    InterfacePtr<ITBTableController> table(QueryTableModel(widget));
    InterfacePtr<ITBUITableController> controller(FindWidget(widget), IID_ITBUITABLECONTROLLER);
    if (!table || !controller) return;
    table->Create(1, 0);
    table->RemoveSprites(-1);
    table->SetOverlaySprite(new TBUIVersionsInvalidSprite(table.get(), status, message),
                            TBUIVersionsInvalidSprite::kKind);
    controller->Invalidate();
}

// Rebuilds the table from nothing: header rows first, then the common layer's row where there is
// one, then a row for each active version. Selected rows are matched by name, so a renamed version
// loses its selection.
void TBUIVersionsPanelObserver::BuildVersionsTable()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    InterfacePtr<ITBTableController> table(QueryTableModel(kTBUIVersionsTableWidgetID));
    InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIVersionsTableWidgetID), IID_ITBUITABLECONTROLLER);
    if (!table || !controller) return;
    // The image sprites are dropped before the validity test, so no preview stays over a table
    // that turns invalid.
    controller->ClearImageSprites();
    if (!IsVersionDataValid()) {
        PMString message;
        // Status 1 goes with a data error and its message; 0 stands for no document or one without
        // versions.
        const int16 status = versions && versions->GetDataError(&message) ? 1 : 0;
        ShowInvalid(kTBUIVersionsTableWidgetID, status, message);
        return;
    }
    const UIDRef document = ::GetUIDRef(versions.get());
    // The selection survives the rebuild by name.
    K2Vector<PMString> selected;
    {
        // Read before SetUpTable, which empties the table.
        TBRefCountedList<TBTableRow> rows;
        table->GetSelectedRows(rows, nullptr, nullptr, -1);
        for (TBTableRow* row : rows)
            if (auto* versionRow = TBUIVersionsPanelTableRow::From(row)) selected.push_back(versionRow->GetName());
    }
    const auto wasSelected = [&selected](const PMString& name) {
        return std::find(selected.begin(), selected.end(), name) != selected.end();
    };
    // With no slots the width is 0, so the difference is not above zero and the fixed width of
    // 2000 is taken. With three slots it is 3 * kSlotWidth.
    const int32 cells = GetSlotCellsWidth() - kNameAreaWidth;
    SetUpTable(table.get(), cells > 0 ? cells : kVersionsPanelNoSlotWidth);
    // Brings the versions in line with the document's layers before their names, visibility and
    // colours are read below.
    versions->SynchronizeWithLayers();
    K2Vector<PMString> headers;
    versions->GetHeaderFieldNames(headers);
    for (int32 level = 0; level < static_cast<int32>(headers.size()); ++level)
        table->Append(new TBUIVersionsPanelTableRow(level));
    Utils<ITBLayoutUtils> layout;
    // Both marks go by the row's name, so this is called on a finished row. Without the layout
    // utilities just the active layer mark is left out.
    const auto mark = [&](TBUIVersionsPanelTableRow* row) {
        if (layout && layout->IsActiveLayer(document, row->GetName())) row->SetActiveLayerRow(1);
        if (wasSelected(row->GetName())) row->SetSelected(kTrue);
    };
    // Versions that are not frame-based get the common row in any case, frame-based ones only when
    // the common layer is enabled.
    if (!versions->IsFrameBased() || versions->IsCommonLayerEnabled()) {
        auto* common = new TBUIVersionsPanelTableRow(VersionsPanelPlain(versions->GetCommonLayerName()),
                                                     versions->IsCommonLayerVisible(),
                                                     versions->GetCommonLayerColour(),
                                                     versions->HasCommonLayerColour(), 0);
        mark(common);
        common->SetCommonLayerRow(1);
        table->Append(common);
    }
    for (const ITBVersionData::Version& version : versions->GetVersionList()) {
        // Inactive versions stay in the data but get no row, and so they cannot be selected here.
        if (!version.fActive) continue;
        auto* row = new TBUIVersionsPanelTableRow(version.fName, version.fVisible, version.fColour,
                                                  version.fLayerExists, version.fErrorLayer);
        mark(row);
        table->Append(row);
    }
    controller->Invalidate();
}

PMReal TBUIVersionsPanelObserver::GetErrorsVersionColumnWidth()
{
    return gVersionsPanelErrorsVersionWidth;
}

PMReal TBUIVersionsPanelObserver::GetErrorsFrameColumnWidth()
{
    return gVersionsPanelErrorsFrameWidth;
}

// The position is added only from the second on: "Photo" at position 3 reads "Photo#3", at
// position 1 just "Photo". A null container gives an empty text.
PMString TBUIVersionsPanelObserver::ErrorsFrameLabel(const ContainerData* container)
{
    if (!container) return PMString();
    PMString label(container->GetFrameName());
    if (container->GetPosition() > 1) {
        label.Append(PMString("#", PMString::kDontTranslateDuringCall));
        label.AppendNumber(container->GetPosition());
    }
    label.SetTranslatable(kFalse);
    return label;
}

// Lists the containers of every selected version and slot and measures both text columns on the
// way, so the widths fit exactly the rows just appended.
void TBUIVersionsPanelObserver::BuildErrorsTable()
{
    InterfacePtr<ITBTableController> table(QueryTableModel(kTBUIVersionsErrorsTableWidgetID));
    InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIVersionsErrorsTableWidgetID),
                                                  IID_ITBUITABLECONTROLLER);
    if (!table || !controller) return;
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    // The message is left empty here, as the versions table already shows the reason. The column
    // widths keep their last values in this case.
    if (!versions || !IsVersionDataValid()) {
        ShowInvalid(kTBUIVersionsErrorsTableWidgetID, 0, PMString());
        return;
    }
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    // Starting from 0 lets the columns shrink again when the new rows have shorter texts.
    gVersionsPanelErrorsVersionWidth = 0;
    gVersionsPanelErrorsFrameWidth = 0;
    SetUpTable(table.get(), kVersionsPanelNoSlotWidth);
    const auto measure = [&fonts](const PMString& text) {
        PMString plain(text);
        plain.SetTranslatable(kFalse);
        // Without interface fonts each text measures 0, and the columns end up with their margin
        // only.
        return fonts ? StringUtils::PMMeasureString(nullptr, plain, fonts->GetFont()).X() : PMReal(0);
    };
    K2Vector<PMString> names, slots;
    GetSelectedCells(names, slots);
    for (const PMString& name : names)
        for (const PMString& slot : slots) {
            // Declared inside the loop, so each cell starts with an empty list and no container is
            // carried over from the one before.
            K2Vector<ContainerData*> containers;
            versions->GetContainersForSlot(VersionSlot(name, slot), containers, nullptr);
            for (ContainerData* container : containers) {
                if (!container) continue;
                gVersionsPanelErrorsFrameWidth =
                    std::max(gVersionsPanelErrorsFrameWidth, measure(ErrorsFrameLabel(container)));
                gVersionsPanelErrorsVersionWidth =
                    std::max(gVersionsPanelErrorsVersionWidth, measure(container->GetLayerName()));
                table->Append(new TBUIVersionsErrorPanelTableRow(container, slot));
            }
        }
    // The frame column is capped before the margin is added: a widest label of 150 gives 158, one
    // of 340 gives 208. The version column below has no cap, so 340 gives 348 there.
    gVersionsPanelErrorsFrameWidth = std::min(gVersionsPanelErrorsFrameWidth, PMReal(200)) + 8;
    gVersionsPanelErrorsVersionWidth += 8;
    controller->Invalidate();
}

void TBUIVersionsPanelObserver::ApplyErrorActions()
{
    InterfacePtr<ITBTableController> table(QueryTableModel(kTBUIVersionsErrorsTableWidgetID));
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!table || !versions) return;
    // The rebuilds below replace the table's rows: the selected ones are held until done.
    TBRefCountedList<TBTableRow> rows;
    table->GetSelectedRows(rows, nullptr, nullptr, -1);
    for (TBTableRow* each : rows) {
        auto* row = TBUIVersionsErrorPanelTableRow::From(each);
        ContainerData* container = row ? row->GetContainer() : nullptr;
        const TBUIActionButtonVersion* button = row ? row->GetPressedButton() : nullptr;
        // A selected row on which no button was pressed is left alone.
        if (!container || !button) continue;
        // The default button stands for the container's first action; any other is looked up by
        // its label, so the label must match the action's name. No match gives null, which is
        // reported below like a failed action.
        ContainerAction* action = button->IsDefault() ? container->GetAction(0)
                                                      : versions->GetActionByName(container, button->GetLabel());
        const bool16 done = action && versions->DoContainerAction(container, action, kTrue);
        // Runs after a failed action as well, and before the alert, so the tables are current
        // while the message is open.
        RefreshTables();
        if (done) continue;
        // What the model could not carry out is told, and the next rows still get theirs.
        PMString message("0x53500kTBUIVersionsActionFailedKey");
        message.Translate();
        PMString label = button->GetLabel();
        label.Translate();
        label.SetTranslatable(kFalse);
        StringUtils::ReplaceStringParameters(&message, label);
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
}

// ---- Widgets.

UIDList TBUIVersionsPanelObserver::GetSlotFrames() const
{
    // Gathers the frames of all selected cells for the move and delete commands and for the test
    // that enables their buttons. Without version data the list is empty and has no database.
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    const UIDRef document = versions ? ::GetUIDRef(versions.get()) : UIDRef::gNull;
    UIDList frames(document.GetDataBase());
    if (!versions) return frames;
    K2Vector<PMString> names, slots;
    GetSelectedCells(names, slots);
    for (const PMString& name : names)
        for (const PMString& slot : slots) {
            UIDList occupying(document.GetDataBase());
            versions->GetFramesOccupyingSlot(VersionSlot(name, slot), occupying, kTrue);
            // One frame may occupy several of the selected slots. It is entered once, so a command
            // does not get the same frame twice.
            for (int32 i = 0; i < occupying.Length(); ++i)
                if (frames.Location(occupying[i]) < 0) frames.Append(occupying[i]);
        }
    return frames;
}

// With checkOnly the answer tells whether there are frames to act on, and nothing is changed.
// Otherwise the frames are deleted and the answer is kFalse whatever happened, so it says nothing
// about success.
bool16 TBUIVersionsPanelObserver::CollectSlotFrames(bool16 checkOnly)
{
    const UIDList frames = GetSlotFrames();
    if (checkOnly) return frames.IsEmpty() ? kFalse : kTrue;
    if (frames.IsEmpty()) return kFalse;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(frames) : nullptr);
    if (remove) commands->ProcessCommand(remove);
    return kFalse;
}

void TBUIVersionsPanelObserver::MoveSlotFrames()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    Utils<ITBUIDialogs> dialogs;
    if (!versions || !dialogs) return;
    const UIDList frames = GetSlotFrames();
    // Tested before the dialog opens, so the user is not asked for targets when nothing would
    // move.
    if (frames.IsEmpty()) return;
    const PMString no("false", PMString::kDontTranslateDuringCall);
    // A flat list of name and flag in turn, with the common layer first. The dialog gets it with
    // every flag "false" and sets the chosen ones to "true" in place.
    K2Vector<PMString> pairs{versions->GetCommonLayerName(), no};
    for (int32 i = 0; i < versions->CountActive(); ++i) {
        pairs.push_back(versions->GetNthActive(i).fName);
        pairs.push_back(no);
    }
    int32 mode = -1;
    if (!dialogs->ChooseVersions(pairs, frames, mode) || mode == -1) return;
    K2Vector<PMString> targets;
    // Steps two at a time: A, "true", B, "false", C, "true" gives the targets A and C.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i + 1].Compare(kFalse, PMString("true", PMString::kDontTranslateDuringCall)) == 0)
            targets.push_back(pairs[i]);
    // Holds the action for the whole loop, since the same object is applied to each frame in turn.
    TBRefCountedList<ContainerAction> held;
    auto* made = new ContainerAction(mode == 1 ? ContainerAction::kMoveTo : ContainerAction::kCopyTo, targets);
    held.Append(made);
    {
        // The sequence ends with the scope, also when an action throws: one undo step, never
        // one left open.
        const PMString name("0x53500kTBUpdateDocumentMenuNameKey");
        CmdUtils::SequenceContext sequence(name);
        // The last argument is kTrue for the last frame only. A frame that has no container is
        // passed over.
        for (int32 i = 0; i < frames.Length(); ++i)
            if (ContainerData* container = versions->FindContainer(frames.GetRef(i)))
                versions->DoContainerAction(container, made, i == frames.Length() - 1 ? kTrue : kFalse);
    }
    // Comes after the sequence has closed, so the tables are rebuilt once from the final state.
    RefreshTables();
}

// keepDropDown spares the data source list, which otherwise is refilled completely. Enabled states
// are worked out afresh from the document, the selection and the version data at each call.
void TBUIVersionsPanelObserver::UpdateWidgetStates(bool16 keepDropDown)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IDocument> front(VersionsPanelQueryFrontDocument());
    const bool16 document = front ? kTrue : kFalse;
    if (!IsVersionDataValid()) {
        for (const WidgetID& button :
             {kTBUIVersionsMoveButtonWidgetID, kTBUIVersionsSelectRelatedButtonWidgetID,
              kTBUIVersionsDeleteButtonWidgetID, kTBUIVersionsInfoButtonWidgetID, kTBUIVersionsFilterButtonWidgetID,
              kTBUIVersionsRefreshButtonWidgetID, kTBUIVersionsPaginateButtonWidgetID})
            utils->EnableWidget(button, kFalse);
        // Stays usable whenever a document is open, because choosing a data source is also a way
        // to start with a document that has no valid versions yet.
        utils->EnableWidget(kTBUIVersionsDataSourceWidgetID, document);
        if (!keepDropDown) FillDataSourceDropDown();
        return;
    }
    for (const WidgetID& widget : {kTBUIVersionsDataSourceWidgetID, kTBUIVersionsInfoButtonWidgetID,
                                   kTBUIVersionsFilterButtonWidgetID, kTBUIVersionsRefreshButtonWidgetID})
        utils->EnableWidget(widget, document);
    if (!keepDropDown) FillDataSourceDropDown();
    // Asks the same collection that the move and delete commands use, so these buttons are on only
    // when the commands would find frames.
    const bool16 frames = CollectSlotFrames(kTrue);
    utils->EnableWidget(kTBUIVersionsMoveButtonWidgetID, frames);
    utils->EnableWidget(kTBUIVersionsDeleteButtonWidgetID, frames);
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    InterfacePtr<ITBSelectionSuite> suite(VersionsPanelQuerySelectionSuite());
    utils->EnableWidget(kTBUIVersionsSelectRelatedButtonWidgetID, suite && suite->CanSelectRelatedVersion());
    utils->EnableWidget(kTBUIVersionsAutoVersionWidgetID, versions && versions->CanAutoVersionSelectedSlots());
    utils->EnableWidget(kTBUIVersionsPaginateButtonWidgetID, versions && versions->CanPaginateOrMoveToPosition());
}

// Rebuilds the list in a fixed order: the prompt, a separator, the projects, a separator and one
// entry per provider for making a new source. OnDataSourceChosen recognises entries by their text,
// so a change to a text here needs the same change there.
void TBUIVersionsPanelObserver::FillDataSourceDropDown()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!manager || !utils) return;
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    const PMString current = VersionsPanelPlain(versions ? versions->GetDataSourceName() : PMString());
    K2Vector<PMString> names;
    manager->ListAllProjects(names, kFalse, kTrue);
    int32 index = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        names[i].SetTranslatable(kFalse);
        // The prompt and the first separator take the places 0 and 1, so the third project, with i
        // at 2, sits at index 4.
        if (!current.IsEmpty() && names[i] == current) index = 2 + static_cast<int32>(i);
    }
    const WidgetID& list = kTBUIVersionsDataSourceWidgetID;
    utils->ClearList(list);
    utils->AddString(list, PMString("0x53500kTBRecordPanelPleaseSelectKey"), kTrue, kTrue);
    utils->AddString(list, VersionsPanelPlain(PMString("-")), kTrue, kTrue);
    for (const PMString& name : names) utils->AddString(list, name, kTrue, kTrue);
    // A document may name a data source that is not among the listed projects; its name is added
    // so that the list still shows it.
    if (!current.IsEmpty() && std::find(names.begin(), names.end(), current) == names.end())
        utils->AddString(list, current, kTrue, kTrue);
    utils->AddString(list, VersionsPanelPlain(PMString("-")), kTrue, kTrue);
    K2Vector<PMString> ids, providers;
    manager->GetProviderNames(ids, providers);
    for (const PMString& provider : providers) utils->AddString(list, VersionsPanelNewSourceText(provider), kTrue, kTrue);
    utils->SelectIndex(list, index, kTrue, kFalse);
    // Remembered on the panel so that OnDataSourceChosen can go back to it when a new data source
    // is not made.
    InterfacePtr<IStringData> remembered(this, IID_ITBUIVERSIONSPANELSOURCE);
    if (remembered) remembered->Set(current);
}

void TBUIVersionsPanelObserver::OnDataSourceChosen()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!manager || !utils || !versions) return;
    PMString text = utils->GetSelectedString(kTBUIVersionsDataSourceWidgetID);
    PMString pleaseSelect("0x53500kTBRecordPanelPleaseSelectKey");
    pleaseSelect.Translate();
    // The prompt may come back translated or as its key, so both forms are compared. Choosing it
    // clears the text, and the versions are then given an empty data source name at the end.
    if (text == pleaseSelect || text == PMString("0x53500kTBRecordPanelPleaseSelectKey")) text.Clear();
    // A separator is no choice and changes nothing.
    if (text == PMString("-", PMString::kDontTranslateDuringCall)) return;
    K2Vector<PMString> ids, providers;
    manager->GetProviderNames(ids, providers);
    // Ids and names are parallel lists; testing both sizes keeps the id lookup in range should
    // they differ in length.
    for (size_t i = 0; i < providers.size() && i < ids.size(); ++i) {
        if (text != VersionsPanelNewSourceText(providers[i])) continue;
        const UIDRef made = manager->CreateProject(ids[i], PMString(), PMString());
        InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
        if (project) {
            // The data source made here is the one the versions take their records from.
            versions->Process_SetDataSourceName(VersionsPanelPlain(project->GetProjectName()));
            FillDataSourceDropDown();
            return;
        }
        // A data source that was not made leaves the choice as it was.
        InterfacePtr<IStringData> remembered(this, IID_ITBUIVERSIONSPANELSOURCE);
        const PMString previous = remembered ? remembered->Get() : PMString();
        // If the remembered name is not in the list, the selection falls back to the prompt at
        // index 0.
        if (utils->SelectString(kTBUIVersionsDataSourceWidgetID, VersionsPanelPlain(previous), kTrue, kFalse) < 0)
            utils->SelectIndex(kTBUIVersionsDataSourceWidgetID, 0, kTrue, kFalse);
        return;
    }
    // Reached for an existing project's name or for the cleared prompt.
    versions->Process_SetDataSourceName(VersionsPanelPlain(text));
}

void TBUIVersionsPanelObserver::UpdateSlotScrollBar()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    InterfacePtr<ICounterControlData> bar(FindWidget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    if (!versions || !bar) return;
    const int32 slots = static_cast<int32>(versions->GetSlotNames().size());
    bar->SetLimits(0, slots, kFalse);
    // The first visible slot may lie beyond the end when slots have gone, so it is capped at their
    // number.
    bar->SetValue(std::min(versions->GetFirstVisibleSlot(), slots), kTrue, kFalse);
    IControlView* table = FindWidget(kTBUIVersionsTableWidgetID);
    if (!table) return;
    const int32 visible = ToInt32((table->GetFrame().Width() - kNameAreaWidth) / kSlotWidth);
    // A table narrower than the name area gives a negative count, which must not reach the bar as
    // a span.
    bar->SetVisibleSpan(std::max(visible, 0));
    // Moves the view back when it would show empty space after the last slot: with 10 slots, 4
    // visible and the first at 8, the first becomes 6. When all the slots fit, nothing is moved
    // here.
    if (visible < slots && versions->GetFirstVisibleSlot() + visible > slots) {
        versions->SetFirstVisibleSlot(slots - visible);
        bar->SetValue(slots - visible, kTrue, kFalse);
    }
}

void TBUIVersionsPanelObserver::ApplySlotScroll()
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    InterfacePtr<ICounterControlData> bar(FindWidget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    if (!versions || !bar) return;
    // The version data holds the scroll position, which UpdateSlotScrollBar reads back later. The
    // rows stay as they are and the table is only repainted.
    versions->SetFirstVisibleSlot(bar->GetValue());
    InterfacePtr<ITBUITableController> controller(FindWidget(kTBUIVersionsTableWidgetID), IID_ITBUITABLECONTROLLER);
    if (controller) controller->Invalidate();
}
