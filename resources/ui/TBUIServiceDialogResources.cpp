// The create merged document dialog the dialog service opens.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIServiceDialogClasses()
{
    return {
        {kTBUICreateMergedDocumentDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUICreateMergedDocumentDialogControllerImpl},
          {IID_IOBSERVER, kTBUICreateMergedDocumentDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
    };
}

namespace {

// The create merged document dialog (493): the mode with the limit pair it shows, the
// multiple-items layout, the finishing options and the preview's page controls.
ViewWidget ServiceMergedDocumentDialog()
{
    ViewWidget dialog = LayoutWidget(kTBUICreateMergedDocumentDialogBoss, 0xa4300 + 493, 0, 0, 460, 380,
                                     "0x53500kTBMergedDocumentDialogTitleKey");
    ViewWidget mode = LayoutWidget(kDropDownListWidgetBoss, kTBUIMergedDocModeWidgetID.Get(), 130, 10, 440, 30);
    mode.fItems = {"0x53500kTBMergedDocSingleItemPerPageKey", "0x53500kTBMergedDocMultipleItemsPerPageKey",
                   "0x53500kTBMergedDocSingleItemPerDocumentKey"};
    mode.fSelected = 0;
    const auto number = [](const WidgetID& id, double left, double top, double width) {
        return LayoutWidget(kNumberEditBoxWidgetBoss, id.Get(), left, top, left + width, top + 20);
    };
    // The three limit pairs share one place: only the current mode's is shown.
    const auto limit = [&](const WidgetID& box, const WidgetID& count, const char* label) {
        return std::vector<ViewWidget>{LayoutWidget(kCheckBoxWidgetBoss, box.Get(), 10, 40, 300, 60, label),
                                       number(count, 310, 40, 60)};
    };
    ViewWidget layout = LayoutWidget(kGroupPanelWidgetBoss, kTBUIMergedDocLayoutGroupWidgetID.Get(), 10, 70, 450,
                                     170, "0x53500kTBMergedDocLayoutGroupKey");
    layout.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, kTBUIMergedDocLayoutLabel1WidgetID.Get(), 10, 20, 100, 40,
                     "0x53500kTBMergedDocDirectionLabelKey"),
        LayoutWidget(kRadioButtonWidgetBoss, kTBUIMergedDocRowsWidgetID.Get(), 110, 20, 200, 40,
                     "0x53500kTBMergedDocRowsKey"),
        LayoutWidget(kRadioButtonWidgetBoss, kTBUIMergedDocColumnsWidgetID.Get(), 260, 20, 350, 40,
                     "0x53500kTBMergedDocColumnsKey"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, kTBUIMergedDocRowsIconWidgetID.Get(), 205, 20, 230, 40, "="),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, kTBUIMergedDocColumnsIconWidgetID.Get(), 355, 20, 380, 40,
                                 "||"),
        LayoutWidget(kStaticTextWidgetBoss, kTBUIMergedDocLayoutLabel2WidgetID.Get(), 10, 50, 100, 70,
                     "0x53500kTBMergedDocSpacingLabelKey"),
        LayoutWidget(kStaticTextWidgetBoss, kTBUIMergedDocLayoutLabel3WidgetID.Get(), 110, 50, 190, 70,
                     "0x53500kTBMergedDocHorizontalKey"),
        number(kTBUIMergedDocHorizontalSpacingWidgetID, 190, 50, 60),
        LayoutWidget(kStaticTextWidgetBoss, kTBUIMergedDocLayoutLabel4WidgetID.Get(), 260, 50, 340, 70,
                     "0x53500kTBMergedDocVerticalKey"),
        number(kTBUIMergedDocVerticalSpacingWidgetID, 340, 50, 60),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUIMergedDocLayoutLabel5WidgetID.Get(), 255, 50, 260, 70),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUIMergedDocLayoutLabel6WidgetID.Get(), 405, 50, 430, 70,
                                 "pt"),
    };
    dialog.fChildren = {LayoutWidget(kStaticTextWidgetBoss, 0, 10, 10, 125, 30, "0x53500kTBMergedDocModeLabelKey"),
                        mode};
    for (auto pair : {limit(kTBUIMergedDocPerPageLimitWidgetID, kTBUIMergedDocPerPageLimitCountWidgetID,
                            "0x53500kTBMergedDocPerPageLimitKey"),
                      limit(kTBUIMergedDocMultipleLimitWidgetID, kTBUIMergedDocMultipleLimitCountWidgetID,
                            "0x53500kTBMergedDocMultipleLimitKey"),
                      limit(kTBUIMergedDocPerDocumentLimitWidgetID, kTBUIMergedDocPerDocumentLimitCountWidgetID,
                            "0x53500kTBMergedDocPerDocumentLimitKey")})
        dialog.fChildren.insert(dialog.fChildren.end(), pair.begin(), pair.end());
    const std::vector<ViewWidget> rest = {
        layout,
        LayoutWidget(kCheckBoxWidgetBoss, kTBUIMergedDocShowReportWidgetID.Get(), 10, 180, 440, 200,
                     "0x53500kTBMergedDocShowReportKey"),
        LayoutWidget(kCheckBoxWidgetBoss, kTBUIMergedDocRemoveEmptyWidgetID.Get(), 10, 205, 440, 225,
                     "0x53500kTBMergedDocRemoveEmptyKey"),
        LayoutWidget(kCheckBoxWidgetBoss, kTBUIMergedDocPreviewWidgetID.Get(), 10, 240, 120, 260,
                     "0x53500kTBMergedDocPreviewKey"),
        LayoutWidget(kStaticTextWidgetBoss, kTBUIMergedDocPreviewPageLabelWidgetID.Get(), 130, 240, 180, 260,
                     "0x53500kTBMergedDocPageLabelKey"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, kTBUIMergedDocFirstPageWidgetID.Get(), 185, 240, 210, 260,
                                 "|<"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, kTBUIMergedDocPreviousPageWidgetID.Get(), 215, 240, 240, 260,
                                 "<"),
        number(kTBUIMergedDocPreviewPageWidgetID, 245, 240, 50),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, kTBUIMergedDocNextPageWidgetID.Get(), 300, 240, 325, 260,
                                 ">"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, kTBUIMergedDocLastPageWidgetID.Get(), 330, 240, 355, 260,
                                 ">|"),
        LayoutOKCancel(false, 270, 340),
        LayoutOKCancel(true, 360, 340),
    };
    dialog.fChildren.insert(dialog.fChildren.end(), rest.begin(), rest.end());
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUIServiceDialogViews()
{
    return {{kTBUICreateMergedDocumentDialogRsrcID, "", ServiceMergedDocumentDialog()}};
}
