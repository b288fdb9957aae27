// The crypto library's calls, taken from the library when the first of them is made: sealing
// the preferences' passwords, the encryption service, digests and base64 of images and
// scripts. A run that does none of them (a file's load, a document's layout) does not load it.
// Linked at start, the library was 1.4 MiB of the process's resident memory (its code, its
// tables and their relocations) before the first line of the program ran.
//
// Every caller in the plug-in reaches the library through these definitions, which stay inside
// the plug-in (and inside its testable library, whose tests may link the library themselves).
// Where the library cannot be loaded, each call fails as the library's own calls fail (0, a
// null pointer, -1 for a base64 length), so every caller's own failure path is taken, and the
// first failure says on standard error which library and why.

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>

#include "TBLoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 3.x release.
constexpr const char* kLibraryName = "libcrypto.so.3";

struct TBCryptoLibrary {
    decltype(&CRYPTO_memcmp) fMemcmp = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) fCipherCtxCtrl = nullptr;
    decltype(&EVP_CIPHER_CTX_free) fCipherCtxFree = nullptr;
    decltype(&EVP_CIPHER_CTX_new) fCipherCtxNew = nullptr;
    decltype(&EVP_DecodeBlock) fDecodeBlock = nullptr;
    decltype(&EVP_EncodeBlock) fEncodeBlock = nullptr;
    decltype(&EVP_DecryptInit_ex) fDecryptInit = nullptr;
    decltype(&EVP_DecryptUpdate) fDecryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) fDecryptFinal = nullptr;
    decltype(&EVP_EncryptInit_ex) fEncryptInit = nullptr;
    decltype(&EVP_EncryptUpdate) fEncryptUpdate = nullptr;
    decltype(&EVP_EncryptFinal_ex) fEncryptFinal = nullptr;
    decltype(&EVP_Digest) fDigest = nullptr;
    decltype(&EVP_aes_256_gcm) fAES256GCM = nullptr;
    decltype(&EVP_sha1) fSHA1 = nullptr;
    decltype(&EVP_sha256) fSHA256 = nullptr;
    decltype(&HMAC) fHMAC = nullptr;
    decltype(&PKCS5_PBKDF2_HMAC) fPBKDF2 = nullptr;
    decltype(&RAND_bytes) fRandBytes = nullptr;
    decltype(&SHA256) fSHA256Of = nullptr;

    bool fLoaded = false;

    TBCryptoLibrary()
    {
        TBLoadedLibrary library(kLibraryName);
        library.Take(fMemcmp, "CRYPTO_memcmp");
        library.Take(fCipherCtxCtrl, "EVP_CIPHER_CTX_ctrl");
        library.Take(fCipherCtxFree, "EVP_CIPHER_CTX_free");
        library.Take(fCipherCtxNew, "EVP_CIPHER_CTX_new");
        library.Take(fDecodeBlock, "EVP_DecodeBlock");
        library.Take(fEncodeBlock, "EVP_EncodeBlock");
        library.Take(fDecryptInit, "EVP_DecryptInit_ex");
        library.Take(fDecryptUpdate, "EVP_DecryptUpdate");
        library.Take(fDecryptFinal, "EVP_DecryptFinal_ex");
        library.Take(fEncryptInit, "EVP_EncryptInit_ex");
        library.Take(fEncryptUpdate, "EVP_EncryptUpdate");
        library.Take(fEncryptFinal, "EVP_EncryptFinal_ex");
        library.Take(fDigest, "EVP_Digest");
        library.Take(fAES256GCM, "EVP_aes_256_gcm");
        library.Take(fSHA1, "EVP_sha1");
        library.Take(fSHA256, "EVP_sha256");
        library.Take(fHMAC, "HMAC");
        library.Take(fPBKDF2, "PKCS5_PBKDF2_HMAC");
        library.Take(fRandBytes, "RAND_bytes");
        library.Take(fSHA256Of, "SHA256");
        fLoaded = library.Loaded();
        if (!fLoaded)
            std::fprintf(stderr, "%s: encryption, digests and base64 are not available\n", library.Why().c_str());
    }
};

const TBCryptoLibrary& Crypto()
{
    static const TBCryptoLibrary library;
    return library;
}

}  // namespace

// Hidden, so that they bind to the plug-in's own callers only.
#pragma GCC visibility push(hidden)
extern "C" {

int CRYPTO_memcmp(const void* a, const void* b, size_t length)
{
    const TBCryptoLibrary& crypto = Crypto();
    // Unequal when nothing can compare them.
    return crypto.fLoaded ? crypto.fMemcmp(a, b, length) : 1;
}

int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* context, int type, int argument, void* pointer)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fCipherCtxCtrl(context, type, argument, pointer) : 0;
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* context)
{
    const TBCryptoLibrary& crypto = Crypto();
    if (crypto.fLoaded) crypto.fCipherCtxFree(context);
}

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new()
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fCipherCtxNew() : nullptr;
}

int EVP_DecodeBlock(unsigned char* to, const unsigned char* from, int length)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fDecodeBlock(to, from, length) : -1;
}

int EVP_EncodeBlock(unsigned char* to, const unsigned char* from, int length)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fEncodeBlock(to, from, length) : -1;
}

int EVP_DecryptInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine, const unsigned char* key,
                       const unsigned char* iv)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fDecryptInit(context, cipher, engine, key, iv) : 0;
}

int EVP_DecryptUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength, const unsigned char* in,
                      int inLength)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fDecryptUpdate(context, out, outLength, in, inLength) : 0;
}

int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fDecryptFinal(context, out, outLength) : 0;
}

int EVP_EncryptInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine, const unsigned char* key,
                       const unsigned char* iv)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fEncryptInit(context, cipher, engine, key, iv) : 0;
}

int EVP_EncryptUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength, const unsigned char* in,
                      int inLength)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fEncryptUpdate(context, out, outLength, in, inLength) : 0;
}

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fEncryptFinal(context, out, outLength) : 0;
}

int EVP_Digest(const void* data, size_t count, unsigned char* digest, unsigned int* size, const EVP_MD* type,
               ENGINE* engine)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fDigest(data, count, digest, size, type, engine) : 0;
}

const EVP_CIPHER* EVP_aes_256_gcm()
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fAES256GCM() : nullptr;
}

const EVP_MD* EVP_sha1()
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fSHA1() : nullptr;
}

const EVP_MD* EVP_sha256()
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fSHA256() : nullptr;
}

unsigned char* HMAC(const EVP_MD* type, const void* key, int keyLength, const unsigned char* data, size_t dataLength,
                    unsigned char* digest, unsigned int* digestLength)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fHMAC(type, key, keyLength, data, dataLength, digest, digestLength) : nullptr;
}

int PKCS5_PBKDF2_HMAC(const char* password, int passwordLength, const unsigned char* salt, int saltLength,
                      int iterations, const EVP_MD* digest, int keyLength, unsigned char* out)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded
               ? crypto.fPBKDF2(password, passwordLength, salt, saltLength, iterations, digest, keyLength, out)
               : 0;
}

int RAND_bytes(unsigned char* bytes, int count)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fRandBytes(bytes, count) : 0;
}

unsigned char* SHA256(const unsigned char* data, size_t count, unsigned char* digest)
{
    const TBCryptoLibrary& crypto = Crypto();
    return crypto.fLoaded ? crypto.fSHA256Of(data, count, digest) : nullptr;
}

}  // extern "C"
#pragma GCC visibility pop
