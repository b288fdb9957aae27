#pragma once
// The page position dialog (354): writes each record's placement left, top, width and
// height, in the document's units, into up to four chosen fields of the records of a view
// (UID data), for the front document (target UID data) or, in book mode (boolean data),
// for the chosen contents (integer list) of a book (pointer data).

#include "ui/CDialogController.h"

class TBUIPagePositionDialogController : public CDialogController {
public:
    explicit TBUIPagePositionDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Horizontal and vertical fields are required; width and height are not.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;
};
