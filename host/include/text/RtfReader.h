#pragma once
// RTF read as plain text into a new story. The subset read here:
//   paragraphs      \par (and \sect, \page) end a paragraph; \line is a forced line break
//   characters      plain text in the document's code page (\ansicpg, Windows-1252 when
//                   none is named); \'hh for one byte of it; \uN for a UTF-16 unit (a
//                   negative N counts from 65536), followed by \ucN (default 1) fallback
//                   characters that are skipped; \tab, \~, \_, \emdash, \endash, \bullet and
//                   the typographer's quotes; \\ \{ \} for the characters themselves
//   skipped         destination groups ("{\*..." and the known ones: font, colour and style
//                   tables, document information, pictures, objects, headers, footers,
//                   footnotes, field instructions, lists ...), \binN data, every other control
// Line ends in the source are nothing. Formatting is not read.

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <string>
#include <vector>

class IDataBase;

namespace RtfReader {
// The bytes begin with "{\rtf".
bool IsRtf(const std::vector<uint8>& bytes);
// The text, each paragraph ended by a carriage return. False, with `error` saying why,
// when the bytes are no RTF or a group is left open or closed twice; the text read up to
// the fault is kept.
bool ReadText(const std::vector<uint8>& bytes, std::u16string* text, std::string* error);
// Inside a command's Do: a new story of `db`'s document holding the text (the last
// paragraph ended by the story's own mark); UIDRef::gNull when the bytes are not RTF or a
// step fails.
UIDRef ImportStory(IDataBase* db, const std::vector<uint8>& bytes);
}  // namespace RtfReader
