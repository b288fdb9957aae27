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
constexpr PMIID IID_ILAYOUTUIUTILS{0x1D03E};        // ILayoutUIUtils: which document the user looks at
constexpr PMIID IID_IDOCUMENTUTILS{0x15F};          // IDocumentUtils (utility): a document's file handler
constexpr PMIID IID_IDOCFILEHANDLER{0xF07FA0};      // IDocFileHandler: saving a copy of a document
constexpr PMIID IID_IMETADATAACCESS{0x12602};       // IMetaDataAccess: a document's metadata, written out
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
constexpr ImplementationID kLayoutUIUtilsImpl{0xF07F80};
constexpr ImplementationID kDocFileHandlerImpl{0xF07FA0};
constexpr ImplementationID kDocumentUtilsImpl{0xF07FA1};
constexpr ImplementationID kMetaDataAccessImpl{0xF07FA2};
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

// ---- Layout structure: spreads and pages, sections, masters and overrides, groups, layers,
// the page-item commands. Invented numbers of this part come from 0xF07400-0xF075FF in every space.

// Boss classes.
constexpr ClassID kGroupItemBoss{0xF07400};     // a group: its members are its children, its bounds theirs
constexpr ClassID kMasterPagesBoss{0xF07401};   // a master spread: pages and layers like a spread, listed apart
constexpr ClassID kSectionBoss{0xF07402};       // a section: page numbering from its first page on
// Commands (item lists and data as layout/PageItemCommandUtils.h, LayerCommandUtils.h and
// PageCommandUtils.h say).
constexpr ClassID kDeleteUIDsCmdBoss{0x13F};                   // command: delete objects by UID
constexpr ClassID kNewLayerCmdBoss{0x304};                     // command: a new document layer
constexpr ClassID kShowLayerCmdBoss{0x308};                    // command: show or hide document layers (IBoolData)
constexpr ClassID kDeleteLayerCmdBoss{0x30B};                  // command: delete document layers and their items
constexpr ClassID kSetActiveLayerCmdBoss{0x322};               // command: make a document layer the active one
constexpr ClassID kUngroupCmdBoss{0x404};                      // command: dissolve groups
constexpr ClassID kGroupCmdBoss{0x405};                        // command: group items (IGroupCmdData)
constexpr ClassID kDeletePageCmdBoss{0x509};                   // command: delete document pages
constexpr ClassID kDuplicateSpreadCmdBoss{0x52B};              // command: copy spreads into a document
constexpr ClassID kMoveToSpreadCmdBoss{0x541};                 // command: move items to another spread (IUIDData)
constexpr ClassID kDeleteCmdBoss{0xF02};                       // command: delete page items, with clean-up hooks
constexpr ClassID kDeletePageItemCmdBoss{0xF03};               // command: delete page items, no clean-up hooks
constexpr ClassID kNewMasterSpreadCmdBoss{0x1404};             // command: a new master spread
constexpr ClassID kDeleteSpreadCmdBoss{0x1405};                // command: delete spreads or master spreads
constexpr ClassID kOverrideMasterPageItemCmdBoss{0x1406};      // command: local overrides of master items on pages
constexpr ClassID kRemoveFromHierarchyCmdBoss{0x2C1A};         // command: take items out of their parents
constexpr ClassID kConvertItemToFrameCmdBoss{0x2C1F};          // command: items become frames (a group: held by a new frame)
constexpr ClassID kBringToFrontCmdBoss{0x2C74};                // command: item to the front of its parent
constexpr ClassID kBringForwardCmdBoss{0x2C75};                // command: item one step forward
constexpr ClassID kSendBackwardCmdBoss{0x2C76};                // command: item one step backward
constexpr ClassID kSendToBackCmdBoss{0x2C77};                  // command: item to the back of its parent
constexpr ClassID kSectionCmdBoss{0x4C03};                     // command: make, change or remove sections
constexpr ClassID kReplacePageItemCmdBoss{0x7313};             // command: one item takes another's place
constexpr ClassID kNewSpreadCmdBoss{0xF07403};                 // command: a new spread of pages
constexpr ClassID kApplyMasterSpreadCmdBoss{0xF07404};         // command: apply a master spread to pages (IUIDData)
constexpr ClassID kShowHidePageItemsCmdBoss{0xF07405};         // command: show or hide page items (IBoolData)
constexpr ClassID kLockPageItemsCmdBoss{0xF07406};             // command: lock or unlock page items (IBoolData)
constexpr ClassID kLockLayerCmdBoss{0xF07407};                 // command: lock or unlock document layers (IBoolData)
constexpr ClassID kRemoveLocalOverridesCmdBoss{0xF07408};      // command: local overrides deleted, masters show again

