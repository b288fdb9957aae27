// Any bytes as a view's saved row cache (as the view's stream holds it: schema, state, length
// and the block of cached rows) are read without crashing, running away or exhausting the
// stack: the view shows what the block holds of its project's records and groups, lists its
// records and tells whether it names records the project lacks. What a view shows from the
// cache, saved again and read back, shows the same and saves to the same bytes. One host,
// one project of five records and one view run for the whole session.

#include "FuzzHost.h"

#include "ITBDSVCache.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBDSVCache.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;

TBDSVCache* gCache = nullptr;
ITBTableController* gTable = nullptr;

// The bytes into the view's cache, as a saved view is read.
void ReadIntoCache(const Bytes& bytes)
{
    MemoryStream stream(bytes);
    gCache->ReadWrite(&stream, kTBDSVCacheImpl);
}

Bytes SavedCache()
{
    MemoryStream out;
    gCache->ReadWrite(&out, kTBDSVCacheImpl);
    return out.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("rowcache");
    static InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    auto* products = dynamic_cast<TBProject*>(project.get());
    if (!products) std::abort();
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    auto* definition = new TBFieldDefinition;
    definition->SetName(PMString("Name"));
    definitions->Append(definition);
    for (const char* key : {"1", "2", "3", "4", "5"}) {
        auto* record = new TBRecord(PMString(key));
        auto* field = new TBField(PMString("Name"), PMString(key));
        field->SetFieldDefinition(definition);
        record->AddField(field);
        records->Append(record);
    }
    products->BuildIndex();
    const UIDRef view = NewTestView(PMString("Products"));
    static InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
    static InterfacePtr<ITBTableController> table(view, IID_ITBTABLECONTROLLER);
    gCache = dynamic_cast<TBDSVCache*>(cache.get());
    gTable = table.get();
    if (!gCache || !gTable) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadIntoCache(Bytes(data, data + size));
    InterfacePtr<ITBRecordList> listed(gCache->QueryCachedProducts());
    (void)gCache->ContainsUnknowns();
    bool16 hasGroups = kFalse;
    gCache->PopulateTable(hasGroups);
    const int32 rows = gTable->GetNumberOfRows();

    // What the view shows is saved and read again: the same rows, and the same bytes.
    gCache->Save();
    const Bytes first = SavedCache();
    ReadIntoCache(first);
    gCache->PopulateTable(hasGroups);
    if (gTable->GetNumberOfRows() != rows) __builtin_trap();
    gCache->Save();
    if (SavedCache() != first) __builtin_trap();
    gTable->TruncateRows();
    return 0;
}
