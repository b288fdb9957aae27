#include "TBRecordMarkerFacade.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBRecordMarkerTextCommandPreProcessDisabler.h"
#include "TBRecordSets.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ConditionIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextAttributeRunIterator.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"

#include <algorithm>
#include <memory>
#include <vector>

REGISTER_IMPLEMENTATION(TBRecordMarkerFacade, kETBRecordMarkerFacadeImpl)

namespace {

constexpr textchar kRecordMarkerChar = 0xFEFF;

IAttributeStrand* QueryRecordMarkerStrand(const ITextModel* story)
{
    return story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                 : nullptr;
}

// Interface `iid` of the record-marker attribute among the local overrides at `position`.
IPMUnknown* QueryRecordMarkerOverride(const ITextModel* story, int32 position, PMIID iid)
{
    InterfacePtr<IAttributeStrand> strand(QueryRecordMarkerStrand(story));
    if (!strand) return nullptr;
    const auto overrides = strand->GetLocalOverrides(position);
    return overrides ? overrides->QueryByClassID(kTBRecordMarkerAttrBoss, iid) : nullptr;
}

bool IsRecordMarkerChar(const ITextModel* story, int32 position)
{
    return position >= 0 && position < story->TotalLength() && story->GetChar(position) == kRecordMarkerChar;
}

// Processes through the command factory; a failure's global code is cleared so that no
// later command reports it, and the caller hears of it.
ErrorCode RunRecordMarkerCommand(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = Utils<ITBCommands>()->ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// One index of a record-marker run: its type, and whether the character is a marker
// character or ordinary text the attribute spread onto.
struct RecordMarkerAt {
    int32 fAt;
    int16 fType;
    bool fIsMarkerChar;
};

// Calls `visit` for every index of [start, end) that carries a record-marker attribute
// with marker data, in text order, until it answers false. Every index of a run counts
// as one marker of the run's type.
template <class Visit>
void WalkRecordMarkers(const ITextModel* story, int32 start, int32 end, Visit&& visit)
{
    for (TextAttributeRunIterator run(story, start, end, kTBRecordMarkerAttrBoss); run.IsValid(); ++run) {
        if (run->CountBosses() == 0) continue;
        InterfacePtr<ITBRecordMarkerAttrData> data(
            static_cast<ITBRecordMarkerAttrData*>(run->QueryBossN(0, IID_ITBRECORDMARKERATTRDATA)));
        if (!data) continue;
        const int16 type = data->GetType();
        for (int32 i = run.GetRunStart(); i < run.GetRunStart() + run.GetRunLength(); ++i)
            if (!visit(RecordMarkerAt{i, type, IsRecordMarkerChar(story, i)})) return;
    }
}

// Only marker characters count in the queries: a letter the attribute spread onto is
// neither the start nor the end of a record.
template <class Visit>
void WalkRecordMarkerChars(const ITextModel* story, int32 start, int32 end, Visit&& visit)
{
    WalkRecordMarkers(story, start, end, [&](const RecordMarkerAt& at) { return !at.fIsMarkerChar || visit(at); });
}

void LogRecordMarkers(const char* format, long a, long b = 0)
{
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging()) debug->SuperLog(ITBDebugUtils::kLogNormal, format, a, b);
}

// Sorted flat records adopt the records after them while these lie inside them.
TBHierarchicalRangeData NestRecordRanges(const RangeData*& it, const RangeData* end)
{
    TBHierarchicalRangeData node(*it);
    ++it;
    while (it != end && node.Contains(TBHierarchicalRangeData(*it))) node.push_back(NestRecordRanges(it, end));
    return node;
}

}  // namespace

// Character and attribute operations.

ErrorCode TBRecordMarkerFacade::InsertZeroWidthChar(ITextModel* story, int32 position) const
{
    // The command factory takes the string over even when it builds no command: ask it only
    // when the story has commands at all.
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFailure;
    return RunRecordMarkerCommand(Utils<ITBCommands>()->QueryInsertTextCmd(
        story, position, new WideString(std::u16string(1, kRecordMarkerChar))));
}

