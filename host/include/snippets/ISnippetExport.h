#pragma once
// Snippet export, on the utility boss: page items written to a stream that another
// document can import (snippets/ISnippetImport.h).
//
// A snippet file carries the extension kSnippetFileExtension (".tzsnip"). Its bytes: "TZSN",
// int32 format version, then a whole database in its file form (database/IDataBase.h) whose
// root (kSnippetRootBoss) holds the exported items as hierarchy children, in the order
// given, and lists the stories of their text frames. Each exported item's transform maps
// its inner space to the pasteboard of the spread it came from.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "snippets/SnippetsIDs.h"

class INXOptions;
class IPMStream;

// The extension of snippet files, without the point.
inline constexpr const char* kSnippetFileExtension = "tzsnip";
// The host's file type of snippet files, for file chooser filters.
constexpr int32 kSnippetHostFileType = 309;

class ISnippetExport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISNIPPETEXPORT;

    // Writes `items` (page items of one document) as a snippet at the stream's position:
    // each item with everything below it and every persistent interface of theirs (plug-in
    // data too, bytes of plug-ins not loaded as they were), and the stories of their text
    // frames. An item lying inside another listed item travels with that one. References
    // to objects left out of the snippet are dropped. The document does not change.
    virtual ErrorCode ExportToStream(IPMStream* stream, const UIDList& items, const INXOptions* options = nullptr) = 0;
};
