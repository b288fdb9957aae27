/*
 * Stores the hits by value in a vector, so a hit's index is its place in the order of adding.
 */
#pragma once
// ITBUIRecordPanelSearchResults: the record panel's hits, in the order its search added them.

#include "ITBUIRecordPanelSearchResults.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBUIRecordPanelSearchResults : public CPMUnknown<ITBUIRecordPanelSearchResults> {
public:
    explicit TBUIRecordPanelSearchResults(IPMUnknown* boss) : CPMUnknown<ITBUIRecordPanelSearchResults>(boss) {}

    // Destroying the hits also releases their records and fields.
    void Clear() override { fHits.clear(); }
    void AddHit(ITBRecord* record, ITBField* field, int32 start, int32 length) override;
    void AddRecordHit(ITBRecord* record) override { AddHit(record, nullptr, -1, -1); }
    int32 CountHits() const override { return static_cast<int32>(fHits.size()); }
    // The index is not checked and must lie from 0 to CountHits() - 1. The reference holds only
    // until the next AddHit or Clear.
    const TBUIRecordSearchHit& GetHit(int32 index) const override { return fHits[static_cast<size_t>(index)]; }
    ITBProductGroupWrapper* QueryProductGroupWrapper(ITBProject* project) const override;

private:
    std::vector<TBUIRecordSearchHit> fHits;
};
