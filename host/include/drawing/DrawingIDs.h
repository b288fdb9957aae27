#pragma once
// IDs of the drawing module: graphics ports and their drawing state, interface fonts and
// colours, icons, drag and drop. Numbers the plug-ins use keep their value; the module's
// own come from 0xF18000-0xF18FFF, those of PDF export from 0x2F7200-0x2F72FF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kRecordingGraphicsPortBoss{0xF18001};       // a graphics port that keeps every call in a display list
constexpr ClassID kPMDataObjectBoss{0xF18002};                // one item of a drag: its flavours and their data
constexpr ClassID kTextExchangeHandlerBoss{0xF18003};         // exchange handler of plain text
constexpr ClassID kUnicodeTextExchangeHandlerBoss{0xF18004};  // exchange handler of Unicode text
constexpr ClassID kPageItemExchangeHandlerBoss{0xF18005};     // exchange handler of page items
constexpr ClassID kLayoutViewBoss{0xF18006};                  // the view of the front layout document
constexpr ClassID kLibraryAssetDragSourceBoss{0xF18007};      // an object library's asset as a drag source
constexpr ClassID kLayoutSelectionDragSourceBoss{0x2F7111};   // the front layout's selected page items as a drag source
constexpr ClassID kPDFExportCmdBoss{0x2505};  // command: a document's pages as a PDF file, with a preset's settings
constexpr ClassID kPDFExportNoPresetCmdBoss{0x25E8};  // command: the same with the default settings

// Interfaces.
constexpr PMIID IID_IINTERFACEFONTS{0x154};          // IInterfaceFonts (session): the interface's fonts
constexpr PMIID IID_IDRAWINGMODE{0x1606};            // IDrawingMode (on a port): how paint combines with what is there
constexpr PMIID IID_ILAYOUTCONTROLDATA{0x1D00C};     // ILayoutControlData (layout view): its document and spread
constexpr PMIID IID_ITEXTHIT{0x1D318};               // ITextHit (layout view): the text under a point
constexpr PMIID IID_IINTERFACECOLORS{0x2203};        // IInterfaceColors (session): the interface's colours
constexpr PMIID IID_IFLAVORHOLDER{0x7508};           // IFlavorHolder (a widget): the flavours it takes in a drop
constexpr PMIID IID_IGRAPHICSPORT{0xF18001};         // IGraphicsPort: paths, paint, state, images, text
constexpr PMIID IID_IDISPLAYLIST{0xF18002};          // IDisplayList (on a recording port): the calls it kept
constexpr PMIID IID_IVIEWPORT{0xF18003};             // IViewPort (on a port): where a widget draws
constexpr PMIID IID_IDRAGDROPCONTROLLER{0xF18004};   // IDragDropController (session): the drag under way
constexpr PMIID IID_IDRAGDROPSOURCE{0xF18005};       // IDragDropSource (a widget): what it gives a drag
constexpr PMIID IID_IDRAGDROPTARGET{0xF18006};       // IDragDropTarget (a widget, the layout view): takes drops
constexpr PMIID IID_IPMDATAOBJECT{0xF18007};         // IPMDataObject: an item of a drag
constexpr PMIID IID_IDATAEXCHANGEHANDLER{0xF18008};  // IDataExchangeHandler: a flavour taken in
constexpr PMIID IID_IDRAGDROPTARGETFLAVORHELPER{0xF18009};  // IDragDropTargetFlavorHelper: flavours a target lacks
constexpr PMIID IID_ILIBRARYASSETDRAGDATA{0xF1800A};        // ILibraryAssetDragData: the asset a library drag carries
constexpr PMIID IID_ITEXTORIGIN{0xF1800B};                  // ITextOrigin (a text-origin provider): what placed a story's text
constexpr PMIID IID_IPDFEXPORTSTYLELIST{0x2513};            // IPDFExportStyleList (workspace): the PDF export presets
constexpr PMIID IID_IOUTPUTPAGES{0x2F7201};                 // IOutputPages (export command): the pages to export
constexpr PMIID IID_IPDFEXPORTPREFS{0x2F7202};   // IPDFExportPrefs (export command, presets): the PDF's settings
constexpr PMIID IID_IPDFEXPORTRESULT{0x2F7203};  // IPDFExportResult (export command): what the export wrote
// The protocol drags are told on, on the session's subject: a protocol of its own, apart
// from the session's cursor interface IID_ICURSORMGR (0x7501).
constexpr PMIID IID_IDRAGDROPSTATEPROTOCOL{0x7509};

