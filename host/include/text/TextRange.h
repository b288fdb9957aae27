#pragma once
// A range of one story's text: the story (not owned; it outlives the range) and where the
// range lies in it.

#include "base/BaseTypes.h"

class ITextModel;

namespace InDesign {

class TextRange {
public:
    TextRange() = default;
    TextRange(ITextModel* story, int32 start, int32 length) : fStory(story), fStart(start), fLength(length) {}

    ITextModel* GetModel() const { return fStory; }
    int32 Start() const { return fStart; }
    int32 End() const { return fStart + fLength; }
    int32 Length() const { return fLength; }
    void SetRange(int32 start, int32 length)
    {
        fStart = start;
        fLength = length;
    }

private:
    ITextModel* fStory = nullptr;
    int32 fStart = 0;
    int32 fLength = 0;
};

}  // namespace InDesign
