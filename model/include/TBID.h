#pragma once
// The model plug-in's numbers, one named constant each, grouped by ID space. The same
// number often appears in several spaces (0x5359D is an implementation here and a boss
// class elsewhere); the strong types keep them apart.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

// Plug-in.
constexpr PluginID kTBPluginID{0x53500};  // the model plug-in; also the prefix of its string keys

// Interfaces.
constexpr PMIID IID_ITBPROJECTMANAGER{0x53556};           // the project manager, on the session workspace; also its change protocol
constexpr PMIID IID_ITBFILEUTILS{0x5355E};                // the file-system service, on the utility boss
constexpr PMIID IID_ITBDEBUGUTILS{0x53540};               // the debug log, on the utility boss
constexpr PMIID IID_ITBERRORUTILS{0x53569};               // error-code texts, on the utility boss
constexpr PMIID IID_ITBPASTEWARNING{0x191700};            // the paste warning of tagged content, on the utility boss
constexpr PMIID IID_ITBXMLOBJECTSTREAMS{0x191701};        // objects as XML documents on streams, on the utility boss
constexpr PMIID IID_ITBREFCOUNTEDOBJECTHOLDER{0x535C8};   // one reference-counted object carried by a host object
constexpr PMIID IID_ITBTAGBOUNDSATTRDATA{0x5350F};        // the field-marker attribute's data
constexpr PMIID IID_ITBTABULARFIELDIDS{0x535D8};          // the tabular cell a field specifier marker names
constexpr PMIID IID_ITBUTILS{0x5355D};                    // the general utility service, on the utility boss
constexpr PMIID IID_ITBIDLEPROCESSLIST{0x53522};          // the queue of idle processes, on the generic idler's boss
constexpr PMIID IID_ITBPANELUPDATEPROTOCOL{0x146C08};     // protocol on the workspace subject: the panels must refresh
constexpr PMIID IID_ITBPANELSELECTIONPROTOCOL{0x535D7};   // protocol on the workspace subject: a panel's selection is final (kTBFinaliseSelectionCmdBoss)
constexpr PMIID IID_ITBPREFERENCES{0x5351B};              // the application preferences, on the session workspace and set-preferences commands
constexpr PMIID IID_ITBCOMMANDS{0x5353D};                 // the command factory, on the utility boss
constexpr PMIID IID_ITBTEXTUTILS{0x53542};                // the text utilities service, on the utility boss
constexpr PMIID IID_ITBTEXTMARKERS{0x53508};              // the field marker service, on the utility boss
constexpr PMIID IID_ITBTEXTCOMMANDHOOKS{0x191762};        // suspending the field markers' text command hooks, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBRECORDMARKERFACADE{0x53597};        // the record marker service, on the utility boss
constexpr PMIID IID_ITBRECORDMARKERATTRDATA{0x53596};      // the record-marker attribute's data
constexpr PMIID IID_ITBTAGUTILS{0x5354A};                 // the tag toolbox, on the utility boss
constexpr PMIID IID_ITBTAGPROCESSORFACTORY{0x191740};     // the tag processor maker, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBDOCUMENTRUNS{0x191742};            // the tag processors' document runs, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBBOOKRUNS{0x191744};                // the tag processors' book runs, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBSPACEUSAGEREPORT{0x1917C4};        // the space usage report of a document, on the utility boss (number of our choosing)
constexpr ImplementationID kTBSpaceUsageReportImpl{0x1917C4};
constexpr PMIID IID_ITBCUSTOMERSPACEANALYSIS{0x1917D9};   // the customer space reports and notice extents, on the utility boss (number of our choosing)
constexpr ImplementationID kTBCustomerSpaceAnalysisImpl{0x1917D9};
constexpr PMIID IID_ITBTEMPLATEIMPORT{0x1917E0};             // filling and refreshing template frames, on the utility boss (number of our choosing)
constexpr ImplementationID kTBTemplateImportImpl{0x1917E0};
constexpr PMIID IID_ITBBOOKUTILS{0x535B4};                // opening, saving and closing chapters of books, on the utility boss
constexpr PMIID IID_ITBBOOKUPDATERULESETS{0x535D2};       // IIntData on a book: its update re-applies rule sets and rules (non-zero)
constexpr PMIID IID_ITBLIBRARYUTILS{0x53541};             // object libraries and their assets, on the utility boss
constexpr PMIID IID_ITBRECORDLIST{0x53513};               // a list of records, on projects and record commands
constexpr PMIID IID_ITBPLACEFIELDCMDDATA{0x5351E};        // the data of the place-field command
constexpr PMIID IID_ITBSETPAGEITEMDATACMDDATA{0x53524};   // the data of the set-page-item-data command
constexpr PMIID IID_ITBPLACEDCOUNTCMDDATA{0x53527};       // the entries of the placed-count commands
constexpr PMIID IID_ITBSETPAGEITEMERRORCMDDATA{0x5352C};  // the error flag of the set-page-item commands
constexpr PMIID IID_ITBPROJECT{0x53514};                 // a data source (project), on the project boss
constexpr PMIID IID_ITBUIDATAPROVIDER{0x8CC0F};          // the user-interface side of a data provider, on the project boss
constexpr PMIID IID_ITBEXTERNALDATAMANAGER{0x535CF};     // the sources of a combined data source, on its project
constexpr PMIID IID_ITBPRIMARYSOURCERECORDLIST{0x535D0};  // a combined project's records gathered from all its sources, which its rows point into
constexpr PMIID IID_ITBDSV{0x53565};                      // a data source view: initialising it, on the view
constexpr PMIID IID_ITBDSVDATA{0x5353F};                  // the name of the project a view shows, on the view
constexpr PMIID IID_ITBDSVUTILS{0x53529};                 // the facade of a view's behaviour, on the view
constexpr PMIID IID_ITBDSVBOSSLIST{0x53555};              // the list of every data source view, on the workspace
constexpr PMIID IID_ITBDSVBOSSID{0x53564};                // the class of a project's views, on the project boss
constexpr PMIID IID_ITBDSVCACHE{0x5351C};                 // the row cache of a view, on the view
constexpr PMIID IID_ITBDSVBLACKBOX{0x5359D};              // packing a view onto a page item and unpacking it, on the view
constexpr PMIID IID_ITBDSVRECORDSET{0x5359E};             // the record sets that restrict a view and populate it, on the view
constexpr PMIID IID_ITBDSVRECORDORGANIZER{0x5354D};       // sorts and groups a view's panel rows, on the view
constexpr PMIID IID_ITBDSVSEARCHRESULTS{0x53592};         // the quick search of a view and its hits, on the view
constexpr PMIID IID_ITBDSVLOCKSTATE{0x535AD};             // a view's lock flag as XML and as a copyable value, on the view
constexpr PMIID IID_ITBDSVCONFIGURATIONVIEWCACHE{0x535B2};  // the panel state kept across loading a preset, on the view; also its change protocol
constexpr PMIID IID_ITBDISPLAYTAGSDATA{0x53504};          // how field markers are shown, on a document workspace and the set-tags-viewing command
constexpr PMIID IID_ITBPAGEITEMDATA{0x53523};             // the system's data on a tagged page item
constexpr PMIID IID_ITBXMLPARSER{0x53547};               // an XML document reader and writer, on the parser boss
constexpr PMIID IID_ITBDOCOBSERVER{0x5350E};              // the document observer, on every document; also the ID it attaches under
constexpr PMIID IID_ITBDOCUMENTLISTOBSERVER{0x53559};     // the document-list observer, on the session
constexpr PMIID IID_ITBCOMMANDINTERCEPTOR{0x5355A};       // the document command interceptor, on the session
constexpr PMIID IID_ITBVERSIONDATA{0x535CD};              // a document's version data, on every document
constexpr PMIID IID_ITBRULESETFACADE{0x5359C};            // the formatting-rule facade, on every story
constexpr PMIID IID_ITBAPPLIEDRULESET{0x535A2};           // the name of the rule set applied to a story, on every story
constexpr PMIID IID_ITBRULEFACADE{0x535A5};               // the formatting rule applied to a page item, on page items
constexpr PMIID IID_ITBTABLEMODELOBSERVER{0x53558};       // the table model observer, on every table; also the ID it attaches under
constexpr PMIID IID_ITBPREFERENCEMANAGER{0x53561};      // the scoped settings store, on the session workspace
constexpr PMIID IID_ITBDATAPROVIDER{0x53502};           // a data provider object: options, data access
constexpr PMIID IID_ITBBASE64UTILS{0x535B0};            // base64 encoding and decoding, on the utility boss
constexpr PMIID IID_ITBTABLEUTILS{0x53503};              // the table utilities service, on the utility boss
constexpr PMIID IID_ITBVERTICALTABLEMERGE{0x5358B};      // the vertical merge of table areas, on the utility boss
constexpr PMIID IID_ITBTABLEATTRIBUTEUTILS{0x535B5};     // the row, column and cell options kept as text attributes, on the utility boss
constexpr PMIID IID_ITBTABLEATTRSUITE{0x53549};          // the table-attribute character in the text selection, a suite of the active selection
constexpr PMIID IID_ITBTABLEPOPULATIONDATA{0x5356F};     // how a table is populated: its label's settings, on tables and their own objects
constexpr PMIID IID_ITBSECURITYSETTINGS{0x535AE};        // the keys of data sources, on the session
constexpr PMIID IID_ITBWSTRINGLISTDATA{0x535A1};         // a list of wide strings carried by a command
constexpr PMIID IID_ITBOBJECTREGISTRY{0x191542};         // the registry of live objects, on the session (number of our choosing)
constexpr PMIID IID_ITBBUILDINFO{0x1915C4};              // the plug-in's version, on the utility boss (number of our choosing; 0x535C4 is the barcode utilities)
constexpr PMIID IID_ITBREPORTS{0x1915D1};                // the reports service, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBTABLEROWUTILS{0x1915D3};          // opening a record row's fields in a panel table, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBMETRICS{0x19150F};                // the profiling timers, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBCLASSFACTORY{0x53509};            // the class factory of the plug-ins' own objects, on the utility boss
constexpr PMIID IID_ITBIMAGEURLCACHING{0x5356B};         // the image URL cache: URL image fields downloaded into a cache, on the utility boss
constexpr PMIID IID_ITBIMAGEFIELDIMPORT{0x535BC};         // placing a field's picture into a frame, on the utility boss
constexpr PMIID IID_ITBBASE64IMAGEIMPORT{0x535DC};       // images held as base64 in a field's content, on the utility boss
constexpr PMIID IID_ITBBARCODEUTILS{0x535C4};             // barcode frames, on the utility boss
constexpr PMIID IID_ITBGRAPHICUTILS{0x191760};            // graphic frames, their links and swatches, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBSPLINEPOPULATIONDATA{0x1915E7};     // a form field's population settings as text (number of our choosing)
constexpr PMIID IID_ITBLAYOUTDEBUGUTILS{0x1915E8};         // debug drawings on layout, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBLAYOUTUTILS{0x535AF};              // page-item walks, pages, layers and strokes, on the utility boss
constexpr PMIID IID_ITBTRANSFORMFACADE{0x535DA};          // moving and scaling page items by command, on the utility boss
constexpr PMIID IID_ITBGEOMETRYFACADE{0x535DB};           // resizing page items by command, on the utility boss
constexpr PMIID IID_ITBURLACCESS{0x5356A};                // the HTTP and HTTPS client, on the utility boss and on objects that aggregate it
constexpr PMIID IID_ITBCOOKIELIST{0x535B7};               // the cookies kept between the requests of the object that carries it
constexpr PMIID IID_ITBNOFOLLOWREDIRECTS{0x535C5};        // its presence beside the HTTP client switches off following redirects
constexpr PMIID IID_ITBFILESPIDER{0x1915F5};              // collecting the files below a folder (number of our choosing)
constexpr PMIID IID_ITBALLOWSINGLEINSTANCEDATA{0x5355C};   // the allow-single-instance flag of a table row option attribute
constexpr PMIID IID_ITBMERGECELLSCELLATTRIB{0x5353C};     // the merge option of a cell's merge option attributes
constexpr PMIID IID_ITBPRODUCTGROUPWRAPPERFACTORY{0x53567};  // builds product/group wrapper trees, on projects
constexpr PMIID IID_ITBPAGELEVELFORMATTINGDATA{0x5358C};  // a page's page-level price formatting overrides
constexpr PMIID IID_ITBSNIPPETIMPORTCONTEXT{0x5358D};  // places snippets and imports files into a working document
constexpr PMIID IID_ITBSHOWNEWVIEWDATA{0x53563};         // IBoolData of the new-view command: the user interface opens a panel on the new view
constexpr PMIID IID_ITBTEMPLATESECONDSTRINGDATA{0x535AB};  // IStringData of the new-from-template command: its second string
constexpr PMIID IID_ITBTEMPLATETHIRDSTRINGDATA{0x535AC};   // IStringData of the new-from-template command: its third string
constexpr PMIID IID_ITBPANELUTILS{0x53543};               // a panel's view and the objects behind it, on the panel
constexpr PMIID IID_ITBTABLECONTROLLERACCESS{0x5354F};    // finds the table controller of the object that carries it
constexpr PMIID IID_ITBTABLECONTROLLER{0x53500};          // the panel table of a view: size and selection, on the view
constexpr PMIID IID_ITBDSVFIELDVIEWLIST{0x53505};         // the columns of a view, on the view and the dirty-field-view-list command
constexpr PMIID IID_ITBDSVFILTER{0x5350B};                // a filter: the view's current one, a named filter object, a filter command's
constexpr PMIID IID_ITBDSVFILTERLIST{0x53510};            // the named filters of a view, on the view
constexpr PMIID IID_ITBDSVFILTERCREATOR{0x53511};         // the settings that make filters from values, on the view and its command
constexpr PMIID IID_ITBDSVSORTOPTIONS{0x53517};           // the sort criteria of a view, on the view and the set-sort command
constexpr PMIID IID_ITBDSVADVANCEDFILTEROPTIONS{0x53518}; // the status filters of a view, on the view and its command
constexpr PMIID IID_ITBDSVGROUPOPTIONS{0x53530};          // the group criteria of a view, on the view and the set-group command
constexpr PMIID IID_ITBXPATHUTILS{0x535A7};               // XPath over XML content, on the utility boss when the XML data provider is installed
constexpr PMIID IID_ITBREGEXUTILS{0x53560};               // the regular-expression service, on the utility boss
constexpr PMIID IID_ITBCOMMANDLANGUAGE{0x191766};         // parsers of the field command language for one task each, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBLOGICUTILS{0x1915C5};              // the "@@if" logic and Lua code of story ranges, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBDSVUTILITIES{0x53562};             // the views service, on the utility boss
constexpr PMIID IID_ITBUSERDATAPROVIDERDATA{0x53570};    // the named parameters of a data source, on the project
constexpr PMIID IID_ITBRECORDLISTORGANIZER{0x5357F};     // sorts and groups the record list on the same object
constexpr PMIID IID_ITBFIELDFORMATLIST{0x5351F};           // the catalogue of numeric formats, on the session workspace
constexpr PMIID IID_ITBRECORDSETSCMDDATA{0x535A6};        // the record sets carried by the set-record-sets command
constexpr PMIID IID_ITBRECORDSETSPERSISTDATA{0x53598};    // the record sets a page item was populated from (persistent)
constexpr PMIID IID_ITBFIELDDEFINITIONLIST{0x53515};      // the ordered field definitions, on projects and record-list bosses
constexpr PMIID IID_ITBTEXTTAGCOLLECTION{0x53548};        // the project's text tags ("Tags.xml"), on the project boss
constexpr PMIID IID_ITBTEXTSTYLER{0x53545};               // the text styler: style codes of field content, on the utility boss and its own boss
constexpr PMIID IID_ITBHTMLTEXTUTILS{0x191764};           // HTML field content read by the HTML text parser, on the utility boss (number of our choosing)
constexpr PMIID IID_ITBPAGINATIONOPTIONS{0x53533};        // the project's pagination options ("Pagination.xml"), on the project boss
constexpr PMIID IID_ITBDYNAMICDATA{0x53594};              // the dynamic-data configuration, on the project boss
constexpr PMIID IID_ITBPROJECTHIGHLEVEL{0x53568};         // the project operations menus, commands and scripts call as one step, on the project boss
constexpr PMIID IID_ITBPROJECTUTILS{0x5352A};             // project-level operations (field definition files), on the project boss
constexpr PMIID IID_ITBRULEPERSISTDATA{0x53599};          // the formatting-rule data stored on a rule box
constexpr PMIID IID_ITBFORMATTINGRULESMGR{0x5359F};       // the formatting rules manager, on the document
constexpr PMIID IID_ITBSCRIPTINGMODULEUTILS{0xA4203};      // the companion scripting module's utilities, on the utility boss when it is installed
constexpr PMIID IID_ITBFORMATTINGRULESUTILS{0x535B3};     // finding the formatting rule around a text range or page item, on the utility boss
constexpr PMIID IID_ITBRULESETUTILS{0x535BA};             // the rule set applied to a text frame's story, on the utility boss
constexpr PMIID IID_ITBPAGINATIONPAGEITEMATTRIBUTES{
    0x92100};  // the companion pagination module's attributes, on page items when it is installed
