/*
 * Handles drags over and drops onto the rules table and the rule set table, with IsRulesTable
 * telling which one this is. CouldAcceptTypes keeps a reference to the source's table controller,
 * DoDragWithin turns the pointer into fDropRow and a marker, and ProcessDragDropCommand acts on
 * these two. A rule set table takes rules into a set; a rules table moves one of its own rules or
 * takes page items as a rule's content. Leaving or dropping gives the source reference back.
 */
#include "TBUIFormattingRulesDropTarget.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBMoveProductSprite.h"
#include "TBRefCountedList.h"
#include "TBUIDropTargetSprite.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "TBUIRulesMessage.h"
#include "TBUISpriteKinds.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/CursorSpec.h"
#include "ui/IControlView.h"
#include "ui/ICursorMgr.h"
#include "ui/IListBoxController.h"
#include "user/CAlert.h"

#include <cmath>
#include <string_view>
#include <unordered_set>

REGISTER_IMPLEMENTATION(TBUIFormattingRulesDropTarget, kTBUIFormattingRulesDropTargetImpl)

namespace {

// These codes must equal the ones the drag source promises, since the flavour word alone tells a
// rule drag from a rule set drag.
constexpr PMFlavor kRulesDropRuleFlavor = MakeFlavor("TBRf");
constexpr PMFlavor kRulesDropRuleSetFlavor = MakeFlavor("TBRs");
// Covers both row markers, so one call removes whichever is there. The whole-table highlight has
// its own kind and survives that.
constexpr int32 kRulesDropMarkers = TBUISpriteKind::kMoveProduct | TBUISpriteKind::kDropTarget;
constexpr int32 kRulesDropCursorDefault = 370;
constexpr int32 kRulesDropCursorRefused = 372;
constexpr int32 kRulesDropCursorAccepted = 373;

InterfacePtr<ITBTableController> RulesDropModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
}

// Returns a reference that the caller must own; the callers here put it straight into an
// InterfacePtr.
IDocument* RulesDropQueryFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return layout ? layout->QueryFrontDocument() : nullptr;
}

PMFlavor RulesDropWordOf(const IPMUnknown* boss)
{
    // A null source or one without a holder gives kNoFlavor, which matches neither table flavour.
    InterfacePtr<IFlavorHolder> holder(boss, IID_IFLAVORHOLDER);
    return holder ? holder->GetDragFlavor() : kNoFlavor;
}

// Whether the front document keeps its rules itself (no rule folder).
bool RulesDropFrontHasNoRuleFolder()
{
    InterfacePtr<IDocument> document(RulesDropQueryFrontDocument());
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    return sets && sets->GetSetName().empty();
}

// Accepts null, so callers can pass the result of a failed lookup without testing it.
bool RulesDropIsSnippet(const ITBRuleData* rule)
{
    return rule && (rule->GetType() == ITBRuleData::eSnippet || rule->GetType() == ITBRuleData::eSnippetJavascript);
}

DragDropTargetResponse RulesDropAccept()
{
    return DragDropTargetResponse{DragDropTargetResponse::kCopy, kNoFlavor};
}

void RulesDropShow(const PMString& message)
{
    // An empty message opens no alert.
    if (!message.empty()) CAlert::ErrorAlert(message);
}

}  // namespace

TBUIFormattingRulesDropTarget::~TBUIFormattingRulesDropTarget()
{
    ForgetSource();
}

// Gives back the one reference taken in CouldAcceptTypes. The pointer is cleared too, so a second
// call, such as the destructor's after a finished drop, does nothing.
void TBUIFormattingRulesDropTarget::ForgetSource() const
{
    if (fSourceTableController) fSourceTableController->Release();
    fSourceTableController = nullptr;
}

bool16 TBUIFormattingRulesDropTarget::IsRulesTable() const
{
    InterfacePtr<IBoolData> role(this, IID_ITBUIRULESTABLEROLE);
    // A missing role counts as false, so the widget is then treated as the rule set table.
    return role && role->Get() ? kTrue : kFalse;
}

