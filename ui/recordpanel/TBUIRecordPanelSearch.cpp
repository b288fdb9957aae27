// The record panel's search in its five modes, the hit bar over the hits (or over all
// records without a search) and the showing of the current hit.

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRegExUtils.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBProjectProductField.h"
#include "TBUIID.h"
#include "TBUIRecordPanelObserver.h"
#include "TBUIRecordPanelSprite.h"
#include "TBUIRecordRanges.h"
#include "base/K2Vector.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/ITextValue.h"

#include <algorithm>
#include <string>

namespace {

// The positions of the key fields among the definitions, in definition order.
std::vector<int32> RecordPanelKeyFieldPositions(ITBFieldDefinitionList* definitions)
{
    // Callers pass these positions to GetFieldByIndex, so they count on a record's fields standing
    // in definition order. A null list gives no positions.
    std::vector<int32> positions;
    for (int32 i = 0; definitions && i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) positions.push_back(i);
    }
    return positions;
}

// The record of the list whose index is `index`, else the list's record at that place.
ITBRecord* RecordPanelFindRecordByIndex(ITBRecordList* records, int32 index)
{
    // A record's own index is compared first because it can differ from its place in the list.
    // With indexes 0, 2 and 3, asking for 2 finds the second record, while asking for 1 matches
    // none and falls back to place 1.
    for (int32 i = 0; i < records->Length(); ++i)
        if (ITBRecord* record = records->GetAt(i); record && record->GetIndex() == index) return record;
    return index >= 0 && index < records->Length() ? records->GetAt(index) : nullptr;
}

}  // namespace

// Fills the results for the chosen mode and sets the search-active flag, but leaves the hit bar
// and the table alone. UpdateHitNavigator and ShowCurrentHit read both later. A mode that matches
// no branch leaves the search active without hits.
void TBUIRecordPanelObserver::RunSearch(const WidgetID& mode)
{
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    if (!utils || !results) return;
    // Old hits go before the project is looked up, so none outlive a project that is no longer
    // there.
    results->Clear();
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return;
    // The flag stays off until there is something to search for. Empty text therefore ends with no
    // search, and the hit bar runs over all records, whereas a search that finds nothing stays
    // active with zero hits.
    SetSearchActive(kFalse);
    // This mode takes its input from the document, so it must come before the test for empty text.
    if (mode == kTBUIRecordPanelSelectionWidgetID) {
        SetSearchActive(kTrue);
        SearchDocumentSelection();
        return;
    }
    const PMString text = utils->GetText(kTBUIRecordPanelSearchWidgetID);
    if (text.IsEmpty()) return;
    SetSearchActive(kTrue);
    if (mode == kTBUIRecordPanelSearchAllWidgetID) {
        SearchKeyFields(text, true);
    } else if (mode == kTBUIRecordPanelSearchRegExWidgetID) {
        SearchRegularExpression(text);
    } else if (mode == kTBUIRecordPanelRecordNumbersWidgetID) {
        TBUIRecordRanges::Ranges ranges;
        TBUIRecordRanges::Parse(text, ranges, records->Length());
        SearchRecordRanges(ranges);
    } else if (mode == kTBUIRecordPanelSearchKeyFieldsWidgetID) {
        SearchKeyFields(text, false);
    }
}

