#pragma once
// IDs of the links module: links and link resources, URI utilities, import providers and
// the import commands. Numbers the plug-ins use keep their value; the module's own come
// from 0xF0B000-0xF0BFFF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kLinkBoss{0xF0B001};                 // a link: a placed object and the resource it came from
constexpr ClassID kLinkResourceBoss{0xF0B002};         // a link resource: a URI, the file's stamp, embedded bytes
constexpr ClassID kImageImportProviderBoss{0xF0B003};  // import provider: PNG, JPEG, GIF and BMP images
constexpr ClassID kTextImportProviderBoss{0xF0B004};   // import provider: plain text files into a new story
constexpr ClassID kEmbedLinkCmdBoss{0xF0B005};         // command: links' files kept in the document (item list: links)
constexpr ClassID kRelinkCmdBoss{0xF0B006};            // command: links pointed at another URI (IStringData: the URI)
constexpr ClassID kUpdateLinkCmdBoss{0xF0B007};        // command: links take their files as they are now
constexpr ClassID kTaggedTextImportProviderBoss{0xF0B008};  // import provider: tagged text files into a new story
constexpr ClassID kImportResourceCmdBoss{0x7304};           // command: a resource imported (IImportResourceCmdData)
constexpr ClassID kImportAndPlaceCmdBoss{0x7312};  // command: a resource imported and placed (with IPlacePIData)
constexpr ClassID kRestoreLinkCmdBoss{0x8C0C};     // command: a link pointed at a file again (IRestoreLinkCmdData)

// Interfaces.
constexpr PMIID IID_IIMPORTPROVIDER{0xF0B001};       // IImportProvider: what an import provider reads
constexpr PMIID IID_ILINKMANAGER{0xF0B002};          // ILinkManager (document): its links and link resources
constexpr PMIID IID_ILINKRESOURCE{0xF0B003};         // ILinkResource: a resource content came from
constexpr PMIID IID_IDATALINK{0xF0B004};             // IDataLink: a link's file, name and state
constexpr PMIID IID_ILINKOBJECT{0xF0B005};           // ILinkObject: a page item links may point at
constexpr PMIID IID_IIMAGERESOURCEBLOCK{0x6605};      // IImageResourceBlock (image items): the resource block their file embeds
constexpr PMIID IID_IIMPORTPREVIEW{0x730E};          // IImportPreview: an import provider's preview
constexpr PMIID IID_IIMPORTRESOURCECMDDATA{0x7307};  // IImportResourceCmdData: what the import commands import
constexpr PMIID IID_IRESTORELINKCMDDATA{0x8C0E};     // IRestoreLinkCmdData: what kRestoreLinkCmdBoss restores
constexpr PMIID IID_ILINK{0x8C0F};                   // ILink: a link's object and resource
constexpr PMIID IID_ILINKRESOURCEHANDLER{0x8C3F};  // ILinkResourceHandler: how the links of a scheme are read and named
constexpr PMIID IID_ILINKRESOURCESTATEUPDATER{
    0x8C40};  // ILinkResourceStateUpdater: keeps the links of a scheme up to date
constexpr PMIID IID_IHTTPLINKRESOURCECONNECTION{0x8C6D};  // IHTTPLinkResourceConnection: a scheme's server connection
constexpr PMIID IID_IHTTPLINKRESOURCESERVERAPIWRAPPER{
    0x8C73};                              // IHTTPLinkResourceServerAPIWrapper: asset status from a scheme's server
constexpr PMIID IID_ILINKFACADE{0x8C57};  // ILinkFacade (utility): link states, embedding, relinking
constexpr PMIID IID_IURIUTILS{0x16204};   // IURIUtils (utility): files and URIs
constexpr PMIID IID_IHTTPLINKASSETCACHE{
    0x8C70};  // IHTTPLinkAssetCache (utility): assets of HTTP link schemes fetched once
constexpr PMIID IID_IHTTPLINKSUBSYSTEMOBJECTFACTORY{
    0xF0B800};  // IHTTPLinkSubsystemObjectFactory: a provider's schemes and their objects
constexpr PMIID IID_ILINKRESOURCEHELPERHANDLER{
    0xF0B801};  // ILinkResourceHelperHandler: what the user may do with a scheme's links
constexpr PMIID IID_ILINKRESOURCESTATEBATCHUPDATER{
    0xF0B802};  // ILinkResourceStateBatchUpdater: many links of a scheme in one request

// Services.
constexpr ServiceID kImportProviderService{0x7301};  // import providers, asked in registration order
constexpr ServiceID kHTTPLinkSubsystemService{
    0xF0B803};  // providers of HTTP link schemes (IHTTPLinkSubsystemObjectFactory)

