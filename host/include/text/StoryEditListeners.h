#pragma once
// Who hears of every change of a story's text: its commands, undo, redo and aborted
// sequences alike, as the characters [at, at + removed) giving way to `inserted` new ones.
// A listener runs while the story is being changed: it may read nothing of the document
// and change nothing, only note positions (a selection keeps its range on its text so).
// Main thread only.

#include "base/BaseTypes.h"

class ITextModel;

namespace StoryEditListeners {
using Listener = void (*)(ITextModel* story, int32 at, int32 removed, int32 inserted);
// A listener added twice is called once.
void Add(Listener listener);
void Remove(Listener listener);
// For the text model.
void Replaced(ITextModel* story, int32 at, int32 removed, int32 inserted);
}  // namespace StoryEditListeners
