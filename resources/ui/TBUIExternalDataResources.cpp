// The combined data source dialog's tables (the data sources table and the relationships
// table, each a dialog table with its own renderer), the data source edit dialog (526), the
// join conditions dialog (528) with its table, and the condition edit dialog (530).

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Supplies the objects and the layouts for joining data sources: two tables of the combined
// dialog, and three further dialogs for a source's settings, a list of join conditions and a
// single condition. One function binds each class to its interface implementations and the other
// lays out widgets; a class constant used by both ties a view to its object. Neither keeps state,
// and both build their vectors afresh on every call.
std::vector<ClassDeclaration> TBUIExternalDataClasses()
{
    // Dragging runs from the sources table, which has the drag source and drag starter, to the
    // relationships table, which has the drop target. The three dialogs share one controller and
    // one observer, so what sets each apart is its IID_ITBUIDIALOG implementation. Mind the one
    // letter between two names: LinkEdit is the single condition, LinksEdit the table of
    // conditions.
    return {
        {kTBUICombinedDataSourcesTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIExternalDataPanelTableRowRendererImpl},
          {IID_ITIP, kTBUIExternalDataPanelToolTipImpl},
          {IID_IEVENTHANDLER, kTBUIExternalDataPanelTableEventHanderImpl},
          {IID_IDRAGDROPSOURCE, kTBUIExternalDataDragSourceImpl},
          {IID_ITBUIDRAGSTARTER, kDragEventHandlerImpl}}},
        {kTBUICombinedRelationshipsTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIRelationshipPanelTableRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIRelationshipPanelTableEventHanderImpl},
          {IID_IDRAGDROPTARGET, kTBUIExternalDataDropTargetImpl}}},
        {kTBUIJoinConditionsTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIExternalDataLinksPanelTableRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIExternalDataLinksPanelTableEventHanderImpl}}},
        {kTBUIExternalDataEditDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIDialogControllerImpl},
          {IID_IOBSERVER, kTBUIDialogObserverImpl},
          {IID_ITBUIDIALOG, kTBUIExternalDataEditDialogImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIExternalDataLinkEditDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIDialogControllerImpl},
          {IID_IOBSERVER, kTBUIDialogObserverImpl},
          {IID_ITBUIDIALOG, kTBUIExternalDataLinkEditDialogImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIExternalDataLinksEditDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIDialogControllerImpl},
          {IID_IOBSERVER, kTBUIDialogObserverImpl},
          {IID_ITBUIDIALOG, kTBUIExternalDataLinksEditDialogImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
    };
}

