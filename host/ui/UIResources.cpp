// The module's classes and add-ins, as the host declares them: the standard widgets, the
// dialog and palette windows, the bases the plug-ins' dialogs and panels derive from, the
// application's window list and dialog and panel managers, the session's cursor manager,
// the dialog utilities, and the host's own Preferences dialog.

#include "actions/ActionsIDs.h"
#include "drawing/DrawingIDs.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

#include <initializer_list>

namespace {

using Pairs = std::vector<InterfaceImplPair>;

// What every widget has: a view, a holder and a subject its data tell through.
Pairs WidgetInterfaces(std::initializer_list<InterfaceImplPair> more, ImplementationID view = kControlViewImpl)
{
    // These three pairs come first for each widget class, and the caller's follow. A class that
    // needs another view passes it as the second argument, as the palette panel does, instead of
    // listing the view interface twice.
    Pairs pairs{{IID_ICONTROLVIEW, view}, {IID_IWIDGETPARENT, kWidgetParentImpl}, {IID_ISUBJECT, kCSubjectImpl}};
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

// Pairs that several classes share. The two event handler pairs below use the same interface ID,
// so a class lists one or the other: clicks for buttons, lists and scroll bars, keys for edit
// boxes.
constexpr InterfaceImplPair kText{IID_ITEXTCONTROLDATA, kTextControlDataImpl};
constexpr InterfaceImplPair kPanel{IID_IPANELCONTROLDATA, kPanelControlDataImpl};
constexpr InterfaceImplPair kStandardClicks{IID_IEVENTHANDLER, kHostedWidgetEHImpl};
constexpr InterfaceImplPair kEditKeys{IID_IEVENTHANDLER, kEditBoxEHImpl};
constexpr InterfaceImplPair kEntries{IID_ISTRINGLISTCONTROLDATA, kStringListControlDataImpl};

// A declaration gives the class, its base and its interfaces; kInvalidClass means no base. Classes
// without a base go through WidgetInterfaces to get the common three. Classes with a base name
// only what they add or implement differently, as the multiline edit box does with its event
// handler, and an empty list makes a class that differs from its base by its ID alone. Each base
// stands above the classes built on it.
std::vector<ClassDeclaration> WidgetClasses()
{
    // The interfaces chosen here decide how the rest of the module treats a widget, since clicks
    // and dumps go by what they find on it. An icon button has boolean data from its base as well
    // as tri-state data, and a radio button has the same data as a check box, so code must also
    // ask for the class to tell them apart. A horizontal scroll bar adds nothing to the vertical
    // one. The book list has entries but neither list controller, so a dump shows no selected
    // position for it.
    return {
        {kButtonWidgetBoss, kInvalidClass,
         WidgetInterfaces({kText,
                           {IID_IBOOLEANCONTROLDATA, kBooleanControlDataImpl},
                           {IID_ITARGETWIDGETDATA, kIntDataImpl},
                           kStandardClicks})},
        {kCancelButtonWidgetBoss, kButtonWidgetBoss, {}},
        // Pressed, it tells a true state on its tri-state data and lets go without a word.
        {kIconButtonWidgetBoss, kButtonWidgetBoss, {{IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}}},
        {kStaticTextWidgetBoss, kInvalidClass,
         WidgetInterfaces({kText, {IID_ISTATICTEXTATTRIBUTES, kStaticTextAttributesImpl}})},
        {kHyperlinkTextWidgetBoss,
         kStaticTextWidgetBoss,
         {{IID_ILINKTARGETDATA, kTextControlDataImpl}, kStandardClicks}},
        {kEditBoxWidgetBoss, kInvalidClass,
         WidgetInterfaces({kText,
                           {IID_ISTOREDTEXTDATA, kTextControlDataImpl},
                           {IID_IEDITBOXSELECTION, kEditBoxSelectionImpl},
                           kEditKeys})},
        {kPasswordEditBoxWidgetBoss, kEditBoxWidgetBoss, {}},
        {kMultilineEditBoxWidgetBoss,
         kEditBoxWidgetBoss,
         {{IID_IMULTILINEEDITBOX, kMultilineEditBoxImpl}, {IID_IEVENTHANDLER, kMultilineEditBoxEHImpl}}},
        {kNumberEditBoxWidgetBoss, kEditBoxWidgetBoss, {{IID_ITEXTVALUE, kTextValueImpl}}},
        {kCheckBoxWidgetBoss, kInvalidClass,
         WidgetInterfaces({kText, {IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}, kStandardClicks})},
        {kRadioButtonWidgetBoss, kCheckBoxWidgetBoss, {}},
        {kDropDownListWidgetBoss, kInvalidClass,
         WidgetInterfaces({kEntries, {IID_IDROPDOWNLISTCONTROLLER, kDropDownListControllerImpl}, kStandardClicks})},
        {kComboBoxWidgetBoss,
         kDropDownListWidgetBoss,
         {kText, {IID_IEDITBOXSELECTION, kEditBoxSelectionImpl}, kEditKeys}},
        {kListBoxWidgetBoss, kInvalidClass,
         WidgetInterfaces({kEntries, {IID_ILISTBOXCONTROLLER, kListBoxControllerImpl}, kStandardClicks})},
        {kVScrollBarWidgetBoss, kInvalidClass,
         WidgetInterfaces({{IID_ICOUNTERCONTROLDATA, kCounterControlDataImpl}, kStandardClicks})},
        {kHScrollBarWidgetBoss, kVScrollBarWidgetBoss, {}},
        {kGroupPanelWidgetBoss, kInvalidClass,
         WidgetInterfaces({kText, kPanel, {IID_IGROUPPANELATTRIBUTES, kGroupPanelAttributesImpl}})},
        {kSeparatorWidgetBoss, kInvalidClass, WidgetInterfaces({})},
        {kCollapsiblePanelWidgetBoss, kInvalidClass,
         WidgetInterfaces({kText,
                           kPanel,
                           {IID_ICOLLAPSIBLEAREADATA, kCollapsibleAreaDataImpl},
                           {IID_ICOLLAPSIBLEAREACONTROLLER, kCollapsibleAreaControllerImpl},
                           kStandardClicks})},
        {kTreeViewWidgetBoss, kInvalidClass,
         WidgetInterfaces({kPanel,
                           {IID_ITREEVIEWMGR, kTreeViewMgrImpl},
                           {IID_ITREEVIEWCONTROLLER, kTreeViewControllerImpl},
                           {IID_ITREEVIEWWIDGETMGR, kTreeViewWidgetMgrImpl}})},
        {kTreeNodeWidgetBoss, kInvalidClass,
         WidgetInterfaces(
             {kText, kPanel, {IID_ITREENODEDATA, kTreeNodeDataImpl}, {IID_IEVENTHANDLER, kTreeNodeEHImpl}})},
        {kGenericPanelWidgetBoss, kInvalidClass, WidgetInterfaces({kText, kPanel})},
        {kDVControlWidgetBoss, kInvalidClass, WidgetInterfaces({{IID_IFLAVORHOLDER, kFlavorHolderImpl}})},
        {kPalettePanelWidgetBoss, kInvalidClass, WidgetInterfaces({kText, kPanel}, kPalettePanelViewImpl)},
        // The book is named by its file; the selected chapters are the list of positions.
        {kBookListWidgetBoss, kInvalidClass,
         WidgetInterfaces({kEntries,
                           {IID_IFILEDATA, kFileDataImpl},
                           {IID_IINTLISTDATA, kIntListDataImpl},
                           {IID_IEVENTHANDLER, kBookListEHImpl}})},
        {kLibraryListWidgetBoss, kListBoxWidgetBoss, {{IID_ILIBRARYPANELDATA, kLibraryPanelDataImpl}}},
        {kSwatchDropDownWidgetBoss, kDropDownListWidgetBoss, {{IID_ISWATCHDROPDOWNDATA, kSwatchDropDownDataImpl}}},
        {kSelectableDialogTreeViewWidgetBoss,
         kTreeViewWidgetBoss,
         {{IID_ITREEVIEWHIERARCHYADAPTER, kSelectablePanelsTreeAdapterImpl},
          {IID_ITREEVIEWWIDGETMGR, kSelectablePanelsTreeRowsImpl}}},
    };
}

// A dialog is declared as two things: the panel with the controller and observer that plug-ins
// derive from, and the window that holds it. Only the dialog window has IID_IDIALOG, which is how
// a dump tells it from a palette window. The panel action class is no widget and has just its
// action component.
std::vector<ClassDeclaration> WindowAndDialogClasses()
{
    return {
        // The generic data let whoever opens a dialog hand values to its controller and read
        // the answers back; a plug-in's dialog class may add more of its own.
        {kDialogBoss, kInvalidClass,
         WidgetInterfaces({kText,
                           kPanel,
                           {IID_IDIALOGCONTROLLER, kDialogControllerImpl},
                           {IID_IOBSERVER, kDialogObserverImpl},
                           {IID_IINTDATA, kIntDataImpl},
                           {IID_IBOOLDATA, kBoolDataImpl},
                           {IID_IUIDDATA, kUIDDataImpl},
                           {IID_IUIDLISTDATA, kUIDListDataImpl},
                           {IID_ISTRINGDATA, kStringDataImpl},
                           {IID_IPOINTERDATA, kPointerDataImpl},
                           {IID_ISTRINGLISTDATA, kStringListDataImpl}})},
        {kSelectableDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kSelectableDialogControllerImpl},
          {IID_IOBSERVER, kSelectableDialogObserverImpl},
          {IID_ISELECTABLEDIALOGSWITCHER, kSelectableDialogSwitcherImpl}}},
        {kDialogWindowBoss, kInvalidClass,
         WidgetInterfaces({kPanel, {IID_IWINDOW, kWindowImpl}, {IID_IDIALOG, kDialogImpl}})},
        {kPaletteWindowBoss, kInvalidClass,
         WidgetInterfaces({kPanel, {IID_IWINDOW, kWindowImpl}, {IID_IPALETTECONTENTUPDATE, kPaletteContentUpdateImpl}})},
        {kPanelActionBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kPanelActionImpl}}},
    };
}

