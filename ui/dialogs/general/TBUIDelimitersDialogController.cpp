/*
 * Moves two texts between the dialog's string list and its two edit boxes. Element 0 belongs to
 * the first box and element 1 to the second, in both methods, so a change of order in one must be
 * made in the other.
 */
#include "TBUIDelimitersDialogController.h"

#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"

REGISTER_IMPLEMENTATION(TBUIDelimitersDialogController, kTBUIDelimitersDialogControllerImpl)

namespace {

constexpr WidgetID kDelimitersFirstWidgetID{0x146c95};
constexpr WidgetID kDelimitersSecondWidgetID{0x146c96};

}  // namespace

void TBUIDelimitersDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    // The size is tested before elements 0 and 1 are read, so neither index can run past the end.
    if (!texts || texts->Get().size() != 2) return;
    SetTextControlData(kDelimitersFirstWidgetID, TBUIUntranslated(texts->Get()[0]), kTrue, kTrue);
    SetTextControlData(kDelimitersSecondWidgetID, TBUIUntranslated(texts->Get()[1]), kTrue, kTrue);
}

void TBUIDelimitersDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    if (!texts) return;
    // The list is replaced as a whole and holds two elements afterwards, whatever it held before;
    // an empty box is stored as an empty text.
    texts->Set({TBUIUntranslated(GetTextControlData(kDelimitersFirstWidgetID)),
                TBUIUntranslated(GetTextControlData(kDelimitersSecondWidgetID))});
}