// Interfaces.
constexpr PMIID IID_IGROUPCMDDATA{0x401};                      // IGroupCmdData: the items kGroupCmdBoss groups
constexpr PMIID IID_IPAGELIST{0x52C};                          // IPageList: the document's pages in order
constexpr PMIID IID_ILAYOUTUTILS{0x832};                       // ILayoutUtils (utility): owner page, page type
constexpr PMIID IID_IDUPLICATESPREADCMDDATA{0x1005};           // IDuplicateSpreadCmdData: target of kDuplicateSpreadCmdBoss
constexpr PMIID IID_IOVERRIDEMASTERPAGEITEMCMDDATA{0x1404};    // IOverrideMasterPageItemCmdData: what to override, and the result
constexpr PMIID IID_IMASTERPAGETRANSFORM{0x1407};              // IMasterPageTransform: applied master page to this page
constexpr PMIID IID_IMASTEROVERRIDELIST{0x1409};               // IMasterOverrideList: (master item, override) pairs
constexpr PMIID IID_IOVERRIDEGEOMETRYUTILS{0x1413};            // IOverrideGeometryUtils (utility): where master items show
// Marker carried by a frame's text content (the multi-column item): no page item of its own,
// so walks that collect page items leave it (and what is inside it) out.
constexpr PMIID IID_ITEXTCONTENTMARKER{0x171F};
constexpr PMIID IID_IMASTERITEMUTILS{0x2C2F};                  // IMasterItemUtils (utility): master item lists before override
constexpr PMIID IID_IPAGEITEMTYPEUTILS{0x2C38};                // IPageItemTypeUtils (utility): group, frame, text frame tests
constexpr PMIID IID_IPATHUTILS{0x2C39};                        // IPathUtils (utility): lines told from frames and shapes
// Marker carried by pages: walks of a spread's items that collect page items leave them out.
constexpr PMIID IID_IPAGEMARKER{0x3301};
constexpr PMIID IID_ISECTIONLIST{0x4C02};                      // ISectionList: sections and page strings
constexpr PMIID IID_IREPLACEPAGEITEMCMDDATA{0x730A};           // IReplacePageItemCmdData: old and new item
constexpr PMIID IID_IMASTERSPREADLIST{0xF07400};               // IMasterSpreadList: the document's master spreads
constexpr PMIID IID_IMASTERSPREAD{0xF07401};                   // IMasterSpread: a master spread's prefix and name
constexpr PMIID IID_IMASTERPAGE{0xF07402};                     // IMasterPage: the master page applied to a page
constexpr PMIID IID_ISECTION{0xF07403};                        // ISection: a section's first page and numbering
constexpr PMIID IID_ISECTIONCMDDATA{0xF07404};                 // ISectionCmdData: numbering kSectionCmdBoss sets
constexpr PMIID IID_INEWMASTERSPREADCMDDATA{0xF07405};         // INewMasterSpreadCmdData: what kNewMasterSpreadCmdBoss makes
constexpr PMIID IID_INEWSPREADCMDDATA{0xF07406};               // INewSpreadCmdData: what kNewSpreadCmdBoss makes
constexpr PMIID IID_IDELETECLEANUP{0xF07407};                  // IDeleteCleanup: commands around a page item's deletion
constexpr PMIID IID_IPAGEITEMVISIBILITY{0xF07408};             // IPageItemVisibility: a page item's hidden flag
constexpr PMIID IID_IPAGEITEMLOCK{0xF07409};                   // IPageItemLock: a page item's lock flag
constexpr PMIID IID_IPAGEITEMVISIBILITYFACADE{0xF0740A};       // IPageItemVisibilityFacade (utility): show and hide

