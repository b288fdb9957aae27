#pragma once
// IDs of the user-interface module: widgets and their data, windows, dialogs, panels,
// events, tips and cursors. Numbers the plug-ins use keep their value; the module's own
// come from 0xF11000-0xF11FFF. The same number often names things in several spaces
// (0x602 is the boolean control data, its protocol and the OK button's widget ID).

#include "objectmodel/IDs.h"

// --- Interfaces. A widget's data interface is also the protocol its changes go out on.
constexpr PMIID IID_IWINDOW{0x112};                    // IWindow: a window (title, origin, key focus)
constexpr PMIID IID_IDIALOGMGR{0x11C};                 // IDialogMgr: the application's dialogs
constexpr PMIID IID_ICONTROLVIEW{0x601};               // IControlView: a widget's view
constexpr PMIID IID_IBOOLEANCONTROLDATA{0x602};        // IBooleanControlData: a button's state
constexpr PMIID IID_ITEXTCONTROLDATA{0x603};           // ITextControlData: the text a widget shows
constexpr PMIID IID_IPANELCONTROLDATA{0x607};          // IPanelControlData: the widgets a widget holds
constexpr PMIID IID_IWIDGETPARENT{0x60B};              // IWidgetParent: the widget that holds this one
constexpr PMIID IID_IPANELUTILSMARKER{0x133};           // marks the widget of a panel that carries the panel's own model utilities
constexpr PMIID IID_ICOUNTERCONTROLDATA{0x60E};        // ICounterControlData: a scroll bar's value and limits
constexpr PMIID IID_IDIALOGCONTROLLER{0x62A};          // IDialogController: fills, checks and applies a dialog
constexpr PMIID IID_ITRISTATECONTROLDATA{0x62B};       // ITriStateControlData: check box and radio state
constexpr PMIID IID_ISELECTABLEDIALOGSWITCHER{0x62C};  // ISelectableDialogSwitcher: the tabs of a selectable dialog
constexpr PMIID IID_IDIALOGCREATOR{0x62E};             // IDialogCreator: makes a dialog of its class
constexpr PMIID IID_IEDITBOXSELECTION{0x62F};          // IEditBoxSelection: an edit box's selection
constexpr PMIID IID_ILISTBOXCONTROLLER{0x630};         // IListBoxController: a list's selected entry
constexpr PMIID IID_IGROUPPANELATTRIBUTES{0x631};      // IGroupPanelAttributes: a group's title widget
constexpr PMIID IID_ISTRINGLISTCONTROLDATA{0x637};     // IStringListControlData: a list's entries
constexpr PMIID IID_ITEXTVALUE{0x638};                 // ITextValue: a number box's value
constexpr PMIID IID_ISTOREDTEXTDATA{0x642};            // ITextControlData: a second text kept beside the shown one
constexpr PMIID IID_ISTATICTEXTATTRIBUTES{0x64F};      // IStaticTextAttributes: a static text's alignment and link flag
constexpr PMIID IID_ICOLLAPSIBLEAREADATA{0x69F};       // ICollapsibleAreaData: a collapsible area's state
constexpr PMIID IID_ICOLLAPSIBLEAREACONTROLLER{0x6A0};  // ICollapsibleAreaController: lays a collapsible area out
constexpr PMIID IID_ILINKTARGETDATA{0x6D3};             // ITextControlData: a hyperlink text's target
constexpr PMIID IID_ITARGETWIDGETDATA{0x675};           // IIntData: the widget ID of the widget a button serves
constexpr PMIID IID_IWIDGETUTILS{0x680};                // IWidgetUtils (utility): widgets' display scale
constexpr PMIID IID_ICURSORMGR{0x7501};                 // ICursorMgr: the session's cursor
constexpr PMIID IID_IDIALOGUTILS{0x17E02};      // IDialogUtils: host dialogs, re-layout after showing and hiding
constexpr PMIID IID_IDIALOG{0xF11001};          // IDialog: a dialog window
constexpr PMIID IID_IWINDOWLIST{0xF11002};      // IWindowList: the application's open windows
constexpr PMIID IID_IPANELMGR{0xF11003};        // IPanelMgr: the application's panels and palettes
constexpr PMIID IID_IPANELREGISTER{0xF11004};   // IPanelRegister: a plug-in's hook that makes its panels
constexpr PMIID IID_IPANELCREATOR{0xF11005};    // IPanelCreator: makes one panel of a selectable dialog
constexpr PMIID IID_IEVENTHANDLER{0xF11006};    // IEventHandler: a widget's mouse and key handling
constexpr PMIID IID_ITIP{0xF11007};             // ITip: a widget's tool tip
constexpr PMIID IID_ICURSORPROVIDER{0xF11008};  // ICursorProvider: the cursor over a widget
constexpr PMIID IID_IDROPDOWNLISTCONTROLLER{0xF11009};    // IDropDownListController: a drop-down's selected entry
constexpr PMIID IID_ITREEVIEWHIERARCHYADAPTER{0xF1100A};  // ITreeViewHierarchyAdapter: a tree's nodes
constexpr PMIID IID_ITREEVIEWWIDGETMGR{0xF1100B};         // ITreeViewWidgetMgr: a tree's node rows
constexpr PMIID IID_ITREEVIEWMGR{0xF1100C};               // ITreeViewMgr: a tree's expansion and rebuilding
constexpr PMIID IID_ITREEVIEWCONTROLLER{0xF1100D};        // ITreeViewController: a tree's selection
constexpr PMIID IID_ITREENODEDATA{0xF1100E};              // ITreeNodeData: the node a tree row shows
constexpr PMIID IID_IDRAWPASS{0xF1100F};                  // IDrawPass (application): what waits to be drawn
constexpr PMIID IID_IDRAWPASSTASK{0xF11010};              // IIdleTask (application): draws at idle
constexpr PMIID IID_ICURSORREGION{0x2F7101};              // ICursorRegion: where a widget's cursor provider answers
constexpr PMIID IID_IPALETTEPLACES{0x2F7103};             // IPalettePlaces (workspace): where panels' palettes were
constexpr PMIID IID_IBOOKPANELUTILS{0x10019};             // IBookPanelUtils (utility): the book panel's chapters
constexpr PMIID IID_ILIBRARYPANELDATA{0x8601};            // ILibraryPanelData: the library a library panel shows
constexpr PMIID IID_ISWATCHDROPDOWNDATA{0x2F710E};        // ISwatchDropDownData: the swatches a drop-down lists