constexpr PMIID IID_ITBPAGINATIONUTILS{
    0x9210D};  // the companion pagination module's utilities, on the utility boss when it is installed
constexpr PMIID IID_ITBPAGINATIONHELPERUTILS{
    0x9210C};  // the companion pagination module's run helper maker, on the utility boss when it is installed
// The pagination module's command that gives its listed items copies of its attributes
// (ITBPaginationPageItemAttributes on the command); there only when the module is installed.
constexpr ClassID kTBPaginationAttributesCmdBoss{0x92102};
constexpr PMIID IID_ITBRELATIONALMODULE{0xFA712};  // SQL over data sources, on the relational module's object
// The doors of the Lua integration and pagination for the subsystems below them (numbers of
// our choosing, the wrapper utilities' aside).
constexpr PMIID IID_ITBLUARUNS{0x1917A0};                  // Lua runs for lower subsystems, on the utility boss
constexpr PMIID IID_ITBLUASCRIPTOPTIONS{0x1917A2};         // a data source's script options, on the project boss
constexpr PMIID IID_ITBLUACACHE{0x535C2};  // the Lua modules a data source's scripts require, on the project boss
constexpr PMIID IID_ITBPRODUCTPOPULATION{0x1917A4};        // text and items filled from products, on the utility boss
constexpr PMIID IID_ITBPRODUCTGROUPWRAPPERUTILS{0x535D1};  // searches over wrapper trees, on the utility boss

constexpr PMIID IID_ITBSELECTIONSUITE{0x53507};  // operations on the active selection (abstract and concrete suites)
constexpr PMIID IID_ITBAUTOPICKUP{0x5354C};      // picking untagged text up into fields
constexpr PMIID IID_ITBUPDATESUITE{0x53525};     // updates of the active selection from the data and back (abstract and concrete suites)
constexpr PMIID IID_ITBGENERICTAGPROCESSORSUITE{0x5353E};  // tag processors run over the active selection (abstract and concrete suites)
constexpr PMIID IID_ITBCELLSELECTIONPICKUP{0x5356D};  // picking selected table cells up into records, on its own object
constexpr PMIID IID_ITBAUTOPICKUPDATA{0x5354B};  // a document's last auto pickup settings (also the set command's data)

// The utility service's families whose work lies in later subsystems, each on the utility
// boss, reached by the general utility service and the subsystems below them.
constexpr PMIID IID_ITBTAGPROCESSORRUNS{0x191720};      // tag processor runs over documents, items, ranges and cells
constexpr PMIID IID_ITBDOCUMENTUPDATEPASSES{0x191721};  // the passes of a whole document's update from the data
constexpr PMIID IID_ITBDOCUMENTFIELDUTILS{0x191722};    // the field state of documents: names, selections, write-back
constexpr PMIID IID_ITBFIELDCOMMANDS{0x191723};         // the utility service's entry points into the command language
constexpr PMIID IID_ITBHTMLTEXTPARSING{0x191724};       // HTML field content cleaned up, HTML tables measured
constexpr PMIID IID_ITBGRAPHICFRAMEUTILS{0x191725};     // frames' content and image paths, aspect ratios, Data Matrix
constexpr PMIID IID_ITBDSVPACKAGEREADER{0x191726};      // the data source named by a page item's view package
constexpr PMIID IID_ITBLUASCRIPTLOADER{0x191728};       // Lua script files read into text
constexpr PMIID IID_ITBCOMPUTEDFIELDIMAGE{0x191729};    // a field's image placed inline with its computing command

// Services of later subsystems that earlier ones call, each on the utility boss (numbers of
// our choosing).
constexpr PMIID IID_ITBUPDATERULESETS{0x191780};      // re-applying the rule sets of stories
constexpr PMIID IID_ITBSYNCWITHDOCUMENT{0x191782};    // checking a document's placed fields against the data
constexpr PMIID IID_ITBSCRIPTLABELUPDATE{0x191784};   // writing page-item geometry named by script labels into records
constexpr PMIID IID_ITBFOREIGNLINKMIGRATION{0x191786};  // taking over the other vendor's catalogue links in a document
constexpr PMIID IID_ITBTABLEFILL{0x191788};           // filling a table down from template rows
constexpr PMIID IID_ITBTABLEATTRTEXTGUARD{0x19178A};  // suspending the table attributes' text command guard
constexpr PMIID IID_ITBCUSTOMERSPECIFICUTILS{0x19178C};  // image fields placed as inline graphics
constexpr PMIID IID_ITBCUSTOMERTABLEPICKUP{0x19178E};    // the customer table pickups
constexpr PMIID IID_ITBCUSTOMRELINK{0x191790};           // the passes of the custom relink
constexpr PMIID IID_ITBHYPERLINKUTILS{0x191792};         // hyperlink destinations made from link texts

