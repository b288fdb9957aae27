/*
 * Carries two option bits between the integer stored beside the controller and two check boxes.
 * InitializeDialogFields reads the integer into the boxes and ApplyDialogFields reads it again to
 * merge the boxes back, so the opener must set it before the fields are initialized and read it
 * after they are applied.
 */
#include "TBUINewEditFactoryDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUINewEditFactoryDialogController, kTBUINewEditFactoryDialogControllerImpl)

namespace {
constexpr WidgetID kFactoryOptionFirstWidgetID{0x146ce3};
constexpr WidgetID kFactoryOptionSecondWidgetID{0x146ce4};
}  // namespace

void TBUINewEditFactoryDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> value(this, IID_IINTDATA);
    if (!utils || !value) return;
    const auto bits = static_cast<uint32>(value->Get());
    utils->SetChecked(kFactoryOptionFirstWidgetID, (bits & kFirstBit) != 0 ? kTrue : kFalse, kTrue);
    utils->SetChecked(kFactoryOptionSecondWidgetID, (bits & kSecondBit) == 0 ? kTrue : kFalse, kTrue);
}

void TBUINewEditFactoryDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> value(this, IID_IINTDATA);
    if (!utils || !value) return;
    auto bits = static_cast<uint32>(value->Get());
    bits = utils->IsChecked(kFactoryOptionFirstWidgetID) ? bits | kFirstBit : bits & ~kFirstBit;
    // The second box is inverted. A stored 5 shows both boxes on; with both switched off, 5
    // becomes 4 and then 6, and the bit of value 4 is kept.
    bits = utils->IsChecked(kFactoryOptionSecondWidgetID) ? bits & ~kSecondBit : bits | kSecondBit;
    value->Set(static_cast<int32>(bits));
}
