#pragma once
// Stable text of a document, for whole-state comparisons in tests and for people:
// layers, spreads with their layers, pages and page items (bounds in spread space),
// text frames with their story, then every story with its text and attribute runs.
// The document's name (its file's) is left out: saving under another name changes
// nothing in the document. Characters that do not show (U+FEFF, controls, '<' itself)
// are written as <XXXX>.

#include "base/UID.h"
#include "base/WideString.h"

#include <string>

class IDataBase;

namespace DocumentDumper {
std::string Dump(IDataBase* db);
std::string Dump(const UIDRef& document);
// One story: its text and runs.
std::string DumpStory(const UIDRef& story);
// `text` with the characters that do not show escaped, as UTF-8.
std::string EscapeText(const WideString& text);
}  // namespace DocumentDumper
