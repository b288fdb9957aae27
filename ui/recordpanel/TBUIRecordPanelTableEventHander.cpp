/*
 * Turns presses, double clicks and wheel turns over the record panel's table into selection,
 * divider moves, drags and a context menu. The press handlers go through HandleClick, which finds
 * the row under the mouse and marks it selected in the table's model. That selection is the state
 * the methods share: DragField and RButtonDn read the record and field back from it through
 * GetClickedField, so HandleClick has to run before them. A picture field goes another way: its
 * reference is put on the table controller and DragImageField starts the drag.
 */
#include "TBUIRecordPanelTableEventHander.h"

#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIDragState.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUITableController.h"
#include "TBComponentRow.h"
#include "TBExpandedRecordRow.h"
#include "TBRefCountedList.h"
#include "TBUIFieldReference.h"
#include "TBUIID.h"
#include "TBUIImageCache.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelImageRow.h"
#include "TBUIRecordPanelLayout.h"
#include "TBUITableCellEventHandler.h"
#include "TBUITableDragWords.h"
#include "actions/IMenuManager.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IWidgetParent.h"
#include "ui/MouseTracking.h"
#include "ui/PendingEvents.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIRecordPanelTableEventHander, kTBUIRecordPanelTableEventHanderImpl)

namespace {

constexpr const char* kRecordPanelContextMenu = "TBUIRightClickPanelMenu";

// A table with the access interface answers through it alone: if that yields no model, the result
// is null and the table itself is not asked.
InterfacePtr<ITBTableController> QueryRecordPanelModel(const IPMUnknown* table)
{
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    if (access) return InterfacePtr<ITBTableController>(access->QueryTableController());
    return InterfacePtr<ITBTableController>(table, IID_ITBTABLECONTROLLER);
}

int32 RecordPanelWhole(const PMReal& value)
{
    return static_cast<int32>(std::floor(ToDouble(value)));
}

bool IsRecordPanelImageRow(const TBTableRow* row)
{
    return row && row->GetRowType() == TBTableRow::kImageSliceRow;
}

void RecordPanelTell(IPMUnknown* table, bool16 doubleClick, void* changedBy)
{
    InterfacePtr<ISubject> subject(table, IID_ISUBJECT);
    if (subject)
        subject->Change(doubleClick ? kTBUIRecordPanelDoubleClickMessage : kTBUIRecordPanelClickMessage,
                        IID_ITBUITABLECLICK, changedBy);
}

}  // namespace

bool16 TBUIRecordPanelTableEventHander::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    // The host's own handling of the press goes on.
    return kFalse;
}

// Takes the same path as a single press, selection and drag start included; doubleClick changes
// nothing but the message told at the end.
bool16 TBUIRecordPanelTableEventHander::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

