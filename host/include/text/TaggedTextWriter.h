#pragma once
// Tagged text written from a range of a story, in the subset TaggedTextReader reads:
//   header     "<ASCII-UNIX>" and a line end (text in UTF-8), or a byte-order mark and
//              "<UNICODE-LE>" (text in UTF-16, code units as they lie in memory)
//   text       as it stands, surrogate pairs whole; "<", ">" and "\" after a backslash;
//              paragraph marks as carriage returns
//   <abbr:value>   where a character run carrying an attribute whose class has an
//                  IAttrImportExport begins: its abbreviation, and the value the attribute
//                  writes itself in the export's encoding; "<abbr:>" where the run ends
// Styles and the host's own attributes are not written.

#include "base/BaseTypes.h"
#include "base/EncodingType.h"

#include <vector>

class ITextModel;

namespace TaggedTextWriter {
// [start, start + length) of `story`, cut to its text; empty without a story.
std::vector<uint8> ExportRange(const ITextModel* story, int32 start, int32 length, EncodingType encoding);
}  // namespace TaggedTextWriter
