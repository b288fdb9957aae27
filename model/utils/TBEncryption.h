#pragma once
// Scrambling of buffers and files, and encryption of single values, for the general
// utility service (which forwards its operations of the same names here).
//
// Buffers and files: a byte-wise exclusive-or with a cyclic key (byte i with the low eight
// bits of key character i mod n). It hides text from a casual look and nothing more: it
// neither authenticates nor detects a wrong key. A scrambled file is "TBENCBM" followed
// by the content scrambled with the default key; as the files of that form hold text, a
// file that unscrambles to no text is taken as made with another key.
//
// Single values ("inline"): "TBENC1:" followed by base64 of salt, AES-256-GCM cipher text
// and tag, under a key stretched with PBKDF2 from the caller's key. A wrong key is
// detected; the form never holds the key.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <string>
#include <string_view>

class IDFile;

class TBEncryption {
public:
    TBEncryption() = delete;

    // The key used when an operation is given none: the setting "DefaultEncryptionKey" of
    // the scope "Tabrova" when the preference store has one, else the built-in default.
    // Read at every use, so a changed setting applies from the next operation on.
    static PMString GetDefaultKey();

    // True when the buffer starts with "TBENCBM"; markerLength becomes 7, else 0.
    static bool16 IsEncypted(unsigned char* bytes, int length, int& markerLength);
    // Scrambles the first `length` bytes in place with `key` (the default key when null).
    // An empty key leaves the bytes as they are. Always true.
    static bool16 Encrypt(unsigned char* bytes, int length, PMString* key);
    // The inverse of Encrypt (the same operation).
    static bool16 Decrypt(unsigned char* bytes, int length, PMString* key);

    // True when the file could be tested; `encrypted` then tells whether it starts with the
    // marker. An empty or unreadable file answers false.
    static bool16 GetIsFileEncypted(const IDFile& file, int16& encrypted);
    // Rewrites a plain file in the scrambled layout (an already scrambled file is left as
    // it is and answers true). The file is replaced only by a completely written new one.
    static bool16 EncyptedFile(const IDFile& file);
    // Rewrites a scrambled file as its plain content (a plain file is left alone). False,
    // file unchanged, when the content unscrambled with the default key is no text: control
    // characters other than tab, line feed, carriage return and form feed.
    static bool16 DecryptFile(const IDFile& file);

    // Byte-wise exclusive-or of `data` with `key`; an empty key gives the data unchanged.
    static std::string EncryptDecrypt(const std::string& data, const std::string& key);

    // Inline values. IsEncryptedData: whether `text` is in the inline form.
    static bool16 IsEncryptedData(PMString& text);
    static bool16 IsEncryptedData(std::string& text);
    // Replaces `text` by its inline form made with `key`. False, text unchanged, for an
    // empty text or key and for a text already in the form.
    static bool16 EncryptDataInline(PMString& text, PMString& key);
    // Replaces an inline-form `text` by its plain form, opened with `key` (the default key
    // when null). False, text unchanged, when it cannot; *wrongKey (when given) tells
    // whether that was because the key does not open it.
    static bool16 DecryptDataInline(PMString& text, PMString* key, bool16* wrongKey);
    static bool16 DecryptDataInline(std::string& text, PMString* key, bool16* wrongKey);
    // For a text in the inline form: the key it was made with, as far as the caller can
    // tell it. The form holds no key, so `key` comes in as the caller's candidate: it stays
    // when it opens the text and is emptied otherwise (so it compares as a different key);
    // the result is true. False, key emptied, for a text not in the inline form.
    static bool16 GetEncryptionKey(PMString& text, PMString& key);

    // A check value of `key` for files scrambled with it: "<salt>:<digest>" in base64, the
    // digest a PBKDF2 stretch of the key with the salt. The salt comes from the key and
    // `content` (the bytes the check goes with), so unchanged content gives the same value
    // and distinct files distinct salts. It answers "is this the same key?" without holding
    // the key or a plain hash of it; it does not make the scrambling any stronger.
    static std::string MakeKeyVerifier(const PMString& key, std::string_view content);
    // True when `verifier` (MakeKeyVerifier's form) was made from `key`. False for another
    // key and for a damaged verifier.
    static bool16 KeyMatchesVerifier(const PMString& key, std::string_view verifier);
};
