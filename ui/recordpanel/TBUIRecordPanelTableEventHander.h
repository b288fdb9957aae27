#pragma once
// The mouse over the record panel's table: a press selects the row under it (a picture
// field's row together with its image rows), drags the divider of the name column, picks one
// image of a strip, and starts the drag of a field, a record or an image towards the layout;
// a right press opens "TBUIRightClickPanelMenu" on what was clicked; the wheel scrolls. Every
// click and double click is told on the table's subject for the panel's observer.
//
// The divider follows the mouse in a loop of its own that drops only the mouse moves that
// wait meanwhile: a key typed or a click made during the drag reaches its widget after it.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "ui/DVControlEventHandler.h"

class ITBField;
class ITBProject;
class ITBRecord;
class ITBTableController;
class TBTableRow;

class TBUIRecordPanelTableEventHander : public DVControlEventHandler {
public:
    explicit TBUIRecordPanelTableEventHander(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    // The host goes on with its own handling of the press.
    bool16 LButtonDn(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

    void HandleClick(IEvent* event, bool16 doubleClick);
    // Whether the press was on the divider and became its drag.
    bool16 TrackDivider(IEvent* event, int32 x);
    // The image rows of the picture field whose row or image row is at `*rowIndex`; the
    // index becomes the field's own row.
    void CollectImageRows(ITBTableController* model, int32* rowIndex, K2Vector<TBTableRow*>& rows) const;
    bool16 DragImageField(IEvent* event);
    bool16 DragField(IEvent* event);
    // The record and field (borrowed) of the first selected row, or the first row's record
    // when none is selected.
    bool16 GetClickedField(ITBRecord** record, ITBField** field) const;
    // The same in `model`: the first selected field row's, or with none selected the first
    // row's record (no field); false when there is neither.
    static bool16 GetCurrentField(ITBTableController* model, ITBRecord** record, ITBField** field);
    // The data source the panel shows, one reference; nil without one.
    ITBProject* QueryPanelProject() const;
};
