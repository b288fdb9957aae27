// The versions panel: its palette with the data source list, the versions table, the slot
// scroll bar, the errors table and the buttons; its tables and the registration that makes it
// at every start.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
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
          {IID_ITBPANELUTILS, kTBVersionsPanelUtilsImpl},
          {IID_ICONTROLVIEW, kTBUIVersionsPanelViewImpl}}},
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
        // The versions set-up dialog: its scratch versions data (the model's implementation,
        // attached to no document) and the custom script it edits.
        {kTBUIVersionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIVersionsDialogControllerImpl},
          {IID_IOBSERVER, kTBUIVersionsDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ITBVERSIONDATA, kTBVersionDataImpl},
          {IID_ISTRINGDATA, kStringDataImpl}}},
        // The versions panel's menu: its actions and the panel's Lua items.
        {kTBUIVersionsPanelActionBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUIVersionsPanelActionComponentImpl}, {IID_ITBUILUAACTIONS, kTBUILuaActionsImpl}}},
        {kTBUIVersionsEditScriptDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIVersionsEditScriptDialogControllerImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ISTRINGDATA, kStringDataImpl}}},
        {kTBUIVersionsEditGroupDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIVersionsEditGroupDialogControllerImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ISTRINGLISTDATA, kStringListDataImpl},
          {IID_IINTDATA, kIntDataImpl}}},
        // The set-up dialog's field menu: its button and the pop-up's parts.
        {kTBUIVersionsPrefsFieldButtonWidgetBoss,
         kButtonWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUIVersionsPrefsWidgetEventHandlerImpl}, {IID_ITARGETWIDGETDATA, kIntDataImpl}}},
        {kTBUIVersionsPrefsFieldMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIVersionsPrefsDynamicFieldMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIVersionsPrefsActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIVersionsPrefsMenuUtilsImpl}}},
        {kTBUIVersionsMoveDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIVersionsMoveDialogControllerImpl},
          {IID_IOBSERVER, kTBUIVersionsMoveDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        // The output dialog's scratch versions data carries the edited settings.
        {kTBUIOutputVersionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIOutputVersionsDialogControllerImpl},
          {IID_IOBSERVER, kTBUIOutputVersionsDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ITBVERSIONDATA, kTBVersionDataImpl}}},
        {kTBUIVersionsGroupTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUITableControlViewImpl},
          {IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl},
          {IID_ITBUITABLERENDERER, kTBUIVersionsGroupRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIVersionsGroupTableEventHanderImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}},
    };
}

namespace {

ViewWidget VersionsDialogList(uint32 id, double left, double top, std::vector<std::string> items = {},
                              double width = 220)
{
    ViewWidget list = LayoutWidget(kDropDownListWidgetBoss, id, left, top, left + width, top + 20);
    list.fItems = std::move(items);
    if (!list.fItems.empty()) list.fSelected = 0;
    return list;
}

void VersionsDialogRow(ViewWidget& panel, double top, const char* label, ViewWidget widget, uint32 labelID = 0)
{
    panel.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, labelID, 10, top, 160, top + 20, label));
    panel.fChildren.push_back(std::move(widget));
}