// Implementations.
constexpr ImplementationID kPageListImpl{0xF07400};
constexpr ImplementationID kSectionListImpl{0xF07401};
constexpr ImplementationID kSectionImpl{0xF07402};
constexpr ImplementationID kMasterSpreadListImpl{0xF07403};
constexpr ImplementationID kMasterSpreadImpl{0xF07404};
constexpr ImplementationID kMasterPageImpl{0xF07405};
constexpr ImplementationID kMasterOverrideListImpl{0xF07406};  // persistent on pages; plain data on command bosses
constexpr ImplementationID kMasterPageTransformImpl{0xF07407};
constexpr ImplementationID kGroupGeometryImpl{0xF07408};
constexpr ImplementationID kPageItemVisibilityImpl{0xF07409};
constexpr ImplementationID kPageItemLockImpl{0xF0740A};
constexpr ImplementationID kMarkerImpl{0xF0740B};  // an interface with nothing but its presence
constexpr ImplementationID kLayoutUtilsImpl{0xF07410};
constexpr ImplementationID kOverrideGeometryUtilsImpl{0xF07411};
constexpr ImplementationID kMasterItemUtilsImpl{0xF07412};
constexpr ImplementationID kPageItemTypeUtilsImpl{0xF07413};
constexpr ImplementationID kPageItemVisibilityFacadeImpl{0xF07414};
constexpr ImplementationID kPathUtilsImpl{0xF07415};
constexpr ImplementationID kGroupCmdDataImpl{0xF07420};
constexpr ImplementationID kDuplicateSpreadCmdDataImpl{0xF07421};
constexpr ImplementationID kOverrideMasterPageItemCmdDataImpl{0xF07422};
constexpr ImplementationID kReplacePageItemCmdDataImpl{0xF07423};
constexpr ImplementationID kSectionCmdDataImpl{0xF07424};
constexpr ImplementationID kNewMasterSpreadCmdDataImpl{0xF07425};
constexpr ImplementationID kNewSpreadCmdDataImpl{0xF07426};
constexpr ImplementationID kDeleteUIDsCmdImpl{0xF07430};
constexpr ImplementationID kNewLayerCmdImpl{0xF07431};
constexpr ImplementationID kShowLayerCmdImpl{0xF07432};
constexpr ImplementationID kDeleteLayerCmdImpl{0xF07433};
constexpr ImplementationID kSetActiveLayerCmdImpl{0xF07434};
constexpr ImplementationID kUngroupCmdImpl{0xF07435};
constexpr ImplementationID kGroupCmdImpl{0xF07436};
constexpr ImplementationID kDeletePageCmdImpl{0xF07437};
constexpr ImplementationID kDuplicateSpreadCmdImpl{0xF07438};
constexpr ImplementationID kMoveToSpreadCmdImpl{0xF07439};
constexpr ImplementationID kDeleteCmdImpl{0xF0743A};
constexpr ImplementationID kDeletePageItemCmdImpl{0xF0743B};
constexpr ImplementationID kNewMasterSpreadCmdImpl{0xF0743C};
constexpr ImplementationID kDeleteSpreadCmdImpl{0xF0743D};
constexpr ImplementationID kOverrideMasterPageItemCmdImpl{0xF0743E};
constexpr ImplementationID kRemoveFromHierarchyCmdImpl{0xF0743F};
constexpr ImplementationID kConvertItemToFrameCmdImpl{0xF07440};
constexpr ImplementationID kBringToFrontCmdImpl{0xF07441};
constexpr ImplementationID kBringForwardCmdImpl{0xF07442};
constexpr ImplementationID kSendBackwardCmdImpl{0xF07443};
constexpr ImplementationID kSendToBackCmdImpl{0xF07444};
constexpr ImplementationID kSectionCmdImpl{0xF07445};
constexpr ImplementationID kReplacePageItemCmdImpl{0xF07446};
constexpr ImplementationID kNewSpreadCmdImpl{0xF07447};
constexpr ImplementationID kApplyMasterSpreadCmdImpl{0xF07448};
constexpr ImplementationID kShowHidePageItemsCmdImpl{0xF07449};
constexpr ImplementationID kLockPageItemsCmdImpl{0xF0744A};
constexpr ImplementationID kLockLayerCmdImpl{0xF0744B};
constexpr ImplementationID kRemoveLocalOverridesCmdImpl{0xF0744C};

