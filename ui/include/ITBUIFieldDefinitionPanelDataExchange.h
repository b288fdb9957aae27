#pragma once
// What each tab of the field options dialog does with the dialog's data, on the tab's
// panel: fill its widgets, check them, store them. The dialog calls every tab in tab order.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIFieldFormatDlgData;

class ITBUIFieldDefinitionPanelDataExchange : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE;

    // Whether the tab could fill its widgets; the dialog goes on either way.
    virtual int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) = 0;
    // 0 when everything is acceptable; otherwise the widget holding the offending value,
    // once the tab has told the user what is wrong. Changes nothing in `data`.
    virtual WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData* data) = 0;
    // Writes the widgets into `data`; 0 when the tab could not, and then it has told the
    // user why.
    virtual int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) = 0;
};
