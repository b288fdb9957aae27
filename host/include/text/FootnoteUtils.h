#pragma once
// Footnotes of stories. A footnote is an owned item of its story (IItemStrand, class
// kFootnoteBoss) held by its reference character (kTextChar_FootnoteReference), with a
// text thread of its own in the story (owner the footnote, key 0): the footnote's text is
// story text, formatted and edited like any other. Deleting the reference character takes
// the footnote and its thread with it.
//
// The create-footnote command (kCreateFootnoteCmdBoss): item list the story; IRangeData the
// caret, which must stand on a reference character that holds no item yet. After
// processing the item list holds the new footnote, its thread empty.

#include "base/UID.h"

class ICommand;
class ITextModel;

constexpr char16_t kTextChar_FootnoteReference = 0x0004;

namespace FootnoteUtils {
// One reference for the caller; null when the class is not registered.
ICommand* CreateFootnoteCmd(const UIDRef& story, int32 position);
// The footnotes of `story` in text order.
UIDList GetFootnotes(const ITextModel* story);
}  // namespace FootnoteUtils
