#pragma once
// The document's spreads in order, their pages in order (the page list's answers) and where
// each spread lies on the pasteboard (PasteboardLayout): a place follows from the spreads
// before it, so all are worked out together and kept while no spread, page or the list
// changed. After such a change, the spreads before the first one that changed keep what was
// worked out for them, and only spreads whose own objects changed are measured again, so that
// adding spreads at the end of a long document costs the spreads added.

#include "layout/ISpreadList.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "objectmodel/CPMUnknown.h"

#include <unordered_map>
#include <vector>

class SpreadList : public CPMUnknown<ISpreadList> {
public:
    explicit SpreadList(IPMUnknown* boss) : CPMUnknown<ISpreadList>(boss) {}

    int32 GetSpreadCount() const override { return fSpreads.Length(); }
    UID GetNthSpreadUID(int32 index) const override
    {
        return index >= 0 && index < fSpreads.Length() ? fSpreads[index] : kInvalidUID;
    }
    int32 GetSpreadIndex(UID spread) const override;
    void InsertSpread(UID spread, int32 at) override;
    void RemoveSpread(int32 index) override;

    // How far down the pasteboard the spread's space begins; 0 for a spread not listed.
    PMReal GetSpreadOffset(UID spread) const;
    // The pages of the listed spreads in order, and the first place of `page` among them (-1).
    const std::vector<UID>& GetPages() const { return Placed().fPages; }
    int32 GetPageIndex(UID page) const;

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    struct Place {
        UID fSpread;
        std::vector<UID> fPages;
        PMRect fBoard;
        uint64 fMeasuredAt = 0;  // DataBaseChanges::Count() when the spread was read
        PMReal fOffset = 0.0;
        size_t fFirstPage = 0;  // where its pages begin among all
    };
    struct Places {
        uint64 fStamp = 0;
        uint64 fCheckedAt = 0;  // DataBaseChanges::Count() when last worked out or checked
        std::vector<UID> fListed;  // the spreads in the order worked out
        std::vector<Place> fOrder;
        std::unordered_map<uint32, int32> fAt;
        std::vector<UID> fPages;
        std::unordered_map<uint32, int32> fPageAt;
    };

    const Places& Placed() const;
    // How many spreads from the first still stand where they stood, unchanged.
    size_t KeptPlaces() const;
    // Whether `place` still holds what its spread and the spread's pages show.
    bool StillMeasures(const Place& place) const;
    Place Measure(UID spread) const;

    K2Vector<UID> fSpreads;
    mutable Places fPlaces;
    mutable bool fPlaced = false;
};
