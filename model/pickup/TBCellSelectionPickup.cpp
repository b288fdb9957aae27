#include "TBCellSelectionPickup.h"

#include "ITBCustomerTablePickup.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBCustomerVariant.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "base/UnicodeClass.h"
#include "base/UnicodeUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/IDocumentLayer.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"
#include "tables/ITableSpans.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

constexpr textchar kBullet = 0x2022;

// White space, characters that show nothing, and the placeholder of an anchored object.
bool IsBlank(textchar c) { return UnicodeUtils::IsWhiteSpace(c) || UnicodeClass::IsIgnoredCharacter(c) || c == 0xFFFC; }

std::u16string_view Trimmed(std::u16string_view text, size_t& start)
{
    start = 0;
    size_t end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

GridArea HeadingArea(ITableModel* table)
{
    const ColRange cols = table->GetTotalCols();
    RowRange rows = table->GetHeaderRows();
    if (rows.count <= 0) rows = table->GetBodyRows();
    return GridArea(rows.start, cols.start, rows.start + std::max(rows.count, 0), cols.start + cols.count);
}

}  // namespace

void TBCellSelectionPickup::Pickup(const PMString& lookupFieldName, const PMString& fieldNames,
                                   bool16 deleteSurroundingText, const PMString& prefix, const PMString& suffix,
                                   ITableModel* table, const GridArea& area, ITBProject* project,
                                   ITBUpdateSuite::eCellSelectionAffectType mode, bool16 synchronise,
                                   const PMString* script, bool16 scriptOncePerTable)
{
    TBAbortableCmdSequenceContext sequence(kSuccess);
    if (!project || !table) return;
    fProject = project;
    fAffectType = mode;
    fPrefix = prefix;
    fLookupFieldName = lookupFieldName;
    fSuffix = suffix;
    fDeleteSurroundingText = deleteSurroundingText;
    fFieldNames = fieldNames;
    fScript = script ? *script : PMString();
    fScriptOncePerTable = scriptOncePerTable;
    fScriptRunKeys.clear();
    CacheKeyFieldValues(project, lookupFieldName);

    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;
    fKeyFieldName.Clear();
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) {
            fKeyFieldName = definition->GetName();
            break;
        }
    }
    if (mode != ITBUpdateSuite::kAffectRowsUsingHeadings) {
        ProcessTable(table, area);
    } else {
        std::vector<PMString> lists;
        GetColumnHeadings(table, lists);
        for (const PMString& list : lists) {
            fFieldNames = list;
            ProcessTable(table, area);
        }
    }
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!synchronise || !utils) return;
    if (InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>()); manager)
        manager->NewSynchroniseWithDocument(DocumentManager::Get().GetFrontDocument());
    utils->RedrawDSVs(32);
}

void TBCellSelectionPickup::CacheKeyFieldValues(ITBProject* project, const PMString& fieldName)
{
    fLookupValues.clear();
    fLookupIndex.clear();
    fUntrimmedValues.clear();
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records || records->Length() == 0) return;
    ITBRecord* first = records->GetAt(0);
    const int32 index = first ? first->GetFieldIndexByNameIgnoringWhiteSpace(fieldName) : -1;
    if (index < 0) return;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
        if (!field) {
            fLookupValues.emplace_back();  // keeps record i at entry i; matches no cell
            continue;
        }
        std::u16string value = UnicodeUtils::ToLower(field->GetFormattedContent().Units());
        if (!value.empty() && !IsBlank(value.front()) && !IsBlank(value.back()))
            fLookupIndex.emplace(value, i);
        else
            fUntrimmedValues.push_back(i);
        fLookupValues.push_back(std::move(value));
    }
}

bool TBCellSelectionPickup::GetColumnHeadings(ITableModel* table, std::vector<PMString>& lists) const
{
    const GridArea area = HeadingArea(table);
    if (area.IsEmpty() || area.Bottom() < 1) return false;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    for (int32 row = area.Top(); row < area.Bottom(); ++row) {
        PMString list;
        for (int32 col = area.Left(); col < area.Right(); ++col) {
            RangeData range;
            if (!story || !GetCellTextRange(table, GridAddress(row, col), range)) continue;
            PMString text(story->GetText(range.Start(), range.Length() - 1));
            text.StripWhiteSpace();
            if (!list.IsEmpty()) list.Append(PMString(","));
            ITBFieldDefinition* field = FuzzyGetField(text);
            list.Append(field ? field->GetName() : PMString("*"));
            const int32 spanned = spans ? spans->GetCellArea(GridAddress(row, col)).GetColCount() : 1;
            for (int32 extra = 1; extra < spanned; ++extra) list.Append(PMString(","));
        }
        lists.push_back(list);
    }
    return true;
}

