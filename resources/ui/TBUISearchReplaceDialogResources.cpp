// The search and replace fields dialog (310): its boss and layout. Each field list starts
// with a prompt and a separator, which never stand for a field.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUISearchReplaceDialogClasses()
{
    return {{kTBUISearchReplaceDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUISearchReplaceDialogControllerImpl},
              {IID_IOBSERVER, kTBUISearchReplaceDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_ITBUIBOOKCONTENTSDATA, kTBIntListDataImpl}}}};
}

std::vector<ViewResource> TBUISearchReplaceDialogViews()
{
    ViewWidget dialog = LayoutWidget(kTBUISearchReplaceDialogBoss, 0xa4300 + 310, 0, 0, 420, 170,
                                     "0x53500kTBSearchReplaceDialogTitleText");
    const auto list = [](const WidgetID& id, double top, const char* prompt) {
        ViewWidget widget = LayoutWidget(kDropDownListWidgetBoss, id.Get(), 120, top, 410, top + 20);
        widget.fItems = {prompt, "-"};
        widget.fSelected = 0;
        return widget;
    };
    dialog.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 10, 115, 30, "0x53500kTBSearchReplaceSearchForLabelKey"),
        list(kTBUISearchReplaceSearchForWidgetID, 10, "0x53500kTBSearchReplaceChooseFieldKey"),
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 40, 115, 60, "0x53500kTBSearchReplaceReplaceWithLabelKey"),
        list(kTBUISearchReplaceReplaceWithWidgetID, 40, "0x53500kTBSearchReplaceChooseFieldKey"),
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 70, 115, 90, "0x53500kTBSearchReplaceScopeLabelKey"),
        LayoutWidget(kDropDownListWidgetBoss, kTBUISearchReplaceScopeWidgetID.Get(), 120, 70, 410, 90),
        LayoutOKCancel(false, 240, 130),
        {.fClass = kButtonWidgetBoss,
         .fID = kTBUISearchReplaceOKButtonWidgetID,
         .fFrame = {330, 130, 410, 150},
         .fText = "0x53500kTBSearchReplaceButtonKey"},
    };
    return {{kTBUISearchReplaceDialogRsrcID, "", dialog}};
}
