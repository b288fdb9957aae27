#pragma once
// The code units of a stretch of story text, measured as the stand-in's composer lays them out.

#include "base/BaseTypes.h"
#include "compose/LineComposer.h"
#include "objectmodel/IDs.h"

#include <vector>

class ITextModel;

// [start, start + length) of the story, one unit per code unit, as far as its text goes.
std::vector<LineComposer::Unit> MeasureStoryRange(const ITextModel* story, int32 start, int32 length);

// Classes of objects that hold no page item and that no measure of text reads (a link, its
// resource): a change to one of them leaves every story's composition as it was. A module
// adds its own when it loads; any other object without a place in a story may change how
// text measures (a style), and recomposes the stories it might concern.
void AddClassMeasuringNoText(ClassID cls);
bool MeasuresNoText(ClassID cls);
