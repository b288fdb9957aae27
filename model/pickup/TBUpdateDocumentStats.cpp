/*
 * Collects what happened during an update and turns it into the message shown to the user.
 * Counters, sets of names and notes are filled while the update runs, and the message methods read
 * them afterwards without changing them. Fields that lost their record are judged late: whether
 * their card was taken out is looked up when the result is asked for, so the two events may be
 * recorded in either order. GetUpdateMessage builds the text from translated clauses, leaving out
 * those with nothing to report.
 */
#include "TBUpdateDocumentStats.h"

#include "TBRunMessages.h"
#include "TBStringUtils.h"

namespace {

// Returns the text for a string key. Literal pieces such as separators are instead built with
// kDontTranslateDuringCall, so they are not looked up as keys.
PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

// Clauses after the first ones stand in paragraphs of their own.
void AppendSeparated(PMString& message, const PMString& clause)
{
    // Two returns leave an empty line between clauses. The test keeps a message from starting with
    // one.
    if (message.CharCount() > 0) message.Append(PMString("\r\r", PMString::kDontTranslateDuringCall));
    message.Append(clause);
}

// The singular key for exactly one; the count goes in place of the first "~1" only.
PMString CountedClause(uint32 count, const char* one, const char* several)
{
    // Zero takes the plural text as well, though GetUpdateMessage asks for these clauses only when
    // the count is not zero.
    PMString text = Translated(count == 1 ? one : several);
    PMString number;
    number.AppendNumber(static_cast<int32>(count));
    const int32 at = text.IndexOfString(PMString("~1", PMString::kDontTranslateDuringCall));
    if (at >= 0) {
        // The two characters removed are the marker itself, and the number goes in at the same
        // place: "~1 rules" with a count of 3 becomes "3 rules". A text without the marker stays
        // as it is.
        text.Remove(at, 2);
        text.Insert(number, at);
    }
    return text;
}

// A template so that sets of PMString and of WideString share the same joining. An empty range
// gives an empty string, and a single name gets no comma.
template <class Iterator>
PMString JoinNames(Iterator first, Iterator last)
{
    PMString list;
    list.SetTranslatable(kFalse);
    for (Iterator name = first; name != last; ++name) {
        if (name != first) list.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        list.Append(PMString(*name));
    }
    return list;
}

// "A, B (Products); S1 (Stock)": each data source's keys together.
PMString CardsByDataSource(const std::map<PMString, std::set<PMString>>& cards)
{
    PMString list;
    list.SetTranslatable(kFalse);
    for (const auto& [dataSource, keys] : cards) {
        // The separator depends on the text built so far, not on the position in the map, so it
        // does not appear before the first group.
        if (list.CharCount() > 0) list.Append(PMString("; ", PMString::kDontTranslateDuringCall));
        list.Append(JoinNames(keys.begin(), keys.end()));
        // Keys without a data source are listed without brackets.
        if (dataSource.IsEmpty()) continue;
        list.Append(PMString(" (", PMString::kDontTranslateDuringCall));
        list.Append(dataSource);
        list.Append(PMString(")", PMString::kDontTranslateDuringCall));
    }
    return list;
}

// The text of `key` with the list in place of its "~1".
PMString ListClause(const char* key, const PMString& list)
{
    PMString clause = Translated(key);
    TBStringUtils::Replace(clause, PMString("~1", PMString::kDontTranslateDuringCall), list);
    return clause;
}

}  // namespace

// The counters and the locked layer flag get their starting values through Reset.
TBUpdateDocumentStats::TBUpdateDocumentStats()
{
    Reset();
}