// --- Messages (changes of widget data, each on its data interface's protocol).
constexpr MessageID kTextControlChangedMessage{0};        // a text control's text was set (0x603)
constexpr MessageID kPressedMessage{0x767};               // a button was pressed (0x602)
constexpr MessageID kTrueStateMessage{0x768};             // a button pressed, a box checked (0x602, 0x62B)
constexpr MessageID kValueChangedMessage{0x76A};          // a counter or number box value changed (0x60E, 0x638)
constexpr MessageID kListSelectionChangedMessage{0x785};  // a list's selection changed (0x637, tree views)
constexpr MessageID kFalseStateMessage{0xF11001};         // a button released, a box unchecked
constexpr MessageID kMixedStateMessage{0xF11002};         // a box set to the mixed state
constexpr MessageID kListChangedMessage{0xF11003};        // a list's entries changed (0x637)
constexpr MessageID kCollapseChangedMessage{0xF11004};    // a collapsible area collapsed or expanded (0x69F)

// --- Widget IDs the host gives meaning to.
constexpr WidgetID kInvalidWidgetID{0};
constexpr WidgetID kOKButtonWidgetID{0x602};                       // a dialog's OK button: the default button
constexpr WidgetID kCancelButtonWidgetID{0x603};                   // a dialog's Cancel button
constexpr WidgetID kSelectableDialogSelectionListWidgetID{0x607};  // the list of a selectable dialog's panels
constexpr WidgetID kSelectableDialogGroupPanelWidgetID{0x608};     // where a selectable dialog shows its panel
constexpr WidgetID kSelectableDialogTitleWidgetID{0x623};          // the title of the panel shown

