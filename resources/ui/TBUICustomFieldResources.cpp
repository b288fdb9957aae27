// The field options dialog's custom field tab (356) with the field insertion menu of its
// content box, and the dialog that chooses the data source to import field options from
// (534): classes, views, the menu's dynamic item and the texts.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUICustomFieldClasses()
{
    return {
        {kTBUICustomFieldPanelCreatorBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl},
          {IID_IPANELCREATOR, kTBUICustomFieldPanelCreatorImpl}}},
        // The string data keeps the name the field had as the tab was filled, the boolean
        // whether its content was stored encrypted, the integer whether the tab disabled
        // the other tabs' formatting widgets.
        {kTBUICustomFieldPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUICustomFieldPanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUICustomFieldPanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          {IID_IBOOLDATA, kBoolDataImpl},
          {IID_IINTDATA, kIntDataImpl}}},
        {kTBUICustomFieldFieldButtonWidgetBoss,
         kButtonWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUICustomFieldFieldWidgetEventHandlerImpl}, {IID_ITARGETWIDGETDATA, kIntDataImpl}}},
        {kTBUICustomFieldFieldMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUICustomFieldFieldWidgetDynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUICustomFieldFieldWidgetActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        // The computed field palette and its menu item's component.
        {kTBUIComputedFieldPanelBoss,
         kPalettePanelWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUIComputedFieldPanelViewImpl},
          {IID_IOBSERVER, kTBUIComputedFieldPanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIComputedFieldPanelActionBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUIComputedFieldPanelActionComponentImpl}}},
        // The current data source's name goes in, the chosen one comes out.
        {kTBUIImportFieldOptionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIImportFieldOptionsFromDataSourceDialogControllerImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
    };
}

namespace {

ViewWidget CustomFieldDisabled(ViewWidget widget)
{
    widget.fEnabled = false;
    return widget;
}

ViewWidget CustomFieldList(uint32 id, double left, double top, std::vector<std::string> items)
{
    ViewWidget list = LayoutUntranslatedWidget(kDropDownListWidgetBoss, id, left, top, left + 280, top + 20);
    list.fItems = std::move(items);
    list.fSelected = 0;
    return list;
}

// The standard and the advanced groups lie on one another; the chosen type shows one.
ViewResource CustomFieldPanelView()
{
    ViewWidget panel = LayoutUntranslatedWidget(kTBUICustomFieldPanelBoss, kTBUICustomFieldPanelWidgetID.Get(), 0, 0,
                                                530, 420, "Custom Field");
    ViewWidget fieldMenu =
        LayoutUntranslatedWidget(kTBUICustomFieldFieldButtonWidgetBoss, 0x146cdc, 440, 100, 520, 120, "Fields");
    fieldMenu.fTargetWidget = WidgetID(0xe5488);
    panel.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 120, 30, "Name"),
        LayoutUntranslatedWidget(kEditBoxWidgetBoss, 0xe5486, 130, 10, 410, 30),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0x146cc7, 10, 40, 120, 60, "Kind"),
        CustomFieldList(0x146cc3, 130, 40, {"Field commands", "Lua script", "Created by script"}),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xe548d, 10, 70, 120, 90, "Update"),
        CustomFieldList(0xe54ac, 130, 70,
                        {"Only when forced", "When custom fields are recreated", "After a synchronisation",
                         "While documents are updated"}),
        // Field commands.
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xe548e, 10, 100, 120, 120, "Content"),
        LayoutUntranslatedWidget(kMultilineEditBoxWidgetBoss, 0xe5488, 130, 100, 430, 190),
        fieldMenu,
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xe548f, 10, 200, 120, 220, "Commands"),
        CustomFieldList(0xe5487, 130, 200, {"Choose a command", "-"}),
        // Enabled while a command is chosen.
        CustomFieldDisabled(LayoutUntranslatedWidget(kButtonWidgetBoss, 0x8cc06, 420, 200, 520, 220, "Insert")),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xe5490, 10, 230, 120, 250, "Description"),
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0x8cc77, 420, 390, 520, 410, "Reference..."),
        // Lua script: enabled by the tab when the field is one; the script and its test
        // only when it was not stored encrypted.
        CustomFieldDisabled(LayoutUntranslatedWidget(kMultilineEditBoxWidgetBoss, 0x146cc4, 130, 100, 520, 220)),
        CustomFieldDisabled(LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xa4210, 10, 230, 120, 250, "Depends on")),
        CustomFieldDisabled(LayoutUntranslatedWidget(kEditBoxWidgetBoss, 0xa420f, 130, 230, 520, 250)),
        CustomFieldDisabled(LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146cc6, 10, 260, 120, 280, "Test")),
        CustomFieldDisabled(LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0x146cc5, 130, 260, 520, 380)),
        CustomFieldDisabled(
            LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146cc8, 420, 390, 520, 410, "Lua reference...")),
        // Created by the data source's script.
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xa4271, 130, 100, 520, 160,
                                 "The content of this field is made by the data source's createformattedcontent.lua."),
        // Beneath both: what the chosen command does.
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xe548c, 130, 230, 520, 380),
    };
    return {kTBUICustomFieldPanelRsrcID, "", panel};
}

