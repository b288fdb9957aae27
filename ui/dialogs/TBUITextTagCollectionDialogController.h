#pragma once
// The text tags dialog's controller: the path of the data source's tags file and a working
// copy of its tags at opening; OK gives the copy back to the data source and writes its tags
// file.

#include "ui/CDialogController.h"

class TBUITextTagCollectionDialogController : public CDialogController {
public:
    explicit TBUITextTagCollectionDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
