#include "TBUITablularDataDialogObserver.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

REGISTER_IMPLEMENTATION(TBUITablularDataDialogObserver, kTBUITablularDataDialogObserverImpl)

using TabularObserver = TBUITablularDataDialogObserver;

namespace {

constexpr MessageID kTabularMoveRows{0x8cc72};
constexpr int32 kTabularRowHeight = 20;
constexpr int16 kTabularGridFlags = 15;

struct TabularWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};
constexpr TabularWatched kTabularWatched[] = {
    {TabularObserver::kDataSourceList, IID_ISTRINGLISTCONTROLDATA},
    {TabularObserver::kAvailableTable, IID_ITBUITABLECLICK},
    {TabularObserver::kChosenTable, IID_ITBUITABLECLICK},
    {TabularObserver::kAddButton, IID_IBOOLEANCONTROLDATA},
    {TabularObserver::kRemoveButton, IID_IBOOLEANCONTROLDATA},
    {TabularObserver::kAddAllButton, IID_IBOOLEANCONTROLDATA},
    {TabularObserver::kRemoveAllButton, IID_IBOOLEANCONTROLDATA},
};

// Names are equal when their texts are, case and all.
std::u16string TabularKey(const PMString& name)
{
    return name.Units();
}

// One table of the dialog with its two controllers (one reference each).
struct TabularTable {
    InterfacePtr<IControlView> fView;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    explicit operator bool() const { return fView && fModel && fController; }
};

TabularTable TabularFindTable(const IPMUnknown* dialog, const WidgetID& id)
{
    TabularTable table;
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    table.fView.reset(utils ? utils->QueryWidget(id) : nullptr);
    if (!table.fView) return table;
    table.fModel = InterfacePtr<ITBTableController>(table.fView, IID_ITBTABLECONTROLLER);
    table.fController = InterfacePtr<ITBUITableController>(table.fView, IID_ITBUITABLECONTROLLER);
    return table;
}

IWorkspace* TabularQueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

// The open data source of that name, or the workspace's opened silently; one reference or nil.
ITBProject* TabularQueryProject(const PMString& name)
{
    InterfacePtr<IWorkspace> workspace(TabularQueryWorkspace());
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    return projects && !name.IsEmpty() ? projects->QueryProjectByName(name, 1) : nullptr;
}

std::vector<PMString> TabularFieldNames(ITBProject* project)
{
    std::vector<PMString> names;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    const int32 count = definitions ? definitions->Length() : 0;
    names.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i)
        if (ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i)))
            names.push_back(TBUIUntranslated(definition->GetName()));
    return names;
}

void TabularFillTable(const TabularTable& table, const std::vector<PMString>& names, const char* headerKey)
{
    const int32 n = static_cast<int32>(names.size());
    table.fModel->Create(1, n);
    table.fModel->SelectColumn(-1, kFalse);
    table.fModel->SelectRow(-1, kFalse);
    table.fModel->SetFlagValue(kTabularGridFlags);
    table.fModel->SetSortCriteria({});
    table.fModel->SetHeaderHeight(kTabularRowHeight);
    table.fModel->SetCellHeight(kTabularRowHeight);
    PMString header(headerKey);
    header.Translate();
    table.fModel->SetColumn(TBUIUntranslated(header), static_cast<int32>(ToDouble(table.fView->GetFrame().Width())), 0);
    table.fModel->SetColumnEnabled(0, kTrue);
    table.fModel->SetKey(0, 0);
    for (int32 i = 0; i < n; ++i) table.fModel->SetRow(i, new TBUIColumnHeaderRow(i, names[i], UIDRef()));
}

void TabularResetBar(const IPMUnknown* dialog, const WidgetID& bar)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    InterfacePtr<IControlView> widget(utils ? utils->QueryWidget(bar) : nullptr);
    InterfacePtr<ICounterControlData> counter(widget, IID_ICOUNTERCONTROLDATA);
    if (counter) counter->SetValue(0);
}

}  // namespace

void TabularObserver::Follow(bool16 attach)
{
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const TabularWatched& watched : kTabularWatched) {
        if (attach)
            AttachToWidget(watched.fWidget, watched.fProtocol, panel);
        else
            DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
    }
}

void TabularObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (!GetOwnPanel()) return;
    Follow(kTrue);
    UpdateButtons();
}

void TabularObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    Follow(kFalse);
}

void TabularObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    // Buttons act when pressed, not on every change of their state.
    const bool pressed = protocol == IID_IBOOLEANCONTROLDATA && message == kTrueStateMessage;
    if (id == kAddAllButton) {
        if (!pressed) return;
        AddAll();
    } else if (id == kRemoveAllButton) {
        if (!pressed) return;
        RemoveAll();
    } else if (id == kDataSourceList) {
        DataSourceChosen();
    } else if (id == kChosenTable || id == kRemoveButton) {
        if (id == kRemoveButton && !pressed) return;
        if (id == kRemoveButton || message == kTabularMoveRows)
            RemoveSelected();
        else
            DeselectAll(kAvailableTable);
    } else if (id == kAvailableTable || id == kAddButton) {
        if (id == kAddButton && !pressed) return;
        if (id == kAddButton || message == kTabularMoveRows)
            AddSelected();
        else
            DeselectAll(kChosenTable);
    } else {
        return;
    }
    UpdateButtons();
}

ITBFieldDefinition* TabularObserver::GetDefinition() const
{
    InterfacePtr<IPointerData> holder(this, IID_IPOINTERDATA);
    return holder ? static_cast<ITBFieldDefinition*>(holder->Get()) : nullptr;
}

K2Vector<PMString> TabularObserver::GetChosen() const
{
    InterfacePtr<IStringListData> chosen(this, IID_ISTRINGLISTDATA);
    return chosen ? chosen->Get() : K2Vector<PMString>();
}

void TabularObserver::SetChosen(const K2Vector<PMString>& names)
{
    InterfacePtr<IStringListData> chosen(this, IID_ISTRINGLISTDATA);
    if (chosen) chosen->Set(names);
}

std::vector<PMString> TabularObserver::AvailableFields(const std::vector<PMString>& all,
                                                       const K2Vector<PMString>& chosen)
{
    // Each chosen name takes out one entry of that text, the first: counts keep it linear.
    std::unordered_map<std::u16string, int32> taken;
    for (const PMString& name : chosen) ++taken[TabularKey(name)];
    std::vector<PMString> available;
    available.reserve(all.size());
    for (const PMString& name : all) {
        auto found = taken.find(TabularKey(name));
        if (found != taken.end() && found->second > 0) {
            --found->second;
            continue;
        }
        available.push_back(name);
    }
    return available;
}

void TabularObserver::RebuildTables(bool16 resetScroll)
{
    TabularTable available = TabularFindTable(this, kAvailableTable);
    TabularTable chosen = TabularFindTable(this, kChosenTable);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!available || !chosen || !utils) return;
    InterfacePtr<IControlView> availableBar(utils->QueryWidget(kAvailableScrollBar));
    InterfacePtr<IControlView> chosenBar(utils->QueryWidget(kChosenScrollBar));
    if (!availableBar || !chosenBar) return;
    available.fModel->SetClassIDs(static_cast<int32>(kAvailableTable.Get()), 0,
                                  static_cast<int32>(kAvailableScrollBar.Get()));
    chosen.fModel->SetClassIDs(static_cast<int32>(kChosenTable.Get()), 0, static_cast<int32>(kChosenScrollBar.Get()));
    if (resetScroll) {
        TabularResetBar(this, kAvailableScrollBar);
        TabularResetBar(this, kChosenScrollBar);
        available.fModel->SetViewTopRow_FORCED(0);
        chosen.fModel->SetViewTopRow_FORCED(0);
    }
    const K2Vector<PMString> chosenNames = GetChosen();
    TabularFillTable(available, AvailableFields(fAllFields, chosenNames), "0x53500KTBFieldsAvailableTextKey");
    TabularFillTable(chosen, std::vector<PMString>(chosenNames.begin(), chosenNames.end()),
                     "0x53500KTBFieldsChosenTextKey");
    // Both tables are marked, not drawn at once: the window's next draw pass paints the two
    // together, one draw per action however many rows moved.
    for (const TabularTable* table : {&available, &chosen}) {
        table->fController->UpdateScrollBars();
        table->fController->ForceRedraw(nullptr, kFalse);
    }
}

void TabularObserver::UpdateButtons()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const TabularTable available = TabularFindTable(this, kAvailableTable);
    const TabularTable chosen = TabularFindTable(this, kChosenTable);
    const int32 chosenCount = static_cast<int32>(GetChosen().size());
    utils->EnableWidget(kRemoveButton, chosen && chosen.fModel->CountSelectedRows() > 0);
    utils->EnableWidget(kAddButton, available && available.fModel->CountSelectedRows() > 0);
    utils->EnableWidget(kRemoveAllButton, chosenCount > 0);
    utils->EnableWidget(kAddAllButton, !fAllFields.empty() && chosenCount != static_cast<int32>(fAllFields.size()));
}

std::vector<PMString> TabularObserver::SelectedNames(const WidgetID& id) const
{
    std::vector<PMString> names;
    const TabularTable table = TabularFindTable(this, id);
    if (!table) return names;
    TBRefCountedList<TBTableRow> rows;
    table.fModel->GetSelectedRows(rows, nullptr, nullptr, -1);
    // Every row of the dialog's tables is one of its field rows.
    for (int32 i = 0; i < rows.Length(); ++i)
        if (TBTableRow* row = rows.GetAt(static_cast<uint32>(i)))
            names.push_back(static_cast<TBUIColumnHeaderRow*>(row)->GetName());
    return names;
}

