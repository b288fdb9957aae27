#pragma once
// Keeps the element markers of a story's XML structure on their characters when the
// story's text changes: called by the text model for every insertion and deletion, inside
// the command that makes it (the elements journal their own change).

#include "base/BaseTypes.h"

class RemovedRanges;
class TextModel;

namespace XMLElementEdits {
void Inserted(const TextModel& story, int32 at, int32 count);
void Deleted(const TextModel& story, int32 at, int32 count);
// The ranges went at once, as if each went alone, the last first.
void Deleted(const TextModel& story, const RemovedRanges& ranges);
}  // namespace XMLElementEdits
