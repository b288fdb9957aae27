// The table options dialogs: the table dialog (340) with its four kinds' panels, the XSL
// table dialog (404), the data matrix table dialog (492), the cell, column and row options
// dialogs (314, 322, 312), the table options and table cell pickup dialogs.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Supplies the resources of the table dialogs as four lists: classes with their implementations,
// dialog layouts, actions and menu entries. The lists are joined by IDs. A menu entry names an
// action, the action names the class whose component handles it, and the root widget of each
// layout carries the class that supplies the dialog's controller. The layouts are trees of widgets
// built by value from a few small helpers, with child positions counted from the corner of the
// enclosing panel. No state is shared, so the four functions can be called in any order, and each
// call builds its list anew.
std::vector<ClassDeclaration> TBUITableDialogsClasses()
{
    // An entry gives a class, its parent and pairs of interface and implementation. The dialogs
    // build on kDialogBoss, while the menu classes name kInvalidClass and so get nothing from a
    // parent: whatever interface they need has to be in their own list. The same implementation
    // can serve several classes, as kTBTablePopulationDataImpl does for three of the dialogs. A
    // new dialog needs an entry here as well as a layout, an action and a menu entry further down.
    return {
        // The working population data; the view the dialog is for in the host's UID data.
        {kTBUITableDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableDialogObserverImpl},
          {IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        // The template's dialog: the population data it edits, the mode, the source text and
        // the view in the host's data.
        {kTBUITableXSLDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableXSLDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableXSLDialogObserverImpl},
          {IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIXSLPreviewTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIXSLTableRendererImpl}, {IID_ITIP, kTBUIXSLToolTipImpl}}},
        // A click in the template box pops up the snippet menu over it.
        {kTBUIXSLTemplateEditBoxWidgetBoss,
         kEditBoxWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUITableXSLTemplateWidgetEventHandlerImpl}}},
        {kTBUIFunctionMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIFunctionDynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIFunctionActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        // The matrix definition's population data; the project in the host's UID data.
        {kTBUITableDataMatrixDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableDataMatrixDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableDataMatrixDialogObserverImpl},
          {IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        // The cell, column and row options dialogs, the view they are for in the host's UID
        // data, and their menu actions' components.
        {kTBUITableCellOptionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableCellAttributesDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableCellAttributesDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUITableColumnOptionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableColAttributesDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableCollAttributesDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUITableRowOptionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableRowAttributesDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableRowAttributesDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUITableCellOptionsMenuBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUITableCellAttributesActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUITableColumnOptionsMenuBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUITableColAttributesActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUITableRowOptionsMenuBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUITableRowAttributesActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        // The table options dialog and the table cell pickup dialog, with their actions' components.
        {kTBUITableOptionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableOptionsDialogControllerImpl}, {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUITableCellPickupDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableCellPickupDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableCellPickupDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUITableOptionsMenuBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUITableOptionsActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUITableCellPickupMenuBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUITableCellPickupActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
    };
}

namespace {

// The box is 20 high and as wide as asked, so a list at left 150 with the default width ends at
// 350. The ID comes first here, whereas the label helper takes it last. Passing {} for the items
// gives a list that starts out empty.
ViewWidget TableDlgsList(uint32 id, double left, double top, std::vector<std::string> items, double width = 200)
{
    ViewWidget list = LayoutWidget(kDropDownListWidgetBoss, id, left, top, left + width, top + 20);
    // The items came in by value, so they can be moved into the widget instead of being copied a
    // second time.
    list.fItems = std::move(items);
    return list;
}

// A label is 140 wide. Placed at 10 it ends at 150, which is where most rows start their control,
// so a longer text needs a direct LayoutWidget call with its own width. Many labels and plain
// panels share ID 0, which therefore cannot single one out; a label that has to be found later
// must be given an ID of its own, as 0xa4295 is.
ViewWidget TableDlgsLabel(double left, double top, const char* text, uint32 id = 0)
{
    return LayoutWidget(kStaticTextWidgetBoss, id, left, top, left + 140, top + 20, text);
}

// Left and right are fixed at 10 and 590, which leaves children a width of 580 counted from 0. The
// panels of the four kinds of table are all made here with top 110 and bottom 420, so they lie
// exactly on top of each other and just one can sensibly be visible at a time. Their IDs are the
// handle for switching between them.
ViewWidget TableDlgsPanel(uint32 id, double top, double bottom)
{
    return LayoutWidget(kGenericPanelWidgetBoss, id, 10, top, 590, bottom);
}

ViewWidget TableDialogView()
{
    // This class ID must be the one declared with the table dialog's controller and observer,
    // since it connects the layout to that code.
    ViewWidget dialog = LayoutWidget(kTBUITableDialogBoss, 0xa4454, 0, 0, 600, 470, "Table Options");
    dialog.fChildren.push_back(TableDlgsLabel(10, 10, "Kind of table"));
    // The four kinds stand in the same order as the panels appended below: 0x146c3e, 0x146c3d,
    // 0x146caa and 0x146c3f. The panel IDs do not follow that order, so a position in this list
    // cannot be turned into a panel ID by adding an offset.
    dialog.fChildren.push_back(
        TableDlgsList(0x146c3c, 150, 10, {"Design-driven table", "HTML/XSL table", "Tabular field", "Other"}));

    // The width options of every kind; the two modes are one group.
    ViewWidget width = LayoutWidget(kGenericPanelWidgetBoss, 0, 10, 40, 590, 100);
    // Positions count from the panel's corner at 10, 40, so the number box at 150, 25 appears at
    // 160, 65 in the dialog. The two number boxes stand beside "Width between" and hold the two
    // ends of the range.
    width.fChildren = {
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c59, 0, 0, 140, 20, "Fixed width"),
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c5a, 0, 25, 140, 45, "Width between"),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0x146c4c, 150, 25, 220, 45),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0xe543d, 230, 25, 300, 45),
        TableDlgsLabel(310, 0, "Space allocation"),
        TableDlgsList(0x146c5d, 440, 0, {"Evenly", "Proportionally"}, 130),
    };
    // The panel is moved into the dialog after its children are set. From here on the local
    // variable no longer holds the tree, so a child added to it later would not appear. The panels
    // below follow the same order of steps.
    dialog.fChildren.push_back(std::move(width));

    // This kind has a single setting besides the width options above, the direction in which the
    // table grows.
    ViewWidget simple = TableDlgsPanel(0x146c3e, 110, 420);
    simple.fChildren = {TableDlgsLabel(0, 0, "Expansion"),
                        TableDlgsList(0x146c5e, 150, 0, {"Vertically", "Horizontally", "None"})};
    dialog.fChildren.push_back(std::move(simple));

    ViewWidget html = TableDlgsPanel(0x146c3d, 110, 420);
    // The three sources of the content get a panel of their own so that their radio buttons form
    // one group. Each button shares its row with the inputs it needs: the field list at 25, the
    // query text and its result type at 50. That last row fills 150 to 400 and 410 to 570, inside
    // the 580 available.
    ViewWidget source = LayoutWidget(kGenericPanelWidgetBoss, 0, 0, 0, 580, 80);
    source.fChildren = {
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c48, 0, 0, 140, 20, "Records"),
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c47, 0, 25, 140, 45, "Field"),
        TableDlgsList(0x146c40, 150, 25, {}),
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c4e, 0, 50, 140, 70, "Query"),
        LayoutWidget(kEditBoxWidgetBoss, 0x146c4f, 150, 50, 400, 70),
        TableDlgsList(0x146c50, 410, 50, {"Records", "HTML"}, 160),
    };
    html.fChildren.push_back(std::move(source));
    // The three check boxes share one row, at 0 to 190, 200 to 380 and 390 to 570. The row sits at
    // 90 because the source panel above takes up the first 80.
    html.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146c41, 0, 90, 190, 110, "Remove empty columns"));
    html.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146c43, 200, 90, 380, 110, "Use design header"));
    html.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146c44, 390, 90, 570, 110, "Use design footer"));
    html.fChildren.push_back(TableDlgsLabel(0, 120, "Starting column"));
    html.fChildren.push_back(LayoutWidget(kNumberEditBoxWidgetBoss, 0x146c4d, 150, 120, 220, 140));
    // Widget IDs are unique within one dialog, not across them. 0x146c45 is also the template box
    // of the XSL table dialog, and 0x146c4b is "Edit XSL..." here but "Preview" there. Code that
    // handles these IDs has to know which dialog it is working in.
    html.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0x146c45, 0, 150, 580, 270));
    html.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x146c4b, 0, 280, 140, 300, "Edit XSL..."));
    html.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x146c4a, 150, 280, 290, 300, "Show Source XML"));
    dialog.fChildren.push_back(std::move(html));

    ViewWidget tabular = TableDlgsPanel(0x146caa, 110, 420);
    // Several labels here have IDs, unlike most others, so that a label can be treated together
    // with its control: 0xa4295 goes with the rule list 0xa4296, 0xa42d6 with the orientation
    // list, and 0xa42d2 and 0xa42d4 with the column and value of the filter. The update list is
    // 300 wide because its entries are whole phrases. The rule list starts empty.
    tabular.fChildren = {
        TableDlgsLabel(0, 0, "Tabular field"),
        TableDlgsList(0x146cab, 150, 0, {"None", "-"}),
        TableDlgsLabel(0, 30, "Update"),
        TableDlgsList(0x146ce6, 150, 30,
                      {"Populate from the table as a prototype", "Replace the table with a new one",
                       "Populate the existing table", "Replace and populate through a formatting rule"},
                      300),
        TableDlgsLabel(0, 60, "Formatting rule", 0xa4295),
        TableDlgsList(0xa4296, 150, 60, {}),
        LayoutWidget(kCheckBoxWidgetBoss, 0x146cac, 0, 90, 190, 110, "Use design header"),
        LayoutWidget(kCheckBoxWidgetBoss, 0x146cad, 200, 90, 380, 110, "Use design footer"),
        TableDlgsLabel(0, 120, "Orientation", 0xa42d6),
        TableDlgsList(0x146cb0, 150, 120, {"Vertical", "Horizontal"}),
        LayoutWidget(kCheckBoxWidgetBoss, 0xa42d1, 0, 150, 190, 170, "Apply a filter"),
        TableDlgsLabel(0, 180, "Column", 0xa42d2),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0xa42d3, 150, 180, 220, 200),
        TableDlgsLabel(230, 180, "Value", 0xa42d4),
        LayoutWidget(kEditBoxWidgetBoss, 0xa42d5, 300, 180, 570, 200),
    };
    dialog.fChildren.push_back(std::move(tabular));

    ViewWidget other = TableDlgsPanel(0x146c3f, 110, 420);
    // A single text box takes the full width of 580 and 300 of the panel's 310 in height.
    other.fChildren = {LayoutWidget(kEditBoxWidgetBoss, 0x146c49, 0, 0, 580, 300)};
    dialog.fChildren.push_back(std::move(other));

    // The two buttons belong to the dialog itself and stand at 436, below the 420 where the panels
    // end, so they stay in place whichever kind is chosen.
    dialog.fChildren.push_back(LayoutOKCancel(false, 420, 436));
    dialog.fChildren.push_back(LayoutOKCancel(true, 510, 436));
    return dialog;
}