void TBUIRecordPanelTableEventHander::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(QueryRecordPanelModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller || !event) return;
    const PMPoint local = controller->GetEventLocation(view, event);
    const int32 px = RecordPanelWhole(local.X());
    const int32 py = RecordPanelWhole(local.Y());
    // The divider comes before the row is worked out: a press that became its drag leaves the
    // selection alone and tells the subject nothing.
    if (TrackDivider(event, px)) return;
    const int32 header = model->GetHeaderHeight();
    const int32 cellHeight = model->GetCellHeight();
    if (py <= header || cellHeight <= 0) return;
    // With a header of 20, cells 18 high and row 3 at the top, a press at y 60 gives 40 / 18 = 2,
    // plus 3: row 5.
    int32 rowIndex = (py - header) / cellHeight + model->GetViewTopRow();

    // Clears the whole model, not just the rows in view, since a selected row may have been
    // scrolled away. The loop needs GetRow to give null past the last row.
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) row->SetSelected(0);
    TBTableRow* row = model->GetRow(rowIndex);
    // Component rows take the press through their own cells. The hit test gets window coordinates,
    // not the point used above, as a rectangle without extent. This branch ends without a drag and
    // without a message to the subject.
    if (row && row->GetRowType() == TBTableRow::kUncountedRow) {
        const PMPoint window = view->GlobalToWindow(event->GlobalWhere());
        const PMRect at(window.X(), window.Y(), window.X(), window.Y());
        for (TBComponentCell* cell : static_cast<TBComponentRow*>(row)->GetCells()) {
            ITBTableComponent* component = cell ? cell->GetComponent() : nullptr;
            if (!component || !component->HitTest(model, at)) continue;
            component->RangeSelection(model, at, nullptr);
            if (TBTableRow* linked = static_cast<TBComponentRow*>(row)->GetOwner()) linked->SetSelected(1);
        }
        controller->ForceRedraw(nullptr, kTrue);
        return;
    }

    bool fieldClick = true;
    // Below the last row there is no row: nothing is selected, fieldClick stays true, and
    // DragField then takes the first row's record as a whole.
    if (row) {
        row->SetSelected(1);
        const bool clickedImage = IsRecordPanelImageRow(row);
        // A field row followed by image rows is a picture field: it goes with its images.
        TBTableRow* images = clickedImage ? row : model->GetRow(rowIndex + 1);
        if (IsRecordPanelImageRow(images)) {
            fieldClick = false;
            auto* clicked = static_cast<TBUIRecordPanelImageRow*>(images);
            TBUIFieldReference reference(clicked->GetProject(), clicked->GetRecord(), clicked->GetField(), PMString());
            K2Vector<TBTableRow*> collected;
            // CollectImageRows has to start on an image row, so a press on the field's own row
            // moves one down. With the field at 4 and images at 5 to 7, presses on 4 and on 6 both
            // end with fieldRow 4 and rows 5, 6 and 7 collected.
            int32 fieldRow = clickedImage ? rowIndex : rowIndex + 1;
            CollectImageRows(model, &fieldRow, collected);
            for (TBTableRow* each : collected) each->SetSelected(1);
            if (TBTableRow* own = model->GetRow(fieldRow)) own->SetSelected(1);

            if (clickedImage && collected.size() > 1) {
                const TBUIRecordPanelLayout::ImageStrip strip = TBUIRecordPanelLayout::GetImageStrip();
                auto* owner = static_cast<TBUIRecordPanelImageRow*>(collected[0]);
                const int32 perStrip = clicked->GetImagesPerLine();
                const int32 first = (clicked->GetLineIndex() / strip.fLinesPerStrip) * perStrip;
                const int32 relX = px - gRecordPanelNameWidth;
                const int32 previews = static_cast<int32>(owner->GetImageCaches().size());
                for (int32 i = first; i < first + perStrip && i < previews; ++i) {
                    const int32 left = (i - first) * strip.fPreviewSize;
                    // Going on with that strip and a preview size of 70, x 150 right of the
                    // divider passes images 3 and 4 and hits 5 (140 to 209), which becomes
                    // GETIMAGE(6). A press in the name column makes relX negative and leaves the
                    // reference on the whole field.
                    if (relX < left || relX >= left + strip.fPreviewSize) continue;
                    PMString command("GETIMAGE(", PMString::kDontTranslateDuringCall);
                    command.AppendNumber(i + 1);
                    command.Append(")");
                    reference =
                        TBUIFieldReference(clicked->GetProject(), clicked->GetRecord(), clicked->GetField(), command);
                    break;
                }
            }
            for (TBTableRow* each : collected) each->Release();
            // DragImageField gets just the event, so the reference has to be on the controller
            // before it is called.
            controller->SetClickedField(reference);
            DragImageField(event);
        }
    }
    controller->ForceRedraw(nullptr, kTrue);
    if (fieldClick) DragField(event);
    RecordPanelTell(this, doubleClick, this);
}

bool16 TBUIRecordPanelTableEventHander::TrackDivider(IEvent* event, int32 x)
{
    if (!TBUIRecordPanelLayout::IsOnDivider(x)) return kFalse;
    bool16 patient = kFalse;
    if (!IsUserStartingDrag(event, patient)) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    const int32 startWidth = gRecordPanelNameWidth;
    // The new width is worked out from the start of the drag, not from the last step, so rounding
    // cannot pile up. A start width of 120 and an anchor of 400 give 150 with the mouse at 430.
    const int32 anchor = RecordPanelWhole(event->GlobalWhere().X());
    PMPoint last(-1, -1);
    // The drag's start already moved the mouse: the first pass follows it.
    do {
        // Only the moves go: the loop follows the mouse itself, and a key typed meanwhile
        // reaches its widget once the drag is over.
        PendingEvents::DiscardMouseMoves();
        const PMPoint where = GetGlobalMouseLocation();
        // In a do loop this jumps to the button test, so a resting mouse causes no redraws and
        // letting go still ends the loop.
        if (where == last) continue;
        last = where;
        TBUIRecordPanelLayout::SetNameWidth(startWidth + RecordPanelWhole(where.X()) - anchor);
        if (controller) controller->ForceRedraw(nullptr, kTrue);
    } while (IsMouseButtonDown());
    PendingEvents::DispatchAll();
    return kTrue;
}

// The caller owns one reference on each row added to `rows` and must release it.
void TBUIRecordPanelTableEventHander::CollectImageRows(ITBTableController* model, int32* rowIndex,
                                                       K2Vector<TBTableRow*>& rows) const
{
    int32 index = *rowIndex;
    while (index > 0 && IsRecordPanelImageRow(model->GetRow(index - 1))) --index;
    // The row above the first image row is the picture field's own.
    *rowIndex = index - 1;
    for (TBTableRow* row = model->GetRow(index); IsRecordPanelImageRow(row); row = model->GetRow(++index)) {
        row->AddRef();
        rows.push_back(row);
    }
}

