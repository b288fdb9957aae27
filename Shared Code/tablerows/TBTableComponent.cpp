/*
 * Works out where a cell component lies by looking up its field name among the visible columns.
 * Columns before the header count stay in place and the others move with the scroll position. The
 * lookup is repeated on every call, so changed widths or column order take effect at once.
 */
#include "TBTableComponent.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBTableController.h"

#include "objectmodel/InterfacePtr.h"

// The pointer `leftPosition` is kept, not its value, so its target must outlive the component; it
// may be null.
TBTableComponent::TBTableComponent(const PMString& fieldName, int32 rowCount, int32 columnCount, int32 rowHeight,
                                   int32* leftPosition)
    : fRowCount(rowCount),
      fFieldName(fieldName),
      fColumnCount(columnCount),
      fRowHeight(rowHeight),
      fLeftPosition(leftPosition)
{
}

bool16 TBTableComponent::IsPartOfPanelFixedHeader(ITBTableController* table) const
{
    if (!table || fFieldName.IsEmpty()) return kFalse;
    InterfacePtr<ITBDSVFieldViewList> views(table, IID_ITBDSVFIELDVIEWLIST);
    if (!views) return kFalse;
    for (int32 i = 0; i < views->CountVisible(); ++i)
        if (views->GetNthVisible(i)->GetName() == fFieldName) return i < views->GetHeaderCount() ? kTrue : kFalse;
    return kFalse;
}

PMRect TBTableComponent::GetAdjustedDrawRect(ITBTableController* table, int16* fixed) const
{
    PMRect rect = fDrawRect;
    if (fixed) *fixed = 0;
    InterfacePtr<ITBDSVFieldViewList> views(table, IID_ITBDSVFIELDVIEWLIST);
    if (!views || !table || fFieldName.IsEmpty()) {
        if (fLeftPosition) rect.Left(*fLeftPosition);
        return rect;
    }
    int32 left = 0;
    int32 position = 0;
    int32 width = 0;
    // A field without a visible column lies after all of them, as column 0 of width 0.
    for (int32 i = 0; i < views->CountVisible(); ++i) {
        const ITBDSVFieldView* view = views->GetNthVisible(i);
        if (view->GetName() == fFieldName) {
            position = i;
            width = view->GetWidth();
            break;
        }
        left += view->GetWidth();
    }
    // With widths 100, 60 and 80, one header column and a scroll position of 30, the third field
    // starts at 160 - 30 + 40 = 170 and ends at 250.
    if (position >= views->GetHeaderCount())
        left -= table->GetViewLeftPosition();
    else if (fixed)
        *fixed = 1;
    left += kRowHeaderWidth;
    rect.Left(left);
    rect.Right(left + width);
    return rect;
}
