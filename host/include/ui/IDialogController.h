#pragma once
// What a dialog (or one panel of a selectable dialog) does with its fields: fills them
// when it opens, checks them when the user confirms, writes them back after, and hears of
// a cancel. Lives on the dialog's panel boss; CDialogController is the usual base.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IActiveContext;

class IDialogController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGCONTROLLER;

    virtual void InitializeDialogFields(IActiveContext* context) = 0;
    // kInvalidWidgetID when the fields are acceptable; otherwise the widget to correct,
    // which keeps the dialog open with the focus on it.
    virtual WidgetID ValidateDialogFields(IActiveContext* context) = 0;
    // `button` is the widget that confirmed (OK, or a closing button of the dialog's own).
    virtual void ApplyDialogFields(IActiveContext* context, const WidgetID& button) = 0;
    virtual void UserCancelled() = 0;
    // Puts the fields back to how a panel shows them before the user's entries (a selectable
    // dialog's panel as the user chooses it again).
    virtual void ResetDialogFields(IActiveContext* context) = 0;
    // Gives `widget` the key focus and selects its whole text.
    virtual void SelectDialogWidget(const WidgetID& widget) = 0;
};