// Boss classes.
constexpr ClassID kTBAutoPickupBoss{0x53591};          // the standard auto pickup, made for each pickup run
constexpr ClassID kTBKestrelbyAutoPickupBoss{0x53592};  // the customer auto pickup, chosen by the setting UseKestrelbyAutoPickup
constexpr ClassID kTBCellSelectionPickupBoss{0x535A3};  // the cell-selection pickup, made for each pickup run
constexpr ClassID kTBRelationalModuleBoss{0xFA712};    // the companion relational module's object, when it is installed
constexpr ClassID kTBTagBoundsAttrBoss{0x5351D};       // the field-marker text attribute of every marker character
constexpr ClassID kTBRecordMarkerAttrBoss{0x535B4};     // the record-marker text attribute of every record marker character
// The text attributes that hold the row, column and cell options of a table, one class per
// option, on one attribute character per cell: every class from the first to the last.
constexpr ClassID kTBFirstTableAttrBoss{0x53597};
constexpr ClassID kTBSetPageLevelFormattingCmdBoss{0x535B0};  // sets pages' page-level formatting overrides
constexpr ClassID kTBLastTableAttrBoss{0x535B1};
constexpr ClassID kTBRowPopulateWithAttrBoss{0x53597};         // row: populated with a record, a group or a related record
constexpr ClassID kTBRowTypeAttrBoss{0x53598};                 // row: header, footer or body
constexpr ClassID kTBRowGroupNameAttrBoss{0x53599};            // row: the group it repeats for
constexpr ClassID kTBRowAllowSingleInstanceAttrBoss{0x5359B};  // row: whether a group of one record keeps it
constexpr ClassID kTBColumnWidthAttrBoss{0x5359C};             // column: how its width is found
constexpr ClassID kTBColumnDeleteAttrBoss{0x5359D};            // column: when it is removed after population
constexpr ClassID kTBCellHorizMergeAttrBoss{0x5359E};          // cell: merging with the cell beside it
constexpr ClassID kTBCellVertMergeAttrBoss{0x5359F};           // cell: merging with the cell below it
constexpr ClassID kTBCellStyleFieldNameAttrBoss{0x535A2};      // cell: the field whose content styles it
constexpr ClassID kTBRowDeleteAttrBoss{0x535A4};               // row: when it is removed after population
constexpr ClassID kTBColumnAlignAttrBoss{0x535AD};             // column: whether block alignment treats it
constexpr ClassID kTBColumnMinWidthAttrBoss{0x535AE};          // column: its least width, in points
constexpr ClassID kTBColumnMaxWidthAttrBoss{0x535AF};          // column: its greatest width, in points
constexpr ClassID kTBColumnWidthFieldNameAttrBoss{0x535B1};    // column: the field that gives its width
constexpr ClassID kTBErrorStringServiceBoss{0x19154A};  // the plug-in's error-string service and its provider (a number no other class uses: 0x53522 is the delete-filter command)
constexpr ClassID kTBFileSpiderBoss{0x1915F5};            // a file spider (number of our choosing)
constexpr ClassID kTBGenericIdlerBoss{0x53550};          // the generic idler and its queue of idle processes
constexpr ClassID kTBPanelUpdateIdlerBoss{0x53551};      // the idle task that refreshes the data source panels
constexpr ClassID kTBStartupShutdownBoss{0x535F7};       // the start-up/shut-down service and its provider
constexpr ClassID kTBLazyStartupShutdownBoss{0x19154B};  // the lazy start-up service (start-up scripts) and its provider
constexpr ClassID kTBSetPreferencesCmdBoss{0x5353D};              // the set-preferences command
constexpr ClassID kTBDiscardHistoryCmdBoss{0x5357B};              // the command that discards a document's undo history
constexpr ClassID kTBSetRecordsLibraryStatusCmdBoss{0x5353B};     // sets a status flag on records of a project
constexpr ClassID kTBIncrementPlacedCountCmdBoss{0x5355C};        // raises placed counts of fields
constexpr ClassID kTBDecrementPlacedCountCmdBoss{0x5355D};        // lowers placed counts of fields
constexpr ClassID kTBSetAutoPickupDataCmdBoss{0x53590};           // sets an object's auto-pickup data
constexpr ClassID kTBDeleteFieldMarkerCmdBoss{0x53542};           // deletes a field marker in a story
constexpr ClassID kTBCleanupStoryCmdBoss{0x53543};                // cleans up the field markers of a story range
constexpr ClassID kTBPlaceFieldCmdBoss{0x53544};                  // places a record field into text
constexpr ClassID kTBSetPageItemDataCmdBoss{0x53553};             // sets or clears a page item's tag data
constexpr ClassID kTBSetPageItemProjectNameCmdBoss{0x5357A};      // renames the data source of a page item's tag
constexpr ClassID kTBPreDeletePageItemCmdBoss{0x5355B};           // prepares page items for their deletion
constexpr ClassID kTBSetPageItemErrorCmdBoss{0x53564};            // sets a page item's error flag
constexpr ClassID kTBPostInsertRowsCmdBoss{0x53595};              // follows up rows inserted into a table
constexpr ClassID kTBSetTableScriptLabelCmdBoss{0x535E9};          // sets values under keys of tables' script labels (IStringListData: key, value, ...)
constexpr ClassID kTBSetTablePopulationDataCmdBoss{0x535AB};      // sets a table's population data
constexpr ClassID kTBTablePopulationDataBoss{0x535AA};           // a table's population data, in memory
constexpr ClassID kTBSetFormattingRulesDocDataCmdBoss{0x535BD};   // sets a document's formatting-rule data
constexpr ClassID kTBNewProjectCmdBoss{0x5350F};                  // opens a new data source in the workspace
constexpr ClassID kTBCloseProjectCmdBoss{0x5352B};                // closes a data source
constexpr ClassID kTBLoadProjectBossCmdBoss{0x5352F};             // opens a data source by name
constexpr ClassID kTBLoadProjectCmdBoss{0x53541};                 // loads an open data source's data
constexpr ClassID kTBSaveProjectCmdBoss{0x5357E};                 // saves a data source
constexpr ClassID kTBNewProjectFromTemplateCmdBoss{0x535A6};      // makes a data source from a template
constexpr ClassID kTBSynchroniseProjectCmdBoss{0x5352C};          // synchronises a data source with its provider
constexpr ClassID kTBPurgeDeletedCmdBoss{0x5350A};                // purges a data source's deleted records
constexpr ClassID kTBSetTBPaginationOptionsCmdBoss{0x53575};      // sets the pagination options
constexpr ClassID kTBCreateProjectStorageCmdBoss{0x535DF};        // creates a data source's storage (the save command's second class)
constexpr ClassID kTBDSVNewBossCmdBoss{0x53519};                  // makes a data source view
constexpr ClassID kTBDSVDeleteBossCmdBoss{0x53515};               // removes a data source view
constexpr ClassID kTBDSVCopyBossCmdBoss{0x5354D};                 // copies one data source view's settings onto another
constexpr ClassID kTBDSVUpdateCacheCmdBoss{0x53540};              // updates a data source view's cache
constexpr ClassID kTBDSVFlushCacheCmdBoss{0x5354C};               // empties a data source view's cache
constexpr ClassID kTBDSVSetPanelFileCmdBoss{0x53565};            // sets the file a data source view's panel shows
constexpr ClassID kTBDSVPopulateCmdBoss{0x5354E};                 // fills a data source view
constexpr ClassID kTBDSVSetLockCmdBoss{0x53561};                  // locks or unlocks a data source view
constexpr ClassID kTBDSVAdoptFieldDefinitionsCmdBoss{0x535B3};    // makes a data source view take its source's field definitions
constexpr ClassID kTBDSVLoadConfigurationCmdBoss{0x535DB};        // applies a named view preset to a data source view
constexpr ClassID kTBSetDSVPIDataCmdBoss{0x535D4};                // stores a data source view on page items
constexpr ClassID kTBSetTagsViewingPrefsCmdBoss{0x53510};        // sets how field markers are shown for an object
constexpr ClassID kTBXMLParserBoss{0x5358B};              // a parser object: one XML document read or written at a time
constexpr ClassID kTBDocWchResponderBoss{0x535F9};        // the document watch responder and its service provider
constexpr ClassID kTBProjectBoss{0x53514};                // a data source (project) open in the workspace
constexpr ClassID kTBCombinedProjectBoss{0x1915B0};       // a combined data source: a project boss with the Combined provider and its external data (number of our choosing)
constexpr ClassID kTBCusHttpLnkResourceServerAPIWrapperBoss{0x535EC};  // asset status of the "tbhttp"/"tbhttps" link schemes (IHTTPLinkResourceServerAPIWrapper)
constexpr ClassID kTBCusHttpLnkLinkResourceConnectionBoss{0x535ED};  // the anonymous connection of the "tbhttp"/"tbhttps" schemes
constexpr ClassID kTBCusHttpLnkLinkResourceHandlerBoss{0x535EE};  // handler and helper handler of the "tbhttp"/"tbhttps" schemes
constexpr ClassID kTBCusHttpLnkLinkResourceStateUpdaterBoss{0x535EF};  // state updaters of the "tbhttp"/"tbhttps" schemes
constexpr ClassID kTBCusHttpLnkLinkResourceFactoryBoss{0x191650};  // provider of the "tbhttp"/"tbhttps" schemes to the HTTP link subsystem
constexpr ClassID kTBDSVBoss{0x5352E};                    // a data source view
constexpr ClassID kTBFormattingRulesSetAppliedRuleSetCmdBoss{0x535C0};  // names the rule set applied to stories
constexpr ClassID kTBOverrideAndDeleteCmdBoss{0x535E0};          // hides master items on a page: overridden with no local item
constexpr ClassID kTBSplinePopulationDataBoss{0x1915E7};         // a form field's population settings, in memory (number of our choosing)
constexpr ClassID kTBAddOverrideCmdBoss{0x535E6};                // records local items of a page as overrides of master items
constexpr ClassID kTBDSVFilterBoss{0x53520};                      // a named filter of a view, in the view's database
constexpr ClassID kTBFinaliseSelectionCmdBoss{0x5353C};           // leaves the selection to one panel table, clearing the others'
constexpr ClassID kTBDSVSetSortOptionsCmdBoss{0x53533};           // sets a view's sort options
constexpr ClassID kTBDSVSetGroupOptionsCmdBoss{0x5356E};          // sets a view's group options
constexpr ClassID kTBDSVSetAdvancedFilterOptionsCmdBoss{0x53534}; // sets a view's status filters
constexpr ClassID kTBDSVApplyFilterCmdBoss{0x53539};              // sets (and applies) a view's current filter; also the change its observers hear
constexpr ClassID kTBDSVDeleteFilterCmdBoss{0x53522};             // deletes a named filter of a view
constexpr ClassID kTBDSVNewFilterCmdBoss{0x53521};                // adds a named filter to a view
constexpr ClassID kTBDSVUpdateFilterCmdBoss{0x53525};             // overwrites a named filter of a view
constexpr ClassID kTBSetDataFilterCreatorCmdBoss{0x53526};        // sets a view's filter creator settings
constexpr ClassID kTBDSVDirtyFieldViewListCmdBoss{0x53531};       // replaces a view's columns
constexpr ClassID kTBNewExampleFormatCmdBoss{0x53548};        // adds a user-defined numeric format to the workspace's format list
constexpr ClassID kTBSetRulePageItemDataCmdBoss{0x535D0};     // copies its rule data onto the rule data of each listed page item
constexpr ClassID kTBSetRecordSetsPIDataCmdBoss{0x535D1};     // stores record sets on page items through their rule facades
constexpr ClassID kTBDeleteRulePIDataCmdBoss{0x535D2};        // detaches page items from their rule: record sets, rule data and view go
constexpr ClassID kTBCopyRulePIDataCmdBoss{0x535D3};          // carries a page item's record sets, rule name and view onto other page items
constexpr ImplementationID kTBDeleteRulePIDataImpl{0x19150B};
constexpr ImplementationID kTBCopyRulePIDataImpl{0x19150C};
constexpr MessageID kTBRulePIDataDeletedMessage{0x535D2};     // on IID_IPAGEITEMCHANGE_PROTOCOL of a document workspace: page items lost their rule data
constexpr MessageID kTBRulePIDataCopiedMessage{0x535D3};      // on IID_IPAGEITEMCHANGE_PROTOCOL of a document workspace: page items took another's rule data
constexpr uint32 kTBRuleBlackBoxKey = 0x53500;                // the plug-in's block in a page item's black-box data (its packaged view)
constexpr ClassID kTBRecordListBoss{0x5357C};             // a free-standing record list with its field definitions
constexpr ClassID kTBRecordListObjectBoss{0x5353E};       // a free-standing record list alone (gathered records)
constexpr ClassID kTBSnippetImportContextBoss{0x535B2};   // a snippet import context, one per placement
constexpr ClassID kTBTextTagCollectionBoss{0x535DA};      // free-standing text tags (a view preset's, compared with the project's)
constexpr ClassID kTBTextStylerBoss{0x535D5};             // a text styler of its own, made fresh for one entity encoding or decoding
constexpr ClassID kTBPaginationOptionsBoss{0x5352D};      // free-standing pagination options (likewise)
constexpr ClassID kTBTextAttrScriptProviderBoss{0x191691};  // the script provider service of the text attributes' properties (number of our choosing)
constexpr ClassID kTBScriptProviderBoss{0x191620};        // the script provider service: the plug-in's script properties (number of our choosing)
constexpr ClassID kTBPanelImportFilterBoss{0x191640};  // the import provider of saved data source panel files (number of our choosing)
constexpr ClassID kTBTextCommandPreProcessBoss{0x191660};   // the field markers' text command pre-process and its provider (number of our choosing)
constexpr ClassID kTBTableAttrTextCommandPreProcessBoss{0x1916EB};  // the table attributes' text command pre-process and its provider (number of our choosing)
constexpr ClassID kTBTextCommandPostProcessBoss{0x191661};  // the field markers' text command post-process and its provider (number of our choosing)

// Services.
constexpr ServiceID kTBDataProviderService{0x8CF01};  // data providers, each a service provider boss

// Messages (change classes broadcast on subjects).
constexpr MessageID kTBPreferencesChangedMessage{0x5353D};  // on IID_ITBPREFERENCES of the workspace: the application preferences changed
constexpr MessageID kTBBeforeMergeCellsMessage{0x5350E};     // on the table protocol: cells are about to be merged
constexpr MessageID kTBBeforeTableCommandMessage{0x5350D};   // on the table protocol: host table command 0xB670 is about to run
constexpr MessageID kTBBeforeTableToTextMessage{0x53510};    // on the table protocol: the table is about to become text
constexpr MessageID kTBBeforeDeleteCellsMessage{0x5350C};    // on the table protocol: rows, columns or the whole table are about to go with their cells' text
constexpr MessageID kTBDeletedRecordsPurgedMessage{0x5350A};  // on IID_ITBPROJECTMANAGER: a project's deleted records were purged
constexpr MessageID kTBProjectSynchronisedMessage{0x5352C};   // on IID_ITBPROJECTMANAGER: a project was synchronised
constexpr MessageID kTBFieldDefinitionsAdoptedMessage{0x535A7};  // on IID_ITBPROJECTMANAGER: all views adopted the field definitions
constexpr MessageID kTBVersionDataRefreshedMessage{0x535E2};  // on IID_ITBVERSIONDATA of a document: its internal data was refreshed
constexpr MessageID kTBDSVFilterAddedMessage{0x53521};    // on IID_ITBDSVFILTERLIST of a view: a named filter was added
constexpr MessageID kTBDSVFilterUpdatedMessage{0x53525};  // on IID_ITBDSVFILTERLIST of a view: a named filter was overwritten
constexpr MessageID kTBDSVFilterDeletedMessage{0x53522};  // on IID_ITBDSVFILTERLIST of a view: a named filter was deleted
constexpr MessageID kTBDSVFilterAppliedMessage{0x53539};  // on IID_ITBDSVFILTER of a view: its current filter or status filters changed
constexpr MessageID kTBDSVViewRestoredMessage{0x1917B0};  // on IID_ITBDSVBOSSLIST of the workspace: undo or redo brought a view back; changedBy its UIDRef (number of our choosing)
constexpr MessageID kTBDSVViewRemovedMessage{0x1917B1};   // on IID_ITBDSVBOSSLIST of the workspace: undo or redo is about to take a view away; changedBy its UIDRef (number of our choosing)
constexpr MessageID kTBDSVFilterCreatorChangedMessage{0x53526};  // on IID_ITBDSVFILTERCREATOR of a view: its filter creator settings changed
constexpr MessageID kTBTagsViewingChangedMessage{0x53510};  // on IID_IPAGEITEMCHANGE_PROTOCOL of a document workspace: its field markers were shown or hidden
constexpr MessageID kTBPageItemDataChangedMessage{0x53553};  // on IID_IPAGEITEMCHANGE_PROTOCOL of a document workspace and IID_ITBPAGEITEMDATA of its document: a page item's tag data changed
constexpr MessageID kTBRecordSetsPIDataChangedMessage{0x535D1};  // on IID_IPAGEITEMCHANGE_PROTOCOL of a document workspace: page items got new record sets

