/*
 * Runs a text search over the view's records, fills the view with those that hold the term and
 * remembers which fields and column headers matched. Search drives it all: it strips the term,
 * saves selection and grouping, clears the former result, parses and folds the term, tests headers
 * and then fields, and fills the table before restoring what it saved. The match flags set by
 * ParseSearchTerm steer each later FindSearchTerm call, so parsing has to come first. Hits are
 * sorted at the end, because IsFieldInSearchResults looks them up by binary search.
 */
#include "TBDSVSearchResults.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBGroupStateSaver.h"
#include "TBID.h"
#include "TBTableSelection.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_set>

REGISTER_IMPLEMENTATION(TBDSVSearchResults, kTBDSVSearchResultsImpl)

namespace {

// Control and format characters (zero-width spaces, byte-order marks) are not typed on
// purpose and never match.
PMString WithoutIgnorables(const PMString& term)
{
    PMString clean;
    for (char16_t unit : term.Units()) {
        // Works on single UTF-16 units: halves of a surrogate pair have their own category, so
        // characters beyond the basic plane pass through whole. Tabs and line breaks are control
        // characters and are dropped too.
        const int8_t type = u_charType(unit);
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) continue;
        clean.Units().push_back(unit);
    }
    return clean;
}

// Full case folding, so that ß and SS fold alike.
std::u16string FullFold(const std::u16string& text)
{
    icu::UnicodeString folded(text.data(), static_cast<int32_t>(text.size()));
    folded.foldCase();
    // The ICU buffer need not end in a null and dies with the string, so it is copied out by
    // length.
    return std::u16string(folded.getBuffer(), static_cast<size_t>(folded.length()));
}

// Case folding without allocating for the usual ASCII contents.
void Fold(const std::u16string& text, std::u16string& out)
{
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0x80) {
            // Starts over with the whole text, since folding can change its length: "Maß" has 3
            // units, "mass" has 4.
            out = FullFold(text);
            return;
        }
        out[i] = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    }
}

bool IsAscii(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

// Whether ASCII `text` from `at` on starts with the folded term, compared without copying:
// most contents are ASCII, and a search reads every field of every record.
bool SameAsciiFolded(const std::u16string& text, size_t at, const std::u16string& folded)
{
    for (size_t i = 0; i < folded.size(); ++i) {
        const char16_t unit = text[at + i];
        if ((unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit) != folded[i]) return false;
    }
    return true;
}

// A view narrowed to its permanent cache is searched within those records only; otherwise
// among all of its project's. With a reference for the caller.
ITBRecordList* QuerySearchedRecords(const IPMUnknown* view, ITBProject* project)
{
    InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
    if (cache && cache->IsPermanent()) return cache->QueryCachedProducts();
    return project ? static_cast<ITBRecordList*>(project->QueryInterface(IID_ITBRECORDLIST)) : nullptr;
}

// Compares addresses, so two definitions of the same name count as different.
bool Holds(const TBRefCountedList<ITBFieldDefinition>& list, const ITBFieldDefinition* definition)
{
    for (int32 i = 0; i < list.Length(); ++i)
        if (list.GetAt(static_cast<uint32>(i)) == definition) return true;
    return false;
}

}  // namespace

void TBDSVSearchResults::ApplyIfNeeded()
{
    if (fApplied || fSearchTerm.IsEmpty()) return;
    const PMString term(fSearchTerm);
    Search(term);
}

// Runs the remembered term again, for instance after the records have changed; without a term
// nothing happens.
void TBDSVSearchResults::Reapply()
{
    fApplied = kFalse;
    ApplyIfNeeded();
}

void TBDSVSearchResults::Reset()
{
    // Gives back the reference that Search took on each hit field.
    for (auto& hit : fHits) hit.first->Release();
    fHits.clear();
    fApplied = kFalse;
    fSearchTerm = PMString();
    fWorkTerm = PMString();
    fHitFieldDefinitions.EmptyList();
    fHitHeaderDefinitions.EmptyList();
}

// Strips the markers from the term and turns them into flags: "cat" in quotes must be the whole
// content, cat* its start, *cat its end. A lone star or an empty pair of quotes is too short for a
// marker and is searched literally.
void TBDSVSearchResults::ParseSearchTerm(PMString& term)
{
    fMatchAtEnd = kFalse;
    fMatchAtStart = kFalse;
    fExact = kFalse;
    std::u16string& units = term.Units();
    if (units.size() < 2) return;
    if (units.size() > 2 && units.front() == u'"' && units.back() == u'"') {
        units.pop_back();
        units.erase(units.begin());
        fExact = kTrue;
        return;
    }
    if (units.front() == u'*') {
        units.erase(units.begin());
        fMatchAtEnd = kTrue;
    }
    // Only a first star that is also the last unit counts: in a*b* the star found is at 1, so both
    // stars stay literal.
    const size_t star = units.find(u'*');
    if (star != std::u16string::npos && star + 1 == units.size()) {
        units.pop_back();
        fMatchAtStart = kTrue;
    }
    // Stars on both sides ask for the term anywhere, which is the search without flags.
    if (fMatchAtStart && fMatchAtEnd) {
        fMatchAtStart = kFalse;
        fMatchAtEnd = kFalse;
    }
}

