#pragma once
// The text tag dialog's controller: shows the tag to edit (or an empty one), and on OK checks
// the name and style sheet and writes the tag into the calling dialog's working collection:
// a new tag appended, an edited one changed in place.

#include "ui/CDialogController.h"

class ITBTextTag;
class ITBTextTagCollection;

class TBUITextTagDialogController : public CDialogController {
public:
    explicit TBUITextTagDialogController(IPMUnknown* boss);
    ~TBUITextTagDialogController() override;
    TBUITextTagDialogController(const TBUITextTagDialogController&) = delete;
    TBUITextTagDialogController& operator=(const TBUITextTagDialogController&) = delete;

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

private:
    // The calling dialog's working collection, borrowed; nil without one.
    ITBTextTagCollection* GetOwnerCollection() const;

    ITBTextTag* fScratchTag = nullptr;
    bool16 fIsNew = kTrue;
};
