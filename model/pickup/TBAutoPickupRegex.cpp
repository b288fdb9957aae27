// The regular-expression pickup: every match of an expression with named groups is one
// record, found among the project's existing records by its key (or search) groups; every
// group that names a field of it is tagged. Nothing is created and no content changes.

#include "TBAutoPickup.h"
#include "TBPickupRecordCandidates.h"

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include "TBRegexLibrary.h"

#include <string>

namespace {

// One wide character per UTF-16 unit, so that match positions are story offsets and group
// names keep every character they have.
std::wstring Widen(const std::u16string& units)
{
    std::wstring wide;
    wide.reserve(units.size());
    // A surrogate pair stays two elements even where wchar_t has 32 bits. Joining it into one
    // would move the later match positions off the story's.
    for (const char16_t unit : units) wide.push_back(static_cast<wchar_t>(unit));
    return wide;
}

std::string Utf8(const PMString& text) { return text.GetUTF8String(); }

// The paragraph holding `index`: from after the previous return up to and with its own.
RangeData ParagraphAt(const std::u16string& story, int32 index)
{
    // The return belongs to the paragraph it ends. In "ab", return, "cd", return, index 2 gives 0
    // to 3 and index 4 gives 3 to 6.
    int32 start = index;
    while (start > 0 && story[static_cast<size_t>(start - 1)] != u'\r') --start;
    int32 end = index;
    while (end < static_cast<int32>(story.size()) && story[static_cast<size_t>(end)] != u'\r') ++end;
    if (end < static_cast<int32>(story.size())) ++end;
    return RangeData(start, end);
}

}  // namespace

namespace TBAutoPickupRegex {

// A plain text scan, not a parse of the expression: whatever stands between a question mark with
// an opening angle bracket and the next closing one is taken as a name. A name that the record has
// no field for is passed over when the fields are tagged.
void GetPotentialFieldNames(const PMString& expression, K2Vector<PMString>& names)
{
    const std::u16string& units = expression.Units();
    for (size_t at = units.find(u"?<"); at != std::u16string::npos; at = units.find(u"?<", at + 2)) {
        const size_t close = units.find(u'>', at + 2);
        if (close == std::u16string::npos) break;
        names.push_back(PMString(std::u16string_view(units).substr(at + 2, close - at - 2)));
    }
}

// The length test rules out the bare prefix: "SF:" alone names no field, while "SF:Code" searches
// by the field Code.
bool IsSearchForField(const PMString& name) { return name.CharCount() > 3 && name.StartsWith(PMString("SF:")); }

// Cuts three characters unseen, so the name must have passed IsSearchForField.
PMString SearchForFieldToRegularFieldName(const PMString& name) { return name.Substring(3); }

}  // namespace TBAutoPickupRegex

void TBAutoPickup::ShowAlertOnce(const char* key, const PMString& detail)
{
    // One flag serves all the messages: once an alert has been shown, a different one stays silent
    // too while the flag is set. This keeps a pickup over many ranges from stopping at an alert
    // for each.
    if (fAlertShown) return;
    fAlertShown = kTrue;
    PMString message(key);
    message.Translate();
    // The placeholder is filled after translation, because it stands in the translated text and
    // not in the key. Its first occurrence is replaced.
    std::u16string units = message.Units();
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, detail.Units());
    PMString filled{WideString(std::u16string_view(units))};
    // The text is finished, so it must not be looked up as a translation key again.
    filled.SetTranslatable(kFalse);
    CAlert::ErrorAlert(filled);
}

