// What the main action component's panel actions open that later parts of the plug-in make
// (each dialog says it is not available yet, with OK and Cancel, and holds the mode, view
// and document handed over), and the File menu's new data source submenu: its boss, the
// unnamed item that has it rebuilt, and the range of its run-time entries.

#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

#include <string>

namespace {

ViewWidget MenuActionDialogPlaceholder(const RsrcID& resource)
{
    ViewWidget dialog{.fClass = kTBUIPanelActionDialogBoss,
                      .fID = WidgetID(0xa4400 + resource.Get()),
                      .fFrame = {0, 0, 360, 90},
                      .fText = "Tabrova Zodi",
                      .fTextTranslatable = false};
    dialog.fChildren = {
        {.fClass = kStaticTextWidgetBoss,
         .fID = WidgetID(0),
         .fFrame = {10, 10, 350, 30},
         .fText = "Dialog " + std::to_string(resource.Get()) + " is not available yet",
         .fTextTranslatable = false},
        LayoutOKCancel(false, 180, 56),
        LayoutOKCancel(true, 270, 56),
    };
    return dialog;
}

}  // namespace

std::vector<ClassDeclaration> TBUIMenuActionClasses()
{
    return {
        // The host's dialog data, and the document the dialog is to work on.
        {kTBUIPanelActionDialogBoss, kDialogBoss, {{IID_ITBUITARGETUIDDATA, kUIDDataImpl}}},
        {kTBUIDynDataSourceMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynDataSourceMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynDataSourceActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
    };
}

std::vector<ViewResource> TBUIMenuActionViews()
{
    std::vector<ViewResource> views;
    for (const RsrcID& resource : {kTBUIViewDialog256RsrcID, kTBUIPluginDialog260RsrcID, kTBUIPluginDialog308RsrcID,
                                   kTBUISearchReplaceDialogRsrcID})
        views.push_back({resource, "", MenuActionDialogPlaceholder(resource)});
    return views;
}

std::vector<ActionResource> TBUIMenuActionActions()
{
    // Unnamed: the item only asks for the rebuild and does not show itself.
    return {{kTBUINewDataSourceMenuAction, "", kTBUIDynDataSourceMenuBoss, "VADAR Other", 0x102, false}};
}

std::vector<MenuItemResource> TBUIMenuActionMenuItems()
{
    return {{kTBUINewDataSourceMenuAction, kTBUINewDataSourceMenuPath, 0, true}};
}

std::vector<DynamicActionRangeResource> TBUIMenuActionRanges()
{
    return {{kTBUIFirstNewDataSourceAction, kTBUILastNewDataSourceAction, kTBUIDynDataSourceMenuBoss}};
}
