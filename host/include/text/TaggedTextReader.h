#pragma once
// Tagged text: plain text with tags that set styles and attributes, read into a new story.
// The subset read here:
//   header     the first tag, "<ASCII-...>" or "<UNICODE-...>" (UTF-8, or UTF-16 after a
//              byte-order mark); "<Version:...>" and definitions (<Define...>) are skipped
//   <ParaStyle:Name>   the paragraph style of the paragraph (":" separates style groups)
//   <CharStyle:Name>   the character style from here; <CharStyle:> ends it
//   <cSize:points>     point size from here; <cSize:> ends it
//   <cTypeface:style>  font style from here ("Bold"); <cTypeface:> ends it
//   <0xHHHH>           the character of that code point
//   \< \> \\           the characters themselves
// Other tags are skipped. Line ends (CR, LF, CR LF) are paragraph marks. A style the
// document does not have is left out; the text stays.

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <vector>

class IDataBase;

namespace TaggedTextReader {
// The bytes begin with a tagged-text header.
bool IsTaggedText(const std::vector<uint8>& bytes);
// Inside a command's Do: a new story of `db`'s document holding the text, made through the
// story's commands; UIDRef::gNull when the bytes are not tagged text or a step fails.
UIDRef ImportStory(IDataBase* db, const std::vector<uint8>& bytes);
}  // namespace TaggedTextReader
