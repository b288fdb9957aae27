#pragma once
// The cell-selection pickup: cells whose whole text is a value of a lookup field become
// that field of its record, and their neighbours further fields of it, by a field list or
// the table's headings. Records are never created or changed. One object serves one run
// (one Pickup per table) and is released.

#include "ITBCellSelectionPickup.h"

#include "base/GridAddress.h"
#include "base/RangeData.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <unordered_map>
#include <vector>

class ITBFieldDefinition;
class ITBRecord;
class ITextModel;

class TBCellSelectionPickup : public CPMUnknown<ITBCellSelectionPickup> {
public:
    explicit TBCellSelectionPickup(IPMUnknown* boss) : CPMUnknown<ITBCellSelectionPickup>(boss) {}

    void Pickup(const PMString& lookupFieldName, const PMString& fieldNames, bool16 deleteSurroundingText,
                const PMString& prefix, const PMString& suffix, ITableModel* table, const GridArea& area,
                ITBProject* project, ITBUpdateSuite::eCellSelectionAffectType mode, bool16 synchronise,
                const PMString* script, bool16 scriptOncePerTable) override;

private:
    void CacheKeyFieldValues(ITBProject* project, const PMString& fieldName);
    bool GetColumnHeadings(ITableModel* table, std::vector<PMString>& lists) const;
    void ProcessTable(ITableModel* table, const GridArea& area);
    bool ProcessTableCell(ITableModel* table, const GridArea& area, const GridAddress& address);
    ITBRecord* FindFieldInText(ITableModel* table, const GridAddress& address, RangeData& range,
                               PMString& value) const;
    bool GetCellTextRange(ITableModel* table, const GridAddress& address, RangeData& range) const;
    bool MarkupField(ITextModel* story, const RangeData& range, ITBRecord* record, const PMString& fieldName) const;
    bool MarkCell(ITextModel* story, ITableModel* table, const GridAddress& cell, ITBRecord* record,
                  const PMString& fieldName, bool dropTrailingBullet) const;
    ITBFieldDefinition* FuzzyGetField(const PMString& text) const;
    void ReportFieldNotFound(const PMString& name);
    static bool IsOnUsableLayer(ITextModel* story, ITableModel* table, const RangeData& range);

    // Meta strings and the cell finder script (TBCellSelectionPickupScript.cpp).
    void DeleteCellContentAroundRange(ITableModel* table, const GridAddress& address, const RangeData& keep) const;
    bool InsertPrePostString(ITableModel* table, const GridAddress& address, ITBRecord* record) const;
    void RunScriptIfSpecified(ITableModel* table, const RangeData& range, const GridAddress& address,
                              ITBRecord* record);

    ITBProject* fProject = nullptr;
    ITBUpdateSuite::eCellSelectionAffectType fAffectType = ITBUpdateSuite::kAffectRows;
    PMString fKeyFieldName;
    PMString fPrefix;
    PMString fLookupFieldName;
    PMString fSuffix;
    bool16 fDeleteSurroundingText = kFalse;
    PMString fFieldNames;
    bool16 fCancelled = kFalse;
    // Lower-cased lookup values, entry i for record i. Values without blank ends are found by
    // a cell's trimmed text; the others are searched cell by cell.
    std::vector<std::u16string> fLookupValues;
    std::unordered_map<std::u16string, int32> fLookupIndex;
    std::vector<int32> fUntrimmedValues;
    PMString fScript;
    bool16 fScriptOncePerTable = kFalse;
    std::vector<int32> fScriptRunKeys;
    // A failing script is reported once per object, however many tables it runs for.
    bool fScriptFailureShown = false;
};
