#pragma once
// The code units of a stretch of story text, measured as the stand-in's composer lays them out.

#include "base/BaseTypes.h"
#include "compose/LineComposer.h"

#include <vector>

class ITextModel;

// [start, start + length) of the story, one unit per code unit, as far as its text goes.
std::vector<LineComposer::Unit> MeasureStoryRange(const ITextModel* story, int32 start, int32 length);
