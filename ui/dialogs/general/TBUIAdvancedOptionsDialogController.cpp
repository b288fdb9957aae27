/*
 * Shows single bits of four filter masks as check boxes and writes them back through a command.
 * One table ties each box to its mask and bit, and both reading and writing walk it. Opening reads
 * the boss's own copy of the options, validation writes the boxes into that copy, and applying
 * passes the copy on without looking at the boxes, so validation has to run first.
 */
#include "TBUIAdvancedOptionsDialogController.h"

#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUIAdvancedOptionsDialogController, kTBUIAdvancedOptionsDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIAdvancedOptsDlgObserver, kTBUIAdvancedOptsDlgObserverImpl)

namespace {

// These values pick a mask and are not bits themselves. A new one needs a case in both switches
// and a place in the list ValidateDialogFields walks.
enum AdvancedOptionsMask { kAdvancedSynchronise, kAdvancedLibrary, kAdvancedPlaced, kAdvancedFieldStatus };

struct AdvancedOptionsBox {
    AdvancedOptionsMask fMask;
    int16 fBit;
    uint32 fWidget;
};

// A row reads mask, bit, widget: box 0x8cc44 stands for bit 0x8 of the synchronise filter. In the
// other three masks bit 0x1 has no box.
constexpr AdvancedOptionsBox kAdvancedOptionsBoxes[] = {
    {kAdvancedSynchronise, 0x1, 0x8cc42}, {kAdvancedSynchronise, 0x2, 0x8cc45}, {kAdvancedSynchronise, 0x4, 0x8cc43},
    {kAdvancedSynchronise, 0x8, 0x8cc44}, {kAdvancedLibrary, 0x2, 0x8cc4e},     {kAdvancedLibrary, 0x4, 0x8cc4f},
    {kAdvancedPlaced, 0x2, 0x8cc50},      {kAdvancedPlaced, 0x4, 0x8cc51},      {kAdvancedFieldStatus, 0x2, 0x8cc54},
    {kAdvancedFieldStatus, 0x4, 0x8cc55},
};

int16 AdvancedOptionsGet(const ITBDSVAdvancedFilterOptions* options, AdvancedOptionsMask mask)
{
    switch (mask) {
        case kAdvancedSynchronise:
            return options->GetSynchroniseFilter();
        case kAdvancedLibrary:
            return options->GetLibraryFilter();
        case kAdvancedPlaced:
            return options->GetPlacedFilter();
        case kAdvancedFieldStatus:
            return options->GetFieldStatusFilter();
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return 0;
}

void AdvancedOptionsSet(ITBDSVAdvancedFilterOptions* options, AdvancedOptionsMask mask, int16 bits)
{
    switch (mask) {
        case kAdvancedSynchronise:
            options->SetSynchroniseFilter(bits);
            break;
        case kAdvancedLibrary:
            options->SetLibraryFilter(bits);
            break;
        case kAdvancedPlaced:
            options->SetPlacedFilter(bits);
            break;
        case kAdvancedFieldStatus:
            options->SetFieldStatusFilter(bits);
            break;
    }
}

}  // namespace

void TBUIAdvancedOptionsDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBDSVAdvancedFilterOptions> copy(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!copy) return;
    // The comparison with 0 reduces a set bit such as 0x4 to kTrue, so the bit's own value is
    // never passed as a check box state.
    for (const AdvancedOptionsBox& box : kAdvancedOptionsBoxes)
        SetTriStateControlData(WidgetID(box.fWidget),
                               (AdvancedOptionsGet(copy, box.fMask) & box.fBit) != 0 ? kTrue : kFalse, kTrue, kTrue);
}

WidgetID TBUIAdvancedOptionsDialogController::ValidateDialogFields(IActiveContext*)
{
    // Without the copy there is nowhere to collect the boxes, yet the dialog is still allowed to
    // close.
    InterfacePtr<ITBDSVAdvancedFilterOptions> copy(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!copy) return kInvalidWidgetID;
    for (AdvancedOptionsMask mask : {kAdvancedSynchronise, kAdvancedLibrary, kAdvancedPlaced, kAdvancedFieldStatus}) {
        // Each mask is built up from 0, so clearing a box clears its bit. With boxes 0x1 and 0x4
        // selected the synchronise filter becomes 0x5; a library filter of 0x7 with both its boxes
        // selected becomes 0x6.
        int16 bits = 0;
        for (const AdvancedOptionsBox& box : kAdvancedOptionsBoxes)
            if (box.fMask == mask && GetTriStateControlData(WidgetID(box.fWidget)) == ITriStateControlData::kSelected)
                bits = static_cast<int16>(bits | box.fBit);
        AdvancedOptionsSet(copy, mask, bits);
    }
    return kInvalidWidgetID;
}

void TBUIAdvancedOptionsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBDSVAdvancedFilterOptions> copy(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<IUIDData> view(this, IID_IUIDDATA);
    if (!copy || !view || !view->Get().GetDataBase()) return;
    // The same interface as the copy, but queried on the view's reference, so this one is the
    // view's own options.
    InterfacePtr<ITBDSVAdvancedFilterOptions> options(view->Get(), IID_ITBDSVADVANCEDFILTEROPTIONS);
    Utils<ITBCommands> commands;
    if (!options || !commands) return;
    // The view's options are not written here directly: the change goes through the command, which
    // is what makes it undoable. If no command is returned, the view keeps its options.
    InterfacePtr<ICommand> command(commands->QueryTBDSVSetAdvancedFilterOptionsCmd(options, copy, kTrue));
    if (command) commands->ProcessCommand(command);
}
