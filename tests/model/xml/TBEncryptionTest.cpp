// Scrambling of buffers and files, and the inline encryption of single values.

#include "TBEncryption.h"

#include "base/IDFile.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8>;

// Checks the scrambling of buffers, its use on whole files behind a seven-byte marker, and the
// encryption of single values as text. Buffer calls change the bytes in place and use the same
// operation both ways. File calls answer whether the file ended up in the wanted form, so a second
// encryption succeeds and changes nothing, whereas encrypting a value twice is refused. The file
// tests each work in a folder of their own and compare raw bytes, so Read and EncryptionWrite open
// files in binary mode.
Bytes Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EncryptionWrite(const fs::path& file, const Bytes& bytes)
{
    // The stream is a temporary, so the file is closed when the statement ends and can be read by
    // the code under test at once.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes FromText(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(TBEncryptionTest, BuffersAreScrambledWithTheLowByteOfEachKeyCharacterInTurn)
{
    // Zero bytes make the key visible, because combining by exclusive or with 0 gives the key byte
    // itself.
    Bytes data = {0x00, 0x00, 0x00, 0x00, 0xFF};
    PMString key(u"\u20AC\u00A3A");  // contributes 0xAC, 0xA3, 0x41
    EXPECT_TRUE(TBEncryption::Encrypt(data.data(), static_cast<int>(data.size()), &key));
    // The key has three characters, so the fourth byte starts again with 0xAC, and the fifth is
    // 0xFF combined with 0xA3, which is 0x5C.
    EXPECT_EQ(data, (Bytes{0xAC, 0xA3, 0x41, 0xAC, 0xFF ^ 0xA3}));
    EXPECT_TRUE(TBEncryption::Decrypt(data.data(), static_cast<int>(data.size()), &key));
    EXPECT_EQ(data, (Bytes{0, 0, 0, 0, 0xFF}));

    // No key: the default key; an empty key: nothing changes (and nothing divides by zero).
    const Bytes plain = FromText("<?xml version=\"1.0\"?>");
    Bytes scrambled = plain;
    TBEncryption::Encrypt(scrambled.data(), static_cast<int>(scrambled.size()), nullptr);
    EXPECT_NE(scrambled, plain);
    TBEncryption::Decrypt(scrambled.data(), static_cast<int>(scrambled.size()), nullptr);
    EXPECT_EQ(scrambled, plain);
    PMString empty;
    EXPECT_TRUE(TBEncryption::Encrypt(scrambled.data(), static_cast<int>(scrambled.size()), &empty));
    EXPECT_EQ(scrambled, plain);
    EXPECT_EQ(TBEncryption::EncryptDecrypt("abc", ""), "abc");
    // The string form is one function for both directions: applying the same key a second time
    // gives the text back.
    EXPECT_EQ(TBEncryption::EncryptDecrypt(TBEncryption::EncryptDecrypt("narrow data", "k3y"), "k3y"), "narrow data");
}

TEST(TBEncryptionTest, DefaultKeyIsSixtyOneCharactersWithOnePoundSign)
{
    const PMString& key = TBEncryption::GetDefaultKey();
    EXPECT_EQ(key.CharCount(), 61);
    // The pound sign takes two bytes in UTF-8 and the other 60 characters one each, hence 62. It
    // is the last character, at index 60.
    EXPECT_EQ(key.GetUTF8String().size(), 62u);
    EXPECT_EQ(key.IndexOfWChar(u'\u00A3'), 60);
    // A translatable string could be swapped for another text on output, and files written with
    // the default key would then no longer open.
    EXPECT_FALSE(key.IsTranslatable());
}

TEST(TBEncryptionTest, MarkerTestNeedsAllSevenBytes)
{
    Bytes marked = FromText("TBENCBMrest");
    int markerLength = -1;
    EXPECT_TRUE(TBEncryption::IsEncypted(marked.data(), static_cast<int>(marked.size()), markerLength));
    EXPECT_EQ(markerLength, 7);
    // Six bytes cut the marker short, although the buffer itself goes on. The length is set back
    // to 0 and does not keep the 7 from the call before.
    EXPECT_FALSE(TBEncryption::IsEncypted(marked.data(), 6, markerLength));
    EXPECT_EQ(markerLength, 0);
}

class TBEncryptionFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests running side by side do not share a
        // folder. Whatever an interrupted run left there is removed before the folder is made.
        fFolder = fs::temp_directory_path() /
                  ("tz-encryption-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    IDFile File(const Bytes& content, const char* name = "file.xml")
    {
        EncryptionWrite(fFolder / name, content);
        return IDFile(fFolder / name);
    }
    // Counts the entries, which shows whether a rewrite left a temporary file beside the real one.
    size_t FilesInFolder() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()));
    }

    fs::path fFolder;
};

