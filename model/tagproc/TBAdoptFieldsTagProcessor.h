#pragma once
// Re-points the field markers and tagged frames a walk visits at one data source, by key and
// field: a tag of key K goes to that data source's record K, field name kept, whichever data
// source it named before. With a wrapper only the tags of the wrapper's record keys move.
// A key the data source lacks is settled by the missing-records option: skipped, its record
// made (through the caller's maker), or asked once per run (skipped when alerts are off).
// With stop-at-unresolved a key left without a record abandons the walk (a TBError, which
// the caller's step takes back). The placed counts follow as the relink processor moves them.

#include "TBRelinkRecordsTagProcessor.h"

#include "base/PMString.h"

#include <functional>
#include <set>
#include <string>

class ITBProductGroupWrapper;
class ITBProject;

class TBAdoptFieldsTagProcessor : public TBRelinkRecordsTagProcessor {
public:
    enum eMissingRecords : int16 { kAskMissingRecords = 0, kSkipMissingRecords = 2, kCreateMissingRecords = 3 };
    // Makes the data source's record of the key; null when it cannot.
    using RecordMaker = std::function<ITBRecord*(const PMString& key)>;

    TBAdoptFieldsTagProcessor(ITBProject* project, bool16 stopAtUnresolved, ITBProductGroupWrapper* wrapper,
                              RecordMaker makeRecord);

    void SetMissingRecordsOption(int16 option) { fMissingRecords = option; }
    int16 GetMissingRecordsOption() const { return fMissingRecords; }
    void SetStopAtUnresolved(bool16 stop) { fStopAtUnresolved = stop; }

    ITBRecord* FindNewRecord(const PMString& oldKey) override;

private:
    ITBProject* fProject;  // borrowed: the caller's
    bool16 fStopAtUnresolved;
    bool fRestricted = false;
    std::set<std::u16string> fWrapperKeys;
    RecordMaker fMakeRecord;
    int16 fMissingRecords = kAskMissingRecords;
};
