#pragma once
// A record panel row that shows one slice of an image preview: an image taller than a row
// takes as many rows as it needs, each showing the slice at its depth into the image. It
// stands with the other panel table rows because the table control that draws the record
// panel's table tells these rows apart as well.

#include "TBTableRow.h"

class TBUIImageSliceRow : public TBTableRow {
public:
    static constexpr int8 kImageSliceRow = 16;

    // `slice` 0 is the image's first row.
    explicit TBUIImageSliceRow(int32 slice) : fSlice(slice) { SetRowType(kImageSliceRow); }

    int32 GetSlice() const { return fSlice; }

    // Whether the row is such a slice, and which one (0 for any other row).
    static bool16 IsImageRowSlice(const TBTableRow* row) { return row && row->GetRowType() == kImageSliceRow; }
    static int32 GetImageRowSlice(const TBTableRow* row)
    {
        return IsImageRowSlice(row) ? static_cast<const TBUIImageSliceRow*>(row)->fSlice : 0;
    }

private:
    int32 fSlice;
};