ITBFieldDefinition* TBCellSelectionPickup::FuzzyGetField(const PMString& text) const
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return nullptr;
    PMString wanted(text);
    wanted.StripWhiteSpace();
    std::erase(wanted.Units(), u'\xFEFF');
    const auto find = [&](const PMString& name) -> ITBFieldDefinition* {
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            if (!definition) continue;
            PMString candidate(definition->GetName());
            candidate.StripWhiteSpace();
            if (candidate.IsEqual(name, false)) return definition;
        }
        return nullptr;
    };
    if (ITBFieldDefinition* found = find(wanted)) return found;
    for (char16_t& c : wanted.Units())
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
    return find(wanted);
}

void TBCellSelectionPickup::ProcessTable(ITableModel* table, const GridArea& area)
{
    fCancelled = kFalse;
    if (!table) return;
    switch (fAffectType) {
        case ITBUpdateSuite::kAffectRowsUsingHeadings:
        case ITBUpdateSuite::kAffectRows:
        case ITBUpdateSuite::kAffectCellsToTheRight:
        case ITBUpdateSuite::kAffectRowsFromTheRight: {
            int32 remembered = -1;
            int32 picked = 0;
            for (int32 row = area.Top(); row < area.Bottom() && !fCancelled; ++row) {
                if (remembered >= 0 && ProcessTableCell(table, area, GridAddress(row, remembered))) {
                    ++picked;
                    continue;
                }
                if (fCancelled) break;
                for (int32 col = area.Left(); col < area.Right(); ++col) {
                    const bool done = ProcessTableCell(table, area, GridAddress(row, col));
                    if (done) {
                        ++picked;
                        remembered = col;
                    }
                    if (done || fCancelled) break;
                }
            }
            if (fScriptOncePerTable && picked == 0) RunScriptIfSpecified(table, RangeData(), GridAddress(0, 0), nullptr);
            break;
        }
        case ITBUpdateSuite::kAffectColumns:
        case ITBUpdateSuite::kAffectLastRowOfColumn:
            for (int32 col = area.Left(); col < area.Right() && !fCancelled; ++col)
                for (int32 row = area.Top(); row < area.Bottom() && !fCancelled; ++row)
                    if (ProcessTableCell(table, area, GridAddress(row, col))) break;
            break;
        case ITBUpdateSuite::kAffectCellBelow:
            for (int32 row = area.Top(); row < area.Bottom() && !fCancelled; ++row)
                for (int32 col = area.Left(); col < area.Right() && !fCancelled; ++col)
                    ProcessTableCell(table, area, GridAddress(row, col));
            break;
        default:
            break;
    }
}

