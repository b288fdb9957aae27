// The character-style pickup: each paragraph (and each row of a table in the range) is one
// record; every run in a field's character style is that field; the key fields' runs must
// identify exactly one existing record. Nothing is created and no content changes.

#include "TBAutoPickup.h"
#include "TBAutoPickupStyleRuns.h"
#include "TBPickupRecordCandidates.h"

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "TBStoryMarkerMap.h"
#include "TBTextUtils.h"

#include "base/GridAddress.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <memory>

namespace {

using NamePositions = std::vector<std::pair<PMString, RangeData>>;

bool IsSeparator(textchar c) { return c == 13 || c == 9 || c == 32; }
bool IsDigit(textchar c) { return c >= u'0' && c <= u'9'; }

// The field whose text options name the style; of several, the last in the list.
ITBFieldDefinition* FindFieldByCharStyleSheet(ITBFieldDefinitionList* definitions, const PMString& style)
{
    for (int32 i = definitions->Length() - 1; i >= 0; --i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->GetTextOptions().GetCharacterStyle().IsEqual(style, false)) return definition;
    }
    return nullptr;
}

class CharStylePickup {
public:
    CharStylePickup(ITBProject* project, ITextModel* story)
        : fProject(project),
          fStory(story),
          fRuns(story),
          fMarkerMap(story),
          fDefinitions(project, IID_ITBFIELDDEFINITIONLIST),
          fRecords(project, IID_ITBRECORDLIST),
          fCandidates(fRecords.get())
    {
        if (Utils<ITBDebugUtils> debug; debug && debug->IsLogging()) fDebug = debug.get();
    }

    bool Usable() const { return fDefinitions && fRecords; }

