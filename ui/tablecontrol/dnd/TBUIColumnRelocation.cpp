/*
 * Runs a header drag from the press to the release in one modal loop, then turns the last divider
 * passed into a column move. TrackColumnRelocation sets up a ghost sprite and a scope that
 * restores the table, polls the pointer while the button is down, and keeps the landing place in a
 * single target value. After the release it either glides the ghost back or calls MoveColumn,
 * rebuilds the columns and selects them again by name. MoveColumn does not depend on the drag and
 * can be called with two indexes alone.
 */
#include "TBUIColumnRelocation.h"

#include "ITBCommands.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBUIColumnHeaderSprite.h"
#include "TBUITableDrags.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ICursorMgr.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"
#include "ui/PendingEvents.h"

#include <cmath>
#include <vector>

namespace {

// A landing place is the index of the column to land after, so both special values are negative:
// -1 is the divider left of column 0, and -2 can never be mistaken for a divider.
constexpr int32 kNoMove = -2;
constexpr int32 kBeforeFirst = -1;
constexpr int32 kHeaderCellHeight = 20;
constexpr CursorSpec kMoveCursor{276, kHostPluginID};
constexpr int32 kMoveCursorPriority = 3;

int32 TruncatedPosition(const PMReal& value)
{
    return static_cast<int32>(std::trunc(ToDouble(value)));
}

// Everything the drag changed for its time, put back however the drag ends.
class RelocationScope {
public:
    // Holds plain pointers, so the model and the controller must outlive the scope; in
    // TrackColumnRelocation their InterfacePtrs are declared before it.
    RelocationScope(ITBTableController* model, ITBUITableController* controller, int32 column)
        : fModel(model), fController(controller), fColumn(column)
    {
        InterfacePtr<ICursorMgr> cursors(GetExecutionContextSession(), IID_ICURSORMGR);
        if (cursors) fCursorToken = cursors->AcquireModalCursor(kMoveCursor, kMoveCursorPriority);
    }
    ~RelocationScope()
    {
        InterfacePtr<ICursorMgr> cursors(GetExecutionContextSession(), IID_ICURSORMGR);
        // A token of 0 means that no cursor was acquired, so there is none to give back.
        if (cursors && fCursorToken) cursors->ReleaseModalCursor(fCursorToken);
        fModel->RemoveSprites(TBUIColumnHeaderSprite::kKind);
        fModel->SetColumnEnabled(fColumn, kTrue);
        // The redraw comes last, so that it already shows the table without the ghost and with the
        // column enabled.
        fController->ForceRedraw(nullptr, kTrue);
    }
    RelocationScope(const RelocationScope&) = delete;
    RelocationScope& operator=(const RelocationScope&) = delete;

private:
    ITBTableController* fModel;
    ITBUITableController* fController;
    int32 fColumn;
    int32 fCursorToken = 0;
};

// The sprite held for the drag beside the model's own reference.
class SpriteRef {
public:
    // This reference pairs with the Release in the destructor; a copy would release once too
    // often, which is why copying is deleted. The sprite thus stays alive when the model drops its
    // own reference in RemoveSprites.
    explicit SpriteRef(TBUIColumnHeaderSprite* sprite) : fSprite(sprite) { fSprite->AddRef(); }
    ~SpriteRef() { fSprite->Release(); }
    SpriteRef(const SpriteRef&) = delete;
    SpriteRef& operator=(const SpriteRef&) = delete;
    TBUIColumnHeaderSprite* operator->() const { return fSprite; }
    TBUIColumnHeaderSprite* get() const { return fSprite; }

private:
    TBUIColumnHeaderSprite* fSprite;
};

// Names survive a move where indexes do not: when B of A B C D goes after D, its index changes
// from 1 to 3. Columns without a field view are skipped.
std::vector<PMString> SelectedColumnNames(ITBTableController* model, ITBDSVFieldViewList* views)
{
    std::vector<PMString> names;
    for (int32 column : model->GetSelectedColumns())
        if (ITBDSVFieldView* view = views->GetNthVisible(column)) names.push_back(view->GetName());
    return names;
}

// Replaces the whole selection; a name that no longer has a column is dropped.
void SelectColumnsByName(ITBTableController* model, const std::vector<PMString>& names)
{
    K2Vector<int32> columns;
    for (const PMString& name : names)
        if (const int32 index = model->GetColumnIndex(name); index >= 0) columns.push_back(index);
    model->SetSelectedColumns(columns);
}

}  // namespace

