/*
 * Two separate schemes share this code and one default key. Buffers and files go through a
 * byte-wise exclusive-or, where files are read whole, tested for a marker, transformed in memory
 * and swapped in through a replacer. Single values are sealed with AES-256-GCM under a key
 * stretched from the caller's, and the salt they carry lets the same key and nonce be derived
 * again on opening. Key verifiers reuse the stretching and the base64 helpers but encrypt nothing.
 * No state is kept between calls, and text or file arguments are overwritten only once the whole
 * operation has succeeded.
 */
#include "TBEncryption.h"

#include "TBTabrovaSettings.h"
#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <openssl/evp.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The array holds eight bytes with its terminating zero; the length of 7 leaves that zero out of
// comparisons and written files.
constexpr char kFileMarker[] = "TBENCBM";
constexpr int kFileMarkerLength = 7;

// The marker is followed directly by base64, which has no colon in its alphabet.
constexpr std::string_view kInlineMarker = "TBENC1:";
// None of these sizes, nor the iteration count below, is recorded in a sealed value. Both
// directions must agree on them, so a change leaves values already stored in documents impossible
// to open.
constexpr int kSaltLength = 16;
constexpr int kTagLength = 16;
constexpr int kCipherKeyLength = 32;
constexpr int kIVLength = 12;
// Inline values are opened each time a script runs: enough stretching to slow guessing,
// not so much that a document update with many scripted fields waits on it.
constexpr int kIterations = 10000;

// Works on the UTF-16 units of the key, of which only the low byte counts: U+0141 acts as 0x41.
// With a key of three units, byte 5 is combined with unit 5 % 3 = 2. The test for an empty key
// also prevents a modulo by zero.
void Scramble(unsigned char* bytes, size_t length, const PMString& key)
{
    const std::u16string& units = key.Units();
    if (!bytes || units.empty()) return;
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ (units[i % units.size()] & 0xFF));
}

// The whole file, or nothing when it cannot be read completely or is empty.
std::optional<std::vector<uint8>> ReadWholeFile(const IDFile& file)
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream || stream->GetStreamState() != IPMStream::kStreamStateGood) return std::nullopt;
    const int64 size = stream->Seek(0, IPMStream::kSeekFromEnd);
    // XferBytes counts in int32, so a larger file is turned down here rather than having its size
    // cut by the cast below. Callers may therefore cast the size of the result to int.
    if (size <= 0 || size > INT32_MAX) return std::nullopt;
    stream->Seek(0, IPMStream::kSeekFromStart);
    std::vector<uint8> bytes(static_cast<size_t>(size));
    const int32 read = stream->XferBytes(bytes.data(), static_cast<int32>(size));
    const bool complete = read == size && stream->GetStreamState() == IPMStream::kStreamStateGood;
    stream->Close();
    if (!complete) return std::nullopt;
    return bytes;
}

// Puts `head` then `body` in place of the file's content, all or nothing.
bool ReplaceFile(const IDFile& file, const void* head, size_t headLength, const void* body, size_t bodyLength)
{
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) return false;
    // A zero length succeeds without touching the stream, which lets DecryptFile pass a null head.
    // The cast is needed because XferBytes takes a non-const pointer, serving reads and writes
    // alike.
    auto write = [stream](const void* bytes, size_t length) {
        if (length == 0) return true;
        return stream->XferBytes(const_cast<void*>(bytes), static_cast<int32>(length)) == static_cast<int32>(length) &&
               stream->GetStreamState() == IPMStream::kStreamStateGood;
    };
    // Commit is reached only when both pieces went out in full; a short write leaves before it.
    if (!write(head, headLength) || !write(body, bodyLength)) return false;
    return replacer.Commit() == kSuccess;
}

// The scrambling cannot tell a wrong key itself; the bytes it gives back can. Text of any
// ASCII-based encoding holds no control characters but tab, line ends and form feed, while
// bytes unscrambled with another key are full of them.
bool IsText(const unsigned char* bytes, size_t length)
{
    // Bytes from 0x80 up pass, so UTF-8 text is accepted, while the zero bytes of UTF-16 text
    // would fail. An empty range counts as text.
    return std::none_of(bytes, bytes + length, [](unsigned char byte) {
        const bool control = byte < 0x20 || byte == 0x7F;
        return control && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f';
    });
}

std::string Base64Encode(const std::vector<uint8>& bytes)
{
    // Every started group of three bytes gives four characters, and the extra one takes the
    // terminating zero that EVP_EncodeBlock writes. For 37 bytes that is 4 * 13 + 1 = 53, cut back
    // to 52 by the resize.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return text;
}

