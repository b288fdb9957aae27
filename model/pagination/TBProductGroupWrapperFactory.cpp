#include "TBProductGroupWrapperFactory.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBTableRow.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <vector>

namespace {

// A top-level root for `project` with one selected leaf per record, in their order and with
// one reference for the caller; nil when a wrapper cannot be made.
ITBProductGroupWrapper* NewRootOverRecords(ITBClassFactory* factory, ITBProject* project,
                                           const K2Vector<int32>& columns, ITBRecord* const* first,
                                           ITBRecord* const* last)
{
    ITBProductGroupWrapper* root = factory->NewTopLevelGroupWrapper(project);
    if (!root) return nullptr;
    root->AddRef();  // the caller's
    if (!columns.empty()) root->SetSelectedColumns(columns);
    for (ITBRecord* const* at = first; at != last; ++at) {
        // A leaf made here has no geometry; its index is its place in the list.
        ITBProductGroupWrapper* leaf = factory->NewProductWrapper(project, *at, 0);
        if (!leaf) {
            root->Release();
            return nullptr;
        }
        leaf->SetIndexInParent(static_cast<int32>(at - first));
        leaf->SetSelected(kTrue);
        root->Append(leaf);  // the root holds the leaf's only reference
    }
    return root;
}

}  // namespace

TBProductGroupWrapperFactory::TBProductGroupWrapperFactory(IPMUnknown* boss)
    : CPMUnknown<ITBProductGroupWrapperFactory>(boss)
{
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForRecordAndField(ITBRecord* record, ITBField* field)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    if (!project || !definitions || !factory || !record || !field) return nullptr;
    // A column the definitions do not know would select nothing, and a filter built on
    // such a tree would let no field through.
    const int32 column = definitions->GetIndexByName(field->GetName());
    if (column < 0) return nullptr;

    K2Vector<int32> columns;
    columns.push_back(column);
    ITBProductGroupWrapper* root = NewRootOverRecords(factory.get(), project, columns, &record, &record + 1);
    // A single record keeps no position among others.
    if (root && root->Length() > 0) root->GetByIndex(0)->SetIndexInParent(-1);
    return root;
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForRecords(ITBRecordList* records)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    Utils<ITBClassFactory> factory;
    if (!project || !factory || !records) return nullptr;
    std::vector<ITBRecord*> list;
    for (int32 r = 0; r < records->Length(); ++r) list.push_back(records->GetAt(r));
    return NewRootOverRecords(factory.get(), project, {}, list.data(), list.data() + list.size());
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForRecord(ITBRecord* record)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    Utils<ITBClassFactory> factory;
    if (!project || !factory || !record) return nullptr;
    ITBProductGroupWrapper* root = NewRootOverRecords(factory.get(), project, {}, &record, &record + 1);
    // A single record keeps no position among others.
    if (root && root->Length() > 0) root->GetByIndex(0)->SetIndexInParent(-1);
    return root;
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForSelection(eQueryWrapperFlags flags,
                                                                               int16 includeCollapsed)
{
    return QueryWrapperFor(flags, 1, includeCollapsed);
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForAll()
{
    return QueryWrapperFor(1, 0, 0);
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperFor(eQueryWrapperFlags flags, int16 useSelection,
                                                                      int16 includeCollapsed)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    InterfacePtr<ITBDSVFieldViewList> columns(table, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSV> view(this, IID_ITBDSV);
    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    Utils<ITBClassFactory> factory;
    if (!definitions || !table || !columns || !view || !group || !factory) return nullptr;
    ITBProductGroupWrapper* root = factory->NewTopLevelGroupWrapper(project);
    if (!root) return nullptr;
    root->AddRef();  // the caller's
    K2Vector<int32> selected = table->GetSelectedColumns();
    columns->MapPhysicalToLogicalIndexes(selected, definitions);
    K2Vector<int32> widths;
    table->GetSelectedColumnWidths(widths);
    root->SetSelectedColumns(selected);
    root->SetSelectedColumnWidths(widths);
    root->SetDSV(view);
    // One group per leading matched level: the rows' own groups hang below the innermost.
    ITBProductGroupWrapper* last = root;
    const auto& levels = group->GetCriteriaList();
    for (int32 i = 0; i < group->CountMatchableValues() && i < levels.Length(); ++i) {
        ITBProductGroupWrapper* matched = factory->NewGroupWrapper(0);
        if (!matched) break;
        matched->SetGroupName(levels[static_cast<size_t>(i)].fField);
        matched->SetIndexInParent(0);
        matched->SetDSV(view);
        last->Append(matched);
        last = matched;
    }
    // The rows stand for every record of the view only when nothing hides some of them: a
    // search, or, ungrouped, a cache or status filter narrowing what the panel shows.
    bool16 allSelected = kTrue;
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (search && search->IsApplied()) allSelected = kFalse;
    if (allSelected && !utils->IsGrouped()) {
        InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
        InterfacePtr<ITBDSVAdvancedFilterOptions> filters(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
        if ((cache && cache->GetState() == 1) || (filters && filters->IsFunctional())) allSelected = kFalse;
    }
    for (int32 k = 0; TBTableRow* row = table->GetRow(k); ++k) {
        if (row->GetParent()) continue;
        if (!row->IsSelected()) allSelected = kFalse;
        int32 rowNumber = k;
        if (useSelection)
            row->AddToWrapperIfSelected(table, project, last, flags, k, rowNumber, includeCollapsed);
        else
            row->AddToWrapper(table, project, last, k, rowNumber);
    }
    last->SetAllChildrenWereSelected(allSelected);
    if (last->Length() == 0) {
        root->Release();
        return nullptr;
    }
    // A combined row holds placeholders where a source gives nothing: columns of those say
    // nothing of the records and are not handed on.
    if (project->IsCombined()) {
        Utils<ITBProductGroupWrapperUtils> wrapperUtils;
        if (wrapperUtils) wrapperUtils->RemoveSelectedColumnsContainingPlaceholderFields(root);
    }
    return root;
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForField(const PMString& fieldName)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> records(utils ? utils->QueryAllRecords() : nullptr);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    Utils<ITBClassFactory> factory;
    if (!records || !definitions || !table || !factory || records->Length() == 0) return nullptr;
    K2Vector<int32> columns = table->GetSelectedColumns();
    columns.push_back(definitions->GetIndexByName(fieldName));
    std::vector<ITBRecord*> list;
    for (int32 r = 0; r < records->Length(); ++r) list.push_back(records->GetAt(r));
    return NewRootOverRecords(factory.get(), project, columns, list.data(), list.data() + list.size());
}

REGISTER_IMPLEMENTATION(TBProductGroupWrapperFactory, kTBProductGroupWrapperFactoryImpl)
