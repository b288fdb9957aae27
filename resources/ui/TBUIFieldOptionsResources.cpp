// The field options dialog: its object, its tabs' creators and panels, and their views.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Supplies the frame of the field options dialog and its first two tabs, General and Field Type.
// The dialog's view holds a selection list, a title and an empty panel, while each tab is a view
// of its own with a creator object and a panel object. The panels share a data exchange interface,
// through which field settings can pass without the dialog knowing a tab's widgets. Small local
// helpers build the repeated labels, boxes and lists.
std::vector<ClassDeclaration> TBUIFieldOptionsClasses()
{
    // Each tab needs two entries. The creator has no parent class and pairs the service provider,
    // the same one the dialog uses, with a panel creator implementation; the panel derives from
    // the generic panel and does the work. A new tab needs both, and a view whose class is the
    // panel's. Extra data interfaces give a panel storage of its own: a string for General, rule
    // data for Field Type.
    return {
        // The dialog's object also files its creator under the selectable dialogs.
        {kTBUIFieldFormatDlgBoss,
         kSelectableDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFieldFormatDlgControllerImpl},
          {IID_IDIALOGCREATOR, kTBUIFieldFormatDlgCreatorImpl},
          {IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl},
          {IID_ITBUIFIELDFORMATDLGDATA, kTBUIFieldFormatDlgDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIGeneralPanelCreatorBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl}, {IID_IPANELCREATOR, kTBUIGeneralPanelCreatorImpl}}},
        {kTBUIGeneralPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIGeneralPanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUIGeneralPanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ISTRINGDATA, kStringDataImpl}}},
        {kTBUIFieldTypePanelCreatorBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl},
          {IID_IPANELCREATOR, kTBUIFieldFormatPanelCreatorImpl}}},
        {kTBUIFieldTypePanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIFieldTypePanelDataExchangeImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_IOBSERVER, kTBUIFieldTypePanelObserverImpl},
          {IID_ITBRULEDATA, kTBRuleDataImpl}}},
    };
}

