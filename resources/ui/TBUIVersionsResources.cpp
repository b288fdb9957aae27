// The versions panel: its palette with the data source list, the versions table, the slot
// scroll bar, the errors table and the buttons; its tables and the registration that makes it
// at every start.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIVersionsClasses()
{
    return {
        {kTBUIVersionsPanelBoss,
         kPalettePanelWidgetBoss,
         {{IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_IOBSERVER, kTBUIVersionsPanelObserverImpl},
          {IID_ITBUIVERSIONSPANELSOURCE, kStringDataImpl},
          {IID_ITBPANELUTILS, kTBVersionsPanelUtilsImpl}}},
        // The two tables of the panel: each keeps a model table controller of its own.
        {kTBUIVersionsTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUITableControlViewImpl},
          {IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl},
          {IID_ITBUITABLERENDERER, kTBUIVersionsPanelTableRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIVersionsPanelTableEventHanderImpl},
          {IID_ITBUIRIGHTMOUSEMENUCONTEXT, kTBUIRightMouseMenuContextImpl},
          {IID_ITIP, kTBUIVersionsPanelToolTipImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}},
        {kTBUIVersionsErrorsTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUITableControlViewImpl},
          {IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl},
          {IID_ITBUITABLERENDERER, kTBUIVersionsErrorsPanelTableRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIVersionsErrorsPanelTableEventHanderImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}},
        // The version selection dialog (507): the dialog's own data as the dialog service hands
        // it over, and its table of versions.
        {kTBUIVersionsSelectionDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIVersionsSelectionDialogControllerImpl},
          {IID_IOBSERVER, kTBUIVersionsSelectionDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIVersionsSelectionTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIVersionsSelectionTableRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIVersionsSelectionTableEventHandlerImpl}}},
        {kTBUIVersionsPanelRegisterBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIVersionsPanelRegisterProviderImpl},
          {IID_IPANELREGISTER, kTBUIVersionsPanelRegisterImpl}}},
    };
}

std::vector<ViewResource> TBUIVersionsViews()
{
    ViewWidget panel{.fClass = kTBUIVersionsPanelBoss,
                     .fID = kTBUIVersionsPanelWidgetID,
                     .fFrame = {0, 0, 320, 380},
                     .fText = "Versions",
                     .fTextTranslatable = false};
    ViewWidget sources = LayoutWidget(kDropDownListWidgetBoss, kTBUIVersionsDataSourceWidgetID.Get(), 0, 0, 200, 20);
    sources.fItems = {"0x53500kTBRecordPanelPleaseSelectKey"};
    sources.fSelected = 0;
    panel.fChildren = {
        sources,
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsInfoButtonWidgetID.Get(), 204, 0, 240, 20, "Info"),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsFilterButtonWidgetID.Get(), 244, 0, 280, 20, "Filter"),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsRefreshButtonWidgetID.Get(), 284, 0, 320, 20, "Refresh"),
        LayoutWidget(kTBUIVersionsTableWidgetBoss, kTBUIVersionsTableWidgetID.Get(), 0, 24, 304, 184),
        LayoutWidget(kVScrollBarWidgetBoss, kTBUIVersionsTableScrollBarWidgetID.Get(), 304, 24, 320, 184),
        LayoutWidget(kHScrollBarWidgetBoss, kTBUIVersionsSlotScrollBarWidgetID.Get(), 200, 188, 304, 204),
        LayoutWidget(kTBUIVersionsErrorsTableWidgetBoss, kTBUIVersionsErrorsTableWidgetID.Get(), 0, 208, 304, 352),
        LayoutWidget(kVScrollBarWidgetBoss, kTBUIVersionsErrorsScrollBarWidgetID.Get(), 304, 208, 320, 352),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsAutoVersionWidgetID.Get(), 0, 356, 60, 380, "Auto"),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsPaginateButtonWidgetID.Get(), 64, 356, 124, 380, "Paginate"),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsMoveButtonWidgetID.Get(), 128, 356, 188, 380, "Move"),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsSelectRelatedButtonWidgetID.Get(), 192, 356, 252, 380,
                     "Related"),
        LayoutWidget(kButtonWidgetBoss, kTBUIVersionsDeleteButtonWidgetID.Get(), 256, 356, 320, 380, "Delete"),
    };
    ViewWidget choice = LayoutWidget(kTBUIVersionsSelectionDialogBoss, 0xa4280, 0, 0, 360, 300, "Choose Versions");
    choice.fChildren = {
        LayoutWidget(kTBUIVersionsSelectionTableWidgetBoss, kTBUIVersionsSelectionTableWidgetID.Get(), 10, 10, 334,
                     210),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 334, 10, 350, 210),
        LayoutWidget(kRadioButtonWidgetBoss, kTBUIVersionsSelectionCopyToWidgetID.Get(), 10, 220, 170, 240,
                     "Copy To"),
        LayoutWidget(kRadioButtonWidgetBoss, kTBUIVersionsSelectionMoveToWidgetID.Get(), 180, 220, 340, 240,
                     "Move To"),
        ViewWidget{.fClass = kCancelButtonWidgetBoss,
                   .fID = kCancelButtonWidgetID,
                   .fFrame = {180, 266, 260, 290},
                   .fText = "Cancel"},
        ViewWidget{.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {270, 266, 350, 290}, .fText = "OK"},
    };
    return {{kTBUIVersionsPanelRsrcID, "", panel}, {kTBUIVersionsChoiceDialogRsrcID, "", choice}};
}
