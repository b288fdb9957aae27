#pragma once
// The space usage report by offers: every placed field whose text carries a dollar price is
// measured by the outermost group around its frame on its page. Collate fills the page
// information boxes of the layer "Page info" with each page's name, offer total, number of
// parts and average, and writes and opens the "Document Space Report".

#include "TBCustomerSpaceItems.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMReal.h"
#include "base/PMString.h"

#include <map>

class TBSpaceAnalysisTagProcessor_ZELK : public TBTagProcessor {
public:
    struct SpaceEntry {
        PMString fKey;
        PMReal fPrice;
        int32 fPageIndex = -1;
        PMRect fBounds;  // the outermost group, constrained to the page
        PMRect fPageBounds;
        int32 fGroup = 0;  // from 1 on its page
        PMReal fArea;      // square points, then the share of the page in percent
        PMReal fSquareInches;
        PMString fPageName;
    };

    explicit TBSpaceAnalysisTagProcessor_ZELK(const UIDRef& document);
    ~TBSpaceAnalysisTagProcessor_ZELK() override;

    bool16 ProcessTag(ITextModel* model, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kFalse; }
    void PreProcessStory(const UIDRef&) override {}

    // One undo step for every box it fills; true when the report was written.
    virtual bool16 Collate();
    virtual bool16 PostReport() { return kTrue; }
    virtual bool16 OnHiddenLayer(const UIDRef& item) const;

    const K2Vector<SpaceEntry*>& GetEntries() const { return fEntries; }
    // Over the entries of the page: the sum of prices, the distinct parts and their average.
    void GetTotalsFor(int32 pageIndex, int32& parts, PMReal& total, PMReal& average) const;

private:
    static PMReal GetPageArea(const UIDRef& item, const PMRect& pageBounds);
    void FillPageInformation(const UIDRef& spread);
    void FixPagesWithMoreThan100Percent();

    struct PageTotals {
        int32 fParts = 0;
        PMReal fTotal;
    };

    UIDRef fDocument;
    K2Vector<SpaceEntry*> fEntries;
    TBCustomerSpaceItems::PageCache fPages;
    // Built on the first question after the walks: every box and every row asks.
    mutable std::map<int32, PageTotals> fTotals;
    mutable bool fTotalsBuilt = false;
};
