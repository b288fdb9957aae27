// The cleansing options list dialog (498) and the cleansing preview (494): their panels,
// which carry the {options text, sample text} string list, and their owner-drawn tables.

#include "TBUIID.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUICleansingDialogClasses()
{
    return {{kTBUICleansingOptionsEditDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUICleansingOptionsEditDialogControllerImpl},
              {IID_IOBSERVER, kTBUICleansingOptionsEditDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl}}},
            {kTBUICleansingOptionsTableWidgetBoss,
             kTBUIDialogTableWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUICleansingOptionsTableRowRendererImpl},
              {IID_IEVENTHANDLER, kTBUICleansingOptionsTableEventHandlerImpl},
              {IID_ITIP, kTBUICleansingOptionsPanelToolTipImpl}}},
            {kTBUICleansingOptionsPreviewDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUICleansingOptionsPreviewDialogControllerImpl},
              {IID_IOBSERVER, kTBUICleansingOptionsPreviewDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl}}},
            {kTBUICleansingOptionsPreviewTableWidgetBoss,
             kTBUIDialogTableWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUICleansingOptionsPreviewRowRenderImpl},
              {IID_IEVENTHANDLER, kTBUICleansingOptionsPreviewTableEventHandlerImpl}}}};
}

std::vector<ViewResource> TBUICleansingDialogViews()
{
    auto button = [](uint32 id, double top, const char* title) {
        return ViewWidget{.fClass = kButtonWidgetBoss, .fID = WidgetID(id), .fFrame = {640, top, 740, top + 20},
                          .fText = title, .fTextTranslatable = false};
    };
    ViewWidget list{.fClass = kTBUICleansingOptionsEditDialogBoss,
                    .fID = WidgetID(0xa4250),
                    .fFrame = {0, 0, 750, 380},
                    .fText = "Cleansing Options",
                    .fTextTranslatable = false};
    list.fChildren = {
        {.fClass = kTBUICleansingOptionsTableWidgetBoss, .fID = WidgetID(0x8cc02), .fFrame = {10, 10, 614, 310}},
        {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc04), .fFrame = {614, 10, 630, 310}},
        {.fClass = kHScrollBarWidgetBoss, .fID = WidgetID(0x8cc05), .fFrame = {10, 310, 614, 326}},
        button(0xa425f, 10, "Add..."),
        button(0xa425e, 40, "Edit..."),
        button(0xa4260, 70, "Delete"),
        button(0xa4213, 110, "Preview..."),
        button(0xa426e, 150, "Save..."),
        button(0xe541a, 180, "Load..."),
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {660, 346, 740, 370}, .fText = "OK"},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {570, 346, 650, 370},
         .fText = "Cancel"},
    };
    ViewWidget preview{.fClass = kTBUICleansingOptionsPreviewDialogBoss,
                       .fID = WidgetID(0xa4251),
                       .fFrame = {0, 0, 646, 460},
                       .fText = "Cleansing Preview",
                       .fTextTranslatable = false};
    preview.fChildren = {
        {.fClass = kTBUICleansingOptionsPreviewTableWidgetBoss, .fID = WidgetID(0x8cc02), .fFrame = {10, 10, 620, 410}},
        {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc04), .fFrame = {620, 10, 636, 410}},
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {556, 426, 636, 450}, .fText = "OK"},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {466, 426, 546, 450},
         .fText = "Cancel"},
    };
    return {{kTBUICleansingOptionsDialogRsrcID, "", list}, {kTBUICleansingPreviewDialogRsrcID, "", preview}};
}
