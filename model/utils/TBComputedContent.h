#pragma once
// The command of a computed field, kept as packed rule field data: with its start marker
// in text, or in the label "TBRuleFieldDataKey" of its frame.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITextModel;
class UIDRef;

class TBComputedContent {
public:
    // `command` is the command of the rule data kept with the marker at `index`, empty when
    // it keeps none. False without a story, and (with `command` empty) for kept data that is
    // not in the packed form.
    static bool16 GetComputedContent(ITextModel* story, int32 index, PMString& command);
    // Keeps `command` (other rule parts empty) with the marker at `index`. Returns true;
    // a position without a marker keeps nothing.
    static bool16 SetComputedContent(ITextModel* story, int32 index, const PMString& command);
    // 1 with `command` set when the item's label holds rule field data with a command; 0,
    // `command` left alone, for an item without labels, without that label, or whose label
    // is no rule field data or names no command.
    static int16 GetComputedFieldCommand(const UIDRef& item, PMString& command);
    // Keeps `command` (other rule parts empty) in the item's label "TBRuleFieldDataKey",
    // replacing what was there, as an undoable label change; an empty command is kept too.
    // Nothing for an item that carries no labels.
    static void SetComputedFieldCommand(const UIDRef& item, const PMString& command);
};
