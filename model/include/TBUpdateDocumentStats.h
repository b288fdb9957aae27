#pragma once
// What one update run (a document, or every document of a book) did, counted by the tag
// processors, rule updaters and table populators it hands its address to, and the one
// summary message the user sees when the run ends. A plain value: the run owns it; every
// worker accepts a null pointer and then counts nothing. Declared here for the subsystems
// that run or count into an update; its summary texts are built with the document pickup
// and update suites.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <map>
#include <set>
#include <vector>

class TBUpdateDocumentStats {
public:
    TBUpdateDocumentStats();

    // Counters back to zero and the missing names emptied; the table rules and the other
    // data sources stay.
    void Reset();

    void FieldUpdated() { ++fFieldsUpdated; }
    void FieldsUpdated(int32 count) { fFieldsUpdated += count; }
    void FieldNotUpdatedDueToLockedLayer() { fFieldOnLockedLayer = kTrue; }
    void FieldNeedsRemoving() { ++fFieldsNeedingRemoval; }
    // A placed field whose record its data source no longer has: counted as needing removal
    // and named in the summary, each placement's field once.
    void FieldWithoutRecord(const PMString& dataSource, const PMString& key, const PMString& field);
    // The card of the record `key` taken out of its story by a rule set applied again. Where
    // fields of that record were counted without their record, they went with the card: the
    // summary tells the card gone instead of naming them as still placed.
    void CardTakenOut(const PMString& key) { fCardsTakenOut.insert(key); }
    // The card of the record `key` of `dataSource` placed again from its rule by a rule set
    // applied again: what the user changed in it in the document is gone, which the summary says.
    void CardPlacedAgain(const PMString& dataSource, const PMString& key) { fCardsPlacedAgain[dataSource].insert(key); }
    // A field of a kind this build cannot update yet (formatting-rule and imported-text
    // fields), left as it is.
    void FieldSkipped() { ++fFieldsSkipped; }
    // Each name is kept once; the answer says whether it was new.
    bool16 AddToMissingProjects(const WideString& name) { return Insert(fMissingProjects, name); }
    bool16 AddOtherDataSource(const PMString& name) { return Insert(fOtherDataSources, name); }
    bool16 AddMissingRuleSet(const WideString& name) { return Insert(fMissingRuleSets, name); }
    // A rule set the document holds that could not be applied to its story again.
    bool16 AddRuleSetNotReapplied(const WideString& name) { return Insert(fRuleSetsNotReapplied, name); }
    void RuleSetUpdated() { ++fRuleSetsUpdated; }
    bool16 AddMissingRule(const WideString& name) { return Insert(fMissingRules, name); }
    bool16 AddInvalidOrMissingTableRule(const WideString& name) { return Insert(fInvalidOrMissingTableRules, name); }
    void RuleUpdated() { ++fRulesUpdated; }
    // What the run had to say though it went on (a template field the data lacks, left
    // empty), each text once, at the end of the summary.
    bool16 AddNote(const PMString& note) { return AddNote(note, note); }
    // A note about `subject` (a product's picture): it stands in place of an earlier one about
    // it, which the run has since made untrue.
    bool16 AddNote(const PMString& note, const PMString& subject);
    // `member` (a product) counted by what `several` tells, the count in place of its "~1",
    // each member once; `one` is the text for exactly one. Told once, with the run's count.
    void AddCountedNote(const PMString& one, const PMString& several, const PMString& member);
    // The notes a run collected as it was told them (TBRunMessages' entries).
    template <class Entries>
    void AddNotes(const Entries& entries)
    {
        for (const auto& entry : entries) {
            for (const PMString& member : entry.fMembers) AddCountedNote(entry.fOne, entry.fText, member);
            if (!entry.IsCounted()) AddNote(entry.fText, entry.fSubject);
        }
    }
    // The notes of another run's statistics, as though told to this one.
    void AddNotesOf(const TBUpdateDocumentStats& other);
    void RuleNotUpdatedAsLocked() { ++fRulesLocked; }
    void RuleNotUpdatedLockedLayer() { ++fRulesOnLockedLayers; }
    // A placed rule whose update failed (it keeps what it showed).
    bool16 AddRuleNotUpdated(const WideString& name) { return Insert(fRulesNotUpdated, name); }
    const std::set<WideString>& GetRulesNotUpdated() const { return fRulesNotUpdated; }