// Expects the term already folded by FullFold. Even an exact match disregards case, because the
// content is folded as well.
bool16 TBDSVSearchResults::FindSearchTerm(const PMString& text, const std::u16string& folded) const
{
    if (folded.empty()) return kFalse;
    const std::u16string& units = text.Units();
    if (IsAscii(units)) {
        if (fExact) return units.size() == folded.size() && SameAsciiFolded(units, 0, folded) ? kTrue : kFalse;
        if (units.size() < folded.size()) return kFalse;
        // The size check above keeps this unsigned subtraction from wrapping. For "Concat" and
        // "cat" it gives 3, the last place where the term still fits.
        const size_t last = units.size() - folded.size();
        if (fMatchAtStart) return SameAsciiFolded(units, 0, folded) ? kTrue : kFalse;
        if (fMatchAtEnd) return SameAsciiFolded(units, last, folded) ? kTrue : kFalse;
        for (size_t at = 0; at <= last; ++at)
            if (SameAsciiFolded(units, at, folded)) return kTrue;
        return kFalse;
    }
    // The buffer is a member so that its memory is reused from one content to the next; the view
    // below is valid only until the next Fold.
    Fold(units, fFoldBuffer);
    const std::u16string_view content(fFoldBuffer);
    if (fExact) return content == folded ? kTrue : kFalse;
    if (fMatchAtStart) return content.starts_with(folded) ? kTrue : kFalse;
    if (fMatchAtEnd) return content.ends_with(folded) ? kTrue : kFalse;
    return content.find(folded) != std::u16string_view::npos ? kTrue : kFalse;
}

void TBDSVSearchResults::AddFieldDefinition(ITBFieldDefinition* definition)
{
    if (!definition || Holds(fHitFieldDefinitions, definition)) return;
    fHitFieldDefinitions.Append(definition);
}

void TBDSVSearchResults::AddHeaderFieldDefinition(ITBFieldDefinition* definition)
{
    if (!definition || Holds(fHitHeaderDefinitions, definition)) return;
    fHitHeaderDefinitions.Append(definition);
}

void TBDSVSearchResults::Search(const PMString& given)
{
    const PMString term = WithoutIgnorables(given);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVAdvancedFilterOptions> advanced(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (!filter || !advanced || !utils) return;
    TBRefCountedList<ITBFieldDefinition> searchable;
    utils->GetSearchableFieldDefinitions(searchable);
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBRecordList> records(QuerySearchedRecords(this, project.get()));
    if (!project || !records) return;
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    if (!table) return;

    // Returns above this point leave the former search intact; those below leave it cleared.
    Reset();
    TBTableSelection selection;
    selection.Save(table, 0);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;
    const bool everyFieldSearchable = searchable.Length() == definitions->Length();
    const bool grouped = utils->IsGrouped() != kFalse;
    TBGroupStateSaver groups;
    if (grouped) groups.Save(table);

    if (term.IsEmpty()) {
        utils->PopulateWith(records, 1, 1, 1, 0);
    } else {
        InterfacePtr<ITBRecordList> found(static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
        if (!found) return;
        // The term is kept with its stars and quotes, so that Reapply can parse it again; only the
        // working copy loses them.
        fSearchTerm = term;
        fWorkTerm = term;
        fApplied = kTrue;
        ParseSearchTerm(fWorkTerm);
        // Folded, not upper- and lower-cased: "STRASSE" holds "straße" only once both fold.
        const std::u16string folded = FullFold(fWorkTerm.Units());
        // A matching header is recorded but does not bring any record into the result.
        for (int32 i = 0; i < searchable.Length(); ++i) {
            ITBFieldDefinition* definition = searchable.GetAt(static_cast<uint32>(i));
            if (FindSearchTerm(definition->GetName(), folded)) AddHeaderFieldDefinition(definition);
        }
        std::unordered_set<const ITBFieldDefinition*> searchableSet;
        for (int32 i = 0; i < searchable.Length(); ++i) searchableSet.insert(searchable.GetAt(static_cast<uint32>(i)));
        for (ITBRecord* record : *records) {
            if (!advanced->Matches(record) || !filter->Matches(project, record)) continue;
            bool hit = false;
            // Goes on after the first hit, since every matching field must be known to
            // IsFieldInSearchResults; the record itself is still appended once.
            for (ITBField* field : *record) {
                if (!everyFieldSearchable && !searchableSet.count(field->GetFieldDefinition())) continue;
                if (!FindSearchTerm(field->GetFormattedContent(), folded)) continue;
                field->AddRef();
                fHits.emplace_back(field, 0);
                AddFieldDefinition(field->GetFieldDefinition());
                hit = true;
            }
            if (hit) found->Append(record);
        }
        utils->PopulateWith(found, 1, 1, 1, 0);
    }
    // Groups come back before the selection, so that it is applied to the regrouped table.
    if (grouped) groups.Restore(project, table);
    selection.Apply(table);
    // Orders the hits by field address; code that adds hits later must sort again.
    std::sort(fHits.begin(), fHits.end());
}

bool16 TBDSVSearchResults::IsFieldInSearchResults(const ITBField* field) const
{
    const auto at = std::lower_bound(fHits.begin(), fHits.end(), field,
                                     [](const auto& hit, const ITBField* key) { return hit.first < key; });
    return at != fHits.end() && at->first == field ? kTrue : kFalse;
}
