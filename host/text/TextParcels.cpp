// The parcels of text frames: each column of a multi-column item is a parcel, the item is
// their list. What they show comes from the story's frame-list companion, which composes
// from the text and the frames on every question; so there is never damage to repair.

#include "text/IParcel.h"
#include "text/IParcelList.h"
#include "text/IParcelListComposer.h"
#include "text/ITextModel.h"
#include "text/ITextParcelList.h"
#include "text/IWaxStrand.h"

#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// A text column seen as a parcel. Its key is the column's own UID, so a key can be turned back
// into the column through the database with no table kept beside it.
class Parcel : public CPMUnknown<IParcel> {
public:
    explicit Parcel(IPMUnknown* boss) : CPMUnknown<IParcel>(boss) {}

    ParcelKey GetParcelKey() const override { return ParcelKey(::GetUID(this)); }

    PMRect GetBounds() const override
    {
        InterfacePtr<ITextFrameColumn> column(this, IID_ITEXTFRAMECOLUMN);
        // A boss without the column interface answers with a default rectangle rather than
        // failing.
        return column ? column->GetColumnBounds() : PMRect();
    }

    IParcelList* QueryParcelList() const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        // The way from parcel to list goes one step up the hierarchy, so the column must be a
        // direct child of the frame. A column without a parent has no list.
        InterfacePtr<IHierarchy> frame(hierarchy ? hierarchy->QueryParent() : nullptr);
        return frame ? static_cast<IParcelList*>(frame->QueryInterface(IID_IPARCELLIST)) : nullptr;
    }
};

// The frame's columns are its parcels, in column order.
class ParcelList : public CPMUnknown<IParcelList> {
public:
    explicit ParcelList(IPMUnknown* boss) : CPMUnknown<IParcelList>(boss) {}

    int32 GetParcelCount() const override
    {
        // The count is read from the hierarchy each time and nothing is stored, so added or
        // removed columns show at once.
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetChildCount() : 0;
    }

    ParcelKey GetNthParcelKey(int32 index) const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        // With three columns the indexes 0 to 2 give a key; -1 and 3 give the default key.
        if (!hierarchy || index < 0 || index >= hierarchy->GetChildCount()) return ParcelKey();
        return ParcelKey(hierarchy->GetChildUID(index));
    }

    // Also the membership test for the rest of the code here: QueryParcel, QueryColumn and
    // RecomposeThru take a negative result to mean that the key is not one of this frame's.
    int32 GetParcelIndex(const ParcelKey& key) const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        if (!hierarchy || !key.IsValid()) return -1;
        for (int32 i = 0; i < hierarchy->GetChildCount(); ++i)
            if (hierarchy->GetChildUID(i) == key.GetColumnUID()) return i;
        return -1;
    }

    IParcel* QueryParcel(const ParcelKey& key) const override
    {
        // Checked before the database is asked: the UID of another frame's column may well exist
        // there, but is no parcel of this list.
        if (GetParcelIndex(key) < 0) return nullptr;
        return static_cast<IParcel*>(::GetDataBase(this)->Instantiate(key.GetColumnUID(), IID_IPARCEL));
    }
};

// Text ranges of the parcels. The forms without a key ask the frame as a whole, those with a key
// ask the single column. Both answer start -1 and span 0 when there is nothing to ask, so a caller
// can tell this from a real start at 0.
class TextParcelList : public CPMUnknown<ITextParcelList> {
public:
    explicit TextParcelList(IPMUnknown* boss) : CPMUnknown<ITextParcelList>(boss) {}

    int32 GetTextStart() const override
    {
        InterfacePtr<IMultiColumnTextFrame> frame(this, IID_IMULTICOLUMNTEXTFRAME);
        return frame ? frame->GetTextStart() : -1;
    }
    int32 GetTextSpan() const override
    {
        InterfacePtr<IMultiColumnTextFrame> frame(this, IID_IMULTICOLUMNTEXTFRAME);
        return frame ? frame->GetTextSpan() : 0;
    }

    int32 GetTextStart(const ParcelKey& key) const override
    {
        InterfacePtr<ITextFrameColumn> column(QueryColumn(key));
        return column ? column->GetTextStart() : -1;
    }
    int32 GetTextSpan(const ParcelKey& key) const override
    {
        InterfacePtr<ITextFrameColumn> column(QueryColumn(key));
        return column ? column->GetTextSpan() : 0;
    }

    // The default key stands for no parcel.
    ParcelKey GetFirstDamagedParcel() const override { return ParcelKey(); }

    IWaxStrand* QueryWaxStrand() const override
    {
        InterfacePtr<IMultiColumnTextFrame> frame(this, IID_IMULTICOLUMNTEXTFRAME);
        // The wax strand belongs to the story, not to the frame: the frame only supplies the
        // reference to its story, which is then asked for the strand.
        InterfacePtr<ITextModel> story(frame ? frame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        return story ? static_cast<IWaxStrand*>(story->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)) : nullptr;
    }

private:
    // Resolves a key to its column, or nullptr for a key outside this frame. The caller owns the
    // reference and has to release it, as the InterfacePtrs above do.
    ITextFrameColumn* QueryColumn(const ParcelKey& key) const
    {
        InterfacePtr<IParcelList> list(this, IID_IPARCELLIST);
        if (!list || list->GetParcelIndex(key) < 0) return nullptr;
        return static_cast<ITextFrameColumn*>(
            ::GetDataBase(this)->Instantiate(key.GetColumnUID(), IID_ITEXTFRAMECOLUMN));
    }
};

class ParcelListComposer : public CPMUnknown<IParcelListComposer> {
public:
    explicit ParcelListComposer(IPMUnknown* boss) : CPMUnknown<IParcelListComposer>(boss) {}

    // Composition is worked out when asked: a parcel of the list is always up to date.
    bool16 RecomposeThru(const ParcelKey& key) override
    {
        InterfacePtr<IParcelList> list(this, IID_IPARCELLIST);
        // kTrue says only that the key belongs to this list; no work is started. An unknown key
        // gives kFalse.
        return list && list->GetParcelIndex(key) >= 0 ? kTrue : kFalse;
    }
};

}  // namespace

// The implementations find one another by interface ID, not by C++ type: TextParcelList and
// ParcelListComposer need a parcel list on their own boss, and Parcel needs one on its parent.
REGISTER_HOST_IMPLEMENTATION(Parcel, kParcelImpl)
REGISTER_HOST_IMPLEMENTATION(ParcelList, kParcelListImpl)
REGISTER_HOST_IMPLEMENTATION(TextParcelList, kTextParcelListImpl)
REGISTER_HOST_IMPLEMENTATION(ParcelListComposer, kParcelListComposerImpl)
