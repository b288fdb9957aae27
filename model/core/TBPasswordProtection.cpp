/*
 * Turns a secret into a marked string of hexadecimal digits and back. Protect goes from CurrentKey
 * through Encrypt to ToHex; Unprotect goes the other way through FromHex and Decrypt. CurrentKey
 * hashes either the material given to SetKey or the content of a key file, which is created only
 * on behalf of Protect. Both directions need the same key material, so a value sealed under one
 * key does not open under another. A step that fails ends in an empty result, not in an error.
 */
#include "TBPasswordProtection.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// U+0001 cannot be typed into a password field, so clear text never starts like this.
constexpr const char16_t* kMarker = u"\u0001TBPW1:";
// This is the default nonce length of GCM, so neither Encrypt nor Decrypt has to set a length on
// the context.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// One size serves three uses: the AES-256 key, the SHA-256 digest that fills it, and the random
// bytes of a new key file.
constexpr size_t kKeySize = 32;
constexpr const char* kKeyFolderName = "Norvane Software";
constexpr const char* kKeyFileName = "Tabrova Zodi Password Key";

using Bytes = std::vector<unsigned char>;
using Key = std::array<unsigned char, kKeySize>;

std::string& ExplicitKeyMaterial()
{
    // A static inside the function is built at first use, so it exists whenever SetKey is called,
    // even during static initialisation. CurrentKey reads it anew each time, so a change applies
    // at once.
    static std::string material;
    return material;
}

Key DeriveKey(const unsigned char* material, size_t size)
{
    // Material of any length becomes exactly 32 bytes, which fills the array completely.
    Key key{};
    SHA256(material, size, key.data());
    return key;
}

std::optional<std::filesystem::path> KeyFilePath()
{
    IDFile preferences;
    if (!FileUtils::GetUserPreferencesFolder(preferences)) return std::nullopt;
    return preferences.GetPath() / kKeyFolderName / kKeyFileName;
}

std::optional<Bytes> ReadKeyFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes material((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file of fewer than 32 bytes counts as holding no key, which lets MakeKeyFile replace it. A
    // longer one is accepted and hashed whole.
    if (material.size() < kKeySize) return std::nullopt;
    return material;
}

// A new random key, or the one another process put in place first. The key is written to a
// temporary file that only the user can read from its creation on, and linked into place
// only when complete: no one else ever sees it, a crash leaves no half key, and of two
// processes making a key at once both end up sealing with the same one.
std::optional<Bytes> MakeKeyFile(const std::filesystem::path& path)
{
    Bytes material(kKeySize);
    if (RAND_bytes(material.data(), static_cast<int>(material.size())) != 1) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return std::nullopt;
    // mkstemp fills in the six X in place, so this string then holds the real name. The temporary
    // file sits in the key's own folder because link and rename work only within one file system.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());  // mode 0600
    if (fd < 0) return std::nullopt;
    const ssize_t written = write(fd, material.data(), material.size());
    // The bytes must have reached the disk before the file gets its final name. A short write
    // counts as a failure, and so does an error that only close reports.
    const bool complete = written == static_cast<ssize_t>(material.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !complete) {
        unlink(temporary.c_str());
        return std::nullopt;
    }
    if (link(temporary.c_str(), path.c_str()) != 0) {
        // A key file that is there and holds a key wins; one that holds none (cut short) is
        // replaced, as is everything on a file system without hard links.
        if (errno != EEXIST || !ReadKeyFile(path)) rename(temporary.c_str(), path.c_str());
    }
    // After a link this removes the second name; after a rename that name is already gone and the
    // call has no effect. Reading the file back returns the key that is really in place, which may
    // be another process's and not the material made here.
    unlink(temporary.c_str());
    return ReadKeyFile(path);
}

// The key in force; the per-installation one is made only when a secret is to be written.
std::optional<Key> CurrentKey(bool makeWhenMissing)
{
    const std::string& material = ExplicitKeyMaterial();
    // Explicit material wins, and the key file is then neither read nor created.
    if (!material.empty()) return DeriveKey(reinterpret_cast<const unsigned char*>(material.data()), material.size());
    const std::optional<std::filesystem::path> path = KeyFilePath();
    if (!path) return std::nullopt;
    std::optional<Bytes> stored = ReadKeyFile(*path);
    if (!stored && makeWhenMissing) stored = MakeKeyFile(*path);
    if (!stored) return std::nullopt;
    return DeriveKey(stored->data(), stored->size());
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// nonce | cipher text | tag
std::optional<Bytes> Encrypt(const Key& key, const std::string& plain)
{
    // A text of 8 bytes takes 12 + 8 + 16 = 36 bytes, which Protect writes as 72 digits after the
    // 7 characters of the marker.
    Bytes sealed(kNonceSize + plain.size() + kTagSize);
    unsigned char* nonce = sealed.data();
    unsigned char* body = nonce + kNonceSize;
    // GCM must not use a nonce twice under one key, so each call draws a new one. Sealing the same
    // text again therefore gives a different result.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1)
        return std::nullopt;
    if (!plain.empty() &&
        EVP_EncryptUpdate(context.get(), body, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptFinal_ex(context.get(), body + length, &length) != 1) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), body + plain.size()) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<std::string> Decrypt(const Key& key, Bytes sealed)
{
    // Without this check the unsigned subtraction below would wrap round to a huge size. Exactly
    // 28 bytes pass and stand for an empty text.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const size_t bodySize = sealed.size() - kNonceSize - kTagSize;
    unsigned char* nonce = sealed.data();
    unsigned char* body = nonce + kNonceSize;
    unsigned char* tag = body + bodySize;
    std::string plain(bodySize, '\0');
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1)
        return std::nullopt;
    if (bodySize > 0 && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, body,
                                          static_cast<int>(bodySize)) != 1)
        return std::nullopt;
    // The expected tag has to be set before the final call, which compares it. Until that call
    // succeeds the decrypted text is unverified and must not be returned.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) != 1)
        return std::nullopt;
    unsigned char rest[16];
    if (EVP_DecryptFinal_ex(context.get(), rest, &length) != 1) return std::nullopt;  // altered or another key
    return plain;
}

