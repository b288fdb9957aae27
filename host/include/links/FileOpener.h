#pragma once
// The host's Open for any file. A document file opens as a document. Any other file goes to
// the import provider that recognises it by its type or its content; Open gives it no
// document, so the provider opens what the file holds in its own way (a panel, say), and
// providers that only import into a document refuse it.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDFile;

namespace FileOpener {
// `document` is the opened document, or the null reference when a provider took the file.
// Errors: the document's own (a missing file), kImportNoProviderError when the file is no
// document and no provider recognises it, else the provider's failure. The global error
// code is clear again afterwards.
ErrorCode Open(const IDFile& file, UIDRef* document = nullptr);
}  // namespace FileOpener
