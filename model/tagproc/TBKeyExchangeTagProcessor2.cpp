/*
 * Composes an old key for each usable record at construction and then answers placed fields and
 * frames from that table. fOldKeyText, fOldKeyEnds and fRecords grow together, so one place number
 * leads to a key and its record, while fFirstOfKey finds the place by hash. ProcessTag and
 * ProcessAdornedFrame pass the placed key to FindNewKey and write the record's identifier back
 * with source and field unchanged. The records are held as plain pointers, so the data source has
 * to outlive the processor and keep its records in place.
 */
#include "TBKeyExchangeTagProcessor2.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <functional>
#include <string_view>

TBKeyExchangeTagProcessor2::TBKeyExchangeTagProcessor2(const UIDRef&, const UIDRef& project,
                                                       const K2Vector<PMString>& keyFieldNames, int16 allowPartialKeys,
                                                       const IDFile* logFile)
    : fAllowPartialKeys(allowPartialKeys)
{
    if (logFile) fLog.open(logFile->GetPath(), std::ios::binary | std::ios::app);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    // Without a usable data source the table stays empty, and every later look-up fails.
    if (!InterfacePtr<ITBProject>(project, IID_ITBPROJECT) || !records) return;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        if (!record) continue;
        std::u16string key;
        bool anyValue = false;
        for (const PMString& name : keyFieldNames) {
            ITBField* field = record->GetFieldByName(name);
            if (!field) {
                LogThis("Failed To Find Field " + name.GetUTF8String());
                if (!fAllowPartialKeys) break;
                continue;
            }
            if (field->GetContent().IsEmpty())
                LogThis("Record " + record->GetUniqueIdentifier().GetUTF8String() + " Has An Empty Key Field " +
                        name.GetUTF8String());
            else
                anyValue = true;
            // Written for an empty value as well, so that later values keep their position: A,
            // empty, B composes to ||A||||B||.
            key += u"||";
            key += field->GetContent().Units();
        }
        // The test spares the conversion to UTF-8 for each record when there is no log. The key is
        // shown here without its closing bars.
        if (fLog.is_open()) LogThis("OLDKEY = '" + PMString(WideString(std::u16string_view(key))).GetUTF8String() + "'");
        // A key of nothing but empty values names no placement: it would match the empty key
        // of every field specifier.
        if (!anyValue) {
            LogThis("Record " + record->GetUniqueIdentifier().GetUTF8String() +
                    " Has No Old Key: Its Placements Keep Their Keys");
            continue;
        }
        // The closing bars make whole values comparable: ||1|| is no beginning of ||12||, though
        // ||1 would be.
        key += u"||";
        // Must come before fOldKeyEnds grows, because OldKeyCount() serves both as "not found" and
        // as the place this key is about to take. A repeated key is stored too but not indexed, so
        // the earliest record with it wins.
        if (FirstPlaceOf(key) == OldKeyCount())
            fFirstOfKey.Add(std::hash<std::u16string_view>()(key), OldKeyCount());
        fOldKeyText += key;
        fOldKeyEnds.push_back(fOldKeyText.size());
        fRecords.push_back(record);
    }
}

void TBKeyExchangeTagProcessor2::LogThis(const std::string& line)
{
    if (fLog.is_open()) fLog << line << '\n';
}

// `place` must be below OldKeyCount(). For ||A|| and ||BC|| the ends are 5 and 11, so place 1 is
// the 6 units from 5. The view points into fOldKeyText and is invalid once more text is appended.
std::u16string_view TBKeyExchangeTagProcessor2::OldKey(size_t place) const
{
    const size_t start = place == 0 ? 0 : fOldKeyEnds[place - 1];
    return std::u16string_view(fOldKeyText).substr(start, fOldKeyEnds[place] - start);
}

// Keys with equal hashes are told apart by comparing the text, and the smallest matching place is
// kept whatever order the candidates come in.
size_t TBKeyExchangeTagProcessor2::FirstPlaceOf(std::u16string_view key) const
{
    size_t first = OldKeyCount();
    fFirstOfKey.ForEach(std::hash<std::u16string_view>()(key), [&](size_t place, size_t) {
        if (place < first && OldKey(place) == key) first = place;
    });
    return first;
}

