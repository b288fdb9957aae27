#pragma once
// The widgets of the custom field tab (panel 356) that its data exchange and its observer
// both drive.

#include "objectmodel/IDs.h"

namespace TBUICustomFieldPanelIDs {

constexpr WidgetID kCustomFieldName{0xe5486};
constexpr WidgetID kCustomFieldType{0x146cc3};
constexpr WidgetID kCustomFieldUpdateType{0xe54ac};
constexpr WidgetID kCustomFieldContent{0xe5488};
constexpr WidgetID kCustomFieldCommands{0xe5487};
constexpr WidgetID kCustomFieldDescription{0xe548c};
constexpr WidgetID kCustomFieldInsert{0x8cc06};
constexpr WidgetID kCustomFieldCommandReference{0x8cc77};
constexpr WidgetID kCustomFieldScript{0x146cc4};
constexpr WidgetID kCustomFieldDependencies{0xa420f};
constexpr WidgetID kCustomFieldDependenciesLabel{0xa4210};
constexpr WidgetID kCustomFieldTestResult{0x146cc5};
constexpr WidgetID kCustomFieldTest{0x146cc6};
constexpr WidgetID kCustomFieldLuaReference{0x146cc8};
constexpr WidgetID kCustomFieldScriptMadeNote{0xa4271};
// The field insertion menu's button beside the content box.
constexpr WidgetID kCustomFieldFieldMenuButton{0x146cdc};

}  // namespace TBUICustomFieldPanelIDs
