#pragma once
// The XSL table dialog (404): the template of a table's HTML/XSL population, or of a field's
// XSL option, over its source XML. In population mode (boolean data true) the source comes
// from the records of the view the UID data names; in text mode it is the string data, and
// OK hands the template back there.

#include "ui/CDialogController.h"

#include "ITBTablePopulationData.h"
#include "base/PMString.h"

class TBUITableXSLDialogController : public CDialogController {
public:
    explicit TBUITableXSLDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    // A preview stores its template; Cancel puts back the settings the dialog opened with.
    void UserCancelled() override;

    // The source the template transforms; a failure with a message is told in an alert
    // unless `messageAsSource`, where the message stands for the source.
    PMString BuildSourceXML(bool messageAsSource) const;
    // True in population mode.
    bool16 IsPopulationMode() const;

private:
    ITBTablePopulationData::HTMLTableSettings fOpeningSettings;
};
