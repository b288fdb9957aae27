#include "TBProductGroupWrapperFactory.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"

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
        ITBProductGroupWrapper* leaf = factory->NewProductWrapper(project, *at, static_cast<int32>(at - first));
        if (!leaf) {
            root->Release();
            return nullptr;
        }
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
    return NewRootOverRecords(factory.get(), project, columns, &record, &record + 1);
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

REGISTER_IMPLEMENTATION(TBProductGroupWrapperFactory, kTBProductGroupWrapperFactoryImpl)