void TBUpdateDocumentStats::Reset()
{
    fFieldsUpdated = 0;
    fMissingProjects.clear();
    fFieldOnLockedLayer = kFalse;
    fFieldsNeedingRemoval = 0;
    fFieldsWithoutRecord.clear();
    fCardsTakenOut.clear();
    fCardsPlacedAgain.clear();
    fFieldsSkipped = 0;
    fMissingRuleSets.clear();
    fRuleSetsNotReapplied.clear();
    fRuleSetsUpdated = 0;
    fMissingRules.clear();
    fRulesUpdated = 0;
    fRulesLocked = 0;
    fRulesOnLockedLayers = 0;
    fRulesNotUpdated.clear();
    fNotes.clear();
    fCountedNotes.clear();
}

// Keeps one note for each subject, the latest. Adding "a" and then "b" for the same subject
// returns kTrue, then kFalse, and leaves "b". An empty note is ignored and does not erase an
// earlier one.
bool16 TBUpdateDocumentStats::AddNote(const PMString& note, const PMString& subject)
{
    if (note.IsEmpty()) return kFalse;
    auto [known, added] = fNotes.try_emplace(subject, note);
    // try_emplace leaves an existing entry untouched, so the newer text has to be assigned here.
    if (!added) known->second = note;
    return added ? kTrue : kFalse;
}

// The plural text identifies the note and the members are a set, so reporting the same member
// twice counts once. Members X, Y and X again under one plural text make two. The singular text is
// the one given last.
void TBUpdateDocumentStats::AddCountedNote(const PMString& one, const PMString& several, const PMString& member)
{
    CountedNote& counted = fCountedNotes[several];
    counted.fOne = one;
    counted.fMembers.insert(member);
}

// Takes over the notes only, not the counters or name sets. Where both sides have a note for a
// subject, the one from other wins; members of counted notes are united.
void TBUpdateDocumentStats::AddNotesOf(const TBUpdateDocumentStats& other)
{
    for (const auto& [subject, note] : other.fNotes) AddNote(note, subject);
    for (const auto& [several, counted] : other.fCountedNotes)
        for (const PMString& member : counted.fMembers) AddCountedNote(counted.fOne, several, member);
}

std::vector<PMString> TBUpdateDocumentStats::GetNotes() const
{
    // Sorted by what they say, as a set of texts would have them, the counted ones after.
    const std::set<PMString> texts = [this] {
        // Different subjects may carry the same text; passing through a set shows that text once.
        std::set<PMString> sorted;
        for (const auto& [subject, note] : fNotes) sorted.insert(note);
        return sorted;
    }();
    std::vector<PMString> notes(texts.begin(), texts.end());
    // The stored key is the plural text, handed on with the singular one and the members so that
    // the entry can word itself.
    for (const auto& [several, counted] : fCountedNotes)
        notes.push_back(
            TBRunMessages::Entry{several, several, counted.fOne, {counted.fMembers.begin(), counted.fMembers.end()}}
                .Text());
    return notes;
}

// Records one placement of a field whose record is gone. The name is made of field, key and data
// source, for example "Price" of A12 (Products), and serves as map key too: three placements of
// that field are one entry with fPlacements 3, which the message names once.
void TBUpdateDocumentStats::FieldWithoutRecord(const PMString& dataSource, const PMString& key, const PMString& field)
{
    FieldNeedsRemoving();
    PMString name("\"", PMString::kDontTranslateDuringCall);
    name.Append(field);
    name.Append(PMString("\" of ", PMString::kDontTranslateDuringCall));
    name.Append(key);
    name.Append(PMString(" (", PMString::kDontTranslateDuringCall));
    name.Append(dataSource);
    name.Append(PMString(")", PMString::kDontTranslateDuringCall));
    name.SetTranslatable(kFalse);
    FieldWithoutItsRecord& entry = fFieldsWithoutRecord[name];
    entry.fDataSource = dataSource;
    entry.fKey = key;
    ++entry.fPlacements;
}

// Decided at the time of asking, so a card taken out after the field was recorded still counts.
bool16 TBUpdateDocumentStats::WentWithCard(const FieldWithoutItsRecord& field) const
{
    return fCardsTakenOut.count(field.fKey) != 0 ? kTrue : kFalse;
}