// Implementations.
constexpr ImplementationID kTBProjectManagerImpl{0x535A4};          // ITBProjectManager
constexpr ImplementationID kTBFileUtilsImpl{0x53521};               // ITBFileUtils
constexpr ImplementationID kTBDebugUtilsImpl{0x53565};              // ITBDebugUtils
constexpr ImplementationID kTBErrorStringServiceImpl{0x53522};      // the plug-in's codes for the host's error strings
constexpr ImplementationID kTBErrorUtilsImpl{0x5359D};              // ITBErrorUtils
constexpr ImplementationID kTBRefCountedObjectHolderImpl{0x535C8};  // ITBRefCountedObjectHolder
constexpr ImplementationID kTBTagBoundsAttrDataImpl{0x53531};       // ITBTagBoundsAttrData (persistent)
constexpr ImplementationID kTBRecordMarkerAttrDataImpl{0x535AD};     // ITBRecordMarkerAttrData (persistent)
constexpr ImplementationID kETBRecordMarkerFacadeImpl{0x535AE};      // ITBRecordMarkerFacade on the utility boss
constexpr ImplementationID kTBTagBoundsAttrStateCopyImpl{0x191608};  // IAttrStateCopy: copies keep the error flag (number of our choosing)
constexpr ImplementationID kTBReportsImpl{0x535E6};                  // ITBReports
constexpr ImplementationID kTBLUARunsImpl{0x1917A1};                 // ITBLUARuns (number of our choosing)
constexpr ImplementationID kTBLUAScriptOptionsImpl{0x1917A3};        // ITBLUAScriptOptions (number of our choosing)
constexpr ImplementationID kTBLuaCacheImpl{0x1917B9};                // ITBLuaCache (number of our choosing)
constexpr ImplementationID kTBProductPopulationImpl{0x1917A5};       // ITBProductPopulation (number of our choosing)
constexpr ImplementationID kTBProductGroupWrapperUtilsImpl{0x191548};  // ITBProductGroupWrapperUtils
constexpr ImplementationID kTBTableRowUtilsImpl{0x1915D3};           // ITBTableRowUtils (number of our choosing)
constexpr ImplementationID kTBTagBoundsAttrReportImpl{0x191664};  // IAttrReport of the field-marker attribute (number of our choosing)
constexpr ImplementationID kTBMergeCellsCellAttribImpl{0x53508};        // ITBMergeCellsCellAttrib (persistent)
constexpr ImplementationID kTBMergeCellsAttrCompareImpl{0x5356A};       // IAttrCompare of the merge option attributes
constexpr ImplementationID kTBTableAttrBoolDataImpl{0x5350D};          // ITBAllowSingleInstanceData, a yes/no table attribute value (persistent)
constexpr ImplementationID kTBTableAttrRealDataImpl{0x1916E9};           // IRealNumberData of a table option attribute (persistent; number of our choosing)
constexpr ImplementationID kTBTableAttrReportImpl{0x1916EA};             // IAttrReport of the table option attributes (number of our choosing)
constexpr ImplementationID kTBTableColumnAttrReportImpl{0x53520};      // ITableAttrReport of the column option attributes
constexpr ImplementationID kTBTableAttrTextCommandPreProcessImpl{0x535FE};  // keeps text commands in front of table attribute characters
constexpr ImplementationID kTBTableAttrPreProcessProviderImpl{0x1916EC};     // its service provider (number of our choosing)
constexpr ImplementationID kTBTabularFieldIDsImpl{0x19153A};        // ITBTabularFieldIDs (persistent)
constexpr ImplementationID kTBUtilsImpl{0x535FF};                   // ITBUtils
constexpr ImplementationID kTBGenericIdlerImpl{0x53575};                    // IIdleTask: runs one idle process per idle call
constexpr ImplementationID kTBIdleProcessListImpl{0x53576};                 // ITBIdleProcessList
constexpr ImplementationID kTBPanelUtilsImpl{0x53567};                      // ITBPanelUtils of a data source panel
constexpr ImplementationID kTBTableControllerAccessImpl{0x535F0};           // ITBTableControllerAccess through the panel utilities
constexpr ImplementationID kTBGenericTableControllerAccessImpl{0x535F1};    // ITBTableControllerAccess on an object with a controller
constexpr ImplementationID kTBPanelUpdateIdlerImpl{0x53577};                // IIdleTask: refreshes the data source panels once
constexpr ImplementationID kTBStartupShutdownServiceProviderImpl{0x535F6};  // announces the start-up/shut-down service
constexpr ImplementationID kTBStartupShutdownServiceImpl{0x535F7};          // IStartupShutdownService of the plug-in
constexpr ImplementationID kTBLazyStartupShutdownServiceImpl{0x19154B};     // IStartupShutdownService that runs the start-up scripts
constexpr ImplementationID kTBPreferencesImpl{0x53557};                  // ITBPreferences (persistent)
constexpr ImplementationID kTBSetPreferencesCmdImpl{0x53558};            // the set-preferences command
constexpr ImplementationID kTBCommandsImpl{0x535B7};                     // ITBCommands
constexpr ImplementationID kTBTextUtilsImpl{0x535D2};                    // ITBTextUtils
constexpr ImplementationID kTBBookUtilsImpl{0x191520};                   // ITBBookUtils
constexpr ImplementationID kTBTextMarkersImpl{0x53530};                  // ITBTextMarkers
constexpr ImplementationID kTBTagUtilsImpl{0x535E4};                     // ITBTagUtils
constexpr ImplementationID kTBTagProcessorFactoryImpl{0x191741};         // ITBTagProcessorFactory (number of our choosing)
constexpr ImplementationID kTBDocumentRunsImpl{0x191743};                // ITBDocumentRuns (number of our choosing)
constexpr ImplementationID kTBBookRunsImpl{0x191745};                    // ITBBookRuns (number of our choosing)
constexpr ImplementationID kTBTextCommandHooksImpl{0x191763};           // ITBTextCommandHooks (number of our choosing)
constexpr ImplementationID kTBLibraryUtilsImpl{0x535D1};                 // ITBLibraryUtils
constexpr ImplementationID kTBDiscardHistoryCmdImpl{0x535BE};            // the discard-history command
constexpr ImplementationID kTBRecordListImpl{0x53541};                   // ITBRecordList
constexpr ImplementationID kTBPlaceFieldCmdDataImpl{0x53563};            // ITBPlaceFieldCmdData
constexpr ImplementationID kTBSetPageItemDataCmdDataImpl{0x5357E};       // ITBSetPageItemDataCmdData
constexpr ImplementationID kTBPlacedCountCmdDataImpl{0x5358E};           // ITBPlacedCountCmdData
constexpr ImplementationID kTBSetPageItemErrorCmdDataImpl{0x5359B};      // ITBSetPageItemErrorCmdData
constexpr ImplementationID kTBDisplayTagsDataImpl{0x53514};             // ITBDisplayTagsData (persistent)
constexpr ImplementationID kTBSetTagsViewingPrefsCmdImpl{0x53515};      // the set-tags-viewing command
constexpr ImplementationID kTBSetRecordsLibraryStatusCmdImpl{0x53554};   // the set-records-flags command
constexpr ImplementationID kTBIncrementPlacedCountCmdImpl{0x5358F};      // the increment-placed-count command
constexpr ImplementationID kTBDecrementPlacedCountCmdImpl{0x53590};      // the decrement-placed-count command
constexpr ImplementationID kTBSetAutoPickupDataCmdImpl{0x535E8};         // the set-auto-pickup-data command
constexpr ImplementationID kTBDeleteFieldMarkerCmdImpl{0x5355D};         // the delete-field-marker command
constexpr ImplementationID kTBCleanupStoryCmdImpl{0x5355E};              // the clean-up-story command
constexpr ImplementationID kTBPlaceFieldCmdImpl{0x53562};                // the place-field command
constexpr ImplementationID kTBSetPageItemDataCmdImpl{0x53579};           // the set-page-item-data command
constexpr ImplementationID kTBSetPageItemProjectNameCmdImpl{0x535BD};    // the set-page-item-project-name command
constexpr ImplementationID kTBSetPageItemErrorCmdImpl{0x5359A};          // the set-page-item-error command
constexpr ImplementationID kTBPageLevelFormattingDataImpl{0x535C6};     // ITBPageLevelFormattingData (persistent)
constexpr ImplementationID kTBSetPageLevelFormattingCmdImpl{0x535C7};   // the set-page-level-formatting command
constexpr ImplementationID kTBPreDeletePageItemCmdImpl{0x191545};        // the pre-delete command for page items (number of our choosing)
constexpr ImplementationID kTBOverrideAndDeleteCmdImpl{0x191524};       // the override-and-delete command
constexpr ImplementationID kTBPostInsertRowsCmdImpl{0x53501};            // the post-insert-rows command
constexpr ImplementationID kTBSetTableScriptLabelCmdImpl{0x191539};      // the set-table-script-label command
constexpr ImplementationID kTBSetTablePopulationDataCmdImpl{0x53536};    // the set-table-population-data command
constexpr ImplementationID kTBTablePopulationDataImpl{0x5358A};          // ITBTablePopulationData (not persistent)
constexpr ImplementationID kTBSetFormattingRulesDocDataCmdImpl{0x5353F};  // the set-formatting-rules-document-data command
constexpr ImplementationID kTBNewProjectBossCmdImpl{0x53513};          // the new-project command
constexpr ImplementationID kTBCloseProjectCmdImpl{0x53543};             // the close-project command
constexpr ImplementationID kTBLoadProjectBossCmdImpl{0x53545};          // the open-project-by-name command
constexpr ImplementationID kTBLoadProjectCmdImpl{0x53537};              // the load-project command
constexpr ImplementationID kTBSaveProjectCmdImpl{0x535C2};              // the save-project command (also creates storage)
constexpr ImplementationID kTBNewProjectFromTemplateCmdImpl{0x535EA};   // the new-project-from-template command
constexpr ImplementationID kTBSynchroniseProjectCmdImpl{0x53544};       // the synchronise-project command
constexpr ImplementationID kTBPurgeDeletedCmdImpl{0x53561};             // the purge-deleted-records command
constexpr ImplementationID kTBSetTBPaginationOptionsCmdImpl{0x535B6};   // the set-pagination-options command
constexpr ImplementationID kTBDSVNewBossCmdImpl{0x53529};               // the new-view command
constexpr ImplementationID kTBDSVDeleteBossCmdImpl{0x53517};            // the delete-view command
constexpr ImplementationID kTBDSVCopyBossCmdImpl{0x53571};              // the copy-view command
constexpr ImplementationID kTBDSVUpdateCacheCmdImpl{0x5355B};           // the update-view-cache command
constexpr ImplementationID kTBDSVFlushCacheCmdImpl{0x53570};            // the flush-view-cache command
constexpr ImplementationID kTBDSVLoadConfigurationCmdImpl{0x19151B};     // the load-view-preset command
constexpr ImplementationID kTBDSVSetPanelFileCmdImpl{0x5359C};          // the set-panel-file command
constexpr ImplementationID kTBDSVPopulateCmdImpl{0x53572};              // the populate-view command
constexpr ImplementationID kTBDSVSetLockCmdImpl{0x53593};               // the set-view-lock command
constexpr ImplementationID kTBDSVAdoptFieldDefinitionsCmdImpl{0x535F2}; // the adopt-field-definitions command
constexpr ImplementationID kTBDSVImpl{0x5352D};                         // ITBDSV
constexpr ImplementationID kTBDSVBossListImpl{0x535A3};                 // ITBDSVBossList
constexpr ImplementationID kTBDSVDataImpl{0x53540};                     // ITBDSVData
constexpr ImplementationID kTBDSVUtilsImpl{0x53594};                    // ITBDSVUtils
constexpr ImplementationID kTBDSVBossIDImpl{0x53504};                   // ITBDSVBossID
constexpr ImplementationID kTBDSVCacheImpl{0x5355A};                    // ITBDSVCache
constexpr ImplementationID kTBDSVBlackBoxImpl{0x535B5};                 // ITBDSVBlackBox
constexpr ImplementationID kTBDSVRecordSetImpl{0x191504};               // ITBDSVRecordSet
constexpr ImplementationID kTBDSVLockStateImpl{0x1916FC};               // ITBDSVLockState (number of our choosing: 0x191514 is the standard pickup)
constexpr ImplementationID kTBDSVConfigurationViewCacheImpl{0x19151E};  // ITBDSVConfigurationViewCache
constexpr ImplementationID kTBSetDSVPIDataImpl{0x19150D};               // the store-view-on-page-items command
constexpr ImplementationID kTBXMLParserImpl{0x535D8};                   // ITBXMLParser
constexpr ImplementationID kTBDocWchServiceProviderImpl{0x535F9};   // announces the document watch responder
constexpr ImplementationID kTBDocWchResponderImpl{0x535FB};         // IResponder: hooks documents in and out
constexpr ImplementationID kTBDocObserverImpl{0x5352C};             // IObserver of one document
constexpr ImplementationID kTBDocumentListObserverImpl{0x53502};    // IObserver of the application's document list
constexpr ImplementationID kTBCommandInterceptorImpl{0x53503};      // ICommandInterceptor of the session
constexpr ImplementationID kTBVersionDataImpl{0x191538};            // ITBVersionData (persistent)
constexpr ImplementationID kTBRuleSetFacadeImpl{0x535B8};           // ITBRuleSetFacade (keeps nothing itself)
constexpr ImplementationID kTBAppliedRuleSetImpl{0x535B4};          // ITBAppliedRuleSet (persistent)
constexpr ImplementationID kTBRuleFacadeImpl{0x53506};              // ITBRuleFacade (persistent while the rules model is not built)
constexpr ImplementationID kTBFormattingRulesSetAppliedRuleSetCmdImpl{0x191500};  // the set-applied-rule-set command
constexpr ImplementationID kTBTableModelObserverImpl{0x53500};      // IObserver of one table
constexpr ImplementationID kTBPageItemDataImpl{0x53578};            // ITBPageItemData (persistent)
constexpr ImplementationID kTBProjectImpl{0x53542};                 // ITBProject
constexpr ImplementationID kTBExternalDataManagerImpl{0x191544};     // ITBExternalDataManager
constexpr ImplementationID kTBExternalDataProviderImpl{0x191546};    // ITBDataProvider of combined data sources ("Combined")
constexpr ImplementationID kTBExternalDataProviderServiceRegisterImpl{0x191547};  // IK2ServiceProvider: "Combined" under the data provider service
constexpr ImplementationID kTBCusHttpLnkResourceServerAPIWrapperImpl{0x191541};  // IHTTPLinkResourceServerAPIWrapper of the "tbhttp"/"tbhttps" schemes
constexpr ImplementationID kTBCusHttpLnkLinkResourceConnectionImpl{0x19153B};  // IHTTPLinkResourceConnection of the "tbhttp"/"tbhttps" schemes
constexpr ImplementationID kTBCusHttpLnkLinkResourceFactoryImpl{0x19153C};  // IHTTPLinkSubsystemObjectFactory of the "tbhttp"/"tbhttps" schemes
constexpr ImplementationID kTBCusHttpLnkLinkResourceHelperHandlerImpl{0x19153E};  // ILinkResourceHelperHandler of the "tbhttp"/"tbhttps" schemes
constexpr ImplementationID kTBCusHttpLnkLinkResourceStateBatchUpdaterImpl{0x19153F};  // ILinkResourceStateBatchUpdater of the "tbhttp"/"tbhttps" schemes
constexpr ImplementationID kTBCusHttpLnkLinkResourceStateUpdaterImpl{0x191540};  // ILinkResourceStateUpdater of the "tbhttp"/"tbhttps" schemes
constexpr ImplementationID kTBCusHttpLnkServiceProviderImpl{0x191651};  // IK2ServiceProvider: the schemes' factory under the HTTP link subsystem service
constexpr ImplementationID kTBCusHttpLnkLinkResourceHandlerImpl{0x191652};  // ILinkResourceHandler of the "tbhttp"/"tbhttps" schemes (number of our choosing: 0x19153D is the table controller)
constexpr ImplementationID kTBPreferenceManagerImpl{0x535FA};      // ITBPreferenceManager (kept in its own file, not in the database)
constexpr ImplementationID kTBMetricsImpl{0x19150F};              // ITBMetrics
constexpr ImplementationID kTBSecuritySettingImpl{0x191517};      // ITBSecuritySettings
constexpr ImplementationID kTBBase64UtilsImpl{0x19151C};          // ITBBase64Utils
constexpr ImplementationID kTBTableUtilsImpl{0x53511};            // ITBTableUtils
constexpr ImplementationID kTBVerticalTableMergeImpl{0x535D7};    // ITBVerticalTableMerge
constexpr ImplementationID kTBTableAttributeUtilsImpl{0x191521};  // ITBTableAttributeUtils
constexpr ImplementationID kTBIntListDataImpl{0x191525};          // IIntListData: a list of int32
constexpr ImplementationID kTBObjectRegistryImpl{0x191542};       // ITBObjectRegistry
constexpr ImplementationID kTBBuildInfoImpl{0x535C4};             // ITBBuildInfo
constexpr ImplementationID kTBWStringListDataImpl{0x535CB};       // ITBWStringListData
constexpr ImplementationID kTBClassFactoryImpl{0x5355F};         // ITBClassFactory
constexpr ImplementationID kTBPasteWarningImpl{0x191702};        // ITBPasteWarning
constexpr ImplementationID kTBXMLObjectStreamsImpl{0x191703};    // ITBXMLObjectStreams
constexpr ImplementationID kTBImageURLCachingImpl{0x535F3};      // ITBImageURLCaching
constexpr ImplementationID kTBImageFieldImportImpl{0x19152B};    // ITBImageFieldImport
constexpr ImplementationID kTBLayoutUtilsImpl{0x191519};         // ITBLayoutUtils
constexpr ImplementationID kTBLayoutDebugUtilsImpl{0x191531};    // ITBLayoutDebugUtils
constexpr ImplementationID kTBSplinePopulationDataImpl{0x191511};  // ITBSplinePopulationData (not persistent)
constexpr ImplementationID kTBTransformFacadeImpl{0x19154E};     // ITBTransformFacade
constexpr ImplementationID kTBGeometryFacadeImpl{0x19154F};      // ITBGeometryFacade
constexpr ImplementationID kTBAddOverrideCmdImpl{0x191530};      // the add-override command
constexpr ImplementationID kTBBase64ImageImportImpl{0x191550};  // ITBBase64ImageImport
constexpr ImplementationID kTBBarcodeUtilsImpl{0x191534};       // ITBBarcodeUtils
constexpr ImplementationID kTBGraphicUtilsImpl{0x191761};       // ITBGraphicUtils (number of our choosing)
constexpr ImplementationID kTBURLAccessImpl{0x53580};            // ITBURLAccess
constexpr ImplementationID kTBCookieListImpl{0x191523};          // ITBCookieList
constexpr ImplementationID kTBFileSpiderImpl{0x535F5};           // ITBFileSpider
constexpr ImplementationID kTBProductGroupWrapperFactoryImpl{0x53528};  // ITBProductGroupWrapperFactory
constexpr ImplementationID kTBSnippetImportContextImpl{0x535DB};        // ITBSnippetImportContext
constexpr ImplementationID kTBDSVSortOptionsImpl{0x5354B};            // ITBDSVSortOptions (persistent)
constexpr ImplementationID kTBDSVGroupOptionsImpl{0x535A6};           // ITBDSVGroupOptions (persistent)
constexpr ImplementationID kTBDSVAdvancedFilterOptionsImpl{0x5354D};  // ITBDSVAdvancedFilterOptions (persistent)
constexpr ImplementationID kTBDSVFilterImpl{0x53523};                 // ITBDSVFilter (persistent)
constexpr ImplementationID kTBDSVFilterListImpl{0x53533};             // ITBDSVFilterList (persistent)
constexpr ImplementationID kTBDSVFilterCreatorImpl{0x5353B};          // ITBDSVFilterCreator (persistent)
constexpr ImplementationID kTBDSVFieldViewListImpl{0x5351A};          // ITBDSVFieldViewList (persistent)
constexpr ImplementationID kTBDSVRecordOrganizerImpl{0x535ED};        // ITBDSVRecordOrganizer
constexpr ImplementationID kTBDSVSearchResultsImpl{0x535DF};          // ITBDSVSearchResults
constexpr ImplementationID kTBTableControllerImpl{0x19153D};          // ITBTableController (number of our choosing: 0x53506 is the rule facade)
constexpr ImplementationID kTBFinaliseSelectionCmdImpl{0x53555};      // the finalise-selection command
constexpr ImplementationID kTBDSVSetSortOptionsCmdImpl{0x5354C};      // the set-sort-options command
constexpr ImplementationID kTBDSVSetGroupOptionsCmdImpl{0x535A7};     // the set-group-options command
constexpr ImplementationID kTBDSVSetAdvancedFilterOptionsCmdImpl{0x5354E};  // the set-advanced-filter-options command
constexpr ImplementationID kTBDSVApplyFilterCmdImpl{0x53550};         // the apply-filter command
constexpr ImplementationID kTBDSVDeleteFilterCmdImpl{0x53535};        // the delete-filter command
constexpr ImplementationID kTBDSVNewFilterCmdImpl{0x53534};           // the new-filter command
constexpr ImplementationID kTBDSVUpdateFilterCmdImpl{0x5353A};        // the update-filter command
constexpr ImplementationID kTBSetDataFilterCreatorCmdImpl{0x5353C};   // the set-filter-creator command
constexpr ImplementationID kTBDSVDirtyFieldViewListCmdImpl{0x53548};  // the dirty-field-view-list command
constexpr ImplementationID kTBRegExUtilsImpl{0x53559};          // ITBRegExUtils
constexpr ImplementationID kTBLogicUtilsImpl{0x1915C5};         // ITBLogicUtils (number of our choosing)
constexpr ImplementationID kTBCommandLanguageImpl{0x191767};    // ITBCommandLanguage (number of our choosing)
constexpr ImplementationID kTBDSVUtilitiesImpl{0x535F4};        // ITBDSVUtilities
constexpr ImplementationID kTBFieldFormatListImpl{0x53566};      // ITBFieldFormatList (persistent: the user-defined formats)
constexpr ImplementationID kTBNewExampleFormatCmdImpl{0x535F8};  // the new-example-format command
constexpr ImplementationID kTBRecordSetsCmdDataImpl{0x191509};     // ITBRecordSetsCmdData
constexpr ImplementationID kTBSetRecordSetPIDataImpl{0x19150A};    // the set-record-sets command
constexpr ImplementationID kTBRecordSetsPersistDataImpl{0x535B0};  // ITBRecordSetsPersistData (persistent)
constexpr ImplementationID kTBFieldDefinitionListImpl{0x53547};  // ITBFieldDefinitionList
constexpr ImplementationID kTBTextTagCollectionImpl{0x535D9};    // ITBTextTagCollection
constexpr ImplementationID kTBTextStylerImpl{0x535D4};           // ITBTextStyler
constexpr ImplementationID kTBHTMLTextUtilsImpl{0x191765};        // ITBHTMLTextUtils (number of our choosing)
constexpr ImplementationID kTBPaginationOptionsImpl{0x535D3};    // ITBPaginationOptions
constexpr ImplementationID kTBPanelImportFilterImpl{0x53546};  // IImportProvider of saved data source panel files
constexpr ImplementationID kTBUserDataProviderDataImpl{0x535C5}; // ITBUserDataProviderData
constexpr ImplementationID kTBDynamicDataImpl{0x535E0};          // ITBDynamicData
constexpr ImplementationID kTBProjectHighLevelImpl{0x5351E};     // ITBProjectHighLevel
constexpr ImplementationID kTBProjectUtilsImpl{0x53595};         // ITBProjectUtils
constexpr ImplementationID kTBRecordListOrganizerImpl{0x535C9};  // ITBRecordListOrganizer
constexpr ImplementationID kTBScriptProviderImpl{0x53516};       // IScriptProvider: the plug-in's script properties
constexpr ImplementationID kTBTextAttrScriptProviderImpl{0x535DA};  // IScriptProvider: the script properties of the plug-in's text attributes
constexpr ImplementationID kTBScriptProviderServiceImpl{0x191621};  // its service provider (number of our choosing)
constexpr ImplementationID kTBTextPreProcessImpl{0x5352A};              // the text command pre-process of field markers
constexpr ImplementationID kTBTextPostProcessImpl{0x5352B};             // the text command post-process of field markers
constexpr ImplementationID kTBTextPreProcessProviderImpl{0x191662};     // its service provider (number of our choosing)
constexpr ImplementationID kTBTextPostProcessProviderImpl{0x191663};    // its service provider (number of our choosing)
constexpr ImplementationID kTBAllowSingleInstanceAttribCompareImpl{0x5356B};  // IAttrCompare of the allow-single-instance row option
constexpr ImplementationID kTBIntDataAttrCompareImpl{0x53568};          // IAttrCompare of attributes holding an integer or a real
constexpr ImplementationID kTBStringDataAttrCompareImpl{0x53569};       // IAttrCompare of attributes holding a string
constexpr ImplementationID kTBRulePersistDataImpl{0x191630};     // ITBRulePersistData, on page items (number of our choosing)
constexpr ImplementationID kTBFormattingRulesMgrImpl{0x53598};     // ITBFormattingRulesMgr, on the document (persistent)
constexpr ImplementationID kTBFormattingRulesUtilsImpl{0x19151F};  // ITBFormattingRulesUtils
constexpr ImplementationID kTBRuleSetUtilsImpl{0x191529};          // ITBRuleSetUtils