bool TBCellSelectionPickup::ProcessTableCell(ITableModel* table, const GridArea& area, const GridAddress& address)
{
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames) return false;
    RangeData match;
    PMString value;
    ITBRecord* record = FindFieldInText(table, address, match, value);
    if (!record) return false;
    if (TBCustomerVariant::IsChosen(TBCustomerVariant::kTableHeaderPickup)) {
        Utils<ITBCustomerTablePickup> tablePickup;
        if (!tablePickup) throw TBError(__FILE__, __LINE__);
        tablePickup->PickupTableHeader(fProject, table, record);
        record = FindFieldInText(table, address, match, value);
        if (!record) return false;
    }
    if (!IsOnUsableLayer(story, table, match)) return false;

    const bool marked = MarkupField(story, match, record, fLookupFieldName);
    // What is kept around the value: the value and, once marked, its two markers.
    if (fDeleteSurroundingText)
        DeleteCellContentAroundRange(table, address, RangeData(match.Start(), match.End() + (marked ? 2 : 0)));
    InsertPrePostString(table, address, record);

    PMString list(fFieldNames);
    bool alignRight = fAffectType == ITBUpdateSuite::kAffectRowsFromTheRight;
    if (list.StartsWith(PMString("..."))) {
        list.Remove(0, 3);
        alignRight = true;
    }
    const TBStringUtils::StringList items = TBStringUtils::GetItems(list, PMString(","));
    const auto item = [&items](int32 index) -> const PMString* {
        return index >= 0 && index < static_cast<int32>(items.size()) ? &items[static_cast<size_t>(index)] : nullptr;
    };
    const auto fieldOf = [record](const PMString& name) { return record->GetFieldByNameIgnoringWhiteSpace(name); };
    const PMString star("*");

    switch (fAffectType) {
        case ITBUpdateSuite::kAffectCellsToTheRight:
            for (int32 col = address.Col() + 1, k = 0; col < area.Right(); ++col, ++k) {
                const PMString* name = item(k);
                if (!name) continue;
                if (!fieldOf(*name)) {
                    ReportFieldNotFound(*name);
                    return false;
                }
                MarkCell(story, table, GridAddress(address.Row(), col), record, *name, true);
            }
            return false;
        case ITBUpdateSuite::kAffectRowsUsingHeadings:
        case ITBUpdateSuite::kAffectRows:
        case ITBUpdateSuite::kAffectRowsFromTheRight:
            if (!alignRight) {
                for (int32 col = area.Left(), k = 0; col < area.Right(); ++col, ++k) {
                    const PMString* name = item(k);
                    if (col == address.Col() || !name || *name == star) continue;
                    if (!fieldOf(*name)) {
                        if (!name->IsEmpty()) ReportFieldNotFound(*name);
                        fCancelled = kTrue;
                        return false;
                    }
                    MarkCell(story, table, GridAddress(address.Row(), col), record, *name, false);
                }
            } else {
                for (int32 col = area.Right() - 1, k = static_cast<int32>(items.size()) - 1; col >= area.Left() && k >= 0;
                     --col, --k) {
                    const PMString& name = items[static_cast<size_t>(k)];
                    if (col == address.Col() || name == star) continue;
                    if (!fieldOf(name)) {
                        ReportFieldNotFound(name);
                        return false;
                    }
                    MarkCell(story, table, GridAddress(address.Row(), col), record, name, false);
                }
            }
            break;
        case ITBUpdateSuite::kAffectColumns:
            for (int32 row = area.Top(), k = 0; row < area.Bottom(); ++row, ++k) {
                const PMString* name = item(k);
                if (row == address.Row() || !name) continue;
                if (!fieldOf(*name)) {
                    ReportFieldNotFound(*name);
                    return false;
                }
                MarkCell(story, table, GridAddress(row, address.Col()), record, *name, false);
            }
            break;
        case ITBUpdateSuite::kAffectLastRowOfColumn:
        case ITBUpdateSuite::kAffectCellBelow: {
            const PMString* name = item(0);
            if (!name) break;
            if (!fieldOf(*name)) {
                ReportFieldNotFound(*name);
                return false;
            }
            const int32 row = fAffectType == ITBUpdateSuite::kAffectCellBelow ? address.Row() + 1 : area.Bottom() - 1;
            MarkCell(story, table, GridAddress(row, address.Col()), record, *name, false);
            break;
        }
        default:
            break;
    }
    RunScriptIfSpecified(table, match, address, record);
    return true;
}

bool TBCellSelectionPickup::MarkCell(ITextModel* story, ITableModel* table, const GridAddress& cell,
                                     ITBRecord* record, const PMString& fieldName, bool dropTrailingBullet) const
{
    RangeData range;
    if (!table->IsValidGridAddress(cell) || !GetCellTextRange(table, cell, range)) return false;
    int32 end = range.End() - 1;
    if (dropTrailingBullet) {
        const std::u16string content = story->GetText(range.Start(), end - range.Start()).Units();
        const size_t spaced = content.find(u" \u2022");
        const size_t bullet = content.find(kBullet);
        if (spaced != std::u16string::npos && spaced + 2 == content.size())
            end -= 2;
        else if (bullet != std::u16string::npos && bullet + 1 == content.size())
            end -= 1;
    }
    return MarkupField(story, RangeData(range.Start(), end), record, fieldName);
}