// Takes the pattern apart, checks the expression, decides which groups identify a record, and then
// leaves searching and tagging to Pickup_REGEX_Process, once for the range or once for each
// paragraph. Problems the user can correct in the pattern are reported through ShowAlertOnce and
// end in kFailure before the story is touched.
ErrorCode TBAutoPickup::Pickup_REGEX(const PMString& pattern, ITBProject* project, ITextModel* story,
                                     const RangeData& range)
{
    // The keyword is taken off the stripped pattern, where GetPickupType found it.
    PMString expression(pattern);
    expression.StripWhiteSpace();
    expression.Remove(0, 5);
    bool charStyles = false;
    // The options are read in a fixed order: the keyword, the style option of twelve characters,
    // then an optional colon. What remains is the expression.
    if (expression.StartsWith(PMString("<charstyles>"))) {
        expression.Remove(0, 12);
        charStyles = true;
    }
    if (expression.StartsWith(PMString(":"))) expression.Remove(0, 1);
    if (Utils<ITBUtils> utils; utils) utils->ConvertFromUI(expression);
    bool multiline = false;
    // The ending is an option of the pickup and not part of the expression, so it is cut off
    // before compiling.
    if (expression.EndsWith(PMString("/m"))) {
        expression.Truncate(2);
        multiline = true;
    }

    K2Vector<PMString> names;
    TBAutoPickupRegex::GetPotentialFieldNames(expression, names);
    if (names.empty()) {
        ShowAlertOnce("0x53500kTBPickupNoFieldNamesSpecifiedError");
        return kFailure;
    }
    std::string error;
    // Compiled here just to check the syntax, so that a bad expression is reported before any
    // paragraph is searched. The result is dropped and Pickup_REGEX_Process compiles again.
    if (!TBRegexLibrary::Compile(Widen(expression.Units()), error)) {
        ShowAlertOnce("0x53500kTBPickupInvalidRegexError", PMString(error.c_str(), PMString::kDontTranslateDuringCall));
        return kFailure;
    }
    Utils<ITBDebugUtils> debug;
    const bool logging = debug && debug->IsLogging();
    if (logging) debug->SuperLog(ITBDebugUtils::kLogNormal, "Regular expression:%s\r\n", Utf8(expression).c_str());

    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!definitions || !records) return kSuccess;
    // The group to read and the index of the field definition its value is compared with.
    std::vector<std::pair<PMString, int32>> keyPairs;
    bool allKeyFieldsPresent = true;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsKeyField()) continue;
        if (std::find(names.begin(), names.end(), definition->GetName()) != names.end())
            keyPairs.emplace_back(definition->GetName(), i);
        else
            allKeyFieldsPresent = false;
    }
    // Key fields without a group are made up for by search groups, which join the key groups
    // already found. With key fields Code and Size and the groups Code and SF:Name, records are
    // narrowed by Code and then by Name.
    if (!allKeyFieldsPresent) {
        if (logging) debug->SuperLog(ITBDebugUtils::kLogNormal, "allKeyFieldsPresent = kFalse\r\n");
        for (const PMString& name : names) {
            if (!TBAutoPickupRegex::IsSearchForField(name)) continue;
            const int32 index =
                definitions->GetIndexByName(TBAutoPickupRegex::SearchForFieldToRegularFieldName(name));
            if (logging)
                debug->SuperLog(ITBDebugUtils::kLogNormal, "Pickup_REGEX_IsSearchForField: %s index:%ld\r\n",
                                Utf8(name).c_str(), static_cast<long>(index));
            // The name keeps its prefix, because that is what the group is called in the
            // expression; the index is that of the field without it.
            if (index >= 0) keyPairs.emplace_back(name, index);
        }
    }
    if (keyPairs.empty()) {
        ShowAlertOnce("0x53500kTBPickupMissingKeyFieldFromRegex");
        return kFailure;
    }

    // The records by their key values, gathered once for every paragraph's matches.
    TBPickupRecordCandidates candidates(records);
    if (!multiline) {
        const int32 failed =
            Pickup_REGEX_Process(expression, project, story, range, names, keyPairs, candidates, charStyles, logging);
        return failed == 0 ? kSuccess : kFailure;
    }
    // Paragraphs from the last to the first, so that the ones still to come keep their
    // positions while markers go in.
    const std::u16string text = story->GetText(0, story->TotalLength()).Units();
    int32 failed = 0;
    // With "ab", return, "cd", return and the range 0 to 6, index 5 handles 3 to 6, index 2
    // handles 0 to 3, and -1 ends the loop. A range that begins or ends within a paragraph is
    // widened to the whole of it. The first failure stops the walk, and the markers of paragraphs
    // already done stay.
    for (int32 index = range.End() - 1; index >= range.Start() && failed == 0;) {
        const RangeData paragraph = ParagraphAt(text, index);
        failed = Pickup_REGEX_Process(expression, project, story, paragraph, names, keyPairs, candidates, charStyles,
                                      logging);
        index = paragraph.Start() - 1;
        if (index < range.Start()) break;
    }
    return failed == 0 ? kSuccess : kFailure;
}

