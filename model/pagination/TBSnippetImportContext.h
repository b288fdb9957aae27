#pragma once
// The snippet import context as far as the field commands need it: a snippet file placed in a
// working document and measured, and a file's text imported through the host's importers.
// The working document is a scratch document the context makes on demand and closes with
// itself, or a document of the caller's, which it leaves as it found it.

#include "ITBSnippetImportContext.h"

#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

class TBSnippetImportContext : public CPMUnknown<ITBSnippetImportContext> {
public:
    explicit TBSnippetImportContext(IPMUnknown* boss);
    ~TBSnippetImportContext() override;

    TBError ImportSnippet(const PMString& path, ITBProductGroupWrapper* wrapper, PMRect& bounds,
                          const UIDRef& document) override;
    TBError ImportFileAndExtractText(const IDFile& file, WideString& text) override;
    TBError ImportSnippet(IPMStream* stream, const UIDRef& parent) override;
    TBError ImportSnippetIntoPosition(IPMStream* stream, const UIDRef& parent, PMPoint* position,
                                      ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                      PMRect::PointIndex anchor) override;
    TBError ImportScratchRule(IPMStream* stream) override;
    UIDList GetUIDList() const override { return fImported; }

private:
    void CreateScratchDocument();
    // The master spread imports land on, made once, in the first document placed into.
    void CreateScratchSpread(const UIDRef& document);
    void PrePlaceSnippet(const UIDRef& document);
    // The stream's items on the scratch spread; fItems becomes what the import brought.
    void PlaceSnippetInDocument(IPMStream* stream);
    // Never throws; a spread that cannot be deleted stays.
    void DeleteSpread();
    void DeleteItems();

    bool fCloseDocument = true;
    UIDRef fDocument;
    UIDRef fScratchSpread;
    // The snippet file the items on the scratch spread came from.
    PMString fLastSnippetName;
    UIDList fItems;     // the items of the last import onto the scratch spread
    UIDList fImported;  // what the last import placed
};