ErrorCode TBRecordMarkerFacade::InsertMarkerCharacter(ITextModel* story, int32 position, eRecordMarkerBoundsType bounds,
                                                      const ITBProductGroupWrapper* wrapper, ITBRuleData* rule) const
{
    // A bare U+FEFF left behind would be a marker character the repair never removes: both
    // steps happen, or neither.
    TBAbortableCmdSequenceContext sequence(1);
    if (InsertZeroWidthChar(story, position) != kSuccess) return kFailure;
    // The new character took the attributes of the one before it, which may be a record
    // marker: an inherited attribute equal to the wanted one would make setting it a no-op
    // that answers failure.
    InterfacePtr<IPMUnknown> inherited(QueryRecordMarkerOverride(story, position, IID_ITBRECORDMARKERATTRDATA));
    if (inherited && ClearAttribute(InDesign::TextRange(story, position, 1)) != kSuccess) return kFailure;
    const ErrorCode result =
        static_cast<const ITBRecordMarkerFacade*>(this)->SetMarkerData(story, position, bounds, wrapper, rule);
    if (result == kSuccess) sequence.SetState(0);
    return result;
}

IPMUnknown* TBRecordMarkerFacade::CreateNewAttribute() const
{
    return CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA);
}

ErrorCode TBRecordMarkerFacade::SetMarkerData(ITextModel* story, int32 position, eRecordMarkerBoundsType bounds,
                                              const ITBProductGroupWrapper* wrapper, ITBRuleData* rule) const
{
    const auto* self = static_cast<const ITBRecordMarkerFacade*>(this);
    InterfacePtr<IPMUnknown> attribute(self->CreateNewAttribute());
    InterfacePtr<ITBRecordMarkerAttrData> data(attribute, IID_ITBRECORDMARKERATTRDATA);
    if (!data) return kFailure;
    data->SetType(bounds);
    if (wrapper) {
        InterfacePtr<ITBRecordSetsPersistData> sets(attribute, IID_ITBRECORDSETSPERSISTDATA);
        if (!sets) return kFailure;
        // Finding the selection walks the tree through non-const queries; nothing changes.
        const std::unique_ptr<TBRecordSets> selection(
            const_cast<ITBProductGroupWrapper*>(wrapper)->GetRecordSetsForSelection());
        const std::unique_ptr<TBRecordSet> level(wrapper->GetRecordSet());
        sets->SetRecordSetsData(selection.get());
        sets->SetPaginationLevel(level.get());
    }
    if (rule) {
        InterfacePtr<ITBRulePersistData> ruleData(attribute, IID_ITBRULEPERSISTDATA);
        if (!ruleData) return kFailure;
        ruleData->SetRuleName(rule->GetName());
        ruleData->SetRevisionNo(rule->GetTimeStamp());
    }
    return self->ApplyCharAttribute(story, position, attribute);
}

ErrorCode TBRecordMarkerFacade::UpdateMarkerData(ITextModel* story, int32 position, ITBProductGroupWrapper* wrapper,
                                                 ITBRuleData* rule) const
{
    const auto* self = static_cast<const ITBRecordMarkerFacade*>(this);
    InterfacePtr<IPMUnknown> existing(QueryRecordMarkerOverride(story, position, IID_ITBRECORDSETSPERSISTDATA));
    if (!existing) return kFailure;
    InterfacePtr<IPMUnknown> copy(self->CopyAttribute(existing));
    if (!copy) return kFailure;
    InterfacePtr<ITBRecordSetsPersistData> sets(copy, IID_ITBRECORDSETSPERSISTDATA);
    if (sets && sets->HasRecordSetsData()) {
        if (!wrapper) return kFailure;
        TBRecordSets* held = sets->GetRecordSetsData();
        // The count of records, as the sets were made with: TotalLength counts the groups too.
        std::unique_ptr<TBRecordSets> fresh(wrapper->GetRecordSetsForSelection());
        held->SetLatestModificationTime(wrapper->GetLatestModificationTime());
        held->SetNumberOfRecords(fresh ? fresh->GetNumberOfRecords() : 0);
    }
    InterfacePtr<ITBRulePersistData> ruleData(copy, IID_ITBRULEPERSISTDATA);
    if (ruleData) {
        ruleData->SetRuleName(rule ? rule->GetName() : WideString());
        ruleData->SetRevisionNo(rule ? rule->GetTimeStamp() : 0);
    }
    return self->ApplyCharAttribute(story, position, copy);
}

