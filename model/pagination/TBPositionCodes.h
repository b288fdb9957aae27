#pragma once
// The texts a template item carries to say how it takes part in population: the parameters
// of a script-label call and the parts of a position code that repeats an item per record.

#include "base/BaseTypes.h"
#include "base/PMString.h"

namespace TBPositionCodes {

// Takes the first comma-separated parameter off `rest`; a parameter that begins with a
// single quote runs to the next single quote not doubled. False when nothing is left.
bool16 GetParameterFromString(PMString& rest, PMString& parameter);
// Whether the code repeats its item once per record ("ALL" at its start).
bool16 IsAllPositionIndex(const PMString& code);
// The text between `open` and the first `close` after it in an "ALL" code, white space kept
// inside; empty without them. Each bracket pair is read alone, so a group and a field in
// one code do not run into each other.
PMString GetParameterFromAllPositionIndexString(const PMString& code, textchar open, textchar close);
// The group of "ALL(group)" and the field of "ALL[field]".
PMString GetGroupNameFromAllPositionIndexString(const PMString& code);
PMString GetFieldNameFromPositionIndexString(const PMString& code);

}  // namespace TBPositionCodes