// ---- Geometry, frames and their content, text frame columns and insets. Invented numbers of
// this part come from 0xF07600-0xF077FF in every space.

// Boss classes.
constexpr ClassID kImageItemBoss{0xF07600};        // an image: the content of a graphic frame, its pixels' box
constexpr ClassID kTextColumnItemBoss{0xF07601};   // one column of a multi-column text frame (ITextFrameColumn)
constexpr ClassID kNewImageItemCmdBoss{0xF07602};  // command: a new image item, without parent (IImagePixelBounds)
constexpr ClassID kSetStrokeCmdBoss{0xF07603};     // command: stroke weight and alignment of items (IGraphicStyle, IIntData)
constexpr ClassID kChangeNumOfColumnsCmdBoss{0x267};     // command: the column count of text frames (ITextColumns)
constexpr ClassID kPlaceItemInFrameCmdBoss{0x2C20};      // command: an item placed as a frame's content (IPlacePIData)
constexpr ClassID kSetTransformMatrixCmdBoss{0x2C27};    // command: items' inner-to-parent matrices (ISetMatrixCmdData)
constexpr ClassID kResizeItemsCmdBoss{0x2C28};           // command: items resized about a point (IResizeItemsCmdData)
constexpr ClassID kFitFrameToContentCmdBoss{0x2C29};     // command: frames take their content's bounds
constexpr ClassID kFitContentToFrameCmdBoss{0x2C2A};     // command: content stretched to its frame
constexpr ClassID kFitContentPropCmdBoss{0x2C2B};        // command: content fitted or filled proportionally
constexpr ClassID kCenterContentInFrameCmdBoss{0x2C2C};  // command: content centred in its frame
constexpr ClassID kAlignContentInFrameCmdBoss{0x2C2D};   // command: content aligned to a point of its frame
constexpr ClassID kTransformPageItemsCmdBoss{0x2C44};    // command: items scaled, moved, rotated (ITransformCmdData)
constexpr ClassID kSetTextInsetCmdBoss{0x370E};          // command: text insets of frames (ITextInset)
constexpr ClassID kContentAwareFitCmdBoss{0x1B985};      // command: content fills its frame, centred
constexpr ClassID kFitPageItemInWindowCmdBoss{0x1D02C};  // command: a view shows an item (recorded; no view here)