// The rule set table takes only rules. The rules table takes rules when the document keeps them
// itself, refuses rule sets, and lets everything else go on to the page item test.
DragDropTargetResponse TBUIFormattingRulesDropTarget::CouldAcceptTypes(DataObjectIterator* items,
                                                                      const IDragDropSource* source,
                                                                      IDragDropController*) const
{
    // The new reference is taken before the old one is released, so a repeated query for the same
    // table never lets its count fall to zero in between.
    auto* model = source ? static_cast<ITBTableController*>(source->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
    ForgetSource();
    fSourceTableController = model;
    const PMFlavor word = RulesDropWordOf(source);
    if (!IsRulesTable()) return word == kRulesDropRuleFlavor ? RulesDropAccept() : kWontAcceptTargetResponse;
    if (word == kRulesDropRuleFlavor && RulesDropFrontHasNoRuleFolder()) return RulesDropAccept();
    if (word == kRulesDropRuleSetFlavor) return kWontAcceptTargetResponse;
    // A list box's items are not page items of a layout, whatever it offers.
    InterfacePtr<IListBoxController> listBox(source, IID_ILISTBOXCONTROLLER);
    if (listBox || !items || !items->DataExists(kPageItemFlavor)) return kWontAcceptTargetResponse;
    return items->FlavorExistsWithPriorityInAllObjects(kPageItemFlavor);
}

// The highlight stays for as long as the drag is over the table; DoDragLeave or
// ProcessDragDropCommand removes it by its kind.
void TBUIFormattingRulesDropTarget::DoDragEnter(const PMPoint&)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller) return;
    model->SetOverlaySprite(new TBUIDropTargetSprite2(controller), TBUISpriteKind::kWholeTableDropTarget);
    controller->ForceRedraw(nullptr, kTrue);
}

// Expects a point in view coordinates and tells whether the table scrolled. It does not redraw,
// which is left to the caller.
bool16 TBUIFormattingRulesDropTarget::ScrollNear(const PMPoint& point)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    int32 dx = 0;
    int32 dy = 0;
    // The horizontal directions are masked out, so these tables scroll only up and down. That is
    // also why ScrollBy below gets WidgetID(0) for one bar and a real ID for the other.
    const int32 directions = controller->GetAutoScrollDirections(point, &dx, &dy) &
                             ~(ITBUITableController::kLeft | ITBUITableController::kRight);
    if (!directions) return kFalse;
    const WidgetID bar =
        IsRulesTable() ? kTBUIRulesPanelRulesScrollBarWidgetID : kTBUIRulesPanelRuleSetScrollBarWidgetID;
    return controller->ScrollBy(directions, &dx, &dy, WidgetID(0), bar, kFalse);
}

int32 TBUIFormattingRulesDropTarget::AutoScroll(const PMPoint& where)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller) return 0;
    // The pointer comes in global coordinates and must be converted before it is compared with the
    // table's edges.
    if (ScrollNear(view->GlobalToView(where))) controller->ForceRedraw(nullptr, kTrue);
    return 0;
}