IPMUnknown* TBRecordMarkerFacade::CopyAttribute(const IPMUnknown* source) const
{
    if (!source) return nullptr;
    InterfacePtr<IPMUnknown> attribute(static_cast<const ITBRecordMarkerFacade*>(this)->CreateNewAttribute());
    InterfacePtr<const ITBRecordMarkerAttrData> fromType(source, IID_ITBRECORDMARKERATTRDATA);
    InterfacePtr<const ITBRecordSetsPersistData> fromSets(source, IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<const ITBRulePersistData> fromRule(source, IID_ITBRULEPERSISTDATA);
    InterfacePtr<ITBRecordMarkerAttrData> toType(attribute, IID_ITBRECORDMARKERATTRDATA);
    InterfacePtr<ITBRecordSetsPersistData> toSets(attribute, IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<ITBRulePersistData> toRule(attribute, IID_ITBRULEPERSISTDATA);
    if (!fromType || !fromSets || !fromRule || !toType || !toSets || !toRule) return nullptr;
    toRule->Copy(fromRule);
    toSets->Copy(fromSets);
    toType->Copy(fromType);
    return attribute.forget();
}

ErrorCode TBRecordMarkerFacade::ApplyCharAttribute(ITextModel* story, int32 position, IPMUnknown* attribute) const
{
    InterfacePtr<IAttributeStrand> strand(QueryRecordMarkerStrand(story));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!strand || !commands || !attribute) return kFailure;
    InterfacePtr<IPMUnknown> existing(QueryRecordMarkerOverride(story, position, IID_ITBRECORDMARKERATTRDATA));
    // The host's equality: the class's comparer where it has one, its data otherwise.
    if (existing && AttributeBossList::AttributesEqual(existing, attribute, story->GetUIDRef().GetDataBase()))
        return kFailure;
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    return RunRecordMarkerCommand(commands->ApplyCmd(position, 1, list, kCharAttrStrandBoss));
}

ErrorCode TBRecordMarkerFacade::DeleteMarkerChar(const InDesign::TextRange& range) const
{
    InterfacePtr<ITextModel> story(range.QueryModel());
    if (!story) return kFailure;
    return RunRecordMarkerCommand(Utils<ITBCommands>()->QueryDeleteTextCmd(story, range.Start(), 1));
}

ErrorCode TBRecordMarkerFacade::ClearAttribute(const InDesign::TextRange& range) const
{
    InterfacePtr<ITextModel> story(range.QueryModel());
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<IPMUnknown> marker(static_cast<const ITBRecordMarkerFacade*>(this)->CreateNewAttribute());
    if (!commands || !marker) return kFailure;
    auto classes = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    classes->ApplyAttribute(marker);
    // The pre-process keeps clearing overrides from taking record markers; this is the one
    // clearing meant to take them.
    TBRecordMarkerTextCommandPreProcessDisabler markersMayGo;
    return RunRecordMarkerCommand(commands->ClearOverridesCmd(range.Start(), range.Length(), classes));
}

bool16 TBRecordMarkerFacade::IsRecordMarker(ITextModel* story, int32 position) const
{
    if (!story || !IsRecordMarkerChar(story, position)) return kFalse;
    InterfacePtr<ITBRecordMarkerAttrData> data(
        static_cast<ITBRecordMarkerAttrData*>(QueryRecordMarkerOverride(story, position, IID_ITBRECORDMARKERATTRDATA)));
    return data && (data->IsStartMarker() || data->IsEndMarker()) ? kTrue : kFalse;
}

ITBRecordMarkerAttrData* TBRecordMarkerFacade::QueryRecordMarkerDataAt(ITextModel* story, int32 position) const
{
    return static_cast<ITBRecordMarkerAttrData*>(
        QueryRecordMarkerOverride(story, position, IID_ITBRECORDMARKERATTRDATA));
}

// Range queries.

ErrorCode TBRecordMarkerFacade::GetRecordMarkersInRange(ITextModel* story, int32 start, int32 length,
                                                        K2Vector<RangeData>& ranges, bool16 outermostOnly) const
{
    ranges.clear();
    int32 threadStart = 0;
    const int32 threadSpan = story ? story->GetStoryThreadSpan(start, &threadStart) : 0;
    if (threadSpan <= 0) return kFailure;

    const int32 end = start + length;
    const int32 walkStart = outermostOnly ? start : threadStart;
    const int32 walkEnd = outermostOnly ? end : threadStart + threadSpan - 1;
    std::vector<int32> opened;
    WalkRecordMarkerChars(story, walkStart, walkEnd, [&](const RecordMarkerAt& at) {
        const int32 i = at.fAt;
        if (i >= end && opened.empty()) return false;
        if (at.fType == ITBRecordMarkerAttrData::eStartMarker) {
            // Of the records opened at or before the start only the one opened last counts.
            if (i <= start) opened.clear();
            opened.push_back(i);
        } else if (at.fType == ITBRecordMarkerAttrData::eEndMarker) {
            if (opened.empty()) {
                LogRecordMarkers(
                    "TBRecordMarkerFacade::GetRecordMarkersInRange  found an end marker without a start "
                    "marker(%ld)\n",
                    i);
                return true;
            }
            if (i > start) {
                const RangeData record(opened.back(), i + 1);
                if (outermostOnly)
                    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                                [&](const RangeData& inner) {
                                                    return record.Start() <= inner.Start() &&
                                                           inner.End() <= record.End();
                                                }),
                                 ranges.end());
                ranges.push_back(record);
                LogRecordMarkers("pRanges.push_back(RangeData(%ld,%ld))\n", record.Start(), record.End());
            }
            opened.pop_back();
        }
        return true;
    });
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const RangeData& a, const RangeData& b) { return a.Start() < b.Start(); });
    return kSuccess;
}

