#pragma once
// Base of dialog controllers: nothing to fill, everything valid, nothing to apply; and the
// accessors that read and set the dialog's widgets by ID. The widgets are those of the
// controller's own panel at any depth. An accessor whose widget or data is missing does
// nothing and answers the empty value.

#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/IDialogController.h"
#include "ui/ITriStateControlData.h"

class IControlView;

class CDialogController : public CPMUnknown<IDialogController> {
public:
    explicit CDialogController(IPMUnknown* boss) : CPMUnknown<IDialogController>(boss) {}

    void InitializeDialogFields(IActiveContext*) override {}
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
    void UserCancelled() override {}
    void ResetDialogFields(IActiveContext*) override {}
    void SelectDialogWidget(const WidgetID& widget) override;

protected:
    // The widget with `id` in this controller's panel (borrowed), or null.
    IControlView* FindDialogWidget(const WidgetID& id) const;

    void SetTextControlData(const WidgetID& id, const PMString& text, bool16 invalidate = kTrue,
                            bool16 notifyOfChange = kFalse);
    PMString GetTextControlData(const WidgetID& id) const;
    void SetTriStateControlData(const WidgetID& id, ITriStateControlData::TriState state, bool16 invalidate = kTrue,
                                bool16 notifyOfChange = kFalse);
    void SetTriStateControlData(const WidgetID& id, bool16 selected, bool16 invalidate = kTrue,
                                bool16 notifyOfChange = kFalse);
    ITriStateControlData::TriState GetTriStateControlData(const WidgetID& id) const;
    void SetTextValue(const WidgetID& id, const PMReal& value, bool16 invalidate = kTrue,
                      bool16 notifyOfChange = kFalse);
    // 0 with `conversionError` set when the text is no number.
    PMReal GetTextValue(const WidgetID& id, bool16* conversionError = nullptr) const;
    // The chosen entry of a drop-down or list, -1 when none.
    int32 GetSelectedIndex(const WidgetID& id) const;
    void SetSelectedIndex(const WidgetID& id, int32 index, bool16 notifyOfChange = kFalse);
};
