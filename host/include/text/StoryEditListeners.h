#pragma once
// Who hears of every change of a story's text: its commands, undo, redo and aborted
// sequences alike, as the characters [at, at + removed) giving way to `inserted` new ones.
// A listener runs while the story is being changed: it may read nothing of the document
// and change nothing, only note positions (a selection keeps its range on its text so).
// Main thread only.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDataBase;
class ITextModel;

namespace StoryEditListeners {
using Listener = void (*)(ITextModel* story, int32 at, int32 removed, int32 inserted);
// A listener added twice is called once.
void Add(Listener listener);
void Remove(Listener listener);
// For the text model.
void Replaced(ITextModel* story, int32 at, int32 removed, int32 inserted);

// Who hears of the attributes of characters changing without the characters: a command
// applying, setting or clearing attributes over [at, at + length) of the attribute strand
// `strand`, and, with `length` -1, anything putting a strand's runs back or replacing them
// all (undo, redo, aborted sequences, reading). An item anchored at a character or taken
// from it is heard of so too, with the story's UID for `strand`. The same rules as for text listeners hold.
using AttributeListener = void (*)(IDataBase* db, UID strand, int32 at, int32 length);
void AddAttributeListener(AttributeListener listener);
void RemoveAttributeListener(AttributeListener listener);
// For the attribute strands.
void AttributesChanged(IDataBase* db, UID strand, int32 at, int32 length);
}  // namespace StoryEditListeners