// Interfaces.
constexpr PMIID IID_ITEXTCOLUMNS{0x256};               // ITextColumns: column count and gutter of a text frame
constexpr PMIID IID_IFRAMELISTCOMPANION{0x241};        // IFrameListCompanion (story): which frame and column shows an index
constexpr PMIID IID_IVIEWDATA{0x61E};                  // IPointerData: the view of kFitPageItemInWindowCmdBoss
constexpr PMIID IID_IPLACEPIDATA{0x2C02};              // IPlacePIData: where a placed item goes
constexpr PMIID IID_ISETMATRIXCMDDATA{0x2C16};         // ISetMatrixCmdData: matrices kSetTransformMatrixCmdBoss sets
constexpr PMIID IID_IRESIZEITEMSCMDDATA{0x2C17};       // IResizeItemsCmdData: how kResizeItemsCmdBoss resizes
constexpr PMIID IID_IALIGNCONTENTDATA{0x2C18};         // IAlignContentData: where kAlignContentInFrameCmdBoss aligns
constexpr PMIID IID_ITRANSFORMCMDDATA{0x2C28};         // ITransformCmdData: what kTransformPageItemsCmdBoss does
constexpr PMIID IID_IPASTEBOARDUTILS{0x2C3B};          // IPasteboardUtils (utility): the spread nearest a point
constexpr PMIID IID_IPROPORTIONALFITDATA{0x2C43};      // IBoolData of kFitContentPropCmdBoss: kTrue fills, kFalse fits
constexpr PMIID IID_ITRANSFORMFACADE{0x2C59};          // ITransformFacade (utility): scale, move, rotate items
constexpr PMIID IID_IGEOMETRYFACADE{0x2C5A};           // IGeometryFacade (utility): bounds in a space, resize
constexpr PMIID IID_ITEXTINSET{0x370C};                // ITextInset: a frame's text insets
constexpr PMIID IID_IIMAGEPIXELBOUNDS{0x6604};         // IImagePixelBounds: an image's size in pixels and resolution
constexpr PMIID IID_IGRAPHICSTYLE{0x6E02};             // IGraphicStyle: stroke weight and alignment of a spline
constexpr PMIID IID_IFITFRAMETOCONTENTOPTION{0xCA17};  // IBoolData of kFitFrameToContentCmdBoss: an option kept on it
constexpr PMIID IID_IPATHGEOMETRY{0x16CF};             // IPathGeometry: a spline's shape (rectangle, oval, line)
constexpr PMIID IID_IGRAPHICATTRIBUTEUTILS{0x16D9};    // IGraphicAttributeUtils (utility): strokes read and set
constexpr PMIID IID_IFRAMETYPE{0x16201};               // IFrameType: what kind of frame a spline is
constexpr PMIID IID_ITEXTFRAMECOLUMN{0xF07600};        // ITextFrameColumn: a column's place, bounds and text

// Implementations.
constexpr ImplementationID kSpreadTransformImpl{0xF07600};      // ITransform of spreads: their place on the pasteboard
constexpr ImplementationID kGraphicStyleImpl{0xF07601};         // persistent on splines; plain data on kSetStrokeCmdBoss
constexpr ImplementationID kPathGeometryImpl{0xF07602};
constexpr ImplementationID kFrameTypeImpl{0xF07603};
constexpr ImplementationID kTextColumnsImpl{0xF07604};          // persistent on text frames; plain data on the command
constexpr ImplementationID kTextInsetImpl{0xF07605};            // persistent on splines; plain data on the command
constexpr ImplementationID kTextFrameColumnImpl{0xF07606};
constexpr ImplementationID kTextColumnGeometryImpl{0xF07607};   // IGeometry of a column: follows its frame
constexpr ImplementationID kImagePixelBoundsImpl{0xF07608};     // persistent on images; plain data on the command
constexpr ImplementationID kGeometryFacadeImpl{0xF07610};
constexpr ImplementationID kTransformFacadeImpl{0xF07611};
constexpr ImplementationID kPasteboardUtilsImpl{0xF07612};
constexpr ImplementationID kGraphicAttributeUtilsImpl{0xF07613};
constexpr ImplementationID kTransformCmdDataImpl{0xF07620};
constexpr ImplementationID kResizeItemsCmdDataImpl{0xF07621};
constexpr ImplementationID kSetMatrixCmdDataImpl{0xF07622};
constexpr ImplementationID kPlacePIDataImpl{0xF07623};
constexpr ImplementationID kAlignContentDataImpl{0xF07624};
constexpr ImplementationID kTransformPageItemsCmdImpl{0xF07630};
constexpr ImplementationID kResizeItemsCmdImpl{0xF07631};
constexpr ImplementationID kSetTransformMatrixCmdImpl{0xF07632};
constexpr ImplementationID kSetStrokeCmdImpl{0xF07633};
constexpr ImplementationID kNewImageItemCmdImpl{0xF07634};
constexpr ImplementationID kPlaceItemInFrameCmdImpl{0xF07635};
constexpr ImplementationID kFitFrameToContentCmdImpl{0xF07636};
constexpr ImplementationID kFitContentToFrameCmdImpl{0xF07637};
constexpr ImplementationID kFitContentPropCmdImpl{0xF07638};
constexpr ImplementationID kCenterContentInFrameCmdImpl{0xF07639};
constexpr ImplementationID kAlignContentInFrameCmdImpl{0xF0763A};
constexpr ImplementationID kContentAwareFitCmdImpl{0xF0763B};
constexpr ImplementationID kFitPageItemInWindowCmdImpl{0xF0763C};
constexpr ImplementationID kChangeNumOfColumnsCmdImpl{0xF0763D};
constexpr ImplementationID kSetTextInsetCmdImpl{0xF0763E};

