/*
 * Reacts to the end of a drag by finishing what the drop began. AutoAttach subscribes to the drag
 * state protocol on the boss's subject, and Update then filters each notification down to a drop
 * that reached a document without an error. What was dragged is not part of the message: it is
 * read from the shared ITBUIDragState, and it decides whether InsertDroppedField or
 * PopulateDroppedItems takes over. Both work on the current selection rather than on a position,
 * so they rely on the drop having left that selection in place.
 */
#include "TBUIDragDropObserver.h"

#include "ITBDSVUtilities.h"
#include "ITBField.h"
#include "ITBLibraryUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProjectHighLevel.h"
#include "ITBTextUtils.h"
#include "TBRefCountedPtr.h"
#include "ITBProjectProductField.h"
#include "ITBSelectionSuite.h"
#include "ITBUIDragState.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/ErrorUtils.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/ILibraryAssetDragData.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "libraries/ILibrary.h"
#include "selection/IScrapSuite.h"
#include "user/CAlert.h"
#include "drawing/ILayoutControlData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "user/ModifierKeys.h"

REGISTER_IMPLEMENTATION(TBUIDragDropObserver, kTBUIDragDropObserverImpl)

namespace {

// Without a drag state the answer is kNoDragSource, which Update does not turn away: such a drag
// can still reach PopulateDroppedItems, where its library decides.
int32 CurrentDragSource()
{
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    return state ? state->GetCurrentDragSource() : ITBUIDragState::kNoDragSource;
}

}  // namespace

TBUIDragDropObserver::TBUIDragDropObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBUIDRAGDROPOBSERVER) {}

TBUIDragDropObserver::~TBUIDragDropObserver()
{
    // The subject must not be left with a pointer to an observer that is gone.
    AutoDetach();
}

void TBUIDragDropObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // AutoDetach has to name the same protocol and attach IID as here, or the two calls no longer
    // form a pair.
    if (subject) subject->AttachObserver(this, IID_IDRAGDROPSTATEPROTOCOL, GetAttachIID());
}

void TBUIDragDropObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->DetachObserver(this, IID_IDRAGDROPSTATEPROTOCOL, GetAttachIID());
}

void TBUIDragDropObserver::Update(MessageID message, ISubject*, PMIID, void* changedBy)
{
    // The cast is unchecked and comes before the message is known, so the pointer may be used only
    // after the test below has confirmed both the message and a non-null controller.
    auto* controller = static_cast<IDragDropController*>(changedBy);
    const int32 code = CurrentDragSource();
    if (code == ITBUIDragState::kDragRows || IsOptionAltKeyPressed() || message != kDragStateChangedMessage ||
        !controller)
        return;
    // Only a drop the host carried out into a document: the target took the drag's data in,
    // and the drop was not rolled back.
    InterfacePtr<ILayoutControlData> layout(controller->GetTarget(), IID_ILAYOUTCONTROLDATA);
    // The error code is global, so it has to be read before this class makes changes of its own
    // that could set it.
    if (!controller->GetTargetHandler() || !layout || !layout->GetDocument() ||
        ErrorUtils::PMGetGlobalErrorCode() != kSuccess)
        return;
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    const bool fieldDrag = code == ITBUIDragState::kDragRecordPanelField || code == ITBUIDragState::kDragColumnField;
    // A field drag that has no dragged field recorded is not dropped here; it falls through to
    // PopulateDroppedItems and is judged by its source handler like the rest.
    if (fieldDrag && state && state->GetCurrentDraggedField()) {
        InsertDroppedField(code);
        return;
    }
    PopulateDroppedItems(controller, code);
}

bool16 TBUIDragDropObserver::IsRelationalDataSource(const UIDRef& projectRef)
{
    InterfacePtr<ITBProjectHighLevel> project(projectRef, IID_ITBPROJECTHIGHLEVEL);
    // A reference that gives no project counts as not relational. One sub-project is enough: a
    // count of 0 gives false, 1 gives true.
    return project && project->CountSubProjects() >= 1;
}

