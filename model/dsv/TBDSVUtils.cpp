#include "TBDSVUtils.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordOrganizer.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVSortOptions.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBExpandedRecordRow.h"
#include "TBGroupRow.h"
#include "TBGroupStateSaver.h"
#include "TBID.h"
#include "TBRecordRow.h"
#include "TBTableSelection.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

REGISTER_IMPLEMENTATION(TBDSVUtils, kTBDSVUtilsImpl)

namespace {

// What Draw announces on the view's subject, and on which protocol the panel hears it.
constexpr MessageID kTBDSVDrawMessage{0x5352E};
constexpr PMIID kTBDSVDrawProtocol{0x53500};
// Update reasons that only ask for a redraw.
constexpr int32 kRedrawOnly = 0x80;
// The questions before closing a view, each of which the user can stop from being asked.
constexpr int32 kTBConfirmDeleteWorkspaceAlertID = 0x53501;
constexpr int32 kTBConfirmClosePanelAlertID = 0x53513;

}  // namespace

TBDSVUtils::TBDSVUtils(IPMUnknown* boss) : CPMUnknown<ITBDSVUtils>(boss) {}

ITBProject* TBDSVUtils::QueryProject() const
{
    InterfacePtr<ITBDSVData> data(this, IID_ITBDSVDATA);
    if (!data || data->GetProjectName().empty()) return nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return nullptr;
    return manager->QueryProjectByName(data->GetProjectName(), kFalse);
}

ITBTableController* TBDSVUtils::QueryTableController() const
{
    return static_cast<ITBTableController*>(QueryInterface(IID_ITBTABLECONTROLLER));
}

template <class Rebuild>
void TBDSVUtils::KeepingSelection(Rebuild&& rebuild)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    TBTableSelection selection;
    TBGroupStateSaver groups;
    selection.Save(table, 0);
    const bool grouped = IsGrouped() != kFalse;
    if (grouped) groups.Save(table);
    rebuild();
    // Groups first: a selected record inside a group that opens again is then in the
    // table to be selected.
    if (grouped) {
        InterfacePtr<ITBProject> project(QueryProject());
        groups.Restore(project, table);
    }
    selection.Apply(table);
}

void TBDSVUtils::StartupPanel(bool16 keepSelection, bool16 draw, bool16)
{
    InterfacePtr<ITBProject> project(QueryProject());
    fStarted = project ? kTrue : kFalse;
    if (!project) return;
    auto build = [this] {
        RebuildColumns();
        // A grouped view whose cache holds groups shows the cached rows, with the groups
        // opened as they were cached, instead of grouping its records again.
        InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
        bool16 hasGroups = kFalse;
        const bool active = cache && cache->IsActive();
        if (active) cache->PopulateTable(hasGroups);
        if (!hasGroups || !IsGrouped()) {
            PopulateWith(nullptr, kTrue, kTrue, kTrue, kTrue);
            if (active) Cache();
        }
        InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
        if (search && search->HasSearchTerm()) search->Reapply();
    };
    if (keepSelection)
        KeepingSelection(build);
    else
        build();
    if (draw) Draw();
}

void TBDSVUtils::PopulateWith(ITBRecordList* given, bool16 applyAdvancedFilter, bool16 applyFilter, bool16 sort,
                              bool16 keepSearch)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBProject> project(QueryProject());
    if (!table || !project) return;
    InterfacePtr<ITBRecordList> own;
    ITBRecordList* records = given;
    if (!records) {
        // A locked view shows exactly the records it cached.
        InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
        if (cache && cache->IsPermanent())
            own = InterfacePtr<ITBRecordList>(cache->QueryCachedProducts());
        else
            own = InterfacePtr<ITBRecordList>(project, IID_ITBRECORDLIST);
        records = own.get();
    }
    if (!records) return;
    InterfacePtr<ITBDSVAdvancedFilterOptions> advanced(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    table->TruncateRows();
    auto& rows = table->GetRows();
    rows.reserve(static_cast<size_t>(records->Length()));
    for (ITBRecord* record : *records) {
        if (applyAdvancedFilter && advanced && !advanced->Matches(record)) continue;
        if (applyFilter && filter && !filter->Matches(project, record)) continue;
        table->Append(new TBRecordRow(record));
    }
    HidePlaceHolderOnlyFields();
    if (!keepSearch) {
        InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
        if (search) search->Reset();
    }
    if (!sort) return;
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    if (!organizer) return;
    organizer->GroupOrSort(kFalse);
    // Grouping a large view costs more than reading its rows back, so the next start
    // shows the cached groups instead of grouping again.
    if (IsGrouped()) Cache();
}