// Works out the row under the pointer and, only when it changed, chooses a new marker and cursor.
// fDropRow is what the drop uses later, as the drop ignores its own point.
void TBUIFormattingRulesDropTarget::DoDragWithin(const PMPoint& where)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    // The height test protects the division below from zero.
    if (!view || !model || !controller || model->GetCellHeight() <= 0) return;
    const PMPoint point = view->GlobalToView(where);
    const bool16 scrolled = ScrollNear(point);
    // With a header of 20, cells of 20 and top row 5, a pointer at y 65.7 gives (65 - 20) / 20 =
    // 2, plus 5 is row 7.
    const int32 row = (static_cast<int32>(std::trunc(ToDouble(point.Y()))) - model->GetHeaderHeight()) /
                          model->GetCellHeight() +
                      model->GetViewTopRow();
    // On the same row the marker and cursor still hold; a redraw is needed only when scrolling
    // moved the rows.
    if (row == fDropRow) {
        if (scrolled) controller->ForceRedraw(nullptr, kTrue);
        return;
    }
    // Reset for every new row, so a refusal on one row does not carry over to the next.
    fAcceptable = kTrue;
    ITBTableSprite* sprite = nullptr;
    if (IsRulesTable()) {
        // Asks for the same interface on this widget as CouldAcceptTypes did on the source, so
        // equal pointers mean the drag began in this very table.
        InterfacePtr<ITBTableController> own(this, IID_ITBTABLECONTROLLER);
        if (fSourceTableController && fSourceTableController == own.get()) {
            // A drag inside the table is a reorder, so the marker shows a place between rows and
            // not a row as target.
            if (row >= 0 && RulesDropFrontHasNoRuleFolder()) sprite = new TBMoveProductSprite(controller, row);
        } else if (InterfacePtr<IDocument> document(RulesDropQueryFrontDocument()); document) {
            auto* target = TBUIFormattingRulesGenericRow::From(model->GetRow(row));
            InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
            // Without a row under the pointer there is no marker and the cursor stays accepting:
            // DropPageItems then makes a new rule.
            if (target && rules) {
                InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString(target->fName), nullptr, nullptr));
                // Only a snippet rule takes page items as its content.
                if (RulesDropIsSnippet(rule))
                    sprite = new TBUIDropTargetSprite(controller, row);
                else
                    fAcceptable = kFalse;
            }
        }
    } else if (row > 0) {
        // The marker belongs to the gap above this row, and DropIntoRuleSet takes the row before
        // it: a marker at row 3 adds to row 2. Row 0 has no row before it and shows none.
        sprite = new TBMoveProductSprite(controller, row);
    }
    // Must follow the choice above, because the cursor is picked from fAcceptable.
    DoDragSetCursor();
    if (sprite) {
        // Painted once: the marker stays on screen until the table is next drawn.
        model->SetOverlaySprite(sprite, kRulesDropMarkers);
        controller->ForceRedraw(nullptr, kTrue);
        model->RemoveSprites(kRulesDropMarkers);
    } else {
        // The old marker has to go before the redraw, or it would be painted again.
        model->RemoveSprites(kRulesDropMarkers);
        controller->ForceRedraw(nullptr, kTrue);
    }
    const int32 count = model->GetNumberOfRows();
    // A pointer far below the rows counts as one past the last. With 4 rows, row 9 is kept as 4,
    // and DropIntoRuleSet then takes row 3, the last one.
    fDropRow = row > count ? count : row;
}

void TBUIFormattingRulesDropTarget::DoDragSetCursor()
{
    if (ICursorMgr* cursors = GetCursorMgr())
        cursors->SetCursor(
            CursorSpec{fAcceptable ? kRulesDropCursorAccepted : kRulesDropCursorRefused, kDefaultCursor.fPlugin});
}

// Puts everything back to its starting state, so the next drag to enter begins without a row, a
// source or a refusal.
void TBUIFormattingRulesDropTarget::DoDragLeave()
{
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (model) model->RemoveSprites(TBUISpriteKind::kWholeTableDropTarget);
    if (controller) controller->ForceRedraw(nullptr, kTrue);
    ForgetSource();
    fDropRow = -1;
    fAcceptable = kTrue;
    if (ICursorMgr* cursors = GetCursorMgr())
        cursors->SetCursor(CursorSpec{kRulesDropCursorDefault, kDefaultCursor.fPlugin});
}

// Returns the result of the chosen drop to the host. The row comes from the last DoDragWithin, not
// from the point passed here.
ErrorCode TBUIFormattingRulesDropTarget::ProcessDragDropCommand(IDragDropController* controller, const PMPoint&,
                                                                const DragDropTargetResponse&)
{
    // The whole-table highlight goes with the drop, whatever it does.
    if (InterfacePtr<ITBTableController> model(RulesDropModel(this)); model)
        model->RemoveSprites(TBUISpriteKind::kWholeTableDropTarget);
    ErrorCode result = kSuccess;
    if (!IsRulesTable()) {
        result = DropIntoRuleSet();
    } else {
        bool16 handled = kFalse;
        result = DropReorder(handled);
        // Runs only when the drop was no reorder; the result of DropReorder is then thrown away. A
        // move that was tried and failed counts as handled, so page items are not tried after it.
        if (!handled) result = DropPageItems(controller);
    }
    // Has to come last, since DropIntoRuleSet and DropReorder read the selected rows from the
    // source table.
    ForgetSource();
    return result;
}