// Adds at most one hit per field, by record index and then by field position. The search ignores
// case unless the text is quoted.
void TBUIRecordPanelObserver::SearchKeyFields(const PMString& text, bool allFields)
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!results || !records || !definitions) return;
    const int32 length = text.CharCount();
    // Between double quotation marks the text is the field's whole content, case and all.
    const bool exact = length >= 2 && text.Units().front() == u'"' && text.Units().back() == u'"';
    // The five characters "Red" with their quotes become Substring(1, 3), which is Red. The
    // minimum length of 2 keeps a lone quotation mark from counting as both the opening and the
    // closing one.
    PMString needle = exact ? text.Substring(1, length - 2) : text;
    if (!exact) needle.ToLower();
    // This sorts the project's own record list, not a copy, and so decides the order of the hits.
    records->SortByIndex();
    const std::vector<int32> keys = RecordPanelKeyFieldPositions(definitions);
    results->Clear();
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        if (!record) continue;
        // With all fields the count comes from each record. Otherwise it is the number of key
        // fields, and f is a place in keys rather than a field position.
        const int32 count = allFields ? record->GetNumberOfFields() : static_cast<int32>(keys.size());
        for (int32 f = 0; f < count; ++f) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(allFields ? f : keys[static_cast<size_t>(f)]));
            if (!field) continue;
            const PMString& content = field->GetFormattedContent();
            if (exact) {
                if (content == needle) results->AddHit(record, field, 0, needle.CharCount());
                continue;
            }
            // A copy is lowered, so the field's content stays as it is. For the needle "red", the
            // content "Dark Red" gives start 5 and length 3.
            PMString lower = content;
            lower.ToLower();
            const int32 at = lower.IndexOfString(needle);
            if (at >= 0) results->AddHit(record, field, at, needle.CharCount());
        }
    }
}

// Tries the pattern on key fields only and adds at most one hit for each of them in a record.
void TBUIRecordPanelObserver::SearchRegularExpression(const PMString& pattern)
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBRegExUtils> regex;
    if (!results || !records || !definitions || !regex) return;
    records->SortByIndex();
    const std::vector<int32> keys = RecordPanelKeyFieldPositions(definitions);
    results->Clear();
    // A pattern that does not compile leaves the results empty while the search stays active, so
    // the panel reports no matches.
    if (!regex->Compile(pattern)) return;
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        for (int32 key : keys) {
            ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(key)) : nullptr;
            if (!field || !regex->Match(field->GetFormattedContent())) continue;
            // The match bounds belong to the shared regex object and must be read before the next
            // Match call. A match from 3 to 7 is stored as start 3, length 4.
            results->AddHit(record, field, regex->GetMatchStart(), regex->GetMatchEnd() - regex->GetMatchStart());
        }
    }
}

// Takes zero-based index pairs with both ends included. Hits follow the order of the ranges, and
// overlapping ranges add a record once for each.
void TBUIRecordPanelObserver::SearchRecordRanges(const std::vector<std::pair<int32, int32>>& ranges)
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!results || !records || !definitions) return;
    results->Clear();
    // Both ends are cut to this value. With 10 records it is 9, so the range 7 to 14 visits 7, 8
    // and 9. For an empty list it is -1, and the test i >= 0 stops the loop at once.
    const int32 last = records->Length() - 1;
    for (const auto& [first, end] : ranges)
        for (int32 i = std::min(first, last); i <= std::min(end, last) && i >= 0; ++i)
            if (ITBRecord* record = RecordPanelFindRecordByIndex(records, i)) results->AddHit(record, nullptr, -1, -1);
}

// Turns the fields selected in the document into hits. It does not clear the results itself but
// relies on RunSearch having done so.
void TBUIRecordPanelObserver::SearchDocumentSelection()
{
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBSelectionSuite> suite(selection ? selection->QueryActiveSuite<ITBSelectionSuite>() : nullptr);
    if (!results || !records || !definitions || !suite || !suite->CanGetSelectedFields()) return;
    K2Vector<TBProjectProductField> fields;
    if (suite->GetSelectedFields(PMString(), fields) != kSuccess) return;
    // The panel shows one data source at a time, so the first selected field whose project can be
    // shown decides which one. If none can, no hits are added.
    PMString shown;
    for (const TBProjectProductField& field : fields)
        if (field.GetProject() && SelectDataSource(field.GetProject()->GetProjectName())) {
            shown = field.GetProject()->GetProjectName();
            break;
        }
    if (shown.IsEmpty()) return;
    for (const TBProjectProductField& field : fields) {
        // Fields from other projects are dropped. A field that has no project passes this test.
        if (field.GetProject() && !(field.GetProject()->GetProjectName() == shown)) continue;
        // Field hits from the document carry -2 as start and length, unlike the -1 of record hits.
        // ShowCurrentHit hands both on to PopulateRows unchanged.
        results->AddHit(field.GetProduct(), field.GetField(), -2, -2);
    }
}

