#pragma once
// Notes of stories. A note is an owned item of its story (IItemStrand, class kNoteBoss)
// held by one anchor character (kTextChar_NoteAnchor): it moves with that character
// through every edit and is deleted with it.
//
// The create-note command (kCreateNoteCmdBoss): item list the story; IIntData the text
// position of the anchor (0 to TotalLength - 1); IBoolData whether the anchor keeps the
// local overrides it would take from the text before it (false: it takes none);
// INoteData the note's text and collapsed flag. After processing the item list holds the note.

#include "base/UID.h"
#include "base/WideString.h"

class ICommand;
class ITextModel;

constexpr char16_t kTextChar_NoteAnchor = 0x001A;

namespace NoteUtils {
// The command, filled (one reference for the caller), or null.
ICommand* CreateNoteCmd(const UIDRef& story, int32 position, const WideString& text, bool16 collapsed = kFalse);
// The notes anchored in `story`, in text order, and the position of one note's anchor (-1
// when the story holds no such note).
UIDList GetNotes(const ITextModel* story);
int32 GetAnchorPosition(const ITextModel* story, UID note);
}  // namespace NoteUtils
