#include "TBUIDragDropObserver.h"

#include "ITBField.h"
#include "ITBProjectProductField.h"
#include "ITBSelectionSuite.h"
#include "ITBUIDragState.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/ErrorUtils.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/ILayoutControlData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "user/ModifierKeys.h"

REGISTER_IMPLEMENTATION(TBUIDragDropObserver, kTBUIDragDropObserverImpl)

TBUIDragDropObserver::TBUIDragDropObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBUIDRAGDROPOBSERVER) {}

TBUIDragDropObserver::~TBUIDragDropObserver()
{
    AutoDetach();
}

void TBUIDragDropObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->AttachObserver(this, IID_IDRAGDROPSTATEPROTOCOL, GetAttachIID());
}

void TBUIDragDropObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->DetachObserver(this, IID_IDRAGDROPSTATEPROTOCOL, GetAttachIID());
}

void TBUIDragDropObserver::Update(MessageID message, ISubject*, PMIID, void* changedBy)
{
    auto* controller = static_cast<IDragDropController*>(changedBy);
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    const int32 code = state ? state->GetCurrentDragSource() : ITBUIDragState::kNoDragSource;
    if (code == ITBUIDragState::kDragRows || IsOptionAltKeyPressed() || message != kDragStateChangedMessage ||
        !controller)
        return;
    // Only a drop the host carried out into a document: the target took the drag's data in,
    // and the drop was not rolled back.
    InterfacePtr<ILayoutControlData> layout(controller->GetTarget(), IID_ILAYOUTCONTROLDATA);
    if (!controller->GetTargetHandler() || !layout || !layout->GetDocument() ||
        ErrorUtils::PMGetGlobalErrorCode() != kSuccess)
        return;
    if (code == ITBUIDragState::kDragRecordPanelField || code == ITBUIDragState::kDragColumnField)
        InsertDroppedField(code);
}

void TBUIDragDropObserver::InsertDroppedField(int32 code)
{
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    TBUIDraggedField* dragged = state ? state->GetCurrentDraggedField() : nullptr;
    Utils<ISelectionUtils> selection;
    if (!dragged || !selection) return;
    InterfacePtr<ITBSelectionSuite> suite(
        static_cast<ITBSelectionSuite*>(selection->QueryActiveSuite(IID_ITBSELECTIONSUITE)));
    if (!suite) return;
    const ITBProjectProductField* reference = dragged->fReference;
    if (code == ITBUIDragState::kDragRecordPanelField) {
        if (!reference || !suite->CanInsertProduct()) return;
        // What went wrong is the suite's to tell; the observer adds nothing to it.
        PMString message;
        suite->InsertProduct(reference->GetProject(), reference->GetProduct(), reference->GetField(), PMString(),
                             message);
        return;
    }
    if (!suite->CanInsertFieldSpecifier()) return;
    ITBFieldDefinition* definition = dragged->fDefinition;
    if (!definition && reference && reference->GetField()) definition = reference->GetField()->GetFieldDefinition();
    if (definition) suite->InsertFieldSpecifier(definition);
}
