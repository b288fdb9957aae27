// The table control's widget classes and the data source panel that shows one.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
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
    const InterfaceImplPair walker{IID_ITBPANELUTILS, kTBUIPanelUtilsWalkParentWidgetHierImpl};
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
        // The box, the bars and the buttons of a data source panel ask about their view
        // through the panel's own utilities.
        {kTBUIPanelQuickSearchWidgetBoss, kTBUIEditBoxWidgetBoss, {walker}},
        {kTBUIPanelButtonWidgetBoss, kButtonWidgetBoss, {walker}},
        {kTBUIPanelVScrollBarWidgetBoss, kVScrollBarWidgetBoss, {walker}},
        {kTBUIPanelHScrollBarWidgetBoss, kHScrollBarWidgetBoss, {walker}},
        {kTBUIIconWidgetBoss, kDVControlWidgetBoss, {{IID_ICONTROLVIEW, kTBUIIconWidgetViewImpl}}},
        {kTBUIFittedStaticTextWidgetBoss, kStaticTextWidgetBoss, {{IID_ICONTROLVIEW, kTBUIFittedStaticTextViewImpl}}},
        // The model's table controller is the panel's view's, found through the panel's
        // utilities, which name the view by the panel's text.
        {kTBUIPanelTableWidgetBoss,
         kDVControlWidgetBoss,
         {view,
          controller,
          {IID_ITBUITABLERENDERER, kTBUITableRendererImpl},
          walker,
          {IID_ITBTABLECONTROLLERACCESS, kTBTableControllerAccessImpl},
          {IID_ICURSORPROVIDER, kTBUITableCursorProviderImpl},
          {IID_ITIP, kTBUIToolTipImpl},
          {IID_IEVENTHANDLER, kTBUITableCellEventHandlerImpl},
          {IID_IDRAGDROPSOURCE, kTBUITableDragSourceImpl},
          {IID_IDRAGDROPTARGET, kTBUITableDropTargetImpl},
          {IID_ITBUIDRAGSTARTER, kDragEventHandlerImpl},
          {IID_ITBUIRIGHTMOUSEMENUCONTEXT, kTBUIRightMouseMenuContextImpl},
          {IID_ITBUIPANELSCROLLBAROBSERVER, kTBUIPanelScrollbarObserverImpl}}},
        // A dialog's table keeps a model table controller of its own.
        {kTBUIDialogTableWidgetBoss,
         kDVControlWidgetBoss,
         {view,
          controller,
          {IID_ITBUITABLERENDERER, kTBUIDataProviderTableRendererImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}},
        // The option tables of dialogs: one row or several selected per click, the scroll
        // bars beside them followed.
        {kTBUIOptionsTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUIOptionsTableEventHanderImpl}, {IID_IOBSERVER, kTBUIGenericScrollbarObserverImpl}}},
        {kTBUIOptionsTableMultiSelectWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUIOptionsTableMultiSelectEventHandlerImpl},
          {IID_IOBSERVER, kTBUIGenericScrollbarObserverImpl}}},
        {kTBUIHierarchyBrowserWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUIHierarchyBrowserViewImpl},
          {IID_ITBUIHIERARCHYDATA, kTBUIHierarchyDataImpl},
          {IID_ITBUIHIERARCHYDATAADAPTOR, kTBUIHierarchyDataAdaptorImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          {IID_IEVENTHANDLER, kTBUIHierarchyBrowserEventHandlerImpl},
          {IID_IOBSERVER, kTBUIHierarchyBrowserScrollbarObserverImpl},
          {IID_ICURSORPROVIDER, kTBUIHierarchyBrowserCursorProviderImpl},
          {IID_ICURSORREGION, kTBUIHierarchyBrowserCursorRegionImpl}}},
    };
}

