#pragma once
// The event handler of a panel or dialog table. In a data source panel a left press selects
// rows in the gutter, opens and closes groups by their twisty, resizes, fixes, hides and
// sorts columns in the header, loads saved views from the header buttons, pages image
// previews and sweeps a marquee over the cells; elsewhere it clicks sprites and selects
// cells. The wheel scrolls the table through the two scroll bars of its panel.
//
// Column moves, the drags of rows and cells and the header sprites are reached through the
// few members under "Drags" below; every interface is queried per event and released at its
// end. The modal loops follow the mouse with the host's polling, dropping only the mouse
// moves that wait meanwhile: keys and clicks are handed on once the loop is over.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "ui/DVControlEventHandler.h"

class IControlView;
class ITBField;
class ITBRecord;
class ITBTableController;
class ITBTableSprite;
class ITBUITableController;
class TBTableRow;

class TBUITableCellEventHandler : public DVControlEventHandler {
public:
    explicit TBUITableCellEventHandler(IPMUnknown* boss);
    ~TBUITableCellEventHandler() override = default;

    bool16 LButtonDn(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;
    // The context menu of a data source panel, after the selection follows the click; a plain
    // cell click elsewhere. False when something the menu is about is missing.
    bool16 RButtonDn(IEvent* event) override;
    // Fits, inserts, reveals, places or opens the field options (TBUITableDoubleClicks.cpp).
    bool16 ButtonDblClk(IEvent* event) override;
    // Every row and every column.
    bool16 ButtonTrplClk(IEvent* event) override;

    // ---- Tracking support.
    // Drops the mouse moves waiting while a loop follows the mouse itself, with
    // fFlushingEvents raised meanwhile.
    void FlushPendingEvents();
    // The first widget of the enclosing panel that carries a data source panel's utilities
    // (borrowed), or nil.
    IControlView* FindPanelWidget() const;
    // Whether the table is one of a data source panel: found once the table sits in its
    // panel (the handler is made with the widget, before the widget is placed), then kept.
    bool16 IsInDataSourcePanel() const;

    // ---- The press.
    void CacheTableMetrics();
    PMPoint EventToWindowPoint(const PMPoint& global) const;
    // The row under the event, counted from the top visible row, and the window x.
    bool16 GetRowAndXAtEvent(IEvent* event, int32& rowOffset, int32& x) const;
    bool16 IsStartingDrag(IEvent* event) const;
    bool16 HandleTwistyClick(IEvent* event, int32 row);

    // ---- Plain (dialog) tables.
    bool16 SelectCellAtEvent(IEvent* event);

    // ---- The column header.
    bool16 TrackColumnBorder(IEvent* event);
    bool16 TrackComponentBorder(IEvent* event);
    // False only when a plain or add click did not become a column move: it then sorts.
    bool16 HandleHeaderClick(IEvent* event);
    void SortByColumn(IEvent* event, int32 column);
    bool16 HandleHeaderButtonClick(IEvent* event);
    // With the add modifier on the right border of the last fixed column: drags the
    // divider of the fixed columns. False when the press is no such drag.
    bool16 TrackHeaderDivider(IEvent* event);

    // ---- The marquee.
    bool16 TrackMarqueeSelection(IEvent* event, bool16 add, bool16 range, bool16 track);
    // Which column lies under an x and what a rectangle selects are the cell range
    // selection's (TBUICellRangeSelection), shared with the cell drag.

    // ---- Drags and cell controls (TBUITableCellEventHandlerDrags.cpp).
    // False when the press did not become a column move (the header click then sorts).
    bool16 TrackColumnRelocation(IEvent* event);
    // `point` in view coordinates (the table's own, from its top left).
    bool16 IsOverSelectedCell(const PMPoint& point);
    bool16 DragSelectedCells(IEvent* event);
    // Hands the selected rows to the table's drag starter; `asPageItems` for one row
    // dragged as the page items of its stored geometry.
    bool16 DragSelectedRows(IEvent* event, bool16 asPageItems);
    // The mark and guide of the divider drag, or nil; moved on every pass of the drag to the
    // border that would be chosen (`mark` in window coordinates, (-1, -1) for none) and the
    // pointer (view coordinates).
    ITBTableSprite* NewHeaderRelocateSprite(ITBTableController* model);
    void MoveHeaderRelocateSprite(ITBTableSprite* sprite, const PMPoint& mark, const PMPoint& pointer);
    // A press on a cell's expand control or cell component; false lets the marquee start.
    bool16 HandleCellControlClick(IEvent* event);

    // ---- Double clicks (TBUITableDoubleClicks.cpp).
    // Marks the column, opens its field's options with the other marked columns' fields,
    // and takes every mark away again once the dialog is over, however it ended.
    void OpenColumnFieldOptions(int32 column);

    // ---- Expand controls and cell components (TBUIFieldExpansion.cpp).
    // The record row under the event when it lies on the expand control of a picture or
    // tabular field's cell, with its record and the record's field of that column (borrowed;
    // each filled when asked).
    bool16 HitExpandControl(IEvent* event, TBTableRow** row, ITBRecord** record, ITBField** field);
    // The model row under the event (nil past the rows), with the x of the event in the
    // table (twice) and its y, both from the table's top left.
    TBTableRow* RowUnderPointer(IEvent* event, int32* x, int32* xCopy, int32* y);
    // Hands a click or double click on a component row to the components under the pointer;
    // true only when a component's image drag was started.
    bool16 DispatchToComponents(IEvent* event, bool16 doubleClick);
    // The image a component took the press on, dragged as page items.
    bool16 DragComponentImage(IEvent* event);

    // Raised while a press is being handled and while the event queue is drained in a
    // tracking loop: wheel events then must not move the table under the tracking code.
    static int32 fClickInProgress;
    static int16 fFlushingEvents;

private:
    // The re-enabling of dimmed columns that most presses begin with.
    void ReenableColumns(ITBTableController* model, ITBUITableController* controller);

    int32 fColumnWidthTotal = 0;
    int32 fExposedRowCount = 0;
    int32 fCellHeight = 0;
    mutable bool16 fInDataSourcePanel = kFalse;
    mutable bool16 fPanelKnown = kFalse;
};

// Scrolls the table by the event's wheel delta through the scroll bars named (a line of a
// wheel counts 16 steps across) and redraws it once when a bar moved; whether one did.
bool16 ScrollTableByWheel(ITBUITableController* controller, IEvent* event, const WidgetID& hBar, const WidgetID& vBar);

// ---- Scopes of the tracking loops, each restoring what it changed on every way out.

// Holds fClickInProgress at a value.
class ClickInProgressScope {
public:
    explicit ClickInProgressScope(int32 value);
    ~ClickInProgressScope();
    ClickInProgressScope(const ClickInProgressScope&) = delete;
    ClickInProgressScope& operator=(const ClickInProgressScope&) = delete;

private:
    int32 fSaved;
};

// One counted reference to a sprite; callers never make one from nil.
class TBUISpriteRef {
public:
    explicit TBUISpriteRef(ITBTableSprite* sprite);
    ~TBUISpriteRef();
    TBUISpriteRef(const TBUISpriteRef&) = delete;
    TBUISpriteRef& operator=(const TBUISpriteRef&) = delete;
    ITBTableSprite* Get() const { return fSprite; }

private:
    ITBTableSprite* fSprite;
};

// Raises the controller's flag that one of its owner's sprites is shown (the cell tip then
// stays quiet), and lowers it again.
class TransientSpriteShownScope {
public:
    explicit TransientSpriteShownScope(ITBUITableController* controller);
    ~TransientSpriteShownScope();
    TransientSpriteShownScope(const TransientSpriteShownScope&) = delete;
    TransientSpriteShownScope& operator=(const TransientSpriteShownScope&) = delete;

private:
    ITBUITableController* fController;
};

// A modal loop of the handler: when it ends, the keys and clicks that arrived meanwhile are
// handed to the widgets, as the host's event loop would have.
class TrackingLoopScope {
public:
    TrackingLoopScope() = default;
    ~TrackingLoopScope();
    TrackingLoopScope(const TrackingLoopScope&) = delete;
    TrackingLoopScope& operator=(const TrackingLoopScope&) = delete;
};
