#pragma once
// Keeps the hyperlink sources and text anchors of a story on their text when the story's
// text changes: called by the text model for every insertion and deletion, inside the
// command that makes it (the objects journal their own change). Keeps the links of page
// items with their copies.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDataBase;
class RemovedRanges;
class TextModel;

namespace HyperlinkEdits {
void Inserted(const TextModel& story, int32 at, int32 count);
void Deleted(const TextModel& story, int32 at, int32 count);
// The ranges went at once, as if each went alone, the last first.
void Deleted(const TextModel& story, const RemovedRanges& ranges);

// `copies` (of one database) were made of `originals` (of one database), each at the same
// place: a copy of a linked page item links where the original does, within a document to
// the same destination, in another to a URL destination of the same name and URL, outside
// any document (a snippet) by carrying the URL. A URL a copy carries into a document becomes
// its link.
void PageItemsCopied(const UIDList& originals, const UIDList& copies);
// The URL the page item carries becomes a source on it, a URL destination named by the URL
// (one of that name already in the document is used) and a hyperlink, all named by the URL.
bool ConvertCarriedURL(IDataBase* db, UID item);
}  // namespace HyperlinkEdits
