/*
 * Collects the pickup settings from the dialog's widgets and hands them to one of two workers. The
 * project is reached from the dialog's stored view reference through ITBDSVUtils, and nothing
 * happens without it. ApplyDialogFields prefers the active selection's update suite and turns to
 * the text utilities with the front document just when that suite is absent or can't do the
 * pickup.
 */
#include "TBUITableCellPickupDialogController.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBTextUtils.h"
#include "ITBUIUtils.h"
#include "ITBUpdateSuite.h"
#include "TBUIID.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"

REGISTER_IMPLEMENTATION(TBUITableCellPickupDialogController, kTBUITableCellPickupDialogControllerImpl)

namespace {

constexpr WidgetID kCellPickupAffect{0xe5420};

// The text is marked untranslatable, so that an entry that happens to match a string key is passed
// on as typed.
PMString CellPickupText(ITBUIUtils* utils, uint32 widget)
{
    PMString text = utils->GetText(WidgetID(widget));
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

void TBUITableCellPickupDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const int32 affect = utils->GetSelectedIndex(kCellPickupAffect);
    // An index outside 0 to 6 is replaced by entry 0; a valid one, such as 4, is left as the
    // widget has it.
    if (affect < 0 || affect > 6) utils->SelectIndex(kCellPickupAffect, 0, kTrue, kFalse);
}

WidgetID TBUITableCellPickupDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

void TBUITableCellPickupDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    const UIDRef view = reference ? reference->Get() : UIDRef();
    InterfacePtr<ITBDSVUtils> dsvUtils(view.GetDataBase() ? view : UIDRef::gNull, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(dsvUtils ? dsvUtils->QueryProject() : nullptr);
    if (!utils || !project) return;
    const PMString match = CellPickupText(utils, 0xe5421);
    const PMString place = CellPickupText(utils, 0xe5422);
    const bool16 remove = utils->IsChecked(WidgetID(0xe541c));
    const PMString start = CellPickupText(utils, 0xe541d);
    const PMString end = CellPickupText(utils, 0xe541f);
    PMString script = CellPickupText(utils, 0xa428e);
    const bool16 oncePerTable = utils->IsChecked(WidgetID(0xa4294));
    int32 affect = utils->GetSelectedIndex(kCellPickupAffect);
    // The index is cast straight to eCellSelectionAffectType, so it is bounded again here: with no
    // entry selected, -1 becomes 0.
    if (affect < 0 || affect > 6) affect = 0;
    const auto mode = static_cast<ITBUpdateSuite::eCellSelectionAffectType>(affect);

    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBUpdateSuite> suite(selection ? selection->QueryActiveSuite<ITBUpdateSuite>() : nullptr);
    // The suite call takes neither the script nor the once-per-table flag; both matter only to the
    // document-wide search below.
    if (suite && suite->CanDoCellSelectionPickup()) {
        suite->DoCellSelectionPickup(project, place, match, remove, start, end, mode);
        return;
    }
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    Utils<ITBTextUtils> text;
    if (!front || !text) return;
    text->DoCellFinder(::GetUIDRef(front.get()), project, place, match, remove ? 1 : 0, start, end, mode, &script,
                       oncePerTable ? 1 : 0);
}