// Black-box data: bytes under numeric keys, kept with a page item, changed through undoable
// commands. Invented numbers of this part come from 0xF07800-0xF078FF in every space.
constexpr ClassID kBlackBoxEntryCmdBoss{0xF07800};         // command: adds or removes one entry on each listed item
constexpr PMIID IID_IBLACKBOXDATA{0x1631C};                // IBlackBoxData: an item's entries (bytes under a key)
constexpr PMIID IID_IBLACKBOXCOMMANDS{0x1631D};            // IBlackBoxCommands: add and remove entries (utility boss)
constexpr PMIID IID_IBLACKBOXENTRYCMDDATA{0xF07800};       // IBlackBoxEntryCmdData: key, bytes and add or remove
constexpr ImplementationID kBlackBoxDataImpl{0xF07800};    // IBlackBoxData (persistent)
constexpr ImplementationID kBlackBoxCommandsImpl{0xF07801};  // IBlackBoxCommands
constexpr ImplementationID kBlackBoxEntryCmdImpl{0xF07802};  // ICommand of kBlackBoxEntryCmdBoss
constexpr ImplementationID kBlackBoxEntryCmdDataImpl{0xF07803};  // IBlackBoxEntryCmdData

// Page-item adornments: classes listed with a page item, added and removed through undoable
// commands. Invented numbers of this part come from 0xF07900-0xF0790F in every space.
constexpr ClassID kAddPageItemAdornmentCmdBoss{0x2C3B};       // command: an adornment class (IClassIDData) added to the listed items
constexpr ClassID kRemovePageItemAdornmentCmdBoss{0xF07900};  // command: an adornment class (IClassIDData) removed from the listed items
constexpr PMIID IID_IPAGEITEMADORNMENTLIST{0x2C25};           // IPageItemAdornmentList: an item's adornment classes
constexpr ImplementationID kPageItemAdornmentListImpl{0xF07900};       // IPageItemAdornmentList (persistent)
constexpr ImplementationID kAddPageItemAdornmentCmdImpl{0xF07901};     // ICommand of kAddPageItemAdornmentCmdBoss
constexpr ImplementationID kRemovePageItemAdornmentCmdImpl{0xF07902};  // ICommand of kRemovePageItemAdornmentCmdBoss
constexpr PMIID IID_IADORNMENTSHAPE{0xF07908};  // IAdornmentShape: an adornment object drawn with a page item

// What a frame is for: an empty frame made a graphic frame. Invented numbers of this part come
// from 0xF07E80-0xF07EFF in every space; implementation 0xF07E81 is the text module's (page
// items' hyperlink source reference, text/HyperlinkIDs.h).
constexpr ClassID kSetFrameContentTypeCmdBoss{0xF07E80};   // command: frames made graphic frames or unassigned (IBoolData)
constexpr PMIID IID_IFRAMECONTENTTYPE{0xF07E80};           // IFrameContentType: what an empty frame is meant to hold
constexpr ImplementationID kFrameContentTypeImpl{0xF07E80};         // IFrameContentType (persistent)
constexpr ImplementationID kSetFrameContentTypeCmdImpl{0xF07E82};   // ICommand of kSetFrameContentTypeCmdBoss

