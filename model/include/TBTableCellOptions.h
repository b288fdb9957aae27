#pragma once
// How one cell of a populated table merges with its neighbours, and the field that names its
// cell style: a value copied with the cell's formatting.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class TBTableCellOptions {
public:
    // With the cell beside (horizontal) or below (vertical): never, when the texts match, or
    // when the texts match and are not white space only.
    enum eMergeOption : int32 { eDontMerge = 0, eIfContentMatches = 1, eMergeIfPopulatedContentMatches = 2 };

    eMergeOption GetVerticalMergeOption() const { return fVertical; }
    void SetVerticalMergeOption(eMergeOption option) { fVertical = option; }
    eMergeOption GetHorizontalMergeOption() const { return fHorizontal; }
    void SetHorizontalMergeOption(eMergeOption option) { fHorizontal = option; }
    const PMString& GetCellStyleFieldName() const { return fCellStyleField; }
    void SetCellStyleFieldName(const PMString& name) { fCellStyleField = name; }

    friend bool operator==(const TBTableCellOptions&, const TBTableCellOptions&) = default;

private:
    eMergeOption fVertical = eDontMerge;
    eMergeOption fHorizontal = eDontMerge;
    PMString fCellStyleField;
};