// Messages.
constexpr MessageID kInterfaceBrightnessChangedMessage{0xF18001};  // on the session, protocol IID_IINTERFACECOLORS
// On the session's subject, protocol IID_IDRAGDROPSTATEPROTOCOL: a drag started or ended;
// changedBy is the IDragDropController.
constexpr MessageID kDragStateChangedMessage{0x75C9};

// Services.
constexpr ServiceID kDataExchangeHandlerService{0xF18001};         // exchange handlers, one per flavour
constexpr ServiceID kDragDropTargetFlavorHelperService{0xF18002};  // flavour helpers of the layout view
constexpr ServiceID kTextOriginService{0xF18003};                  // namers of the stretches of text a plug-in placed

// Implementations.
constexpr ImplementationID kRecordingGraphicsPortImpl{0xF18010};
constexpr ImplementationID kRecordingDrawingModeImpl{0xF18011};
constexpr ImplementationID kDisplayListImpl{0xF18012};
constexpr ImplementationID kRecordingViewPortImpl{0xF18013};
constexpr ImplementationID kInterfaceFontsImpl{0xF18014};
constexpr ImplementationID kInterfaceColorsImpl{0xF18015};
constexpr ImplementationID kDragDropControllerImpl{0xF18016};
constexpr ImplementationID kPMDataObjectImpl{0xF18017};
constexpr ImplementationID kFlavorHolderImpl{0xF18018};
constexpr ImplementationID kTextExchangeHandlerImpl{0xF18019};
constexpr ImplementationID kUnicodeTextExchangeHandlerImpl{0xF1801A};
constexpr ImplementationID kPageItemExchangeHandlerImpl{0xF1801B};
constexpr ImplementationID kExchangeHandlerProviderImpl{0xF1801C};
constexpr ImplementationID kLayoutDropTargetImpl{0xF1801D};
constexpr ImplementationID kLayoutControlDataImpl{0xF1801E};
constexpr ImplementationID kTextHitImpl{0xF1801F};
constexpr ImplementationID kLayoutViewImpl{0xF18020};
constexpr ImplementationID kLibraryAssetDragSourceImpl{0xF18021};
constexpr ImplementationID kLibraryAssetDragDataImpl{0xF18022};
constexpr ImplementationID kLayoutSelectionDragSourceImpl{0x2F7112};
constexpr ImplementationID kPDFExportCmdImpl{0x2F7201};
constexpr ImplementationID kOutputPagesImpl{0x2F7202};
constexpr ImplementationID kPDFExportPrefsImpl{0x2F7203};
constexpr ImplementationID kPDFExportResultImpl{0x2F7204};
constexpr ImplementationID kPDFExportStyleListImpl{0x2F7205};

// Icons of host plug-ins the plug-ins draw with; the host has no bytes for them.
constexpr PluginID kHostIconsPluginA{0x16401};
constexpr PluginID kHostIconsPluginB{0x2101};
constexpr PluginID kHostIconsPluginC{0x8c01};  // the item icon (400) of browsers' rows
constexpr PluginID kHostIconsPluginD{0x10101};  // the synchronisation column's icon (1517) of member tables
constexpr PluginID kHostIconsPluginE{0x20601};  // the field prefix column's icon (120) of member tables