ViewWidget VersionsSetUpView()
{
    ViewWidget dialog = LayoutWidget(kTBUIVersionsDialogBoss, 0x146ed0, 0, 0, 500, 658, "Versions Set-Up");
    VersionsDialogRow(dialog, 10, "Method", VersionsDialogList(0xe548f, 170, 10, {"Frame-based", "Field-based"}));

    ViewWidget settings = LayoutWidget(kGenericPanelWidgetBoss, 0x146c07, 0, 36, 500, 642);
    ViewWidget field = LayoutWidget(kGroupPanelWidgetBoss, 0x146c08, 0, 0, 500, 180);
    VersionsDialogRow(field, 10, "Version field", VersionsDialogList(0x146c95, 170, 10));
    VersionsDialogRow(field, 40, "Base version", LayoutWidget(kEditBoxWidgetBoss, 0x8cc5e, 170, 40, 390, 60));
    VersionsDialogRow(field, 70, "Ignored versions", LayoutWidget(kEditBoxWidgetBoss, 0xa4297, 170, 70, 390, 90));
    VersionsDialogRow(field, 100, "Common fields", LayoutWidget(kEditBoxWidgetBoss, 0x146c96, 170, 100, 390, 120));
    ViewWidget fieldMenu = LayoutWidget(kTBUIVersionsPrefsFieldButtonWidgetBoss, 0x146ed9, 400, 100, 490, 120, "Fields");
    fieldMenu.fTargetWidget = WidgetID(0x146c96);
    field.fChildren.push_back(std::move(fieldMenu));
    settings.fChildren.push_back(std::move(field));
    settings.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xa42ab, 170, 140, 330, 160, "Custom Script..."));

    ViewWidget frame = LayoutWidget(kGroupPanelWidgetBoss, 0x146c09, 0, 0, 500, 606);
    VersionsDialogRow(frame, 10, "Version field", VersionsDialogList(0x146c99, 170, 10));
    frame.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x8cc9d, 10, 40, 160, 60, "Base version"));
    frame.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0xa42a1, 170, 40, 230, 60, "Name"));
    frame.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0x8cc5d, 240, 40, 460, 60));
    VersionsDialogRow(frame, 70, "Ignored versions", LayoutWidget(kEditBoxWidgetBoss, 0xa42a4, 170, 70, 390, 90));
    VersionsDialogRow(frame, 100, "Page field", VersionsDialogList(0x8cc9e, 170, 100));
    VersionsDialogRow(frame, 130, "Position field", VersionsDialogList(0x8cc9f, 170, 130));
    VersionsDialogRow(frame, 160, "Master field", VersionsDialogList(0xe549a, 170, 160));
    VersionsDialogRow(frame, 190, "Asset field", VersionsDialogList(0x8cca0, 170, 190));
    ViewWidget assets = LayoutWidget(kGroupPanelWidgetBoss, 0x146c00, 0, 220, 500, 250);
    assets.fChildren = {LayoutWidget(kStaticTextWidgetBoss, 0, 10, 0, 160, 20, "Asset folder"),
                        LayoutWidget(kEditBoxWidgetBoss, 0x8ccc6, 170, 0, 390, 20),
                        LayoutWidget(kButtonWidgetBoss, 0x8ccc7, 400, 0, 490, 20, "Choose...")};
    frame.fChildren.push_back(std::move(assets));
    VersionsDialogRow(frame, 250, "Pagination", VersionsDialogList(0xa4231, 170, 250, {"Paginate", "Do not paginate"}));
    VersionsDialogRow(frame, 280, "Frames",
                      VersionsDialogList(0x8ccb2, 170, 280, {"Copy", "Adapt to position", "Create new"}));
    frame.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0xe548d, 10, 310, 160, 330, "Position"));
    frame.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0xe548e, 170, 310, 190, 330, "X"));
    frame.fChildren.push_back(VersionsDialogList(0xe5486, 195, 310, {}, 120));
    frame.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0xe5490, 325, 310, 345, 330, "Y"));
    frame.fChildren.push_back(VersionsDialogList(0xe5492, 350, 310, {}, 120));
    frame.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0, 10, 340, 160, 360, "Groups"));
    frame.fChildren.push_back(LayoutWidget(kTBUIVersionsGroupTableWidgetBoss, 0xa4216, 10, 364, 472, 564));
    frame.fChildren.push_back(LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 472, 364, 488, 564));
    frame.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xa425f, 10, 574, 100, 594, "New..."));
    frame.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xa425e, 110, 574, 200, 594, "Edit..."));
    frame.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xa4260, 210, 574, 300, 594, "Delete"));
    settings.fChildren.push_back(std::move(frame));
    dialog.fChildren.push_back(std::move(settings));

    ViewWidget lower = LayoutWidget(kGenericPanelWidgetBoss, 0x146c0a, 0, 633, 500, 658);
    lower.fChildren = {LayoutWidget(kButtonWidgetBoss, 0xa4204, 10, 0, 90, 20, "Export..."),
                       LayoutWidget(kButtonWidgetBoss, 0xa4205, 100, 0, 180, 20, "Import..."),
                       LayoutOKCancel(false, 320, 0), LayoutOKCancel(true, 410, 0)};
    dialog.fChildren.push_back(std::move(lower));
    return dialog;
}

ViewWidget VersionsEditScriptView()
{
    ViewWidget dialog = LayoutWidget(kTBUIVersionsEditScriptDialogBoss, 0x146ed3, 0, 0, 420, 300, "Custom Script");
    dialog.fChildren = {LayoutWidget(kMultilineEditBoxWidgetBoss, 0xa429c, 10, 10, 410, 256),
                        LayoutOKCancel(false, 240, 270), LayoutOKCancel(true, 330, 270)};
    return dialog;
}

ViewWidget VersionsEditGroupView()
{
    ViewWidget dialog = LayoutWidget(kTBUIVersionsEditGroupDialogBoss, 0x146ed4, 0, 0, 400, 140, "Version Group");
    VersionsDialogRow(dialog, 10, "Field", VersionsDialogList(0xa4219, 170, 10));
    VersionsDialogRow(dialog, 40, "Value", LayoutWidget(kEditBoxWidgetBoss, 0xa421a, 170, 40, 390, 60));
    VersionsDialogRow(dialog, 70, "Version", LayoutWidget(kEditBoxWidgetBoss, 0xa421b, 170, 70, 390, 90));
    dialog.fChildren.push_back(LayoutOKCancel(false, 220, 110));
    dialog.fChildren.push_back(LayoutOKCancel(true, 310, 110));
    return dialog;
}

