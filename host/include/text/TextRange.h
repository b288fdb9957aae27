#pragma once
// A range of one story's text: the story (held) and [start, start + length). Invalid when
// made without a story.

#include "base/BaseTypes.h"
#include "base/RangeData.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

namespace InDesign {

class TextRange {
public:
    TextRange() = default;
    TextRange(ITextModel* story, int32 start, int32 length)
        : fStory(story, IID_ITEXTMODEL), fRange(start, start + length)
    {
    }
    TextRange(ITextModel* story, const RangeData& range) : fStory(story, IID_ITEXTMODEL), fRange(range) {}

    bool IsValid() const { return fStory.get() != nullptr; }
    // The story, one reference, or null.
    ITextModel* QueryModel() const
    {
        if (fStory) fStory->AddRef();
        return fStory.get();
    }
    ITextModel* GetModel() const { return fStory.get(); }
    int32 Start() const { return fRange.Start(); }
    int32 End() const { return fRange.End(); }
    int32 Length() const { return fRange.Length(); }
    const RangeData& GetRange() const { return fRange; }

private:
    InterfacePtr<ITextModel> fStory;
    RangeData fRange;
};

}  // namespace InDesign
