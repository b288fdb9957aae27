#pragma once
// What a run had to say though it went on: notes for the user that its caller shows when the
// run is over, beside its result (the template fields a population left empty because the
// product's data has no such field). The caller opens a scope around the run; code deep
// inside notes what it did through Note, each text once per scope. A scope closed with notes
// nobody took hands them to the scope around it, so that a caller further out still shows
// them. Scopes belong to the thread that opened them.

#include "base/PMString.h"

#include <vector>

class TBRunMessages {
public:
    TBRunMessages();
    ~TBRunMessages();
    TBRunMessages(const TBRunMessages&) = delete;
    TBRunMessages& operator=(const TBRunMessages&) = delete;

    // Adds `text` to the innermost open scope, unless it holds it already. False when no
    // scope is open: then no caller would show it.
    static bool Note(const PMString& text);
    // Whether a scope is open on this thread.
    static bool IsCollecting();

    // The notes so far, one a line in the order they came; they are no longer this scope's.
    PMString Take();
    // The same, each note apart.
    std::vector<PMString> TakeEach();
    bool IsEmpty() const { return fNotes.empty(); }

private:
    std::vector<PMString> fNotes;
    TBRunMessages* fOuter;
};
