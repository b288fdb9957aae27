#pragma once
// What a script run has told its user already, so that a note a script earns again and again
// (the template field the data lacks, for each card a loop places) is told once for the run.
// The outermost run on a thread opens the scope; runs inside it share it. Outside every run
// each note is new. The scope also gathers the placed fields the script's updates found
// without their record, told in one warning when the outermost run ends, as the document
// update's summary names them.

#include "base/PMString.h"

#include <set>
#include <string>

class TBLUAToldNotes {
public:
    TBLUAToldNotes();
    ~TBLUAToldNotes();
    TBLUAToldNotes(const TBLUAToldNotes&) = delete;
    TBLUAToldNotes& operator=(const TBLUAToldNotes&) = delete;

    // True the first time the open scope sees `note`; remembered from then on.
    static bool IsNew(const PMString& note);
    // Placed fields an update of the script found without their record (as
    // TBUpdateDocumentStats::GetFieldsWithoutRecord names them); told at once outside every run.
    static void FieldsWithoutRecord(const std::set<PMString>& fields);

private:
    std::set<std::string> fTold;
    std::set<PMString> fWithoutRecord;
    bool fOpened;
};