constexpr ImplementationID kTBSelectionSuiteASBImpl{0x53526};        // ITBSelectionSuite on the abstract selection boss
constexpr ImplementationID kTBUpdateSuiteASBImpl{0x5357A};           // ITBUpdateSuite on the abstract selection boss
constexpr ImplementationID kTBPIUpdateSuiteCSBImpl{0x5357B};         // ITBUpdateSuite of a layout selection
constexpr ImplementationID kTBTextUpdateSuiteCSBImpl{0x5357C};       // ITBUpdateSuite of a text selection
constexpr ImplementationID kTBTableUpdateSuiteCSBImpl{0x5358C};      // ITBUpdateSuite of a table-cell selection
constexpr ImplementationID kTBTableAttrSuiteCSBImpl{0x535E2};       // ITBTableAttrSuite of a table-cell or text selection
constexpr ImplementationID kTBTableAttrSuiteASBImpl{0x535E3};       // ITBTableAttrSuite on the abstract selection boss
constexpr ImplementationID kTBCellSelectionPickupImpl{0x5355C};      // ITBCellSelectionPickup
constexpr ImplementationID kTBLayoutSelectionSuiteCSBImpl{0x5357F};  // ITBSelectionSuite on the layout selection boss
constexpr ImplementationID kTBTextSelectionSuiteCSBImpl{0x53527};     // ITBSelectionSuite, text and cells selected
constexpr ImplementationID kTBDefaultSelectionSuiteCSBImpl{0x191510};  // ITBSelectionSuite, nothing selected
constexpr ImplementationID kTBGenericTagProcessorASBImpl{0x535CD};        // ITBGenericTagProcessorSuite on the abstract selection boss
constexpr ImplementationID kTBGenericTagProcessorTextCSBImpl{0x535CE};    // ITBGenericTagProcessorSuite of a text selection
constexpr ImplementationID kTBGenericTagProcessorLayoutCSBImpl{0x535CF};  // ITBGenericTagProcessorSuite of a layout selection
constexpr ImplementationID kTBGenericTagProcessorTableCSBImpl{0x535D0};   // ITBGenericTagProcessorSuite of a table-cell selection
constexpr ImplementationID kTBGenericTagProcessorDefaultCSBImpl{0x19151D};  // ITBGenericTagProcessorSuite, nothing selected
constexpr ImplementationID kTBAutoPickupImpl{0x535E9};                 // ITBAutoPickup of the standard pickup
constexpr ImplementationID kTBAutoPickupDataImpl{0x535E7};             // ITBAutoPickupData (persistent, on documents)
constexpr ImplementationID kTBKestrelbyAutoPickupImpl{0x1915E5};       // ITBAutoPickup of the customer pickup (number of our choosing)

