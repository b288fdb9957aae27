// Which frame and column of a story's thread shows a text index. Until a composer measures
// text, the primary thread runs through the thread's columns and moves on only at column
// and frame breaks (layout/IFrameListCompanion.h has the rule). The answer is worked out
// from the text and the frame list each time, so it is right after every edit and undo.

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"

#include "text/ITextModel.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

// One column of one frame of the thread, and the text it shows.
struct Slot {
    int32 fFrame = -1;
    UID fColumn;
    int32 fStart = -1;
    int32 fSpan = 0;
};

class FrameListCompanion : public CPMUnknown<IFrameListCompanion> {
public:
    explicit FrameListCompanion(IPMUnknown* boss) : CPMUnknown<IFrameListCompanion>(boss) {}

    int32 GetFrameIndex(int32 at) const override
    {
        const std::vector<Slot> slots = Layout();
        const Slot* slot = Find(slots, at);
        return slot ? slot->fFrame : -1;
    }

    UID GetColumnUID(int32 at) const override
    {
        const std::vector<Slot> slots = Layout();
        const Slot* slot = Find(slots, at);
        return slot ? slot->fColumn : kInvalidUID;
    }

    void GetFrameTextRange(int32 frameIndex, int32* start, int32* span) const override
    {
        int32 first = -1, count = 0;
        for (const Slot& slot : Layout()) {
            if (slot.fFrame != frameIndex) continue;
            if (first < 0) first = slot.fStart;
            count += slot.fSpan;
        }
        if (start) *start = first;
        if (span) *span = count;
    }

    void GetColumnTextRange(UID column, int32* start, int32* span) const override
    {
        int32 first = -1, count = 0;
        for (const Slot& slot : Layout()) {
            if (slot.fColumn != column || !column.IsValid()) continue;
            first = slot.fStart;
            count = slot.fSpan;
        }
        if (start) *start = first;
        if (span) *span = count;
    }

private:
    static const Slot* Find(const std::vector<Slot>& slots, int32 at)
    {
        for (const Slot& slot : slots)
            if (slot.fSpan > 0 && at >= slot.fStart && at < slot.fStart + slot.fSpan) return &slot;
        return nullptr;
    }

    // The columns of the thread's frames in order (a frame without columns is one slot).
    std::vector<Slot> Slots() const
    {
        std::vector<Slot> slots;
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        for (int32 f = 0; frames && f < frames->GetFrameCount(); ++f) {
            const UID frame = frames->GetNthFrameUID(f);
            InterfacePtr<IHierarchy> hierarchy(db, frame, IID_IHIERARCHY);
            const int32 columns = hierarchy ? hierarchy->GetChildCount() : 0;
            if (columns == 0) slots.push_back(Slot{f, frame});
            for (int32 c = 0; c < columns; ++c) slots.push_back(Slot{f, hierarchy->GetChildUID(c)});
        }
        return slots;
    }

    std::vector<Slot> Layout() const
    {
        std::vector<Slot> slots = Slots();
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        const int32 length = story ? story->GetPrimaryStoryThreadSpan() : 0;
        size_t current = 0;
        for (int32 at = 0; at < length && current < slots.size(); ++at) {
            Slot& slot = slots[current];
            if (slot.fSpan++ == 0) slot.fStart = at;
            const textchar c = story->GetChar(at);
            if (c == kTextChar_ColumnBreak) ++current;
            if (c == kTextChar_FrameBreak) {
                const int32 frame = slot.fFrame;
                while (current < slots.size() && slots[current].fFrame == frame) ++current;
            }
        }
        // A column showing nothing starts where its text would have begun.
        int32 next = 0;
        for (Slot& slot : slots) {
            if (slot.fSpan == 0)
                slot.fStart = next;
            else
                next = slot.fStart + slot.fSpan;
        }
        return slots;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(FrameListCompanion, kFrameListCompanionImpl)
