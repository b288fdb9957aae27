#pragma once
// The panel information dialog: what the data source behind one view holds (its name,
// where its data comes from and when it was obtained, the synchronisation's counts, what is
// placed on the document) and up to four custom parameters of its data provider. Every value
// is read from the model each time the dialog is initialised; nothing is kept between calls.
// The dialog's target, the view object, sits in the dialog's pointer data.

#include "base/UID.h"
#include "ui/CDialogController.h"

class ITBDSVUtils;

class TBUIInformationDialogController : public CDialogController {
public:
    explicit TBUIInformationDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Shows and fills the parameter rows, stacks the groups below the anchor and sets the
    // dialog's height to hold them.
    virtual void ResizeDialog();

    // The view the dialog shows (borrowed), or nil.
    static IPMUnknown* TargetOf(const IPMUnknown* dialogPanel);
    // The front document's reference, or the null reference without one.
    static UIDRef FrontDocumentRef();

private:
    // A project that fails to load says why once per dialog, not at every re-initialisation.
    bool16 fLoadErrorShown = kFalse;
};