bool16 TBUIRecordPanelTableEventHander::DragImageField(IEvent* event)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder) return kFalse;
    holder->SetDragFlavor(TBUITableDragWords::kImage, 0);
    bool16 dragged = kFalse;
    {
        const TBUIDragSourceScope code(ITBUIDragState::kDragPageItems);
        InterfacePtr<IEventHandler> starter(this, IID_ITBUIDRAGSTARTER);
        dragged = starter ? starter->LButtonDn(event) : kFalse;
    }
    // The next drag of the widget starts from page items again.
    holder->SetDragFlavor(kPageItemFlavor, 0);
    return dragged;
}

bool16 TBUIRecordPanelTableEventHander::DragField(IEvent* event)
{
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    if (!GetClickedField(&record, &field)) return kFalse;
    InterfacePtr<ITBProject> project(QueryPanelProject());
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!project || !holder) return kFalse;
    // Declared before the scope that points at it, so it is destroyed after it. The pointer is
    // good for this call alone and must not be kept by whoever reads it.
    const TBUIFieldReference reference(project, record, field, PMString());
    holder->SetDragFlavor(TBUITableDragWords::kField, 0);
    TBUIDraggedFieldScope dragged(field ? field->GetFieldDefinition() : nullptr);
    dragged.GetField().fReference = &reference;
    const TBUIDragSourceScope code(ITBUIDragState::kDragRecordPanelField);
    InterfacePtr<IEventHandler> starter(this, IID_ITBUIDRAGSTARTER);
    return starter ? starter->LButtonDn(event) : kFalse;
}

bool16 TBUIRecordPanelTableEventHander::GetClickedField(ITBRecord** record, ITBField** field) const
{
    InterfacePtr<ITBTableController> model(QueryRecordPanelModel(this));
    return GetCurrentField(model, record, field);
}

bool16 TBUIRecordPanelTableEventHander::GetCurrentField(ITBTableController* model, ITBRecord** record, ITBField** field)
{
    *record = nullptr;
    *field = nullptr;
    if (!model) return kFalse;
    TBRefCountedList<TBTableRow> selected;
    model->GetSelectedRows(selected, nullptr, nullptr, -1);
    if (selected.Length() == 0) {
        // Below the rows the whole record goes.
        TBUIRecordPanelFieldRow* first = TBUIRecordPanelFieldRow::From(model->GetRow(0));
        if (!first) return kFalse;
        *record = first->GetRecord();
        // kTrue with a null field stands for the whole record, which is why DragField and
        // RButtonDn test the field before asking for its definition.
        return *record ? kTrue : kFalse;
    }
    TBUIRecordPanelFieldRow* row = TBUIRecordPanelFieldRow::From(selected.GetAt(0));
    if (!row) return kFalse;
    *record = row->GetRecord();
    *field = row->GetField();
    return *record ? kTrue : kFalse;
}

// Finds the project by the name a parent widget carries as its string. A missing widget, workspace
// or manager and an empty name all come out as null at the one test below.
ITBProject* TBUIRecordPanelTableEventHander::QueryPanelProject() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IStringData> name(parent ? static_cast<IStringData*>(parent->QueryParentFor(IID_ISTRINGDATA))
                                          : nullptr);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!name || !projects || name->Get().IsEmpty()) return nullptr;
    return projects->QueryProjectByName(name->Get(), 1);
}

bool16 TBUIRecordPanelTableEventHander::RButtonDn(IEvent* event)
{
    // The press selects first, so the menu acts on the row under the mouse. HandleClick copes with
    // a null event itself, which is why the test can come after it.
    HandleClick(event, kFalse);
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    if (!event || !GetClickedField(&record, &field)) return kTrue;
    InterfacePtr<ITBProject> project(QueryPanelProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBUIRightMouseMenuContext> context(this, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    if (!project || !definitions || !context) return kTrue;
    // Emptied before it is filled, so nothing of an earlier menu is left. It sits on the same
    // object the menu is given below and has to be complete before the menu opens.
    context->Reset();
    context->SetProject(project);
    context->SetRecord(record);
    context->SetField(field);
    context->SetFieldDefinition(field ? field->GetFieldDefinition() : nullptr);
    context->SetFieldDefinitionList(definitions);
    // The record panel shows no data source view.
    context->SetViewRef(UIDRef());

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (menus)
        menus->PopUpMenu(PMString(kRecordPanelContextMenu, PMString::kDontTranslateDuringCall), event->GlobalWhere(),
                         this);
    return kTrue;
}

// Reports the event as handled whether or not the table moved.
bool16 TBUIRecordPanelTableEventHander::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!event || !controller) return kFalse;
    ScrollTableByWheel(controller, event, kTBUIRecordPanelHitScrollBarWidgetID, kTBUIRecordPanelTableScrollBarWidgetID);
    return kTrue;
}
