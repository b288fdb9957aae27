#pragma once
// IDs of the user-interface plug-in, by kind. Its numbers carry the prefixes 0x8cc and
// 0x146c; one number may name an implementation here and an interface or class there.

#include "objectmodel/IDs.h"

constexpr PluginID kTBUIPluginID{0x8cc00};  // the user-interface plug-in

// Interfaces.
constexpr PMIID IID_ITBUIDRAGDROPOBSERVER{0x8cc00};      // the layout drop observer, on the session
constexpr PMIID IID_ITBUIDOCOBSERVER{0x8cc01};           // the per-document observer, on each document
constexpr PMIID IID_ITBUITABLECONTROLLER{0x8cc0a};       // the user-interface half of a table control, on its boss
constexpr PMIID IID_ITBUITABLERENDERER{0x8cc0b};         // the row renderer of a table control, on its boss
constexpr PMIID IID_ITBUIDOCUMENTLISTOBSERVER{0x8cc0c};  // the document list observer, on the session
constexpr PMIID IID_ITBUIUTILS{0x8cc0d};                 // widget utilities by widget ID, on dialog, panel and widget bosses
constexpr PMIID IID_ITBUIDIALOGS{0x8cc0e};               // the dialog service, on the utility boss
constexpr PMIID IID_ITBUIINTERFACECOLORS{0x8cc1c};       // the interface colour palette, on the session
constexpr PMIID IID_ITBUIINTERFACEFONTS{0x8cc1d};        // the interface fonts, on the session
constexpr PMIID IID_ITBUIPLAINEMPTYROWS{0x8cc17};         // a marker on a table boss: rows below the data without a grid
constexpr PMIID IID_ITBUIEDITBOXCHANGE{0x8cc11};         // the protocol on which the plug-in's edit boxes tell a search
constexpr PMIID IID_ITBUITABLECLICK{0x5351a};            // the protocol on which table event handlers tell a click
constexpr PMIID IID_ITBUIDSVVIEWOPTIONS{0x146c05};       // a data source view's user-interface options, on its boss
constexpr PMIID IID_ITBUIDRAGSTARTER{0x8cc02};           // the host's drag event handler on a table's boss: runs drags
constexpr PMIID IID_ITBUIDRAGSTATE{0x146c0a};            // the table drag under way, on the session (our number)

// Classes.
constexpr ClassID kTBUIStartupShutdownBoss{0x146c60};  // the start-up service and its provider
constexpr ClassID kTBUISelectionObserverBoss{0x8cc98};  // the selection-watch observer the start-up makes
constexpr ClassID kTBUIImageSliceTableWidgetBoss{0x8cc9a};  // the record panel's table, whose rows may be image slices
constexpr ClassID kTBUIPanelTableWidgetBoss{0x146c70};   // a data source panel's table (number of our choosing)
constexpr ClassID kTBUIDataSourcePanelBoss{0x146c72};   // the data source panel's own widget (number of our choosing)
constexpr ClassID kTBUIDialogTableWidgetBoss{0x146c71};  // a dialog's table over its own rows (number of our choosing)
constexpr ClassID kTBUISuppressedUIBoss{0x8ccaf};  // the suppressed-UI file's answers and its provider
constexpr ClassID kTBUIIconWidgetBoss{0x146c73};         // a widget showing one icon (number of our choosing)
constexpr ClassID kTBUIFittedStaticTextWidgetBoss{0x146c74};  // a label fitted to its text (number of our choosing)
constexpr ClassID kTBUIPreferenceValueEditorBoss{0x146c75};  // the preference value editor (number of our choosing)
constexpr ClassID kTBUIPreferencePanelBoss{0x146c76};         // the system's Preferences page (number of our choosing)
constexpr ClassID kTBUIPreferencePanelCreatorBoss{0x146c77};  // its creator and provider (number of our choosing)
constexpr ClassID kTBUIEditBoxWidgetBoss{0x146c78};  // an edit box of the plug-in's panels (number of our choosing)
// The buttons, scroll bars and search box of a data source panel, which ask the panel about its view
// (numbers of our choosing).
constexpr ClassID kTBUIPanelButtonWidgetBoss{0x146d48};
constexpr ClassID kTBUIPanelVScrollBarWidgetBoss{0x146d49};
constexpr ClassID kTBUIPanelHScrollBarWidgetBoss{0x146d4a};
constexpr ClassID kTBUIPanelQuickSearchWidgetBoss{0x146d4b};  // the panel's quick search box
constexpr ClassID kTBUIDefaultDataProviderPrefsBoss{0x146c79};  // the default data provider preferences (number of our choosing)
constexpr ClassID kTBUIDefaultDataProviderPrefsTableBoss{0x146c7a};  // their table (number of our choosing)
constexpr ClassID kTBUIDefaultDataProviderPrefsHintBoss{0x146c7b};  // a label there deaf to the mouse (number of our choosing)
constexpr ClassID kTBUIDocWchResponderBoss{0x146c63};   // the document responder and its provider (number of our choosing)

// Resources.
constexpr RsrcID kTBUIDataSourcePanelRsrcID{700};        // the data source panel
constexpr RsrcID kTBUIDefaultDataProviderPrefsRsrcID{460};  // the default data provider preferences
constexpr RsrcID kTBUIPreferenceValueEditorRsrcID{480};  // the editor of one preference value
constexpr RsrcID kTBUIPreferencePanelRsrcID{850};        // the system's page of the Preferences dialog

// Icons of the default data provider preferences, where the host has none (numbers of our choosing).
constexpr RsrcID kTBUIScopeCollapsedIconRsrcID{20170};
constexpr RsrcID kTBUIScopeExpandedIconRsrcID{20171};
constexpr RsrcID kTBUIScopeIconRsrcID{20172};
// The versions panel's marks of a shown version and of the active layer's.
constexpr RsrcID kTBUIVersionShownIconRsrcID{20173};
constexpr RsrcID kTBUIVersionActiveLayerIconRsrcID{20174};

// Implementations.
constexpr ImplementationID kTBUIExternalDataProviderUIImpl{0x146cdf};  // ITBUIDataProvider of combined data sources
constexpr ImplementationID kTBUIStartupShutdownServiceImpl{0x8cc1c};
constexpr ImplementationID kTBUIStartupShutdownServiceProviderImpl{0x8cc1b};
constexpr ImplementationID kTBUIDocumentListObserverImpl{0x8cc8d};
constexpr ImplementationID kTBUIDocWchResponderImpl{0x8cc1e};
constexpr ImplementationID kTBUIDocWchServiceProviderImpl{0x8cc1d};
constexpr ImplementationID kTBUISelectionObserverImpl{0x8cc13};
constexpr ImplementationID kTBUIDragDropObserverImpl{0x146c61};  // number of our choosing
constexpr ImplementationID kTBUIDocObserverImpl{0x146c62};       // number of our choosing
constexpr ImplementationID kTBUIInterfaceColorsImpl{0x146c41};
constexpr ImplementationID kTBUIInterfaceFontsImpl{0x146c50};
constexpr ImplementationID kTBUISupressedUIImpl{0x146c4f};
constexpr ImplementationID kTBUIUtilsImpl{0x8ccb0};
constexpr ImplementationID kTBUIEditBoxEventHandlerImpl{0x8cc14};
constexpr ImplementationID kTBUIDialogsImpl{0x146c65};  // number of our choosing
constexpr ImplementationID kTBUIEditPrefsDialogControllerImpl{0x146c83};
constexpr ImplementationID kTBUIPrefsDefaultDataProviderRecordRowRenderImpl{0x146c7d};
constexpr ImplementationID kTBUIPrefsDefaultDataProviderTableEventHandlerImpl{0x146c7e};
constexpr ImplementationID kTBUIPrefsDefultDataProviderPanelToolTipImpl{0x146c7f};
constexpr ImplementationID kTBUIPrefsDefaultDataProviderDialogObserverImpl{0x146c80};
constexpr ImplementationID kTBUIPrefsDefaultDataProviderDialogControllerImpl{0x146c81};
constexpr ImplementationID kTBUIPrefDefaultDataProviderEventHandlerImpl{0x146c82};
constexpr ImplementationID kTBUIPreferencePanelControllerImpl{0x8cc51};
constexpr ImplementationID kTBUIPreferencePanelCreatorImpl{0x8cc99};
constexpr ImplementationID kTBUIPreferencePanelObserverImpl{0x8cc56};
constexpr ImplementationID kTBUIPreferencePanelProviderImpl{0x146c66};  // number of our choosing
constexpr ImplementationID kTBUISuppressedUIServiceProviderImpl{0x146c64};  // number of our choosing
constexpr ImplementationID kTBUITableControllerImpl{0x8ccee};
constexpr ImplementationID kTBUITableRendererImpl{0x8ccf6};
constexpr ImplementationID kTBUIDataProviderTableRendererImpl{0x8ccfe};
constexpr ImplementationID kTBUIColumnHeaderRowRendererImpl{0x8ccf9};
constexpr ImplementationID kTBUITableControlViewImpl{0x8cc04};
constexpr ImplementationID kTBUIIconWidgetViewImpl{0x8cc84};
constexpr ImplementationID kTBUIFittedStaticTextViewImpl{0x146c3b};

// Dialogs scripts build at run time (numbers of our choosing).
constexpr RsrcID kTBUIScriptDialogRsrcID{497};          // the dialog a script builds
constexpr ClassID kTBUIScriptDialogBoss{0x146ca0};      // its panel: controller, observer, its description, its Panorama
constexpr ClassID kTBUIPanoramaWidgetBoss{0x8ccc5};     // the Panorama view: entries the script draws
constexpr ImplementationID kTBUIEmptyDialogControllerImpl{0x146c9b};
constexpr ImplementationID kTBUIEmptyDialogObserverImpl{0x146c9c};
constexpr ImplementationID kTBGenericDlgDataImpl{0x146c9d};
constexpr ImplementationID kTBUIPanoramaEventHandlerImpl{0x146c9e};
constexpr ImplementationID kTBUIPanoramaControlViewImpl{0x146c9f};
constexpr ImplementationID kTBUIPanoramaObserverImpl{0x146ca0};
constexpr ImplementationID kTBEPanoramaDataImpl{0x146ca1};

// The cleansing options list dialog (resource 498) and the cleansing preview (resource 494):
// their panels and their tables (class numbers of our choosing).
constexpr RsrcID kTBUICleansingPreviewDialogRsrcID{494};
constexpr RsrcID kTBUICleansingOptionsDialogRsrcID{498};
constexpr ClassID kTBUICleansingOptionsEditDialogBoss{0x146eb0};
constexpr ClassID kTBUICleansingOptionsTableWidgetBoss{0x146eb1};
constexpr ClassID kTBUICleansingOptionsPreviewDialogBoss{0x146eb2};
constexpr ClassID kTBUICleansingOptionsPreviewTableWidgetBoss{0x146eb3};
constexpr ImplementationID kTBUICleansingOptionsEditDialogControllerImpl{0x146ca5};
constexpr ImplementationID kTBUICleansingOptionsEditDialogObserverImpl{0x146ca2};
constexpr ImplementationID kTBUICleansingOptionsTableEventHandlerImpl{0x146ca4};
constexpr ImplementationID kTBUICleansingOptionsTableRowRendererImpl{0x146ca3};
constexpr ImplementationID kTBUICleansingOptionsPanelToolTipImpl{0x146cae};
constexpr ImplementationID kTBUICleansingOptionsPreviewRowRenderImpl{0x146c97};
constexpr ImplementationID kTBUICleansingOptionsPreviewDialogControllerImpl{0x146c98};
constexpr ImplementationID kTBUICleansingOptionsPreviewDialogObserverImpl{0x146c99};
constexpr ImplementationID kTBUICleansingOptionsPreviewTableEventHandlerImpl{0x146c9a};

// The filter dialog and its two small subset dialogs (class numbers of our choosing).
constexpr RsrcID kTBUIFilterDialogResourceID{250};      // the filter dialog
constexpr RsrcID kTBUINameSubsetDialogResourceID{252};  // the name under which a filter is saved
constexpr RsrcID kTBUICreateSubsetsDialogResourceID{254};  // the field whose values become subsets
constexpr ClassID kTBUIFilterDialogBoss{0x146cf0};
constexpr ClassID kTBUINameSubsetDialogBoss{0x146cf1};
constexpr ClassID kTBUICreateSubsetsDialogBoss{0x146cf2};
constexpr ImplementationID kTBUIFilterDialogControllerImpl{0x8cc22};
constexpr ImplementationID kTBUIFilterDialogObserverImpl{0x8cc24};
constexpr ImplementationID kTBUINameFilterDlgControllerImpl{0x8cc36};
constexpr ImplementationID kTBUICreateFilterDlgControllerImpl{0x8cc3d};

// The panel information dialog (class number of our choosing).
constexpr RsrcID kTBUIInformationDialogResourceID{278};
constexpr ClassID kTBUIInformationDialogBoss{0x146cf3};
constexpr ImplementationID kTBUIInformationDialogControllerImpl{0x8cc82};
constexpr ImplementationID kTBUIInformationDialogObserverImpl{0x8cc83};

