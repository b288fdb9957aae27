#pragma once
// IDs of hyperlinks, their sources and destinations, and bookmarks (text module range).

#include "objectmodel/IDs.h"

constexpr PMIID IID_IHYPERLINKOBJECT{0xF08110};    // IHyperlinkObject: a source, destination, hyperlink or bookmark
constexpr PMIID IID_IHYPERLINKTABLE{0xF08111};     // IHyperlinkTable: a document's hyperlink objects (on the document)
constexpr PMIID IID_IHYPERLINKPAGEITEMSOURCEDATA{0xF08112};  // IHyperlinkPageItemSourceData: a page item's hyperlink source reference
constexpr PMIID IID_IHYPERLINKUTILS{0x1351F};      // IHyperlinkUtils (utility): hyperlink commands and lookups

constexpr ClassID kHyperlinkTextSourceBoss{0xF08110};   // a named range of a story that a hyperlink starts from
constexpr ClassID kHyperlinkDestinationBoss{0xF08111};  // a named URL, page or text-anchor destination
constexpr ClassID kHyperlinkBoss{0xF08112};             // a named link from a source to a destination
constexpr ClassID kBookmarkBoss{0xF08113};              // a named bookmark of a destination
constexpr ClassID kHyperlinkCmdBoss{0xF08114};          // command: one change of the document's hyperlink objects
constexpr ClassID kHyperlinkPageItemSourceBoss{0xF08115};  // a named page item that a hyperlink starts from
constexpr ClassID kHyperlinkOpenConverterBoss{0xF08116};   // responder: a document of the older form gets its page items' links

constexpr ImplementationID kHyperlinkObjectImpl{0xF08110};  // persistent IHyperlinkObject
constexpr ImplementationID kHyperlinkTableImpl{0xF08111};   // persistent IHyperlinkTable on the document
constexpr ImplementationID kHyperlinkUtilsImpl{0xF08112};   // IHyperlinkUtils on the utility boss
constexpr ImplementationID kHyperlinkCmdImpl{0xF08113};     // the hyperlink command
constexpr ImplementationID kHyperlinkOpenConverterImpl{0xF08114};          // IResponder of kHyperlinkOpenConverterBoss
constexpr ImplementationID kHyperlinkOpenConverterProviderImpl{0xF08115};  // its IK2ServiceProvider (after open)
// Page items kept the URL of their hyperlink under this number before they had sources; the
// number stays, so that the implementation that replaced it reads their stored bytes.
constexpr ImplementationID kHyperlinkPageItemSourceDataImpl{0xF07E81};  // persistent IHyperlinkPageItemSourceData on page items