void TabularObserver::DeselectAll(const WidgetID& id)
{
    const TabularTable table = TabularFindTable(this, id);
    if (!table) return;
    table.fModel->SetSelectedRows({});
    table.fController->ForceRedraw(nullptr, kFalse);
}

void TabularObserver::AddAll()
{
    K2Vector<PMString> chosen = GetChosen();
    std::unordered_set<std::u16string> present;
    for (const PMString& name : chosen) present.insert(TabularKey(name));
    const TabularTable available = TabularFindTable(this, kAvailableTable);
    if (available)
        for (int32 i = 0; TBTableRow* row = available.fModel->GetRow(i); ++i)
            if (const PMString& name = static_cast<TBUIColumnHeaderRow*>(row)->GetName();
                present.insert(TabularKey(name)).second)
                chosen.push_back(name);
    SetChosen(chosen);
    RebuildTables(kFalse);
}

void TabularObserver::RemoveAll()
{
    SetChosen({});
    RebuildTables(kFalse);
}

void TabularObserver::AddSelected()
{
    K2Vector<PMString> chosen = GetChosen();
    std::unordered_set<std::u16string> present;
    for (const PMString& name : chosen) present.insert(TabularKey(name));
    for (const PMString& name : SelectedNames(kAvailableTable))
        if (present.insert(TabularKey(name)).second) chosen.push_back(name);
    SetChosen(chosen);
    RebuildTables(kFalse);
}

void TabularObserver::RemoveSelected()
{
    std::unordered_map<std::u16string, int32> removed;
    for (const PMString& name : SelectedNames(kChosenTable)) ++removed[TabularKey(name)];
    K2Vector<PMString> kept;
    for (const PMString& name : GetChosen()) {
        auto found = removed.find(TabularKey(name));
        if (found != removed.end() && found->second > 0) {
            --found->second;
            continue;
        }
        kept.push_back(name);
    }
    SetChosen(kept);
    RebuildTables(kFalse);
}

void TabularObserver::SelectStoredMatchField()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = GetDefinition();
    if (!utils || !definition) return;
    const PMString& match = definition->GetTabularMatchField();
    if (match.IsEmpty())
        utils->SelectIndex(kMatchFieldList, 0, kTrue, kFalse);
    else
        utils->SelectOrAddString(kMatchFieldList, TBUIUntranslated(match), kTrue);
}

bool TabularObserver::FillMatchList(ITBProject* project)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!utils || !highLevel) return false;
    utils->TruncateList(kMatchFieldList, kLayoutEntries);
    K2Vector<PMString> names;
    PMString message;
    if (highLevel->GetDistinctFieldNameList(names, kFalse, message) != 0) {
        CAlert::ErrorAlert(message);
        return false;
    }
    for (PMString& name : names) name.SetTranslatable(kFalse);
    utils->AddStrings(kMatchFieldList, names, kFalse);
    SelectStoredMatchField();
    return true;
}

void TabularObserver::LoadChosenDataSource()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<ITBProject> project(TabularQueryProject(TBUIUntranslated(utils->GetSelectedString(kDataSourceList))));
    if (utils->GetSelectedIndex(kDataSourceList) < kLayoutEntries) project.reset();
    fAllFields = TabularFieldNames(project.get());
    RebuildTables(kTrue);
    utils->TruncateList(kMatchFieldList, kLayoutEntries);
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return;
    K2Vector<PMString> names;
    PMString message;
    highLevel->GetDistinctFieldNameList(names, kFalse, message);
    for (PMString& name : names) name.SetTranslatable(kFalse);
    utils->AddStrings(kMatchFieldList, names, kFalse);
    SelectStoredMatchField();
}

void TabularObserver::DataSourceChosen()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    SetChosen({});
    const int32 position = utils->GetSelectedIndex(kDataSourceList);
    bool loaded = false;
    if (position < kLayoutEntries) {
        utils->EnableWidget(kMatchFieldList, kFalse);
    } else {
        utils->EnableWidget(kMatchFieldList, kTrue);
        InterfacePtr<ITBProject> project(
            TabularQueryProject(TBUIUntranslated(utils->GetSelectedString(kDataSourceList))));
        if (FillMatchList(project.get())) {
            fAllFields = TabularFieldNames(project.get());
            loaded = true;
        }
    }
    // Without a data source the tables and the match list show what OK would store: no
    // fields, rather than those of the source picked before.
    if (!loaded) {
        fAllFields.clear();
        utils->TruncateList(kMatchFieldList, kLayoutEntries);
        utils->SelectIndex(kMatchFieldList, 0, kTrue, kFalse);
    }
    RebuildTables(kTrue);
}
