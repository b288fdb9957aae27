// The formatting rules panel: its palette with the filter box, the rules table, the rule set
// table, the rule folder list and the buttons; its tables and the registration that makes it
// at every start.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Declares the formatting rules palette, its tables, its drag and drop helpers and its
// registration, and lays out the palette's widgets. The rules table and the rule set table are two
// widgets of one class, kTBUIFormattingRulesTableWidgetBoss; in the view they differ only in
// number and place. That class is both source and target of drags, while drops outside the palette
// go through the two flavor helper classes. The root of the view names
// kTBUIFormattingRulesPanelBoss, which joins the layout to the palette's observer and control
// view.
std::vector<ClassDeclaration> TBUIFormattingRulesPanelClasses()
{
    // The classes with kInvalidClass as their base are not widgets: they take over nothing and
    // pair a service provider with the one interface that does the work. Without the provider
    // entry they would have no service to be found by.
    return {
        {kTBUIFormattingRulesPanelBoss,
         kPalettePanelWidgetBoss,
         {{IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_IOBSERVER, kTBUIFormattingRulesPanelObserverImpl},
          {IID_ICONTROLVIEW, kTBUIFormattingRulesPanelControlViewImpl}}},
        // Each table keeps a model table controller of its own; the role flag tells the rules
        // table from the rule set table.
        {kTBUIFormattingRulesTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUITableControlViewImpl},
          {IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl},
          {IID_ITBUITABLERENDERER, kTBUIFormattingRulesWidgetTableRowRendererImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl},
          {IID_ITBUIRULESTABLEROLE, kBoolDataImpl},
          {IID_IEVENTHANDLER, kTBUIFormattingRulesTableEventHandlerImpl},
          {IID_ITBUIDRAGSTARTER, kDragEventHandlerImpl},
          {IID_IDRAGDROPSOURCE, kTBUIFormattingRulesDragSourceImpl},
          {IID_IDRAGDROPTARGET, kTBUIFormattingRulesDropTargetImpl}}},
        // The formatting rule dialog's preview of the rule it edits.
        {kTBUIFormattingPreviewWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUIFormattingPreviewControlViewImpl}}},
        // A rule dropped on a page, a rule set on a page item.
        {kTBUIRuleDragFlavorHelperBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDRAGDROPTARGETFLAVORHELPER, kTBUIRuleDragFlavorHelperImpl}}},
        {kTBUIRuleSetDragFlavorHelperBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDRAGDROPTARGETFLAVORHELPER, kTBUIRuleSetDragFlavorHelperImpl}}},
        {kTBUIFormattingRulesPanelRegisterBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFormattingRulesPanelRegisterProviderImpl},
          {IID_IPANELREGISTER, kTBUIFormattingRulesPanelRegisterImpl}}},
    };
}

std::vector<ViewResource> TBUIFormattingRulesPanelViews()
{
    ViewWidget panel{.fClass = kTBUIFormattingRulesPanelBoss,
                     .fID = kTBUIFormattingRulesPanelWidgetID,
                     .fFrame = {0, 0, 300, 400},
                     .fText = "Formatting Rules",
                     .fTextTranslatable = false};
    // LayoutWidget takes the four edges of a frame, so 44 and 220 are left and right and the list
    // is 176 wide.
    ViewWidget folders = LayoutWidget(kDropDownListWidgetBoss, kTBUIRulesPanelFolderListWidgetID.Get(), 44, 0, 220, 20);
    // The document's own rules hold position 0 and are selected at the start, so folders appended
    // later begin at position 1.
    folders.fItems = {"Rules in the document"};
    folders.fSelected = 0;
    // The rows are stacked with gaps of 4: folders 0 to 20, filter 24 to 44, rules 48 to 208, rule
    // sets 212 to 372, buttons 376 to 400. Both tables end at 284, where their scroll bars, 16
    // wide, begin. Nothing here is computed, so a taller row means changing the frames of the rows
    // beneath it and the root's height of 400.
    panel.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, kTBUIRulesPanelFolderGroupWidgetID.Get(), 0, 0, 40, 20, "Folder"),
        folders,
        LayoutWidget(kButtonWidgetBoss, kTBUIRulesPanelCreateFolderWidgetID.Get(), 224, 0, 260, 20, "New"),
        LayoutWidget(kButtonWidgetBoss, kTBUIRulesPanelRefreshFolderWidgetID.Get(), 264, 0, 300, 20, "Refresh"),
        LayoutWidget(kTBUIEditBoxWidgetBoss, kTBUIRulesPanelFilterWidgetID.Get(), 0, 24, 300, 44),
        LayoutWidget(kTBUIFormattingRulesTableWidgetBoss, kTBUIRulesPanelRulesTableWidgetID.Get(), 0, 48, 284, 208),
        LayoutWidget(kVScrollBarWidgetBoss, kTBUIRulesPanelRulesScrollBarWidgetID.Get(), 284, 48, 300, 208),
        LayoutWidget(kTBUIFormattingRulesTableWidgetBoss, kTBUIRulesPanelRuleSetTableWidgetID.Get(), 0, 212, 284,
                     372),
        LayoutWidget(kVScrollBarWidgetBoss, kTBUIRulesPanelRuleSetScrollBarWidgetID.Get(), 284, 212, 300, 372),
        LayoutWidget(kButtonWidgetBoss, kTBUIRulesPanelNewRuleWidgetID.Get(), 0, 376, 70, 400, "New rule"),
        LayoutWidget(kButtonWidgetBoss, kTBUIRulesPanelNewRuleSetWidgetID.Get(), 74, 376, 144, 400, "New set"),
        LayoutWidget(kButtonWidgetBoss, kTBUIRulesPanelDeleteWidgetID.Get(), 148, 376, 218, 400, "Delete"),
        LayoutWidget(kButtonWidgetBoss, kTBUIRulesPanelInspectWidgetID.Get(), 222, 376, 300, 400, "Information"),
    };
    // The braces copy the finished tree, so changes to panel belong before this line.
    return {{kTBUIFormattingRulesPanelRsrcID, "", panel}};
}
