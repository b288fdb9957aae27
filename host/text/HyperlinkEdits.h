#pragma once
// Keeps the hyperlink sources and text anchors of a story on their text when the story's
// text changes: called by the text model for every insertion and deletion, inside the
// command that makes it (the objects journal their own change).

#include "base/BaseTypes.h"

class RemovedRanges;
class TextModel;

namespace HyperlinkEdits {
void Inserted(const TextModel& story, int32 at, int32 count);
void Deleted(const TextModel& story, int32 at, int32 count);
// The ranges went at once, as if each went alone, the last first.
void Deleted(const TextModel& story, const RemovedRanges& ranges);
}  // namespace HyperlinkEdits
