#pragma once
// Makers of XML output streams (the host's XML stream utility). Each answers a stream
// holding one reference for the caller, or null when the target cannot be written.

#include "base/IXMLOutStream.h"

class IDFile;
class IPMStream;

namespace XMLStreamUtils {

// A stream that writes a document into `file`. The bytes go to a temporary file in the
// same folder, which Close() moves over `file` only when every write succeeded.
// `indent`: kTrue indents pieces that start a line by the indent level.
IXMLOutStream* CreateXMLOutStream(const IDFile& file, IXMLOutStream::Encoding encoding = IXMLOutStream::kUTF8,
                                  bool16 indent = kTrue);
// A stream that writes into a caller's writing stream, from its current position. The
// stream keeps a reference to `target` until it is closed or released.
IXMLOutStream* CreateXMLOutStream(IPMStream* target, IXMLOutStream::Encoding encoding = IXMLOutStream::kUTF8,
                                  bool16 indent = kTrue);

}  // namespace XMLStreamUtils
