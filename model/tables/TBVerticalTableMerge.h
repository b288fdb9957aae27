#pragma once
// The vertical merge of planned areas of a table (see ITBVerticalTableMerge). The steps the
// operations are made of are static, so that they can be checked one by one.

#include "ITBVerticalTableMerge.h"
#include "objectmodel/CPMUnknown.h"

class TBVerticalTableMerge : public CPMUnknown<ITBVerticalTableMerge> {
public:
    explicit TBVerticalTableMerge(IPMUnknown* boss) : CPMUnknown<ITBVerticalTableMerge>(boss) {}

    int32 SpecialVerticalTableMerge(ITableModel* table, const K2Vector<GridArea>& areas, bool16 groupColumnsOnly,
                                    PMString* error) const override;
    int32 NormalVerticalMerge(ITableModel* table, K2Vector<GridArea>& areas, PMString* error) const override;
    TBError DoPageContrainedVerticalTableMergeForStory(const UIDRef& story, const RangeData& range) const override;

    // The rows of the area that merging it leaves without a cell of their own, which the
    // host deletes; ascending.
    static void DetermineRowsThatWillBeDeletedByMerge(ITableModel* table, const GridArea& area,
                                                      K2Vector<int32>& deleted);
    // Moves the areas [first, last) for the deleted rows (numbered as before the merge).
    static void AdjustRowRangesBasedOnDeletedRows(const K2Vector<int32>& deleted, GridArea* first, GridArea* last);
    // Whether row 0 of the area's left column reads "keepmergedcellstogether".
    static bool16 SpecialVerticalTableMerge_AnyColumnsExcluded(ITableModel* table, const GridArea& area);
    // The zero-based columns of the label's "grouping" elements, ascending; none without a
    // "<tbscript>" element. A label that is no XML throws TBError 0x5356c.
    static void GetSpecialMergeGroupColumns(ITableModel* table, K2Vector<int32>& columns);
    // Cuts every area at the bottoms of the areas covering its top row in the nearest
    // constraining column to its left (a group column, or any when there are none).
    static void MergesToTheRightCantBeDeeperThanThoseToTheLeft(const K2Vector<GridArea>& input,
                                                                 K2Vector<GridArea>& output,
                                                                 const K2Vector<int32>& groupColumns);

private:
    static void PreProcessUnrestrictedMerges(ITableModel* table, K2Vector<GridArea>& work);
};