// --- Boss classes of host widgets. The plug-ins' own widgets name one of these as parent.
constexpr ClassID kDropDownListWidgetBoss{0x64F};         // drop-down list
constexpr ClassID kButtonWidgetBoss{0x607};               // push button (OK too)
constexpr ClassID kCancelButtonWidgetBoss{0x634};         // a dialog's Cancel button
constexpr ClassID kStaticTextWidgetBoss{0x60B};           // static text
constexpr ClassID kCheckBoxWidgetBoss{0x608};             // check box
constexpr ClassID kGroupPanelWidgetBoss{0x616};           // group panel with a title
constexpr ClassID kSeparatorWidgetBoss{0x604};            // separator line
constexpr ClassID kPasswordEditBoxWidgetBoss{0x603};      // edit box that masks its text
constexpr ClassID kHyperlinkTextWidgetBoss{0x69F};        // static text that opens its link target
constexpr ClassID kVScrollBarWidgetBoss{0x614};           // vertical scroll bar
constexpr ClassID kEditBoxWidgetBoss{0xF11001};           // single-line edit box
constexpr ClassID kNumberEditBoxWidgetBoss{0xF11002};     // edit box for a number
constexpr ClassID kIconButtonWidgetBoss{0xF11003};        // button showing an icon
constexpr ClassID kRadioButtonWidgetBoss{0xF11004};       // radio button
constexpr ClassID kListBoxWidgetBoss{0xF11005};           // list of entries, one selected
constexpr ClassID kComboBoxWidgetBoss{0xF11006};          // drop-down list with an editable text
constexpr ClassID kHScrollBarWidgetBoss{0xF11007};        // horizontal scroll bar
constexpr ClassID kCollapsiblePanelWidgetBoss{0xF11008};  // panel that can collapse its lower part
constexpr ClassID kTreeViewWidgetBoss{0xF11009};          // tree of nodes from an adapter
constexpr ClassID kTreeNodeWidgetBoss{0xF1100A};          // one row of a tree view
constexpr ClassID kGenericPanelWidgetBoss{0xF1100B};      // plain panel holding widgets
constexpr ClassID kDVControlWidgetBoss{0xF1100C};         // owner-drawn widget (its view a DVControlView)
constexpr ClassID kDialogBoss{0xF1100D};                  // a dialog's panel: controller and observer go here
constexpr ClassID kSelectableDialogBoss{0xF1100E};        // a selectable dialog's panel
constexpr ClassID kPalettePanelWidgetBoss{0xF1100F};      // a panel shown in a palette
constexpr ClassID kDialogWindowBoss{0xF11010};            // the window of a dialog
constexpr ClassID kPaletteWindowBoss{0xF11011};           // the window of a floating palette
constexpr ClassID kPreferencesDialogBoss{0xF11012};       // the host's Preferences dialog
constexpr ClassID kPanelActionBoss{0xF11013};             // shows the panel of a panel's action
constexpr ClassID kBookListWidgetBoss{0x2F7105};          // a book panel's list of one book's chapters
constexpr ClassID kLibraryListWidgetBoss{0x2F710A};       // an object library panel's list of one library's assets
constexpr ClassID kSwatchDropDownWidgetBoss{0x2F710D};    // a drop-down of a document's swatches
constexpr ClassID kSelectableDialogTreeViewWidgetBoss{0x2F7113};  // a selectable dialog's panels as a tree view

// --- Services.
constexpr ServiceID kSelectableDialogService{0x698};    // dialog creators, found by their class
constexpr ServiceID kPreferencePanelService{0xF11001};  // the pages of the Preferences dialog
constexpr ServiceID kPanelRegisterService{0xF11002};    // the plug-ins' panel registration hooks

// --- Host resources.
constexpr RsrcID kPreferencesDialogRsrcID{0xF11001};  // the host's Preferences dialog ('VIEW')
constexpr RsrcID kLibraryPanelRsrcID{0xF11002};       // the host's object library panel ('VIEW')
constexpr WidgetID kLibraryPanelWidgetID{0xF11002};   // that panel
constexpr WidgetID kLibraryPanelListWidgetID{0xF11003};  // its list of the shown library's assets