void TBUIDragDropObserver::PopulateDroppedItems(IDragDropController* controller, int32 code)
{
    // Only page items a library drag put down: the source handler says which library.
    InterfacePtr<ILibraryAssetDragData> dragged(controller->GetSourceHandler(), IID_ILIBRARYASSETDRAGDATA);
    ILibrary* library = dragged ? dragged->GetLibrary() : nullptr;
    if (!library) return;
    Utils<ITBLibraryUtils> libraries;
    // A kDragPageItems drag may come from whichever library its handler names. For other sources
    // the library itself must be recognised, and without the library utility that cannot be shown,
    // so the drop is left alone.
    if (code != ITBUIDragState::kDragPageItems && (!libraries || libraries->GetOvtarLibrary(library) != 1)) return;
    // The asset is asked for as the host's own finishing of a library drop does; the
    // population needs only the placed items.
    (void)dragged->GetAsset();

    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (!suite || suite->CanPopulatePageItems() != kTrue) return;
    UIDRef projectRef, viewRef;
    Utils<ITBDSVUtilities> views;
    // projectRef is filled in by this call, so the relational test and the population below must
    // come after it.
    ITBProductGroupWrapper* made = views ? views->QueryProductGroupWrapper(projectRef, viewRef, 1) : nullptr;
    // Holds the wrapper until the function returns, which keeps the raw pointer `made` usable in
    // the last call.
    const TBRefCountedPtr<ITBProductGroupWrapper> wrapper(made, kFalse);
    // Only null or not null is tested further down; both texts lead to the same clearing of the
    // selection.
    const char* refusal = nullptr;
    if (!made) {
        CAlert::ErrorAlert(PMString("0x53500kTBSelectedAnItemInfoKey"));
        refusal = "none";
    } else if (IsRelationalDataSource(projectRef) && suite->HasRuleOrRuleSetBoxes()) {
        CAlert::InformationAlert(PMString("0x53500kTBFormattingRulesDoNotSupportRelational"));
        refusal = "relational";
    }
    if (refusal) {
        // The dropped items are the selection: cleared, the page is as it was before the drop.
        InterfacePtr<IScrapSuite> scrap(text->QueryScrapSuite());
        // `text` needs no second test here, because a suite could only have been obtained through
        // it.
        if (scrap && scrap->CanClear()) scrap->Clear();
        return;
    }
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // With no front document the items stay as they landed, unpopulated.
    if (!front) return;
    suite->NewPopulatePageItems(projectRef, made);
}

void TBUIDragDropObserver::InsertDroppedField(int32 code)
{
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    TBUIDraggedField* dragged = state ? state->GetCurrentDraggedField() : nullptr;
    Utils<ISelectionUtils> selection;
    // The state is queried again here, so the dragged field is tested again instead of relying on
    // Update's earlier look.
    if (!dragged || !selection) return;
    InterfacePtr<ITBSelectionSuite> suite(
        static_cast<ITBSelectionSuite*>(selection->QueryActiveSuite(IID_ITBSELECTIONSUITE)));
    if (!suite) return;
    const ITBProjectProductField* reference = dragged->fReference;
    if (code == ITBUIDragState::kDragRecordPanelField) {
        // A record field needs a reference, since project, product and field all come from it. A
        // column field may do without one if it carries its own definition.
        if (!reference || !suite->CanInsertProduct()) return;
        // What went wrong is the suite's to tell; the observer adds nothing to it.
        PMString message;
        suite->InsertProduct(reference->GetProject(), reference->GetProduct(), reference->GetField(), PMString(),
                             message);
        return;
    }
    if (!suite->CanInsertFieldSpecifier()) return;
    ITBFieldDefinition* definition = dragged->fDefinition;
    // The definition carried by the drag takes precedence; the referenced field's definition is
    // only the fallback. If neither exists, nothing is inserted.
    if (!definition && reference && reference->GetField()) definition = reference->GetField()->GetFieldDefinition();
    if (definition) suite->InsertFieldSpecifier(definition);
}