bool16 TBUIColumnRelocation::MoveColumn(IPMUnknown* table, int32 moved, int32 after)
{
    InterfacePtr<ITBPanelUtils> panel(table, IID_ITBPANELUTILS);
    Utils<ITBCommands> commands;
    if (!panel || !commands || moved < 0 || after < kBeforeFirst || moved == after) return kFalse;
    // The list edited below belongs to this command, so returning before ProcessCommand abandons
    // the edits with it.
    InterfacePtr<ICommand> command(commands->QueryTBDSVDirtyFieldViewListCmd(panel->GetDSVUIDRef(), nullptr));
    InterfacePtr<ITBDSVFieldViewList> list(command, IID_ITBDSVFIELDVIEWLIST);
    if (!list) return kFalse;
    ITBDSVFieldView* column = list->GetNthVisible(moved);
    if (!column) return kFalse;
    if (after == kBeforeFirst) {
        // Both steps on the one command's list: undoing it can never leave the column half way.
        ITBDSVFieldView* first = list->GetNthVisible(0);
        if (!first || first == column) return kFalse;
        // The list can only place one view after another, so reaching the front takes two moves.
        // Bringing C to the front of A B C gives A C B, then A goes after C: C A B.
        list->Move(column, first);
        list->Move(first, column);
    } else {
        ITBDSVFieldView* target = list->GetNthVisible(after);
        if (!target || target == column) return kFalse;
        list->Move(column, target);
    }
    return commands->ProcessCommand(command) == kSuccess ? kTrue : kFalse;
}