// Each dialog is built as a tree of widgets, and a child has to be finished before it is put in
// its parent's list. The braced list copies its elements, so a later change to the local variable
// would not reach the view.
std::vector<ViewResource> TBUIExternalDataViews()
{
    // The dialog's widget id is its resource id added to the base 0xa4300, so dialogs with
    // different resource ids get different widget ids. A resource id of 526 (0x20e), for instance,
    // gives 0xa450e.
    ViewWidget edit{.fClass = kTBUIExternalDataEditDialogBoss,
                    .fID = WidgetID(0xa4300 + kTBUIExternalDataEditDialogRsrcID.Get()),
                    .fFrame = {0, 0, 380, 160},
                    .fText = "Data Source",
                    .fTextTranslatable = false};
    edit.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 110, 30, "Data source:"),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIExternalDataSourceWidgetID.Get(), 120, 10, 370, 30),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 40, 110, 60, "Key prefix:"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUIExternalDataKeyPrefixWidgetID.Get(), 120, 40, 370, 60),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 70, 110, 90, "Field prefix:"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUIExternalDataFieldPrefixWidgetID.Get(), 120, 70, 370, 90),
        LayoutUntranslatedWidget(kCheckBoxWidgetBoss, kTBUIExternalDataAutoSyncWidgetID.Get(), 120, 100, 370, 120,
                                 "Synchronise automatically"),
        LayoutOKCancel(false, 200, 130),
        LayoutOKCancel(true, 290, 130),
    };
    ViewWidget condition{.fClass = kTBUIExternalDataLinkEditDialogBoss,
                         .fID = WidgetID(0xa4300 + kTBUIExternalDataLinkEditDialogRsrcID.Get()),
                         .fFrame = {0, 0, 460, 170},
                         .fText = "Condition",
                         .fTextTranslatable = false};
    // This panel and the comparison panel below have the same frame, 10, 10 to 450, 120. The one
    // dialog thus serves both for an and/or group and for a single comparison, and only one panel
    // can usefully show at a time. The view itself does not choose between them.
    ViewWidget logic = LayoutWidget(kGroupPanelWidgetBoss, kTBUIConditionLogicGroupWidgetID.Get(), 10, 10, 450, 120);
    logic.fChildren = {
        LayoutUntranslatedWidget(kRadioButtonWidgetBoss, kTBUIConditionAndWidgetID.Get(), 10, 10, 300, 30,
                                 "All of the conditions (and)"),
        LayoutUntranslatedWidget(kRadioButtonWidgetBoss, kTBUIConditionOrWidgetID.Get(), 10, 40, 300, 60,
                                 "Any of the conditions (or)"),
    };
    ViewWidget comparison =
        LayoutWidget(kGroupPanelWidgetBoss, kTBUIConditionComparisonGroupWidgetID.Get(), 10, 10, 450, 120);
    // The right-hand field list and the value box also share one frame, 110, 70 to 430, 90. The
    // list to their left, for the kind of right-hand side, goes with the choice between them.
    // Moving one means moving the other.
    comparison.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 100, 30, "Field:"),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIConditionLeftFieldWidgetID.Get(), 110, 10, 430, 30),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIConditionOperatorWidgetID.Get(), 110, 40, 430, 60),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIConditionRightKindWidgetID.Get(), 10, 70, 100, 90),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIConditionRightFieldWidgetID.Get(), 110, 70, 430, 90),
        LayoutWidget(kEditBoxWidgetBoss, kTBUIConditionValueWidgetID.Get(), 110, 70, 430, 90),
    };
    condition.fChildren = {logic, comparison, LayoutOKCancel(false, 280, 140), LayoutOKCancel(true, 370, 140)};
    ViewWidget links{.fClass = kTBUIExternalDataLinksEditDialogBoss,
                     .fID = WidgetID(0xa4300 + kTBUIExternalDataLinksEditDialogRsrcID.Get()),
                     .fFrame = {0, 0, 520, 380},
                     .fText = "Join Conditions",
                     .fTextTranslatable = false};
    ViewWidget mode = LayoutWidget(kDropDownListWidgetBoss, kTBUIJoinConditionsModeWidgetID.Get(), 120, 40, 510, 60);
    // The items are string keys, not display text. Their order fixes the row numbers: joining
    // without conditions is row 0 and joining by conditions is row 1.
    mode.fItems = {"0x53500kTBJoinWithoutConditionsTextKey", "0x53500kTBJoinByConditionsTextKey"};
    ViewWidget joinType = LayoutWidget(kDropDownListWidgetBoss, kTBUIJoinTypeWidgetID.Get(), 120, 70, 510, 90);
    joinType.fItems = {"0x53500kTBJoinTypeJoinTextKey", "0x53500kTBJoinTypeDontJoinTextKey"};
    // Off until joining by conditions is chosen, as the buttons are until a row is selected.
    ViewWidget conditions =
        LayoutWidget(kTBUIJoinConditionsTableWidgetBoss, kTBUIJoinConditionsTableWidgetID.Get(), 10, 100, 494, 300);
    conditions.fEnabled = false;
    // Makes one button of the row under the table, disabled from the start. Each is 90 wide, so
    // lefts 100 apart leave gaps of 10: "Add..." covers 10 to 100 and "Add Group..." begins at
    // 110.
    auto linksButton = [](const WidgetID& id, double left, const char* title) {
        ViewWidget button = LayoutUntranslatedWidget(kButtonWidgetBoss, id.Get(), left, 310, left + 90, 330, title);
        button.fEnabled = false;
        return button;
    };
    // The scroll bar starts at 494, where the table ends, and has the same top and bottom, 100 and
    // 300. Resize the two together. The plain labels have id 0, so they cannot be told apart by
    // id.
    links.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 110, 30, "Data source:"),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIJoinDataSourceWidgetID.Get(), 120, 10, 510, 30),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 40, 110, 60, "Conditions:"),
        mode,
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 70, 110, 90, "Join type:"),
        joinType,
        conditions,
        LayoutWidget(kVScrollBarWidgetBoss, kTBUIJoinConditionsScrollBarWidgetID.Get(), 494, 100, 510, 300),
        linksButton(kTBUIAddButtonWidgetID, 10, "Add..."),
        linksButton(kTBUIAddGroupButtonWidgetID, 110, "Add Group..."),
        linksButton(kTBUIEditButtonWidgetID, 210, "Edit..."),
        linksButton(kTBUIDeleteButtonWidgetID, 310, "Delete"),
        LayoutOKCancel(false, 340, 350),
        LayoutOKCancel(true, 430, 350),
    };
    // Each resource id here must be the one its dialog's widget id was computed from above.
    return {{kTBUIExternalDataEditDialogRsrcID, "", edit},
            {kTBUIExternalDataLinkEditDialogRsrcID, "", condition},
            {kTBUIExternalDataLinksEditDialogRsrcID, "", links}};
}
