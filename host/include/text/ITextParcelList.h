#pragma once
// The text a frame's parcels show, on the multi-column item beside its parcel list.
//
// The stand-in composes from the text and the frames whenever it is asked (see
// IFrameListCompanion), so its answers are never out of date and no parcel is ever left
// damaged: GetFirstDamagedParcel answers an invalid key.

#include "objectmodel/IPMUnknown.h"
#include "text/IParcel.h"
#include "text/TextIDs.h"

class IWaxStrand;

class ITextParcelList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTPARCELLIST;

    // The text of the whole list (the frame): its first index and how many it shows; a frame
    // showing nothing answers span 0 at the index where its text would begin.
    virtual int32 GetTextStart() const = 0;
    virtual int32 GetTextSpan() const = 0;
    // The same for one parcel of the list; (-1, 0) for a key not in it.
    virtual int32 GetTextStart(const ParcelKey& key) const = 0;
    virtual int32 GetTextSpan(const ParcelKey& key) const = 0;
    // The first parcel whose composition is out of date; invalid when none is.
    virtual ParcelKey GetFirstDamagedParcel() const = 0;
    // The composed-lines strand of the frame's story (one reference), or null for a frame
    // without a story.
    virtual IWaxStrand* QueryWaxStrand() const = 0;
};
