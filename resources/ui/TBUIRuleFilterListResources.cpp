// The filter list of the formatting rule dialog's filters panel: a tree view whose rows
// (resource 394) show a filter's field, operator and value.

#include "TBUIID.h"
#include "TBUIResources.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIRuleFilterListClasses()
{
    return {{kTBUIRuleFilterListWidgetBoss,
             kTreeViewWidgetBoss,
             {{IID_ITREEVIEWHIERARCHYADAPTER, kFiltersPanelFilterListTreeViewAdapterImpl},
              {IID_ITREEVIEWWIDGETMGR, kFiltersPanelFilterListTreeViewWidgetMgrImpl}}}};
}

std::vector<ViewResource> TBUIRuleFilterListViews()
{
    ViewWidget row{.fClass = kTreeNodeWidgetBoss, .fID = WidgetID(0xe54e9), .fFrame = {0, 0, 400, 20}};
    row.fChildren = {
        {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xe54ea), .fFrame = {4, 2, 140, 18}},
        {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xe54eb), .fFrame = {144, 2, 270, 18}},
        {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xe54ec), .fFrame = {274, 2, 396, 18}},
    };
    return {{kTBUIRuleFilterListRowRsrcID, "", row}};
}
