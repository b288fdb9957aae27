#pragma once
// The version selection dialog (507): where the frames selected in the versions panel go. Its
// table lists the versions the caller offers, ticked where the frames' containers already
// propose the chosen kind (copy to or move to); confirming writes each row's name and tick
// and the chosen kind (2 copy to, 1 move to, -1 none) back into the dialog's data.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogController.h"

class TBUIVersionsSelectionDialogController : public CDialogController {
public:
    explicit TBUIVersionsSelectionDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;

    // The kind the radio buttons choose: 2 copy to, 1 move to, -1 none.
    static int32 GetSelectedOption(IPMUnknown* dialog);
    // The radio buttons set from the first actions of the frames' containers (the last move
    // or copy wins; copy without any).
    static void InitializeOption(IPMUnknown* dialog);
    // The target versions of every action of that kind of the frames' containers, each once.
    static K2Vector<PMString> CollectExistingTargets(IPMUnknown* dialog, int32 kind);
    // One row per offered name (the names at even places of the dialog's list), ticked when
    // a container already proposes that kind to it.
    static void FillVersionsTable(IPMUnknown* dialog);
    // Each row's name and "true" or "false", and the option, into the dialog's data.
    static void WriteSelectionResult(IPMUnknown* dialog);
};