std::optional<std::vector<uint8>> Base64Decode(std::string_view text)
{
    // Besides refusing incomplete groups, this guarantees at least four characters, which the look
    // at the last two below relies on.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8> bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts the padding as zero bytes.
    const size_t padding = static_cast<size_t>(std::count(text.end() - 2, text.end(), '='));
    // For the 52 characters made from 37 bytes the decoder reports 39; the two padding signs bring
    // it back to 37.
    bytes.resize(static_cast<size_t>(n) - padding);
    return bytes;
}

// Checks the structure only and needs no key. The shortest accepted text seals an empty value: 32
// bytes of salt and tag give 44 base64 characters, 51 with the marker.
bool IsInlineForm(std::string_view text)
{
    if (!text.starts_with(kInlineMarker)) return false;
    text.remove_prefix(kInlineMarker.size());
    const auto decoded = Base64Decode(text);
    return decoded && decoded->size() >= static_cast<size_t>(kSaltLength + kTagLength);
}

struct DerivedKey {
    unsigned char key[kCipherKeyLength];
    unsigned char iv[kIVLength];
};

// `salt` must point to at least kSaltLength bytes. One stretch yields 44 bytes, of which 0 to 31
// become the cipher key and 32 to 43 the nonce, so the nonce need not be stored with the value.
std::optional<DerivedKey> Derive(const std::string& key, const uint8* salt)
{
    unsigned char out[kCipherKeyLength + kIVLength];
    if (PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), salt, kSaltLength, kIterations, EVP_sha256(),
                          static_cast<int>(sizeof out), out) != 1)
        return std::nullopt;
    DerivedKey derived{};
    std::memcpy(derived.key, out, kCipherKeyLength);
    std::memcpy(derived.iv, out + kCipherKeyLength, kIVLength);
    return derived;
}

// Frees the context on every return path of Seal and Open. Copying is disabled because two owners
// would free the same context; creation can fail, so users test `ctx` first.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    EVP_CIPHER_CTX* ctx;
};

// Salt, cipher text and tag. The salt comes from the text and the key, so the same value
// encrypts the same way every time (documents stay byte for byte reproducible) while each
// distinct value gets its own cipher key and nonce.
std::optional<std::string> Seal(const std::string& plain, const std::string& key)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), mac, &macLength))
        return std::nullopt;
    // The SHA-256 MAC has 32 bytes, but Derive reads just the first 16, the same ones stored as
    // salt below.
    const auto derived = Derive(key, mac);
    if (!derived) return std::nullopt;
    // GCM adds no padding, so the cipher text is as long as the plain text and the tag's place is
    // known beforehand. A value of 5 bytes gives 16 + 5 + 16 = 37.
    std::vector<uint8> payload(kSaltLength + plain.size() + kTagLength);
    std::memcpy(payload.data(), mac, kSaltLength);
    CipherContext c;
    int length = 0;
    int final = 0;
    // The order matters: the cipher is chosen first, then the nonce length, then key and nonce are
    // set. The tag can be fetched only after the final step.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kIVLength, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, derived->key, derived->iv) != 1 ||
        EVP_EncryptUpdate(c.ctx, payload.data() + kSaltLength, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, payload.data() + kSaltLength + length, &final) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagLength, payload.data() + kSaltLength + plain.size()) != 1)
        return std::nullopt;
    return std::string(kInlineMarker) + Base64Encode(payload);
}

// kWrongKey means the GCM tag did not match, which altered cipher text causes as well as another
// key. kMalformed covers a text not in the form and also a failing library call.
enum class OpenResult { kOpened, kWrongKey, kMalformed };

// `plain` is assigned only for kOpened; otherwise it keeps what the caller had in it.
OpenResult Open(std::string_view text, const std::string& key, std::string& plain)
{
    if (!text.starts_with(kInlineMarker)) return OpenResult::kMalformed;
    const auto payload = Base64Decode(text.substr(kInlineMarker.size()));
    if (!payload || payload->size() < static_cast<size_t>(kSaltLength + kTagLength)) return OpenResult::kMalformed;
    const auto derived = Derive(key, payload->data());
    if (!derived) return OpenResult::kMalformed;
    const size_t cipherLength = payload->size() - kSaltLength - kTagLength;
    std::string out(cipherLength, '\0');
    // Copied because the control call takes a non-const pointer and the payload is const.
    std::vector<uint8> tag(payload->end() - kTagLength, payload->end());
    CipherContext c;
    int length = 0;
    int final = 0;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kIVLength, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, derived->key, derived->iv) != 1 ||
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &length, payload->data() + kSaltLength,
                          static_cast<int>(cipherLength)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) != 1)
        return OpenResult::kMalformed;
    // The tag is checked here, so until this succeeds the decrypted bytes in `out` are unverified
    // and must not be handed out.
    if (EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &final) != 1)
        return OpenResult::kWrongKey;
    plain = std::move(out);
    return OpenResult::kOpened;
}