bool16 TBDSVUtils::IsGrouped() const
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    return options && options->CountCriteria() > 0 ? kTrue : kFalse;
}

bool16 TBDSVUtils::IsFiltered() const
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (!cache) return kTrue;
    // A locked or trimmed view shows exactly its cached records, whatever its filters say.
    if (cache->GetState() == 1) return kFalse;
    InterfacePtr<ITBDSVAdvancedFilterOptions> statusFilters(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!statusFilters || statusFilters->IsFunctional()) return kTrue;
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    return !filter || filter->GetParameterCount() > 0 ? kTrue : kFalse;
}

void TBDSVUtils::Ungroup()
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    Utils<ITBCommands> commands;
    if (!options || !commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBDSVSetGroupOptionsCmd(options, kTrue));
    if (!command) return;
    if (options->HasMatchableValues()) {
        InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
        if (!wanted) return;
        wanted->Clone(options);
        wanted->RemoveAll(kTrue);
    }
    if (commands->ProcessCommand(command.get()) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDSVUtils::AdoptFieldDefinitions(ITBFieldDefinitionList* definitions)
{
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    if (!definitions || !columns) return;
    // A sort criterion names its field, except one read back from the workspace, which
    // stores only the field's position among the definitions, as the organisers read it.
    // Columns move, so their order says nothing about which field a position meant.
    InterfacePtr<ITBDSVSortOptions> sort(this, IID_ITBDSVSORTOPTIONS);
    std::vector<std::pair<PMString, bool16>> sortFields;
    if (sort) {
        for (const ITBDSVSortOptions::SortCriteria& criterion : sort->GetCriteriaList()) {
            PMString name = criterion.fName;
            if (name.empty() && criterion.fIndex >= 0) {
                const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(criterion.fIndex));
                if (definition) name = definition->GetName();
            }
            sortFields.emplace_back(name, criterion.fAscending);
        }
    }

    for (int32 i = columns->Length() - 1; i >= 0; --i)
        if (!definitions->GetByName(columns->GetByIndex(i)->GetName())) columns->RemoveAt(i);
    Utils<ITBClassFactory> factory;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition || columns->GetByName(definition->GetName())) continue;
        ITBDSVFieldView* column = factory ? factory->NewFieldView() : nullptr;
        if (!column) continue;
        column->SetName(definition->GetName());
        column->SetVisible(kTrue);
        columns->Append(column);
    }

    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    if (!group) return;
    for (const ITBDSVGroupOptions::GroupCriteria& level : group->GetCriteriaList()) {
        if (definitions->GetByName(level.fField)) continue;
        Ungroup();
        break;
    }

    if (!sort) return;
    K2Vector<ITBDSVSortOptions::SortCriteria> kept;
    for (const auto& [name, ascending] : sortFields) {
        const int32 index = name.empty() ? -1 : definitions->GetIndexByName(name);
        if (index < 0) continue;
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fIndex = index;
        criterion.fAscending = ascending;
        criterion.fName = definitions->GetByIndex(static_cast<uint32>(index))->GetName();
        kept.push_back(criterion);
    }
    if (!(kept == sort->GetCriteriaList())) sort->SetCriteriaList(kept);

    if (columns->GetHeaderCount() > definitions->Length()) columns->SetHeaderCount(definitions->Length());
}

bool16 TBDSVUtils::SynchronizeGroupGeometry()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!cache || !project || !table) return kFalse;
    // Top-level groups with all their groups below: the table also lists the open ones
    // among those, which would be visited twice.
    K2Vector<TBGroupRow*> groups;
    for (TBTableRow* row : table->GetRows()) {
        auto* group = dynamic_cast<TBGroupRow*>(row);
        if (!group || group->GetParent()) continue;
        groups.push_back(group);
        group->GetGroupsInto(groups, 1);
    }
    if (groups.empty()) return kTrue;
    PMString title("0x53500kTBSynchroniseFileSysTextKey");
    title.Translate();
    RangeProgressBar progress(title, 0, groups.Length(), kFalse, kTrue);
    for (int32 i = 0; i < groups.Length() && !progress.WasCancelled(); ++i) {
        progress.SetPosition(i);
        groups[static_cast<size_t>(i)]->UpdateHasGeometryFlag(project.get());
    }
    Draw();
    return kFalse;
}

bool16 TBDSVUtils::IsCombined() const
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBExternalDataManager> sources(project, IID_ITBEXTERNALDATAMANAGER);
    return sources && sources->HasExternalDataSources();
}

