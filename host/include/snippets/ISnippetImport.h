#pragma once
// Snippet import, on the utility boss: the page items of a snippet stream (written by
// snippets/ISnippetExport.h) copied into a document with fresh UIDs, as one undoable step.

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "snippets/SnippetsIDs.h"

class INXOptions;
class IPMStream;

class ISnippetImport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISNIPPETIMPORT;

    // Reads the snippet at the stream's position and puts copies of its items, after the
    // last child, under `parent`: a spread layer or page item takes them itself; a spread
    // puts them on its layer of the document's active layer, a document on its first
    // spread. References among the copied objects follow the copies; stories of text frames
    // come along and join the document's stories. Without `topLeft` the items keep the
    // pasteboard coordinates they were exported with; with it, they move together so that
    // the top-left corner of their joint bounds lands on that pasteboard point.
    // The step is processed as kImportSnippetCmdBoss, named "Import Snippet"; `imported`
    // receives the new top-level items. On failure the document is unchanged and the code
    // is answered and left as the global error code.
    virtual ErrorCode ImportFromStream(IPMStream* stream, const UIDRef& parent, ClassID policy = kSnippetImportPolicy,
                                       const INXOptions* options = nullptr, const PMPoint* topLeft = nullptr,
                                       UIDList* imported = nullptr) = 0;
    // As ImportFromStream, but the point `reference` of the items' joint bounds lands on
    // `position` (pasteboard coordinates).
    virtual ErrorCode ImportFromStreamAt(IPMStream* stream, const UIDRef& parent, const PMPoint& position,
                                         PMRect::PointIndex reference, UIDList* imported = nullptr) = 0;
};