// Only a null key selects the default; an empty one is used as it is.
std::string KeyBytes(const PMString* key)
{
    return (key ? *key : TBEncryption::GetDefaultKey()).GetUTF8String();
}

}  // namespace

PMString TBEncryption::GetDefaultKey()
{
    // The built-in key lives with the setting that replaces it.
    PMString key = TBTabrovaSettings::GetDefaultEncryptionKey();
    // Marks the key as plain data, so that it is not looked up as a string to translate.
    key.SetTranslatable(kFalse);
    return key;
}

// Judges by the first seven bytes alone; what follows is not examined.
bool16 TBEncryption::IsEncypted(unsigned char* bytes, int length, int& markerLength)
{
    markerLength = 0;
    if (!bytes || length < kFileMarkerLength) return kFalse;
    if (std::memcmp(bytes, kFileMarker, kFileMarkerLength) != 0) return kFalse;
    markerLength = kFileMarkerLength;
    return kTrue;
}

bool16 TBEncryption::Encrypt(unsigned char* bytes, int length, PMString* key)
{
    // A length of zero or less is skipped before the cast to size_t, which would turn a negative
    // one into a huge count.
    if (length > 0) Scramble(bytes, static_cast<size_t>(length), key ? *key : GetDefaultKey());
    return kTrue;
}

bool16 TBEncryption::Decrypt(unsigned char* bytes, int length, PMString* key)
{
    // Applying the same key twice restores the byte: 0x41 ^ 0x6B = 0x2A, and 0x2A ^ 0x6B = 0x41.
    return Encrypt(bytes, length, key);
}

// Reads only the head, so large files are cheap to test. `encrypted` is cleared first and is false
// whenever the result is. A file shorter than the marker also answers kFalse.
bool16 TBEncryption::GetIsFileEncypted(const IDFile& file, int16& encrypted)
{
    encrypted = kFalse;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream) return kFalse;
    if (stream->Seek(0, IPMStream::kSeekFromEnd) <= 0) return kFalse;
    stream->Seek(0, IPMStream::kSeekFromStart);
    unsigned char head[kFileMarkerLength] = {};
    if (stream->XferBytes(head, kFileMarkerLength) < kFileMarkerLength ||
        stream->GetStreamState() != IPMStream::kStreamStateGood)
        return kFalse;
    stream->Close();
    int markerLength = 0;
    encrypted = IsEncypted(head, kFileMarkerLength, markerLength);
    return kTrue;
}

bool16 TBEncryption::EncyptedFile(const IDFile& file)
{
    auto bytes = ReadWholeFile(file);
    if (!bytes) return kFalse;
    int markerLength = 0;
    // Without this return a second call would scramble the marker along with the content and put
    // another marker in front.
    if (IsEncypted(bytes->data(), static_cast<int>(bytes->size()), markerLength)) return kTrue;
    Encrypt(bytes->data(), static_cast<int>(bytes->size()), nullptr);
    return ReplaceFile(file, kFileMarker, kFileMarkerLength, bytes->data(), bytes->size()) ? kTrue : kFalse;
}

bool16 TBEncryption::DecryptFile(const IDFile& file)
{
    auto bytes = ReadWholeFile(file);
    if (!bytes) return kFalse;
    int markerLength = 0;
    if (!IsEncypted(bytes->data(), static_cast<int>(bytes->size()), markerLength)) return kTrue;
    // The key cycle starts at the first byte after the marker, matching EncyptedFile, which
    // scrambles the content before the marker is added.
    unsigned char* body = bytes->data() + markerLength;
    const size_t bodyLength = bytes->size() - static_cast<size_t>(markerLength);
    Decrypt(body, static_cast<int>(bodyLength), nullptr);
    // This must come before the replacement, as the scrambled content on disk would otherwise be
    // lost to a wrong key.
    if (!IsText(body, bodyLength)) return kFalse;
    return ReplaceFile(file, nullptr, 0, body, bodyLength) ? kTrue : kFalse;
}

// Unlike Scramble, this cycles through the bytes of the key as given, not its UTF-16 units, so the
// two can differ for a key with non-ASCII characters.
std::string TBEncryption::EncryptDecrypt(const std::string& data, const std::string& key)
{
    if (key.empty()) return data;
    std::string result;
    result.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) result.push_back(static_cast<char>(data[i] ^ key[i % key.size()]));
    return result;
}

