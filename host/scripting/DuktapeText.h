#pragma once
// Text between the host and Duktape. Duktape keeps strings as CESU-8 (each UTF-16 unit
// of a surrogate pair encoded on its own), so that JavaScript sees the same UTF-16 units
// as PMString; plain UTF-8 (a 4-byte sequence) is read too.

#include "base/PMString.h"

#include <duktape.h>

#include <string>
#include <string_view>

namespace DuktapeText {

std::string ToCesu8(const PMString& text);
// Bytes that are neither give U+FFFD each.
PMString FromCesu8(std::string_view bytes);

// The value at `index` as text (Duktape's own conversion, which cannot throw), and a text
// pushed as a string.
PMString StringAt(duk_context* ctx, duk_idx_t index);
void PushString(duk_context* ctx, const PMString& text);

}  // namespace DuktapeText
