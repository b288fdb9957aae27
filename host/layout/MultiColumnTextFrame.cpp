#include "layout/IMultiColumnTextFrame.h"

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class MultiColumnTextFrame : public CPMUnknown<IMultiColumnTextFrame> {
public:
    explicit MultiColumnTextFrame(IPMUnknown* boss) : CPMUnknown<IMultiColumnTextFrame>(boss) {}

    UID GetTextModelUID() const override { return fStory; }
    UIDRef GetTextModelRef() const override { return UIDRef(::GetDataBase(this), fStory); }

    // The story's frame list is the one record of the thread order.
    int32 GetFrameIndex() const override
    {
        InterfacePtr<IFrameList> frames(QueryFrameList());
        return frames ? frames->GetFrameIndex(::GetUID(this)) : -1;
    }

    bool16 IsLastFrame() const override
    {
        InterfacePtr<IFrameList> frames(QueryFrameList());
        if (!frames) return kFalse;
        const int32 index = frames->GetFrameIndex(::GetUID(this));
        return index >= 0 && index == frames->GetFrameCount() - 1 ? kTrue : kFalse;
    }

    int32 GetTextStart() const override
    {
        int32 start = -1, span = 0;
        GetTextRange(&start, &span);
        return start;
    }
    int32 GetTextSpan() const override
    {
        int32 start = -1, span = 0;
        GetTextRange(&start, &span);
        return span;
    }

    void SetTextModelUID(UID story) override
    {
        if (story == fStory) return;
        PreDirty();
        fStory = story;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fStory); }

private:
    void GetTextRange(int32* start, int32* span) const
    {
        InterfacePtr<IFrameList> frames(QueryFrameList());
        InterfacePtr<IFrameListCompanion> companion(frames, IID_IFRAMELISTCOMPANION);
        if (companion) companion->GetFrameTextRange(frames->GetFrameIndex(::GetUID(this)), start, span);
    }

    IFrameList* QueryFrameList() const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !fStory.IsValid() || !db->IsValidUID(fStory)) return nullptr;
        return static_cast<IFrameList*>(db->Instantiate(fStory, IID_IFRAMELIST));
    }

    UID fStory;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(MultiColumnTextFrame, kMultiColumnTextFrameImpl)
