#pragma once
// The cell component of an opened field in a panel table: the rows of a tabular field or
// the pictures of an image field, laid out in the field's column under its record. The
// component rows of an expanded record row hold it; the table control asks it where its
// cells lie and what the user hit.

#include "ITBRefCountedObject.h"
#include "ITBTabularData.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class IEvent;
class IGraphicsPort;
class ITBField;
class ITBRecord;
class ITBTableController;
class ITBUITableController;

class ITBTableComponent : public ITBRefCountedObject {
public:
    // What GetComponentType answers. Only a tabular component's cells can be selected.
    enum eComponentType : int16 { kImageStrip = 0, kTabular = 1 };

    virtual int16 GetComponentType() const = 0;
    // The field's column is one of the panel's fixed header columns.
    virtual bool16 IsPartOfPanelFixedHeader(ITBTableController* table) const = 0;
    virtual void SelectAllCells(int16 select) = 0;
    // A click at `point` (panel coordinates) on the user-interface controller `ui` of
    // `table`; `prepareDrag` when a drag may follow. True when it hit something of the
    // component's. `event` may be nil.
    virtual bool16 Click(IEvent* event, ITBUITableController* ui, ITBTableController* table, const PMPoint& point,
                         int16 prepareDrag) = 0;
    virtual bool16 DoubleClick(IEvent* event, ITBUITableController* ui, ITBTableController* table,
                               const PMPoint& point) = 0;
    // Whether a cell (or its resize band) meets `area`, in panel coordinates.
    virtual bool16 HitTest(ITBTableController* table, const PMRect& area) = 0;
    virtual bool16 HitTestResizeArea(ITBTableController* table, const PMRect& area) = 0;
    // The cells meeting `area`: into `cells` when given, otherwise they become the
    // selection. True when any cell was met.
    virtual bool16 RangeSelection(ITBTableController* table, const PMRect& area,
                                  K2Vector<ITBTabularData::ICell*>* cells) = 0;
    // 0 when there is no tool tip.
    virtual int16 GetToolTipText(ITBTableController* table, const PMRect& area, PMString& text) = 0;
    virtual void ClearSelection() = 0;
    // Borrowed; nil for pictures.
    virtual ITBTabularData* GetTabularData() const = 0;
    virtual ITBRecord* GetRecord() const = 0;
    virtual ITBField* GetField() const = 0;

    // The component's layout: the field it shows, how many panel rows and table columns
    // it spans, one row's height, and the rectangle it was given to draw in.
    virtual const PMString& GetFieldName() const = 0;
    virtual int32 GetRowCount() const = 0;
    virtual int32 GetColumnCount() const = 0;
    virtual int32 GetRowHeight() const = 0;
    virtual const PMRect& GetDrawRect() const = 0;
    virtual void SetDrawRect(const PMRect& rect) = 0;
    // The draw rectangle moved to where the field's column lies in the panel now; `fixed`
    // (when given) tells whether that column is a fixed header column.
    virtual PMRect GetAdjustedDrawRect(ITBTableController* table, int16* fixed) const = 0;

    // Drawing a table: whether its cells start one row lower, under a header line, and where
    // the cell at (row, column) lies in `drawRect`. False for a cell with no place of its own.
    virtual bool16 GetTopOffset() const = 0;
    virtual bool16 GetXY(int32 row, int32 column, PMReal& x, PMReal& y, PMReal& width,
                         const PMRect& drawRect) const = 0;
    // Drawing pictures: how many there are, which one is the field's selected one, and one
    // of them drawn into `cell` (`highlighted` draws its outline strong).
    virtual int32 GetImageCount() const = 0;
    virtual int32 GetSelectedImageIndex() const = 0;
    virtual void DrawImage(int32 index, IGraphicsPort* port, const PMRect& cell, int16 highlighted,
                           int16 withOverlays) const = 0;
};