namespace {

// A label is 110 wide, so one placed at left 10 ends at 120, where most of the edit boxes and
// lists begin. All labels made here have id 0; one that must be found by id has to be written out
// in full.
ViewWidget FieldOptionsLabel(double left, double top, const char* text)
{
    return {.fClass = kStaticTextWidgetBoss,
            .fID = WidgetID(0),
            .fFrame = {left, top, left + 110, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

ViewResource FieldOptionsDialogView()
{
    // The title is a string key, so fTextTranslatable is left alone here, unlike in the tabs,
    // whose titles are plain English and switch it off.
    ViewWidget dialog{.fClass = kTBUIFieldFormatDlgBoss,
                      .fID = kTBUIFieldOptionsDialogWidgetID,
                      .fFrame = {0, 0, 700, 520},
                      .fText = "0x53500kTBTableFormatMenuName"};
    // The group panel spans 160 to 690 and 40 to 460, which is 530 by 420, exactly the size of the
    // tabs' own panels. If one size changes, the other has to follow or the tabs will no longer
    // fill the space. The title widget is empty because its text depends on the chosen tab. The
    // list, title and group panel use the selectable dialog's ids rather than ids of this dialog.
    dialog.fChildren = {
        {.fClass = kListBoxWidgetBoss, .fID = kSelectableDialogSelectionListWidgetID, .fFrame = {10, 10, 150, 460}},
        {.fClass = kStaticTextWidgetBoss,
         .fID = kSelectableDialogTitleWidgetID,
         .fFrame = {160, 10, 690, 30},
         .fTextTranslatable = false},
        {.fClass = kGenericPanelWidgetBoss, .fID = kSelectableDialogGroupPanelWidgetID, .fFrame = {160, 40, 690, 460}},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {510, 480, 590, 504},
         .fText = "Cancel"},
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {600, 480, 680, 504}, .fText = "OK"},
    };
    return {kTBUIFieldOptionsDialogRsrcID, "", dialog};
}

ViewResource GeneralPanelView()
{
    // Fixes the left edge at 120 and the width at 300, so the boxes of this tab form one column
    // and only the id and the top differ.
    auto edit = [](uint32 id, double top) {
        return ViewWidget{.fClass = kEditBoxWidgetBoss, .fID = WidgetID(id), .fFrame = {120, top, 420, top + 20}};
    };
    ViewWidget panel{.fClass = kTBUIGeneralPanelBoss,
                     .fID = kTBUIGeneralPanelWidgetID,
                     .fFrame = {0, 0, 530, 420},
                     .fText = "General",
                     .fTextTranslatable = false};
    // Rows are 30 apart and 20 high. The "Edit..." button starts at 430, beyond the boxes' right
    // edge of 420, and shares the top of the cleansing box it belongs to. The language list holds
    // a string key as its first item, so it does not switch translation off as the plain English
    // widgets do. Row 0, the default language, is selected at the start.
    panel.fChildren = {
        FieldOptionsLabel(10, 10, "Prefix"),
        edit(0x8cc8e, 10),
        FieldOptionsLabel(10, 40, "Suffix"),
        edit(0x8cc8f, 40),
        FieldOptionsLabel(10, 70, "Cleansing"),
        edit(0x8cc9b, 70),
        {.fClass = kButtonWidgetBoss,
         .fID = WidgetID(0x8ccda),
         .fFrame = {430, 70, 520, 90},
         .fText = "Edit...",
         .fTextTranslatable = false},
        FieldOptionsLabel(10, 100, "Character style"),
        {.fClass = kDropDownListWidgetBoss, .fID = WidgetID(0x8cc92), .fFrame = {120, 100, 420, 120}},
        {.fClass = kCheckBoxWidgetBoss,
         .fID = WidgetID(0x8cccc),
         .fFrame = {120, 130, 420, 150},
         .fText = "Content is tagged text",
         .fTextTranslatable = false},
        FieldOptionsLabel(10, 160, "Language"),
        {.fClass = kDropDownListWidgetBoss,
         .fID = WidgetID(0x8ccd4),
         .fFrame = {120, 160, 420, 180},
         .fItems = {"0x53500kTBSortLanguageDefaultTextKey", "-"},
         .fSelected = 0},
    };
    return {kTBUIGeneralPanelRsrcID, "", panel};
}

// The groups of the kinds of field lie on one another; which one shows is the tab's to say.
ViewResource FieldTypePanelView()
{
    // Boxes, edits and lists on this tab are all 240 wide, so a control at left 120 ends at 360
    // and leaves 10 before the buttons at 370.
    auto box = [](uint32 id, double left, double top, const char* title) {
        return ViewWidget{.fClass = kCheckBoxWidgetBoss, .fID = WidgetID(id), .fFrame = {left, top, left + 240, top + 20},
                          .fText = title, .fTextTranslatable = false};
    };
    auto edit = [](uint32 id, double left, double top) {
        return ViewWidget{.fClass = kEditBoxWidgetBoss, .fID = WidgetID(id), .fFrame = {left, top, left + 240, top + 20}};
    };
    // The items are optional: a list made without them is empty and is meant to be filled later.
    // They are taken by value so that a call can pass a braced list, which is then moved into the
    // widget.
    auto list = [](uint32 id, double left, double top, std::vector<std::string> items = {}) {
        // An empty list gets -1, no selection, since it has no row 0 to select; any other starts
        // on its first row. This has to be worked out before the widget is built, because the
        // items are moved into fItems there and a test made after that would look at a moved-from
        // vector.
        const int32 selected = items.empty() ? -1 : 0;
        return ViewWidget{.fClass = kDropDownListWidgetBoss, .fID = WidgetID(id),
                          .fFrame = {left, top, left + 240, top + 20}, .fTextTranslatable = false,
                          .fItems = std::move(items), .fSelected = selected};
    };
    // Every group gets the same frame, from 40 to 375, which leaves room for the type list above
    // and the sample below. Children are placed from the group's own corner, so a child with top
    // 25 appears at 65 on the panel. A group is 335 high; the deepest child so far, the tabular
    // table, ends at 330.
    auto group = [](uint32 id, std::vector<ViewWidget> children) {
        return ViewWidget{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(id), .fFrame = {0, 40, 530, 375},
                          .fChildren = std::move(children)};
    };
    ViewWidget panel{.fClass = kTBUIFieldTypePanelBoss,
                     .fID = kTBUIFieldTypePanelWidgetID,
                     .fFrame = {0, 0, 530, 420},
                     .fText = "Field Type",
                     .fTextTranslatable = false};
    // The "-" entries are separators but still take up positions in the list: Text is 0, Number is
    // 2, Hyperlink is 7 and Tabular is 14. Adding or removing an entry, even a separator, shifts
    // all that follow, so code that goes by row number has to be changed with it.
    ViewWidget types = list(0x8ccb2, 120, 10,
                            {"Text", "-", "Number", "Percentage", "Currency", "Custom number", "-", "Hyperlink",
                             "Imported text", "Date and time", "Barcode", "-", "Formatting rule", "-", "Tabular"});
    auto button = [](uint32 id, double left, double top, const char* title) {
        return ViewWidget{.fClass = kButtonWidgetBoss, .fID = WidgetID(id), .fFrame = {left, top, left + 100, top + 20},
                          .fText = title, .fTextTranslatable = false};
    };
    // There are eleven types but ten groups, as no group is labelled for percentages, so a type's
    // row cannot be used to count to its group; the group's id is what identifies it. In the text
    // group a left of 30 instead of 10 marks a box as subordinate to one above it. In the tabular
    // group the labels "Rule", "Dependencies" and "Group path" are written out because they need
    // ids, so that they can be reached together with their edit boxes. The sample panel stands
    // outside the groups and so stays whichever of them shows.
    panel.fChildren = {
        FieldOptionsLabel(10, 10, "Type"),
        types,
        group(0x8ccb4, {box(0x8ccb5, 10, 0, "Strip white space"), box(0x8ccce, 10, 25, "Ignore white-space changes"),
                        edit(0xe54bc, 260, 25), box(0x8cccd, 10, 50, "Content has style tags"),
                        box(0xe5416, 30, 75, "Content has HTML tags"),
                        list(0x146c7d, 260, 75, {"st", "en", "enws"}),
                        button(0x146ce2, 260, 100, "HTML flags..."),
                        box(0xe542d, 30, 100, "Preserve local formatting"), box(0xe54aa, 30, 125, "Embed tags"),
                        box(0x146c6c, 10, 150, "Updates preserve white space"), edit(0x146c6d, 260, 150),
                        box(0x146c7a, 10, 175, "Strip on data source update"), edit(0x146c7b, 260, 175)}),
        group(0x8ccb6, {FieldOptionsLabel(10, 0, "Number"), list(0x8cc5e, 120, 0)}),
        group(0x8ccb7, {FieldOptionsLabel(10, 0, "Currency"), list(0x8cc5d, 120, 0)}),
        group(0x8ccb8, {FieldOptionsLabel(10, 0, "Examples"), list(0x8cc60, 120, 0),
                        FieldOptionsLabel(10, 25, "Mask"), edit(0x8cc61, 120, 25),
                        button(0x8ccb0, 370, 25, "Add"), button(0x146c71, 370, 50, "Advanced...")}),
        group(0xe5400, {FieldOptionsLabel(10, 0, "Destination"), edit(0xe5401, 120, 0),
                        FieldOptionsLabel(10, 25, "Legend"), edit(0xe5402, 120, 25)}),
        group(0xe5423, {FieldOptionsLabel(10, 0, "Folder"), edit(0xe5424, 120, 0),
                        button(0xe5425, 370, 0, "Choose..."), button(0xe5426, 370, 25, "Reveal"),
                        FieldOptionsLabel(10, 25, "Extensions"), edit(0xe5427, 120, 25),
                        {.fClass = kRadioButtonWidgetBoss, .fID = WidgetID(0xe545c), .fFrame = {10, 50, 250, 70},
                         .fText = "Import the text named by the field", .fTextTranslatable = false},
                        {.fClass = kRadioButtonWidgetBoss, .fID = WidgetID(0xe545d), .fFrame = {10, 75, 250, 95},
                         .fText = "Import from the folder", .fTextTranslatable = false}}),
        group(0xe54d0, {FieldOptionsLabel(10, 0, "Input format"), edit(0xe54d1, 120, 0), list(0xe54d4, 370, 0),
                        FieldOptionsLabel(10, 25, "Output format"), edit(0xe54d2, 120, 25), list(0xe54d5, 370, 25),
                        box(0xe54d3, 10, 50, "The record's time stamp")}),
        group(0xa426b, {FieldOptionsLabel(10, 0, "Barcode"),
                        list(0xa426c, 120, 0, {"EAN-5", "EAN-8", "EAN-13", "EAN-14", "Code 39", "Code 128",
                                               "GS1-128", "UPC-A", "Interleaved 2 of 5", "Data Matrix"}),
                        FieldOptionsLabel(10, 25, "Colour"),
                        {.fClass = kSwatchDropDownWidgetBoss, .fID = WidgetID(0xa426d),
                         .fFrame = {120, 25, 360, 45}}}),
        // The rule view shows the named rule's fields as the dependencies box lists them.
        group(0x146c7e, {FieldOptionsLabel(10, 0, "Formatting rule"),
                         {.fClass = kComboBoxWidgetBoss, .fID = WidgetID(0x146c7f), .fFrame = {120, 0, 360, 20},
                          .fTextTranslatable = false},
                         {.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x146c80), .fFrame = {370, 0, 520, 100}},
                         FieldOptionsLabel(10, 25, "Dependencies"), edit(0x146c81, 120, 25),
                         box(0xa42c5, 10, 50, "Multiples")}),
        group(0x146c94, {FieldOptionsLabel(10, 0, "Source"), list(0x146c9b, 120, 0, {"Content", "Data source", "Lua"}),
                         button(0x146c97, 370, 0, "Edit..."), button(0x146caf, 370, 25, "Options..."),
                         FieldOptionsLabel(10, 25, "Format"), list(0x146c99, 120, 25, {"XML", "HTML", "Delimited"}),
                         FieldOptionsLabel(10, 50, "Columns by"),
                         list(0x146ca6, 120, 50, {"Column number", "First row", "Second row", "Third row", "Last row",
                                                  "Second-last row", "Third-last row"}),
                         FieldOptionsLabel(10, 75, "Rows by"),
                         list(0x146ca7, 120, 75, {"Row number", "First column", "Second column", "Third column",
                                                  "Last column", "Second-last column", "Third-last column"}),
                         FieldOptionsLabel(10, 100, "Insert as"),
                         list(0xa42c6, 120, 100, {"Table", "Rule per table", "Rule per row"}),
                         {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xa42c8), .fFrame = {10, 125, 120, 145},
                          .fText = "Rule", .fTextTranslatable = false},
                         edit(0xa42c7, 120, 125),
                         {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xa42ca), .fFrame = {10, 150, 120, 170},
                          .fText = "Dependencies", .fTextTranslatable = false},
                         edit(0xa42c9, 120, 150),
                         {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xa42cb), .fFrame = {10, 175, 120, 195},
                          .fText = "Group path", .fTextTranslatable = false},
                         edit(0xa42cc, 120, 175), button(0xa4272, 370, 175, "HTML flags..."),
                         {.fClass = kTBUIDialogTableWidgetBoss, .fID = WidgetID(0x146c98),
                          .fFrame = {10, 200, 520, 330}}}),
        // Beneath every group: the chosen format applied to a sample.
        {.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x8cc93), .fFrame = {0, 380, 530, 420},
         .fChildren = {FieldOptionsLabel(10, 0, "Sample"),
                       {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0x8cc62), .fFrame = {120, 0, 520, 20}}}},
    };
    return {kTBUIFieldTypePanelRsrcID, "", panel};
}

}  // namespace

// The dialog and its two tabs are returned as separate resources, not as one tree, so a tab's
// panel can be created on its own and put into the dialog's group panel. The remaining tabs come
// from TBUIFieldOptionsTabsViews.
std::vector<ViewResource> TBUIFieldOptionsViews()
{
    return {FieldOptionsDialogView(), GeneralPanelView(), FieldTypePanelView()};
}
