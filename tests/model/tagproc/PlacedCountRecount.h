#pragma once
// The placed counts kept on the fields of every open data source, set against what a fresh
// check of the document counts. A step that keeps its counts right leaves no difference;
// the recount stands afterwards.

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSyncWithDocument.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <map>
#include <string>

namespace placedcounts {

// "data source/key/field" to its count, for every field counted at least once.
inline std::map<std::string, int32> Kept()
{
    std::map<std::string, int32> counts;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    for (int32 i = 0; manager && i < manager->CountProjects(); ++i) {
        const UIDRef ref = manager->GetProjectByIndex(i);
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(ref, IID_ITBRECORDLIST);
        if (!project || !records) continue;
        for (int32 r = 0; r < records->Length(); ++r) {
            const ITBRecord* record = records->GetAt(r);
            for (int32 f = 0; record && f < record->GetNumberOfFields(); ++f) {
                const ITBField* field = record->GetFieldByIndex(static_cast<int16>(f));
                if (!field || field->GetPlacedCount() == 0) continue;
                counts[project->GetProjectName().GetUTF8String() + "/" + record->GetUniqueIdentifier().GetUTF8String() +
                       "/" + field->GetName().GetUTF8String()] = field->GetPlacedCount();
            }
        }
    }
    return counts;
}

// Each field whose kept count the recount of `document` does not give, as
// "Catalogue/K1/Name kept 0, counted 1"; empty when they agree.
inline std::string RecountDifferences(const UIDRef& document)
{
    const std::map<std::string, int32> kept = Kept();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBSyncWithDocument> sync;
    if (!manager || !sync) return "no recount";
    manager->SetAllRecordsUnplaced();
    sync->SyncWithDocument(document);
    const std::map<std::string, int32> counted = Kept();
    std::string differences;
    const auto report = [&](const std::string& name, int32 before, int32 after) {
        if (before == after) return;
        differences += name + " kept " + std::to_string(before) + ", counted " + std::to_string(after) + "\n";
    };
    for (const auto& [name, count] : kept) {
        const auto found = counted.find(name);
        report(name, count, found == counted.end() ? 0 : found->second);
    }
    for (const auto& [name, count] : counted)
        if (!kept.count(name)) report(name, 0, count);
    return differences;
}

}  // namespace placedcounts