void TBDSVUtils::Draw()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(kTBDSVDrawMessage, kTBDSVDrawProtocol, this);
}

void TBDSVUtils::ApplySort()
{
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    if (!organizer) return;
    KeepingSelection([&organizer] { organizer->GroupOrSort(kFalse); });
    Draw();
}

void TBDSVUtils::ApplyFilter()
{
    KeepingSelection([this] {
        PopulateWith(nullptr, kTrue, kTrue, kTrue, kTrue);
        InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
        if (search && search->HasSearchTerm()) search->Reapply();
    });
    // Again once the groups are open as they were: the cache keeps their expansion.
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (cache && cache->IsActive()) Cache();
    Draw();
}

void TBDSVUtils::ShowAll()
{
    // All records: beyond those a permanent cache narrowed the view to as well.
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    Utils<ITBCommands> commands;
    if (cache && cache->IsPermanent() && commands) {
        InterfacePtr<ICommand> flush(commands->QueryTBDSVFlushCacheCmd(cache.get()));
        if (!flush || commands->ProcessCommand(flush.get()) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return;
        }
    }
    KeepingSelection([this] { PopulateWith(nullptr, kFalse, kFalse, kTrue, kFalse); });
    Draw();
}

void TBDSVUtils::ShowNone()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    table->TruncateRows();
    Draw();
}

void TBDSVUtils::ShowHideField(const PMString& name, bool16 show, bool16 redraw)
{
    const UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBDSVDirtyFieldViewListCmd(view, nullptr));
    InterfacePtr<ITBDSVFieldViewList> copy(command, IID_ITBDSVFIELDVIEWLIST);
    ITBDSVFieldView* column = copy ? copy->GetByName(name) : nullptr;
    if (!column) return;
    column->SetVisible(show);
    Utils<ITBCommands>()->ProcessCommand(command);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    const ITBFieldDefinition* definition = definitions ? definitions->GetByName(name) : nullptr;
    if (!show && definition && definition->GetType() == ITBFieldDefinition::kTabular)
        RemoveComponentRowsForField(definition->GetName());
    RebuildColumns();
    if (redraw) Draw();
}

void TBDSVUtils::RemoveComponentRowsForField(const PMString& name)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // From the end: the rows not yet visited keep their places while rows go.
    for (int32 i = table->GetNumberOfRows(); i-- > 0;) {
        TBTableRow* row = table->GetRow(i);
        auto* record = row && row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<TBRecordRow*>(row) : nullptr;
        if (!record || !record->IsExpandedRecordRow()) continue;
        auto* expanded = static_cast<TBExpandedRecordRow*>(record);
        if (expanded->ContainsField(name)) expanded->RemoveField(name, table);
    }
}

void TBDSVUtils::HidePlaceHolderOnlyFields()
{
    if (!IsCombined()) return;
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!views || !table) return;
    // The fields that are placeholders in the first record row and in every later one.
    std::unordered_set<const ITBFieldDefinition*> placeholders;
    bool first = true;
    for (const TBTableRow* row : table->GetRows()) {
        const auto* recordRow =
            row && row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<const TBRecordRow*>(row) : nullptr;
        const ITBRecord* record = recordRow ? recordRow->GetRecord() : nullptr;
        if (!record) continue;
        for (int16 i = 0; i < record->GetNumberOfFields(); ++i) {
            const ITBField* field = record->GetFieldAt(i);
            if (!field) continue;
            if (first && field->IsPlaceHolder())
                placeholders.insert(field->GetFieldDefinition());
            else if (!first && !field->IsPlaceHolder())
                placeholders.erase(field->GetFieldDefinition());
        }
        first = false;
        if (placeholders.empty()) break;
    }
    std::unordered_set<std::u16string> names;
    for (const ITBFieldDefinition* definition : placeholders)
        if (definition) names.insert(definition->GetName().Units());
    for (int32 i = 0; i < views->Length(); ++i) {
        ITBDSVFieldView* view = views->GetByIndex(i);
        view->SetForceInvisible(names.count(view->GetName().Units()) ? kTrue : kFalse);
    }
    RebuildColumns();
}

void TBDSVUtils::RebuildColumns()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    if (!table || !views) return;
    K2Vector<ITBDSVFieldView*> visible;
    views->GetVisible(visible);
    table->SetNumberOfColumns(visible.Length());
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (int32 i = 0; i < visible.Length(); ++i) {
        const ITBDSVFieldView* view = visible[static_cast<size_t>(i)];
        table->SetColumn(view->GetName(), view->GetWidth(), i);
        const ITBFieldDefinition* definition = definitions ? definitions->GetByName(view->GetName()) : nullptr;
        table->SetKey(i, definition && definition->IsKeyField() ? 1 : 0);
    }
}

