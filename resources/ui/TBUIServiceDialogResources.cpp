// The dialogs the dialog service opens that later parts of the plug-in make (each says it is
// not available yet, with OK and Cancel, and holds the data the service hands over), the
// create-merged-document dialog.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIServiceDialogClasses()
{
    return {
        // The generic data of every dialog, and the book contents of the book dialogs.
        {kTBUIPlaceholderDialogBoss, kDialogBoss, {{IID_ITBUIBOOKCONTENTSDATA, kTBIntListDataImpl}}},
        {kTBUICreateMergedDocumentDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUICreateMergedDocumentDialogControllerImpl}}},
    };
}

std::vector<ViewResource> TBUIServiceDialogViews()
{
    std::vector<ViewResource> views;
    for (const RsrcID& resource :
         {kTBUITextTagsDialogRsrcID,
          kTBUISelectedProjectInfoDialogRsrcID, kTBUIPanelMenuDialogRsrcID,
          kTBUIPanelProjectDialogRsrcID, kTBUIVersionsDialogRsrcID,
          kTBUIVersionsListDialogRsrcID, kTBUIVersionsTextDialogRsrcID, kTBUIStringListDialogRsrcID,
          kTBUISelectionViewDialogRsrcID,
          kTBUIPluginDialog352RsrcID})
        views.push_back({resource, "", LayoutPlaceholderDialog(resource, kTBUIPlaceholderDialogBoss, 0xa4300)});
    views.push_back({kTBUICreateMergedDocumentDialogRsrcID, "",
                     LayoutPlaceholderDialog(kTBUICreateMergedDocumentDialogRsrcID,
                                             kTBUICreateMergedDocumentDialogBoss, 0xa4300)});

    return views;
}