// Every old key begins and ends with "||": a part of the probe can only be one where the
// probe has "||" at that part's ends, so those parts alone are looked up.
bool16 TBKeyExchangeTagProcessor2::FindNewKey(const PMString& markerKey, PMString& newKey) const
{
    // The placed key is given the outer bars that composed keys have: 12||AB becomes ||12||AB||.
    const std::u16string probe = u"||" + markerKey.Units() + u"||";
    const auto bars = [&probe](size_t at) {
        return at + 1 < probe.size() && probe[at] == u'|' && probe[at + 1] == u'|';
    };
    // A whole match takes precedence; the partial searches run only if it fails, first by
    // beginning and then by end.
    size_t found = FirstPlaceOf(probe);
    // For the probe ||12||AB||X|| the beginnings tried end at 2, 6, 10 and 13. If both ||12|| and
    // ||12||AB|| are old keys, the one of the earlier record is taken, not the longer one.
    if (found == OldKeyCount() && fAllowPartialKeys) {
        // The first old key the probe begins with.
        for (size_t end = 2; end <= probe.size(); ++end)
            if (bars(end - 2)) found = std::min(found, FirstPlaceOf(std::u16string_view(probe).substr(0, end)));
    }
    if (found == OldKeyCount() && fAllowPartialKeys) {
        // The first old key the probe ends with, met there first.
        for (size_t start = 0; start + 2 <= probe.size(); ++start) {
            if (!bars(start)) continue;
            const std::u16string_view tail = std::u16string_view(probe).substr(start);
            // A tail that already occurs earlier in the probe does not count: in ||X||A||A|| the
            // tail ||A|| starts at 6 but is first found at 3.
            if (probe.find(tail) == start) found = std::min(found, FirstPlaceOf(tail));
        }
    }
    if (found == OldKeyCount()) return kFalse;
    // The identifier is read at look-up time, so it is the record's key as of now and not as of
    // construction.
    newKey = fRecords[found]->GetUniqueIdentifier();
    return kTrue;
}

// Returns kTrue in every case; a key without a match or a marker that could not be set does not
// show in the result.
bool16 TBKeyExchangeTagProcessor2::ProcessTag(ITextModel* story, int32 start, int32 length,
                                              ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    // Only placed fields carry a key; a specifier names a field of no record and stays one.
    if (!startMarker || !startMarker->IsFieldOrLockedFieldMarker() || startMarker->GetUniqueIdentifier().IsEmpty())
        return kTrue;
    const PMString oldKey = startMarker->GetUniqueIdentifier();
    const PMString field = startMarker->GetFieldName();
    const PMString source = startMarker->GetProjectName();
    PMString newKey;
    if (!FindNewKey(oldKey, newKey)) {
        LogThis("Failed To Find New Key For Existing Key " + oldKey.GetUTF8String() + " for Text Field " +
                field.GetUTF8String() + " of Data Source " + source.GetUTF8String() + " ");
        return kTrue;
    }
    LogThis("Replacing Existing Key " + oldKey.GetUTF8String() + " For New Key " + newKey.GetUTF8String() +
            " for Text Field " + field.GetUTF8String() + " of Data Source " + source.GetUTF8String());
    // Marked as successful only once both ends carry the new key; a return before that leaves the
    // sequence failed.
    TBAbortableCmdSequenceContext sequence(kFailure);
    Utils<ITBTextMarkers> markers;
    // A new key is no reason to unlock a locked field.
    const bool locked = startMarker->GetType() == ITBTagBoundsAttrData::eLockedFieldStart;
    if (!markers ||
        !markers->ApplyCharAttribute(
            story, start, locked ? ITBTagBoundsAttrData::eLockedFieldStart : ITBTagBoundsAttrData::eFieldStart, source,
            newKey, field, kFalse, kTrue) ||
        !markers->ApplyCharAttribute(story, start + length - 1,
                                     locked ? ITBTagBoundsAttrData::eLockedFieldEnd : ITBTagBoundsAttrData::eFieldEnd,
                                     source, newKey, field, kFalse, kTrue))
        return kTrue;
    sequence.SetState(kSuccess);
    return kTrue;
}

// kTrue only for a frame that was given its new key. Frames of other types, and field frames with
// an empty key, return kFalse without a log entry.
bool16 TBKeyExchangeTagProcessor2::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag) return kFalse;
    if ((tag->GetType() != ITBPageItemData::kFieldFrame && tag->GetType() != ITBPageItemData::kLockedFieldFrame) ||
        tag->GetUniqueIdentifier().IsEmpty())
        return kFalse;
    const PMString oldKey = tag->GetUniqueIdentifier();
    const PMString field = tag->GetFieldName();
    const PMString source = tag->GetProjectName();
    PMString newKey;
    if (!FindNewKey(oldKey, newKey)) {
        LogThis("FRAME PROCESSOR - Failed To Find New Key For Existing Key " + oldKey.GetUTF8String() + " of Field " +
                field.GetUTF8String() + " of Data Source " + source.GetUTF8String());
        return kFalse;
    }
    LogThis("FRAME PROCESSOR - Replacing Existing Key " + oldKey.GetUTF8String() + " For New Key " +
            newKey.GetUTF8String() + " of Field " + field.GetUTF8String() + " of Data Source " +
            source.GetUTF8String());
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(
        commands ? commands->QueryTBSetPageItemDataCmd(frame, source, newKey, field, tag->GetSpiderImport()) : nullptr);
    InterfacePtr<ITBSetPageItemDataCmdData> data(retag, IID_ITBSETPAGEITEMDATACMDDATA);
    if (!data) return kFalse;
    // For an unlocked field frame the type stays as the command was created with.
    if (tag->GetType() == ITBPageItemData::kLockedFieldFrame) data->SetType(ITBPageItemData::kLockedFieldFrame);
    if (CmdUtils::ProcessCommand(retag) == kSuccess) return kTrue;
    // Cleared because a global error code left by this command would make the commands for later
    // frames fail.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}
