#include "TBDSVRecordSet.h"

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <algorithm>
#include <vector>

namespace {

// The field position of every trait of every set, found in the first record; -2 for the
// top-level group field, which every record has. Only field matches use theirs.
using FieldPositions = std::vector<std::vector<int32>>;

bool IsTopLevelGroupField(const WideString& name)
{
    return PMString(name) == PMString(TBDSVRecordSet::kTopLevelGroupField);
}

FieldPositions FindFieldPositions(const TBRecordSets& sets, const ITBRecord* first)
{
    FieldPositions positions;
    for (const TBRecordSet& set : sets) {
        std::vector<int32>& ofSet = positions.emplace_back();
        for (const TBRecordTrait& trait : set) {
            int32 position = -1;
            if (trait.GetMatchType() == TBRecordTrait::eFieldMatch)
                position = IsTopLevelGroupField(trait.GetMatchField())
                               ? -2
                               : first->GetFieldIndexByName(PMString(trait.GetMatchField()));
            ofSet.push_back(position);
        }
    }
    return positions;
}

// With a single record set a missing field holds and contents compare without regard to
// case; with several, a missing field fails and contents must be equal.
bool TraitHolds(const TBRecordTrait& trait, int32 position, const ITBRecord* record, bool lenient)
{
    switch (trait.GetMatchType()) {
        case TBRecordTrait::eKeyMatch:
            return record->GetUniqueIdentifier() == PMString(trait.GetMatchValue());
        case TBRecordTrait::eFieldMatch: {
            if (position == -2) return true;
            const ITBField* field = record->GetFieldByIndex(static_cast<int16>(position));
            if (!field) return lenient;
            const PMString value(trait.GetMatchValue());
            if (lenient) return field->GetFormattedContent().Compare(kFalse, value) == 0;
            return field->GetFormattedContent() == value;
        }
        default:
            return false;
    }
}

bool SetHolds(const TBRecordSet& set, const std::vector<int32>& positions, const ITBRecord* record, bool lenient)
{
    size_t index = 0;
    for (const TBRecordTrait& trait : set)
        if (!TraitHolds(trait, positions[index++], record, lenient)) return false;
    return true;
}

bool IsTopLevelGroupOnly(const TBRecordSets& sets)
{
    if (sets.Length() != 1) return false;
    const TBRecordSet& set = *sets.begin();
    return set.Length() == 1 && IsTopLevelGroupField(set.begin()->GetMatchField());
}

// The positions of the only records any set can hold, in list order, when every set names
// a key (a record of another key fails that trait) and the project's index of keys can say
// where each key's records stand; false when the records are to be walked.
bool FindKeyedCandidates(const TBRecordSets& sets, const ITBProject* project, std::vector<int32>& candidates)
{
    if (!project || sets.Length() == 0) return false;
    K2Vector<int32> found;
    for (const TBRecordSet& set : sets) {
        const TBRecordTrait* key = nullptr;
        for (const TBRecordTrait& trait : set) {
            if (trait.GetMatchType() != TBRecordTrait::eKeyMatch) continue;
            key = &trait;
            break;
        }
        if (!key || !project->FindRecordPositionsByKey(PMString(key->GetMatchValue()), found)) return false;
        candidates.insert(candidates.end(), found.begin(), found.end());
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return true;
}

void AddMatchingRecords(const TBRecordSets& sets, const ITBProject* project, const ITBRecordList* from,
                        ITBRecordList* to)
{
    if (IsTopLevelGroupOnly(sets)) {
        for (ITBRecord* record : *from) to->Append(record);
        return;
    }
    if (from->Length() == 0) return;
    const FieldPositions positions = FindFieldPositions(sets, from->GetAt(0));
    const bool single = sets.Length() == 1;
    const auto add = [&](ITBRecord* record) {
        size_t index = 0;
        for (const TBRecordSet& set : sets) {
            if (SetHolds(set, positions[index++], record, single)) {
                to->Append(record);
                break;
            }
        }
    };
    // A placed product's sets name its records by key: every rule placed again asks for them,
    // and walking all the records each time made placing a catalogue again quadratic.
    std::vector<int32> candidates;
    if (FindKeyedCandidates(sets, project, candidates)) {
        for (const int32 at : candidates)
            if (ITBRecord* record = from->GetAt(at)) add(record);
        return;
    }
    for (ITBRecord* record : *from) add(record);
}

}  // namespace

TBDSVRecordSet::TBDSVRecordSet(IPMUnknown* boss) : CPMUnknown<ITBDSVRecordSet>(boss) {}

int32 TBDSVRecordSet::Populate(bool16 flag)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (!utils) return kMissingObject;
    InterfacePtr<ITBProject> project(utils->QueryProject());
    if (!project) return kMissingObject;
    // A project not loaded yet loads now, as the manager opens it.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager && !project->IsLoaded()) {
        UIDRef loaded;
        PMString ignored;
        manager->GetProject(project->GetProjectName(), loaded, ignored);
    }
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBRecordList> matching(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    if (!records || !matching) return kMissingObject;
    AddMatchingRecords(fRecordSets, project, records, matching);
    utils->PopulateWith(matching, kTrue, kTrue, kTrue, flag ? 1 : 0);
    // The panel is filled: opening it must not fill it again with every record.
    utils->SetFiredUp(1);
    utils->Draw();
    return kPopulated;
}

void TBDSVRecordSet::SetRecordSets(const TBRecordSets* sets)
{
    fRecordSets = sets ? *sets : TBRecordSets();
    fRecordSets.Trace();
}

ITBProductGroupWrapper* TBDSVRecordSet::QueryTopLevelWrapper()
{
    InterfacePtr<ITBProductGroupWrapperFactory> factory(this, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    return factory ? factory->QueryWrapperForAll() : nullptr;
}

REGISTER_IMPLEMENTATION(TBDSVRecordSet, kTBDSVRecordSetImpl)