bool16 TBUIColumnRelocation::TrackColumnRelocation(IPMUnknown* table, IEvent* press)
{
    bool16 patient = kTrue;
    // Decided before anything is looked up or changed, so a plain click leaves the table as it
    // was.
    if (!press || !IsUserStartingDrag(press, patient)) return kFalse;
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBPanelUtils> panel(table, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    InterfacePtr<IControlView> view(table, IID_ICONTROLVIEW);
    // The panel needs no test of its own: views can only be set when the panel was found.
    if (!model || !controller || !views || !view) return kFalse;

    // Where the content's origin lies in the window. It is subtracted to get view positions for
    // the hit and scroll arithmetic and added back for the sprite, which is placed in window
    // coordinates.
    const PMPoint origin = view->GetContentToWindowTransform().Transform(PMPoint(0, 0));
    const PMPoint click = view->GlobalToWindow(press->GlobalWhere()) - origin;
    // The draggable header cells are the lowest 20 units of the header. With a header height of 50
    // they start at 30, and a press at y = 37 gives a grabDY of 7.
    const int32 headerRowTop = model->GetHeaderHeight() - kHeaderCellHeight;
    const int32 grabDY = TruncatedPosition(click.Y()) - headerRowTop;
    int32 column = -1;
    if (!controller->HitTestGlobal(press->GlobalWhere(), ITBUITableController::kTBUIHitHeaderColumn, &column))
        return kTrue;
    ITBDSVFieldView* fieldView = views->GetNthVisible(column);
    if (!fieldView) return kFalse;
    // A field drag takes over the press here, before the column is disabled or a sprite exists, so
    // nothing has to be restored.
    if (TBUITableDrags::DragColumnField(table, press, fieldView)) return kTrue;

    const bool autoScroll = column >= views->GetHeaderCount();
    int32 target = kNoMove;
    SpriteRef sprite(new TBUIColumnHeaderSprite(model, fieldView));
    model->SetColumnEnabled(column, kFalse);
    // Declared after the sprite reference, so it is destroyed first: the model lets go of the
    // sprite while the reference still holds it. Every return from here on goes through its
    // cleanup.
    const RelocationScope scope(model, controller, column);
    controller->ForceRedraw(nullptr, kTrue);
    model->SetOverlaySprite(sprite.get(), TBUIColumnHeaderSprite::kKind);
    sprite->SetMark(PMPoint(-1, -1));
    controller->ClearImageSprites();
    int32 grabbedColumn = 0;
    int32 grabbedLeft = 0;
    // The distance from the column's left edge to the press; subtracting it later keeps the ghost
    // under the pointer at the spot where it was grabbed.
    const int32 grabDX = model->ColumnInfoFromXPosition(TruncatedPosition(click.X()), &grabbedColumn, &grabbedLeft);

    PMPoint lastPoint(0, 0);
    while (IsMouseButtonDown()) {
        // The pointer is followed here; what else the user did waits for after the drag.
        PendingEvents::DiscardMouseMoves();
        bool16 scrolled = kFalse;
        const PMPoint global = GetGlobalMouseLocation();
        PMPoint p = view->GlobalToWindow(global) - origin;
        if (autoScroll) {
            int32 dx = 0;
            int32 dy = 0;
            int32 directions = controller->GetAutoScrollDirections(p, &dx, &dy);
            // Vertical directions are masked out, so moving the pointer above or below the table
            // does not scroll the rows.
            directions &= ~(ITBUITableController::kUp | ITBUITableController::kDown);
            if (directions)
                scrolled = controller->ScrollBy(directions, &dx, &dy, ITBUITableController::kHorizontalScrollBarID,
                                                ITBUITableController::kVerticalScrollBarID, kFalse);
        }
        int32 border = 0;
        // Asked after the scroll, so the dividers are hit where they now stand. Both dividers of
        // the dragged column mean no move: for column 2 these are 1 and 2, while 3 lands it after
        // column 3. For column 0 the left divider is -1, so it is never sent to the front. Between
        // dividers the target keeps its last value, so the release need not be on a divider.
        if (controller->HitTestGlobal(global, ITBUITableController::kTBUIHitColumnDivider, &border))
            target = border == column || border == column - 1 ? kNoMove : border;
        int32 x = 0;
        int32 width = 0;
        // The mark is hidden during a pass that scrolled and comes back on the next pass that does
        // not.
        if (target == kNoMove || scrolled)
            sprite->SetMark(PMPoint(-1, -1));
        else if (target == kBeforeFirst) {
            if (controller->ColumnInfoFromColumnNumber(0, &x, &width))
                sprite->SetMark(PMPoint(origin.X() + x, origin.Y() + headerRowTop));
        } else if (controller->ColumnInfoFromColumnNumber(target, &x, &width))
            sprite->SetMark(PMPoint(origin.X() + x + width, origin.Y() + headerRowTop));
        p = PMPoint(p.X() - grabDX, p.Y() - grabDY);
        sprite->SetPosition(p + origin);
        // A pointer at rest causes no redraw unless the table scrolled beneath it.
        if (scrolled || p != lastPoint) controller->ForceRedraw(nullptr, kTrue);
        lastPoint = p;
    }

    if (target == kNoMove) {
        int32 x = 0;
        int32 width = 0;
        // When the column's place cannot be found there is no glide, and the scope's cleanup
        // removes the ghost at once.
        if (controller->ColumnInfoFromColumnNumber(column, &x, &width)) {
            sprite->SetMark(PMPoint(origin.X() + x, origin.Y() + headerRowTop));
            sprite->SetSnapBackSteps(kGlidePasses);
            // A redraw that does not reach the sprite (a hidden control) counts too.
            for (int32 pass = 0; pass < kGlidePasses && sprite->GetSnapBackSteps() > 0; ++pass)
                controller->ForceRedraw(nullptr, kTrue);
        }
        return kTrue;
    }
    // The names must be read before the move, while the indexes still fit the view list, and
    // looked up again only after RebuildColumns has given the model its new order.
    const std::vector<PMString> selected = SelectedColumnNames(model, views);
    MoveColumn(table, column, target);
    InterfacePtr<ITBDSVUtils> utils(panel->QueryDSVUtils());
    if (utils) utils->RebuildColumns();
    SelectColumnsByName(model, selected);
    return kTrue;
}