bool16 TBEncryption::IsEncryptedData(PMString& text)
{
    return IsInlineForm(text.GetUTF8String()) ? kTrue : kFalse;
}

bool16 TBEncryption::IsEncryptedData(std::string& text)
{
    return IsInlineForm(text) ? kTrue : kFalse;
}

bool16 TBEncryption::EncryptDataInline(PMString& text, PMString& key)
{
    // Refusing a text already in the form keeps a value from being sealed twice, which a single
    // decryption would not undo.
    if (text.IsEmpty() || key.IsEmpty() || IsEncryptedData(text)) return kFalse;
    const auto sealed = Seal(text.GetUTF8String(), key.GetUTF8String());
    if (!sealed) return kFalse;
    text.SetUTF8String(*sealed);
    return kTrue;
}

bool16 TBEncryption::DecryptDataInline(std::string& text, PMString* key, bool16* wrongKey)
{
    // Cleared up front, so a caller's old value cannot be taken for a wrong key when the text is
    // merely malformed.
    if (wrongKey) *wrongKey = kFalse;
    std::string plain;
    const OpenResult result = Open(text, KeyBytes(key), plain);
    if (result == OpenResult::kWrongKey && wrongKey) *wrongKey = kTrue;
    if (result != OpenResult::kOpened) return kFalse;
    text = std::move(plain);
    return kTrue;
}

bool16 TBEncryption::DecryptDataInline(PMString& text, PMString* key, bool16* wrongKey)
{
    // Works on a copy, so `text` stays unchanged on failure; the std::string overload does the
    // opening.
    std::string bytes = text.GetUTF8String();
    if (!DecryptDataInline(bytes, key, wrongKey)) return kFalse;
    text.SetUTF8String(bytes);
    return kTrue;
}

bool16 TBEncryption::GetEncryptionKey(PMString& text, PMString& key)
{
    const std::string form = text.GetUTF8String();
    if (!IsInlineForm(form)) {
        key.Clear();
        return kFalse;
    }
    std::string plain;
    // The candidate is tested by really opening the text, which costs a full key stretch; the
    // plain text is dropped.
    if (key.IsEmpty() || Open(form, key.GetUTF8String(), plain) != OpenResult::kOpened) key.Clear();
    return kTrue;
}

// The result has 24 characters for the 16-byte salt, a colon and 44 for the 32-byte digest, 69 in
// all. It is empty for an empty key or a failed library call, and KeyMatchesVerifier rejects that
// for want of a colon.
std::string TBEncryption::MakeKeyVerifier(const PMString& key, std::string_view content)
{
    const std::string keyBytes = key.GetUTF8String();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (keyBytes.empty() ||
        !HMAC(EVP_sha256(), keyBytes.data(), static_cast<int>(keyBytes.size()),
              reinterpret_cast<const unsigned char*>(content.data()), content.size(), mac, &macLength))
        return std::string();
    std::vector<uint8> salt(mac, mac + kSaltLength);
    std::vector<uint8> digest(kCipherKeyLength);
    if (PKCS5_PBKDF2_HMAC(keyBytes.data(), static_cast<int>(keyBytes.size()), salt.data(), kSaltLength, kIterations,
                          EVP_sha256(), kCipherKeyLength, digest.data()) != 1)
        return std::string();
    return Base64Encode(salt) + ":" + Base64Encode(digest);
}

// The content is not needed here, because the salt is taken from the verifier and only the digest
// is computed again.
bool16 TBEncryption::KeyMatchesVerifier(const PMString& key, std::string_view verifier)
{
    const size_t colon = verifier.find(':');
    if (colon == std::string_view::npos) return kFalse;
    const auto salt = Base64Decode(verifier.substr(0, colon));
    const auto digest = Base64Decode(verifier.substr(colon + 1));
    // The exact sizes matter: the stretch reads 16 bytes of salt and the comparison 32 of the
    // digest, whatever the text held.
    if (!salt || !digest || salt->size() != static_cast<size_t>(kSaltLength) ||
        digest->size() != static_cast<size_t>(kCipherKeyLength))
        return kFalse;
    const std::string keyBytes = key.GetUTF8String();
    std::vector<uint8> candidate(kCipherKeyLength);
    if (keyBytes.empty() ||
        PKCS5_PBKDF2_HMAC(keyBytes.data(), static_cast<int>(keyBytes.size()), salt->data(), kSaltLength, kIterations,
                          EVP_sha256(), kCipherKeyLength, candidate.data()) != 1)
        return kFalse;
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not reveal how
    // much of the digest matched.
    return CRYPTO_memcmp(candidate.data(), digest->data(), candidate.size()) == 0 ? kTrue : kFalse;
}
