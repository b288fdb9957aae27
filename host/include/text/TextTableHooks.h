#pragma once
// Tables anchored in text live in the tables module, above text. It installs a copier here
// from a static initialiser, so that pasting copied text makes fresh tables of the tables
// the text anchors. The copier runs inside the paste command's Do: what it changes is
// journaled with the step.

#include "base/UID.h"

namespace TextTableHooks {
// Makes in `story` a copy of `table` (structure, cell texts with their formatting, the table
// and cell attributes) and anchors it at `at`, where a table anchor character stands that
// anchors nothing yet. False when anything failed.
using CopyFn = bool (*)(const UIDRef& table, const UIDRef& story, int32 at);

// The last installed copier wins.
void SetCopier(CopyFn copier);
// Whether a copier is installed: without one, text anchoring a table cannot be copied.
bool CanCopy();
// The installed copier; false without one.
bool Copy(const UIDRef& table, const UIDRef& story, int32 at);
}  // namespace TextTableHooks