// Builds the set's new order with each name once. Without an anchor the dragged names lead:
// current A B with dragged C A gives C A B. With an anchor they follow it: current A B C D,
// dragged D, anchor B gives A B D C.
K2Vector<WideString> TBUIFormattingRulesDropTarget::MergeIntoRuleSet(const K2Vector<WideString>& current,
                                                                      const K2Vector<WideString>& dragged,
                                                                      const WideString* anchor)
{
    K2Vector<WideString> merged;
    merged.reserve(current.size() + dragged.size());
    // Views of the names in the two lists, which outlive the merge.
    std::unordered_set<std::u16string_view> taken;
    taken.reserve(current.size() + dragged.size());
    auto add = [&](const WideString& name) {
        // insert reports whether the name was new, so the first place a name gets is the one it
        // keeps.
        if (taken.insert(std::u16string_view(name.Units())).second) merged.push_back(name);
    };
    if (!anchor) {
        for (const WideString& name : dragged) add(name);
        for (const WideString& name : current) add(name);
        return merged;
    }
    for (const WideString& name : current) {
        add(name);
        if (name == *anchor)
            for (const WideString& each : dragged) add(each);
    }
    // Adds something only when the anchor was not in the current list; the dragged names then go
    // to the end. Otherwise they are all taken already.
    for (const WideString& name : dragged) add(name);
    return merged;
}

// Reads the names of the selected source rows, finds the set and the place from fDropRow, and
// writes the set's whole rule list back in its merged order.
ErrorCode TBUIFormattingRulesDropTarget::DropIntoRuleSet()
{
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    InterfacePtr<IDocument> document(RulesDropQueryFrontDocument());
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!model || !document || !fSourceTableController || !sets) return 1;
    TBRefCountedList<TBTableRow> selected;
    fSourceTableController->GetSelectedRows(selected, nullptr, nullptr, -1);
    K2Vector<WideString> dragged;
    dragged.reserve(static_cast<size_t>(selected.Length()));
    for (int32 i = 0; i < selected.Length(); ++i)
        if (auto* row = TBUIFormattingRulesGenericRow::From(selected.GetAt(i))) dragged.push_back(row->fName);

    // Dropped above the first row, the first row is the target.
    auto* target = TBUIFormattingRulesGenericRow::From(fDropRow >= 1 ? model->GetRow(fDropRow - 1) : nullptr);
    if (!target) target = TBUIFormattingRulesGenericRow::From(fDropRow >= 0 ? model->GetRow(fDropRow) : nullptr);
    // Ends the drop when there is no row at all, for example while fDropRow is still -1.
    if (!target) return 1;
    WideString set;
    WideString anchor;
    if (target->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow) {
        set = target->fName;
    } else if (target->fRowKind == TBUIFormattingRulesGenericRow::kRuleInSetRow) {
        // The cast relies on the row kind tested just above; only a rule row inside a set carries
        // the name of its set.
        set = static_cast<TBUIFormattingRulesRuleInSetRow*>(target)->fRuleSetName;
        anchor = target->fName;
    } else {
        return 1;
    }
    K2Vector<WideString> current;
    sets->GetRules(set, current, nullptr);
    // The anchor is passed only for a drop on a rule. A drop on the set's own row passes null,
    // which puts the dragged rules at the head of the set.
    const K2Vector<WideString> list = MergeIntoRuleSet(
        current, dragged, target->fRowKind == TBUIFormattingRulesGenericRow::kRuleInSetRow ? &anchor : nullptr);
    PMString message;
    if (sets->UpdateRuleSet(set, list, message) != kSuccess) RulesDropShow(message);
    return kSuccess;
}

