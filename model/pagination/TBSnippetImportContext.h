#pragma once
// The snippet import context: snippets placed on a scratch master spread of the working
// document, filled from product data, grouped, scaled, anchored into text or moved onto
// their spread. The working document is a scratch document the context makes on demand and
// closes with itself, or a document of the caller's, which keeps whatever the context moved
// or anchored into it and loses only what is still on the scratch spread.

#include "ITBSnippetImportContext.h"

#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

class IDocumentLayer;
class IHierarchy;
class IPMUnknown;

// A callback of the context's item walks: false stops the walk at once.
class TBSnippetImportContextWalker {
public:
    virtual ~TBSnippetImportContextWalker() = default;
    virtual bool16 ManipulateItem(IHierarchy* item) = 0;
};

// Collects the UIDs of the items it is shown, never stopping a walk.
class TBSnippetImportContextItemManipulator : public TBSnippetImportContextWalker {
public:
    explicit TBSnippetImportContextItemManipulator(IDataBase* db) : fItems(db) {}
    bool16 ManipulateItem(IHierarchy* item) override;
    const UIDList& GetItems() const { return fItems; }

private:
    UIDList fItems;
};

// Which spread layers of a spread hold page items to collect: the layers of document
// layers, never the layer that holds the spread's pages.
class TBSnippetImportContextItemManipulatorLayerMask {
public:
    bool16 AcceptLayer(IPMUnknown* spreadLayer) const;
};

// Applies the picture options of its field again to a tagged image frame; passes over
// everything else and never stops a walk.
class TBSnippetImportContextReapplyPictureOptionsItemManipulator : public TBSnippetImportContextWalker {
public:
    bool16 ManipulateItem(IHierarchy* item) override;
};

class TBSnippetImportContext : public CPMUnknown<ITBSnippetImportContext> {
public:
    explicit TBSnippetImportContext(IPMUnknown* boss);
    ~TBSnippetImportContext() override;

    TBError Populate(ITBProductGroupWrapper* wrapper) override;
    TBError PopulateAndAnchorSnippet(const PMString& name, ITextModel* story, int32 position, int16 mode,
                                     ITBProductGroupWrapper* wrapper, UIDRef& anchoredItem, const PMReal& xScale,
                                     const PMReal& yScale, int16 scaleContent) override;
    TBError PopulateAndMoveIntoPosition(const PMString& name, int32 pageIndex, PMReal& x, PMReal& y,
                                        ITBProductGroupWrapper* wrapper, const PMReal& xScale, const PMReal& yScale,
                                        int16 scaleContent) override;
    TBError ImportSnippetOrLibraryItem(ITBPaginationOptions* options, ITBField* field, const PMString& name,
                                       const UIDRef& document) override;
    TBError ImportSnippet(IPMStream* stream, const UIDRef& parent) override;
    TBError ImportSnippet(const PMString& path, ITBProductGroupWrapper* wrapper, PMRect& bounds,
                          const UIDRef& document) override;
    TBError AnchorSnippet(ITextModel* story, int32 position, int16 mode) override;
    TBError CopyContentIntoTextFlow(ITextModel* story, int32 position, int32* insertedLength) override;
    TBError ApplyPaginationRules(ITBPaginationPageItemAttributes* attributes) override;
    TBError ImportSnippetIntoPosition(IPMStream* stream, const UIDRef& spread, PMPoint* position,
                                      ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                      PMRect::PointIndex anchor) override;
    TBError ImportSnippetIntoPosition(const IDFile& file, const UIDRef& spread, PMPoint* position,
                                      ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                      PMRect::PointIndex anchor) override;
    const UIDList& GetUIDList() const override { return fItems; }
    TBError ImportScratchRule(IPMStream* stream) override;
    TBError ImportAndPopulateSnippet2(IPMStream* stream, ITBRuleData* rule, ITBPaginationPageItemAttributes* attributes,
                                      ITBProductGroupWrapper* wrapper, const UIDRef& document) override;
    bool16 PlaceSnippetOnSpread(const UIDRef& spread, IPMStream* stream, PMPoint* point) override;
    TBError ImportFileAndExtractText(const IDFile& file, WideString& text) override;

    // The walks: an item, then the objects anchored in its story in text order (each alone:
    // neither its children nor its own anchored objects), then its children depth first.
    // Items without a hierarchy are passed over. False when the walker stopped the walk.
    bool16 ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, TBSnippetImportContextWalker& walker) const;
    bool16 ForEachItemIncGroupsAndAnchoredItems(IHierarchy* item, TBSnippetImportContextWalker& walker) const;
    // The top-level items of the spread's layers that the mask accepts, in layer and child order.
    static void ForEachItemOnSpread(const UIDRef& spread, TBSnippetImportContextWalker& walker,
                                    const TBSnippetImportContextItemManipulatorLayerMask& mask);
    // The document layer an item moving to another spread goes to: its own with
    // `keepOwnLayer`, else the document's active layer, else its first. One reference; may be null.
    IDocumentLayer* QueryDocLayerForPageItem(const UIDRef& item, bool16 keepOwnLayer) const;

private:
    void CreateScratchDocument();
    // The master spread imports land on, made once, in the first document placed into.
    void CreateScratchSpread(const UIDRef& document);
    void PrePlaceSnippet(const UIDRef& document);
    // The stream's items on the scratch spread; fItems becomes what the import brought.
    void PlaceSnippetInDocument(IPMStream* stream);
    // The file's snippet; kTBSnippetFileErr with `name` when it cannot be opened.
    void PlaceSnippetInDocument(const IDFile& file, const PMString& name);
    // The working document for the name forms: the caller's, else a scratch one.
    void ChooseWorkingDocument(const UIDRef& document);
    // Never throws; a spread that cannot be deleted stays.
    void DeleteSpread();
    // The items of fItems still on the scratch spread: what a new import replaces.
    void DeleteSnippet();
    UIDList ItemsOnScratchSpread() const;
    UIDRef GetPageItemsSpread(const UIDRef& item) const;

    // Fills fItems from the wrapper through a new product template; replaces fItems with the
    // template's items when `replace`. Cancel gives code 2, a failure kTBSnippetPopulateErr.
    void PopulateItems(ITBProductGroupWrapper* wrapper, int32 usage, const PMString* name, bool replace);
    void ScaleSnippet(const PMReal& xScale, const PMReal& yScale, int16 scaleContent);
    void Group();
    void Anchor(const UIDRef& item, ITextModel* story, int32 position, int16 mode);

    void MoveToSpread(UID spread);
    void MoveToSpread(UID spread, const PMPoint* point, PMRect::PointIndex index);
    void MoveToSpreadCenter();
    void MoveToSpreadCentreTop();
    enum class BoundsKind { kFacade, kEntire };
    // Moves fItems until the point `index` of their bounds is on `target` (the spread's
    // point when `spread` is given, measured each pass); a move that leaves them where they
    // were ends it with kTBSnippetNotAlignedErr.
    void AlignItems(BoundsKind bounds, PMRect::PointIndex index, const PMPoint& target, const UIDRef& spread);
    void MoveItemsBy(const PMPoint& offset, int32 line);

    bool fCloseDocument = true;
    UIDRef fDocument;
    UIDRef fScratchSpread;
    UIDRef fPlaceDocument;
    // The snippet file the items on the scratch spread came from.
    PMString fLastSnippetName;
    UIDList fItems;  // the items of the last import, or what population and grouping made of them
};
