// The factory dialog (332) with its relink table, and the factory options dialog (370).

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Supplies the objects and layouts for the custom relink dialog, with its script box and results
// table, and for a small options dialog. Class constants shared by the two functions join each
// layout to the object that runs it.
std::vector<ClassDeclaration> TBUIFactoryDialogClasses()
{
    // The main dialog has a controller and an observer of its own and also carries a record list.
    // The options dialog lists a controller but no observer.
    return {{kTBUIFactoryDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUIFactoryDialogControllerImpl},
              {IID_IOBSERVER, kTBUIFactoryDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_ITBRECORDLIST, kTBRecordListImpl}}},
            {kTBUICustomRelinkTableWidgetBoss,
             kTBUIDialogTableWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUICustomRelinkRowRenderImpl},
              {IID_IEVENTHANDLER, kTBUICustomRelinkTableCellEventHandlerImpl}}},
            {kTBUINewEditFactoryDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUINewEditFactoryDialogControllerImpl}, {IID_ITBUIUTILS, kTBUIUtilsImpl}}}};
}

std::vector<ViewResource> TBUIFactoryDialogViews()
{
    // The resource id's name does not match the dialog's class or title. What counts is that the
    // same constant is used for the widget id here and for the view returned below; the options
    // dialog follows the same pattern.
    ViewWidget factory{.fClass = kTBUIFactoryDialogBoss,
                       .fID = WidgetID(0xa4300 + kTBUIRecordPanelProjectDialogRsrcID.Get()),
                       .fFrame = {0, 0, 760, 560},
                       .fText = "Custom Relink",
                       .fTextTranslatable = false};
    // The widgets are known by bare numbers, so an id changed here must also change wherever it is
    // looked up. The table's right edge, 724, and bottom edge, 510, are where its two scroll bars
    // begin, so the three frames must be resized together.
    factory.fChildren = {
        LayoutWidget(kMultilineEditBoxWidgetBoss, 0x146c45, 10, 10, 620, 130),
        LayoutWidget(kButtonWidgetBoss, 0x146c4b, 640, 10, 750, 30, "Preview"),
        LayoutWidget(kButtonWidgetBoss, 0x146cf8, 640, 40, 750, 60, "Save..."),
        LayoutWidget(kDropDownListWidgetBoss, 0x146cf9, 640, 70, 750, 90),
        LayoutWidget(kButtonWidgetBoss, 0x146cc8, 640, 100, 750, 120, "Lua Reference"),
        LayoutWidget(kStaticTextWidgetBoss, 0x146cf4, 10, 140, 370, 160),
        LayoutWidget(kStaticTextWidgetBoss, 0x146cf5, 380, 140, 740, 160),
        {.fClass = kTBUICustomRelinkTableWidgetBoss, .fID = WidgetID(0x8cc02), .fFrame = {10, 170, 724, 510}},
        {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc04), .fFrame = {724, 170, 740, 510}},
        {.fClass = kHScrollBarWidgetBoss, .fID = WidgetID(0x8cc05), .fFrame = {10, 510, 724, 526}},
        LayoutOKCancel(false, 570, 532),
        LayoutOKCancel(true, 660, 532),
    };
    ViewWidget options{.fClass = kTBUINewEditFactoryDialogBoss,
                       .fID = WidgetID(0xa4300 + kTBUIIntegerOptionDialogRsrcID.Get()),
                       .fFrame = {0, 0, 300, 110},
                       .fText = "Factory Options",
                       .fTextTranslatable = false};
    options.fChildren = {
        LayoutWidget(kCheckBoxWidgetBoss, 0x146ce3, 10, 10, 290, 30, "Preserve white space"),
        LayoutWidget(kCheckBoxWidgetBoss, 0x146ce4, 10, 40, 290, 60, "Whole document"),
        LayoutOKCancel(false, 120, 80),
        LayoutOKCancel(true, 210, 80),
    };
    return {{kTBUIRecordPanelProjectDialogRsrcID, "", factory}, {kTBUIIntegerOptionDialogRsrcID, "", options}};
}
