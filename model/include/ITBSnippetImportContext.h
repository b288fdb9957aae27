#pragma once
// A short-lived working object that brings a snippet or a file's content into a document: a
// scratch document it makes for itself, or a document the caller gives. Made on a new object
// of kTBSnippetImportContextBoss; whatever it made goes away with it.
//
// Only what the subsystems built so far call is declared; the pagination subsystem gives the
// context its population, anchoring and moving operations.

#include "TBError.h"
#include "TBID.h"

#include "base/PMRect.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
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
};
