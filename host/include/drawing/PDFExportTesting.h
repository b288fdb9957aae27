#pragma once
// For tests of callers: the PDF export commands fail as a full disk would make them fail.

#include "base/BaseTypes.h"

namespace PDFExportTesting {

// The next `written` exports write their files, every one after them fails without writing;
// -1 (the start) lets every export through.
void FailAfter(int32 written);

// Every file the display list renderer writes (PDF, PNG) fails as on a full disk once `bytes`
// more bytes were written; -1 (the start) lets every write through.
void FailWritesAfter(int64 bytes);

}  // namespace PDFExportTesting
