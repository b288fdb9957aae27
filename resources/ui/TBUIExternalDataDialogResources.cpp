// The combined data source dialog (524): its boss and its layout (the tables' bosses are
// TBUIExternalDataResources.cpp's).

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Declares one dialog and lays it out as two similar blocks, a table of data sources and a table
// of relationships, each with a scroll bar and a row of buttons, between the name fields and the
// closing buttons. The root widget names the boss declared here, which ties the layout to its
// controller and observer. The buttons are made disabled, so code has to enable them as the
// selection changes.
std::vector<ClassDeclaration> TBUIExternalDataDialogClasses()
{
    return {
        {kTBUIExternalDataDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIDialogControllerImpl},
          {IID_IOBSERVER, kTBUIDialogObserverImpl},
          {IID_ITBUIDIALOG, kTBUIExternalDataDialogImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
    };
}

std::vector<ViewResource> TBUIExternalDataDialogViews()
{
    // The editing buttons start off: they have nothing to act on until the user selects. Adding
    // a member needs no selection.
    auto button = [](WidgetID id, double left, double top, const char* title) {
        ViewWidget widget = LayoutUntranslatedWidget(kButtonWidgetBoss, id.Get(), left, top, left + 90, top + 20, title);
        widget.fEnabled = false;
        return widget;
    };
    // The helper returns each button disabled, so this one is switched back on. That has to happen
    // before the children are listed, because the list takes a copy.
    ViewWidget addMember = button(kTBUIAddButtonWidgetID, 10, 268, "Add...");
    addMember.fEnabled = true;
    // The ID comes to 0xa450c. The 524 is written out and not taken from the resource ID, so it
    // does not follow if that number changes.
    ViewWidget dialog = LayoutUntranslatedWidget(kTBUIExternalDataDialogBoss, 0xa4300 + 524, 0, 0, 620, 560,
                                                 "Combined Data Source");
    // Each table ends at 584, where its scroll bar starts with the same top and bottom, so both
    // have to be resized together. The button rows lie 8 below the tables, at 268 and 493, and
    // step by 100, which leaves 10 between buttons 90 wide.
    dialog.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 150, 30, "Name:"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUICombinedDataSourceNameWidgetID.Get(), 160, 10, 500, 30),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 40, 150, 60, "Data source field:"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUICombinedDataSourceFieldNameWidgetID.Get(), 160, 40, 500, 60),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 75, 300, 95, "Data sources:"),
        LayoutWidget(kTBUICombinedDataSourcesTableWidgetBoss, kTBUICombinedDataSourcesTableWidgetID.Get(), 10, 100, 584,
                     260),
        LayoutWidget(kVScrollBarWidgetBoss, kTBUICombinedDataSourcesScrollBarWidgetID.Get(), 584, 100, 600, 260),
        addMember,
        button(kTBUIEditButtonWidgetID, 110, 268, "Edit..."),
        button(kTBUIDeleteButtonWidgetID, 210, 268, "Delete"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 300, 300, 320, "Relationships:"),
        LayoutWidget(kTBUICombinedRelationshipsTableWidgetBoss, kTBUICombinedRelationshipsTableWidgetID.Get(), 10, 325,
                     584, 485),
        LayoutWidget(kVScrollBarWidgetBoss, kTBUICombinedRelationshipsScrollBarWidgetID.Get(), 584, 325, 600, 485),
        button(kTBUIAddRelationshipButtonWidgetID, 10, 493, "Join"),
        button(kTBUIEditRelationshipButtonWidgetID, 110, 493, "Conditions..."),
        button(kTBUIDeleteRelationshipButtonWidgetID, 210, 493, "Remove"),
        LayoutOKCancel(true, 520, 528),
        LayoutOKCancel(false, 430, 528),
    };
    return {{kTBUIExternalDataDialogRsrcID, "", dialog}};
}
