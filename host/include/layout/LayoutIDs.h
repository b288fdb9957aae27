#pragma once
// IDs of the layout module: documents, spreads, pages, layers, page items and frames.
// Numbers the plug-ins use keep their value; the module's own come from 0xF07000-0xF07FFF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kSplineItemBoss{0x401};          // a spline page item: rectangle or frame (graphic or text)
constexpr ClassID kDocBoss{0xF07001};              // a document: the root object of its database
constexpr ClassID kDocWorkspaceBoss{0xF07002};     // a document's workspace (styles, swatches, defaults)
constexpr ClassID kDocLayerBoss{0xF07003};         // a document layer: name, shown, locked
constexpr ClassID kSpreadBoss{0xF07004};           // a spread: pages, then one spread layer per document layer
constexpr ClassID kSpreadLayerBoss{0xF07005};      // a spread's share of one document layer, or its page layer
constexpr ClassID kPageBoss{0xF07006};             // a page: bounds and margins
constexpr ClassID kMultiColumnItemBoss{0xF07007};  // the text frame inside a spline: shows part of a story
constexpr ClassID kNewPageItemCmdBoss{0xF07009};   // command: a new spline item, optionally a text frame
constexpr ClassID kAddToHierarchyCmdBoss{0x2C19};  // command: existing items put under a parent (IHierarchyCmdData)

// Interfaces.
constexpr PMIID IID_IDOCUMENT{0xE02};               // IDocument: the document
constexpr PMIID IID_ILAYERLIST{0x301};              // ILayerList: the document's layers in order
constexpr PMIID IID_ISPREADLIST{0x501};             // ISpreadList: the document's spreads in order
constexpr PMIID IID_ISPREAD{0x502};                 // ISpread: a spread's pages and layers
constexpr PMIID IID_IMARGINS{0x513};                // IMargins: a page's margins
constexpr PMIID IID_IHIERARCHY{0x2C04};             // IHierarchy: parent and children of spreads, layers, items
constexpr PMIID IID_ITRANSFORM{0x2C07};             // ITransform: inner-to-parent matrix
constexpr PMIID IID_IGEOMETRY{0x16C8};              // IGeometry: path bounds in inner space
constexpr PMIID IID_IGRAPHICFRAMEDATA{0x16CD};      // IGraphicFrameData: what a frame holds
constexpr PMIID IID_IMULTICOLUMNTEXTFRAME{0xCA12};  // IMultiColumnTextFrame: a text frame's story and thread place
constexpr PMIID IID_IDOCUMENTCOMMANDS{0x16309};     // IDocumentCommands: new, open, save, save as, close
constexpr PMIID IID_IDOCUMENTLAYER{0xF07001};       // IDocumentLayer: a document layer's settings
constexpr PMIID IID_ISPREADLAYER{0xF07002};         // ISpreadLayer: the document layer of a spread layer
constexpr PMIID IID_IFRAMELIST{0xF07003};           // IFrameList: a story's text frames in thread order
constexpr PMIID IID_INEWPAGEITEMCMDDATA{0xF07005};  // INewPageItemCmdData: what kNewPageItemCmdBoss makes
constexpr PMIID IID_IHIERARCHYCMDDATA{0x2C12};      // IHierarchyCmdData: where kAddToHierarchyCmdBoss puts its items
// Protocol on a document's subject: its hierarchy changed. The changer is the command.
constexpr PMIID IID_IHIERARCHY_PROTOCOL{0x2C2A};

// Implementations.
constexpr ImplementationID kDocumentImpl{0xF07010};
constexpr ImplementationID kDocWorkspaceImpl{0xF07011};
constexpr ImplementationID kSpreadListImpl{0xF07012};
constexpr ImplementationID kLayerListImpl{0xF07013};
constexpr ImplementationID kDocLayerImpl{0xF07014};
constexpr ImplementationID kSpreadImpl{0xF07015};
constexpr ImplementationID kSpreadLayerImpl{0xF07016};
constexpr ImplementationID kHierarchyImpl{0xF07017};
constexpr ImplementationID kGeometryImpl{0xF07018};
constexpr ImplementationID kTransformImpl{0xF07019};
constexpr ImplementationID kMarginsImpl{0xF0701A};
constexpr ImplementationID kGraphicFrameDataImpl{0xF0701B};
constexpr ImplementationID kMultiColumnTextFrameImpl{0xF0701C};
constexpr ImplementationID kDocumentCommandsImpl{0xF0701D};
constexpr ImplementationID kNewPageItemCmdImpl{0xF0701E};
constexpr ImplementationID kNewPageItemCmdDataImpl{0xF0701F};
constexpr ImplementationID kAddToHierarchyCmdImpl{0xF07040};
constexpr ImplementationID kHierarchyCmdDataImpl{0xF07041};

// Messages on the document-list protocol (IID_IDOCUMENTLIST_PROTOCOL, session subject).
constexpr MessageID kDocumentAddedMessage{0xF07001};         // changedBy: the IDocument just opened or made
constexpr MessageID kDocumentRemovedMessage{0xF07002};       // changedBy: the IDocument about to close
constexpr MessageID kFrontDocumentChangedMessage{0xF07003};  // changedBy: the new front IDocument, or null

// Messages on IID_IHIERARCHY_PROTOCOL (document subject), sent once the command is done,
// with the command as changer and the items concerned as its item list.
constexpr MessageID kItemsAddedToHierarchyMessage{0x2C19};  // items were added (moved in, pasted, duplicated)