// On the panel table's boss: the cursor over the table and the tip of its cells.
constexpr ImplementationID kTBUITableCursorProviderImpl{0x8cc08};
constexpr ImplementationID kTBUIToolTipImpl{0x8cc73};
// The panel table's event handler (the wheel, for now).
constexpr ImplementationID kTBUITableCellEventHandlerImpl{0x8cc05};
// The data source panel's services (numbers of our choosing).
constexpr ImplementationID kTBUIDSVViewOptionsImpl{0x146cc4};
constexpr ImplementationID kTBUIDataSourcePanelObserverImpl{0x146cc5};
// The panel utilities of the widgets inside a data source panel.
constexpr PMIID IID_ITBUIPANELUTILITIES{0x8cc09};  // on the utility boss
constexpr ImplementationID kTBUIPanelUtilitiesImpl{0x8ccf3};
// A data source view's panel resource, on its boss; the observer that gives each new view
// its panel and closes the panel of a view that goes, on the session.
constexpr PMIID IID_ITBUIDSVRESOURCEDEFS{0x8cc18};
constexpr ImplementationID kTBUIDSVResourceDefsImpl{0x8cc5a};
constexpr PMIID IID_ITBUIPANELLISTOBSERVER{0x8cc08};
constexpr ImplementationID kTBUIPanelDataBossListObserverImpl{0x8ccf2};
// The panel registration hook that restores the panels at start-up, and its provider.
constexpr ClassID kTBUIPanelRegisterBoss{0x146ce4};  // number of our choosing
constexpr ImplementationID kTBUIPanelRegisterImpl{0x8cc28};
constexpr ImplementationID kTBUIPanelRegisterProviderImpl{0x146ccc};  // number of our choosing
// The model's panel utilities of a widget inside a panel, answered by the panel's own.
constexpr ImplementationID kTBUIPanelUtilsWalkParentWidgetHierImpl{0x8cc68};
// The data source panel's own view: its size limits and whole table rows.
constexpr ImplementationID kTBUIPanelViewImpl{0x8cc07};
// The panel table's scroll bars hand their values to the view's table; on the table's boss.
constexpr PMIID IID_ITBUIPANELSCROLLBAROBSERVER{0x146c0d};  // number of our choosing
constexpr ImplementationID kTBUIPanelScrollbarObserverImpl{0x8cc03};
// The dynamic range of data source panels' widget and action IDs, both ends included.
constexpr WidgetID kTBUIFirstPanelWidgetID{0xF6900};
constexpr WidgetID kTBUILastPanelWidgetID{0xF69FF};
// The fixed entries of the panels submenu, handled by the main action component.
constexpr ActionID kTBUIPanelsMenuFirstActionID{0x146c1c};
constexpr ActionID kTBUIPanelsMenuLastActionID{0x146c1e};
constexpr ActionID kTBUIPanelsMenuSeparatorActionID{0x146c1f};
constexpr ActionID kTBUIMainMenuFirstSeparatorActionID{0x146d80};  // the main menu's separators, 16 from here (our numbers)
constexpr ClassID kTBUIActionComponentBoss{0x146d3c};              // number of our choosing
constexpr ImplementationID kTBUIActionComponentImpl{0x146d3d};     // number of our choosing
// The session's panel option the main menu's toggle switches: a boolean on the session.
constexpr PMIID IID_ITBUISESSIONPANELFLAG{0x8cc1f};

// The table control's drag and drop: the drag state on the session, the drag source of a
// table, the exchange handlers of the plug-in's own flavours (numbers of our choosing but
// the drag source's).
constexpr ImplementationID kTBUIDragStateImpl{0x146ccb};
constexpr ImplementationID kTBUITableDragSourceImpl{0x8cc53};
constexpr ImplementationID kTBUIProductDataExchangeHandlerImpl{0x146c40};
constexpr ImplementationID kTBUIImageDataExchangeHandlerImpl{0x146c3f};
constexpr ImplementationID kTBUIRuleDataExchangeHandlerImpl{0x146c3d};
constexpr ImplementationID kTBUIRuleSetDataExchangeHandlerImpl{0x146c3e};
constexpr ImplementationID kTBUIDataSourceDataExchangeHandlerImpl{0x146cd8};
constexpr ImplementationID kTBUIExchangeHandlerProviderImpl{0x146cc9};
constexpr ClassID kTBUIProductDataExchangeHandlerBoss{0x146ce0};  // 'PROD' exchange handler and its provider
constexpr ClassID kTBUIImageDataExchangeHandlerBoss{0x146ce1};    // 'TBIm' exchange handler and its provider
constexpr ClassID kTBUIRuleDataExchangeHandlerBoss{0x146ce8};     // 'TBRf' exchange handler and its provider
constexpr ClassID kTBUIRuleSetDataExchangeHandlerBoss{0x146ce9};  // 'TBRs' exchange handler and its provider
// The layout's helpers for rules and rule sets dragged out of the rules panel.
constexpr ImplementationID kTBUIRuleDragFlavorHelperImpl{0x146c2b};
constexpr ImplementationID kTBUIRuleSetDragFlavorHelperImpl{0x146c1e};
constexpr ClassID kTBUIRuleDragFlavorHelperBoss{0x146e20};     // number of our choosing
constexpr ClassID kTBUIRuleSetDragFlavorHelperBoss{0x146e21};  // number of our choosing
constexpr ClassID kTBUIDataSourceDataExchangeHandlerBoss{0x146cea};  // 'TBDs' exchange handler and its provider
constexpr ClassID kTBUILayoutDragFlavorHelperBoss{0x146ce2};  // the layout's helper of image drops, and its provider
constexpr ImplementationID kTBUILayoutDragFlavorHelperImpl{0x146c0d};
// Drops onto a table: the panel table's drop target, and the layout's helper that fills
// the page item under a drop of products.
constexpr ImplementationID kTBUITableDropTargetImpl{0x8cc52};
constexpr ImplementationID kTBUITableDragFlavorHelperImpl{0x8cc59};
constexpr ClassID kTBUITableDragFlavorHelperBoss{0x146ce3};  // the layout's helper of products onto an item

// Menus and the option tables of dialogs (numbers of our choosing where not given).
constexpr PMIID IID_ITBUIRIGHTMOUSEMENUCONTEXT{0x146c00};  // the panel table's context menu context, on its boss
constexpr PMIID IID_ITBUIHIERARCHYDATA{0x146C06};          // the hierarchy browser's levels, on its boss
constexpr PMIID IID_ITBUIHIERARCHYDATAADAPTOR{0x146C07};   // the hierarchy browser's data source, on its boss
constexpr ImplementationID kTBUIRightMouseMenuContextImpl{0x146d10};
constexpr ActionID kTBUIRightClickMenuPlaceholderAction{0x146d11};  // the panel menu's one item, for now
constexpr ImplementationID kTBUIOptionsTableEventHanderImpl{0x8cca8};
constexpr ImplementationID kTBUIOptionsTableMultiSelectEventHandlerImpl{0x146c93};
constexpr ImplementationID kTBUIGenericScrollbarObserverImpl{0x8ccf7};
constexpr ImplementationID kTBUIHierarchyBrowserScrollbarObserverImpl{0x146c6c};
constexpr ImplementationID kTBUIHierarchyDataImpl{0x146d12};
constexpr ImplementationID kTBUIHierarchyDataAdaptorImpl{0x146d13};
constexpr ImplementationID kTBUIHierarchyBrowserViewImpl{0x146d14};
constexpr ImplementationID kTBUIHierarchyBrowserEventHandlerImpl{0x146c68};
constexpr ImplementationID kTBUIHierarchyBrowserCursorProviderImpl{0x146c6a};
constexpr ImplementationID kTBUIHierarchyBrowserCursorRegionImpl{0x146c6b};
constexpr ClassID kTBUIOptionsTableWidgetBoss{0x146d15};             // a dialog's option table, one row at a time
constexpr ClassID kTBUIOptionsTableMultiSelectWidgetBoss{0x146d16};  // ... several rows at a time
constexpr ClassID kTBUIHierarchyBrowserWidgetBoss{0x146d17};         // the data source panel's hierarchy browser
// The panel menu's action component.
constexpr ClassID kTBUIRightClickMenuActionComponentBoss{0x146d19};

// The field options dialog, its frame, data and tabs (numbers of our choosing where not given).
constexpr PMIID IID_ITBUIFIELDFORMATDLGDATA{0x8cc03};                  // the dialog's shared data, on its object
constexpr PMIID IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE{0x8cc05};  // a tab's data exchange, on its panel
constexpr ClassID kTBUIFieldFormatDlgBoss{0x8cc46};     // the dialog's object, and its creator's provider
constexpr ClassID kTBUIGeneralPanelCreatorBoss{0x8cc74};    // the General tab's creator and provider
constexpr ClassID kTBUIFieldTypePanelCreatorBoss{0x8cc6a};  // the field type tab's creator and provider
constexpr ClassID kTBUIGeneralPanelBoss{0x146d90};      // the General tab's panel
constexpr ClassID kTBUIFieldTypePanelBoss{0x146d91};    // the field type tab's panel
constexpr ImplementationID kTBUIFieldFormatDlgCreatorImpl{0x8cc86};
constexpr ImplementationID kTBUIFieldFormatDlgControllerImpl{0x8cc92};
constexpr ImplementationID kTBUIFieldFormatDlgDataImpl{0x8cc6f};
constexpr ImplementationID kTBUIGeneralPanelCreatorImpl{0x8cc01};
constexpr ImplementationID kTBUIGeneralPanelDataExchangeImpl{0x8ccb2};
constexpr ImplementationID kTBUIGeneralPanelObserverImpl{0x8ccb5};
constexpr ImplementationID kTBUIFieldFormatPanelCreatorImpl{0x8ccad};
constexpr ImplementationID kTBUIFieldTypePanelDataExchangeImpl{0x8ccb1};
constexpr ImplementationID kTBUIFieldTypePanelObserverImpl{0x8ccae};
constexpr ImplementationID kTBUIFieldOptionsProviderImpl{0x146d92};  // the dialog's and its tabs' service
constexpr ServiceID kTBUIFieldOptionsTabService{0x8cc01};  // the tabs of the field options dialog
constexpr RsrcID kTBUIFieldOptionsDialogRsrcID{292};
constexpr RsrcID kTBUIFieldOptionsOrderedPanelsRsrcID{290};
constexpr RsrcID kTBUIGeneralPanelRsrcID{276};
constexpr RsrcID kTBUIFieldTypePanelRsrcID{304};
constexpr WidgetID kTBUIFieldOptionsDialogWidgetID{0x8cc57};  // the selectable dialog itself
constexpr WidgetID kTBUIFieldTypePanelWidgetID{0x8ccb1};
constexpr WidgetID kTBUICustomFieldPanelWidgetID{0xe5485};
constexpr WidgetID kTBUIGeneralPanelWidgetID{0x146d93};
// The custom field tab (panel class and panel numbers of our choosing), the field insertion
// menu of its content box (a button beside the box, and the menu's rebuild and its entries'
// component on one object) and the import of field options from another data source (534).
constexpr ClassID kTBUICustomFieldPanelCreatorBoss{0x8cc5f};  // the custom field tab's creator and provider
constexpr ClassID kTBUICustomFieldPanelBoss{0x146da0};        // the custom field tab's panel
constexpr ImplementationID kTBUICustomFieldPanelCreatorImpl{0x146c05};
constexpr ImplementationID kTBUICustomFieldPanelDataExchangeImpl{0x146c06};
constexpr ImplementationID kTBUICustomFieldPanelObserverImpl{0x146c07};
constexpr RsrcID kTBUICustomFieldPanelRsrcID{356};
constexpr ClassID kTBUICustomFieldFieldButtonWidgetBoss{0x146da1};  // a field menu button beside an edit box
constexpr ClassID kTBUICustomFieldFieldMenuBoss{0x146da2};          // the field insertion menu and its entries
constexpr ImplementationID kTBUICustomFieldFieldWidgetEventHandlerImpl{0x146c49};
constexpr ImplementationID kTBUICustomFieldFieldWidgetActionComponentImpl{0x146c4a};
constexpr ImplementationID kTBUICustomFieldFieldWidgetDynamicMenuImpl{0x146c4b};
constexpr const char* kTBUICustomFieldFieldMenuPath = "0x53500kTBUICustomFieldFieldMenuPath";
constexpr ActionID kTBUICustomFieldFieldMenuAction{0x146da3};  // the menu's dynamic item: it only asks for the rebuild
// The menu's entries share their range with the field-name menu: each rebuild of either
// empties the whole range first.
constexpr ActionID kTBUIFirstCustomFieldFieldAction{0xf3500};
constexpr ActionID kTBUILastCustomFieldFieldAction{0xf35ff};
constexpr RsrcID kTBUIImportFieldOptionsDialogRsrcID{534};
constexpr ClassID kTBUIImportFieldOptionsDialogBoss{0x146da4};
constexpr ImplementationID kTBUIImportFieldOptionsFromDataSourceDialogControllerImpl{0x146ce0};
// The computed field palette of a rule field's command (class, widget and resource numbers
// of our choosing), made and registered as its menu item is first chosen.
constexpr ClassID kTBUIComputedFieldPanelBoss{0x146da6};
constexpr ClassID kTBUIComputedFieldPanelActionBoss{0x146da7};
constexpr ImplementationID kTBUIComputedFieldPanelObserverImpl{0x146c52};
constexpr ImplementationID kTBUIComputedFieldPanelViewImpl{0x146c53};
constexpr ImplementationID kTBUIComputedFieldPanelActionComponentImpl{0x146da8};
constexpr WidgetID kTBUIComputedFieldPanelWidgetID{0x146da9};
constexpr RsrcID kTBUIComputedFieldPanelRsrcID{538};
constexpr ActionID kTBUIComputedFieldPanelAction{0x146daa};  // makes (first) and shows the palette
// The picture, appearance, advanced, database, notes and JSON tabs: the creators are the
// ordered tab classes (notes and JSON follow them), the panels and their widget IDs numbers
// of our choosing, as are the JSON tab's implementations (its given ones are taken).
constexpr ClassID kTBUIPicturePanelCreatorBoss{0x8cca7};
constexpr ClassID kTBUIAppearancePanelCreatorBoss{0x8ccab};
constexpr ClassID kTBUIAdvancedPanelCreatorBoss{0x8ccf4};
constexpr ClassID kTBUIDatabasePanelCreatorBoss{0x8ccbc};
constexpr ClassID kTBUINotesPanelCreatorBoss{0x146fc0};
constexpr ClassID kTBUIJSONPanelCreatorBoss{0x146fc1};
constexpr ClassID kTBUIPicturePanelBoss{0x146fc2};
constexpr ClassID kTBUIAppearancePanelBoss{0x146fc3};
constexpr ClassID kTBUIAdvancedPanelBoss{0x146fc4};
constexpr ClassID kTBUIDatabasePanelBoss{0x146fc5};
constexpr ClassID kTBUINotesPanelBoss{0x146fc6};
constexpr ClassID kTBUIJSONPanelBoss{0x146fc7};
constexpr ClassID kTBUIAppearancePreviewTableBoss{0x146fc8};  // the appearance tab's one-cell preview
constexpr ImplementationID kTBUIPicturePanelCreatorImpl{0x8cc6c};
constexpr ImplementationID kTBUIPicturePanelDataExchangeImpl{0x8ccb4};
constexpr ImplementationID kTBUIPicturePanelObserverImpl{0x8ccb3};
constexpr ImplementationID kTBUIAppearancePanelCreatorImpl{0x146c54};
constexpr ImplementationID kTBUIAppearancePanelDataExchangeImpl{0x146c55};
constexpr ImplementationID kTBUIAppearancePanelObserverImpl{0x146c56};
constexpr ImplementationID kTBUIAppearanceRowRendererImpl{0x146c57};
constexpr ImplementationID kTBUIAdvancedFormatPanelCreatorImpl{0x8cc72};
constexpr ImplementationID kTBUIAdvancedPanelDataExchangeImpl{0x8cc5e};
constexpr ImplementationID kTBUIAdvancedPanelObserverImpl{0x146c08};
constexpr ImplementationID kTBUIDatabasePanelCreatorImpl{0x8cc02};
constexpr ImplementationID kTBUIDatabasePanelDataExchangeImpl{0x8ccaf};
constexpr ImplementationID kTBUINotesPanelCreatorImpl{0x146c79};
constexpr ImplementationID kTBUINotesPanelDataExchangeImpl{0x146c7a};
constexpr ImplementationID kTBUIJSONPanelCreatorImpl{0x146fc9};
constexpr ImplementationID kTBUIJSONPanelDataExchangeImpl{0x146fca};
constexpr ImplementationID kTBUIJSONPanelObserverImpl{0x146fcb};
constexpr RsrcID kTBUIPicturePanelRsrcID{284};
constexpr RsrcID kTBUIAppearancePanelRsrcID{412};
constexpr RsrcID kTBUIAdvancedPanelRsrcID{348};
constexpr RsrcID kTBUIDatabasePanelRsrcID{296};
constexpr RsrcID kTBUINotesPanelRsrcID{459};
constexpr RsrcID kTBUIJSONPanelRsrcID{518};
constexpr WidgetID kTBUIPicturePanelWidgetID{0x146fcc};
constexpr WidgetID kTBUIAppearancePanelWidgetID{0x146fcd};
constexpr WidgetID kTBUIAdvancedPanelWidgetID{0x146fce};
constexpr WidgetID kTBUIDatabasePanelWidgetID{0x146fcf};
constexpr WidgetID kTBUINotesPanelWidgetID{0x146fd0};
constexpr WidgetID kTBUIJSONPanelWidgetID{0x146fd1};
// The grouping dialog of a data source view (class numbers of our choosing): its panel with
// the working copy of the view's grouping, and its two option tables, drawn by their rows.
constexpr RsrcID kTBUIGroupingDialogResourceID{300};
constexpr ClassID kTBUIGroupDialogBoss{0x146e40};
constexpr ClassID kTBUIGroupFieldsTableWidgetBoss{0x146e41};  // the available fields
constexpr ClassID kTBUIGroupLevelsTableWidgetBoss{0x146e42};  // the grouping levels
constexpr ImplementationID kTBUIGroupDialogControllerImpl{0x8cca5};
constexpr ImplementationID kTBUIGroupDialogObserverImpl{0x8cca9};
constexpr ImplementationID kTBUIGroupOptionsRowRendererImpl{0x8ccf8};

