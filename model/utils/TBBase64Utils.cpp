#include "TBBase64Utils.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

extern "C" {
#include <b64/cdecode.h>
#include <b64/cencode.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr size_t kLineLength = 72;  // the codec's; it writes a line feed after each full line
// The codec counts in int: larger buffers go through it in pieces, its state carrying the
// line position and any partial group from one piece to the next.
constexpr size_t kPiece = size_t{1} << 22;

// Characters of the encoded text of `length` bytes with a line feed after every complete
// line, plus the codec's closing line feed; false when that does not fit in memory sizes.
bool EncodedSize(size_t length, size_t& size)
{
    const size_t groups = length / 3 + (length % 3 != 0 ? 1 : 0);
    if (groups > (std::numeric_limits<size_t>::max() - 2) / 5) return false;
    const size_t plain = 4 * groups;
    size = plain + (plain + kLineLength - 1) / kLineLength;
    return true;
}

}  // namespace

TBBase64Utils::TBBase64Utils(IPMUnknown* boss) : CPMUnknown<ITBBase64Utils>(boss) {}

int64 TBBase64Utils::Encode(const char* data, unsigned long length, char** text)
{
    if (!text) return 0;
    *text = nullptr;
    if (length > 0 && !data) return 0;
    size_t size = 0;
    if (!EncodedSize(length, size) || size > static_cast<size_t>(std::numeric_limits<int64>::max())) return 0;
    // One more: the codec writes at most `size` + 1 characters, and the text a terminator.
    char* out = static_cast<char*>(std::malloc(size + 1));
    if (!out) return 0;

    base64_encodestate state;
    base64_init_encodestate(&state);
    size_t written = 0;
    for (size_t done = 0; done < length;) {
        const size_t piece = std::min(kPiece, length - done);
        written +=
            static_cast<size_t>(base64_encode_block(data + done, static_cast<int>(piece), out + written, &state));
        done += piece;
    }
    written += static_cast<size_t>(base64_encode_blockend(out + written, &state));
    // The codec always closes with a line feed, also after a line it has just ended at 72
    // characters: keeping `size` characters leaves exactly one line feed after every line.
    const size_t kept = std::min(written, size);
    out[kept] = '\0';
    *text = out;
    return static_cast<int64>(kept);
}

int64 TBBase64Utils::Decode(const char* text, unsigned long length, char** data)
{
    if (!data) return 0;
    *data = nullptr;
    if (length > 0 && !text) return 0;
    // Four characters give at most three bytes; the codec may put a partial byte one
    // place beyond the last whole one.
    const size_t capacity = static_cast<size_t>(length) / 4 * 3 + (static_cast<size_t>(length) % 4) * 3 / 4 + 1;
    char* out = static_cast<char*>(std::malloc(capacity));
    if (!out) return 0;

    base64_decodestate state;
    base64_init_decodestate(&state);
    size_t produced = 0;
    for (size_t done = 0; done < length;) {
        const size_t piece = std::min(kPiece, static_cast<size_t>(length) - done);
        produced +=
            static_cast<size_t>(base64_decode_block(text + done, static_cast<int>(piece), out + produced, &state));
        done += piece;
    }
    *data = out;
    return static_cast<int64>(produced);
}

REGISTER_IMPLEMENTATION(TBBase64Utils, kTBBase64UtilsImpl)