// The selection list fills the left side, from 10 to 150. The title and the group panel share the
// column from 160 to 630, and the two buttons stand below both, from 440 to 460. The title has no
// text and the group panel no children at this point. The widget IDs are the shared ones for
// selectable dialogs, so code that looks these parts up by ID depends on them.
ViewWidget PreferencesDialogView()
{
    return {
        .fClass = kSelectableDialogBoss,
        .fID = WidgetID(0xF11001),
        .fFrame = {0, 0, 640, 480},
        .fText = "Preferences",
        .fChildren = {
            {.fClass = kListBoxWidgetBoss, .fID = kSelectableDialogSelectionListWidgetID, .fFrame = {10, 10, 150, 420}},
            {.fClass = kStaticTextWidgetBoss,
             .fID = kSelectableDialogTitleWidgetID,
             .fFrame = {160, 10, 630, 30},
             .fTextTranslatable = false},
            {.fClass = kGenericPanelWidgetBoss,
             .fID = kSelectableDialogGroupPanelWidgetID,
             .fFrame = {160, 40, 630, 420}},
            {.fClass = kCancelButtonWidgetBoss,
             .fID = kCancelButtonWidgetID,
             .fFrame = {450, 440, 530, 460},
             .fText = "Cancel"},
            {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {540, 440, 620, 460}, .fText = "OK"},
        }};
}