TEST_F(TBEncryptionFileTest, FilesRoundTripAndKnownFormsAreLeftAlone)
{
    const Bytes plain = FromText("<suppressed><menu name=\"File\"/></suppressed>\n");
    const IDFile file = File(plain);
    // Starts at a value that is neither true nor false, so the comparison shows that the call has
    // set it. The return value says whether the file could be judged, the flag what was found.
    int16 encrypted = -1;
    EXPECT_TRUE(TBEncryption::GetIsFileEncypted(file, encrypted));
    EXPECT_EQ(encrypted, kFalse);
    EXPECT_TRUE(TBEncryption::DecryptFile(file));  // plain: unchanged
    EXPECT_EQ(Read(file.GetPath()), plain);

    EXPECT_TRUE(TBEncryption::EncyptedFile(file));
    const Bytes scrambled = Read(file.GetPath());
    // Scrambling keeps the length, so the file grows by exactly the seven marker bytes.
    ASSERT_EQ(scrambled.size(), plain.size() + 7);
    EXPECT_EQ(Bytes(scrambled.begin(), scrambled.begin() + 7), FromText("TBENCBM"));
    EXPECT_TRUE(TBEncryption::GetIsFileEncypted(file, encrypted));
    EXPECT_EQ(encrypted, kTrue);
    // Without the check for the marker, a second run would scramble the content again and put
    // another marker in front.
    EXPECT_TRUE(TBEncryption::EncyptedFile(file));  // already encrypted: unchanged
    EXPECT_EQ(Read(file.GetPath()), scrambled);

    EXPECT_TRUE(TBEncryption::DecryptFile(file));
    EXPECT_EQ(Read(file.GetPath()), plain);
    EXPECT_EQ(FilesInFolder(), 1u);
}

// The scrambling cannot tell a wrong key itself; what it gives back can: the files of this
// form hold text, and another key's bytes come back holding control characters.
TEST_F(TBEncryptionFileTest, AFileScrambledWithAnotherKeyIsLeftAsItIs)
{
    Bytes scrambled = FromText("<suppressed><menu name=\"File\"/></suppressed>\n");
    PMString otherKey("a key of another installation");
    TBEncryption::Encrypt(scrambled.data(), static_cast<int>(scrambled.size()), &otherKey);
    // The marker stands unscrambled at the start of a file, so it is put in front after the
    // scrambling and not before.
    scrambled.insert(scrambled.begin(), {'T', 'B', 'E', 'N', 'C', 'B', 'M'});
    const IDFile file = File(scrambled);
    EXPECT_FALSE(TBEncryption::DecryptFile(file));
    EXPECT_EQ(Read(file.GetPath()), scrambled);

    // Text in any form comes back: line ends, tabs, bytes beyond ASCII.
    const Bytes text = FromText("line\tone\r\nline two \xC3\xA9 \xE9\n");
    const IDFile textFile = File(text, "text.txt");
    ASSERT_TRUE(TBEncryption::EncyptedFile(textFile));
    EXPECT_TRUE(TBEncryption::DecryptFile(textFile));
    EXPECT_EQ(Read(textFile.GetPath()), text);
}

TEST_F(TBEncryptionFileTest, ShortEmptyAndMissingFiles)
{
    const IDFile shortFile = File(FromText("TBENC"), "short.txt");
    int16 encrypted = -1;
    // Five bytes are too few to hold the marker, so the file cannot be judged and the answer is
    // false. Decrypting it still succeeds, since it counts as plain and needs no change.
    EXPECT_FALSE(TBEncryption::GetIsFileEncypted(shortFile, encrypted));
    EXPECT_EQ(encrypted, kFalse);
    EXPECT_TRUE(TBEncryption::DecryptFile(shortFile));
    EXPECT_EQ(Read(shortFile.GetPath()), FromText("TBENC"));
    EXPECT_TRUE(TBEncryption::EncyptedFile(shortFile));
    // Five bytes of content and seven of marker.
    EXPECT_EQ(Read(shortFile.GetPath()).size(), 12u);

    const IDFile markerOnly = File(FromText("TBENCBM"), "marker.txt");
    // A marker with nothing behind it is an encrypted file of no content, so decrypting leaves an
    // empty file.
    EXPECT_TRUE(TBEncryption::DecryptFile(markerOnly));
    EXPECT_TRUE(Read(markerOnly.GetPath()).empty());

    // An empty file is refused by each of the three calls, unlike the short one, which can be
    // encrypted and decrypted.
    const IDFile empty = File({}, "empty.txt");
    EXPECT_FALSE(TBEncryption::GetIsFileEncypted(empty, encrypted));
    EXPECT_FALSE(TBEncryption::EncyptedFile(empty));
    EXPECT_FALSE(TBEncryption::DecryptFile(empty));

    const IDFile missing(fFolder / "missing.txt");
    EXPECT_FALSE(TBEncryption::GetIsFileEncypted(missing, encrypted));
    EXPECT_FALSE(TBEncryption::EncyptedFile(missing));
    EXPECT_FALSE(TBEncryption::DecryptFile(missing));
}

