#pragma once
// What the commands of a template item's script label raise (ErrorCode values).

#include "base/BaseTypes.h"

constexpr ErrorCode kTBScriptLabelCommandErr = 0x53568;         // ~1 command, ~2 why: a label's command failed
constexpr ErrorCode kTBScriptLabelFieldMissingErr = 0x53569;    // ~1 attribute, ~2 field: a field the product lacks
constexpr ErrorCode kTBScriptLabelNoSizeErr = 0x5356B;          // a resize given neither a width nor a height
constexpr ErrorCode kTBScriptLabelReferencePointErr = 0x5356E;  // ~1: a reference point of no name known
constexpr ErrorCode kTBScriptLabelAlignmentErr = 0x53573;       // ~1: an alignment neither horizontal nor vertical
