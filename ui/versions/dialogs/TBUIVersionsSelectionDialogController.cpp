#include "TBUIVersionsSelectionDialogController.h"

#include "ContainerData.h"
#include "ITBLayoutUtils.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionSelectionRow.h"
#include "TBUIVersionsPanelObserver.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITriStateControlData.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIVersionsSelectionDialogController, kTBUIVersionsSelectionDialogControllerImpl)

namespace {

IControlView* VersionsSelectionWidget(IPMUnknown* dialog, const WidgetID& id)
{
    InterfacePtr<IPanelControlData> panel(dialog, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id, 9999) : nullptr;
}

bool VersionsSelectionRadioOn(IPMUnknown* dialog, const WidgetID& id)
{
    InterfacePtr<ITriStateControlData> state(VersionsSelectionWidget(dialog, id), IID_ITRISTATECONTROLDATA);
    return state && state->GetState() == ITriStateControlData::kSelected;
}

void VersionsSelectionSetRadio(IPMUnknown* dialog, const WidgetID& id, bool on)
{
    InterfacePtr<ITriStateControlData> state(VersionsSelectionWidget(dialog, id), IID_ITRISTATECONTROLDATA);
    if (state) state->SetState(on ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected, kTrue, kTrue);
}

const UIDList* VersionsSelectionFrames(IPMUnknown* dialog)
{
    InterfacePtr<IUIDListData> frames(dialog, IID_IUIDLISTDATA);
    return frames ? frames->Get() : nullptr;
}

PMString VersionsSelectionFlag(bool ticked)
{
    return PMString(ticked ? "true" : "false", PMString::kDontTranslateDuringCall);
}

}  // namespace

int32 TBUIVersionsSelectionDialogController::GetSelectedOption(IPMUnknown* dialog)
{
    InterfacePtr<IDialogController> controller(dialog, IID_IDIALOGCONTROLLER);
    if (!controller) return -1;
    if (VersionsSelectionRadioOn(dialog, kTBUIVersionsSelectionCopyToWidgetID)) return 2;
    if (VersionsSelectionRadioOn(dialog, kTBUIVersionsSelectionMoveToWidgetID)) return 1;
    return -1;
}

void TBUIVersionsSelectionDialogController::InitializeOption(IPMUnknown* dialog)
{
    InterfacePtr<IDialogController> controller(dialog, IID_IDIALOGCONTROLLER);
    if (!controller) return;
    bool copy = true;
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    const UIDList* frames = VersionsSelectionFrames(dialog);
    if (versions && frames)
        for (int32 i = 0; i < frames->Length(); ++i) {
            ContainerData* container = versions->FindContainer(frames->GetRef(i));
            ContainerAction* first = container ? container->GetAction(0) : nullptr;
            if (!first) continue;
            if (first->GetKind() == ContainerAction::kMoveTo) copy = false;
            if (first->GetKind() == ContainerAction::kCopyTo) copy = true;
        }
    VersionsSelectionSetRadio(dialog, kTBUIVersionsSelectionCopyToWidgetID, copy);
    VersionsSelectionSetRadio(dialog, kTBUIVersionsSelectionMoveToWidgetID, !copy);
}

K2Vector<PMString> TBUIVersionsSelectionDialogController::CollectExistingTargets(IPMUnknown* dialog, int32 kind)
{
    K2Vector<PMString> targets;
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    const UIDList* frames = VersionsSelectionFrames(dialog);
    if (!versions || !frames) return targets;
    for (int32 i = 0; i < frames->Length(); ++i) {
        ContainerData* container = versions->FindContainer(frames->GetRef(i));
        if (!container) continue;
        for (int32 a = 0; a < container->CountActions(); ++a) {
            ContainerAction* action = container->GetAction(a);
            if (!action || action->GetKind() != kind) continue;
            for (const PMString& target : action->GetTargets())
                if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
        }
    }
    return targets;
}

void TBUIVersionsSelectionDialogController::FillVersionsTable(IPMUnknown* dialog)
{
    InterfacePtr<IStringListData> list(dialog, IID_ISTRINGLISTDATA);
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!list || !utils) return;
    const int32 option = GetSelectedOption(dialog) == 1 ? 1 : 2;
    IControlView* widget = VersionsSelectionWidget(dialog, kTBUIVersionsSelectionTableWidgetID);
    InterfacePtr<ITBTableController> table(widget, IID_ITBTABLECONTROLLER);
    if (!table) return;
    table->TruncateRows();
    InterfacePtr<ITBUITableController> controller(widget, IID_ITBUITABLECONTROLLER);
    if (!controller) return;
    table->SetCellHeight(20);
    table->SetHeaderHeight(0);
    table->SetFlagValue(1);
    table->Create(1, 0);
    table->SetColumn(PMString("", PMString::kDontTranslateDuringCall), 400, 0);
    table->SetColumnEnabled(0, kTrue);
    const K2Vector<PMString>& entries = list->Get();
    const K2Vector<PMString> targets = CollectExistingTargets(dialog, option);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return;
    const UIDRef document = ::GetUIDRef(front.get());
    bool ticked = false;
    // The names stand at even places, each followed by its flag. An unpaired last entry makes
    // no row (it comes back as it was), so that the caller's list and the answer stay the
    // same length and the ticks are taken.
    for (size_t i = 0; i + 1 < entries.size(); i += 2) {
        RealAGMColor colour;
        Utils<ITBLayoutUtils>()->GetLayerRGB(document, entries[i], colour);
        auto* row = new TBUIVersionSelectionRow(entries[i], colour);
        table->Append(row);
        if (std::find(targets.begin(), targets.end(), entries[i]) != targets.end()) {
            row->SetSelected(kTrue);
            ticked = true;
        }
    }
    table->SelectColumn(-1, kFalse);
    if (!ticked) table->SelectRow(-1, kFalse);
    table->SetVScrollPosition(0);
    table->SetHScrollPosition(0);
    controller->ForceRedraw(nullptr, kTrue);
}

void TBUIVersionsSelectionDialogController::WriteSelectionResult(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!utils) return;
    K2Vector<PMString> result;
    InterfacePtr<ITBTableController> table(VersionsSelectionWidget(dialog, kTBUIVersionsSelectionTableWidgetID),
                                           IID_ITBTABLECONTROLLER);
    if (table)
        for (int32 i = 0;; ++i) {
            auto* row = TBUIVersionSelectionRow::From(table->GetRow(i));
            if (!row) break;
            result.push_back(row->GetName());
            result.push_back(VersionsSelectionFlag(row->IsSelected() != 0));
        }
    InterfacePtr<IStringListData> list(dialog, IID_ISTRINGLISTDATA);
    if (!list) return;
    if (list->Get().size() % 2 == 1) result.push_back(list->Get().back());
    list->Set(result);
    InterfacePtr<IIntData> option(dialog, IID_IINTDATA);
    if (option) option->Set(GetSelectedOption(dialog));
}

void TBUIVersionsSelectionDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    WriteSelectionResult(this);
}