ViewResource ImportFieldOptionsDialogView()
{
    ViewWidget dialog =
        LayoutUntranslatedWidget(kTBUIImportFieldOptionsDialogBoss, 0x146da5, 0, 0, 400, 110, "Import Field Options");
    dialog.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 120, 30, "Data source"),
        LayoutUntranslatedWidget(kDropDownListWidgetBoss, 0x8cc41, 130, 10, 390, 30),
        LayoutOKCancel(false, 220, 76, 80, 24),
        LayoutOKCancel(true, 310, 76, 80, 24),
    };
    return {kTBUIImportFieldOptionsDialogRsrcID, "", dialog};
}

// The marker's names above the command, its result beneath; the buttons beside the names
// and the update widget are the palette's own.
ViewResource ComputedFieldPanelView()
{
    ViewWidget panel = LayoutUntranslatedWidget(kTBUIComputedFieldPanelBoss, kTBUIComputedFieldPanelWidgetID.Get(), 0,
                                                0, 300, 165, "Computed Field");
    panel.fChildren = {
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146c8a, 5, 5, 65, 21, "Source"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0x146c85, 70, 5, 295, 21),
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146c8b, 5, 25, 65, 41, "Record"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0x146c86, 70, 25, 295, 41),
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146c8c, 5, 45, 65, 61, "Field"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0x146c87, 70, 45, 295, 61),
        LayoutUntranslatedWidget(kEditBoxWidgetBoss, 0x146c83, 5, 70, 235, 90),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, 0x146c84, 240, 70, 295, 90, "Update"),
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146c62, 240, 95, 295, 115, "Fields"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0x146c89, 5, 120, 295, 160),
    };
    return {kTBUIComputedFieldPanelRsrcID, "", panel};
}

}  // namespace

std::vector<ViewResource> TBUICustomFieldViews()
{
    return {CustomFieldPanelView(), ImportFieldOptionsDialogView(), ComputedFieldPanelView()};
}

std::vector<ActionResource> TBUICustomFieldActions()
{
    return {{kTBUICustomFieldFieldMenuAction, "", kTBUICustomFieldFieldMenuBoss, "VADAR Other", 0x102, false},
            {kTBUIComputedFieldPanelAction, "0x53500kTBUIComputedFieldPanelNameKey", kTBUIComputedFieldPanelActionBoss,
             "Tabrova Zodi"}};
}

std::vector<MenuItemResource> TBUICustomFieldMenuItems()
{
    return {{kTBUICustomFieldFieldMenuAction, kTBUICustomFieldFieldMenuPath, 0, true},
            // The palette's item in the plug-in's menu.
            {kTBUIComputedFieldPanelAction, "Main:Tabrova Zodi", 520}};
}

const StringTable& TBUICustomFieldStrings()
{
    static const StringTable table{
        "en_US",
        {
            {"0x53500kTBPleaseEnterAFieldNameTextKey", "Please enter a name for the field."},
            {"0x53500kTBFieldAlreadyExistsKey", "A field of this name exists already."},
            {"0x53500kTBUIAdPanelDescriptionKey", "Description:"},
            {"0x53500kTBUIAdPanelParametersKey", "Parameters:"},
            {"0x53500kTBFormatDlgExample2TextKey", "Example:"},
            {"0x53500kTBImportFromDataSourceMenuStringKey", "Import Field Options from Data Source..."},
            {"0x53500kTBUICustomFieldFieldMenuPath", "Fields"},
            {"0x53500kTBUIComputedFieldPanelNameKey", "Computed Field"},
        },
    };
    return table;
}