    int32 GetFieldsUpdated() const { return fFieldsUpdated; }
    // What still needs removing: the placements that went with a card taken out are not counted.
    uint32 GetFieldsNeedingRemoval() const;
    // The placed fields whose record is gone that are still in the document.
    std::set<PMString> GetFieldsWithoutRecord() const;
    uint32 GetFieldsSkipped() const { return fFieldsSkipped; }
    bool16 GetFieldOnLockedLayer() const { return fFieldOnLockedLayer; }
    const std::set<PMString>& GetCardsTakenOut() const { return fCardsTakenOut; }
    // The keys of the cards placed again, by data source.
    const std::map<PMString, std::set<PMString>>& GetCardsPlacedAgain() const { return fCardsPlacedAgain; }
    // The notes as the summary tells them, in its order.
    std::vector<PMString> GetNotes() const;
    const std::set<WideString>& GetMissingProjects() const { return fMissingProjects; }
    const std::set<PMString>& GetOtherDataSources() const { return fOtherDataSources; }
    const std::set<WideString>& GetInvalidOrMissingTableRules() const { return fInvalidOrMissingTableRules; }

    // The summary's clause naming `fields` (GetFieldsWithoutRecord's names), placed fields
    // whose records their data sources no longer have.
    static PMString FieldsWithoutRecordClause(const std::set<PMString>& fields);

    // The summary of a document's update, and of a book's.
    PMString GetDocumentMessage() const;
    PMString GetBookMessage() const;
    // The summary, its first clause naming where the fields were by the key `location`.
    PMString GetUpdateMessage(const char* location) const;

    static PMString CreateCommaSeparatedList(std::set<WideString>::const_iterator first,
                                             std::set<WideString>::const_iterator last);
    static PMString CreateCommaSeparatedList(std::set<PMString>::const_iterator first,
                                             std::set<PMString>::const_iterator last);

private:
    template <class Name>
    static bool16 Insert(std::set<Name>& names, const Name& name)
    {
        return names.insert(name).second ? kTrue : kFalse;
    }

    int32 fFieldsUpdated = 0;
    std::set<WideString> fMissingProjects;
    bool16 fFieldOnLockedLayer = kFalse;
    uint32 fFieldsNeedingRemoval = 0;
    // Each field without its record, by its name in the summary: the record it showed and how
    // many placements showed it.
    struct FieldWithoutItsRecord {
        PMString fDataSource;
        PMString fKey;
        uint32 fPlacements = 0;
    };
    bool16 WentWithCard(const FieldWithoutItsRecord& field) const;
    std::map<PMString, FieldWithoutItsRecord> fFieldsWithoutRecord;
    std::set<PMString> fCardsTakenOut;
    std::map<PMString, std::set<PMString>> fCardsPlacedAgain;
    uint32 fFieldsSkipped = 0;
    std::set<WideString> fMissingRuleSets;
    std::set<WideString> fRuleSetsNotReapplied;
    uint32 fRuleSetsUpdated = 0;
    std::set<WideString> fMissingRules;
    std::set<WideString> fInvalidOrMissingTableRules;
    uint32 fRulesUpdated = 0;
    uint32 fRulesLocked = 0;
    int32 fRulesOnLockedLayers = 0;
    std::set<WideString> fRulesNotUpdated;
    std::set<PMString> fOtherDataSources;
    // The notes by their subject, and the counted ones by their text for several.
    std::map<PMString, PMString> fNotes;
    struct CountedNote {
        PMString fOne;
        std::set<PMString> fMembers;
    };
    std::map<PMString, CountedNote> fCountedNotes;
};