ViewWidget TableXSLDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableXSLDialogBoss, 0xa4494, 0, 0, 760, 560, "XSL Table");
    // Template and source text stand side by side, 10 to 370 and 390 to 750, with the preview
    // below them. The scroll bars are separate widgets laid against the preview's edges: the
    // vertical one starts at 734, where the preview ends, and the horizontal one at 500. Resizing
    // the preview therefore means moving both bars too. The buttons fit in the gap between 250 and
    // 290. The template box and the preview use classes of their own, declared above with their
    // event handler and renderer.
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "XSL template"),
        LayoutWidget(kTBUIXSLTemplateEditBoxWidgetBoss, 0x146c45, 10, 30, 370, 250),
        TableDlgsLabel(390, 10, "Source XML"),
        LayoutWidget(kEditBoxWidgetBoss, 0x146c61, 390, 30, 750, 250),
        LayoutWidget(kTBUIXSLPreviewTableWidgetBoss, 0x8cc02, 10, 290, 734, 500),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 734, 290, 750, 500),
        LayoutWidget(kHScrollBarWidgetBoss, 0x8cc05, 10, 500, 734, 516),
        LayoutWidget(kButtonWidgetBoss, 0x146c4b, 10, 260, 150, 280, "Preview"),
        LayoutWidget(kButtonWidgetBoss, 0x146c60, 160, 260, 320, 280, "Show Source XML"),
        LayoutWidget(kButtonWidgetBoss, 0x146c62, 330, 260, 450, 280, "Refresh"),
        LayoutOKCancel(false, 580, 528),
        LayoutOKCancel(true, 670, 528),
    };
    return dialog;
}