ErrorCode TBRecordMarkerFacade::GetRecordMarkersInRangeHierarchically(ITextModel* story, int32 start, int32 length,
                                                                      K2Vector<TBHierarchicalRangeData>& out) const
{
    K2Vector<RangeData> flat;
    GetRecordMarkersInRange(story, start, length, flat, kFalse);
    const RangeData* it = flat.data();
    const RangeData* end = flat.data() + flat.size();
    while (it != end) out.push_back(NestRecordRanges(it, end));
    return kSuccess;
}

ErrorCode TBRecordMarkerFacade::AdjustRangeToPrevStartMarker(ITextModel* story, int32& start, int32& length) const
{
    InterfacePtr<IAttributeStrand> strand(QueryRecordMarkerStrand(story));
    int32 threadStart = 0;
    if (!strand || story->GetStoryThreadSpan(start, &threadStart) <= 0) return kFailure;
    int32 pos = start;
    while (pos >= threadStart) {
        int32 count = 0;
        int32 runStart = pos;
        const auto overrides = strand->GetLocalOverrides(pos, &count, &runStart);
        InterfacePtr<ITBRecordMarkerAttrData> data(
            overrides ? static_cast<ITBRecordMarkerAttrData*>(
                            overrides->QueryByClassID(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA))
                      : nullptr);
        if (data && data->IsEndMarker()) return kSuccess;
        // The run's last character: the marker itself when the run is one character. Text
        // the attribute spread onto before the marker lies before its record, not in it.
        if (const int32 newStart = pos + count - 1; data && data->IsStartMarker() && newStart <= start) {
            length += start - newStart;
            start = newStart;
            return kSuccess;
        }
        pos = std::min(runStart, pos) - 1;
    }
    return kSuccess;
}

ErrorCode TBRecordMarkerFacade::AdjustRangeToNextEndMarker(ITextModel* story, int32& start, int32& length) const
{
    InterfacePtr<IAttributeStrand> strand(QueryRecordMarkerStrand(story));
    int32 threadStart = 0;
    const int32 threadSpan = strand ? story->GetStoryThreadSpan(start, &threadStart) : 0;
    if (threadSpan <= 0) return kFailure;
    int32 depth = 0;
    const int32 from = std::max(start + length - 1, threadStart);
    WalkRecordMarkerChars(story, from, threadStart + threadSpan, [&](const RecordMarkerAt& at) {
        if (at.fType == ITBRecordMarkerAttrData::eStartMarker) ++depth;
        if (at.fType != ITBRecordMarkerAttrData::eEndMarker || --depth >= 0) return true;
        length = at.fAt - start + 1;
        return false;
    });
    return kSuccess;
}

ErrorCode TBRecordMarkerFacade::AdjustRangeToEnclosingRecordMarkers(ITextModel* story, int32& start, int32& length)
{
    const ErrorCode result = AdjustRangeToPrevStartMarker(story, start, length);
    return result != kSuccess ? result : AdjustRangeToNextEndMarker(story, start, length);
}

