#pragma once
// The products whose cards a rule-set story holds, named by key and data source as the
// placing names them ("the cards of FC-041, FC-042 (Products)"): what a frame hiding overset
// text hides, or the card a frame of a card belongs to, told to the user.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITextModel;

class TBPlacedCardNames {
public:
    TBPlacedCardNames() = delete;

    // The cards of a rule-set story whose records reach into [start, end]; empty for a story
    // that holds no cards there.
    static PMString InRange(ITextModel* story, int32 start, int32 end);
    // The card whose frames hold `story` ("the card of FC-001 (Products)"): the innermost
    // product record of a rule-set story at the inline holding the story's first frame; empty
    // for a story on no card.
    static PMString Holding(ITextModel* story);
};
