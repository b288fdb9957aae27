#pragma once
// A short-lived working object that brings a snippet or a file's content into a document: a
// scratch document it makes for itself, or a document the caller gives. Made on a new object
// of kTBSnippetImportContextBoss; whatever it made goes away with it.
//
// Only what the subsystems built so far call is declared; the pagination subsystem gives the
// context its population, anchoring and moving operations.

#include "TBError.h"
#include "TBID.h"

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class IPMStream;
class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;

class ITBSnippetImportContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSNIPPETIMPORTCONTEXT;

    // Places the snippet file `path`, filled with the wrapper's records, in `document` (or in
    // a scratch document of the context's own when it is null) and answers the bounds of the
    // placed items. Code 0 on success.
    virtual TBError ImportSnippet(const PMString& path, ITBProductGroupWrapper* wrapper, PMRect& bounds,
                                  const UIDRef& document) = 0;
    // Imports `file` into the context's scratch document through the host's importers and
    // answers the text of the story it makes. Code 0 on success; kTBSnippetFileErr with the
    // path for a file that does not exist.
    virtual TBError ImportFileAndExtractText(const IDFile& file, WideString& text) = 0;

    // The snippet bytes of `stream` placed below `parent` (a document, spread, layer or
    // page item) where they were exported. Code 0 on success.
    virtual TBError ImportSnippet(IPMStream* stream, const UIDRef& parent) = 0;
    // As ImportSnippet, with the point `anchor` of the items' joint bounds on `position`
    // (pasteboard coordinates; where they were exported when nil); `placed` gets the items.
    // Attributes to give the placed items are the pagination's: asked for here, the import
    // answers kTBCmdNotAvailableYetErr and places nothing.
    virtual TBError ImportSnippetIntoPosition(IPMStream* stream, const UIDRef& parent, PMPoint* position,
                                              ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                              PMRect::PointIndex anchor) = 0;
    // The snippet placed into the context's scratch document, out of any document of the
    // user's. Code 0 on success.
    virtual TBError ImportScratchRule(IPMStream* stream) = 0;
    // The top-level items the last import placed.
    virtual UIDList GetUIDList() const = 0;
};
