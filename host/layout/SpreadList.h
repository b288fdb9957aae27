#pragma once
// The document's spreads in order, and where each lies on the pasteboard (PasteboardLayout):
// a place follows from the spreads before it, so the places are worked out once for all
// spreads and kept while no spread, page or the list changed; after such a change only the
// spreads whose own objects changed are measured again.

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

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    struct Place {
        UID fSpread;
        std::vector<UID> fPages;
        PMRect fBoard;
        uint64 fMeasuredAt = 0;  // DataBaseChanges::Count() when the board was measured
        PMReal fOffset = 0.0;
    };
    struct Places {
        uint64 fStamp = 0;
        std::vector<Place> fOrder;
        std::unordered_map<uint32, int32> fAt;
    };

    const Places& Placed() const;
    // Whether `place` still holds what the spread's pages measure.
    bool StillMeasures(const Place& place) const;
    Place Measure(UID spread) const;

    K2Vector<UID> fSpreads;
    mutable Places fPlaces;
    mutable bool fPlaced = false;
};
