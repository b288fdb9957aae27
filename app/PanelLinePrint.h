#pragma once
// The panel job's --print: what a menu or undo line of the user's script left behind,
// printed after the line: the front document's placed fields, or the panel's data source's records.

#include "base/PMString.h"

#include <iosfwd>
#include <string>

// `what` is "document" (every story of the front document, as the dump job prints it) or
// "data" (each record of `dataSource`: its key and the fields the user or a synchronisation changed) or
// "clipboard" (the host clipboard's text, or the table it holds, and the system clipboard's text).
void PrintAfterPanelLine(const std::string& what, const PMString& dataSource, std::ostream& out);