void TBDSVUtils::GetSelectedFieldNames(K2Vector<PMString>& names) const
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    if (!table || !views) return;
    K2Vector<ITBDSVFieldView*> visible;
    views->GetVisible(visible);
    for (int32 column : table->GetSelectedColumns())
        if (column >= 0 && column < visible.Length()) names.Append(visible[static_cast<size_t>(column)]->GetName());
}

void TBDSVUtils::GetSearchableFieldDefinitions(TBRefCountedList<ITBFieldDefinition>& definitions) const
{
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
    if (!views || !list) return;
    K2Vector<ITBDSVFieldView*> visible;
    views->GetVisible(visible);
    for (const ITBDSVFieldView* view : visible)
        if (ITBFieldDefinition* definition = list->GetByName(view->GetName())) definitions.Append(definition);
}

void TBDSVUtils::DoUpdates(int32 flags)
{
    if (flags & ~kRedrawOnly) {
        KeepingSelection([this] {
            PopulateWith(nullptr, kTrue, kTrue, kTrue, kTrue);
            InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
            if (search && search->HasSearchTerm()) search->Reapply();
        });
    }
    Draw();
}

void TBDSVUtils::RenameField(const PMString& oldName, const PMString& newName)
{
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    if (ITBDSVFieldView* column = columns ? columns->GetByName(oldName) : nullptr) column->SetName(newName);
    InterfacePtr<ITBDSVSortOptions> sort(this, IID_ITBDSVSORTOPTIONS);
    if (!sort) return;
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria = sort->GetCriteriaList();
    bool renamed = false;
    for (ITBDSVSortOptions::SortCriteria& criterion : criteria) {
        if (criterion.fName != oldName) continue;
        criterion.fName = newName;
        renamed = true;
    }
    if (renamed) sort->SetCriteriaList(criteria);
}

void TBDSVUtils::Cache()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (!cache) return;
    UIDRef view = ::GetUIDRef(cache);
    if (view.GetUID() == kInvalidUID) return;
    UpdateCache(view, cache->GetState() == 1 ? 1 : 2);
}

void TBDSVUtils::CacheRecordsPermanently()
{
    UIDRef view = ::GetUIDRef(this);
    UpdateCache(view, 1);
}

void TBDSVUtils::UpdateCache(UIDRef& view, int16 state)
{
    Utils<ITBCommands> commands;
    if (!commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBDSVUpdateCacheCmd(view, state));
    if (!command) return;
    if (commands->ProcessCommand(command.get()) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool16 TBDSVUtils::Close(int16 confirm, int16 closeProject)
{
    // Failures end quietly: the caller shows no alert for a view that stays.
    const auto failed = [] {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    };
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVData> data(this, IID_ITBDSVDATA);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    Utils<ITBCommands> commands;
    if (!workspace || !data || !manager || !commands) return failed();
    // A view outlives the session that opened its project: closing it opens the project again.
    InterfacePtr<ITBProject> project(manager->QueryProjectByName(data->GetProjectName(), 1));
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (!projectUtils) return failed();
    const bool16 subProject = projectUtils->IsSubProject();

    if (!subProject && confirm == 1) {
        int16 answer = CAlert::kFirstButton;
        if (projectUtils->CountDSVs() == 1)
            answer = CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBConfirmDeleteWorkspaceKey"),
                                                           kTBConfirmDeleteWorkspaceAlertID, kTrue,
                                                           CAlert::kErrorIcon);
        else
            answer = CAlert::WarningAlertWithDontShowAgain(
                PMString("0x53500kTBConfirmClosePanelStringKey"), kTBConfirmClosePanelAlertID, kTrue,
                CAlert::kQuestionIcon, PMString(), PMString("0x53500kTBYesStringKey"),
                PMString("0x53500kTBNoStringKey"));
        // The second button, with or without "don't show again", keeps the view: the answer
        // says it is still there, and no error follows.
        if (answer > CAlert::kFirstButtonDontShowAgain) return kFalse;
    }

    UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
    if (!remove || commands->ProcessCommand(remove.get()) != kSuccess) return failed();

    if (!subProject && closeProject && projectUtils->CountDSVs() == 0) {
        UIDRef projectRef = ::GetUIDRef(project);
        InterfacePtr<ICommand> close(commands->QueryTBCloseProjectCmd(projectRef));
        if (!close || commands->ProcessCommand(close.get()) != kSuccess) return failed();
    }
    return kTrue;
}
