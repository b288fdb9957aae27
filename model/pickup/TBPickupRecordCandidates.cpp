/*
 * Keeps the candidates in one of two states: fWholeList stands for the full list without copying
 * it, otherwise fCandidates holds the records left. Restart begins a match and Narrow is called
 * for each key field in turn, while fContents outlives the match so that its lookups serve the
 * next one.
 */
#include "TBPickupRecordCandidates.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"

#include "base/PMString.h"

#include <algorithm>

TBPickupRecordCandidates::TBPickupRecordCandidates(ITBRecordList* records) : fRecords(records) {}

void TBPickupRecordCandidates::Restart()
{
    fCandidates.clear();
    fWholeList = true;
}

void TBPickupRecordCandidates::Clear()
{
    fCandidates.clear();
    fWholeList = false;
}

const TBPickupRecordCandidates::RecordsByContent& TBPickupRecordCandidates::ContentsOf(int32 fieldIndex)
{
    // An entry is made on the first request for a field and returned as it is afterwards, even if
    // it stayed empty. Null records and records without the field are left out.
    const auto [found, made] = fContents.try_emplace(fieldIndex);
    if (!made || !fRecords) return found->second;
    for (int32 i = 0; i < fRecords->Length(); ++i) {
        ITBRecord* record = fRecords->GetAt(i);
        ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(fieldIndex)) : nullptr;
        if (field) found->second[field->GetFormattedContent().Units()].push_back(record);
    }
    return found->second;
}

void TBPickupRecordCandidates::Narrow(int32 fieldIndex, const PMString& value)
{
    if (fWholeList) {
        fWholeList = false;
        const RecordsByContent& contents = ContentsOf(fieldIndex);
        const auto found = contents.find(value.Units());
        fCandidates = found == contents.end() ? std::vector<ITBRecord*>() : found->second;
        return;
    }
    std::erase_if(fCandidates, [&](ITBRecord* record) {
        ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(fieldIndex)) : nullptr;
        return !field || !(field->GetFormattedContent() == value);
    });
}

bool TBPickupRecordCandidates::IsEmpty() const
{
    return fWholeList ? !fRecords || fRecords->Length() == 0 : fCandidates.empty();
}

size_t TBPickupRecordCandidates::Size() const
{
    return fWholeList ? (fRecords ? static_cast<size_t>(fRecords->Length()) : 0) : fCandidates.size();
}

const std::vector<ITBRecord*>& TBPickupRecordCandidates::Get()
{
    // Copying the list ends the whole-list state, so a later Narrow filters record by record
    // instead of using the lookup.
    if (fWholeList) {
        fCandidates.clear();
        for (int32 i = 0; fRecords && i < fRecords->Length(); ++i) fCandidates.push_back(fRecords->GetAt(i));
        fWholeList = false;
    }
    return fCandidates;
}