// A sort or group level: its box, its field and its direction, the descending button over the
// ascending one.
void TableDlgsMatrixLevel(ViewWidget& panel, double top, const char* title, uint32 box, uint32 field,
                          uint32 ascending, uint32 descending)
{
    // The four IDs are plain numbers of one type, so the compiler will not notice if a caller
    // swaps two of them; the order is box, field, ascending, descending. In a panel 420 wide the
    // row takes 10 to 150 for the box, 160 to 360 for the field list and 370 to 390 for the
    // button.
    panel.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, box, 10, top, 150, top + 20, title));
    panel.fChildren.push_back(TableDlgsList(field, 160, top, {}, 200));
    // Both direction buttons get the same square of 20 by 20, so they work as one button with two
    // faces, and code that changes the direction has to show one and hide the other.
    panel.fChildren.push_back(LayoutWidget(kIconButtonWidgetBoss, ascending, 370, top, 390, top + 20, "Ascending"));
    panel.fChildren.push_back(LayoutWidget(kIconButtonWidgetBoss, descending, 370, top, 390, top + 20, "Descending"));
}

ViewWidget TableDataMatrixDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableDataMatrixDialogBoss, 0xa4216, 0, 0, 420, 520, "Data Matrix Table");
    // Assigning the list replaces any children the dialog had, so it has to come before the group
    // panels are appended. The two header column counts share the row at 40, the second one for
    // columns on the right. The style list 0xA421D starts empty.
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "Table width"),
        LayoutWidget(kEditBoxWidgetBoss, 0xA4217, 160, 10, 260, 30),
        TableDlgsLabel(10, 40, "Header columns"),
        LayoutWidget(kEditBoxWidgetBoss, 0xA4218, 160, 40, 210, 60),
        TableDlgsLabel(220, 40, "on the right"),
        LayoutWidget(kEditBoxWidgetBoss, 0xA421B, 360, 40, 410, 60),
        LayoutWidget(kCheckBoxWidgetBoss, 0xA42D9, 10, 70, 260, 90, "Header columns of fixed width"),
        LayoutWidget(kCheckBoxWidgetBoss, 0xA421C, 10, 100, 150, 120, "Empty cell style"),
        TableDlgsList(0xA421D, 160, 100, {}, 200),
        TableDlgsLabel(10, 130, "Empty cell content"),
        LayoutWidget(kEditBoxWidgetBoss, 0xA421E, 160, 130, 410, 150),
    };
    // The panel starts at 160, so its levels at 30 and 60 appear at 190 and 220 in the dialog. The
    // last row ends at 80, within the panel's height of 110.
    ViewWidget rows = LayoutWidget(kGroupPanelWidgetBoss, 0, 0, 160, 420, 270, "Rows");
    rows.fChildren = {TableDlgsLabel(10, 0, "Field"), TableDlgsList(0xA421F, 160, 0, {}, 200)};
    TableDlgsMatrixLevel(rows, 30, "Sort by", 0xA4221, 0xA4222, 0xA422D, 0xA422E);
    TableDlgsMatrixLevel(rows, 60, "Group by", 0xA4229, 0xA422A, 0xA4231, 0xA4232);
    dialog.fChildren.push_back(std::move(rows));
    ViewWidget columns = LayoutWidget(kGroupPanelWidgetBoss, 0, 0, 280, 420, 390, "Columns");
    columns.fChildren = {TableDlgsLabel(10, 0, "Field"), TableDlgsList(0xA4220, 160, 0, {}, 200)};
    // The columns panel repeats the layout of the rows panel with other IDs, and these are not a
    // fixed distance apart. The sort box goes from 0xA4221 to 0xA4223, but the group box goes from
    // 0xA4229 back to 0xA4225. Code that treats rows and columns alike needs a table of IDs, not
    // arithmetic.
    TableDlgsMatrixLevel(columns, 30, "Sort by", 0xA4223, 0xA4224, 0xA422F, 0xA4230);
    TableDlgsMatrixLevel(columns, 60, "Group by", 0xA4225, 0xA4226, 0xA4235, 0xA4236);
    dialog.fChildren.push_back(std::move(columns));
    dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0xA4239, 10, 480, 150, 500, "Preview"));
    dialog.fChildren.push_back(LayoutOKCancel(false, 240, 480));
    dialog.fChildren.push_back(LayoutOKCancel(true, 330, 480));
    return dialog;
}

