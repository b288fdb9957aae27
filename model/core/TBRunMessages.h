#pragma once
// What a run had to say though it went on: notes for the user that its caller shows when the
// run is over, beside its result (the template fields a population left empty because the
// product's data has no such field). The caller opens a scope around the run; code deep
// inside notes what it did through Note, each text once per scope. A note about a subject
// (a product's picture) stands in place of an earlier one about it, since the later one tells
// what is true now; a counted note (products naming no picture) is told once with its count.
// A scope closed with notes nobody took hands them to the scope around it, so that a caller
// further out still shows them. Scopes belong to the thread that opened them.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <vector>

class TBRunMessages {
public:
    // One note as it was given: a counted one counts its members (products), each once;
    // `fText` is then its text for several (the count in place of "~1") and `fOne` its text
    // for exactly one.
    struct Entry {
        PMString fText;
        PMString fSubject;
        PMString fOne;
        std::vector<PMString> fMembers;
        bool IsCounted() const { return !fMembers.empty(); }
        // What the user reads.
        PMString Text() const;
    };

    TBRunMessages();
    ~TBRunMessages();
    TBRunMessages(const TBRunMessages&) = delete;
    TBRunMessages& operator=(const TBRunMessages&) = delete;

    // Adds `text` to the innermost open scope, unless it holds it already. False when no
    // scope is open: then no caller would show it.
    static bool Note(const PMString& text);
    // The same for a note about `subject`: it takes the place of the scope's earlier note
    // about it.
    static bool Note(const PMString& text, const PMString& subject);
    // `member` (a product) counted by what `several` tells ("~1 products ..."), once however
    // often it is told; `one` is the text for one.
    static bool Count(const PMString& one, const PMString& several, const PMString& member);
    // Whether a scope is open on this thread.
    static bool IsCollecting();

    // The notes so far, one a line in the order they came; they are no longer this scope's.
    PMString Take();
    // The same, each note apart.
    std::vector<PMString> TakeEach();
    // The same as given, for a caller that keeps notes of its own.
    std::vector<Entry> TakeEntries();
    bool IsEmpty() const { return fNotes.empty(); }

private:
    static bool Add(const Entry& entry);

    std::vector<Entry> fNotes;
    TBRunMessages* fOuter;
};
