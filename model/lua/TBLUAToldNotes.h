#pragma once
// What a script run has told its user already, so that a note a script earns again and again
// (the template field the data lacks, for each card a loop places) is told once for the run.
// The outermost run on a thread opens the scope; runs inside it share it. Outside every run
// each note is new.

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

private:
    std::set<std::string> fTold;
    bool fOpened;
};