void TBRecordMarkerFacade::ExtendSelection(ITextModel* story, int32& start, int32& length) const
{
    int32 threadStart = 0;
    const int32 threadSpan = story ? story->GetStoryThreadSpan(start, &threadStart) : 0;
    if (threadSpan <= 0) return;
    AdjustRangeToPrevStartMarker(story, start, length);
    // Outside every record the selection stays as it is: the walk below would otherwise take
    // the next record for the one it starts in.
    InterfacePtr<ITBRecordMarkerAttrData> opening(QueryRecordMarkerDataAt(story, start));
    if (!opening || !opening->IsStartMarker() || !IsRecordMarkerChar(story, start)) return;
    int32 depth = 0;
    WalkRecordMarkerChars(story, start, threadStart + threadSpan, [&](const RecordMarkerAt& at) {
        if (at.fType == ITBRecordMarkerAttrData::eStartMarker) ++depth;
        if (at.fType != ITBRecordMarkerAttrData::eEndMarker) return true;
        if (depth-- != 1) return true;
        length = at.fAt - start + 1;
        return false;
    });
}

// Repair.

ErrorCode TBRecordMarkerFacade::RemoveInvalidAttributes(ITextModel* story) const
{
    if (!story) return kFailure;
    TBRecordMarkerTextCommandPreProcessDisabler repairsMayTouchMarkers;
    int32 pos = 0;
    while (pos < story->TotalLength()) {
        int32 threadStart = 0;
        const int32 threadSpan = story->GetStoryThreadSpan(pos, &threadStart);
        if (threadSpan <= 0) break;
        RemoveInvalidAttributes_ProcessRange(story, threadStart, threadSpan);
        // Where the thread ended before the repair: positions of later threads moved by
        // what it deleted, and are found again from here.
        pos = threadStart + story->GetStoryThreadSpan(threadStart);
        if (pos <= threadStart) break;
    }
    return kSuccess;
}

ErrorCode TBRecordMarkerFacade::RemoveInvalidAttributes_ProcessRange(ITextModel* story, int32 start, int32 length) const
{
    std::vector<int32> opened;
    std::vector<int32> invalid;
    WalkRecordMarkers(story, start, start + length, [&](const RecordMarkerAt& at) {
        // Ordinary text the attribute spread onto pairs with nothing: counting it as a
        // marker would close a record with a letter and cast its real marker out.
        const bool opens = at.fIsMarkerChar && at.fType == ITBRecordMarkerAttrData::eStartMarker;
        const bool closes = at.fIsMarkerChar && at.fType == ITBRecordMarkerAttrData::eEndMarker;
        if (opens) {
            opened.push_back(at.fAt);
        } else if (closes && !opened.empty()) {
            opened.pop_back();
        } else {
            LogRecordMarkers(
                "TBRecordMarkerFacade::RemoveInvalidAttributes_ProcessRange  "
                "invalidAttributeTextIndexes.push_back(%ld)\n",
                at.fAt);
            invalid.push_back(at.fAt);
        }
        return true;
    });
    if (!opened.empty()) {
        Utils<ITBDebugUtils> debug;
        if (debug && debug->IsLogging()) {
            debug->SuperLog(ITBDebugUtils::kLogNormal,
                            "TBRecordMarkerFacade::RemoveInvalidAttributes_ProcessRange  startMarkerStack.size() == "
                            "%ld: ",
                            static_cast<long>(opened.size()));
            for (int32 at : opened) debug->SuperLog(ITBDebugUtils::kLogNormal, "%ld, ", static_cast<long>(at));
            debug->SuperLog(ITBDebugUtils::kLogNormal, "\n");
        }
        invalid.insert(invalid.end(), opened.begin(), opened.end());
        std::sort(invalid.begin(), invalid.end());
    }
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    // From the highest index down, so that deleting a character leaves the lower ones valid.
    for (auto p = invalid.rbegin(); p != invalid.rend(); ++p) {
        const InDesign::TextRange at(story, *p, 1);
        if (!IsRecordMarker(story, *p)) {
            LogRecordMarkers("TBRecordMarkerFacade::RemoveInvalidAttributes_ProcessRange  Clearing attribute at %ld\n",
                             *p);
            ClearAttribute(at);
            continue;
        }
        // A marker character that anchors a note or hidden text holds the user's text.
        const bool anchors = owned && (owned->GetOwnedUID(*p, kNoteBoss) != kInvalidUID ||
                                       owned->GetOwnedUID(*p, kHiddenTextBoss) != kInvalidUID);
        if (anchors) continue;
        LogRecordMarkers("TBRecordMarkerFacade::RemoveInvalidAttributes_ProcessRange  Deleting marker char at %ld\n",
                         *p);
        DeleteMarkerChar(at);
    }
    return kSuccess;
}
