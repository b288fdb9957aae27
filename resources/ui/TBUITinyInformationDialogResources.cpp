// The short information dialog of one data source (346): its boss and layout.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUITinyInformationDialogClasses()
{
    return {{kTBUITinyInformationDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUITinyInformationDialogControllerImpl},
              {IID_IOBSERVER, kTBUITinyInformationDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl}}}};
}

std::vector<ViewResource> TBUITinyInformationDialogViews()
{
    ViewWidget dialog = LayoutUntranslatedWidget(kTBUITinyInformationDialogBoss, 0xa4300 + 346, 0, 0, 420, 150,
                                                 "Data Source Information");
    dialog.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 110, 30, "Data source:"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUITinyInfoNameWidgetID.Get(), 120, 10, 410, 30),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 35, 110, 55, "Specifier:"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUITinyInfoSpecifierWidgetID.Get(), 120, 35, 410, 55),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 60, 110, 80, "Records:"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUITinyInfoRecordCountWidgetID.Get(), 120, 60, 410, 80),
        LayoutUntranslatedWidget(kButtonWidgetBoss, kTBUITinyInfoEditButtonWidgetID.Get(), 10, 90, 100, 110,
                                 "Configure..."),
        LayoutUntranslatedWidget(kButtonWidgetBoss, kTBUITinyInfoPackageButtonWidgetID.Get(), 110, 90, 200, 110,
                                 "Package..."),
        LayoutUntranslatedWidget(kButtonWidgetBoss, kTBUITinyInfoDeleteButtonWidgetID.Get(), 210, 90, 300, 110,
                                 "Delete"),
        LayoutOKCancel(true, 330, 120),
    };
    return {{kTBUISelectedProjectDialogRsrcID, "", dialog}};
}
