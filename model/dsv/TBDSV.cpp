#include "TBDSV.h"

#include <algorithm>

#include "ITBCommands.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBTableColumnSelection.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "objectmodel/Boss.h"

REGISTER_IMPLEMENTATION(TBDSV, kTBDSVImpl)

TBDSV::TBDSV(IPMUnknown* boss) : CPMUnknown<ITBDSV>(boss) {}

void TBDSV::Initialise(bool16 synchroniseWithDocument)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (!utils) return;
    utils->StartupPanel(kTrue, kTrue, synchroniseWithDocument);
}

ITBFieldDefinitionList* TBDSV::QueryFieldDefinitions()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    if (!project) return nullptr;
    return static_cast<ITBFieldDefinitionList*>(project->QueryInterface(IID_ITBFIELDDEFINITIONLIST));
}

bool16 TBDSV::CanHideField(const PMString& name)
{
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    if (!views) return kFalse;
    K2Vector<ITBDSVFieldView*> visible;
    views->GetVisible(visible);
    for (const ITBDSVFieldView* view : visible)
        if (view->GetName() == name && view->GetVisible()) return kTrue;
    return kFalse;
}

int32 TBDSV::GetFullyQualifiedFieldNameList(K2Vector<PMString>& names)
{
    names.clear();
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    if (!views) return 0;
    K2Vector<ITBDSVFieldView*> visible;
    views->GetVisible(visible);
    for (const ITBDSVFieldView* view : visible)
        if (view->GetVisible()) names.Append(view->GetName());
    return names.Length();
}

void TBDSV::GetGroupNamesForRowAttributesDialog(K2Vector<PMString>& names)
{
    names.clear();
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    if (!options) return;
    const auto& levels = options->GetCriteriaList();
    for (int32 i = 0; i < options->CountCriteria() && i < levels.Length(); ++i)
        names.Append(levels[static_cast<size_t>(i)].fField);
}

void TBDSV::GetGroupNames(K2Vector<PMString>& names)
{
    GetGroupNamesForRowAttributesDialog(names);
}

PMString TBDSV::GetBaseMenuName() const
{
    return PMString("0x53500kTBPopupMenuNameKey", PMString::kDontTranslateDuringCall);
}

bool16 TBDSV::IsLoaded()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    return project && project->IsLoaded() && views && views->Length() > 0 ? kTrue : kFalse;
}

bool16 TBDSV::IsUsingFieldDefinition(ITBFieldDefinition* definition)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions());
    if (!definitions || !definition) return kFalse;
    return definitions->IndexOf(definition) >= 0 ? kTrue : kFalse;
}

template <class Reorder>
void TBDSV::ReorderColumns(Reorder&& reorder)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(this, IID_ITBTABLECONTROLLER);
    Utils<ITBCommands> commands;
    if (!utils || !table || !commands) return;
    const TBTableColumnSelection selected(table);
    InterfacePtr<ICommand> command(commands->QueryTBDSVDirtyFieldViewListCmd(::GetUIDRef(this), nullptr));
    InterfacePtr<ITBDSVFieldViewList> copy(command, IID_ITBDSVFIELDVIEWLIST);
    if (!copy) return;
    reorder(copy.get());
    commands->ProcessCommand(command.get());
    utils->RebuildColumns();
    selected.Restore(table);
    utils->Draw();
}

void TBDSV::SortColumns()
{
    ReorderColumns([](ITBDSVFieldViewList* columns) { columns->Sort(); });
}

void TBDSV::SortColumnsByAppearance()
{
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions());
    if (!definitions) return;
    ReorderColumns([&definitions](ITBDSVFieldViewList* columns) { columns->SortByAppearance(definitions); });
}

bool16 TBDSV::CanSortColumnsByAppearance()
{
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions());
    if (!definitions) return kFalse;
    for (const ITBFieldDefinition* definition : *definitions)
        if (definition && !definition->GetDrawCommands().IsEmpty()) return kTrue;
    return kFalse;
}