// While handled stays kFalse the caller goes on to DropPageItems, so each return before the move
// means that this drop is not a reorder.
ErrorCode TBUIFormattingRulesDropTarget::DropReorder(bool16& handled)
{
    handled = kFalse;
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    InterfacePtr<ITBTableController> own(this, IID_ITBTABLECONTROLLER);
    if (!model || !fSourceTableController || fSourceTableController != own.get()) return kFailure;
    InterfacePtr<IDocument> document(RulesDropQueryFrontDocument());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    // Rules are moved only when they are embedded in the document.
    if (!rules || !rules->EmbedInDocument()) return kFailure;
    TBRefCountedList<TBTableRow> selected;
    fSourceTableController->GetSelectedRows(selected, nullptr, nullptr, -1);
    if (selected.Length() == 0) return kFailure;

    // Stays empty when there is no row at fDropRow, as with a drop below the last rule, and is
    // handed to the move command like that.
    UIDRef before;
    if (auto* target = TBUIFormattingRulesGenericRow::From(fDropRow >= 0 ? model->GetRow(fDropRow) : nullptr)) {
        if (target->fRowKind != TBUIFormattingRulesGenericRow::kRuleRow) return kFailure;
        before = rules->P_GetRuleUIDRef(target->fName);
    }
    // Only the first selected rule moves.
    auto* first = TBUIFormattingRulesGenericRow::From(selected.GetAt(0));
    if (!first || first->fRowKind != TBUIFormattingRulesGenericRow::kRuleRow) return kFailure;
    const UIDRef moved = rules->P_GetRuleUIDRef(first->fName);
    // A rule dropped on itself has nowhere to go, so no command is run.
    if (moved == before) return kFailure;
    // Set before the command, so that a failure below is still reported as the result of a
    // reorder.
    handled = kTrue;
    const ErrorCode result = rules->ProcessMoveRuleBeforeCmd(moved, before);
    if (result != kSuccess) {
        // The command's failure is the drop's: the user hears why, the host takes it back.
        PMString message = ErrorUtils::PMGetErrorString(result);
        // Stands in when the error code has no text of its own, so the alert is not blank.
        if (message.empty()) message = PMString("0x53500kTBUIMoveRuleFailedKey");
        message.Translate();
        CAlert::ErrorAlert(message);
    }
    return result;
}

// With a rule under the drop, the items replace that rule's content; without one, they become a
// new rule. Cancelling or failing returns 1.
ErrorCode TBUIFormattingRulesDropTarget::DropPageItems(IDragDropController* controller)
{
    // InternalizeDrag has to succeed first, as the target handler's scrap is read for the items
    // right after it.
    if (!controller || controller->InternalizeDrag(kPageItemFlavor) != kSuccess) return 1;
    IDataExchangeHandler* handler = controller->GetTargetHandler();
    const UIDList items = handler ? handler->GetScrap().fItems : UIDList();
    if (items.IsEmpty() || !items[0].IsValid()) return 1;
    IDataBase* db = items.GetDataBase();
    // The document is the one that holds the internalized items, found through the root of their
    // database, and not the front document as in the other drops.
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBTableController> model(RulesDropModel(this));
    if (!rules || !model) return 1;

    PMString message;
    if (auto* target = TBUIFormattingRulesGenericRow::From(fDropRow >= 0 ? model->GetRow(fDropRow) : nullptr)) {
        InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString(target->fName), &message, nullptr));
        // The same test as in DoDragWithin, so a row that showed the refusing cursor also refuses
        // the drop.
        if (!RulesDropIsSnippet(rule)) return 1;
        if (!rules->EmbedInDocument()) {
            // A rule folder's file is rewritten in place, past any undo: the user says so first.
            const PMString question =
                TBUIRulesMessage("0x53500kTBUIReplaceRuleContentQuestionKey", PMString(target->fName));
            // Button 1 is "Yes" and also the default; any other answer ends the drop before the
            // rule is touched.
            if (CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) !=
                1)
                return 1;
        }
        // The rule lookup above was given this string as well. Emptied here, it can only hold what
        // the assignment reports, which the fallback text depends on.
        message.clear();
        if (rules->AssignPageItemsToRule(rule, items, message)) return kSuccess;
        if (message.empty())
            message = TBUIRulesMessage("0x53500kTBUIAssignPageItemsFailedKey", PMString(target->fName));
        CAlert::ErrorAlert(message);
        return 1;
    }
    // The name is generated, so the new rule does not clash with an existing one and the user is
    // not asked for it.
    const WideString name = rules->GetNewUniqueRuleName(nullptr);
    InterfacePtr<ITBRuleData> made(rules->QueryNewRuleFromPageItems(name, items, message));
    if (!made) {
        RulesDropShow(message);
        return 1;
    }
    return kSuccess;
}