// The formatting rule dialog's utilities (operator names of rule filters), and the filter
// list of its filters panel: a tree view with one row (resource 394, style 396) per filter
// (class and utilities numbers of our choosing).
constexpr PMIID IID_ITBUIFORMATTINGRULESELDLGUTILS{0x8cc1b};
constexpr ImplementationID kTBUIFormattingRuleSelDlgUtilsImpl{0x146e43};
constexpr ImplementationID kFiltersPanelFilterListTreeViewWidgetMgrImpl{0x146c33};
constexpr ImplementationID kFiltersPanelFilterListTreeViewAdapterImpl{0x146c34};
constexpr ClassID kTBUIRuleFilterListWidgetBoss{0x146e44};
constexpr RsrcID kTBUIRuleFilterListRowRsrcID{394};

// The panel menu's action component, and its grouping item (component number of our choosing).
constexpr ImplementationID kTBUIRightClickMenuActionComponentImpl{0x146e45};
constexpr ActionID kTBUIPanelMenuGroupingAction{0x8cc53};

// The new panel dialog (the panel menu's dialog 256 on a view), the panel preferences dialog
// (dialog 328, run without data) and the edit field content dialog.
constexpr RsrcID kTBUINewPanelDialogResourceID{256};
constexpr RsrcID kTBUIPanelPreferencesDialogResourceID{328};
constexpr RsrcID kTBUIEditFieldContentDialogResourceID{360};
// The handler on a project's database that swaps a record's geometry file with its other
// version when a drop's step is undone or redone (number of our choosing).
constexpr uint32 kTBUIGeometryFileInvalHandlerID = 0x146c00;
constexpr ClassID kTBUINewPanelDialogBoss{0x146e60};
constexpr ClassID kTBUIPanelPreferencesDialogBoss{0x146e61};
constexpr ClassID kTBUIEditFieldContentDialogBoss{0x146e62};
constexpr ImplementationID kTBUINamePanelDlgControllerImpl{0x8cc4a};
constexpr ImplementationID kTBUIPanelPreferencesDialogControllerImpl{0x146c10};
constexpr ImplementationID kTBUIEditFieldContentDialogControllerImpl{0x146c0a};
// The tips of the data source panel's buttons, and the buttons that carry one (class numbers
// of our choosing).
constexpr ImplementationID kTBUIFindSelectionTipImpl{0x8cc0a};
constexpr ImplementationID kTBUIInsertSelectionTipImpl{0x8cc09};
constexpr ImplementationID kTBUIUpdateSelectionTipImpl{0x8cc0b};
constexpr ImplementationID kTBUISynchroniseButtonTipImpl{0x8cc9f};
constexpr ImplementationID kTBUIInfoButtonTipImpl{0x8cca0};
constexpr ClassID kTBUIPanelInsertButtonWidgetBoss{0x146e63};
constexpr ClassID kTBUIPanelInfoButtonWidgetBoss{0x146e64};
constexpr ClassID kTBUIPanelSynchroniseButtonWidgetBoss{0x146e65};
// The panels' popup menu, shown from each data source panel's flyout, and its saved subsets
// submenu: the submenu's menu and action component, their boss (class and panel-menu utilities
// numbers of our choosing), its fixed items and the range of its subset items.
constexpr const char* kTBUIPanelPopupMenuName = "0x53500kTBPopupMenuNameKey";
constexpr const char* kTBUISavedSubsetMenuName = "0x53500kTBSavedSubsetMenuName";
constexpr PMIID IID_ITBUIPANELMENUUTILS{0x8cc07};
constexpr ImplementationID kTBUIPanelMenuUtilsImpl{0x146e70};
constexpr ClassID kTBUIDynamicFilterMenuBoss{0x146e71};
constexpr ImplementationID kTBUIDynamicFilterMenuImpl{0x8cc38};
constexpr ImplementationID kTBUIDynamicFilterActionComponentImpl{0x8cc39};
constexpr ActionID kTBUIDeleteAllSubsetsAction{0x8cc23};
constexpr ActionID kTBUICreateSubsetsAction{0x8cc24};
constexpr ActionID kTBUISubsetSeparatorAction{0x8cc25};
constexpr ActionID kTBUIFirstSubsetAction{0x15ff00};
constexpr ActionID kTBUILastSubsetAction{0x1600ff};
// The clean-up of panels and views left without the other, the link-info area's toggle of
// panel 0x146cdd, and the field-name context menu of an edit box (class and anchor numbers
// of our choosing).
constexpr ClassID kTBUICleanupPanelsCmdBoss{0x146f40};
constexpr ImplementationID kTBCleanupPanelsCmdImpl{0x8ccf4};
constexpr WidgetID kTBUILinkInfoPanelWidgetID{0x146cdd};
constexpr WidgetID kTBUILinkInfoAreaWidgetID{0xa4275};
constexpr WidgetID kTBUILinkInfoButtonWidgetID{0xa4279};
constexpr ClassID kTBUILinkInfoButtonWidgetBoss{0x146f41};  // the toggle: an icon button with its observer
constexpr ImplementationID kTBUIToggleLinkInfoButtonObserverImpl{0x146cb3};
constexpr RsrcID kTBUILinkInfoCollapsedIconRsrcID{259};
constexpr RsrcID kTBUILinkInfoExpandedIconRsrcID{260};
constexpr RsrcID kTBUILinkInfoCollapsedAltIconRsrcID{308};  // collapsed, for interface languages 31 and 32
constexpr ClassID kTBUIGroupNameMenuBoss{0x146f42};  // the menu's rebuild and its items' component
constexpr ImplementationID kTBUIGroupNameDynamicMenuImpl{0x146c2a};
constexpr ImplementationID kTBUIGroupNameActionComponentImpl{0x146c29};
constexpr ActionID kTBUIGroupNameMenuAction{0x146f43};  // the menu's dynamic item, unnamed: it only asks for the rebuild
constexpr ActionID kTBUIFirstGroupNameAction{0xf3500};
constexpr ActionID kTBUILastGroupNameAction{0xf35ff};
// The cleansing option editor: one find/change pair as plain text or either kind of regular
// expression, a panel per kind, each box with a metacharacter menu button.
constexpr RsrcID kTBUIEditCleansingOptionDialogRsrcID{499};
constexpr RsrcID kTBUIEditCleansingOptionOrderedPanelsRsrcID{500};
constexpr RsrcID kTBUIRegexTextPanelRsrcID{501};
constexpr RsrcID kTBUIPlainTextPanelRsrcID{502};
constexpr RsrcID kTBUIRegex2TextPanelRsrcID{503};
constexpr ClassID kTBUIEditCleansingOptionDialogBoss{0x8cc0c};      // the dialog, and its creator's provider
constexpr ClassID kTBUIPlainTextPanelBoss{0x8cc0d};                 // the plain text panel's creator
constexpr ClassID kTBUIRegexTextPanelBoss{0x8cc0e};                 // the regular expression panel's creator
constexpr ClassID kTBUIRegex2TextPanelBoss{0x8cc0f};                // the version 2 panel's creator
constexpr ClassID kTBUICleansingOptionsButtonWidgetBoss{0x146ea0};  // a metacharacter button (number of our choosing)
constexpr ClassID kTBUICleansingOptionsActionComponentBoss{0x146ea1};  // its menus' entries (number of our choosing)
constexpr ServiceID kTBUIEditCleansingOptionServiceID{0x8cc04};        // the editor's panels
constexpr ImplementationID kTBUIEditCleansingOptionDialogControllerImpl{0x146ca6};
constexpr ImplementationID kTBUIEditCleansingOptionDialogObserverImpl{0x146ca7};
constexpr ImplementationID kTBUIPlainTextPanelCreatorImpl{0x146ca8};
constexpr ImplementationID kTBUIRegexTextPanelCreatorImpl{0x146ca9};
constexpr ImplementationID kTBUIRegex2TextPanelCreatorImpl{0x146caa};
constexpr ImplementationID kTBUIEditCleansingOptionsDialogCreatorImpl{0x146cab};
constexpr ImplementationID kTBUICleansingOptionsWidgetEventHandlerImpl{0x146cac};
constexpr ImplementationID kTBUICleansingOptionsActionComponentImpl{0x146cad};
constexpr ImplementationID kTBUIEditCleansingOptionProviderImpl{0x146ea2};  // number of our choosing
constexpr WidgetID kTBUIEditCleansingOptionWidgetID{0xa4261};               // the selectable dialog itself
constexpr WidgetID kTBUIPlainTextPanelWidgetID{0xa4262};
constexpr WidgetID kTBUIRegexTextPanelWidgetID{0xa4263};
constexpr WidgetID kTBUIRegex2TextPanelWidgetID{0xa4264};
constexpr WidgetID kTBUIPlainFindWhatWidgetID{0xa4265};
constexpr WidgetID kTBUIPlainChangeToWidgetID{0xa4266};
constexpr WidgetID kTBUIRegexFindWhatWidgetID{0xa4267};
constexpr WidgetID kTBUIRegexChangeToWidgetID{0xa4268};
constexpr WidgetID kTBUIRegex2FindWhatWidgetID{0xa4269};
constexpr WidgetID kTBUIRegex2ChangeToWidgetID{0xa426a};
// The metacharacter entries' actions, first and last.
constexpr ActionID kTBUICleansingMetacharacterFirstAction{0x146cab};
constexpr ActionID kTBUICleansingMetacharacterLastAction{0x146cc2};
// The versions choice and move dialogs, for now placeholders that hold what the service
// hands them.
constexpr RsrcID kTBUIVersionsChoiceDialogRsrcID{507};
constexpr RsrcID kTBUIVersionsMoveDialogRsrcID{508};
// The field type tab's two smaller dialogs: the advanced number format (408) and the tabular
// data field (430) with its two field tables (class numbers of our choosing).
constexpr RsrcID kTBUINewAdvancedFormatDialogRsrcID{408};
constexpr RsrcID kTBUITabularDataDialogRsrcID{430};
constexpr ClassID kTBUINewAdvancedFormatDialogBoss{0x146e7a};
constexpr ClassID kTBUITabularDataDialogBoss{0x146e7b};
constexpr ClassID kTBUITabularDataTableWidgetBoss{0x146e7c};
constexpr ImplementationID kTBUINewAdvancedFormatDialogControllerImpl{0x146c4e};
constexpr ImplementationID kTBUITabularDataDialogControllerImpl{0x146c5b};
constexpr ImplementationID kTBUITablularDataDialogObserverImpl{0x146c5c};
constexpr ImplementationID kTBUITabularDataTableEventHanderImpl{0x146c59};
// The File menu's new data source submenu: its range of run-time entries and the fixed
// separator before its data sources.
constexpr ActionID kTBUIFirstNewDataSourceAction{0x8cd00};
constexpr ActionID kTBUILastNewDataSourceAction{0x8cdff};
constexpr ActionID kTBUINewDataSourceSeparatorAction{0x8cc48};
// The browser and script file actions of the main menu.
constexpr ActionID kTBUIOpenDownloadsPageAction{0x8cc0b};
constexpr ActionID kTBUIUpdateScriptsAction{0xa4204};
constexpr ActionID kTBUIUploadScriptAction{0xa4207};
// The host's Scripts panel, brought to the front after the scripts are updated.
constexpr WidgetID kTBUIHostScriptsPanelWidgetID{0xcc05};
// The dialogs the dialog service opens by resource and on a view, project or book, and the
// formatting rule editor it opens for a rule.
constexpr RsrcID kTBUISearchReplaceDialogRsrcID{310};
constexpr RsrcID kTBUITextTagsDialogRsrcID{318};
constexpr RsrcID kTBUIRecordPanelProjectDialogRsrcID{332};
constexpr RsrcID kTBUISelectedProjectDialogRsrcID{346};
constexpr RsrcID kTBUISelectedProjectInfoDialogRsrcID{362};
constexpr RsrcID kTBUIPanelMenuDialogRsrcID{366};
constexpr RsrcID kTBUIPanelProjectDialogRsrcID{368};
constexpr RsrcID kTBUIIntegerOptionDialogRsrcID{370};
constexpr RsrcID kTBUIRuleSetDialogRsrcID{374};
constexpr RsrcID kTBUIFormattingRulesDialogRsrcID{400};
constexpr RsrcID kTBUILuaTableDialogRsrcID{435};
constexpr RsrcID kTBUIVersionsDialogRsrcID{450};
constexpr RsrcID kTBUIVersionsListDialogRsrcID{455};
constexpr RsrcID kTBUIPanelViewDialogRsrcID{490};
constexpr RsrcID kTBUICreateMergedDocumentDialogRsrcID{493};
constexpr RsrcID kTBUIVersionsTextDialogRsrcID{522};
constexpr RsrcID kTBUIStringListDialogRsrcID{532};
// The dialogs the main menu's actions open on a view or a data source.
constexpr RsrcID kTBUIPickupDialogRsrcID{324};
constexpr RsrcID kTBUIPanelViewSettingsDialogRsrcID{340};
constexpr RsrcID kTBUISelectionViewDialogRsrcID{344};
constexpr RsrcID kTBUIWorkspaceOverviewDialogRsrcID{352};
constexpr RsrcID kTBUIPanelProjectSettingsDialogRsrcID{492};
// The book contents the book dialogs read.
constexpr PMIID IID_ITBUIBOOKCONTENTSDATA{0x535b8};       // the model's integer list of chosen book contents, on a book dialog
constexpr ClassID kTBUICreateMergedDocumentDialogBoss{0x146f69};  // number of our choosing
constexpr ImplementationID kTBUICreateMergedDocumentDialogControllerImpl{0x146c90};
constexpr ImplementationID kTBUICreateMergedDocumentDialogObserverImpl{0x146c91};
// The create merged document dialog's widgets.
constexpr WidgetID kTBUIMergedDocModeWidgetID{0xa423d};
constexpr WidgetID kTBUIMergedDocRowsWidgetID{0xa423e};
constexpr WidgetID kTBUIMergedDocColumnsWidgetID{0xa423f};
constexpr WidgetID kTBUIMergedDocRowsIconWidgetID{0xa4256};
constexpr WidgetID kTBUIMergedDocColumnsIconWidgetID{0xa4257};
constexpr WidgetID kTBUIMergedDocHorizontalSpacingWidgetID{0xa4241};
constexpr WidgetID kTBUIMergedDocVerticalSpacingWidgetID{0xa4243};
constexpr WidgetID kTBUIMergedDocLayoutGroupWidgetID{0x146c02};
constexpr WidgetID kTBUIMergedDocLayoutLabel1WidgetID{0xa4240};
constexpr WidgetID kTBUIMergedDocLayoutLabel2WidgetID{0xa4242};
constexpr WidgetID kTBUIMergedDocLayoutLabel3WidgetID{0xa4245};
constexpr WidgetID kTBUIMergedDocLayoutLabel4WidgetID{0xa4246};
constexpr WidgetID kTBUIMergedDocLayoutLabel5WidgetID{0xa424e};
constexpr WidgetID kTBUIMergedDocLayoutLabel6WidgetID{0xa424f};
constexpr WidgetID kTBUIMergedDocPerPageLimitWidgetID{0xa4254};
constexpr WidgetID kTBUIMergedDocPerPageLimitCountWidgetID{0xa4255};
constexpr WidgetID kTBUIMergedDocMultipleLimitWidgetID{0xa4250};
constexpr WidgetID kTBUIMergedDocMultipleLimitCountWidgetID{0xa4252};
constexpr WidgetID kTBUIMergedDocPerDocumentLimitWidgetID{0xa4251};
constexpr WidgetID kTBUIMergedDocPerDocumentLimitCountWidgetID{0xa4253};
constexpr WidgetID kTBUIMergedDocShowReportWidgetID{0xa4248};
constexpr WidgetID kTBUIMergedDocRemoveEmptyWidgetID{0xa424d};
constexpr WidgetID kTBUIMergedDocPreviewWidgetID{0xa4244};
constexpr WidgetID kTBUIMergedDocPreviewPageWidgetID{0xa4247};
constexpr WidgetID kTBUIMergedDocPreviewPageLabelWidgetID{0xa423c};
constexpr WidgetID kTBUIMergedDocFirstPageWidgetID{0xa424a};
constexpr WidgetID kTBUIMergedDocPreviousPageWidgetID{0xa424b};
constexpr WidgetID kTBUIMergedDocNextPageWidgetID{0xa4249};
constexpr WidgetID kTBUIMergedDocLastPageWidgetID{0xa423b};
// The formatting rule dialog: a selectable dialog whose container widget carries the rule,
// its panels listed in a tree view.
constexpr ClassID kTBUIFormattingRuleSelDlgBoss{0x8ccbd};
constexpr PMIID IID_ITBUIFORMATTINGRULESELDLGDATA{0x146c01};
constexpr WidgetID kTBUIFormattingRuleSelDlgWidgetID{0xe54d6};
constexpr WidgetID kTBUIFormattingRuleGeneralPanelWidgetID{0xe54d7};  // the rule panel, shown first
constexpr ServiceID kTBUIFormattingRulePanelsServiceID{0x8cc03};
constexpr RsrcID kTBUIFormattingRuleSelDlgRsrcID{378};
constexpr RsrcID kTBUIFormattingRuleSelDlgPanelsRsrcID{376};
constexpr RsrcID kTBUIFormattingRuleSelDlgNodeRsrcID{390};
constexpr int32 kTBUIFormattingRuleSelDlgNodeStyle = 392;
constexpr ImplementationID kTBUIFormattingRuleSelDlgControllerImpl{0x146c21};
constexpr ImplementationID kTBUIFormattingRuleSelDlgObserverImpl{0x146c22};
constexpr ImplementationID kTBUIFormattingRuleSelDlgCreatorImpl{0x146c23};
constexpr ImplementationID kTBUIFormattingRuleSelDlgDataImpl{0x146c25};
constexpr ImplementationID kTBUIFormattingRuleSelDlgTreeViewSwitcherImpl{0x146c26};
constexpr ImplementationID kTBUIFormattingRuleSelDlgTreeViewAdapterImpl{0x146c27};
constexpr ImplementationID kTBUIFormattingRuleSelDlgTreeViewWidgetMgrImpl{0x146c28};
constexpr ImplementationID kTBUIFormattingRulePanelsProviderImpl{0x146f2c};  // number of our choosing
constexpr ClassID kTBUIFormattingRuleSelDlgTreeBoss{0x146f2a};              // the panel list (number of our choosing)
constexpr ClassID kTBUIFormattingRuleSelDlgNodeBoss{0x146f2b};              // one entry of it (number of our choosing)
constexpr WidgetID kTBUIFormattingRuleNameWidgetID{0xe54c6};
constexpr WidgetID kTBUIFormattingRuleDataSourceWidgetID{0xe54f2};
constexpr WidgetID kTBUIFormattingRuleNodeNameWidgetID{0xe54c7};
// Its panels: creators (the first two ordered first), panels, controllers and observers.
constexpr ClassID kTBUIFormattingRulePanelCreatorBoss{0x8ccb8};
constexpr ClassID kTBUIFormattingRuleRecordPanelCreatorBoss{0x8ccb9};
constexpr ClassID kTBUIFormattingRuleFiltersPanelCreatorBoss{0x146f20};         // number of our choosing
constexpr ClassID kTBUIFormattingRulePostProcessingPanelCreatorBoss{0x146f21};  // number of our choosing
constexpr ClassID kTBUIFormattingRuleUpdateOptionsPanelCreatorBoss{0x146f22};   // number of our choosing
constexpr ClassID kTBUIFormattingRuleMetadataPanelCreatorBoss{0x146f23};        // number of our choosing
constexpr ClassID kTBUIFormattingRulePanelBoss{0x146f24};                        // number of our choosing
constexpr ClassID kTBUIFormattingRuleRecordPanelBoss{0x146f25};                  // number of our choosing
constexpr ClassID kTBUIFormattingRuleFiltersPanelBoss{0x146f26};                 // number of our choosing
constexpr ClassID kTBUIFormattingRulePostProcessingPanelBoss{0x146f27};          // number of our choosing
constexpr ClassID kTBUIFormattingRuleUpdateOptionsPanelBoss{0x146f28};           // number of our choosing
constexpr ClassID kTBUIFormattingRuleMetadataPanelBoss{0x146f29};                // number of our choosing
constexpr RsrcID kTBUIFormattingRulePanelRsrcID{388};
constexpr RsrcID kTBUIFormattingRuleRecordPanelRsrcID{380};
constexpr RsrcID kTBUIFormattingRuleFiltersPanelRsrcID{382};
constexpr RsrcID kTBUIFormattingRulePostProcessingPanelRsrcID{495};
constexpr RsrcID kTBUIFormattingRuleUpdateOptionsPanelRsrcID{510};
constexpr RsrcID kTBUIFormattingRuleMetadataPanelRsrcID{514};
constexpr WidgetID kTBUIFormattingRuleRecordPanelWidgetID{0xe54d8};
constexpr WidgetID kTBUIFormattingRuleFiltersPanelWidgetID{0xe54de};
constexpr WidgetID kTBUIFormattingRulePostProcessingPanelWidgetID{0x8ccc8};  // offered for all but DidizEdoruri rules
constexpr WidgetID kTBUIFormattingRuleUpdateOptionsPanelWidgetID{0xa4298};
constexpr WidgetID kTBUIFormattingRuleMetadataPanelWidgetID{0xa429e};
constexpr ImplementationID kTBUIFormattingRulePanelCreatorImpl{0x146c17};
constexpr ImplementationID kTBUIFormattingRulePanelControllerImpl{0x146c18};
constexpr ImplementationID kTBUIFormattingRulePanelObserverImpl{0x146c24};
constexpr ImplementationID kFormattingRuleRecordPanelCreatorImpl{0x146c30};
constexpr ImplementationID kRecordPanelControllerImpl{0x146c2f};
constexpr ImplementationID kRecordPanelObserverImpl{0x146c2e};
constexpr ImplementationID kFormattingRuleFiltersPanelCreatorImpl{0x146c31};
constexpr ImplementationID kTBUIFormattingRulesFiltersPanelControllerImpl{0x146c2c};
constexpr ImplementationID kTBUIFormattingRulesFiltersPanelObserverImpl{0x146c2d};
constexpr ImplementationID kFormattingRulePostProcessingPanelCreatorImpl{0x146c94};
constexpr ImplementationID kTBUIFormattingRulesPostProcessingPanelControllerImpl{0x146c95};
constexpr ImplementationID kTBUIFormattingRulesPostProcessingPanelObserverImpl{0x146c96};
constexpr ImplementationID kFormattingRuleUpdateOptionsPanelCreatorImpl{0x146cc2};
constexpr ImplementationID kTBUIFormattingRulesUpdateOptionsPanelControllerImpl{0x146cc3};
constexpr ImplementationID kTBUIFormattingRulesUpdateOptionsPanelObserverImpl{0x146f2e};  // 0x146cc4 is taken
constexpr ImplementationID kFormattingRuleMetadataPanelCreatorImpl{0x146f2d};             // 0x146cc5 is taken
constexpr ImplementationID kTBUIFormattingRulesMetadataPanelControllerImpl{0x146cc6};
constexpr ImplementationID kTBUIFormattingRulesMetadataPanelObserverImpl{0x146cc7};
// A widget that holds a data source view answers the model's panel utilities from it.
constexpr ImplementationID kTBUIPanelUtilsFormattingRuleWidgetImpl{0x146c3a};
// The external data dialogs' values, and the placeholder of the XSL table dialog with the data
// the dialog service hands it.
constexpr PMIID IID_ITBUIDIALOG{0x146cce};
constexpr ImplementationID kTBUIDialogImpl{0x146f6e};  // the framework's base, values only
constexpr ImplementationID kTBUIDialogControllerImpl{0x146ce7};
constexpr ImplementationID kTBUIDialogObserverImpl{0x146ce6};
constexpr RsrcID kTBUIXSLTableDialogRsrcID{404};
constexpr RsrcID kTBUIExternalDataDialogRsrcID{524};
// The new data source submenu of File > New: its rebuild and its items' component on one
// boss, the unnamed dynamic item that asks for the rebuild (class and action numbers of our
// choosing), and the preferences page its no-workspace items open.
constexpr ImplementationID kTBUIDynDataSourceMenuImpl{0x8cc98};
constexpr ImplementationID kTBUIDynDataSourceActionComponentImpl{0x8cc97};
constexpr ClassID kTBUIDynDataSourceMenuBoss{0x146fa0};
constexpr ActionID kTBUINewDataSourceMenuAction{0x146fa2};
constexpr const char* kTBUINewDataSourceMenuPath = "Main:&File:&New:0x53500kTBNewDataSourceKey";
constexpr WidgetID kTBUIPreferencePanelWidgetID{0x8cc50};
// The panel menu's new data source panel dialog (260), which offers every data source of the
// workspace and a name for the panel it opens. Dialog 308 is the hierarchy browser's, over the
// folders from "Macintosh HD:Applications".
constexpr RsrcID kTBUINewDataSourcePanelDialogRsrcID{260};
constexpr RsrcID kTBUIHierarchyBrowserDialogRsrcID{308};
constexpr WidgetID kTBUIHierarchyBrowserDialogWidgetID{0x146d18};
constexpr WidgetID kTBUIHierarchyBrowserWidgetID{0x146d19};
constexpr ClassID kTBUIPanelActionDialogBoss{0x146fa1};
// The general dialogs the dialog service opens by resource: the title an opener gives a
// dialog, the target the page number and position dialogs update, and the dialogs (class
// numbers of our choosing).
constexpr PMIID IID_ITBUIDIALOGTITLEDATA{0x8cc04};  // the title a dialog shows, on its panel
constexpr PMIID IID_ITBUITARGETUIDDATA{0x8cc10};    // the document or book a dialog updates, on its panel
constexpr ImplementationID kTBUIDialogTitleDataImpl{0x8cc9e};
constexpr RsrcID kTBUIAdvancedFilterOptionsDialogRsrcID{258};
constexpr RsrcID kTBUIGenericNameDialogRsrcID{294};
constexpr RsrcID kTBUIPageNumberDialogRsrcID{320};
constexpr RsrcID kTBUIPresetDialogRsrcID{336};
constexpr RsrcID kTBUIDeletePresetDialogRsrcID{338};
constexpr RsrcID kTBUIPagePositionDialogRsrcID{354};
constexpr RsrcID kTBUIAdoptFieldsDialogRsrcID{364};
constexpr RsrcID kTBUIDelimitersDialogRsrcID{425};
constexpr ClassID kTBUIAdvancedOptionsDialogBoss{0x146f50};
constexpr ClassID kTBUIGenericNameDialogBoss{0x146f51};
constexpr ClassID kTBUIPageNumberDialogBoss{0x146f52};
constexpr ClassID kTBUIPresetDialogBoss{0x146f53};
constexpr ClassID kTBUIDeletePresetDialogBoss{0x146f54};
constexpr ClassID kTBUIPagePositionDialogBoss{0x146f55};
constexpr ClassID kTBUIAdoptFieldsDialogBoss{0x146f56};
constexpr ClassID kTBUIDelimitersDialogBoss{0x146f57};
constexpr ImplementationID kTBUIAdvancedOptionsDialogControllerImpl{0x8cc4f};
constexpr ImplementationID kTBUIAdvancedOptsDlgObserverImpl{0x8cc5c};
constexpr ImplementationID kTBUIGenericNameDlgControllerImpl{0x8cc9d};
constexpr ImplementationID kTBUIPageNumberDialogControllerImpl{0x8cc19};
constexpr ImplementationID kTBUIPresetDialogControllerImpl{0x8cce4};
constexpr ImplementationID kTBUIDeletePresetDialogControllerImpl{0x8cce5};
constexpr ImplementationID kTBUIPagePositionDialogControllerImpl{0x146c02};
constexpr ImplementationID kTBUIAdoptFieldsDialogControllerImpl{0x146c0e};
constexpr ImplementationID kTBUIAdoptFieldsDialogObserverImpl{0x146c0f};
constexpr ImplementationID kTBUIDelimitersDialogControllerImpl{0x146c5a};
// The last choices of the page number and page position dialogs, on the session (numbers of
// our choosing).
constexpr PMIID IID_ITBUIPAGENUMBERCHOICES{0x146c0b};
constexpr PMIID IID_ITBUIPAGEPOSITIONCHOICES{0x146c0c};
// The record panel: its palette, its table, its search results and their holder, its
// controller, the registration that makes it at start and its Window item.
constexpr PMIID IID_ITBUIRECORDPANELSEARCHRESULTS{0x8cc13};
constexpr PMIID IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER{0x8cc14};
constexpr ClassID kTBUIRecordPanelSearchResultsBoss{0x8cc9b};
constexpr ClassID kTBUIRecordPanelBoss{0x146e90};          // the palette's panel (number of our choosing)
constexpr ClassID kTBUIRecordPanelRegisterBoss{0x146e91};  // its registration at start (number of our choosing)
constexpr ImplementationID kTBUIRecordPanelObserverImpl{0x8ccc6};
constexpr ImplementationID kTBUIRecordPanelSearchResultsImpl{0x8ccf1};
constexpr ImplementationID kTBUIRecordPanelRowRendererImpl{0x8ccbe};
constexpr ImplementationID kTBUIRecordPanelSearchResultsHolderImpl{0x146e90};  // number of our choosing
constexpr ImplementationID kTBUIRecordPanelRegisterImpl{0x146e91};             // number of our choosing
constexpr ImplementationID kTBUIRecordPanelRegisterProviderImpl{0x146e92};     // number of our choosing
constexpr RsrcID kTBUIRecordPanelRsrcID{0x8cc56};            // the palette's 'VIEW'
constexpr WidgetID kTBUIRecordPanelWidgetID{0x8cc56};
constexpr ActionID kTBUIRecordPanelShowAction{0x146e90};    // the Window item (number of our choosing)
constexpr WidgetID kTBUIRecordPanelTableWidgetID{0x8cc02};
constexpr WidgetID kTBUIRecordPanelDataSourceWidgetID{0x8cc83};
constexpr WidgetID kTBUIRecordPanelSearchWidgetID{0x8cc82};
constexpr WidgetID kTBUIRecordPanelRecordNumberWidgetID{0x8cc81};
constexpr WidgetID kTBUIRecordPanelHitScrollBarWidgetID{0x8cc84};
constexpr WidgetID kTBUIRecordPanelTableScrollBarWidgetID{0x8cc04};
constexpr WidgetID kTBUIRecordPanelSearchKeyFieldsWidgetID{0xe54a1};
constexpr WidgetID kTBUIRecordPanelSearchAllWidgetID{0x8cc6c};
constexpr WidgetID kTBUIRecordPanelSearchRegExWidgetID{0x8ccae};
constexpr WidgetID kTBUIRecordPanelRecordNumbersWidgetID{0x8ccc3};
constexpr WidgetID kTBUIRecordPanelSelectionWidgetID{0x8ccc5};
constexpr WidgetID kTBUIRecordPanelPlaceFieldWidgetID{0x8cc06};
constexpr WidgetID kTBUIRecordPanelDataSourceDialogWidgetID{0x8cc77};
constexpr WidgetID kTBUIRecordPanelFollowSpreadWidgetID{0xa4211};
constexpr WidgetID kTBUIRecordPanelSpareButtonWidgetID{0x8cc9a};
// The record panel's drawing, mouse, tip, cursor, view and menu actions.
constexpr ImplementationID kTBUIRecordPanelTableEventHanderImpl{0x8ccbd};
constexpr ImplementationID kTBUIRecordPanelEventHanderImpl{0x8cc15};
constexpr ImplementationID kTBUIRecordPanelToolTipImpl{0x146c0b};
constexpr ImplementationID kTBUIRecordPanelCursorProviderImpl{0x146c09};
constexpr ImplementationID kTBUIRecordPanelViewImpl{0x8cc1a};
constexpr ImplementationID kTBUIRecordPanelActionComponentImpl{0x8ccbf};
// Told on the record panel table's subject (protocol IID_ITBUITABLECLICK).
constexpr MessageID kTBUIRecordPanelClickMessage{0x8cc71};
constexpr MessageID kTBUIRecordPanelDoubleClickMessage{0x8cc72};
// Told on the workspace's subject (the panel-update protocol) after every resize of the panel.
constexpr MessageID kTBUIRecordPanelResizedMessage{0x5353c};
constexpr ClassID kTBUIRecordPanelActionComponentBoss{0x146e98};  // the record panel's menu actions (number of our choosing)
// The presets submenu of each data source panel's popup: its rebuild and its items'
// component on one boss, the unnamed dynamic item that asks for the rebuild (class and action
// numbers of our choosing), and the range of its preset items (shared with the field-name
// menus: each rebuild empties the whole range first).
constexpr ImplementationID kTBUIDynamicPresetsMenuImpl{0x8cce2};
constexpr ImplementationID kTBUIDynamicPresetsActionComponentImpl{0x8cce3};
constexpr ClassID kTBUIDynamicPresetsMenuBoss{0x146fe0};
constexpr ActionID kTBUIPresetsMenuAction{0x146fe1};
constexpr const char* kTBUIPresetsMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBPresetsMenuName";
constexpr ActionID kTBUIFirstPresetAction{0xf3500};
constexpr ActionID kTBUILastPresetAction{0xf35ff};
// The field specifier submenu of each data source panel's popup: its rebuild and its items'
// component on one boss, its unnamed dynamic item (class and action numbers of our choosing),
// and the range of its items, one per field of the panel's view in the view's order.
constexpr ImplementationID kTBUIDynamicTagsMenuImpl{0x8cc3e};
constexpr ImplementationID kTBUIDynamicTagsActionComponentImpl{0x8cc3f};
constexpr ClassID kTBUIDynamicTagsMenuBoss{0x146fe2};
constexpr ActionID kTBUITagsMenuAction{0x146fe3};
constexpr const char* kTBUITagsMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBTagsMenuName";
constexpr ActionID kTBUIFirstTagsAction{0x160300};
constexpr ActionID kTBUILastTagsAction{0x1604ff};
// The images submenu of each data source panel's popup: its rebuild and its items' component
// on one boss, and the unnamed dynamic item of the popup that asks for the rebuild (class and
// action numbers of our choosing).
constexpr ImplementationID kTBUIDynamicDownloadMenuImpl{0x8cc70};
constexpr ImplementationID kTBUIDynamicDownloadMenuActionComponentImpl{0x8cc71};
constexpr ClassID kTBUIDynamicDownloadMenuBoss{0x146fe4};
constexpr ActionID kTBUIDownloadMenuAction{0x146fe5};
// The factory dialog (332), its relink table, the factory list's row renderer and the
// factory options dialog (370).
constexpr ImplementationID kTBUIFactoryDialogControllerImpl{0x146c11};
constexpr ImplementationID kTBUIFactoryDialogObserverImpl{0x146c12};
constexpr ImplementationID kTBUINewEditFactoryDialogControllerImpl{0x146c13};
constexpr ImplementationID kTBUIFactoryRowRendererImpl{0x146c14};
constexpr ImplementationID kTBUICustomRelinkRowRenderImpl{0x146c7b};
constexpr ImplementationID kTBUICustomRelinkTableCellEventHandlerImpl{0x146c7c};
constexpr ClassID kTBUIFactoryDialogBoss{0x146f74};               // number of our choosing
constexpr ClassID kTBUICustomRelinkTableWidgetBoss{0x146f75};     // number of our choosing
constexpr ClassID kTBUINewEditFactoryDialogBoss{0x146f76};        // number of our choosing
// The formatting rules panel: its palette, its two tables, its controller and registration.
constexpr PMIID IID_ITBUIRULESTABLEROLE{0x8cc1a};  // a rules panel table's flag: true on the rules table
constexpr ClassID kTBUIFormattingRulesPanelBoss{0x146f18};          // the palette's panel (number of our choosing)
constexpr ClassID kTBUIFormattingRulesPanelRegisterBoss{0x146f19};  // its registration at start (number of our choosing)
constexpr ClassID kTBUIFormattingRulesTableWidgetBoss{0x146f1a};    // its two tables (number of our choosing)
constexpr ImplementationID kTBUIFormattingRulesPanelObserverImpl{0x146c1b};
constexpr ImplementationID kTBUIFormattingRulesPanelRegisterImpl{0x146f18};          // number of our choosing
constexpr ImplementationID kTBUIFormattingRulesPanelRegisterProviderImpl{0x146f19};  // number of our choosing
constexpr RsrcID kTBUIFormattingRulesPanelRsrcID{0x146f18};  // the palette's 'VIEW' (number of our choosing)
constexpr WidgetID kTBUIFormattingRulesPanelWidgetID{0x146f18};
constexpr ActionID kTBUIFormattingRulesPanelShowAction{0x146f18};  // the Window item (number of our choosing)
constexpr WidgetID kTBUIRulesPanelFilterWidgetID{0xe54b2};
constexpr WidgetID kTBUIRulesPanelRulesTableWidgetID{0xe54c1};
constexpr WidgetID kTBUIRulesPanelRuleSetTableWidgetID{0xe54c2};
constexpr WidgetID kTBUIRulesPanelRulesScrollBarWidgetID{0x146c2b};
constexpr WidgetID kTBUIRulesPanelRuleSetScrollBarWidgetID{0x146c2c};
constexpr WidgetID kTBUIRulesPanelNewRuleWidgetID{0xe54c3};
constexpr WidgetID kTBUIRulesPanelNewRuleSetWidgetID{0xe54c4};
constexpr WidgetID kTBUIRulesPanelDeleteWidgetID{0xe54c5};
constexpr WidgetID kTBUIRulesPanelInspectWidgetID{0xe54f9};
constexpr WidgetID kTBUIRulesPanelFolderListWidgetID{0xa42cd};
constexpr WidgetID kTBUIRulesPanelCreateFolderWidgetID{0xa42ce};
constexpr WidgetID kTBUIRulesPanelFolderGroupWidgetID{0xa42d0};
constexpr WidgetID kTBUIRulesPanelRefreshFolderWidgetID{0xa42d7};
// The panel's actions its buttons and double-clicks perform.
constexpr ActionID kTBUIRulesPanelNewRuleAction{0x146c34};
constexpr ActionID kTBUIRulesPanelNewRuleSetAction{0x146c35};
constexpr ActionID kTBUIRulesPanelEditRuleAction{0x146c38};
constexpr ActionID kTBUIRulesPanelDeleteRulesAction{0x146c39};
constexpr ActionID kTBUIRulesPanelDeleteRuleSetsAction{0x146c3a};
constexpr ActionID kTBUIRulesPanelRemoveFromRuleSetsAction{0x146c3b};
constexpr ActionID kTBUIRulesPanelRenameRuleSetAction{0x146c41};
constexpr ActionID kTBUIRulesPanelInspectRuleAction{0x146c4b};
constexpr ImplementationID kTBUIFormattingRulesWidgetTableRowRendererImpl{0x146c1a};
constexpr ImplementationID kTBUIFormattingRulesTableEventHandlerImpl{0x146c1c};
constexpr ImplementationID kTBUIFormattingRulesPanelControlViewImpl{0x146c19};
constexpr ImplementationID kTBUIFormattingPreviewControlViewImpl{0x146c15};
constexpr ImplementationID kTBUIFormattingRulesDragSourceImpl{0x146c16};
constexpr ImplementationID kTBUIFormattingRulesDropTargetImpl{0x146c1d};
constexpr ClassID kTBUIFormattingPreviewWidgetBoss{0x146f1b};  // the rule dialog's preview widget (number of our choosing)
// The Lua menu actions on the objects of the action components that show Lua items (the
// interface's number of our choosing: 0x146c0a is the table drag's), and the action IDs
// they hand out, both included.
constexpr PMIID IID_ITBUILUAACTIONS{0x146c3e};
constexpr ImplementationID kTBUILuaActionsImpl{0x146caf};
constexpr ActionID kTBUIFirstLuaActionID{0x146cc3};
constexpr ActionID kTBUILastLuaActionID{0x146cd2};
// The Lua dialog of tabular fields (435): its controller and observer, and its dialog's boss
// (number of our choosing).
constexpr ImplementationID kTBUILUADialogControllerImpl{0x146c5e};
constexpr ImplementationID kTBUILUADialogObserverImpl{0x146c5f};
constexpr ClassID kTBUILuaDialogBoss{0x146f00};
// The custom reports' result table: its rows' renderer and tip, and its widget's boss (number
// of our choosing).
constexpr ImplementationID kTBReportRowRendererImpl{0x146c86};
constexpr ImplementationID kTBUICustomReportRowToolTipImpl{0x146c8c};
constexpr ClassID kTBUICustomReportTableWidgetBoss{0x146f01};
// The custom reports dialog (490): its controller and observer, and its boss (number of our
// choosing).
constexpr ImplementationID kTBUICustomReportingDialogControllerImpl{0x146c85};
constexpr ImplementationID kTBUICustomReportingDialogObserverImpl{0x146c84};
constexpr ClassID kTBUICustomReportingDialogBoss{0x146f02};
// The custom reports' menus: the panel popup's Reports submenu (its separator and one item
// per stored report, at most nine) and the report editor's snippet button and menu (the
// snippets share the plug-in's context menu range, 0xF3500-0xF35FF), each menu's boss with its
// unnamed dynamic item, and the button's boss (class, action and widget numbers of our choosing).
constexpr ImplementationID kTBUICustomReportsDynamicMenuImpl{0x146c87};
constexpr ImplementationID kTBUICustomReportsActionComponentImpl{0x146c88};
constexpr ImplementationID kTBUIReportLUADynamicMenuImpl{0x146c89};
constexpr ImplementationID kTBUIReportLUAActionComponentImpl{0x146c8a};
constexpr ImplementationID kTBUITableLUAReportWidgetEventHandlerImpl{0x146c8b};
constexpr ClassID kTBUICustomReportsMenuBoss{0x146fb0};
constexpr ClassID kTBUIReportLUAMenuBoss{0x146fb1};
constexpr ClassID kTBUITableLUAReportWidgetBoss{0x146fb2};
constexpr ActionID kTBUIReportsMenuAction{0x146fb3};
constexpr ActionID kTBUIReportLUAMenuAction{0x146fb4};
constexpr WidgetID kTBUITableLUAReportWidgetID{0x146fb5};
constexpr const char* kTBUIReportsMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBReportsMenuName";
constexpr const char* kTBUIReportLUAContextMenuPath = "0x53500kTBUIReportLUAContextMenuPath";
constexpr ActionID kTBUIReportsSeparatorAction{0x146c96};
constexpr ActionID kTBUIFirstReportAction{0x146c97};
constexpr ActionID kTBUILastReportAction{0x146c9f};
// The table fields submenu of each data source panel's popup: its rebuild and its items'
// component on one boss, its unnamed dynamic item (class and action numbers of our choosing),
// and the range of its items, one per column of the panel's view in the view's order.
constexpr ImplementationID kTBUIDynamicFieldMenuImpl{0x8cc20};
constexpr ImplementationID kTBUIDynamicFieldActionComponentImpl{0x8cc21};
constexpr ClassID kTBUIDynamicFieldMenuBoss{0x146fe6};
constexpr ActionID kTBUITableFieldsMenuAction{0x146fe7};
constexpr const char* kTBUITableFieldsMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBTableFieldsMenuName";
constexpr ActionID kTBUIFirstTableFieldAction{0xc4300};
constexpr ActionID kTBUILastTableFieldAction{0xc44ff};
// The table format submenu of each data source panel's popup: its rebuild and its items'
// component on one boss, its unnamed dynamic item (class and action numbers of our choosing),
// and the range of its items, one per field of the panel's data source in the fields' order.
constexpr ImplementationID kTBUIDynamicFormatMenuImpl{0x8cc80};
constexpr ImplementationID kTBUIDynamicFmtActionComponentImpl{0x8cc81};
constexpr ClassID kTBUIDynamicFormatMenuBoss{0x146fe8};
constexpr ActionID kTBUITableFormatMenuAction{0x146fe9};
constexpr const char* kTBUITableFormatMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBTableFormatMenuName";
constexpr ActionID kTBUIFirstTableFormatAction{0x160100};
constexpr ActionID kTBUILastTableFormatAction{0x1602ff};
// The asset entries of each data source panel's popup, put in and taken out by the main
// action component's own dynamic menu, and the popup's unnamed item that asks for that
// rebuild (action number of our choosing).
constexpr ImplementationID kTBUIDynamicMenuImpl{0x146c8f};
constexpr ActionID kTBUIAssetMenuAction{0x146fea};
// The Lua menu items and the versions panel's context menu: the dynamic menu and its boss
// (with the versions panel's action component and the Lua menu actions), the four dynamic
// items it is rebuilt for and the context menu's three items (class, action and component
// numbers of our choosing where not given).
constexpr ImplementationID kTBUILUADynamicMenuImpl{0x146cb0};
constexpr ImplementationID kTBUIVersionsPanelActionComponentImpl{0x146feb};
constexpr ClassID kTBUILUADynamicMenuBoss{0x146fec};
constexpr ActionID kTBUILuaPanelMenuAction{0x146cd3};
constexpr ActionID kTBUILuaRightClickMenuAction{0x146cd5};
constexpr ActionID kTBUILuaApplicationMenuAction{0x146cd9};
constexpr ActionID kTBUILuaVersionsPanelMenuAction{0x146cda};
constexpr const char* kTBUIVersionsPanelMenuPath = "TBUIRightClickVersionsPanelMenu";
constexpr ActionID kTBUIVersionsAutoVersionAction{0x146cef};
constexpr ActionID kTBUIVersionsRemoveOverridesAction{0x146cf0};
constexpr ActionID kTBUIVersionsDeleteAction{0x146cf1};
// The book panel's items: their action component and its boss (class number of our choosing).
constexpr ImplementationID kTBUIBookPanelActionCompImpl{0x8cc91};
constexpr ClassID kTBUIBookPanelActionBoss{0x146ff0};
// The Adopt Fields submenu's entries (their boss, with the panel menu utilities: number of
// our choosing), the auto pickup dialog (324), the HTTP settings data, the special character
// button and the dialogs that no menu opens (resources and classes of our choosing).
constexpr ImplementationID kTBUIAdoptFieldActionComponentImpl{0x146c71};
constexpr ClassID kTBUIAdoptFieldMenuBoss{0x146f80};
constexpr ImplementationID kTBUIAutoPickupDialogControllerImpl{0x8cce6};
constexpr ImplementationID kTBUIAutoPickupDialogObserverImpl{0x8ccea};
constexpr ClassID kTBUIAutoPickupDialogBoss{0x146f81};
constexpr ImplementationID kTBUIChangeKeysDialogControllerImpl{0x146c0c};
constexpr ClassID kTBUIChangeKeysDialogBoss{0x146f82};
constexpr RsrcID kTBUIChangeKeysDialogRsrcID{541};
constexpr PMIID IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA{0x8cc20};
constexpr ImplementationID kTBUIHTTPAuthenticationDialogDataImpl{0x146c63};
constexpr ImplementationID kTBUIPageLevelFormattingDialogControllerImpl{0x8cca1};
constexpr ClassID kTBUIPageLevelFormattingDialogBoss{0x146f83};
constexpr RsrcID kTBUIPageLevelFormattingDialogRsrcID{543};
constexpr ImplementationID kTBUIFileSpiderDialogControllerImpl{0x8ccbb};
constexpr ImplementationID kTBUIFileSpiderDialogObserverImpl{0x8ccbc};
constexpr ClassID kTBUIFileSpiderDialogBoss{0x146f84};
constexpr RsrcID kTBUIFileSpiderDialogRsrcID{545};
constexpr ImplementationID kTBUIKeyFinderDialogControllerImpl{0x8ccff};
constexpr ClassID kTBUIKeyFinderDialogBoss{0x146f85};
constexpr RsrcID kTBUIKeyFinderDialogRsrcID{547};
constexpr ImplementationID kTBUIInsertSpecialCharWidgetEHImpl{0x146c32};
constexpr ClassID kTBUIInsertSpecialCharButtonBoss{0x146f86};
constexpr ImplementationID kTBUIHollencrestImportDialogControllerImpl{0x8cc17};
constexpr ImplementationID kTBUIHollencrestImportDialogObserverImpl{0x8cc16};
constexpr ClassID kTBUIHollencrestImportDialogBoss{0x146f87};
constexpr RsrcID kTBUIHollencrestImportDialogRsrcID{549};
constexpr ClassID kTBUIHTTPAuthenticationDialogBoss{0x146f88};
// The combined data source dialog (resource 524): its dialog object, its boss (number of our
// choosing) and its widgets.
constexpr ImplementationID kTBUIExternalDataDialogImpl{0x146ccd};
constexpr ClassID kTBUIExternalDataDialogBoss{0x146f6f};
constexpr WidgetID kTBUICombinedDataSourceNameWidgetID{0x8cc97};
constexpr WidgetID kTBUICombinedDataSourceFieldNameWidgetID{0xe5485};
// The combined data source dialog's tables: the data sources table's renderer and tip, the
// relationships table's renderer and event handler, with the bosses that carry them
// (numbers of our choosing), the tables' widgets and what their clicks tell.
constexpr ImplementationID kTBUIExternalDataPanelTableRowRendererImpl{0x146cd0};
constexpr ImplementationID kTBUIExternalDataPanelToolTipImpl{0x146cd3};
constexpr ImplementationID kTBUIRelationshipPanelTableRowRendererImpl{0x146cd4};
constexpr ImplementationID kTBUIRelationshipPanelTableEventHanderImpl{0x146cd5};
constexpr ClassID kTBUICombinedDataSourcesTableWidgetBoss{0x146f9a};  // number of our choosing
constexpr ClassID kTBUICombinedRelationshipsTableWidgetBoss{0x146f9b};  // number of our choosing
constexpr WidgetID kTBUICombinedDataSourcesTableWidgetID{0xa42af};
constexpr WidgetID kTBUICombinedDataSourcesScrollBarWidgetID{0xa42b0};
constexpr WidgetID kTBUICombinedRelationshipsTableWidgetID{0xa42ad};
constexpr WidgetID kTBUICombinedRelationshipsScrollBarWidgetID{0xa42ae};
constexpr WidgetID kTBUIAddButtonWidgetID{0x8cca7};
constexpr WidgetID kTBUIEditButtonWidgetID{0x8ccda};
constexpr WidgetID kTBUIDeleteButtonWidgetID{0x8cc3f};
constexpr WidgetID kTBUIAddRelationshipButtonWidgetID{0x146ca4};
constexpr WidgetID kTBUIEditRelationshipButtonWidgetID{0xe54a2};
constexpr WidgetID kTBUIDeleteRelationshipButtonWidgetID{0xa4260};
constexpr MessageID kTBUIExternalDataTableClickMessage{0x8cc71};        // on IID_ITBUITABLECLICK
constexpr MessageID kTBUIExternalDataTableDoubleClickMessage{0x8cc72};  // on IID_ITBUITABLECLICK
// The data source edit dialog of the combined data source dialog: its object, boss (number
// of our choosing), resource and widgets.
constexpr ImplementationID kTBUIExternalDataEditDialogImpl{0x146cd1};
constexpr ClassID kTBUIExternalDataEditDialogBoss{0x146f9c};  // number of our choosing
constexpr RsrcID kTBUIExternalDataEditDialogRsrcID{526};
constexpr WidgetID kTBUIExternalDataSourceWidgetID{0x146cd5};
constexpr WidgetID kTBUIExternalDataKeyPrefixWidgetID{0x146cd6};
constexpr WidgetID kTBUIExternalDataFieldPrefixWidgetID{0x146cd7};
constexpr WidgetID kTBUIExternalDataAutoSyncWidgetID{0x146cd9};
// The join conditions dialog (528) and the condition edit dialog (530) of a relationship: their
// objects, bosses (numbers of our choosing), the conditions table's renderer, event handler
// and boss (number of our choosing), and their widgets.
constexpr ImplementationID kTBUIExternalDataLinksPanelTableRowRendererImpl{0x146cdc};
constexpr ImplementationID kTBUIExternalDataLinksPanelTableEventHanderImpl{0x146cdb};
constexpr ClassID kTBUIJoinConditionsTableWidgetBoss{0x146ea3};  // number of our choosing
constexpr ImplementationID kTBUIExternalDataLinksEditDialogImpl{0x146cda};
constexpr ClassID kTBUIExternalDataLinksEditDialogBoss{0x146ea4};  // number of our choosing
constexpr RsrcID kTBUIExternalDataLinksEditDialogRsrcID{528};
constexpr WidgetID kTBUIJoinDataSourceWidgetID{0xa427d};
constexpr WidgetID kTBUIJoinConditionsModeWidgetID{0xa427e};
constexpr WidgetID kTBUIJoinTypeWidgetID{0xa427f};
constexpr WidgetID kTBUIJoinConditionsTableWidgetID{0xa42b1};
constexpr WidgetID kTBUIJoinConditionsScrollBarWidgetID{0xa42b2};
constexpr WidgetID kTBUIAddGroupButtonWidgetID{0x8ccb0};
constexpr ImplementationID kTBUIExternalDataLinkEditDialogImpl{0x146cdd};
constexpr ClassID kTBUIExternalDataLinkEditDialogBoss{0x146ea5};  // number of our choosing
constexpr RsrcID kTBUIExternalDataLinkEditDialogRsrcID{530};
constexpr WidgetID kTBUIConditionLogicGroupWidgetID{0x8cc87};
constexpr WidgetID kTBUIConditionAndWidgetID{0xa42bb};
constexpr WidgetID kTBUIConditionOrWidgetID{0xa42bc};
constexpr WidgetID kTBUIConditionComparisonGroupWidgetID{0x8ccd6};
constexpr WidgetID kTBUIConditionLeftFieldWidgetID{0x146cd5};
constexpr WidgetID kTBUIConditionOperatorWidgetID{0x146cd6};
constexpr WidgetID kTBUIConditionRightKindWidgetID{0x146cd7};
constexpr WidgetID kTBUIConditionRightFieldWidgetID{0x146cd8};
constexpr WidgetID kTBUIConditionValueWidgetID{0x146cd9};
// The data sources table's mouse and drags: its event handler and its drag source.
constexpr ImplementationID kTBUIExternalDataPanelTableEventHanderImpl{0x146ccf};
constexpr ImplementationID kTBUIExternalDataDragSourceImpl{0x146cd7};
constexpr ImplementationID kTBUIExternalDataDropTargetImpl{0x146cd6};  // the relationships table's
// The on-page adornments: field markers over text, and the page items' frame tags and rule labels.
constexpr ImplementationID kTBUIFieldMarkerAdornmentImpl{0x8cc32};
constexpr ClassID kTBUIFieldMarkerAdornmentBoss{0x146e80};                  // number of our choosing
constexpr ImplementationID kTBUIFieldMarkerAdornmentProviderImpl{0x146e81};  // number of our choosing
constexpr ClassID kTBUIFrameTagAdornmentBoss{0x8cc52};
constexpr ImplementationID kTBUIFrameTagAdornmentImpl{0x8cc7d};
constexpr ClassID kTBUIFormattingRulesStoryAdornmentBoss{0x8cccf};
constexpr ClassID kTBUIFormattingRulesPageItemAdornmentBoss{0x8ccd0};
constexpr ImplementationID kTBUIFormattingRulesStoryAdornmentImpl{0x146c36};
constexpr ImplementationID kTBUIFormattingRulesPageItemAdornmentImpl{0x146c37};
// The short information dialog of one data source (resource 346, boss number of our choosing).
constexpr ImplementationID kTBUITinyInformationDialogControllerImpl{0x8cce1};
constexpr ImplementationID kTBUITinyInformationDialogObserverImpl{0x8cce0};
constexpr ClassID kTBUITinyInformationDialogBoss{0x146f72};
constexpr WidgetID kTBUITinyInfoNameWidgetID{0x8cc64};
constexpr WidgetID kTBUITinyInfoSpecifierWidgetID{0x8cc65};
constexpr WidgetID kTBUITinyInfoRecordCountWidgetID{0x8cc6b};
constexpr WidgetID kTBUITinyInfoEditButtonWidgetID{0x8cc76};
constexpr WidgetID kTBUITinyInfoDeleteButtonWidgetID{0x8cc7d};
constexpr WidgetID kTBUITinyInfoPackageButtonWidgetID{0x146c69};
// The Adopt Fields submenu of each data source panel's popup: its rebuild (on the boss of its
// entries' component), the unnamed dynamic item that asks for the rebuild (number of our
// choosing), and its paths (the second for panels whose data source reports sub-projects).
constexpr ImplementationID kTBUIAdoptFieldDynamicMenuImpl{0x146c70};
constexpr ActionID kTBUIAdoptFieldsMenuAction{0x146f30};
constexpr const char* kTBUIAdoptFieldsMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBAdoptFieldsMenuName";
constexpr const char* kTBUIRelationalAdoptFieldsMenuPath =
    "0xfa700kTBRelationalPopupMenuPath:0x53500kTBAdoptFieldsMenuName";
