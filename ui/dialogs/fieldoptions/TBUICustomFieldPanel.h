#pragma once
// The custom field tab of the field options dialog: the field's name, which it checks for
// emptiness and uniqueness on OK, its kind (field commands, a Lua script with its
// dependencies, or content made by the data source's own script), its update type and its
// content. The name the field had and whether its content was stored encrypted, as the tab
// was filled, are kept on the tab's panel for its observer.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "base/BaseTypes.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/CPanelCreator.h"

class ITBUIUtils;

class TBUICustomFieldPanelCreator : public CPanelCreator {
public:
    explicit TBUICustomFieldPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUICustomFieldPanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUICustomFieldPanelDataExchange(IPMUnknown* boss)
        : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss)
    {
    }

    // A field that is not a custom field shows the standard layout, its widgets disabled.
    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    // Only a custom field's name is checked: not empty, and, when changed, not another
    // field's (whatever its letter case).
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData* data) override;
    // Only the group of the chosen kind is read; a field made by script keeps its content.
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;

    // Shows the groups of custom field `type` on the tab that `panel` (its widget utilities)
    // is, and enables or disables the other tabs' formatting widgets to match.
    static void ApplyCustomFieldTypeLayout(ITBUIUtils* panel, int32 type);
    // Whether the content was stored encrypted when the tab of `panel` was filled.
    static bool16 IsContentEncrypted(IPMUnknown* panel);

private:
    static void SetOtherTabsEnabled(ITBUIUtils* dialog, bool16 enable);
};