    void ProcessTextRange(const RangeData& range, TBAutoPickupMarkers& markers)
    {
        const WideString text = TBAutoPickup::GetTextContentString(fStory, range);
        InterfacePtr<IItemStrand> items(static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        int32 paragraphStart = range.Start();
        for (int32 i = range.Start(); i < range.End(); ++i) {
            const textchar c = text[i - range.Start()];
            if (c == kTextChar_TableAnchor && items) {
                const UID frame = items->GetOwnedUID(i, kTableFrameBoss);
                InterfacePtr<ITableFrame> table(UIDRef(fStory->GetUIDRef().GetDataBase(), frame), IID_ITABLEFRAME);
                if (frame != kInvalidUID && table) TableFrame(table, markers);
            }
            if (c == 13) {
                Paragraph(RangeData(paragraphStart, i), markers);
                paragraphStart = i + 1;
            }
        }
        if (paragraphStart != range.End()) Paragraph(RangeData(paragraphStart, range.End()), markers);
    }

private:
    void Paragraph(const RangeData& range, TBAutoPickupMarkers& markers)
    {
        NamePositions pairs;
        GetFieldsInPara(range, pairs);
        if (!pairs.empty()) Transform(pairs, markers);
    }

    // Every row of the table is one record of the runs of its cells, in column order.
    void TableFrame(ITableFrame* frame, TBAutoPickupMarkers& markers)
    {
        InterfacePtr<ITableModel> table(frame->QueryModel());
        if (!table) return;
        const RowRange rows = table->GetTotalRows();
        const ColRange cols = table->GetTotalCols();
        for (int32 row = rows.start; row < rows.start + rows.count; ++row) {
            NamePositions pairs;
            for (int32 col = cols.start; col < cols.start + cols.count; ++col) {
                int32 start = 0;
                int32 length = 0;
                if (!table->IsValidGridAddress(GridAddress(row, col)) ||
                    !TBTextUtils::GetTableCellStartLength(GridAddress(row, col), table, start, length))
                    continue;
                GetFieldsInPara(RangeData(start, start + length - 1), pairs);
            }
            if (!pairs.empty()) Transform(pairs, markers);
        }
    }

    // The runs of the range whose style a field uses, from their first to their last
    // character that is no separator.
    void GetFieldsInPara(const RangeData& range, NamePositions& pairs)
    {
        const WideString text = TBAutoPickup::GetTextContentString(fStory, range);
        UID open = kInvalidUID;  // none: unstyled text begins no run
        int32 runEnd = 0;
        PMString name;
        int32 start = -1;
        int32 end = -1;
        for (int32 i = range.Start(); i < range.End(); ++i) {
            const textchar c = text[i - range.Start()];
            UID style = open;
            int32 newEnd = runEnd;
            if (i >= runEnd) {
                style = fRuns.StyleAt(i, newEnd);
                if (style == open) runEnd = newEnd;
            }
            if (style != open) {
                if (!name.IsEmpty()) pairs.emplace_back(name, RangeData(start, end));
                if (IsSeparator(c)) {
                    name.Clear();
                    open = kInvalidUID;
                    start = end = runEnd = -1;
                } else {
                    start = i;
                    end = i + 1;
                    runEnd = newEnd;
                    open = style;
                    const PMString styleName = fRuns.NameOf(style);
                    ITBFieldDefinition* field =
                        styleName.IsEmpty() ? nullptr : FindFieldByCharStyleSheet(fDefinitions, styleName);
                    name = field ? field->GetName() : PMString();
                }
            }
            if (start != -1 && !IsSeparator(c)) end = i + 1;
        }
        if (!name.IsEmpty() && end - start > 1) pairs.emplace_back(name, RangeData(start, end));
    }

    // The markers of one record's runs: only when a key field was among them and exactly one
    // record has their values.
    void Transform(NamePositions pairs, TBAutoPickupMarkers& markers)
    {
        if (fDebug) fDebug->SuperLog(ITBDebugUtils::kLogNormal, "Starting new record list\r\n");
        TBPickupRecordCandidates& candidates = fCandidates;
        candidates.Restart();
        bool keyUsed = false;
        std::vector<bool> usable(pairs.size(), true);
        for (size_t p = 0; p < pairs.size(); ++p) {
            auto& [name, range] = pairs[p];
            ITBFieldDefinition* definition = fDefinitions->GetByName(name);
            if (!definition) {
                usable[p] = false;
                continue;
            }
            const PMString value = TBAutoPickup::GetTextContentString(fStory, range);
            if (definition->GetType() == ITBFieldDefinition::kNumeric) {
                int32 start = range.Start();
                int32 end = range.End();
                while (start < end && !IsDigit(fStory->GetChar(start))) ++start;
                while (end > start && !IsDigit(fStory->GetChar(end - 1))) --end;
                // A run without a digit keeps no range to mark.
                if (start >= end) usable[p] = false;
                else range = RangeData(start, end);
            }
            if (definition->IsKeyField()) {
                keyUsed = true;
                if (fDebug)
                    fDebug->SuperLog(ITBDebugUtils::kLogNormal, "Filtering record list for field '%s' by value '%s'\r\n",
                                     definition->GetName().GetUTF8String().c_str(), value.GetUTF8String().c_str());
                candidates.Narrow(fDefinitions->GetIndexByName(name), value);
            }
        }
        if (!keyUsed || candidates.Size() != 1) return;
        ITBRecord* record = candidates.Get().front();
        for (size_t p = pairs.size(); p-- > 0;) {
            if (!usable[p] || !TBAutoPickup::MayBecomeField(fStory, pairs[p].second, fMarkerMap)) continue;
            ITBField* field = record->GetFieldByName(pairs[p].first);
            markers.push_back({pairs[p].second.Start(), record->GetUniqueIdentifier(), pairs[p].first,
                               ITBTagBoundsAttrData::eFieldStart, record, field});
            markers.push_back({pairs[p].second.End(), record->GetUniqueIdentifier(), pairs[p].first,
                               ITBTagBoundsAttrData::eFieldEnd, record, field});
        }
    }

    ITBProject* fProject;
    ITextModel* fStory;
    TBAutoPickupStyleRuns fRuns;
    // The story's markers before the pickup: it adds its own only once every paragraph is read.
    TBStoryMarkerMap fMarkerMap;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
    InterfacePtr<ITBRecordList> fRecords;
    // The records by their key values, gathered once for every paragraph and row.
    TBPickupRecordCandidates fCandidates;
    ITBDebugUtils* fDebug = nullptr;
};

}  // namespace

ErrorCode TBAutoPickup::Pickup_CHARSTYLES(ITBProject* project, ITextModel* story, const RangeData& range)
{
    CharStylePickup pickup(project, story);
    if (!pickup.Usable()) return kSuccess;
    TBAutoPickupMarkers markers;
    pickup.ProcessTextRange(range, markers);
    return ApplyMarkers(story, project, markers) == 0 ? kSuccess : kFailure;
}