// The implementations of those families.
constexpr ImplementationID kTBTagProcessorRunsImpl{0x191730};      // ITBTagProcessorRuns
constexpr ImplementationID kTBDocumentUpdatePassesImpl{0x191731};  // ITBDocumentUpdatePasses
constexpr ImplementationID kTBDocumentFieldUtilsImpl{0x191732};    // ITBDocumentFieldUtils
constexpr ImplementationID kTBFieldCommandsImpl{0x191733};         // ITBFieldCommands
constexpr ImplementationID kTBHTMLTextParsingImpl{0x191734};       // ITBHTMLTextParsing
constexpr ImplementationID kTBGraphicFrameUtilsImpl{0x191735};     // ITBGraphicFrameUtils
constexpr ImplementationID kTBDSVPackageReaderImpl{0x191736};      // ITBDSVPackageReader
constexpr ImplementationID kTBLUAScriptLoaderImpl{0x191738};       // ITBLUAScriptLoader
constexpr ImplementationID kTBComputedFieldImageImpl{0x191739};    // ITBComputedFieldImage

constexpr ImplementationID kTBUpdateRuleSetsServiceImpl{0x191781};  // ITBUpdateRuleSets (number of our choosing)
constexpr ImplementationID kTBSyncWithDocumentImpl{0x191783};       // ITBSyncWithDocument (number of our choosing)
constexpr ImplementationID kTBScriptLabelUpdateImpl{0x191785};      // ITBScriptLabelUpdate (number of our choosing)
constexpr ImplementationID kTBForeignLinkMigrationImpl{0x191787};   // ITBForeignLinkMigration (number of our choosing)
constexpr ImplementationID kTBTableFillImpl{0x191789};           // ITBTableFill (number of our choosing)
constexpr ImplementationID kTBTableAttrTextGuardImpl{0x19178B};  // ITBTableAttrTextGuard (number of our choosing)
constexpr ImplementationID kTBCustomerSpecificUtilsServiceImpl{
    0x19178D};                                                    // ITBCustomerSpecificUtils (number of our choosing)
constexpr ImplementationID kTBCustomerTablePickupImpl{0x19178F};  // ITBCustomerTablePickup (number of our choosing)
constexpr ImplementationID kTBCustomRelinkImpl{0x191791};         // ITBCustomRelink (number of our choosing)
constexpr ImplementationID kTBHyperlinkUtilsImpl{0x191793};       // ITBHyperlinkUtils (number of our choosing)

// Resources.
constexpr RsrcID kTBErrorStringTableRsrcID{650};  // error code to string key, for the host's error strings

// Invalidation handlers (IDs under which a handler sits on a database).
constexpr uint32 kTBPlaceCountInvalHandlerID = 0x53500;  // the placed-count handler of the workspace and of each document
constexpr uint32 kTBRecordsLibraryStatusInvalHandlerID = 0x53554;  // the records' library-status handler of the workspace: flags follow undo and redo
constexpr uint32 kTBPlacementIndexInvalHandlerID = 0x53555;  // where each document places its records' fields, held by the document
constexpr uint32 kTBVersionSlotFieldsInvalHandlerID = 0x53556;  // the position values slot moves write into records, held by the document: they follow undo and redo
constexpr uint32 kTBDSVFilterRowsInvalHandlerID = 0x53557;  // views whose filter a step changed, held by their database: their rows follow undo and redo
constexpr uint32 kTBDSVViewListInvalHandlerID = 0x53558;  // views a step made or deleted, held by the workspace: their panels follow undo and redo