// Fits the hit bar to the present hits or records and puts it back at the first. It must run after
// the search, since it reads the flag and the hit count.
void TBUIRecordPanelObserver::UpdateHitNavigator()
{
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    if (!project || !results) return;
    SetRememberedName(project->GetProjectName());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ICounterControlData> bar(FindWidget(kTBUIRecordPanelHitScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    InterfacePtr<ITBTableController> model(QueryTableModel());
    if (!records || !bar || !model) return;
    const int32 count = IsSearchActive() ? results->CountHits() : records->Length();
    bar->SetLimits(0, count > 0 ? count : 0, kFalse);
    if (bar->GetValue() != 0) bar->SetValue(0, kTrue, kFalse);
    InterfacePtr<ITextValue> number(FindWidget(kTBUIRecordPanelRecordNumberWidgetID), IID_ITEXTVALUE);
    // The number field counts from 1 and covers all records even during a search. An empty list
    // still gets the range 1 to 1.
    if (number) number->SetLimits(PMReal(1), PMReal(records->Length() > 0 ? records->Length() : 1));
}

// Uses the hit bar's value as a hit index during a search and as a record index otherwise. It then
// fills the table, the record number and the match overlay to suit.
void TBUIRecordPanelObserver::ShowCurrentHit()
{
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    IControlView* table = FindWidget(kTBUIRecordPanelTableWidgetID);
    InterfacePtr<ITBTableController> model(QueryTableModel());
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ICounterControlData> bar(FindWidget(kTBUIRecordPanelHitScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    if (!utils || !table || !model || !controller || !definitions || !records || !bar || !results) return;
    const int32 index = bar->GetValue();
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    int32 start = -1;
    int32 length = -1;
    ITBTableSprite* sprite = nullptr;
    if (IsSearchActive()) {
        const int32 hits = results->CountHits();
        if (index >= 0 && index < hits) {
            // The record and field are borrowed from the hit, whose references keep them alive.
            // The results must not be cleared before PopulateRows has used them.
            const TBUIRecordSearchHit& hit = results->GetHit(index);
            record = hit.GetRecord();
            field = hit.GetField();
            start = hit.GetStart();
            length = hit.GetLength();
            sprite = new TBUIRecordPanelSprite(table, table->GetFrame(), model, nullptr, index, hits);
        } else {
            // A count of 0 makes the sprite say that there are no matches. Outside a search the
            // sprite stays null.
            sprite = new TBUIRecordPanelSprite(table, table->GetFrame(), model, nullptr, 0, 0);
        }
    } else if (index >= 0 && index < records->Length()) {
        record = RecordPanelFindRecordByIndex(records, index);
    }
    PMString number;
    if (record) {
        PopulateRows(record, kTrue, field, start, length, kFalse);
        // Indexes start at 0 and shown numbers at 1, so the record with index 6 reads 7. Without a
        // record the number is blank and the table lists the bare definitions.
        number = PMString(std::to_string(record->GetIndex() + 1), PMString::kDontTranslateDuringCall);
    } else {
        PopulateDefinitionRows(definitions, kTrue, kFalse);
    }
    utils->SetText(kTBUIRecordPanelRecordNumberWidgetID, number, kFalse);
    // The overlay is set before the forced redraw so that the same redraw can show it.
    model->SetOverlaySprite(sprite, TBUIRecordPanelSprite::kKind);
    controller->ForceRedraw(nullptr, kTrue);
}