std::vector<ViewResource> TBUITableViews()
{
    ViewWidget panel{.fClass = kTBUIDataSourcePanelBoss, .fID = kPanelID, .fFrame = {0, 0, 600, 400}, .fText = "Data source"};
    panel.fChildren = {
        // The buttons along the top; the quick search box below the table widens into the
        // horizontal scroll bar to its right.
        {.fClass = kTBUIPanelInsertButtonWidgetBoss, .fID = WidgetID(0x8cc06), .fFrame = {504, 0, 524, 20}, .fText = "Insert"},
        {.fClass = kTBUIPanelButtonWidgetBoss, .fID = WidgetID(0x8cc3b), .fFrame = {524, 0, 544, 20}, .fText = "Filter"},
        {.fClass = kTBUIPanelInfoButtonWidgetBoss, .fID = WidgetID(0x8cc77), .fFrame = {544, 0, 564, 20}, .fText = "Info"},
        {.fClass = kTBUIPanelSynchroniseButtonWidgetBoss, .fID = WidgetID(0x8cc9a), .fFrame = {564, 0, 584, 20}, .fText = "Sync"},
        {.fClass = kTBUIPanelTableWidgetBoss, .fID = kTableID, .fFrame = {0, 24, 584, 384}},
        {.fClass = kTBUIPanelVScrollBarWidgetBoss, .fID = kVerticalBarID, .fFrame = {584, 24, 600, 384}},
        {.fClass = kTBUIPanelQuickSearchWidgetBoss, .fID = kQuickSearchID, .fFrame = {0, 384, 40, 400}},
        {.fClass = kTBUIPanelHScrollBarWidgetBoss, .fID = kHorizontalBarID, .fFrame = {40, 384, 584, 400}},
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

// The filter dialog and the two small dialogs of saved subsets. Each dialog carries what
// its opener hands in and reads back: the filter dialog its working copy, the panel widget
// it works for, whether it edits the view's own filter, the confirmation flag and the mode.
std::vector<ClassDeclaration> TBUIFilterDialogClasses()
{
    const InterfaceImplPair utils{IID_ITBUIUTILS, kTBUIUtilsImpl};
    const InterfaceImplPair confirmed{IID_IINTDATA, kIntDataImpl};
    return {
        {kTBUIFilterDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFilterDialogControllerImpl},
          {IID_IOBSERVER, kTBUIFilterDialogObserverImpl},
          {IID_ITBDSVFILTER, kTBDSVFilterImpl},
          {IID_IPOINTERDATA, kPointerDataImpl},
          {IID_IBOOLDATA, kBoolDataImpl},
          confirmed,
          {IID_ISTRINGDATA, kStringDataImpl},
          utils}},
        {kTBUINameSubsetDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUINameFilterDlgControllerImpl},
          {IID_ITBDSVFILTER, kTBDSVFilterImpl},
          {IID_IUIDDATA, kUIDDataImpl},
          confirmed,
          utils}},
        {kTBUICreateSubsetsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUICreateFilterDlgControllerImpl},
          {IID_ITBDSVFILTERCREATOR, kTBDSVFilterCreatorImpl},
          {IID_IUIDDATA, kUIDDataImpl},
          confirmed,
          utils}},
        // The saved subsets submenu of the panels' popup menu: its items and their actions.
        {kTBUIDynamicFilterMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynamicFilterMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynamicFilterActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
    };
}

namespace {

// Five condition rows; the item order of the two operator lists is what the code maps.
ViewWidget FilterDialogConditions()
{
    ViewWidget group = LayoutWidget(kGroupPanelWidgetBoss, 0x8cc39, 10, 10, 450, 200);
    for (uint32 row = 0; row < 5; ++row) {
        const double top = 10 + 25.0 * row;
        ViewWidget text = LayoutWidget(kDropDownListWidgetBoss, 0x8cc26 + 4 * row, 170, top, 300, top + 20);
        text.fItems = {"contains", "does not contain", "equal to", "not equal to", "regular expression", "is empty",
                       "is not empty"};
        text.fSelected = 0;
        ViewWidget number = LayoutWidget(kDropDownListWidgetBoss, 0x8cc27 + 4 * row, 170, top, 300, top + 20);
        number.fItems = {"greater than", "greater than or equal to", "less than", "less than or equal to",
                         "equal to", "not equal to", "is empty", "is not empty"};
        number.fSelected = 4;
        number.fVisible = false;
        group.fChildren.push_back(LayoutWidget(kDropDownListWidgetBoss, 0x8cc25 + 4 * row, 10, top, 160, top + 20));
        group.fChildren.push_back(text);
        group.fChildren.push_back(number);
        group.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0x8cc28 + 4 * row, 310, top, 430, top + 20));
    }
    return group;
}