// Error codes (ErrorCode values, not an ID space).
constexpr ErrorCode kTBBadFileFormatErr = 0x53501;              // a file is not in the expected format
constexpr ErrorCode kTBUnknownProviderErr = 0x53502;            // no data provider of that name
constexpr ErrorCode kTBBadProjectNameErr = 0x53503;             // a project name that cannot be used
constexpr ErrorCode kTBNotEnoughMemoryErr = 0x53504;            // an allocation failed
constexpr ErrorCode kTBErrorLoadingProjectErr = 0x53505;        // a project could not be loaded
constexpr ErrorCode kTBProjectExistsErr = 0x53506;              // a project of that name exists
constexpr ErrorCode kTBColumnMismatchErr = 0x53508;             // data columns differ from the definitions
constexpr ErrorCode kTBSyncErr = 0x53509;                       // the data source could not be read; ~1: why
constexpr ErrorCode kTBSilentErr = 0x5350B;                     // a failure already reported, never shown again
constexpr ErrorCode kTBInternalErr = 0x5350C;                   // an internal failure without details
constexpr ErrorCode kTBUnexpectedErr = 0x5350E;                 // message carried by the first parameter
constexpr ErrorCode kTBInvalidDirectoryErr = 0x5350F;           // a folder that does not exist or cannot be used
constexpr ErrorCode kTBKeyFieldIsMissingErr = 0x53512;          // a key field is missing from the data
constexpr ErrorCode kTBOrderOfKeyFieldsChangedErr = 0x53513;    // the key fields came in another order
constexpr ErrorCode kTBFieldNameIsBlankErr = 0x53514;           // a field without a name
constexpr ErrorCode kTBMessageErr = 0x53517;                    // message carried by the first parameter
constexpr ErrorCode kTBFileNotFoundErr = 0x53518;               // ~1: the file
constexpr ErrorCode kTBErrorDeletingPIFFileErr = 0x53519;       // a PIF file could not be deleted
constexpr ErrorCode kTBProductsNotUniqueErr = 0x5351B;          // two products share a key
constexpr ErrorCode kTBFieldNamesNotUniqueErr = 0x5351C;        // two fields share a name
constexpr ErrorCode kTBGroupGeometryErrorCopyingErr = 0x53525;  // a group's geometry could not be copied
constexpr ErrorCode kTBUnhandledExceptionErr = 0x53527;         // internal error; ~1 source file, ~2 line
constexpr ErrorCode kTBErrorReadingXMLErr = 0x53528;            // an XML file could not be read
constexpr ErrorCode kTBErrorCreatingStorageErr = 0x53529;       // storage could not be created
constexpr ErrorCode kTBProjectNameAlreadyOpenErr = 0x53526;  // a data source of that name is shown in a panel
constexpr ErrorCode kTBErrorDeletingStorageErr = 0x5352A;       // storage could not be deleted
constexpr ErrorCode kTBErrorWritingStorageErr = 0x5352B;        // storage could not be written
constexpr ErrorCode kTBErrorReadingStorageErr = 0x5352C;        // storage could not be read
constexpr ErrorCode kTBErrorCopyingStorageErr = 0x5352D;        // storage could not be copied
constexpr ErrorCode kTBNoKeysDefinedErr = 0x5352E;              // no key field defined
constexpr ErrorCode kTBTooManyKeysDefinedErr = 0x5352F;         // more key fields than allowed
constexpr ErrorCode kTBSpecialNameNoFieldErr = 0x53550;         // ~1: a special name's field that the wrapper node lacks
constexpr ErrorCode kTBSpecialNameNoParameterErr = 0x53551;     // ~1: a special name given without the field it needs
constexpr ErrorCode kTBSpecialNameUnknownErr = 0x53552;         // ~1: no special name, or a sibling without that field
constexpr ErrorCode kTBWorkspaceFolderNotFoundErr = 0x5354D;    // the workspace folder is missing
constexpr ErrorCode kTBProviderDoesNotSupportTemplateErr = 0x5354E;  // the provider cannot make a template
constexpr ErrorCode kTBCellTextNotFoundErr = 0x5353F;         // ~1 row, ~2 column: a cell's text is not in the table's story
constexpr ErrorCode kTBRowAttributesFailedErr = 0x53540;      // ~1 row, ~2 host text: a row's attributes could not be copied onto it
constexpr ErrorCode kTBClearCellAttributesErr = 0x53541;      // ~1 area, ~2 host text: a cell's attributes could not be cleared
constexpr ErrorCode kTBApplyCellAttributesErr = 0x53542;      // ~1 area, ~2 host text: a cell's attributes could not be copied onto it
constexpr ErrorCode kTBInsertRowsFailedErr = 0x53543;         // ~1 row or column, ~2 host text: copies could not be inserted after it
constexpr ErrorCode kTBUnmergeFailedErr = 0x53544;            // ~1 cell, ~2 host text: a merged cell could not be split
constexpr ErrorCode kTBMergeMarkerErr = 0x5354C;              // ~1 marker or cell text: a post-population merge marker is malformed
constexpr ErrorCode kTBTextCopyErr = 0x53546;                 // ~1 start, ~2 last offset, ~3 why: text could not be copied
constexpr ErrorCode kTBTextPasteErr = 0x53547;                // ~1 position, ~2 why: copied text could not be put into a story
constexpr ErrorCode kTBErrorRenamingStorageErr = 0x5355A;       // storage could not be renamed
constexpr ErrorCode kTBCmdOpenParenthesisErr = 0x53575;        // ~1: a command whose name is not followed by "("
constexpr ErrorCode kTBCmdBadIntegerErr = 0x53576;              // ~1: a command parameter that is not a valid integer
constexpr ErrorCode kTBCmdTooManyParametersErr = 0x53577;       // ~1: a command called with too many parameters
constexpr ErrorCode kTBCmdTooFewParametersErr = 0x53578;        // ~1: a command called with too few parameters
constexpr ErrorCode kTBCmdUnterminatedLiteralErr = 0x53579;     // ~1: a quoted command parameter without its closing quote
constexpr ErrorCode kTBCmdUnterminatedParameterErr = 0x5357A;   // ~1: a command parameter without "," or ")" after it
constexpr ErrorCode kTBCmdNestedTooDeeplyErr = 0x1915A1;        // ~1: a command whose calls nest too deeply (number of our choosing)
constexpr ErrorCode kTBCmdStalledErr = 0x5357B;                 // ~1: a command that stored no result while dependencies were collected
constexpr ErrorCode kTBCmdComparisonOperatorErr = 0x5357C;      // ~1: a command given an unknown comparison operator
constexpr ErrorCode kTBFieldNotFoundErr = 0x5357D;              // ~1: a field name the record does not have
constexpr ErrorCode kTBCmdUnknownBarcodeFontErr = 0x5357E;      // ~1: a barcode font name (in capitals) whose glyph map is not known
constexpr ErrorCode kTBCmdBadBarcodeGlyphMapErr = 0x5357F;      // ~1: a barcode glyph map of the wrong length or form
constexpr ErrorCode kTBCmdInterleavedNotDigitsErr = 0x53587;    // ~1: an Interleaved 2 of 5 text holding a character other than a digit
constexpr ErrorCode kTBDataSourceNotFoundErr = 0x53581;         // ~1: a data source name the workspace does not hold
constexpr ErrorCode kTBRecordTooLargeErr = 0x53584;             // ~1: a record key, ~2: its size, larger than the space available
constexpr ErrorCode kTBExternalDataSourceErr = 0x535F3;        // an external source of a combined data source cannot be opened
constexpr ErrorCode kTBCmdNotDuringStartupErr = 0x53583;        // ~1: a command that cannot run while the host starts
constexpr ErrorCode kTBCmdDecimalPlacesErr = 0x1915A3;          // ~1: a number of decimal places past the most a command gives (number of our choosing)
constexpr ErrorCode kTBCmdNoHandlerErr = 0x1915A2;              // ~1: a command of the table that no handler registers (number of our choosing)
constexpr ErrorCode kTBCmdTableTooLargeErr = 0x1915BA;          // ~1: the most rows, ~2: the most columns a table built by a command may take (number of our choosing)
constexpr ErrorCode kTBCmdOutOfMemoryErr = 0x1915BB;            // ~1: the field whose commands ran out of memory (number of our choosing)
constexpr ErrorCode kTBStyleNotFoundErr = 0x53591;             // a style name that matches no style of the document
constexpr ErrorCode kTBXMLModuleNotAvailableErr = 0x53592;      // the XML services are missing
constexpr ErrorCode kTBRelationalModuleNotAvailableErr = 0x53593;  // the relational module is not installed
constexpr ErrorCode kTBScratchDocumentNotFoundErr = 0x535F2;   // ~1: an ID that names no scratch document of the parser
constexpr ErrorCode kTBSnippetFileErr = 0x53570;               // ~1: a snippet or text file that cannot be opened
constexpr ErrorCode kTBSQLOutputFormatErr = 0x53594;           // ~1: an output format SQL does not write
constexpr ErrorCode kTBErrorLoadingRuleDataErr = 0x53596;      // formatting-rule data could not be read
constexpr ErrorCode kTBNoRuleSetErr = 0x53599;                 // the story carries no rule set
constexpr ErrorCode kTBRuleNotFoundErr = 0x5359C;              // ~1: a formatting rule the document does not hold
constexpr ErrorCode kTBNoProductWrapperErr = 0x535F5;          // a data source view gives no product to place a rule for
constexpr ErrorCode kTBRuleNotAppliedErr = 0x191560;           // ~1: a placed formatting rule that cannot be placed again in this build (number of our choosing)
constexpr ErrorCode kTBBarcodeCannotEmbedError = 0x535EF;      // the host refuses to embed a generated image's link
constexpr ErrorCode kTBBarcodeEPSFileError = 0x535F0;          // ~1: a temporary image file that cannot be written
constexpr ErrorCode kTBBase64DecodeError = 0x535F7;            // a field's base64 content gave no data
constexpr ErrorCode kTBBase64PlaceFailedError = 0x535F8;       // the decoded image could not be placed or relinked
constexpr ErrorCode kTBBase64NothingToUpdateError = 0x535F9;   // an update asked for a frame without content
constexpr ErrorCode kTBBarcodeInvalidCharacterError = 0x535EA; // a character the barcode's symbology cannot encode
constexpr ErrorCode kTBBarcodeInvalidLengthError = 0x535EB;    // a data length the barcode's symbology does not accept
constexpr ErrorCode kTBBarcodeNothingToUpdateError = 0x535EC;  // an update asked for a barcode frame without content
constexpr ErrorCode kTBBarcodePlaceFailedError = 0x535ED;      // the drawn barcode could not be placed or relinked
constexpr ErrorCode kTBBarcodeInvalidTypeError = 0x535EE;      // a barcode type that names no symbology this build draws
constexpr ErrorCode kTBBarcodeSwatchError = 0x535F1;           // ~1: a barcode swatch that is missing or neither RGB nor CMYK
constexpr ErrorCode kTBTableDataMismatchErr = 0x5359D;          // tabular data and a table do not fit (no table in an XSL output, too few rows)
constexpr ErrorCode kTBTableCollapsedErr = 0x535E7;             // the table was deleted: its body collapsed away
constexpr ErrorCode kTBCellStyleFieldMissingErr = 0x53549;      // the record has no field of the cell's cell-style field name
constexpr ErrorCode kTBCellStyleNotFoundErr = 0x5354A;          // a cell-style text names no cell style of the document
constexpr ErrorCode kTBCellStyleNotAppliedErr = 0x5354B;        // the host refused to apply a cell style
constexpr ErrorCode kTBVerticalMergeFailedErr = 0x53545;        // ~1 area, ~2 host text: a vertical merge the host refused
constexpr ErrorCode kTBCopyCellFailedErr = 0x53548;             // ~1 area, ~2 cell, ~3 host text: a cell copy the host refused
constexpr ErrorCode kTBTableLabelParseErr = 0x5356C;            // ~1: the parser's text for a script label (of a table or page item) that is no XML
constexpr ErrorCode kTBScriptLabelUnknownCommandErr = 0x5356D;  // ~1: an element of a label's "update" that names no measurement
constexpr ErrorCode kTBAlternateMergeColumnErr = 0x53574;       // ~1 column, ~2 element, ~3 column count: a merge column outside the table
constexpr ErrorCode kTBColumnWidthUnreadableErr = 0x53561;      // ~1 column, ~2 field, ~3 content: a width no unit of measure reads
constexpr ErrorCode kTBColumnWidthFieldEmptyErr = 0x53562;      // ~1 column, ~2 field: the width field is empty
constexpr ErrorCode kTBColumnWidthFieldMissingErr = 0x53563;    // ~1 column, ~2 field: the record has no width field of that name
constexpr ErrorCode kTBColumnWidthNotAppliedErr = 0x53564;      // ~1 column, ~2 host text: the column could not be resized or deleted
constexpr ErrorCode kTBErrorCreatingFileErr = 0x535E9;          // a file could not be created
constexpr ErrorCode kTBPackageDataSourceNotFoundErr = 0x535E6;  // ~1: a chosen folder without a manifest or a data source
constexpr ErrorCode kTBPackageInsideWorkspaceErr = 0x535E8;     // ~1: a package folder that is or lies inside the workspace folder
constexpr ErrorCode kTBDataSourceKeyMismatchErr = 0x1915A0;    // ~1: a data source whose SuppressedUI.xml no longer gives its key (number of our choosing)
constexpr ErrorCode kTBDocumentItemLoopErr = 0x1915C0;         // ~1: a document whose page items lie inside themselves or in two places (number of our choosing)
constexpr ErrorCode kTBSnippetPageIndexErr = 0x5356F;          // ~1: a page index the document does not have
constexpr ErrorCode kTBSnippetPopulateErr = 0x53572;           // ~1 snippet, ~2 why: a snippet that could not be filled from its product
constexpr ErrorCode kTBSnippetNotAlignedErr = 0x1917F3;        // items that did not reach their place (number of our choosing)

// Record markers, deletion tracking and the field-marker attribute's host companions.
constexpr PMIID IID_ITBRULEDATA{0x5359A};                      // a formatting rule's data, on rule objects
constexpr PMIID IID_ITBRECORDMARKERDISABLECOUNT{0x535A8};      // IIntData on the session: live record-marker pre-process disablers
constexpr PMIID IID_ITBTEXTMODELOBSERVER{0x5355B};             // IObserver of a story, attached for the text model's protocol
constexpr ClassID kTBRecordMarkerPreProcessBoss{0x191680};     // the record markers' text command pre-process and its provider (number of our choosing)
constexpr ClassID kTBDeleteStoryResponderBoss{0x191681};       // the delete-story responder and its provider (number of our choosing)
constexpr ImplementationID kTBRecordMarkerTextCommandPreProcessImpl{0x535AF};  // the record markers' text command pre-process
constexpr ImplementationID kTBRecordMarkerPreProcessProviderImpl{0x191682};    // its service provider (number of our choosing)
constexpr ImplementationID kTBTextModelObserverImpl{0x5350C};                  // an observer of a story that takes no action
constexpr ImplementationID kTBDeleteCleanupImpl{0x53596};                      // IDeleteCleanup of tagged page items
constexpr ImplementationID kTBDeleteStoryResponderImpl{0x5351F};               // lowers placed counts of deleted stories
constexpr ImplementationID kTBDeleteStoryServiceProviderImpl{0x5352E};         // its service provider
constexpr ImplementationID kTBTagBoundsAttrCompareImpl{0x535AC};               // IAttrCompare of the field-marker attribute
constexpr ImplementationID kAttrImportExportImpl{0x535A1};                     // IAttrImportExport of the field-marker attribute
constexpr ImplementationID kTBSetRulePageItemDataCmdImpl{0x191690};          // ICommand of the set-rule-page-item-data command (number of our choosing)
constexpr ImplementationID kTBRecordMarkerAttrReportImpl{0x191683};          // IAttrReport of the record-marker attribute (number of our choosing)
constexpr ClassID kTBTextOriginBoss{0x191684};                 // the placed fields named to the host's drawing, and its provider (number of our choosing)
constexpr ImplementationID kTBTextOriginImpl{0x191685};        // ITextOrigin: a story's placed fields by data source, key and field (number of our choosing)
constexpr ImplementationID kTBTextOriginProviderImpl{0x191686};  // its service provider (number of our choosing)

