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

TBProductGroupWrapperFactory::TBProductGroupWrapperFactory(IPMUnknown* boss)
    : CPMUnknown<ITBProductGroupWrapperFactory>(boss)
{
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForRecordAndField(ITBRecord* record,
                                                                                    ITBField* field)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    if (!project || !definitions || !factory || !record || !field) return nullptr;
    // A column the definitions do not know would select nothing, and a filter built on
    // such a tree would let no field through.
    const int32 column = definitions->GetIndexByName(field->GetName());
    if (column < 0) return nullptr;

    ITBProductGroupWrapper* root = factory->NewTopLevelGroupWrapper(project);
    if (!root) return nullptr;
    root->AddRef();  // the caller's
    K2Vector<int32> columns;
    columns.push_back(column);
    root->SetSelectedColumns(columns);
    ITBProductGroupWrapper* leaf = factory->NewProductWrapper(project, record, 0);
    if (!leaf) {
        root->Release();
        return nullptr;
    }
    leaf->SetSelected(kTrue);
    root->Append(leaf);  // the root holds the leaf's only reference
    return root;
}

ITBProductGroupWrapper* TBProductGroupWrapperFactory::QueryWrapperForRecords(ITBRecordList* records)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    Utils<ITBClassFactory> factory;
    if (!project || !factory || !records) return nullptr;
    ITBProductGroupWrapper* root = factory->NewTopLevelGroupWrapper(project);
    if (!root) return nullptr;
    root->AddRef();  // the caller's
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBProductGroupWrapper* leaf = factory->NewProductWrapper(project, records->GetAt(r), r);
        if (!leaf) {
            root->Release();
            return nullptr;
        }
        leaf->SetSelected(kTrue);
        root->Append(leaf);  // the root holds the leaf's only reference
    }
    return root;
}

REGISTER_IMPLEMENTATION(TBProductGroupWrapperFactory, kTBProductGroupWrapperFactoryImpl)