// A group of radio buttons, one under the other, in a panel of its own.
ViewWidget TableDlgsRadios(double left, double top, std::initializer_list<std::pair<uint32, const char*>> buttons,
                           double width = 260)
{
    // The panel is made 25 high for each button, so three buttons give 75 and the next row can
    // start right below it. The panel of its own is what lets one dialog hold several independent
    // sets, as the cell options do with horizontal and vertical merging.
    ViewWidget group = LayoutWidget(kGenericPanelWidgetBoss, 0, left, top, left + width,
                                    top + 25 * static_cast<double>(buttons.size()));
    double y = 0;
    for (const auto& [id, title] : buttons) {
        // Buttons are 20 high at steps of 25: three of them stand at 0, 25 and 50, counted from
        // the panel's top. A control meant to sit beside the button at index n belongs at top + 25
        // * n in the dialog.
        group.fChildren.push_back(LayoutWidget(kRadioButtonWidgetBoss, id, 0, y, width, y + 20, title));
        y += 25;
    }
    return group;
}

// The column and row dialogs share this set and therefore its three IDs. That works because each
// of them uses it once; a second set in the same dialog would make the IDs ambiguous.
ViewWidget TableDlgsDeleteOptions(double top)
{
    return TableDlgsRadios(150, top, {{0x8cceb, "Never"}, {0x8ccec, "When its fields are empty"},
                                      {0x8cced, "When its cells are empty"}});
}