// --- Implementations.
constexpr ImplementationID kControlViewImpl{0xF11010};          // IControlView of host widgets
constexpr ImplementationID kPanelControlDataImpl{0xF11011};     // IPanelControlData
constexpr ImplementationID kWidgetParentImpl{0xF11012};         // IWidgetParent
constexpr ImplementationID kBooleanControlDataImpl{0xF11013};   // IBooleanControlData
constexpr ImplementationID kTextControlDataImpl{0xF11014};      // ITextControlData (also the stored text, link target)
constexpr ImplementationID kTriStateControlDataImpl{0xF11015};  // ITriStateControlData
constexpr ImplementationID kStringListControlDataImpl{0xF11016};       // IStringListControlData
constexpr ImplementationID kDropDownListControllerImpl{0xF11017};      // IDropDownListController
constexpr ImplementationID kListBoxControllerImpl{0xF11018};           // IListBoxController
constexpr ImplementationID kTextValueImpl{0xF11019};                   // ITextValue
constexpr ImplementationID kCounterControlDataImpl{0xF1101A};          // ICounterControlData
constexpr ImplementationID kEditBoxSelectionImpl{0xF1101B};            // IEditBoxSelection
constexpr ImplementationID kStaticTextAttributesImpl{0xF1101C};        // IStaticTextAttributes
constexpr ImplementationID kGroupPanelAttributesImpl{0xF1101D};        // IGroupPanelAttributes
constexpr ImplementationID kCollapsibleAreaDataImpl{0xF1101E};         // ICollapsibleAreaData
constexpr ImplementationID kCollapsibleAreaControllerImpl{0xF1101F};   // ICollapsibleAreaController
constexpr ImplementationID kHostedWidgetEHImpl{0xF11020};              // IEventHandler of standard widgets
constexpr ImplementationID kEditBoxEHImpl{0xF11021};                   // IEventHandler of edit boxes
constexpr ImplementationID kWindowImpl{0xF11022};                      // IWindow
constexpr ImplementationID kDialogImpl{0xF11023};                      // IDialog
constexpr ImplementationID kWindowListImpl{0xF11024};                  // IWindowList on the application
constexpr ImplementationID kDialogMgrImpl{0xF11025};                   // IDialogMgr on the application
constexpr ImplementationID kPanelMgrImpl{0xF11026};                    // IPanelMgr on the application
constexpr ImplementationID kCursorMgrImpl{0xF11027};                   // ICursorMgr on the session
constexpr ImplementationID kDialogUtilsImpl{0xF11028};                 // IDialogUtils on the utility boss
constexpr ImplementationID kDialogObserverImpl{0xF11029};              // IObserver: CDialogObserver as it is
constexpr ImplementationID kDialogControllerImpl{0xF1102A};            // IDialogController: CDialogController as it is
constexpr ImplementationID kSelectableDialogSwitcherImpl{0xF1102B};    // ISelectableDialogSwitcher
constexpr ImplementationID kSelectableDialogControllerImpl{0xF1102C};  // IDialogController of selectable dialogs
constexpr ImplementationID kSelectableDialogObserverImpl{0xF1102D};    // IObserver of selectable dialogs
constexpr ImplementationID kPalettePanelViewImpl{0xF1102E};            // IControlView: PalettePanelView as it is
constexpr ImplementationID kTreeViewMgrImpl{0xF1102F};                 // ITreeViewMgr
constexpr ImplementationID kTreeViewControllerImpl{0xF11030};          // ITreeViewController
constexpr ImplementationID kTreeViewWidgetMgrImpl{0xF11031};         // ITreeViewWidgetMgr: CTreeViewWidgetMgr as it is
constexpr ImplementationID kTreeNodeDataImpl{0xF11032};              // ITreeNodeData
constexpr ImplementationID kTreeNodeEHImpl{0xF11033};                // IEventHandler of tree rows
constexpr ImplementationID kPanelActionImpl{0xF11034};               // IActionComponent: shows a panel
constexpr ImplementationID kPreferencesDialogCreatorImpl{0xF11035};  // IDialogCreator of the Preferences dialog
constexpr ImplementationID kDrawPassImpl{0xF11036};                  // IDrawPass on the application
constexpr ImplementationID kDrawPassTaskImpl{0xF11037};              // IIdleTask: the idle draw pass
constexpr ImplementationID kWidgetUtilsImpl{0xF11038};               // IWidgetUtils on the utility boss
constexpr ImplementationID kApplicationPanelCallImpl{0xF11039};      // IApplicationPanelCall: recorded only
constexpr ImplementationID kCursorRegionImpl{0x2F7102};              // ICursorRegion: CCursorRegion as it is
constexpr ImplementationID kPalettePlacesImpl{0x2F7104};             // IPalettePlaces, persistent
constexpr ImplementationID kBookPanelUtilsImpl{0x2F7106};            // IBookPanelUtils on the utility boss
constexpr ImplementationID kBookListEHImpl{0x2F710C};                // IEventHandler of book lists
constexpr ImplementationID kLibraryPanelDataImpl{0x2F710B};          // ILibraryPanelData
constexpr ImplementationID kSwatchDropDownDataImpl{0x2F710F};        // ISwatchDropDownData
constexpr ImplementationID kSelectablePanelsTreeAdapterImpl{0x2F7114};  // ITreeViewHierarchyAdapter of that tree
constexpr ImplementationID kSelectablePanelsTreeRowsImpl{0x2F7115};     // ITreeViewWidgetMgr of that tree