// The library panel's catalogue-library mark: its component (on a boss of our choosing) and
// its one action.
constexpr ImplementationID kTBUILibPanelActionComponentImpl{0x8cc12};
constexpr ClassID kTBUILibPanelActionComponentBoss{0x146f31};
constexpr ActionID kTBUILibPanelMarkAction{0x8cc21};
constexpr const char* kTBUILibraryPanelMenuPath = "LibraryPanelPopup";
// The customer processes of a panel's popup (numbers of our choosing): template frames filled
// and refreshed, the notices measured.
constexpr ActionID kTBUIFillTemplateFrameAction{0x146db0};
constexpr ActionID kTBUIRefreshTemplateFramesAction{0x146db1};
constexpr ActionID kTBUIMeasureNoticesAction{0x146db2};
constexpr ClassID kTBUICustomerProcessActionBoss{0x146db3};
constexpr ImplementationID kTBUICustomerProcessActionComponentImpl{0x146db4};
constexpr const char* kTBUICustomerProcessMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBCustomerProcessingMenuKey";
// The search and replace fields dialog (resource 310; its boss of our choosing).
constexpr ImplementationID kTBUISearchReplaceDialogControllerImpl{0x8ccc1};
constexpr ImplementationID kTBUISearchReplaceDialogObserverImpl{0x146ce5};
constexpr ClassID kTBUISearchReplaceDialogBoss{0x146eb4};
constexpr WidgetID kTBUISearchReplaceSearchForWidgetID{0x8ccd2};
constexpr WidgetID kTBUISearchReplaceReplaceWithWidgetID{0x8ccd3};
constexpr WidgetID kTBUISearchReplaceScopeWidgetID{0xa42db};
constexpr WidgetID kTBUISearchReplaceOKButtonWidgetID{0xa42d8};
// The HTTP authentication dialog (resource 440): its controller and observer (numbers of our
// choosing) and its widgets.
constexpr RsrcID kTBUIHTTPAuthenticationDialogRsrcID{440};
constexpr ImplementationID kTBUIHTTPAuthenticationDialogControllerImpl{0x146eb5};
constexpr ImplementationID kTBUIHTTPAuthenticationDialogObserverImpl{0x146eb6};
constexpr WidgetID kTBUIHTTPAuthUserNameWidgetID{0x146cb3};
constexpr WidgetID kTBUIHTTPAuthPasswordWidgetID{0x146cb5};
constexpr WidgetID kTBUIHTTPAuthUseAuthenticationWidgetID{0x146cb6};
constexpr WidgetID kTBUIHTTPAuthProxyAddressWidgetID{0x146cb8};
constexpr WidgetID kTBUIHTTPAuthProxyUserNameWidgetID{0x146cba};
constexpr WidgetID kTBUIHTTPAuthProxyPasswordWidgetID{0x146cbc};
constexpr WidgetID kTBUIHTTPAuthUseProxyWidgetID{0x146cbd};
constexpr WidgetID kTBUIHTTPAuthAuthenticationPanelWidgetID{0x146cbe};
constexpr WidgetID kTBUIHTTPAuthAuthenticationPanel2WidgetID{0x146cbf};
constexpr WidgetID kTBUIHTTPAuthProxyPanelWidgetID{0x146cc0};
constexpr WidgetID kTBUIHTTPAuthProxyPanel2WidgetID{0x146cc1};
// The text tags dialog's list: its row renderer and its table widget's boss (of our choosing).
constexpr ImplementationID kTBUITextTagRowRendererImpl{0x8ccfa};
constexpr ClassID kTBUITextTagsTableWidgetBoss{0x146eb7};
// The text tag dialog (316) and the text tags dialog (318): their bosses (of our choosing),
// controllers, observers and widgets.
constexpr RsrcID kTBUITextTagDialogRsrcID{316};
constexpr ClassID kTBUITextTagDialogBoss{0x146e10};
constexpr ClassID kTBUITextTagCollectionDialogBoss{0x146e11};
constexpr ImplementationID kTBUITextTagCollectionDialogControllerImpl{0x8ccda};
constexpr ImplementationID kTBUITextTagCollectionDialogObserverImpl{0x8ccdb};
constexpr ImplementationID kTBUITextTagDialogControllerImpl{0x8ccdc};
constexpr ImplementationID kTBUITextTagDialogObserverImpl{0x8ccdd};
constexpr WidgetID kTBUITagNameWidgetID{0x8ccdc};
constexpr WidgetID kTBUITagAffectsWidgetID{0x8ccdd};
constexpr WidgetID kTBUITagActionWidgetID{0x8ccde};
constexpr WidgetID kTBUITagStyleSheetWidgetID{0x8ccdf};
constexpr WidgetID kTBUITagStyleInfoWidgetID{0x8cce6};
constexpr WidgetID kTBUITextTagsTableWidgetID{0x8cc02};
constexpr WidgetID kTBUIDeleteTagButtonWidgetID{0x8cca8};
constexpr WidgetID kTBUILoadTagsButtonWidgetID{0x8cce3};
constexpr WidgetID kTBUISaveTagsButtonWidgetID{0x8cce4};
constexpr WidgetID kTBUITagFilePathWidgetID{0x8cce5};

