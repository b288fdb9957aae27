#pragma once
// One row of the grouping dialog's levels list: a level of the working copy as it was when
// the list was built, or an empty row (no field) above and below the levels.

#include "ITBDSVGroupOptions.h"
#include "TBTwistableTableRow.h"
#include "base/PMString.h"

class TBUIGroupOptionsRow : public TBTwistableTableRow {
public:
    TBUIGroupOptionsRow() = default;
    TBUIGroupOptionsRow(const PMString& field, const PMString& display, const PMString& sort, int16 ascending,
                        int32 levelIndex, const ITBDSVGroupOptions::GroupCriteria& criteria, int16 locked)
        : fField(field), fDisplay(display), fSort(sort), fLevelIndex(levelIndex), fAscending(ascending),
          fCriteria(criteria), fLocked(locked)
    {
        // Field names are never looked up in the string tables.
        fField.SetTranslatable(kFalse);
        fDisplay.SetTranslatable(kFalse);
        fSort.SetTranslatable(kFalse);
    }

    const PMString& GetField() const { return fField; }
    const PMString& GetDisplay() const { return fDisplay; }
    const PMString& GetSort() const { return fSort; }
    void SetDisplay(const PMString& display)
    {
        fDisplay = display;
        fDisplay.SetTranslatable(kFalse);
    }
    void SetSort(const PMString& sort)
    {
        fSort = sort;
        fSort.SetTranslatable(kFalse);
    }
    int16 GetAscending() const { return fAscending; }
    void SetAscending(int16 ascending) { fAscending = ascending; }
    int32 GetLevelIndex() const { return fLevelIndex; }
    int16 IsLocked() const { return fLocked; }
    void SetLocked(int16 locked) { fLocked = locked; }
    const ITBDSVGroupOptions::GroupCriteria& GetLevelCriteria() const { return fCriteria; }

private:
    PMString fField;
    PMString fDisplay;
    PMString fSort;
    int32 fLevelIndex = 0;
    int16 fAscending = 0;
    ITBDSVGroupOptions::GroupCriteria fCriteria;
    int16 fLocked = 0;
};
