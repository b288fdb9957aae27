// The table control's widget classes and the data source panel that shows one.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUIResources.h"
#include "drawing/DrawingIDs.h"
#include "ui/UIIDs.h"

namespace {

constexpr WidgetID kPanelID{0x8cc03};
constexpr WidgetID kTableID{0x8cc02};
constexpr WidgetID kVerticalBarID{0x8cc04};
constexpr WidgetID kHorizontalBarID{0x8cc05};
constexpr WidgetID kQuickSearchID{0xe54b2};

}  // namespace

std::vector<ClassDeclaration> TBUITableClasses()
{
    const InterfaceImplPair view{IID_ICONTROLVIEW, kTBUITableControlViewImpl};
    const InterfaceImplPair controller{IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl};
    return {
        // A palette panel named by its view; the widgets inside ask its model panel
        // utilities, which the marker points them to.
        {kTBUIDataSourcePanelBoss,
         kPalettePanelWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUIPanelViewImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_IOBSERVER, kTBUIDataSourcePanelObserverImpl},
          {IID_ITBPANELUTILS, kTBPanelUtilsImpl},
          {IID_IPANELUTILSMARKER, kBoolDataImpl}}},
        {kTBUIEditBoxWidgetBoss, kEditBoxWidgetBoss, {{IID_IEVENTHANDLER, kTBUIEditBoxEventHandlerImpl}}},
        {kTBUIIconWidgetBoss, kDVControlWidgetBoss, {{IID_ICONTROLVIEW, kTBUIIconWidgetViewImpl}}},
        {kTBUIFittedStaticTextWidgetBoss, kStaticTextWidgetBoss, {{IID_ICONTROLVIEW, kTBUIFittedStaticTextViewImpl}}},
        // The model's table controller is the panel's view's, found through the panel's
        // utilities, which name the view by the panel's text.
        {kTBUIPanelTableWidgetBoss,
         kDVControlWidgetBoss,
         {view,
          controller,
          {IID_ITBUITABLERENDERER, kTBUITableRendererImpl},
          {IID_ITBPANELUTILS, kTBUIPanelUtilsWalkParentWidgetHierImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBTableControllerAccessImpl},
          {IID_ITEXTCONTROLDATA, kTextControlDataImpl},
          {IID_ICURSORPROVIDER, kTBUITableCursorProviderImpl},
          {IID_ITIP, kTBUIToolTipImpl},
          {IID_IEVENTHANDLER, kTBUITableCellEventHandlerImpl},
          {IID_IDRAGDROPSOURCE, kTBUITableDragSourceImpl},
          {IID_IDRAGDROPTARGET, kTBUITableDropTargetImpl},
          {IID_ITBUIDRAGSTARTER, kDragEventHandlerImpl}}},
        // A dialog's table keeps a model table controller of its own.
        {kTBUIDialogTableWidgetBoss,
         kDVControlWidgetBoss,
         {view,
          controller,
          {IID_ITBUITABLERENDERER, kTBUIDataProviderTableRendererImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}},
    };
}

std::vector<ViewResource> TBUITableViews()
{
    ViewWidget panel{.fClass = kTBUIDataSourcePanelBoss, .fID = kPanelID, .fFrame = {0, 0, 600, 400}, .fText = "Data source"};
    panel.fChildren = {
        {.fClass = kTBUIPanelTableWidgetBoss, .fID = kTableID, .fFrame = {0, 0, 584, 380}},
        {.fClass = kVScrollBarWidgetBoss, .fID = kVerticalBarID, .fFrame = {584, 0, 600, 380}},
        // The quick search box widens into the horizontal scroll bar to its right.
        {.fClass = kTBUIEditBoxWidgetBoss, .fID = kQuickSearchID, .fFrame = {0, 380, 40, 400}},
        {.fClass = kHScrollBarWidgetBoss, .fID = kHorizontalBarID, .fFrame = {40, 380, 584, 400}},
    };
    return {{kTBUIDataSourcePanelRsrcID, "", panel}};
}

extern const unsigned char TwistyCollapsed_png[], TwistyExpanded_png[], TwistySnapExpanded_png[], RecordInserted_png[],
    RecordDeleted_png[], RecordUpdated_png[], GroupGeometry_png[], ParentGroupGeometry_png[], SortedAscending_png[],
    SortedDescending_png[];
extern const unsigned long TwistyCollapsed_png_size, TwistyExpanded_png_size, TwistySnapExpanded_png_size,
    RecordInserted_png_size, RecordDeleted_png_size, RecordUpdated_png_size, GroupGeometry_png_size,
    ParentGroupGeometry_png_size, SortedAscending_png_size, SortedDescending_png_size;

std::vector<IconResource> TBUITableRowIcons()
{
    return {
        {RsrcID(20135), GroupGeometry_png, GroupGeometry_png_size},
        {RsrcID(20137), ParentGroupGeometry_png, ParentGroupGeometry_png_size},
        {RsrcID(20140), RecordInserted_png, RecordInserted_png_size},
        {RsrcID(20141), RecordDeleted_png, RecordDeleted_png_size},
        {RsrcID(20142), RecordUpdated_png, RecordUpdated_png_size},
        {RsrcID(20143), TwistyCollapsed_png, TwistyCollapsed_png_size},
        {RsrcID(20144), TwistyExpanded_png, TwistyExpanded_png_size},
        {RsrcID(20159), TwistySnapExpanded_png, TwistySnapExpanded_png_size},
    };
}

// The sort cursors of the column headers: an arrow with the direction below its point.
std::vector<CursorResource> TBUITableCursors()
{
    return {
        {RsrcID(146), SortedDescending_png, SortedDescending_png_size, 0, 0},
        {RsrcID(147), SortedAscending_png, SortedAscending_png_size, 0, 0},
    };
}