ViewWidget FilterDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUIFilterDialogBoss, 0x8cc1e, 0, 0, 570, 310, "Filter");
    ViewWidget options = LayoutWidget(kGroupPanelWidgetBoss, 0x8cc3a, 10, 130, 450, 188);
    options.fChildren = {LayoutWidget(kRadioButtonWidgetBoss, 0x8cc23, 10, 10, 200, 30, "Match all conditions"),
                         LayoutWidget(kRadioButtonWidgetBoss, 0x8cc24, 210, 10, 400, 30, "Match any condition")};
    // The search radios sit beside the buttons, out of the way of the rows' layout.
    ViewWidget search = LayoutWidget(kGenericPanelWidgetBoss, 0x8cc44, 460, 100, 570, 175);
    ViewWidget alternative = LayoutWidget(kRadioButtonWidgetBoss, 0xE54A4, 0, 50, 110, 70, "Elsewhere");
    alternative.fVisible = false;
    search.fChildren = {LayoutWidget(kRadioButtonWidgetBoss, 0x8cc21, 0, 0, 110, 20, "All records"),
                        LayoutWidget(kRadioButtonWidgetBoss, 0x8cc22, 0, 25, 110, 45, "Shown records"),
                        alternative};
    ViewWidget deleteSubset = LayoutWidget(kButtonWidgetBoss, 0x8cc3f, 470, 70, 560, 90, "Delete");
    deleteSubset.fVisible = false;
    dialog.fChildren = {
        FilterDialogConditions(),
        options,
        search,
        LayoutOKCancel(true, 470, 10, 90),
        LayoutOKCancel(false, 470, 40, 90),
        LayoutWidget(kButtonWidgetBoss, 0x8cc3d, 470, 70, 560, 90, "0x53500kTBSaveAsButtonKey"),
        deleteSubset,
        LayoutWidget(kButtonWidgetBoss, 0x8cc1f, 10, 275, 40, 295, "+"),
        LayoutWidget(kButtonWidgetBoss, 0x8cc20, 45, 275, 75, 295, "-"),
        LayoutWidget(kCheckBoxWidgetBoss, 0x8cc7c, 90, 275, 300, 295, "Expand all groups"),
    };
    return dialog;
}

ViewWidget NameSubsetDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUINameSubsetDialogBoss, 0x8cc3c, 0, 0, 330, 90, "Save Subset");
    dialog.fChildren = {LayoutWidget(kStaticTextWidgetBoss, 0x8cc40, 10, 10, 80, 30, "Name:"),
                        LayoutWidget(kEditBoxWidgetBoss, 0x8cc3e, 90, 10, 320, 30),
                        LayoutOKCancel(true, 230, 60, 90), LayoutOKCancel(false, 130, 60, 90)};
    return dialog;
}

ViewWidget CreateSubsetsDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUICreateSubsetsDialogBoss, 0x8cc42, 0, 0, 330, 90, "Create Subsets");
    dialog.fChildren = {LayoutWidget(kStaticTextWidgetBoss, 0x8cc43, 10, 10, 80, 30, "Field:"),
                        LayoutWidget(kDropDownListWidgetBoss, 0x8cc41, 90, 10, 320, 30),
                        LayoutOKCancel(true, 230, 60, 90), LayoutOKCancel(false, 130, 60, 90)};
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUIFilterDialogViews()
{
    return {{kTBUIFilterDialogResourceID, "", FilterDialogView()},
            {kTBUINameSubsetDialogResourceID, "", NameSubsetDialogView()},
            {kTBUICreateSubsetsDialogResourceID, "", CreateSubsetsDialogView()}};
}