ViewWidget TableCellOptionsDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableCellOptionsDialogBoss, 0xa4400, 0, 0, 460, 386, "Cell Options");
    // The two sets of merge choices are 75 high each, so the first, starting at 10, ends at 85 and
    // the second can start at 90. Each choice has its own ID, and the horizontal and vertical ones
    // are not interchangeable although their texts are the same. The style list starts empty, and
    // its label has an ID so that both can be handled together.
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "Merge horizontally"),
        TableDlgsRadios(150, 10, {{0x8ccbf, "Don't merge"}, {0x8ccc0, "If the content matches"},
                                  {0xe54b3, "If the populated content matches"}}),
        TableDlgsLabel(10, 90, "Merge vertically"),
        TableDlgsRadios(150, 90, {{0x8ccc1, "Don't merge"}, {0x8ccc2, "If the content matches"},
                                  {0xe54b4, "If the populated content matches"}}),
        TableDlgsLabel(10, 170, "Cell style field", 0x146c57),
        TableDlgsList(0x146c2f, 150, 170, {}, 260),
        TableDlgsLabel(10, 200, "Cell style command"),
        LayoutWidget(kEditBoxWidgetBoss, 0x146c56, 150, 200, 450, 220),
        TableDlgsLabel(10, 230, "Position"),
        LayoutWidget(kEditBoxWidgetBoss, 0x146c6b, 150, 230, 300, 250),
    };
    // The three cell data fields are gathered under one panel with its own ID, so they can be
    // addressed as a unit along with their labels.
    ViewWidget data = LayoutWidget(kGroupPanelWidgetBoss, 0x146c51, 0, 260, 460, 560, "Cell data");
    data.fChildren = {
        TableDlgsLabel(10, 0, "Pre-cleansing"),  LayoutWidget(kEditBoxWidgetBoss, 0x146c53, 150, 0, 450, 20),
        TableDlgsLabel(10, 30, "Formatting"),    LayoutWidget(kEditBoxWidgetBoss, 0x146c54, 150, 30, 450, 50),
        TableDlgsLabel(10, 60, "Post-cleansing"), LayoutWidget(kEditBoxWidgetBoss, 0x146c55, 150, 60, 450, 80),
    };
    dialog.fChildren.push_back(std::move(data));
    dialog.fChildren.push_back(LayoutOKCancel(false, 280, 340));
    dialog.fChildren.push_back(LayoutOKCancel(true, 370, 340));
    return dialog;
}

