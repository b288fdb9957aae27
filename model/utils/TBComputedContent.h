#pragma once
// The command of a computed field, kept with its start marker as packed rule field data.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITextModel;

class TBComputedContent {
public:
    // `command` is the command of the rule data kept with the marker at `index`, empty when
    // it keeps none. False without a story, and (with `command` empty) for kept data that is
    // not in the packed form.
    static bool16 GetComputedContent(ITextModel* story, int32 index, PMString& command);
    // Keeps `command` (other rule parts empty) with the marker at `index`. Returns true;
    // a position without a marker keeps nothing.
    static bool16 SetComputedContent(ITextModel* story, int32 index, const PMString& command);
};
