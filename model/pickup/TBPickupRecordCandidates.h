#pragma once
// The records a pickup match may name, narrowed by the values it found for the key fields,
// one field after another. The first narrowing of a match looks its value up among the
// field's contents, gathered once for all the matches of a pickup; the later ones filter
// the few records left. The records keep their list order throughout.

#include "base/BaseTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

class ITBRecord;
class ITBRecordList;
class PMString;

class TBPickupRecordCandidates {
public:
    // The list is borrowed, and must not change while the candidates are in use.
    explicit TBPickupRecordCandidates(ITBRecordList* records);

    // Every record of the list again, for the next match.
    void Restart();
    // None at all.
    void Clear();
    // Only those whose field at `fieldIndex` has `value` as its formatted content.
    void Narrow(int32 fieldIndex, const PMString& value);

    bool IsEmpty() const;
    size_t Size() const;
    // The candidates in list order; the whole list before any narrowing.
    const std::vector<ITBRecord*>& Get();

private:
    using RecordsByContent = std::unordered_map<std::u16string, std::vector<ITBRecord*>>;
    const RecordsByContent& ContentsOf(int32 fieldIndex);

    ITBRecordList* fRecords;
    std::unordered_map<int32, RecordsByContent> fContents;
    std::vector<ITBRecord*> fCandidates;
    bool fWholeList = true;
};
