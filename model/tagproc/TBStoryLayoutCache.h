#pragma once
// Where a story's characters were composed, asked once per story for a whole walk: the
// host composes the story afresh for each question, so asking per marker would take time
// quadratic in the markers. Only for walks that do not change the text they ask about.

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <map>
#include <utility>

class TBStoryLayoutCache {
public:
    // Index in the story's frame list of the frame showing `at`; -1 when none does.
    int32 GetFrameIndex(ITextModel* story, int32 at)
    {
        const Layout& layout = LayoutOf(story);
        // The frames that show text, in text order: the last one starting at or before `at`.
        const auto after = std::upper_bound(layout.fShown.begin(), layout.fShown.end(), at,
                                            [](int32 value, const Shown& frame) { return value < frame.fStart; });
        if (after == layout.fShown.begin()) return -1;
        const Shown& frame = *(after - 1);
        return at < frame.fStart + frame.fSpan ? frame.fIndex : -1;
    }
    // What the frame at `frameIndex` of the list shows; false when it shows nothing.
    bool GetFrameTextRange(ITextModel* story, int32 frameIndex, int32& start, int32& span)
    {
        for (const Shown& frame : LayoutOf(story).fShown) {
            if (frame.fIndex != frameIndex) continue;
            start = frame.fStart;
            span = frame.fSpan;
            return true;
        }
        return false;
    }
    // The box of the character at `at` in pasteboard coordinates; false when no frame shows it.
    bool GetCharBounds(ITextModel* story, int32 at, PMRect& box)
    {
        Layout& layout = LayoutOf(story);
        if (!layout.fMeasured) {
            // Only the furniture update needs the characters' places; they cost a pass of their own.
            layout.fMeasured = true;
            InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
            if (companion) companion->GetCharBounds(0, story->GetPrimaryStoryThreadSpan(), &layout.fBoxes);
        }
        if (at < 0 || at >= static_cast<int32>(layout.fBoxes.size())) return false;
        box = layout.fBoxes[static_cast<size_t>(at)];
        return true;
    }

    // Where the rows of the table anchored at `at` were composed, in row order; rows that
    // fit in no column are missing.
    const K2Vector<IFrameListCompanion::ComposedRow>& GetComposedRows(ITextModel* story, int32 at)
    {
        Layout& layout = LayoutOf(story);
        auto found = layout.fRows.find(at);
        if (found != layout.fRows.end()) return found->second;
        K2Vector<IFrameListCompanion::ComposedRow>& rows = layout.fRows[at];
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        if (companion) rows = companion->GetComposedRows(at);
        return rows;
    }

private:
    struct Shown {
        int32 fStart, fSpan, fIndex;
    };
    struct Layout {
        K2Vector<Shown> fShown;
        K2Vector<PMRect> fBoxes;  // from index 0, as far as the frames show the text
        bool fMeasured = false;
        std::map<int32, K2Vector<IFrameListCompanion::ComposedRow>> fRows;  // by the table's anchor
    };
    Layout& LayoutOf(ITextModel* story)
    {
        const UIDRef ref = story->GetUIDRef();
        const auto key = std::make_pair(ref.GetDataBase(), ref.GetUID().Get());
        auto found = fLayouts.find(key);
        if (found != fLayouts.end()) return found->second;
        Layout& layout = fLayouts[key];
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        if (companion) {
            const K2Vector<IFrameListCompanion::FrameTextRange> frames = companion->GetFrameTextRanges();
            for (size_t i = 0; i < frames.size(); ++i)
                if (frames[i].fSpan > 0) layout.fShown.push_back(Shown{frames[i].fStart, frames[i].fSpan, static_cast<int32>(i)});
        }
        return layout;
    }

    std::map<std::pair<IDataBase*, uint32>, Layout> fLayouts;
};
