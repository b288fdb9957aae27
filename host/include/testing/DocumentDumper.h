#pragma once
// Stable text of a document, for whole-state comparisons in tests and for people:
// layers, sections, spreads with their layers, pages (page string, master, overrides of
// master items and the master items that show on them) and page items (groups and
// splines with their bounds in spread space, hidden and locked flags), text frames with
// their story, then the master spreads like the spreads, then every story with its text
// and attribute runs.
// Splines also show their shape when not a rectangle, stroke, text insets and a matrix that
// scales or turns them; images their pixels and resolution; text frames their columns,
// each with its bounds and the text it shows (start, span); stories, after their runs,
// the items anchored in their text (inlines with what they hold).
// The document's name (its file's) is left out: saving under another name changes
// nothing in the document. Characters that do not show (U+FEFF, U+FFFC, controls, '<' itself)
// are written as <XXXX>.

#include "base/UID.h"
#include "base/WideString.h"

#include <string>
#include <vector>

class IDataBase;

namespace DocumentDumper {
std::string Dump(IDataBase* db);
std::string Dump(const UIDRef& document);
// One story: its text and runs.
std::string DumpStory(const UIDRef& story);
// `text` with the characters that do not show escaped, as UTF-8.
std::string EscapeText(const WideString& text);
// Where the page item's hyperlink leads: its destination's URL (a destination of another
// kind: the destination's name); empty when the item links nowhere.
std::string PageItemHyperlink(const UIDRef& item);
// Each table's part of `dump`, in dump order, with no UIDs in it (the table's, its story's,
// those of what its graphic cells hold): copies of a table compare equal.
std::vector<std::string> TablesWithoutUIDs(const std::string& dump);
}  // namespace DocumentDumper
