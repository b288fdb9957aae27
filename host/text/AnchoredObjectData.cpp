#include "text/IAnchoredObjectData.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class AnchoredObjectData : public CPMUnknown<IAnchoredObjectData> {
public:
    explicit AnchoredObjectData(IPMUnknown* boss) : CPMUnknown<IAnchoredObjectData>(boss) {}

    AnchoredPosition GetPosition() const override { return static_cast<AnchoredPosition>(fV.fPosition); }
    PMReal GetXOffset() const override { return fV.fXOffset; }
    PMReal GetYOffset() const override { return fV.fYOffset; }
    AnchoredHorizontal GetAnchorHorizontal() const override { return static_cast<AnchoredHorizontal>(fV.fAnchorH); }
    AnchoredVertical GetAnchorVertical() const override { return static_cast<AnchoredVertical>(fV.fAnchorV); }
    AnchoredHorizontal GetReferenceHorizontal() const override
    {
        return static_cast<AnchoredHorizontal>(fV.fReferenceH);
    }
    AnchoredVertical GetReferenceVertical() const override { return static_cast<AnchoredVertical>(fV.fReferenceV); }
    int32 GetXRelativeTo() const override { return fV.fXRelativeTo; }
    int32 GetYRelativeTo() const override { return fV.fYRelativeTo; }

    void SetPosition(AnchoredPosition position) override { Change(&Values::fPosition, position); }
    void SetXOffset(const PMReal& offset) override { Change(&Values::fXOffset, offset.GetValue()); }
    void SetYOffset(const PMReal& offset) override { Change(&Values::fYOffset, offset.GetValue()); }
    void SetAnchorHorizontal(AnchoredHorizontal value) override { Change(&Values::fAnchorH, value); }
    void SetAnchorVertical(AnchoredVertical value) override { Change(&Values::fAnchorV, value); }
    void SetReferenceHorizontal(AnchoredHorizontal value) override { Change(&Values::fReferenceH, value); }
    void SetReferenceVertical(AnchoredVertical value) override { Change(&Values::fReferenceV, value); }
    void SetXRelativeTo(int32 value) override { Change(&Values::fXRelativeTo, value); }
    void SetYRelativeTo(int32 value) override { Change(&Values::fYRelativeTo, value); }

    void CopyFrom(const IAnchoredObjectData* other, int32 mask) override
    {
        if (!other) return;
        if (mask & kChangePosition) SetPosition(other->GetPosition());
        if (mask & kChangeAnchorHorizontal) SetAnchorHorizontal(other->GetAnchorHorizontal());
        if (mask & kChangeReferenceHorizontal) SetReferenceHorizontal(other->GetReferenceHorizontal());
        if (mask & kChangeXRelativeTo) SetXRelativeTo(other->GetXRelativeTo());
        if (mask & kChangeAnchorVertical) SetAnchorVertical(other->GetAnchorVertical());
        if (mask & kChangeReferenceVertical) SetReferenceVertical(other->GetReferenceVertical());
        if (mask & kChangeYRelativeTo) SetYRelativeTo(other->GetYRelativeTo());
        if (mask & kChangeXOffset) SetXOffset(other->GetXOffset());
        if (mask & kChangeYOffset) SetYOffset(other->GetYOffset());
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferInt32(fV.fPosition);
        stream->XferReal(fV.fXOffset);
        stream->XferReal(fV.fYOffset);
        stream->XferInt32(fV.fAnchorH);
        stream->XferInt32(fV.fAnchorV);
        stream->XferInt32(fV.fReferenceH);
        stream->XferInt32(fV.fReferenceV);
        stream->XferInt32(fV.fXRelativeTo);
        stream->XferInt32(fV.fYRelativeTo);
    }

private:
    struct Values {
        int32 fPosition = kInline;
        double fXOffset = 0.0;
        double fYOffset = 0.0;
        int32 fAnchorH = kLeft;
        int32 fAnchorV = kTop;
        int32 fReferenceH = kLeft;
        int32 fReferenceV = kTop;
        int32 fXRelativeTo = 0;
        int32 fYRelativeTo = 0;
    };

    template <class T, class V>
    void Change(T Values::*field, V value)
    {
        if (fV.*field == static_cast<T>(value)) return;
        PreDirty();
        fV.*field = static_cast<T>(value);
    }

    Values fV;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(AnchoredObjectData, kAnchoredObjectDataImpl)
