// The panels' clean-up command, the link-info toggle button and the field-name context
// menu's boss, with the toggle's icons.

#include "TBUIID.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

extern const unsigned char LinkInfoCollapsed_png[], LinkInfoExpanded_png[], LinkInfoCollapsedAlt_png[];
extern const unsigned long LinkInfoCollapsed_png_size, LinkInfoExpanded_png_size, LinkInfoCollapsedAlt_png_size;

std::vector<ClassDeclaration> TBUIPanelWidgetsClasses()
{
    return {
        {kTBUICleanupPanelsCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBCleanupPanelsCmdImpl}}},
        // The integer data keeps the height the last collapse took away.
        {kTBUILinkInfoButtonWidgetBoss,
         kIconButtonWidgetBoss,
         {{IID_IOBSERVER, kTBUIToggleLinkInfoButtonObserverImpl}, {IID_IINTDATA, kIntDataImpl}}},
        {kTBUIGroupNameMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIGroupNameDynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIGroupNameActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
    };
}

std::vector<IconResource> TBUIPanelWidgetsIcons()
{
    return {
        {kTBUILinkInfoCollapsedIconRsrcID, LinkInfoCollapsed_png, LinkInfoCollapsed_png_size},
        {kTBUILinkInfoExpandedIconRsrcID, LinkInfoExpanded_png, LinkInfoExpanded_png_size},
        {kTBUILinkInfoCollapsedAltIconRsrcID, LinkInfoCollapsedAlt_png, LinkInfoCollapsedAlt_png_size},
    };
}