// The book panel palette (the host's own numbers): a panel of one book list, registered at
// start, whose flyout menu "BookPanelMenu" carries the plug-ins' book items.
constexpr ClassID kBookPanelRegisterBoss{0xF11040};                   // its registration at start
constexpr ImplementationID kBookPanelRegisterImpl{0xF11041};          // IPanelRegister
constexpr ImplementationID kBookPanelRegisterProviderImpl{0xF11042};  // IK2ServiceProvider
constexpr RsrcID kBookPanelRsrcID{0xF11040};                          // the palette's 'VIEW'
constexpr WidgetID kBookPanelWidgetID{0xF11040};
constexpr WidgetID kBookPanelListWidgetID{0xF11041};
constexpr ActionID kBookPanelShowAction{0xF11040};  // its Window item
constexpr const char* kBookPanelMenuName = "BookPanelMenu";

// The multi-line edit box (numbers of the toolkit's third part, 0x2F7000-0x2F70FF).
constexpr ClassID kMultilineEditBoxWidgetBoss{0x2F7001};       // edit box of several lines that scrolls
constexpr PMIID IID_IMULTILINEEDITBOX{0x2F7001};               // IMultilineEditBox: its lines and scrolling
constexpr ImplementationID kMultilineEditBoxImpl{0x2F7001};    // IMultilineEditBox
constexpr ImplementationID kMultilineEditBoxEHImpl{0x2F7002};  // IEventHandler of multi-line edit boxes

// Drags started from widgets (numbers of the toolkit's drag part, 0x2F7300-0x2F73FF).
constexpr ImplementationID kDragEventHandlerImpl{0x2F7301};  // IEventHandler whose press runs a drag from its widget
constexpr PMIID IID_ILIBRARYDRAGSUPPORT{0x2F7301};  // ILibraryDragSupport (library service): assets as a drag's items
constexpr ImplementationID kLibraryDragSupportImpl{0x2F7302};  // ILibraryDragSupport

// Palettes that hold panels with a collapsible part (numbers of the toolkit's palette part,
// 0x2F7400-0x2F74FF, but the interface's own).
constexpr PMIID IID_IPALETTECONTENTUPDATE{0x1642D};  // IPaletteContentUpdate: asked before a docked palette resizes
constexpr ImplementationID kPaletteContentUpdateImpl{0x2F7401};  // IPaletteContentUpdate: recorded only