ITBDSVFieldViewList* TBDSV::QueryViewFields()
{
    return static_cast<ITBDSVFieldViewList*>(QueryInterface(IID_ITBDSVFIELDVIEWLIST));
}

void TBDSV::RespondToDocumentFocusChange()
{
    Utils<ITBCommands> commands;
    UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> populate(commands ? commands->QueryTBDSVPopulateCmd(view) : nullptr);
    if (populate) commands->ProcessCommand(populate.get());
}

void TBDSV::DeselectAll()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return;
    table->SelectRow(-1, kFalse);
    table->SelectColumn(-1, kFalse);
    utils->Draw();
}

void TBDSV::ShowHideField(const PMString& name, bool16 show, bool16 redraw)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (utils) utils->ShowHideField(PMString(name), show, redraw);
}

void TBDSV::ApplyFilter()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (utils) utils->ApplyFilter();
}

void TBDSV::ShowAll()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (utils) utils->ShowAll();
}

void TBDSV::Empty()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (utils) utils->ShowNone();
}

bool16 TBDSV::Select(int32 first, int32 last, PMString* fieldName)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBTableController> table(this, IID_ITBTABLECONTROLLER);
    if (!utils || !views || !table) return kTrue;
    if (fieldName) {
        const ITBDSVFieldView* view = views->GetByName(*fieldName);
        if (!view) return kFalse;
        const int32 index = views->GetVisibleIndex(view);
        if (index >= 0) table->SelectColumn(index, kFalse);
    } else {
        for (int32 i = 0; i < table->GetNumberOfColumns(); ++i) table->SelectColumn(i, i != 0 ? kTrue : kFalse);
    }
    // The range comes from scripts: only the rows the table has are walked.
    const int32 from = std::max(first, 0);
    const int32 to = std::min(last, table->GetNumberOfRows() - 1);
    // A range past the rows selects none of them: what was selected is let go all the same.
    if (first <= last && from > to) table->SelectRow(-1, kFalse);
    for (int32 j = from; j <= to; ++j) table->SelectRow(j, j != from ? kTrue : kFalse);
    utils->Draw();
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBFinaliseSelectionCmd(table));
    if (command) Utils<ITBCommands>()->ProcessCommand(command, kFalse, nullptr);
    return kTrue;
}

bool16 TBDSV::NewCriteria(const PMString& fieldName, bool16 ascending, bool16 addToExisting,
                          K2Vector<ITBDSVSortOptions::SortCriteria>& criteria)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions());
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    if (!definitions || !options) return kFalse;
    // The organisers read the position in the definition list; the name keeps the field
    // when new definitions move it.
    const int32 index = definitions->GetIndexByName(fieldName);
    if (index < 0) return kFalse;
    ITBDSVSortOptions::SortCriteria criterion;
    criterion.fIndex = index;
    criterion.fAscending = ascending;
    criterion.fName = definitions->GetByIndex(static_cast<uint32>(index))->GetName();
    if (addToExisting) criteria = options->GetCriteriaList();
    criteria.Append(criterion);
    return kTrue;
}

bool16 TBDSV::Sort(const PMString& fieldName, bool16 ascending, bool16 addToExisting)
{
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria;
    if (!NewCriteria(fieldName, ascending, addToExisting, criteria)) return kFalse;
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBDSVSetSortOptionsCmd(options, kTrue));
    InterfacePtr<ITBDSVSortOptions> wanted(command, IID_ITBDSVSORTOPTIONS);
    if (!wanted) return kFalse;
    wanted->SetCriteriaList(criteria);
    return Utils<ITBCommands>()->ProcessCommand(command) == kSuccess ? kTrue : kFalse;
}

bool16 TBDSV::LUASort(const PMString& fieldName, bool16 ascending, bool16 addToExisting)
{
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria;
    if (!NewCriteria(fieldName, ascending, addToExisting, criteria)) return kFalse;
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (!utils) return kFalse;
    options->SetCriteriaList(criteria);
    utils->ApplySort();
    return kTrue;
}