// Leaves out the placements that disappeared together with their card, as the user has nothing
// left to remove there. With 5 recorded and gone entries of 2 and 1 placements, 2 remain.
uint32 TBUpdateDocumentStats::GetFieldsNeedingRemoval() const
{
    uint32 gone = 0;
    for (const auto& [name, field] : fFieldsWithoutRecord)
        if (WentWithCard(field)) gone += field.fPlacements;
    // The numbers are unsigned, so subtracting without this comparison would wrap to a huge value
    // whenever gone is the larger.
    return gone < fFieldsNeedingRemoval ? fFieldsNeedingRemoval - gone : 0;
}

// Complements the list of gone cards in the message: a recorded field appears either here by its
// name or there through its record's key.
std::set<PMString> TBUpdateDocumentStats::GetFieldsWithoutRecord() const
{
    std::set<PMString> staying;
    for (const auto& [name, field] : fFieldsWithoutRecord)
        if (!WentWithCard(field)) staying.insert(name);
    return staying;
}

PMString TBUpdateDocumentStats::FieldsWithoutRecordClause(const std::set<PMString>& fields)
{
    PMString clause = Translated("0x53500kTBFieldsWithoutRecordTextKey");
    clause.Append(CreateCommaSeparatedList(fields.begin(), fields.end()));
    return clause;
}

PMString TBUpdateDocumentStats::GetDocumentMessage() const
{
    return GetUpdateMessage("0x53500kTBDTextKey");
}

PMString TBUpdateDocumentStats::GetBookMessage() const
{
    return GetUpdateMessage("0x53500kTBInTheBookTextKey");
}

PMString TBUpdateDocumentStats::CreateCommaSeparatedList(std::set<WideString>::const_iterator first,
                                                         std::set<WideString>::const_iterator last)
{
    return JoinNames(first, last);
}

PMString TBUpdateDocumentStats::CreateCommaSeparatedList(std::set<PMString>::const_iterator first,
                                                         std::set<PMString>::const_iterator last)
{
    return JoinNames(first, last);
}

