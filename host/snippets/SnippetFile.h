#pragma once
// The bytes of a snippet: "TZSN", the format version, then the snippet's own database in
// its file form. Shared by export and import; see snippets/ISnippetExport.h.

#include "base/BaseTypes.h"

#include <memory>

class IDataBase;
class IPMStream;

namespace SnippetFile {
ErrorCode Write(IPMStream* stream, IDataBase* snippet);
// Null with `error` set when the bytes at the stream's position are no snippet.
std::unique_ptr<IDataBase> Read(IPMStream* stream, ErrorCode& error);
}  // namespace SnippetFile