// Copies of page items under a parent of the caller's choice (duplicating frames, copying a
// picture another frame shows). Invented numbers of this part come from 0xF07F00-0xF07F1F.
constexpr ClassID kDuplicateItemsCmdBoss{0xF07F00};         // command: copies of page items under a parent (IHierarchyCmdData, IDuplicateItemsCmdData)
constexpr PMIID IID_IDUPLICATEITEMSCMDDATA{0xF07F00};        // IDuplicateItemsCmdData: how far kDuplicateItemsCmdBoss moves its copies
constexpr ImplementationID kDuplicateItemsCmdImpl{0xF07F00};     // ICommand of kDuplicateItemsCmdBoss
constexpr ImplementationID kDuplicateItemsCmdDataImpl{0xF07F01}; // IDuplicateItemsCmdData

// What an image's file records about it beyond its pixels: the rotation its metadata asks
// for (whole degrees), taken at import. Invented numbers of this part come from
// 0xF07F20-0xF07F2F.
constexpr ClassID kSetImageMetadataCmdBoss{0xF07F20};        // command: images' recorded rotation (IIntData)
constexpr PMIID IID_IIMAGEMETADATA{0xF07F20};                 // IImageMetadata: an image's recorded rotation
constexpr ImplementationID kImageMetadataImpl{0xF07F20};      // IImageMetadata (persistent)
constexpr ImplementationID kSetImageMetadataCmdImpl{0xF07F21};  // ICommand of kSetImageMetadataCmdBoss

// Graphic attributes of page items beyond their stroke (layout/IGraphicAttributes.h): crop
// amounts, stroke swatches, line ends, auto-fit options (the fill is the item's appearance:
// layout/IObjectStyle.h). Numbers the plug-ins use
// keep their value; invented ones come from 0xF07F30-0xF07F4F.
constexpr ClassID kApplyGraphicAttributesCmdBoss{0x6E4D};   // command: attributes given to page items (IGraphicAttributes)
constexpr ClassID kCropTopAttrBoss{0x6E7E};                 // attribute: an image frame's crop at its top (points)
constexpr ClassID kCropLeftAttrBoss{0x6E7F};                // attribute: its crop at the left
constexpr ClassID kCropBottomAttrBoss{0x6E80};              // attribute: its crop at the bottom
constexpr ClassID kCropRightAttrBoss{0x6E81};               // attribute: its crop at the right
constexpr ClassID kLineEndArrowAttrBoss{0x5A07};            // attribute: a line ends in an arrowhead (1)
constexpr ClassID kStrokeSwatchAttrBoss{0xF07F31};          // attribute: the swatch of a page item's stroke (a UID)
constexpr ClassID kAutoFitAttrBoss{0xF07F32};               // attribute: a frame fits its content again whenever it changes (1)
constexpr ClassID kFittingAttrBoss{0xF07F33};               // attribute: how a frame fits new content (IGraphicAttributes::Fitting)
constexpr PMIID IID_IGRAPHICATTRIBUTES{0xF07F30};            // IGraphicAttributes: a page item's attributes by class
constexpr ImplementationID kGraphicAttributesImpl{0xF07F30};          // IGraphicAttributes (persistent)
constexpr ImplementationID kGraphicAttributesCmdDataImpl{0xF07F31};   // IGraphicAttributes of the command
constexpr ImplementationID kApplyGraphicAttributesCmdImpl{0xF07F32};  // ICommand of kApplyGraphicAttributesCmdBoss

