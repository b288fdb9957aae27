/*
 * Runs the preferences dialog from its notifications. Attaching builds the scope list, fills the
 * table and only then starts watching the widgets; from there Update sends each button press,
 * table click or search change to its step. Edits and resets work on the selected table rows, and
 * a step that changes a row is followed by a redraw and a fresh look at which buttons apply.
 * Import replaces the whole list, and Export first saves it to the store. The list is shared with
 * the dialog controller, which saves and releases it when the dialog closes.
 */
#include "TBUIPrefsDefaultDataProviderDialogObserver.h"

#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/IDFile.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"

REGISTER_IMPLEMENTATION(TBUIPrefsDefaultDataProviderDialogObserver, kTBUIPrefsDefaultDataProviderDialogObserverImpl)

namespace {

using Row = TBUIPrefDefDataProviderScopeRow;
using ScopeRow = TBUIPrefDefDataProviderScopeParentRow;
using CategoryRow = TBUIPrefDefDataProviderScopeCategoryRow;
using SettingRow = TBUIPrefDefDataProviderScopeChildRow;

constexpr WidgetID kTable{0xa4201};
constexpr WidgetID kEdit{0xa4202};
constexpr WidgetID kReset{0xa4203};
constexpr WidgetID kExport{0xa4204};
constexpr WidgetID kImport{0xa4205};
// The controller clears this box through the same number written out, so the two must change
// together.
constexpr WidgetID kSearch{0xe54b2};
constexpr MessageID kClicked{0x8cc71};
constexpr MessageID kDoubleClicked{0x8cc72};

// The widgets the observer watches and on which protocol.
struct Watched {
    WidgetID fWidget;
    PMIID fProtocol;
};
// AutoAttach and AutoDetach both walk this array, so each attachment has its matching detachment.
// A new button also needs its ID in the test in Update, which otherwise returns without acting on
// it.
constexpr Watched kWatched[] = {{kTable, IID_ITBUITABLECLICK},         {kEdit, IID_IBOOLEANCONTROLDATA},
                                {kReset, IID_IBOOLEANCONTROLDATA},     {kExport, IID_IBOOLEANCONTROLDATA},
                                {kImport, IID_IBOOLEANCONTROLDATA},    {kSearch, IID_ITBUIEDITBOXCHANGE}};

PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

}  // namespace

// Gives back the two references FindTable took; the view was only looked up in the panel and is
// not released. Copying a filled Table would release them twice, so pass it by reference.
TBUIPrefsDefaultDataProviderDialogObserver::Table::~Table()
{
    if (fModel) fModel->Release();
    if (fController) fController->Release();
}

// On false the table may be partly filled, for example with a view but no controller; the
// destructor still releases whatever was obtained.
bool TBUIPrefsDefaultDataProviderDialogObserver::FindTable(Table& table) const
{
    IPanelControlData* panel = GetOwnPanel();
    table.fView = panel ? panel->FindWidget(kTable) : nullptr;
    if (!table.fView) return false;
    table.fModel = static_cast<ITBTableController*>(table.fView->QueryInterface(IID_ITBTABLECONTROLLER));
    table.fController = static_cast<ITBUITableController*>(table.fView->QueryInterface(IID_ITBUITABLECONTROLLER));
    return static_cast<bool>(table);
}

std::vector<TBTableRow*> TBUIPrefsDefaultDataProviderDialogObserver::SelectedRows(ITBTableController* model) const
{
    // Borrowed: the table keeps its rows while the dialog works on them.
    std::vector<TBTableRow*> rows;
    // The loop has no row count and ends at the first null that GetRow returns.
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i)
        if (row->IsSelected()) rows.push_back(row);
    return rows;
}

void TBUIPrefsDefaultDataProviderDialogObserver::RedrawNow(const Table& table)
{
    // Uses the controller unchecked, so call it only with a table for which FindTable returned
    // true.
    table.fController->ForceRedraw(nullptr, kTrue);
}

void TBUIPrefsDefaultDataProviderDialogObserver::Rebuild()
{
    // The order matters: BuildScopeList appends, so the old list goes first. Table rows hold
    // copies of settings, name width included, so the width is computed before the table is
    // filled. The buttons come last because they depend on the table's rows.
    ReleaseScopeList();
    BuildScopeList(GetScopeList());
    ComputeNameWidth();
    FillSettingsTable(PMString());
    UpdateButtons();
}

void TBUIPrefsDefaultDataProviderDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    // Filling comes before attaching, so changes made while filling do not come back through these
    // attachments.
    Rebuild();
    for (const Watched& watched : kWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIPrefsDefaultDataProviderDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    // Undoes the same widget and protocol pairs; the scope list is left to the controller.
    for (const Watched& watched : kWatched) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIPrefsDefaultDataProviderDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                        void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    // A subject without a control view gets kInvalidWidgetID, which matches none of the watched
    // widgets.
    const WidgetID id = widget ? widget->GetWidgetID() : kInvalidWidgetID;

    if (protocol == IID_IBOOLEANCONTROLDATA && message == kTrueStateMessage) {
        if (id != kEdit && id != kReset && id != kExport && id != kImport) return;
        Table table;
        if (!FindTable(table)) return;
        if (id == kExport) return Export();
        if (id == kImport) return Import();
        // Rows are handled one by one, with a redraw after each change so that it shows before the
        // next value dialog opens. With two settings and a heading selected, Edit asks twice, as
        // EditSettingRow returns kFalse for the heading.
        for (TBTableRow* row : SelectedRows(table.fModel))
            if (id == kEdit ? EditSettingRow(row) : ResetRow(row)) RedrawNow(table);
        UpdateButtons();
        return;
    }
    if (protocol == IID_ITBUITABLECLICK) {
        if (message == kClicked) return UpdateButtons();
        if (message != kDoubleClicked) return;
        Table table;
        if (!FindTable(table)) return;
        for (TBTableRow* row : SelectedRows(table.fModel)) {
            if (!EditSettingRow(row)) continue;
            RedrawNow(table);
            UpdateButtons();
        }
        return;
    }
    if (protocol == IID_ITBUIEDITBOXCHANGE && id == kSearch) {
        InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
        if (!utils) return;
        // FillSettingsTable expects its search text in upper case.
        PMString search = TBUIUntranslated(utils->GetText(kSearch));
        search.ToUpper();
        FillSettingsTable(search);
        UpdateButtons();
    }
}

void TBUIPrefsDefaultDataProviderDialogObserver::UpdateButtons()
{
    Table table;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!FindTable(table) || !utils) return;
    bool16 edit = kFalse;
    bool16 reset = kFalse;
    // The lowest selected row decides.
    for (TBTableRow* row : SelectedRows(table.fModel)) {
        // Each matching row overwrites both flags. With a changed setting selected above a scope
        // that has no changes, Edit and Reset both end up off; with nothing selected they stay off
        // too.
        if (auto* scope = AsPreferencesRow<ScopeRow>(row, Row::kScopeRow)) {
            edit = kFalse;
            reset = scope->CountChangedSettings() > 0;
        } else if (auto* setting = AsPreferencesRow<SettingRow>(row, Row::kSettingRow)) {
            edit = kTrue;
            reset = setting->IsChanged();
        } else if (auto* category = AsPreferencesRow<CategoryRow>(row, Row::kCategoryRow)) {
            edit = kFalse;
            reset = category->HasChanges() != 0;
        }
    }
    utils->EnableWidget(kEdit, edit);
    utils->EnableWidget(kReset, reset);
}

bool16 TBUIPrefsDefaultDataProviderDialogObserver::EditSettingRow(TBTableRow* row)
{
    auto* setting = AsPreferencesRow<SettingRow>(row, Row::kSettingRow);
    Utils<ITBUIDialogs> dialogs;
    if (!setting || !dialogs) return kFalse;
    PMString name(setting->fSetting.fName);
    // Only the local text is reformatted for display; the setting keeps its key.
    Row::FormatSettingName(name);
    PMString value = TBUIUntranslated(PMString(setting->fSetting.fValue));
    // The value goes in as the current text and comes back edited. When the call returns false,
    // the row is left as it was.
    if (!dialogs->EditPreferenceValue(TBUIUntranslated(name), value, setting->fSetting.fValueType,
                                      TBUIUntranslated(PMString(setting->fSetting.fChoices))))
        return kFalse;
    // The new text goes into the row's own copy first, because the two calls below are handed
    // nothing but the row.
    setting->fSetting.fValue = WideString(value);
    CommitSettingRow(setting);
    // A heading stores its changed flag rather than working it out when drawn, so it has to be
    // refreshed after an edit.
    RefreshCategoryOfSettingRow(setting);
    return kTrue;
}

void TBUIPrefsDefaultDataProviderDialogObserver::Export()
{
    // Read before the file chooser opens, so the key counts as held when the button is pressed,
    // not when the chooser closes.
    const bool16 everything = IsOptionAltKeyPressed();
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return;
    SDKFileSaveChooser chooser;
    chooser.AddFilter(0, 0, Translated("xml"), Translated("XML Import"));
    chooser.SetFilename(PMString("Tabrova Preferences"));
    chooser.ShowDialog();
    if (chooser.IsChosen()) {
        // The store does the exporting, so edits still held in the list must reach it first.
        SaveScopeList();
        // Said rather than passed over: the user would otherwise take the file for written.
        PMString message;
        if (!store->Export(chooser.GetIDFile(), &message, everything)) CAlert::ErrorAlert(TBUIUntranslated(message));
    }
    UpdateButtons();
}

void TBUIPrefsDefaultDataProviderDialogObserver::Import()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!utils || !store) return;
    SDKFileOpenChooser chooser;
    chooser.AddFilter(0x584D4C20, 0, Translated("xml"), Translated("XML Import"));
    chooser.SetTitle(Translated("Choose Tabrova Preference File"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    PMString message;
    // A failed import shows the store's message and leaves the list, the table and the search text
    // alone.
    if (!store->Import(chooser.GetIDFile(), &message)) {
        CAlert::ErrorAlert(TBUIUntranslated(message));
        return;
    }
    // Rebuild fills the table without a filter, so the search box is emptied to match.
    utils->SetText(kSearch, PMString(), kTrue);
    Rebuild();
}