TEST_F(TBEncryptionFileTest, FailedRewriteKeepsThePlainFile)
{
    const Bytes plain(4000, 'p');
    // Written before the limit is lowered, as the limit would stop this setup too.
    const IDFile file = File(plain);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;  // the disk takes no more than 100 bytes per file
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write fail with an error that the code has to handle, so this must come before
    // the limit.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked after the limit and the signal handler are restored, so the
    // test's own output is not written under the limit.
    const bool16 result = TBEncryption::EncyptedFile(file);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result);
    EXPECT_EQ(Read(file.GetPath()), plain);
    // The part written before the limit was reached must not stay behind as a second file.
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST(TBEncryptionInlineTest, ValuesRoundTripAndAWrongKeyIsTold)
{
    PMString key("user key");
    const PMString plain(u"print(\"\u00FCber \u20AC\")");
    PMString text = plain;
    ASSERT_TRUE(TBEncryption::EncryptDataInline(text, key));
    EXPECT_TRUE(TBEncryption::IsEncryptedData(text));
    EXPECT_FALSE(text.Contains("print"));
    EXPECT_FALSE(text.Contains(key));
    PMString again = plain;
    TBEncryption::EncryptDataInline(again, key);
    EXPECT_EQ(again, text);  // the same value encrypts the same way

    PMString twice = text;
    // Refusing here prevents a value encrypted twice, which a single decryption would not bring
    // back.
    EXPECT_FALSE(TBEncryption::EncryptDataInline(twice, key));  // already encrypted
    EXPECT_EQ(twice, text);

    PMString wrong("other key");
    PMString attempt = text;
    bool16 wrongKey = kFalse;
    EXPECT_FALSE(TBEncryption::DecryptDataInline(attempt, &wrong, &wrongKey));
    EXPECT_TRUE(wrongKey);
    // A failed attempt leaves the text as it was, so the same string can be tried again with the
    // right key, as happens next.
    EXPECT_EQ(attempt, text);

    EXPECT_TRUE(TBEncryption::DecryptDataInline(attempt, &key, &wrongKey));
    // The flag still holds true from the attempt before, so the successful call must set it back.
    EXPECT_FALSE(wrongKey);
    EXPECT_EQ(attempt, plain);

    std::string bytes = text.GetUTF8String();
    EXPECT_TRUE(TBEncryption::IsEncryptedData(bytes));
    // The narrow form takes the same encrypted text as UTF-8 bytes, and the flag for a wrong key
    // may be left out.
    EXPECT_TRUE(TBEncryption::DecryptDataInline(bytes, &key, nullptr));
    EXPECT_EQ(bytes, plain.GetUTF8String());
}

TEST(TBEncryptionInlineTest, RefusalsAndTheKeyATextWasMadeWith)
{
    PMString key("k");
    PMString empty;
    PMString value("value");
    EXPECT_FALSE(TBEncryption::EncryptDataInline(empty, key));
    EXPECT_FALSE(TBEncryption::EncryptDataInline(value, empty));
    EXPECT_EQ(value, PMString("value"));
    EXPECT_FALSE(TBEncryption::IsEncryptedData(value));
    PMString notEncrypted = value;
    // Set to true beforehand, so the call has to clear it: a text that was never encrypted is
    // refused without blaming the key.
    bool16 wrongKey = kTrue;
    EXPECT_FALSE(TBEncryption::DecryptDataInline(notEncrypted, &key, &wrongKey));
    EXPECT_FALSE(wrongKey);

    // The prefix alone does not make a text encrypted. What follows must be base64 too, and blanks
    // and an exclamation mark are not part of that alphabet.
    PMString malformed("TBENC1:not base64!");
    EXPECT_FALSE(TBEncryption::IsEncryptedData(malformed));

    ASSERT_TRUE(TBEncryption::EncryptDataInline(value, key));
    PMString candidate = key;
    // The return value says whether the text is encrypted, the string afterwards whether the
    // candidate fits. A fitting key stays, "not k" comes back empty although the answer is true,
    // and for a plain text the answer is false and the key is emptied as well.
    EXPECT_TRUE(TBEncryption::GetEncryptionKey(value, candidate));
    EXPECT_EQ(candidate, key);
    PMString other("not k");
    EXPECT_TRUE(TBEncryption::GetEncryptionKey(value, other));
    EXPECT_TRUE(other.IsEmpty());
    PMString plainText("plain"), reported("k");
    EXPECT_FALSE(TBEncryption::GetEncryptionKey(plainText, reported));
    EXPECT_TRUE(reported.IsEmpty());
}

}  // namespace
