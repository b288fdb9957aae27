#pragma once
// Steps through a story's text by code points: a surrogate pair is one step and reads as
// its code point; a lone surrogate reads as itself. Positions stay in UTF-16 code units.
// The iterator reads the text as it is at each step; it does not follow edits.

#include "base/BaseTypes.h"

class ITextModel;

class TextIterator {
public:
    // At `position` of `story`; a position on the second half of a pair moves back to
    // its first half.
    TextIterator(const ITextModel* story, int32 position);

    // Inside the story's text (0 to TotalLength() - 1).
    bool IsValid() const;
    int32 Position() const { return fPosition; }
    // The code point at the position; 0 when not valid.
    UTF32TextChar operator*() const;
    // Code units the code point takes (2 for a pair, else 1).
    int32 UnitCount() const;

    TextIterator& operator++();
    TextIterator& operator--();
    bool operator==(const TextIterator& other) const = default;

private:
    const ITextModel* fStory;
    int32 fPosition;
};