// The order of the blocks is the order in which the user reads them. The location key completes
// the first sentence and is the sole difference between the document and the book message.
PMString TBUpdateDocumentStats::GetUpdateMessage(const char* location) const
{
    PMString message;
    if (fFieldsUpdated == 0) {
        message.Append(Translated("0x53500kTBNoFieldsWereTextKey"));
    } else if (fFieldsUpdated == 1) {
        message.Append(Translated("0x53500kTBOneFieldWasTextKey"));
    } else {
        // From two fields on, the number is written in front of the translated text; the texts for
        // none and for one stand without it.
        message.AppendNumber(fFieldsUpdated);
        message.Append(Translated("0x53500kTBSomeFieldsWereTextKey"));
    }
    message.Append(Translated(location));

    // These two follow the first clause directly: their texts carry their own spacing.
    if (!fMissingProjects.empty()) {
        message.Append(Translated("0x53500kTBSomeFieldsNotAvailableTextKey"));
        message.Append(CreateCommaSeparatedList(fMissingProjects.begin(), fMissingProjects.end()));
    }
    if (fFieldOnLockedLayer) message.Append(Translated("0x53500kTBSomeFieldsOnLockedLayersTextKey"));

    if (!fOtherDataSources.empty())
        AppendSeparated(message,
                        ListClause("0x53500kTBOtherDataSourcesUsedInDocumentStringKey",
                                   CreateCommaSeparatedList(fOtherDataSources.begin(), fOtherDataSources.end())));
    // The records whose cards went, each data source's keys together: "A, B (Products)".
    std::map<PMString, std::set<PMString>> cardsGone;
    // Starts from the recorded fields, so a card taken out is listed when at least one of its
    // fields was reported. Several fields of one record give its key once.
    for (const auto& [name, field] : fFieldsWithoutRecord)
        if (WentWithCard(field)) cardsGone[field.fDataSource].insert(field.fKey);
    if (!cardsGone.empty())
        AppendSeparated(message,
                        ListClause("0x53500kTBCardsOfGoneRecordsTakenOutTextKey", CardsByDataSource(cardsGone)));
    if (!fCardsPlacedAgain.empty())
        AppendSeparated(message, ListClause("0x53500kTBCardsPlacedAgainTextKey", CardsByDataSource(fCardsPlacedAgain)));
    // Uses the reduced number, so the request to remove fields does not appear when the cards
    // already took them along.
    if (GetFieldsNeedingRemoval() != 0) AppendSeparated(message, Translated("0x53500kTBSomeFieldsNeedRemovingTextKey"));
    const std::set<PMString> staying = GetFieldsWithoutRecord();
    if (!staying.empty()) AppendSeparated(message, FieldsWithoutRecordClause(staying));
    if (fFieldsSkipped != 0)
        AppendSeparated(message, CountedClause(fFieldsSkipped, "0x53500kTBOneFieldSkippedTextKey",
                                               "0x53500kTBFieldsSkippedTextKey"));
    if (fRulesUpdated != 0)
        AppendSeparated(message, CountedClause(fRulesUpdated, "0x53500kTBOneRuleWasUpdatedTextKey",
                                               "0x53500kTBRulesUpdatedTextKey"));
    if (fRulesLocked != 0)
        AppendSeparated(message, CountedClause(fRulesLocked, "0x53500kTBOneRuleWasLockedTextKey",
                                               "0x53500kTBMultipleRulesWereLockedTextKey"));
    if (fRulesOnLockedLayers > 0) AppendSeparated(message, Translated("0x53500kTBRuleNotUpdatedOnLockedLayerTextKey"));
    if (!fRulesNotUpdated.empty()) {
        PMString clause = Translated("0x53500kTBRulesNotUpdatedTextKey");
        clause.Append(CreateCommaSeparatedList(fRulesNotUpdated.begin(), fRulesNotUpdated.end()));
        AppendSeparated(message, clause);
    }
    if (!fMissingRules.empty()) {
        PMString clause = Translated("0x53500kTBMissingRulesTextKey");
        clause.Append(CreateCommaSeparatedList(fMissingRules.begin(), fMissingRules.end()));
        AppendSeparated(message, clause);
    }
    if (fRuleSetsUpdated != 0)
        AppendSeparated(message, CountedClause(fRuleSetsUpdated, "0x53500kTBOneRuleSetUpdatedTextKey",
                                               "0x53500kTBRulesSetsUpdatedTextKey"));
    if (!fMissingRuleSets.empty()) {
        PMString clause = Translated("0x53500kTBMissingRuleSetsTextKey");
        clause.Append(CreateCommaSeparatedList(fMissingRuleSets.begin(), fMissingRuleSets.end()));
        AppendSeparated(message, clause);
    }
    if (!fRuleSetsNotReapplied.empty()) {
        PMString clause = Translated("0x53500kTBRuleSetsNotReappliedTextKey");
        clause.Append(CreateCommaSeparatedList(fRuleSetsNotReapplied.begin(), fRuleSetsNotReapplied.end()));
        AppendSeparated(message, clause);
    }
    if (!fInvalidOrMissingTableRules.empty()) {
        PMString clause = Translated("0x53500kTBMissingOrInvalidTableFormattingRuleTextKey");
        clause.Append(CreateCommaSeparatedList(fInvalidOrMissingTableRules.begin(), fInvalidOrMissingTableRules.end()));
        AppendSeparated(message, clause);
    }
    // Notes come last, in a paragraph of their own each and in the order GetNotes gives.
    for (const PMString& note : GetNotes()) AppendSeparated(message, note);
    // The message is finished text made of translated parts and names; the mark keeps it from
    // being taken for a string key when it is shown.
    message.SetTranslatable(kFalse);
    return message;
}