ITBRecord* TBCellSelectionPickup::FindFieldInText(ITableModel* table, const GridAddress& address, RangeData& range,
                                                  PMString& value) const
{
    RangeData cell;
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    if (!story || !GetCellTextRange(table, address, cell)) return nullptr;
    const int32 contentStart = cell.Start();
    const std::u16string text =
        UnicodeUtils::ToLower(story->GetText(contentStart, cell.Length() - 1).Units());
    if (text.empty()) return nullptr;

    int32 found = -1;
    int32 offset = 0;
    size_t trimStart = 0;
    const std::u16string_view trimmed = Trimmed(text, trimStart);
    if (const auto hit = fLookupIndex.find(std::u16string(trimmed)); hit != fLookupIndex.end()) {
        found = hit->second;
        offset = static_cast<int32>(trimStart);
    }
    // Values with blank ends (rare) are searched as they stand; the lower index wins.
    for (const int32 i : fUntrimmedValues) {
        if (found >= 0 && i > found) break;
        const std::u16string& candidate = fLookupValues[static_cast<size_t>(i)];
        if (candidate.size() > text.size()) continue;
        const size_t at = text.find(candidate);
        if (at == std::u16string::npos) continue;
        const bool blankAround =
            std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), IsBlank) &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + candidate.size()), text.end(), IsBlank);
        if (!blankAround) continue;
        found = i;
        offset = static_cast<int32>(at);
        break;
    }
    if (found < 0) return nullptr;
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* record = records ? records->GetAt(found) : nullptr;
    if (!record) return nullptr;
    const std::u16string& matched = fLookupValues[static_cast<size_t>(found)];
    range = RangeData(contentStart + offset, contentStart + offset + static_cast<int32>(matched.size()));
    value = PMString(matched);
    return record;
}

bool TBCellSelectionPickup::GetCellTextRange(ITableModel* table, const GridAddress& address, RangeData& range) const
{
    int32 start = 0;
    int32 length = 0;
    if (!table || !TBTextUtils::GetTableCellStartLength(address, table, start, length) || length < 1) return false;
    range = RangeData(start, start + length);
    return true;
}

bool TBCellSelectionPickup::MarkupField(ITextModel* story, const RangeData& range, ITBRecord* record,
                                        const PMString& fieldName) const
{
    ITBField* field = record ? record->GetFieldByNameIgnoringWhiteSpace(fieldName) : nullptr;
    return TBTextUtils::MarkUpRecordField(fProject, story, range, record, field);
}

void TBCellSelectionPickup::ReportFieldNotFound(const PMString& name)
{
    PMString message("0x53500kTBFieldNotFoundTextKey");
    message.Translate();
    PMString shown;
    const int32 at = message.IndexOfString(PMString("^1"));
    if (at >= 0) {
        shown = message.Substring(0, at);
        shown.Append(name);
        shown.Append(message.Substring(at + 2));
    } else {
        shown = message;
    }
    shown.SetTranslatable(kFalse);
    CAlert::ErrorAlert(shown);
    fCancelled = kTrue;
}

// The frame showing the match must lie on a visible, unlocked layer. A cell's text lies in a
// thread of its own: the frame that shows the table's anchor shows it. Text no frame shows
// (overset) is not held back.
bool TBCellSelectionPickup::IsOnUsableLayer(ITextModel* story, ITableModel* table, const RangeData& range)
{
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!companion || !frames) return true;
    int32 at = range.Start();
    if (at >= story->GetPrimaryStoryThreadSpan()) {
        InterfacePtr<IItemStrand> items(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList owned;
        if (items) items->CollectOwnedItems(0, story->GetPrimaryStoryThreadSpan(), &owned);
        at = -1;
        IDataBase* db = story->GetUIDRef().GetDataBase();
        for (const OwnedItemData& item : owned) {
            InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
            if (item.fClassID == kTableFrameBoss && frame && frame->GetTableUID() == ::GetUIDRef(table).GetUID())
                at = item.fAt;
        }
        if (at < 0) return true;
    }
    const int32 first = companion->GetFrameIndex(at);
    if (first < 0) return true;
    InterfacePtr<IHierarchy> frame(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(first), IID_IHIERARCHY);
    InterfacePtr<IDocumentLayer> layer(frame ? TBTextUtils::QueryDocumentLayer(frame) : nullptr);
    return layer && layer->IsVisible() && !layer->IsLocked();
}

REGISTER_IMPLEMENTATION(TBCellSelectionPickup, kTBCellSelectionPickupImpl)
