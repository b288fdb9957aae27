#pragma once
// The space usage report by product blocks: every placed "Stock Code" field is measured by
// the outermost group around its frame, grown over the page items it touches on its spread,
// and the blocks are written per page as a publication file the user names.

#include "TBCustomerSpaceItems.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITBXMLNode;

class TBSpaceAnalysisTagProcessor_HARTOWE : public TBTagProcessor {
public:
    struct SpaceEntry {
        PMString fCode;
        int32 fPageIndex = -1;
        PMRect fBounds;  // spread points: the outermost group, then the grown block
        PMRect fPageBounds;
        int32 fBlock = 0;  // from 1 on its page
        PMReal fPercent;
        PMString fPageName;
        UID fSpread;  // the spread whose items may grow the block
    };

    explicit TBSpaceAnalysisTagProcessor_HARTOWE(const UIDRef& document);
    ~TBSpaceAnalysisTagProcessor_HARTOWE() override;

    bool16 ProcessTag(ITextModel* model, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kFalse; }
    void PreProcessStory(const UIDRef&) override {}

    // Builds the publication file and asks where to save it: true when it was saved, false
    // on a cancel or when the document's structure cannot be had.
    virtual bool16 Collate();
    virtual bool16 PostReport() { return kTrue; }

    const K2Vector<SpaceEntry*>& GetEntries() const { return fEntries; }

private:
    // Builds the publication under a fresh parser root; false when a node cannot be made.
    bool16 BuildPublication(ITBXMLNode* root) const;

    UIDRef fDocument;
    K2Vector<SpaceEntry*> fEntries;
    TBCustomerSpaceItems::PageCache fPages;
};
