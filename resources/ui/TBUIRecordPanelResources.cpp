// The record panel: its palette with the data source drop-down, the search box and its five
// modes, the table of one record's fields and the hit bar with the record number; its table,
// its search results and the registration that makes it at every start.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIRecordPanelClasses()
{
    return {
        {kTBUIRecordPanelBoss,
         kPalettePanelWidgetBoss,
         {{IID_ITBUIUTILS, kTBUIUtilsImpl},
          // Before the observer, which stores the panel's search results in it when it is made.
          {IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER, kTBUIRecordPanelSearchResultsHolderImpl},
          {IID_IOBSERVER, kTBUIRecordPanelObserverImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          {IID_ICONTROLVIEW, kTBUIRecordPanelViewImpl}}},
        // The table keeps a model table controller of its own: the panel has no view.
        {kTBUIImageSliceTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUITableControlViewImpl},
          {IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl},
          {IID_ITBUITABLERENDERER, kTBUIRecordPanelRowRendererImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl},
          {IID_ITBUIRIGHTMOUSEMENUCONTEXT, kTBUIRightMouseMenuContextImpl},
          {IID_IEVENTHANDLER, kTBUIRecordPanelTableEventHanderImpl},
          {IID_ICURSORPROVIDER, kTBUIRecordPanelCursorProviderImpl},
          {IID_ITIP, kTBUIRecordPanelToolTipImpl},
          {IID_IDRAGDROPSOURCE, kTBUITableDragSourceImpl},
          {IID_ITBUIDRAGSTARTER, kDragEventHandlerImpl},
          {IID_ITBUIPLAINEMPTYROWS, kBoolDataImpl}}},
        // The flag tells whether a search is in force.
        {kTBUIRecordPanelSearchResultsBoss,
         kInvalidClass,
         {{IID_ITBUIRECORDPANELSEARCHRESULTS, kTBUIRecordPanelSearchResultsImpl}, {IID_IBOOLDATA, kBoolDataImpl}}},
        {kTBUIRecordPanelRegisterBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIRecordPanelRegisterProviderImpl},
          {IID_IPANELREGISTER, kTBUIRecordPanelRegisterImpl}}},
    };
}

namespace {

ViewWidget RecordPanelModes()
{
    // Radio buttons: the holder lets go of the others when one is chosen.
    ViewWidget modes = LayoutWidget(kGenericPanelWidgetBoss, 0x146e90, 0, 24, 120, 44);
    const std::pair<uint32, const char*> buttons[] = {
        {0xe54a1, "Key"}, {0x8cc6c, "All"}, {0x8ccae, "RegEx"}, {0x8ccc3, "Numbers"}, {0x8ccc5, "Selection"}};
    double left = 0;
    for (const auto& [id, text] : buttons) {
        modes.fChildren.push_back(LayoutWidget(kRadioButtonWidgetBoss, id, left, 0, left + 24, 20, text));
        left += 24;
    }
    return modes;
}

}  // namespace

std::vector<ViewResource> TBUIRecordPanelViews()
{
    ViewWidget panel{.fClass = kTBUIRecordPanelBoss,
                     .fID = kTBUIRecordPanelWidgetID,
                     .fFrame = {0, 0, 300, 400},
                     .fText = "Record Panel",
                     .fTextTranslatable = false};
    ViewWidget search = LayoutWidget(kTBUIEditBoxWidgetBoss, 0x8cc82, 124, 24, 300, 44);
    ViewWidget hits = LayoutWidget(kHScrollBarWidgetBoss, 0x8cc84, 64, 380, 300, 400);
    ViewWidget number = LayoutWidget(kNumberEditBoxWidgetBoss, 0x8cc81, 0, 380, 60, 400);
    number.fMinimum = 1;
    number.fMaximum = 1;
    panel.fChildren = {
        LayoutWidget(kDropDownListWidgetBoss, 0x8cc83, 0, 0, 196, 20),
        LayoutWidget(kIconButtonWidgetBoss, 0x8cc77, 200, 0, 220, 20, "Data source"),
        LayoutWidget(kIconButtonWidgetBoss, 0x8cc06, 224, 0, 244, 20, "Place"),
        LayoutWidget(kIconButtonWidgetBoss, 0x8cc9a, 248, 0, 268, 20),
        LayoutWidget(kCheckBoxWidgetBoss, 0xa4211, 272, 0, 300, 20, "Follow"),
        RecordPanelModes(),
        search,
        LayoutWidget(kTBUIImageSliceTableWidgetBoss, 0x8cc02, 0, 48, 284, 376),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 284, 48, 300, 376),
        number,
        hits,
    };
    return {{kTBUIRecordPanelRsrcID, "", panel}};
}