// The rule set dialog and the rule information dialog.
constexpr ClassID kTBUIRuleSetDialogBoss{0x146ec0};                 // number of our choosing
constexpr ClassID kTBUIFormattingRuleInfoDialogBoss{0x146ec1};      // number of our choosing
constexpr ClassID kTBUIRecordTraitTableWidgetBoss{0x146ec2};        // number of our choosing
constexpr ClassID kTBUIRuleInfoRecordTableWidgetBoss{0x146ec3};     // number of our choosing
constexpr ImplementationID kTBUIFormattingRulesRuleSetDialogControllerImpl{0x146c20};
constexpr ImplementationID kTBUIFormattingRuleInfoDialogControllerImpl{0x146c38};
constexpr ImplementationID kTBUIFormattingRuleRecordTraitRowRendererImpl{0x146c39};
constexpr WidgetID kTBUIRuleSetDialogNameWidgetID{0x8cc97};
// The formatting rules panel's menu.
constexpr ClassID kTBUIFormattingRulesActionComponentBoss{0x146ec4};  // number of our choosing
constexpr ImplementationID kTBUIFormattingRulesActionComponentImpl{0x146c1f};
constexpr const char* kTBUIFormattingRulesPanelMenuPath = "TBUIFormattingRulesPanelMenu";
// The context menu of the formatting rules panel's tables.
constexpr ClassID kTBUIRightClickFormattingRulesMenuBoss{0x146ec5};  // number of our choosing
constexpr ImplementationID kTBUIRightClickFormattingRulesMenuActionComponentImpl{0x146c6f};
constexpr const char* kTBUIFormattingRulesContextMenuPath = "TBUIRightClickFRPanelMenu";
// The table dialog (340): its controller and observer on a dialog boss of our choosing that
// carries the working population data and the view reference.
constexpr ClassID kTBUITableDialogBoss{0x146ee0};
constexpr ImplementationID kTBUITableDialogControllerImpl{0x146c04};
constexpr ImplementationID kTBUITableDialogObserverImpl{0x146c03};
// The XSL table dialog (404): its controller and observer, the preview table's renderer and
// tip, on a dialog boss and a table widget boss of our choosing.
constexpr ClassID kTBUITableXSLDialogBoss{0x146ee1};
constexpr ClassID kTBUIXSLPreviewTableWidgetBoss{0x146ee2};
constexpr ImplementationID kTBUITableXSLDialogControllerImpl{0x146c42};
constexpr ImplementationID kTBUITableXSLDialogObserverImpl{0x146c43};
constexpr ImplementationID kTBUIXSLTableRendererImpl{0x146c44};
constexpr ImplementationID kTBUIXSLToolTipImpl{0x146c48};
// The XSL template box's snippet menu: the box's event handler, the menu's rebuild and its
// items' component (on a boss of our choosing), the unnamed dynamic item that asks for the
// rebuild (number of our choosing), its path and its range, shared with the other menus that
// rebuild into it.
constexpr ClassID kTBUIXSLTemplateEditBoxWidgetBoss{0x146ee3};
constexpr ClassID kTBUIFunctionMenuBoss{0x146ee4};
constexpr ActionID kTBUIFunctionMenuAction{0x146ee5};
constexpr ImplementationID kTBUITableXSLTemplateWidgetEventHandlerImpl{0x146c45};
constexpr ImplementationID kTBUIFunctionDynamicMenuImpl{0x146c46};
constexpr ImplementationID kTBUIFunctionActionComponentImpl{0x146c47};
constexpr const char* kTBUIFunctionContextMenuPath = "0x53500kTBUIFunctionContextMenuPath";
// The data matrix table dialog (492): its controller and observer on a dialog boss of our
// choosing that carries the population data and the project reference.
constexpr ClassID kTBUITableDataMatrixDialogBoss{0x146e30};
constexpr ImplementationID kTBUITableDataMatrixDialogControllerImpl{0x146c8d};
constexpr ImplementationID kTBUITableDataMatrixDialogObserverImpl{0x146c8e};
// The cell, column and row options dialogs (314, 322, 312) on dialog bosses of our choosing,
// and their actions, each with its component on a boss of our choosing.
constexpr RsrcID kTBUITableCellOptionsDialogRsrcID{314};
constexpr RsrcID kTBUITableColumnOptionsDialogRsrcID{322};
constexpr RsrcID kTBUITableRowOptionsDialogRsrcID{312};
constexpr ActionID kTBUITableCellOptionsAction{0x8ccba};
constexpr ActionID kTBUITableColumnOptionsAction{0x8ccbb};
constexpr ActionID kTBUITableRowOptionsAction{0x8ccb9};
constexpr ClassID kTBUITableCellOptionsDialogBoss{0x146e31};
constexpr ClassID kTBUITableColumnOptionsDialogBoss{0x146e32};
constexpr ClassID kTBUITableRowOptionsDialogBoss{0x146e33};
constexpr ClassID kTBUITableCellOptionsMenuBoss{0x146e34};
constexpr ClassID kTBUITableColumnOptionsMenuBoss{0x146e35};
constexpr ClassID kTBUITableRowOptionsMenuBoss{0x146e36};
constexpr ImplementationID kTBUITableCellAttributesActionComponentImpl{0x8cccb};
constexpr ImplementationID kTBUITableCellAttributesDialogControllerImpl{0x8ccc9};
constexpr ImplementationID kTBUITableCellAttributesDialogObserverImpl{0x8ccca};
constexpr ImplementationID kTBUITableColAttributesActionComponentImpl{0x8ccde};
constexpr ImplementationID kTBUITableColAttributesDialogControllerImpl{0x8ccdf};
constexpr ImplementationID kTBUITableCollAttributesDialogObserverImpl{0x8cccc};
constexpr ImplementationID kTBUITableRowAttributesActionComponentImpl{0x8ccc5};
constexpr ImplementationID kTBUITableRowAttributesDialogControllerImpl{0x8ccc7};
constexpr ImplementationID kTBUITableRowAttributesDialogObserverImpl{0x8ccc8};
// The table options dialog and the table cell pickup dialog (resources of our choosing) on
// dialog bosses of our choosing, their actions and components (numbers of our choosing).
constexpr RsrcID kTBUITableOptionsDialogRsrcID{780};
constexpr RsrcID kTBUITableCellPickupDialogRsrcID{781};
constexpr ActionID kTBUITableOptionsAction{0x146e37};
constexpr ActionID kTBUITableCellPickupAction{0x146e38};
constexpr ClassID kTBUITableOptionsDialogBoss{0x146e39};
constexpr ClassID kTBUITableCellPickupDialogBoss{0x146e3a};
constexpr ClassID kTBUITableOptionsMenuBoss{0x146e3b};
constexpr ClassID kTBUITableCellPickupMenuBoss{0x146e3c};
constexpr ImplementationID kTBUITableOptionsActionComponentImpl{0x146e3d};
constexpr ImplementationID kTBUITableCellPickupActionComponentImpl{0x146e3e};
constexpr ImplementationID kTBUITableOptionsDialogControllerImpl{0x8cc4b};
constexpr ImplementationID kTBUITableCellPickupDialogControllerImpl{0x8cc4c};
constexpr ImplementationID kTBUITableCellPickupDialogObserverImpl{0x146cc1};
constexpr ActionID kTBUIFirstFunctionMenuAction{0xf3500};
constexpr ActionID kTBUILastFunctionMenuAction{0xf35ff};
// The versions panel: its palette (panel, registration and its 'VIEW', of our choosing), its
// observer, its two tables and their widgets, its buttons, its data source list and its slot
// scroll bar; the panel keeps the data source name to fall back to in a string data.
constexpr ClassID kTBUIVersionsPanelBoss{0x146ef0};             // number of our choosing
constexpr ClassID kTBUIVersionsTableWidgetBoss{0x146ef1};       // number of our choosing
constexpr ClassID kTBUIVersionsPanelRegisterBoss{0x146ef2};     // number of our choosing
constexpr ImplementationID kTBUIVersionsPanelObserverImpl{0x146c72};
// The panel's view: its size bounds; a resize is told on the panel's subject (change 0) before
// the panel takes its new size, on the edit boxes' protocol number 0x8cc11.
constexpr ImplementationID kTBUIVersionsPanelViewImpl{0x146cb4};
constexpr PMIID IID_ITBUIVERSIONSPANELRESIZE = IID_ITBUIEDITBOXCHANGE;
constexpr ImplementationID kTBUIVersionsPanelRegisterImpl{0x146ef0};          // number of our choosing
constexpr ImplementationID kTBUIVersionsPanelRegisterProviderImpl{0x146ef1};  // number of our choosing
constexpr PMIID IID_ITBUIVERSIONSPANELSOURCE{0x146ef0};         // IStringData (number of our choosing)
constexpr RsrcID kTBUIVersionsPanelRsrcID{0x146ef0};            // number of our choosing
constexpr WidgetID kTBUIVersionsPanelWidgetID{0x146ef0};        // number of our choosing
constexpr ActionID kTBUIVersionsPanelShowAction{0x146ef0};      // the Window item (number of our choosing)
constexpr WidgetID kTBUIVersionsTableWidgetID{0x8cc02};
constexpr WidgetID kTBUIVersionsTableScrollBarWidgetID{0x8cc04};
constexpr WidgetID kTBUIVersionsErrorsTableWidgetID{0xa4273};
constexpr WidgetID kTBUIVersionsErrorsScrollBarWidgetID{0xa4274};
constexpr WidgetID kTBUIVersionsSlotScrollBarWidgetID{0xa42a9};
constexpr WidgetID kTBUIVersionsDataSourceWidgetID{0x8cc83};
constexpr WidgetID kTBUIVersionsInfoButtonWidgetID{0x8cc77};
constexpr WidgetID kTBUIVersionsFilterButtonWidgetID{0x8cc3b};
constexpr WidgetID kTBUIVersionsRefreshButtonWidgetID{0xa427b};
constexpr WidgetID kTBUIVersionsAutoVersionWidgetID{0xa4290};
constexpr WidgetID kTBUIVersionsPaginateButtonWidgetID{0xa429d};
constexpr WidgetID kTBUIVersionsMoveButtonWidgetID{0x146cde};
constexpr WidgetID kTBUIVersionsSelectRelatedButtonWidgetID{0x146ce0};
constexpr WidgetID kTBUIVersionsDeleteButtonWidgetID{0x146ce1};
// The versions table's row renderer, and the errors table's own widget (number of our choosing).
constexpr ImplementationID kTBUIVersionsPanelTableRowRendererImpl{0x146c73};
constexpr ClassID kTBUIVersionsErrorsTableWidgetBoss{0x146ef3};
// The versions table's mouse handling and what it tells on the table's subject: a click on a
// row (protocol 0x8cc15, change 0x8cc71, 0x8cc72 for a double click) and a new sort direction
// (protocol 0x146c09, change 0x8cc71).
constexpr ImplementationID kTBUIVersionsPanelTableEventHanderImpl{0x146c74};
constexpr PMIID IID_ITBUIVERSIONSTABLECLICK{0x8cc15};
constexpr PMIID IID_ITBUIVERSIONSSORTCHANGE{0x146c09};
constexpr MessageID kTBUIVersionsTableClickMessage{0x8cc71};
constexpr MessageID kTBUIVersionsTableDoubleClickMessage{0x8cc72};
// The versions feature's sprites for other tables, on the utility boss (numbers of our choosing).
constexpr PMIID IID_ITBUIVERSIONSSPRITES{0x146ef4};
constexpr ImplementationID kTBUIVersionsSpritesImpl{0x146ef4};
// The versions table's tip.
constexpr ImplementationID kTBUIVersionsPanelToolTipImpl{0x146cb6};
// The versions set-up dialog's groups table: its rows' renderer and its mouse handling (a
// click told as kTBUIVersionsTableClickMessage, a double click as the double-click message,
// on IID_ITBUITABLECLICK).
constexpr ImplementationID kTBUIVersionsGroupRowRendererImpl{0x146ce2};
constexpr ImplementationID kTBUIVersionsGroupTableEventHanderImpl{0x146ce1};
// The versions set-up dialog (450) and its groups table (bosses of our choosing).
constexpr ClassID kTBUIVersionsDialogBoss{0x146ed0};
constexpr ClassID kTBUIVersionsGroupTableWidgetBoss{0x146ed1};
constexpr ImplementationID kTBUIVersionsDialogControllerImpl{0x146c76};
constexpr ImplementationID kTBUIVersionsDialogObserverImpl{0x146cb5};
// The versions panel's menu and the boss of its actions (number of our choosing).
constexpr ClassID kTBUIVersionsPanelActionBoss{0x146ed2};
constexpr const char* kTBUIVersionsPanelFlyoutMenuPath = "TBUIVersionsPanelMenu";
// The versions' script (522) and group (532) dialogs (numbers of our choosing where the
// system's are taken).
constexpr ClassID kTBUIVersionsEditScriptDialogBoss{0x146ed3};
constexpr ClassID kTBUIVersionsEditGroupDialogBoss{0x146ed4};
constexpr ImplementationID kTBUIVersionsEditScriptDialogControllerImpl{0x146ed5};
constexpr ImplementationID kTBUIVersionsEditGroupDialogControllerImpl{0x146ce4};
// The versions set-up dialog's field menu: the button, the pop-up and its parts, the
// pop-up's dynamic item (numbers of our choosing for the bosses and the item).
constexpr ImplementationID kTBUIVersionsPrefsWidgetEventHandlerImpl{0x146cbb};
constexpr ImplementationID kTBUIVersionsPrefsActionComponentImpl{0x146cbc};
constexpr ImplementationID kTBUIVersionsPrefsDynamicFieldMenuImpl{0x146cbd};
constexpr ImplementationID kTBUIVersionsPrefsMenuUtilsImpl{0x146cbe};
constexpr ClassID kTBUIVersionsPrefsFieldButtonWidgetBoss{0x146ed6};
constexpr ClassID kTBUIVersionsPrefsFieldMenuBoss{0x146ed7};
constexpr ActionID kTBUIVersionsPrefsFieldMenuAction{0x146ed8};
constexpr const char* kTBUIVersionsPrefsFieldMenuPath = "0x53500kTBUIVersionPrefsFieldMenuPath";
// The versions move dialog (508; its boss of our choosing).
constexpr ClassID kTBUIVersionsMoveDialogBoss{0x146eda};
constexpr ImplementationID kTBUIVersionsMoveDialogObserverImpl{0x146cbf};
constexpr ImplementationID kTBUIVersionsMoveDialogControllerImpl{0x146cc0};
// The output versions dialog (455; its boss of our choosing).
constexpr ClassID kTBUIOutputVersionsDialogBoss{0x146edb};
constexpr ImplementationID kTBUIOutputVersionsDialogControllerImpl{0x146c77};
constexpr ImplementationID kTBUIOutputVersionsDialogObserverImpl{0x146c78};
// What the versions panel's sprites and errors table tell on the table's subject: a preview's
// frame deleted, restored or selected (protocol 0x535d6), an action of the panel done
// (0x535d4), both as change 0x8cc07; an action button of an error row hit (0x535c7, change
// 0x8cc71, before the row's click).
constexpr PMIID IID_ITBUIVERSIONSPREVIEWCHANGE{0x535d6};
constexpr PMIID IID_ITBUIVERSIONSACTIONCHANGE{0x535d4};
constexpr MessageID kTBUIVersionsPanelChangedMessage{0x8cc07};
constexpr PMIID IID_ITBUIVERSIONSERRORBUTTON{0x535c7};
// The errors table's row renderer and mouse handling.
constexpr ImplementationID kTBUIVersionsErrorsPanelTableRowRendererImpl{0x146cb2};
constexpr ImplementationID kTBUIVersionsErrorsPanelTableEventHanderImpl{0x146cb1};
// The version selection dialog (507): its object and its table of versions (numbers of our
// choosing), its controller, observer, the table's renderer and mouse handling, and its two
// radio buttons.
constexpr ClassID kTBUIVersionsSelectionDialogBoss{0x146e50};       // number of our choosing
constexpr ClassID kTBUIVersionsSelectionTableWidgetBoss{0x146e51};  // number of our choosing
constexpr ImplementationID kTBUIVersionsSelectionDialogObserverImpl{0x146cb7};
constexpr ImplementationID kTBUIVersionsSelectionDialogControllerImpl{0x146cb8};
constexpr ImplementationID kTBUIVersionsSelectionTableRowRendererImpl{0x146cb9};
constexpr ImplementationID kTBUIVersionsSelectionTableEventHandlerImpl{0x146cba};
constexpr WidgetID kTBUIVersionsSelectionTableWidgetID{0x8cc02};
constexpr WidgetID kTBUIVersionsSelectionCopyToWidgetID{0xa4291};
constexpr WidgetID kTBUIVersionsSelectionMoveToWidgetID{0xa4292};
// The dialogs over a data source, its panels and the workspace (numbers of our choosing): the
// information dialog of the selected data source (362), the settings of a panel's data source
// (368), the selection view (344), the workspace overview (352), the new data source panel
// dialog (260) and a panel's options (366); their controllers, observers and widgets.
constexpr ClassID kTBUIDataSourceInformationDialogBoss{0x147a00};
constexpr ClassID kTBUIDataSourceSettingsDialogBoss{0x147a01};
constexpr ClassID kTBUISelectionViewDialogBoss{0x147a02};
constexpr ClassID kTBUIWorkspaceOverviewDialogBoss{0x147a03};
constexpr ClassID kTBUINewDataSourcePanelDialogBoss{0x147a04};
constexpr ClassID kTBUIPanelOptionsDialogBoss{0x147a05};
constexpr ImplementationID kTBUIDataSourceInformationDialogControllerImpl{0x147a10};
constexpr ImplementationID kTBUIDataSourceSettingsDialogControllerImpl{0x147a11};
constexpr ImplementationID kTBUISelectionViewDialogControllerImpl{0x147a12};
constexpr ImplementationID kTBUIWorkspaceOverviewDialogControllerImpl{0x147a13};
constexpr ImplementationID kTBUIWorkspaceOverviewDialogObserverImpl{0x147a14};
constexpr ImplementationID kTBUINewDataSourcePanelDialogControllerImpl{0x147a15};
constexpr ImplementationID kTBUIPanelOptionsDialogControllerImpl{0x147a16};
constexpr ImplementationID kTBUIDataSourceSettingsDialogObserverImpl{0x147a17};
constexpr WidgetID kTBUIDataSourceInfoNameWidgetID{0x147a20};
constexpr WidgetID kTBUIDataSourceInfoKindWidgetID{0x147a21};
constexpr WidgetID kTBUIDataSourceInfoSpecifierWidgetID{0x147a22};
constexpr WidgetID kTBUIDataSourceInfoKeysWidgetID{0x147a23};
constexpr WidgetID kTBUIDataSourceInfoRecordsWidgetID{0x147a24};
constexpr WidgetID kTBUIDataSourceInfoPanelsWidgetID{0x147a25};
constexpr WidgetID kTBUIDataSourceInfoSynchronisedWidgetID{0x147a26};
constexpr WidgetID kTBUIDataSourceInfoFieldsWidgetID{0x147a27};
constexpr WidgetID kTBUIDataSourceSettingsNameWidgetID{0x147a30};
constexpr WidgetID kTBUIDataSourceSettingsRulesWidgetID{0x147a31};
constexpr WidgetID kTBUIDataSourceSettingsLatestImagesWidgetID{0x147a32};
constexpr WidgetID kTBUIDataSourceSettingsPreventDownloadWidgetID{0x147a33};
constexpr WidgetID kTBUIDataSourceSettingsDeleteGoneWidgetID{0x147a34};
constexpr WidgetID kTBUIDataSourceSettingsTableStructureWidgetID{0x147a35};
constexpr WidgetID kTBUISelectionViewNameWidgetID{0x147a40};
constexpr WidgetID kTBUISelectionViewCountWidgetID{0x147a41};
constexpr WidgetID kTBUISelectionViewRecordsWidgetID{0x147a42};
constexpr WidgetID kTBUIWorkspaceOverviewFolderWidgetID{0x147a50};
constexpr WidgetID kTBUIWorkspaceOverviewSourcesWidgetID{0x147a51};
constexpr WidgetID kTBUIWorkspaceOverviewInformationWidgetID{0x147a52};
constexpr WidgetID kTBUINewDataSourcePanelSourceWidgetID{0x147a60};
constexpr WidgetID kTBUINewDataSourcePanelNameWidgetID{0x147a61};
constexpr WidgetID kTBUIPanelOptionsNameWidgetID{0x147a70};
constexpr WidgetID kTBUIPanelOptionsShownWidgetID{0x147a71};
constexpr WidgetID kTBUIPanelOptionsLockWidgetID{0x147a72};
