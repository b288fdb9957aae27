// The key finder: record keys found in untagged text become fields of their records,
// surrounded by the meta strings.

#include "TBAbortableCmdSequenceContext.h"
#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBKeyFinderSearch.h"
#include "ITBTextMarkers.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <vector>

namespace {

// Plain text between fields: text that took a field-marker attribute from the marker
// before it loses it, so that new text never becomes part of a marker.
bool16 InsertPlainText(ITextModel* story, const PMString& text, int32 position)
{
    if (text.IsEmpty()) return kTrue;
    if (!TBTextUtils::InsertText(story, text, position)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> taken(TBTextUtils::QueryBoundsData(story, position));
    return taken ? Utils<ITBTextMarkers>()->ClearAttribute(story, position, text.CharCount()) : kTrue;
}

// The placement of the field counted for the story's document; the command's code.
ErrorCode CountPlacement(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story)
{
    Utils<ITBCommands> commands;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    if (!commands || !db) return kFailure;
    InterfacePtr<ICommand> count(
        commands->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), project, record, field, nullptr));
    if (!count) return kFailure;
    return commands->ProcessCommand(count);
}

struct KeyQuery {
    ITBRecord* fRecord;
    ITBField* fField;
};

}  // namespace

// A start marker that failed would otherwise leave its end marker an orphan.
bool16 TBTextUtils::MarkUpRecordField(ITBProject* project, ITextModel* story, const RangeData& range,
                                      ITBRecord* record, ITBField* field)
{
    if (!project || !story || !record || !field || TBTextUtils::RangeContainsTags(story, range) ||
        TBTextUtils::IsRangeInsideOfTag(story, range.Start(), range.Length()))
        return kFalse;
    TBAbortableCmdSequenceContext sequence(1);
    const PMString projectName = project->GetProjectName();
    const PMString& key = record->GetUniqueIdentifier();
    const bool done = Utils<ITBTextMarkers>()->InsertFieldMarker(story, range.End(), ITBTagBoundsAttrData::eFieldEnd, projectName,
                                                       key, field->GetName()) &&
                      Utils<ITBTextMarkers>()->InsertFieldMarker(story, range.Start(), ITBTagBoundsAttrData::eFieldStart,
                                                       projectName, key, field->GetName()) &&
                      CountPlacement(project, record, field, story) == kSuccess;
    if (!done) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    sequence.SetState(0);
    return kTrue;
}

ErrorCode TBTextUtils::DoKeyFinder(const UIDRef& document, ITBProject* project, const PMString& before,
                                   const PMString& after)
{
    IDataBase* db = document.GetDataBase();
    if (!db || document.GetUID() != db->GetRootUID()) return 2;
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return 2;
    // Collected first: placing fields may not change the list, but the walk must not care.
    std::vector<UIDRef> refs;
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i)
        refs.push_back(stories->GetNthUserAccessibleStoryUID(i));
    for (const UIDRef& ref : refs) {
        InterfacePtr<ITextModel> story(ref, IID_ITEXTMODEL);
        if (story) DoKeyFinderTextModel(project, story, before, after);
    }
    return kSuccess;
}

void TBTextUtils::DoKeyFinderTextModel(ITBProject* project, ITextModel* story, const PMString& before,
                                       const PMString& after)
{
    if (!project || !story) return;
    // The raw characters, so that every position found is a position of the story.
    const WideString text = story->GetText(0, story->TotalLength() - 1);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return;

    // Shorter identifiers first, equal lengths in list order; a pass asks from the end.
    std::vector<std::pair<int32, ITBRecord*>> candidates;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        if (record) candidates.emplace_back(record->GetUniqueIdentifier().CharCount(), record);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KeyQuery> queries;
    std::vector<std::u16string> keys;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        ITBRecord* record = it->second;
        for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(f));
            ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
            if (!definition || !definition->IsKeyField()) continue;
            queries.push_back({record, field});
            keys.push_back(field->GetFormattedContent().Units());
        }
    }
    const std::vector<TBKeyFinderSearch::Find> finds = TBKeyFinderSearch::Run(text.Units(), keys);

    // From the end of the story towards its start, so that no position moves before it is
    // used; of equal positions the one found last goes first.
    std::vector<size_t> order(finds.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return finds[a].fPosition > finds[b].fPosition || (finds[a].fPosition == finds[b].fPosition && a > b); });
    for (const size_t i : order) {
        const KeyQuery& query = queries[static_cast<size_t>(finds[i].fQuery)];
        const int32 start = finds[i].fPosition;
        const int32 end = start + static_cast<int32>(keys[static_cast<size_t>(finds[i].fQuery)].size());
        if (RangeContainsTags(story, RangeData(start, end)) || IsRangeInsideOfTag(story, start, end - start))
            continue;
        DoKeyFinderInsertMetaString(project, after, query.fRecord, story, end);
        MarkUpRecordField(project, story, RangeData(start, end), query.fRecord, query.fField);
        DoKeyFinderInsertMetaString(project, before, query.fRecord, story, start);
    }
}

bool16 TBTextUtils::DoKeyFinderMarkupField(ITBProject* project, ITextModel* story, const RangeData& range,
                                           const PMString& key, const PMString& fieldName)
{
    // The project's key index first: a walk down the list costs a long source its length for
    // every price. The list is asked only when the index finds nothing (it may not be current).
    ITBRecord* record = project ? project->FindRecord(key) : nullptr;
    if (!record) {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        record = records ? records->GetByUniqueIdentifier(key) : nullptr;
    }
    return MarkUpRecordField(project, story, range, record, record ? record->GetFieldByName(fieldName) : nullptr);
}

bool16 TBTextUtils::DoKeyFinderInsertMetaString(ITBProject* project, const PMString& meta, ITBRecord* record,
                                                ITextModel* story, int32 position)
{
    if (!story) return kTrue;
    PMString text(meta);
    if (Utils<ITBUtils> utils; utils) utils->ConvertFromUI(text);
    PMString pending;
    bool inReference = false;
    const auto insertPending = [&] {
        if (pending.IsEmpty()) return;
        const int32 before = story->TotalLength();
        if (InsertPlainText(story, pending, position)) position += story->TotalLength() - before;
        pending.Clear();
    };
    for (const textchar c : text.Units()) {
        if (c == u'[') {
            inReference = true;
            insertPending();
        } else if (c == u']' && inReference) {
            ITBField* field = !pending.IsEmpty() && record ? record->GetFieldByName(pending) : nullptr;
            const int32 before = story->TotalLength();
            if (field && Utils<ITBTextMarkers>()->InsertTag(project, record, field, story, RangeData(position, position), 1,
                                                  nullptr, nullptr)) {
                position += story->TotalLength() - before;
                CountPlacement(project, record, field, story);
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            }
            pending.Clear();
            inReference = false;
        } else {
            pending.Units().push_back(c);
        }
    }
    if (!inReference) insertPending();
    return kTrue;
}