// The formatting rules model: rule objects and the rule commands.
constexpr ClassID kTBRuleBoss{0x535B7};                        // a document rule (ITBRuleData)
constexpr ClassID kTBFreeRuleBoss{0x191657};                   // a free-standing rule, as read from a rule file (number of our choosing)
constexpr ClassID kTBAddRuleCmdBoss{0x535B6};                  // adds a rule to the document
constexpr ClassID kTBRemoveRulesCmdBoss{0x535B8};              // removes named rules from the document
constexpr ClassID kTBSetRulePropertyCmdBoss{0x535B9};          // gives a rule new data and name
constexpr ClassID kTBFormattingRulesSetRuleDataCmdBoss{0x535BF};  // makes page items a rule's content
constexpr ImplementationID kTBFormattingRulesSetRuleDataCmdImpl{0x1915C6};  // (number of our choosing)
constexpr ClassID kTBFormattingRuleSortCmdBoss{0x535E1};       // sorts the document's rules by name
constexpr ClassID kTBFormattingRuleMoveRuleCmdBoss{0x535F0};   // moves a rule before another
constexpr ImplementationID kTBRuleDataImpl{0x191654};          // ITBRuleData (persistent; number of our choosing)
constexpr ImplementationID kTBFormattingRulesAddRuleCmdImpl{0x535AB};
constexpr ImplementationID kTBFormattingRuleSortCmdImpl{0x191526};
constexpr ImplementationID kTBFormattingRuleMoveRuleCmdImpl{0x191543};
constexpr ImplementationID kTBSetRulePropertyCmdImpl{0x191655};  // (number of our choosing)
constexpr ImplementationID kTBRemoveRulesCmdImpl{0x191656};      // (number of our choosing)
constexpr MessageID kTBRulesChangedMsg{0x535B6};               // on IID_ITBFORMATTINGRULESMGR: rules added, sorted or changed
constexpr MessageID kTBRuleMovedMsg{0x535F0};                  // on IID_ITBFORMATTINGRULESMGR: a rule moved
constexpr MessageID kTBRulePropertyChangedMsg{0x535B9};        // on IID_ITBFORMATTINGRULESMGR: a rule's data or name changed
constexpr PMIID IID_ITBFORMATTINGRULESETMGR{0x535A0};          // the document's rule-set manager, on the document
constexpr ClassID kTBFormattingRulesSetStoreInDocumentCmdBoss{0x535F4};  // chooses the storage of the document's rules
constexpr ClassID kTBRenameRuleInDocumentCmdBoss{0x535F3};     // carries a folder rule's new name into the document
constexpr ImplementationID kTBFormattingRuleSetMgrImpl{0x535C1};  // ITBFormattingRuleSetMgr (persistent)
constexpr ImplementationID kTBFormattingRulesSetStoreInDocumentCmdImpl{0x191659};  // (number of our choosing)
constexpr ImplementationID kTBRenameRuleInDocumentCmdImpl{0x19154C};
constexpr MessageID kTBRuleSetsDeletedMsg{0x535BB};            // on IID_ITBFORMATTINGRULESETMGR: rule sets changed or went
constexpr PMIID IID_ITBFORMATTINGRULESDOCDATA{0x535A3};         // a document's rule settings, on the document and its command
constexpr ImplementationID kTBFormattingRulesDocDataImpl{0x191501};  // ITBFormattingRulesDocData (persistent)
constexpr MessageID kTBRulesDocDataChangedMsg{0x535BD};          // the document's rule settings changed
constexpr ClassID kTBAddOrUpdateRuleSetCmdBoss{0x535BC};       // adds a rule set or updates one by index
constexpr ImplementationID kTBFormattingRulesAddOrUpdateRuleSetCmdImpl{0x53599};
constexpr MessageID kTBRuleSetAddedMsg{0x535BC};               // on IID_ITBFORMATTINGRULESETMGR: a rule set was added or changed
constexpr ClassID kTBRemoveRuleSetCmdBoss{0x535BB};            // removes a rule set from the document
constexpr ImplementationID kTBRemoveRuleSetCmdImpl{0x191658};  // (number of our choosing)
constexpr ClassID kTBFormattingRulesImportXMLCmdBoss{0x535D9};         // reads rules and rule sets from XML into the document
constexpr ImplementationID kTBFormattingRulesImportXMLCmdImpl{0x191516};
constexpr ClassID kTBRemoveRulesFromRuleSetCmdBoss{0x535BA};   // takes rules out of one rule set
constexpr ImplementationID kTBRemoveRulesFromRuleSetCmdImpl{0x5358D};
constexpr MessageID kTBRulesLeftRuleSetMsg{0x535BA};           // on IID_ITBFORMATTINGRULESETMGR: rules left a rule set
constexpr ClassID kTBFormattingRulesSetPopulateOnDragNDropCmdBoss{0x535E4};  // whether dropped items are populated with rules
constexpr MessageID kTBRuleContentSetMsg{0x535BF};  // a rule took page items or a pagination attribute (workspace)
constexpr MessageID kTBRulePIDataSetMsg{0x535D0};   // placed rule items took rule data
constexpr MessageID kTBRuleStorageSetMsg{0x535F4};  // the document's rule storage was chosen (session)
// Copies the plug-in's black-box data of one object onto others.
constexpr ClassID kTBFormattingRulesCopyBlackBoxDataCmdBoss{0x535D7};
constexpr ImplementationID kTBFormattingRulesCopyBlackBoxDataCmdImpl{0x191515};
constexpr ImplementationID kTBFormattingRulesSetPopulateOnDragNDropCmdImpl{0x19152C};
// The handler that writes a report's transformed page through an XML output stream.
constexpr ClassID kTBSAXDOMSerializerHandlerBoss{0x535E3};
constexpr ImplementationID kTBSAXDOMSerializerHandlerImpl{0x19152A};  // ISAXDOMSerializerHandler
// The Lua engine in the host's script machinery: its manager, provider and runner on one boss.
constexpr ClassID kTBLUAScriptManagerBoss{0x1917D6};                 // the Lua script manager (number of our choosing)
constexpr ImplementationID kTBLUAScriptManagerProviderImpl{0x1917D7};  // provides kScriptManagerService (number of our choosing)
constexpr ImplementationID kTLUAScriptRunnerImpl{0x191535};          // IScriptRunner for ".lua" files
constexpr ImplementationID kTLUAScriptManagerImpl{0x191536};         // IScriptManager of the Lua engine
// The Lua menu items of the workspace (on the session) and of each data source (on its project).
constexpr PMIID IID_ITBLUAACTIONS{0x535C3};
constexpr ImplementationID kTBLUAActionsImpl{0x191533};
// Fitting a frame to its text and releasing the frames anchored in a text frame.
constexpr ErrorCode kTBFitOversetErr = 0x1917F4;    // a frame's text does not fit at the largest size it may take (number of our choosing)
constexpr ErrorCode kTBFitPageDepthErr = 0x1917F5;  // a frame's top lies at or below its page's bottom margin (number of our choosing)
constexpr PMIID IID_ITBFITANDRELEASE{0x1917F6};     // fitting frames to text and releasing anchored frames, on the utility boss (number of our choosing)
constexpr ImplementationID kTBFitAndReleaseImpl{0x1917F6};
// The versions model's undoable change of a document's version data (the change and the
// protocol of its notification: this class on IID_ITBVERSIONDATA of the document).
constexpr ClassID kTBModifyVersionDataCmdBoss{0x535E2};
constexpr ImplementationID kTBModifyVersionDataCmdBossImpl{0x191528};
// What a document's frame bank holds, on the document (numbers of our choosing).
constexpr PMIID IID_ITBVERSIONFRAMEBANKINFO{0x1917E8};
constexpr ImplementationID kTBVersionFrameBankInfoImpl{0x1917E8};
// A version's PDF file could not be written (the message is ready: the file and why).
constexpr ErrorCode kTBVersionPDFExportErr = 0x53559;
constexpr ImplementationID kTBProductStyleImpl{0x535C3};        // ITBProductStyle of kTBProductStyleBoss
// Importing images into the tagged frames of the front document, on the file spider's boss.
constexpr PMIID IID_ITBCONTENTPROCESSOR{0x53534};
constexpr ImplementationID kTBContentProcessorImpl{0x535B9};
// What a product template's items say of their product, fitting, styles and swatches.
constexpr ErrorCode kTBPositionCodeErr = 0x53530;             // ~1: a position code that is no index, index path or HIGHEST/LOWEST{field}
constexpr ErrorCode kTBPositionCodeFieldErr = 0x53531;        // ~1: the field of a HIGHEST/LOWEST code the product lacks
constexpr ErrorCode kTBFittingFieldNotFoundErr = 0x53534;     // ~1: a depth or width field the product lacks
constexpr ErrorCode kTBFittingFieldsEmptyErr = 0x53535;       // neither a depth nor a width field is named
constexpr ErrorCode kTBAttributeMissingErr = 0x53536;         // ~1: an attribute the item must have
constexpr ErrorCode kTBFieldValueNotALengthErr = 0x53537;     // ~1 field, ~2 content: a field that gives no length
constexpr ErrorCode kTBFittingFailedErr = 0x5353A;            // ~1 fitting, ~2 why: a frame could not be fitted
constexpr ErrorCode kTBNumberAttributeEmptyErr = 0x5353C;     // ~1: an empty number attribute
constexpr ErrorCode kTBNumberAttributeTrailingErr = 0x5353D;  // ~1 attribute, ~2 value: text after a number
constexpr ErrorCode kTBNumberAttributeNotNumberErr = 0x5353E; // ~1 attribute, ~2 value: no number
constexpr ErrorCode kTBRealignPictureErr = 0x5355B;           // ~1: why a picture could not be put back in place
constexpr ErrorCode kTBObjectStyleNotFoundErr = 0x53560;      // ~1 style, ~2 field: no object style of that full name
constexpr ErrorCode kTBSwatchNotFoundErr = 0x53565;           // ~1 swatch, ~2 field: no swatch of that name or value
constexpr ErrorCode kTBSwatchNotAppliedErr = 0x53566;         // ~1 swatch, ~2 why: the colour could not be applied
constexpr ErrorCode kTBFittingLengthErr = 0x5356A;            // ~1 limit, ~2 text: a depth limit or multiple that is no length
constexpr ErrorCode kTBFittingDepthLimitsErr = 0x53590;       // ~1 maximum, ~2 minimum: the maximum depth lies below the minimum
constexpr ErrorCode kTBObjectStyleFieldNotFoundErr = 0x5355F; // ~1: the object-style field the record lacks
constexpr ErrorCode kTBSwatchFieldNotFoundErr = 0x53567;     // ~1 field, ~2 attribute: a swatch field the record lacks
constexpr ImplementationID kTBVersionsPanelUtilsImpl{
    0x191537};  // ITBPanelUtils of the versions panel: the front document's temporary view
constexpr ErrorCode kTBNoSuchProductGroupErr = 0x53533;       // ~1: a group label that names no group of the product
constexpr ErrorCode kTBConditionalTextErr = 0x5353B;          // conditional text that does not parse (message ready)
// The formatting-rule operations of the user's selection: the abstract suite, and the
// concrete suites of page items and of text.
constexpr PMIID IID_ITBRULESSUITE{0x5359B};
constexpr ImplementationID kTBRulesSuiteLayoutCSBImpl{0x535A8};  // ITBRulesSuite of a layout selection
constexpr ImplementationID kTBRulesSuiteASBImpl{0x535A9};        // ITBRulesSuite on the abstract selection boss
constexpr ImplementationID kTBRulesSuiteTextCSBImpl{0x535AA};    // ITBRulesSuite of a text selection
// What a matrix table's label says wrongly.
constexpr ErrorCode kTBMatrixElementMissingErr = 0x53553;  // ~1: "rows" or "columns", an element the label lacks
constexpr ErrorCode kTBMatrixSortDirectionErr = 0x53554;   // ~1: a sort direction, neither ascending nor descending
constexpr ErrorCode kTBMatrixFieldEmptyErr = 0x5355C;      // ~1: the element or attribute whose field name is empty
constexpr ErrorCode kTBMatrixNoBodyColumnErr = 0x5355D;    // ~1: a header column count that leaves no body column
constexpr ErrorCode kTBMatrixResizeColumnErr = 0x1915F9;   // ~1: a resizing column number starting before column 1 (number of our choosing)
// The frames of a placed formatting rule laid out within a rectangle, on the utility boss
// (numbers of our choosing).
constexpr PMIID IID_ITBRULEFRAMEARRANGER{0x19173B};
constexpr ImplementationID kTBRuleFrameArrangerImpl{0x19173B};
// Removing a page's local overrides of master items, undoable: the pairs in its
// IMasterOverrideList, keep-items in its IBoolData, the page in its item list (the
// implementation's number is of our choosing: 0x19153A is the tabular field IDs).
constexpr ClassID kTBRemoveLocalOverridesCmdBoss{0x535EA};
constexpr ImplementationID kTBRemoveLocalOverridesCmdImpl{0x1916FD};
// Merged documents: the settings a document keeps, their command and the merged-document facade.
constexpr PMIID IID_ITBMERGEDDOCUMENTDATA{0x535BD};                    // on the document and on its command
constexpr ImplementationID kTBMergedDocumentDataImpl{0x19152F};        // ITBMergedDocumentData (persistent)
constexpr ClassID kTBMergedDocumentDataCmdBoss{0x535E5};               // copies its settings onto a document
constexpr ImplementationID kTBMergedDocumentDataCmdBossImpl{0x19152D};
constexpr PMIID IID_ITBMERGEDDOCUMENTFACADE{0x535BE};                  // on the utility boss
constexpr ImplementationID kTBMergedDocumentFacadeImpl{0x19152E};