// Implementations.
constexpr ImplementationID kLinkImpl{0xF0B010};
constexpr ImplementationID kLinkResourceImpl{0xF0B011};
constexpr ImplementationID kDataLinkImpl{0xF0B012};  // IDataLink of links and of link resources
constexpr ImplementationID kLinkManagerImpl{0xF0B013};
constexpr ImplementationID kLinkObjectImpl{0xF0B014};
constexpr ImplementationID kLinkFacadeImpl{0xF0B015};
constexpr ImplementationID kURIUtilsImpl{0xF0B016};
constexpr ImplementationID kImageImportProviderImpl{0xF0B017};
constexpr ImplementationID kImageImportPreviewImpl{0xF0B018};
constexpr ImplementationID kTextImportProviderImpl{0xF0B019};
constexpr ImplementationID kImportProviderServiceImpl{0xF0B01A};  // IK2ServiceProvider of the import providers
constexpr ImplementationID kImportResourceCmdDataImpl{0xF0B01B};
constexpr ImplementationID kImportResourceCmdImpl{0xF0B01C};
constexpr ImplementationID kImportAndPlaceCmdImpl{0xF0B01D};
constexpr ImplementationID kRestoreLinkCmdDataImpl{0xF0B01E};
constexpr ImplementationID kRestoreLinkCmdImpl{0xF0B01F};
constexpr ImplementationID kEmbedLinkCmdImpl{0xF0B020};
constexpr ImplementationID kRelinkCmdImpl{0xF0B021};
constexpr ImplementationID kUpdateLinkCmdImpl{0xF0B022};
constexpr ImplementationID kTaggedTextImportProviderImpl{0xF0B023};
constexpr ImplementationID kHTTPLinkAssetCacheImpl{0xF0B024};
constexpr ImplementationID kImageResourceBlockImpl{0xF0B025};  // IImageResourceBlock of image items
// RTF files into a new story (text/RtfReader.h).
constexpr ClassID kRtfImportProviderBoss{0xF0B0C0};
constexpr ImplementationID kRtfImportProviderImpl{0xF0B0C1};

// Snippet files imported like pictures: the provider puts the snippet's page items on the
// document's first spread and lists them in a kSnippetImportResultBoss object; the import
// command's item list is then those items (one or several), taken from there into a frame.
constexpr ClassID kSnippetImportProviderBoss{0xF0B0E0};
constexpr ClassID kSnippetImportResultBoss{0xF0B0E1};  // what importing a snippet file made (IUIDListData)
constexpr ImplementationID kSnippetImportProviderImpl{0xF0B0E2};

// Place preferences of PDF files and documents (IPDFPlacePrefs.h, IDocumentPlacePrefs.h).
constexpr PMIID IID_IPDFPLACEPREFS{0x250F};        // IPDFPlacePrefs: page, crop and background of placed PDFs
constexpr PMIID IID_IDOCUMENTPLACEPREFS{0x660E};   // IDocumentPlacePrefs: page index of placed documents
constexpr ClassID kSetPDFPlacePrefsCmdBoss{0x2590};       // command: the PDF place preferences set
constexpr ClassID kSetDocumentPlacePrefsCmdBoss{0x660A};  // command: the document place preferences set
constexpr ImplementationID kPDFPlacePrefsImpl{0xF0B0D0};
constexpr ImplementationID kDocumentPlacePrefsImpl{0xF0B0D1};
constexpr ImplementationID kSetPDFPlacePrefsCmdImpl{0xF0B0D2};
constexpr ImplementationID kSetDocumentPlacePrefsCmdImpl{0xF0B0D3};

// Error codes.
constexpr ErrorCode kImportNoProviderError = 0xF0B001;  // no import provider reads the resource
constexpr ErrorCode kImportResourceMissingError =
    0xF0B002;  // the resource cannot be reached (no such file, no handler)

// Books: a book file lists chapter documents. A book is the root of a database of its own
// (kBookBoss), each chapter an object in it (kBookContentBoss). Invented numbers of this
// part come from 0xF0B100-0xF0B1FF.
constexpr ClassID kBookBoss{0xF0B100};         // a book: root of its database
constexpr ClassID kBookContentBoss{0xF0B101};  // one chapter of a book
constexpr PMIID IID_IBOOKMANAGER{0x10001};     // IBookManager (application): the open books
constexpr PMIID IID_IBOOK{0x10002};            // IBook: a book's name, file and settings
constexpr PMIID IID_IBOOKCONTENTMGR{0x10004};  // IBookContentMgr (book): its chapters in order
constexpr PMIID IID_IBOOKCONTENT{0x10005};     // IBookContent: one chapter's file and name
constexpr PMIID IID_IBOOKUTILS{0x10016};       // IBookUtils (utility): chapters' documents
constexpr ImplementationID kBookManagerImpl{0xF0B110};
constexpr ImplementationID kBookImpl{0xF0B111};           // persistent
constexpr ImplementationID kBookContentMgrImpl{0xF0B112}; // persistent
constexpr ImplementationID kBookContentImpl{0xF0B113};    // persistent
constexpr ImplementationID kBookUtilsImpl{0xF0B114};
constexpr ErrorCode kBookContentMissingError = 0xF0B100;  // the chapter's file is not there
