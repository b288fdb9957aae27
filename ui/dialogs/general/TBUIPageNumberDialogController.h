#pragma once
// The page number dialog (320): writes into a chosen field of the records of a view (UID
// data) the pages on which each is placed in a document or a book (target UID data; a
// book's chosen contents in the integer list). The model walks and writes; the dialog
// collects the choices, saves the project after the update and shows a failed save.

#include "ui/CDialogController.h"

class TBUIPageNumberDialogController : public CDialogController {
public:
    explicit TBUIPageNumberDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    // The field lists from the view's fields, the choices of the last opening kept.
    void InitializeDialogFields(IActiveContext* context) override;
    // A field must be chosen, and the user must confirm that its contents are replaced.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;
};