ViewWidget TableColumnOptionsDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableColumnOptionsDialogBoss, 0xa4401, 0, 0, 460, 330, "Column Options");
    // The width set is narrowed to 100 and ends at 250, which leaves room for controls from 260
    // on. They line up with its buttons: "Fit to text" is at 10 + 2 * 25 = 60, level with the two
    // number boxes, and "From a field" at 85, level with the field list. Adding or reordering a
    // choice means moving these controls as well.
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "Width"),
        TableDlgsRadios(150, 10, {{0x8cce9, "Fixed"}, {0x8ccea, "Variable"}, {0xe543b, "Fit to text"},
                                  {0xe545a, "From a field"}}, 100),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0xe543c, 260, 60, 320, 80),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0xe543d, 330, 60, 390, 80),
        TableDlgsList(0xe545b, 260, 85, {}, 190),
        TableDlgsLabel(10, 120, "Delete the column"),
        TableDlgsDeleteOptions(120),
        LayoutWidget(kCheckBoxWidgetBoss, 0xe5439, 10, 210, 260, 230, "Block align"),
        LayoutOKCancel(false, 280, 290),
        LayoutOKCancel(true, 370, 290),
    };
    return dialog;
}

ViewWidget TableRowOptionsDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableRowOptionsDialogBoss, 0xa4402, 0, 0, 460, 300, "Row Options");
    // "Group" is the second button, at 10 + 25 = 35, and the field list stands at the same height
    // beside it. This list has the ID 0x146c2f, which the cell options dialog uses for its style
    // field. The row type list is 150 wide so that it ends at 300, before the check box at 310.
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "Populate once per"),
        TableDlgsRadios(150, 10, {{0x8ccb9, "Record"}, {0x8ccba, "Group"}}, 100),
        TableDlgsList(0x146c2f, 260, 35, {}, 190),
        TableDlgsLabel(10, 70, "Row type"),
        TableDlgsList(0x8ccbd, 150, 70, {"Header", "Body", "Footer"}, 150),
        LayoutWidget(kCheckBoxWidgetBoss, 0x8ccbc, 310, 70, 450, 90, "Allow single instances"),
        TableDlgsLabel(10, 100, "Delete the row"),
        TableDlgsDeleteOptions(100),
        LayoutOKCancel(false, 280, 260),
        LayoutOKCancel(true, 370, 260),
    };
    return dialog;
}

ViewWidget TableOptionsDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableOptionsDialogBoss, 0xa4403, 0, 0, 360, 110, "Table Options");
    // This dialog has no settings, just a sentence and the two buttons, and its class above
    // accordingly declares a controller but no observer. The text is laid out directly because it
    // needs 340 by 40, more than the label helper gives.
    dialog.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 10, 350, 50, "Store the table's population script again."),
        LayoutOKCancel(false, 180, 76),
        LayoutOKCancel(true, 270, 76),
    };
    return dialog;
}

ViewWidget TableCellPickupDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableCellPickupDialogBoss, 0xa4404, 0, 0, 520, 330, "Table Cell Pickup");
    // Text boxes and check boxes run to 510, leaving a margin of 10 in a dialog 520 wide. The
    // script's path box, its two buttons and the once per table option form a block of their own
    // at the bottom, from 190 to 270.
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "Affect"),
        TableDlgsList(0xe5420, 150, 10,
                      {"Column headings", "Rows", "Columns", "Cells to the right", "Cells below",
                       "Cells to the left", "Cells above"},
                      200),
        TableDlgsLabel(10, 40, "Find the field"),
        LayoutWidget(kEditBoxWidgetBoss, 0xe5421, 150, 40, 510, 60),
        TableDlgsLabel(10, 70, "Place the fields"),
        LayoutWidget(kEditBoxWidgetBoss, 0xe5422, 150, 70, 510, 90),
        LayoutWidget(kCheckBoxWidgetBoss, 0xe541c, 10, 100, 510, 120, "Remove the text around the value"),
        TableDlgsLabel(10, 130, "Cell start"),
        LayoutWidget(kEditBoxWidgetBoss, 0xe541d, 150, 130, 510, 150),
        TableDlgsLabel(10, 160, "Cell end"),
        LayoutWidget(kEditBoxWidgetBoss, 0xe541f, 150, 160, 510, 180),
        TableDlgsLabel(10, 190, "Cell Finder script"),
        LayoutWidget(kEditBoxWidgetBoss, 0xa428e, 150, 190, 510, 210),
        LayoutWidget(kButtonWidgetBoss, 0x8cc4c, 150, 220, 250, 240, "Choose..."),
        LayoutWidget(kButtonWidgetBoss, 0xa428f, 260, 220, 360, 240, "Clear"),
        LayoutWidget(kCheckBoxWidgetBoss, 0xa4294, 10, 250, 510, 270, "Run the script once per table"),
        LayoutOKCancel(false, 340, 296),
        LayoutOKCancel(true, 430, 296),
    };
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUITableDialogsViews()
{
    // Each entry pairs a resource ID with the layout opened under it. Two of the ID names do not
    // suggest their dialog: kTBUIPanelViewSettingsDialogRsrcID stands for the table dialog and
    // kTBUIPanelProjectSettingsDialogRsrcID for the data matrix dialog. Code that opens a dialog
    // depends on this pairing, so a layout must not be moved to another ID on the strength of its
    // name.
    return {{kTBUIPanelViewSettingsDialogRsrcID, "", TableDialogView()},
            {kTBUIXSLTableDialogRsrcID, "", TableXSLDialogView()},
            {kTBUIPanelProjectSettingsDialogRsrcID, "", TableDataMatrixDialogView()},
            {kTBUITableCellOptionsDialogRsrcID, "", TableCellOptionsDialogView()},
            {kTBUITableColumnOptionsDialogRsrcID, "", TableColumnOptionsDialogView()},
            {kTBUITableRowOptionsDialogRsrcID, "", TableRowOptionsDialogView()},
            {kTBUITableOptionsDialogRsrcID, "", TableOptionsDialogView()},
            {kTBUITableCellPickupDialogRsrcID, "", TableCellPickupDialogView()}};
}