// The version and, a row each, up to five header fields of the slot.
ViewWidget VersionsMoveView()
{
    ViewWidget dialog = LayoutWidget(kTBUIVersionsMoveDialogBoss, 0x146eda, 0, 0, 400, 230, "Move Slot Contents");
    ViewWidget version = LayoutWidget(kComboBoxWidgetBoss, 0xa427e, 170, 10, 390, 30);
    VersionsDialogRow(dialog, 10, "Version", version);
    for (uint32 k = 0; k < 5; ++k) {
        const double top = 40 + 30 * k;
        ViewWidget row = LayoutWidget(kGenericPanelWidgetBoss, 0x146c07 + k, 0, top, 400, top + 20);
        row.fChildren = {LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0xa427f + 2 * k, 10, 0, 160, 20),
                         LayoutWidget(kComboBoxWidgetBoss, 0xa4280 + 2 * k, 170, 0, 390, 20)};
        dialog.fChildren.push_back(std::move(row));
    }
    dialog.fChildren.push_back(LayoutOKCancel(false, 220, 200));
    dialog.fChildren.push_back(LayoutOKCancel(true, 310, 200));
    return dialog;
}

ViewWidget VersionsOutputView()
{
    ViewWidget dialog = LayoutWidget(kTBUIOutputVersionsDialogBoss, 0x146edb, 0, 0, 480, 200, "Output Versions");
    VersionsDialogRow(dialog, 10, "Folder", LayoutWidget(kEditBoxWidgetBoss, 0x146ceb, 170, 10, 370, 30));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x146cec, 380, 10, 470, 30, "Choose..."));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x146cf0, 380, 40, 470, 60, "Reveal"));
    VersionsDialogRow(dialog, 70, "File name", LayoutWidget(kEditBoxWidgetBoss, 0x146ced, 170, 70, 370, 90,
                                                           "[DOCUMENT]_[VERSION].pdf"));
    dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146cf1, 10, 100, 160, 120, "PDF preset"));
    dialog.fChildren.push_back(
        VersionsDialogList(0x146cee, 170, 100, {"Document Settings", "Last Used Settings"}, 200));
    dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146cf2, 10, 130, 300, 150, "Open when done"));
    dialog.fChildren.push_back(LayoutOKCancel(false, 300, 170));
    dialog.fChildren.push_back(LayoutOKCancel(true, 390, 170));
    return dialog;
}

}  // namespace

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
    return {{kTBUIVersionsPanelRsrcID, "", panel}, {kTBUIVersionsDialogRsrcID, "", VersionsSetUpView()},
            {kTBUIVersionsTextDialogRsrcID, "", VersionsEditScriptView()},
            {kTBUIStringListDialogRsrcID, "", VersionsEditGroupView()},
            {kTBUIVersionsMoveDialogRsrcID, "", VersionsMoveView()},
            {kTBUIVersionsListDialogRsrcID, "", VersionsOutputView()},
            {kTBUIVersionsChoiceDialogRsrcID, "", choice}};
}

namespace {

struct TBUIVersionsPanelMenuEntry {
    uint32 fAction;
    const char* fName;
    double fPosition;
};

// The panel menu's items; the context menu's three slot items are its own.
constexpr TBUIVersionsPanelMenuEntry kTBUIVersionsPanelMenuEntries[] = {
    {0x146c83, "Versions Set-Up...", 10},
    {0x146c84, "Output All Versions...", 20},
    {0x146c86, "Output Selected Versions...", 30},
    {0x146ce4, "Move Slot Contents...", 40},
    {0x146cdb, "Synchronize Data Source", 100},
    {0x146cdc, "Update Data Source from Document", 110},
    {0x146cdd, "Update Document", 120},
    {0x146cde, "Update Document with Selection", 130},
    {0x146cdf, "Reset Filter", 140},
    {0x146ce2, "Open Data Source in a New Panel", 150},
    {0x146ce5, "Convert to Field Specifiers", 200},
    {0x146ce8, "Adopt Fields", 210},
    {0x146ce9, "Adopt All Fields", 220},
    {0x146ced, "Synchronize Asset Bank", 300},
};

}  // namespace

std::vector<ActionResource> TBUIVersionsPanelMenuActions()
{
    std::vector<ActionResource> actions;
    for (const TBUIVersionsPanelMenuEntry& entry : kTBUIVersionsPanelMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fName, kTBUIVersionsPanelActionBoss, "Tabrova Zodi", 0x102,
                           false});
    // The set-up dialog's field menu asks for its rebuild through its dynamic item.
    actions.push_back({kTBUIVersionsPrefsFieldMenuAction, "", kTBUIVersionsPrefsFieldMenuBoss, "VADAR Other", 0x102,
                       false});
    return actions;
}

std::vector<MenuItemResource> TBUIVersionsPanelMenuItems()
{
    std::vector<MenuItemResource> items;
    for (const TBUIVersionsPanelMenuEntry& entry : kTBUIVersionsPanelMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIVersionsPanelFlyoutMenuPath, entry.fPosition});
    items.push_back({kTBUIVersionsPrefsFieldMenuAction, kTBUIVersionsPrefsFieldMenuPath, 0, true});
    return items;
}
