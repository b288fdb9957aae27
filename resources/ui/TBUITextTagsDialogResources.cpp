// The text tags dialog's list (in 318): an options table that selects by click, drawn by the
// text tag rows' renderer with the plug-in's palette.

#include "TBUIID.h"
#include "TBUIResources.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUITextTagsDialogClasses()
{
    return {{kTBUITextTagsTableWidgetBoss,
             kTBUIOptionsTableWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUITextTagRowRendererImpl},
              {IID_ITBUIINTERFACECOLORS, kTBUIInterfaceColorsImpl}}}};
}