std::vector<ActionResource> TBUITableDialogsActions()
{
    // An action gives its ID, the key of its menu text, the class that handles it and the area it
    // is listed under. The class has to have an IID_IACTIONCOMPONENT; those of the first six
    // actions are declared at the top with the dialogs. The last two actions are written as bare
    // numbers, and the menu entries below repeat them, so both places have to change together.
    return {{kTBUIFunctionMenuAction, "", kTBUIFunctionMenuBoss, "VADAR Other", 0x102, false},
            {kTBUITableCellOptionsAction, "0x53500kTBUICellOptionsMenuKey", kTBUITableCellOptionsMenuBoss, "Tabrova Zodi"},
            {kTBUITableColumnOptionsAction, "0x53500kTBUIColumnOptionsMenuKey", kTBUITableColumnOptionsMenuBoss,
             "Tabrova Zodi"},
            {kTBUITableRowOptionsAction, "0x53500kTBUIRowOptionsMenuKey", kTBUITableRowOptionsMenuBoss, "Tabrova Zodi"},
            {kTBUITableOptionsAction, "0x53500kTBUITableOptionsMenuKey", kTBUITableOptionsMenuBoss, "Tabrova Zodi"},
            {kTBUITableCellPickupAction, "0x53500kTBUITableCellPickupMenuKey", kTBUITableCellPickupMenuBoss,
             "Tabrova Zodi"},
            // The table dialog (340) and the data matrix table dialog (492), which the main action
            // component opens.
            {ActionID(0x8ccf7), "0x53500kTBUITableDialogMenuKey", kTBUIActionComponentBoss, "Tabrova Zodi"},
            {ActionID(0x146ca4), "0x53500kTBUIDataMatrixDialogMenuKey", kTBUIActionComponentBoss, "Tabrova Zodi"}};
}

std::vector<MenuItemResource> TBUITableDialogsMenuItems()
{
    // The options of the selected table's cells, columns and rows in each data source panel's popup.
    return {{kTBUIFunctionMenuAction, kTBUIFunctionContextMenuPath, 0, true},
            {kTBUITableCellOptionsAction, kTBUIPanelPopupMenuName, 345},
            {kTBUITableColumnOptionsAction, kTBUIPanelPopupMenuName, 346},
            {kTBUITableRowOptionsAction, kTBUIPanelPopupMenuName, 347},
            {kTBUITableOptionsAction, kTBUIPanelPopupMenuName, 348},
            {kTBUITableCellPickupAction, kTBUIPanelPopupMenuName, 349},
            {ActionID(0x8ccf7), kTBUIPanelPopupMenuName, 343},
            {ActionID(0x146ca4), kTBUIPanelPopupMenuName, 344}};
}