std::u16string ToHex(const Bytes& bytes)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        // The high half comes first, so 0x3A becomes "3a"; FromHex relies on this order.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

int HexValue(char16_t digit)
{
    // Only the lower-case digits that ToHex writes are known. An upper-case one gives -1, and
    // FromHex then refuses the whole text.
    if (digit >= u'0' && digit <= u'9') return digit - u'0';
    if (digit >= u'a' && digit <= u'f') return digit - u'a' + 10;
    return -1;
}

std::optional<Bytes> FromHex(std::u16string_view hex)
{
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

}  // namespace

void TBPasswordProtection::SetKey(const std::string& keyMaterial)
{
    ExplicitKeyMaterial() = keyMaterial;
}

bool TBPasswordProtection::IsProtected(const PMString& stored)
{
    return stored.Units().starts_with(kMarker);
}

PMString TBPasswordProtection::Protect(const PMString& clear)
{
    if (clear.IsEmpty()) return PMString();
    const std::optional<Key> key = CurrentKey(/*makeWhenMissing=*/true);
    if (!key) return PMString();
    const std::optional<Bytes> sealed = Encrypt(*key, clear.GetUTF8String());
    if (!sealed) return PMString();
    PMString result(std::u16string(kMarker) + ToHex(*sealed));
    result.SetTranslatable(kFalse);
    return result;
}

PMString TBPasswordProtection::Unprotect(const PMString& stored)
{
    PMString clear;
    clear.SetTranslatable(kFalse);
    if (!IsProtected(stored)) {
        clear = stored;
        clear.SetTranslatable(kFalse);
        return clear;
    }
    // Reading never makes a key, since a new random one could not open a value sealed earlier.
    const std::optional<Key> key = CurrentKey(/*makeWhenMissing=*/false);
    if (!key) return clear;
    const std::optional<Bytes> sealed =
        FromHex(std::u16string_view(stored.Units()).substr(std::char_traits<char16_t>::length(kMarker)));
    if (!sealed) return clear;
    const std::optional<std::string> plain = Decrypt(*key, *sealed);
    if (plain) clear.SetUTF8String(*plain);
    return clear;
}