// How an image is clipped: its clip settings, its path settings, its clipping outline, and
// the tagged attributes its file carries (pixel size, an embedded path). Numbers the
// plug-ins use keep their value; invented ones come from 0xF07F50-0xF07F6F.
constexpr ClassID kSetClipSettingsCmdBoss{0x2C70};          // command: an image's clip settings (IClipSettingsCmdData)
constexpr ClassID kSetPathSettingsCmdBoss{0x1719};          // command: an image's path settings (IImagePathSettings)
constexpr ClassID kSetClippingOutlineCmdBoss{0x621A};          // command: an image's clipping outline (IClippingOutline; none clears it)
constexpr ClassID kSetImageAttributesCmdBoss{0xF07F50};     // command: an image's tagged attributes (IImageAttributes)
constexpr PMIID IID_IIMAGECLIPSETTINGS{0x8802};              // IImageClipSettings: an image's clip settings
constexpr PMIID IID_ICLIPSETTINGSCMDDATA{0x8803};            // IClipSettingsCmdData: what kSetClipSettingsCmdBoss sets
constexpr PMIID IID_IIMAGEPATHSETTINGS{0x1765};              // IImagePathSettings: an image's path settings (also the command's data)
constexpr PMIID IID_IIMAGEATTRIBUTES{0x1707};                // IImageAttributes: an image's tagged attributes (also the command's data)
constexpr PMIID IID_ICLIPPINGOUTLINE{0xF07F50};              // IClippingOutline: an image's clipping outline (also the command's data)
constexpr ImplementationID kImageClipSettingsImpl{0xF07F50};
constexpr ImplementationID kClipSettingsCmdDataImpl{0xF07F51};
constexpr ImplementationID kImagePathSettingsImpl{0xF07F52};       // persistent
constexpr ImplementationID kImagePathSettingsDataImpl{0xF07F53};   // the command's
constexpr ImplementationID kImageAttributesImpl{0xF07F54};         // persistent
constexpr ImplementationID kImageAttributesDataImpl{0xF07F55};     // the command's
constexpr ImplementationID kClippingOutlineImpl{0xF07F56};         // persistent
constexpr ImplementationID kClippingOutlineDataImpl{0xF07F57};     // the command's
constexpr ImplementationID kSetClipSettingsCmdImpl{0xF07F58};
constexpr ImplementationID kSetPathSettingsCmdImpl{0xF07F59};
constexpr ImplementationID kSetClippingOutlineCmdImpl{0xF07F5A};
constexpr ImplementationID kSetImageAttributesCmdImpl{0xF07F5B};

// Text on a path: a text frame that sets its story along its parent's path.
constexpr ClassID kTOPFrameItemBoss{0xF07E00};             // the text frame of a text on a path (child of the path)
constexpr PMIID IID_ITEXTONPATHDATA{0xF07E00};             // ITextOnPathData (spline items): the frame of their text on a path
constexpr ImplementationID kTextOnPathDataImpl{0xF07E00};  // ITextOnPathData

// ---- Documents opened, saved and closed by commands, and their layout windows. Invented
// numbers of this part come from 0xF07910-0xF079FF in every space (below them, the adornments').
constexpr ClassID kOpenDocCmdBoss{0xF07910};    // command: opens the file of its IFileData; item list: the document
constexpr ClassID kSaveDocCmdBoss{0xF07911};    // command: saves the documents of its item list to their files
constexpr ClassID kSaveAsDocCmdBoss{0xF07912};  // command: saves its item list's document as its IFileData's file
constexpr ClassID kCloseDocCmdBoss{0xF07913};   // command: closes the documents of its item list, unsaved
constexpr PMIID IID_IUIFLAGDATA{0xE20};         // IIntData: how much user interface a command may show (K2::UIFlags)
constexpr ImplementationID kOpenDocCmdImpl{0xF07910};
constexpr ImplementationID kSaveDocCmdImpl{0xF07911};
constexpr ImplementationID kSaveAsDocCmdImpl{0xF07912};
constexpr ImplementationID kCloseDocCmdImpl{0xF07913};
constexpr ImplementationID kLayoutWindowCountImpl{0xF07914};

// Numbers of the toolkit's third part (0x2F7000-0x2F70FF) and the host numbers it names.
constexpr ClassID kThreadTextFrameCmdBoss{0x2C01};  // command: a text frame (the listed page item) joins a story's
                                                    // thread (IUIDData story, IIntData index, -1 the end)
constexpr ClassID kSetLayerColorCmdBoss{0x2F7010};  // command: the interface colour of document layers (IIntData)
constexpr ImplementationID kThreadTextFrameCmdImpl{0x2F7010};
constexpr ImplementationID kSetLayerColorCmdImpl{0x2F7011};

// The workspace's layer preference: whether items moved to another spread keep their layer.
constexpr PMIID IID_ILAYERPREFS{0xF07F90};  // ILayerPrefs: the session workspace's layer preference
constexpr ImplementationID kLayerPrefsImpl{0xF07F90};