// The book panel palette: one book list filling it.
ViewWidget BookPanelView()
{
    // The list has the same frame as the panel, 240 by 300, so a change to one size needs the same
    // change to the other. The title is marked as not translatable, unlike that of the library
    // panel.
    return {.fClass = kPalettePanelWidgetBoss,
            .fID = kBookPanelWidgetID,
            .fFrame = {0, 0, 240, 300},
            .fText = "Book",
            .fTextTranslatable = false,
            .fChildren = {{.fClass = kBookListWidgetBoss, .fID = kBookPanelListWidgetID, .fFrame = {0, 0, 240, 300}}}};
}

// The object library panel: the list of one library's assets.
ViewWidget LibraryPanelView()
{
    // Here too the list covers the whole panel, and the two frames must be kept equal.
    return {
        .fClass = kPalettePanelWidgetBoss,
        .fID = kLibraryPanelWidgetID,
        .fFrame = {0, 0, 240, 300},
        .fText = "Library",
        .fChildren = {{.fClass = kLibraryListWidgetBoss, .fID = kLibraryPanelListWidgetID, .fFrame = {0, 0, 240, 300}}}};
}

// The address of this function is what gets registered below. The resources are built on the first
// call, and later calls return the same object, so the reference stays valid while the program
// runs.
const PlugInResources& UserInterfaceResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r{kHostPluginID, "host user interface", WidgetClasses(), {}, {}, {}};
        // The returned vector lives until the loop ends and is not const, so its declarations can
        // be moved out instead of copied.
        for (ClassDeclaration& decl : WindowAndDialogClasses()) r.fClasses.push_back(std::move(decl));
        // Add-ins give more interfaces to classes declared elsewhere. Those on the application
        // class are what QueryApplicationInterface finds, among them the window list and panel
        // manager; without them the dumps of windows and panels come out empty.
        r.fAddIns = {
            {kAppBoss,
             {{IID_IWINDOWLIST, kWindowListImpl},
              {IID_IDIALOGMGR, kDialogMgrImpl},
              {IID_IPANELMGR, kPanelMgrImpl},
              {IID_IDRAWPASS, kDrawPassImpl},
              {IID_IDRAWPASSTASK, kDrawPassTaskImpl},
              {IID_IAPPLICATIONPANELCALL, kApplicationPanelCallImpl}}},
            {kSessionBoss, {{IID_ICURSORMGR, kCursorMgrImpl}}},
            {kWorkspaceBoss, {{IID_IPALETTEPLACES, kPalettePlacesImpl}}},
            {kUtilsBoss,
             {{IID_IDIALOGUTILS, kDialogUtilsImpl},
              {IID_IWIDGETUTILS, kWidgetUtilsImpl},
              {IID_IBOOKPANELUTILS, kBookPanelUtilsImpl}}},
            {kLibraryServiceBoss, {{IID_ILIBRARYDRAGSUPPORT, kLibraryDragSupportImpl}}},
        };
        // This class joins a service provider with a panel register, so the book panel is offered
        // as a service. It is no widget and has no base.
        r.fClasses.push_back({kBookPanelRegisterBoss,
                              kInvalidClass,
                              {{IID_IK2SERVICEPROVIDER, kBookPanelRegisterProviderImpl},
                               {IID_IPANELREGISTER, kBookPanelRegisterImpl}}});
        // Ties each resource ID to the view tree built above. A new view needs both its function
        // and an entry here.
        r.fViews = {{kPreferencesDialogRsrcID, std::string(), PreferencesDialogView()},
                    {kBookPanelRsrcID, std::string(), BookPanelView()},
                    {kLibraryPanelRsrcID, std::string(), LibraryPanelView()}};
        // The key is what code asks for and must stay the same on both sides. In the text, ~1
        // marks the place where the library's name is put in.
        r.fStringTables = {
            {"en_US",
             {{"kHostLibraryLockedAlertKey",
               "The library \"~1\" is locked against changes. Unlock it to add items to it."}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// Runs during static initialisation and hands over the function, not a finished value, so the
// resources need not be built yet. Nothing reads the variable; it exists for its initialiser,
// which takes effect only if this object file is linked into the program.
[[maybe_unused]] static const bool gUserInterfaceResourcesAdded = AddHostResources(&UserInterfaceResources);
