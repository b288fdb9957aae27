#pragma once
// IDs of hyperlinks, their sources and destinations, and bookmarks (text module range).

#include "objectmodel/IDs.h"

constexpr PMIID IID_IHYPERLINKOBJECT{0xF08110};    // IHyperlinkObject: a source, destination, hyperlink or bookmark
constexpr PMIID IID_IHYPERLINKTABLE{0xF08111};     // IHyperlinkTable: a document's hyperlink objects (on the document)
constexpr PMIID IID_IHYPERLINKUTILS{0x1351F};      // IHyperlinkUtils (utility): hyperlink commands and lookups

constexpr ClassID kHyperlinkTextSourceBoss{0xF08110};   // a named range of a story that a hyperlink starts from
constexpr ClassID kHyperlinkDestinationBoss{0xF08111};  // a named URL, page or text-anchor destination
constexpr ClassID kHyperlinkBoss{0xF08112};             // a named link from a source to a destination
constexpr ClassID kBookmarkBoss{0xF08113};              // a named bookmark of a destination
constexpr ClassID kHyperlinkCmdBoss{0xF08114};          // command: one change of the document's hyperlink objects

constexpr ImplementationID kHyperlinkObjectImpl{0xF08110};  // persistent IHyperlinkObject
constexpr ImplementationID kHyperlinkTableImpl{0xF08111};   // persistent IHyperlinkTable on the document
constexpr ImplementationID kHyperlinkUtilsImpl{0xF08112};   // IHyperlinkUtils on the utility boss
constexpr ImplementationID kHyperlinkCmdImpl{0xF08113};     // the hyperlink command