// Gathers the markers for all matches in the range first and inserts them together at the end, so
// the match positions stay true to the story while they are being worked out. Returns 0 on success
// and -1 when the matcher gives up; otherwise the result is that of ApplyMarkers.
int32 TBAutoPickup::Pickup_REGEX_Process(const PMString& expression, ITBProject* project, ITextModel* story,
                                         const RangeData& range, const K2Vector<PMString>& names,
                                         const std::vector<std::pair<PMString, int32>>& keyPairs,
                                         TBPickupRecordCandidates& candidates, bool charStyles, bool logging)
{
    // With character styles the expression runs over text that contains the style tags, so its
    // positions have to be mapped back before they are used in the story.
    const WideString searched = charStyles ? GetMarkedUpString(story, range) : GetTextContentString(story, range);
    const std::wstring text = Widen(searched.Units());
    Utils<ITBDebugUtils> debug;
    if (logging && debug)
        debug->SuperLog(ITBDebugUtils::kLogNormal, "Starting to search text: \"%s\"\r\n", searched.GetUTF8String().c_str());

    TBAutoPickupMarkers markers;
    // The key fields' groups first, then every field's.
    std::vector<std::wstring> groupNames;
    // The order fixes how results are read below: groups[k] belongs to key pair k, and
    // groups[keyPairs.size() + n] to name n. With one key pair, the first name is at index 1. A
    // key group is listed twice, once for finding the record and once for tagging.
    for (const auto& [name, index] : keyPairs) groupNames.push_back(Widen(name.Units()));
    for (const PMString& name : names) groupNames.push_back(Widen(name.Units()));
    std::string error;
    std::vector<std::vector<TBRegexGroup>> matches;
    const TBRegexLibrary::Expression regex = TBRegexLibrary::Compile(Widen(expression.Units()), error);
    if (!regex || !TBRegexLibrary::EachMatch(*regex, text, groupNames, matches, error)) {
        // Compiled already: what is left is the matcher giving up on this text (too complex).
        ShowAlertOnce("0x53500kTBPickupInvalidRegexError", PMString(error.c_str(), PMString::kDontTranslateDuringCall));
        return -1;
    }
    for (const std::vector<TBRegexGroup>& groups : matches) {
        // Narrowing holds for one match; a record ruled out by this match may be the one the next
        // match names.
        candidates.Restart();
        for (size_t k = 0; k < keyPairs.size(); ++k) {
            if (candidates.IsEmpty()) break;
            const auto& [name, index] = keyPairs[k];
            const TBRegexGroup& sub = groups[k];
            // A negative position means the group took no part in the match. A group that matched
            // empty text has a position and the length 0, and still counts as a value.
            const bool matched = sub.fPosition >= 0;
            if (logging && debug)
                debug->SuperLog(ITBDebugUtils::kLogNormal, "Field: \"%s\", start: %ld, len:%ld ",
                                Utf8(name).c_str(), static_cast<long>(sub.fPosition),
                                static_cast<long>(matched ? sub.fLength : 0));
            if (!matched) {
                if (logging && debug) debug->SuperLog(ITBDebugUtils::kLogNormal, "NO CONTENT\r\n");
                // A record cannot be identified with part of its key missing, so the whole match
                // is skipped.
                candidates.Clear();
                break;
            }
            const PMString value(
                searched.Units().substr(static_cast<size_t>(sub.fPosition), static_cast<size_t>(sub.fLength)));
            if (logging && debug) debug->SuperLog(ITBDebugUtils::kLogNormal, "\"%s\"\r\n", Utf8(value).c_str());
            candidates.Narrow(index, value);
        }
        if (candidates.IsEmpty()) continue;
        // Several records may fit the same values; the first is taken.
        ITBRecord* record = candidates.Get().front();
        for (size_t n = 0; n < names.size(); ++n) {
            const PMString& name = names[n];
            const TBRegexGroup& sub = groups[keyPairs.size() + n];
            if (sub.fPosition < 0) continue;
            int32 start = static_cast<int32>(sub.fPosition);
            int32 end = start + static_cast<int32>(sub.fLength);
            if (logging && debug)
                debug->SuperLog(ITBDebugUtils::kLogNormal, "Field: \"%s\", start: %ld, len:%ld\r\n",
                                Utf8(name).c_str(), static_cast<long>(start), static_cast<long>(end - start));
            ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(
                TBAutoPickupRegex::IsSearchForField(name) ? TBAutoPickupRegex::SearchForFieldToRegularFieldName(name)
                                                          : name);
            if (!field) continue;
            if (charStyles) {
                // Offsets in the tagged text become offsets in the range's text: in "1//2" the
                // offset 3 becomes 2.
                start = StringIndexToTextIndex(searched, start);
                end = StringIndexToTextIndex(searched, end);
            }
            // An offset that falls between a slash and the character it escapes has no place in
            // the text and comes back as -1.
            if (start < 0 || end < 0) continue;
            if (!MayBecomeField(story, RangeData(range.Start() + start, range.Start() + end))) continue;
            // Start before end: ApplyMarkers keeps the collected order for equal positions, and an
            // empty field has both markers at the same one.
            markers.push_back({range.Start() + start, record->GetUniqueIdentifier(), field->GetName(),
                               ITBTagBoundsAttrData::eFieldStart, record, field});
            markers.push_back({range.Start() + end, record->GetUniqueIdentifier(), field->GetName(),
                               ITBTagBoundsAttrData::eFieldEnd, record, field});
        }
    }
    return ApplyMarkers(story, project, markers);
}
