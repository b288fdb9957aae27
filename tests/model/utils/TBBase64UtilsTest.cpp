// Base64 on the utility boss: the text layout (lines of 72 characters), decoding that
// skips everything outside the alphabet, and round trips of binary data. The layout is
// checked against OpenSSL's unbroken base64.

#include "ITBBase64Utils.h"
#include "ModelHostTest.h"

#include "objectmodel/Utils.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The expected text: the standard base64 in lines of 72, each ended by a line feed.
std::string Expected(const std::string& bytes)
{
    // Base64 gives four characters for each started group of three bytes, and EVP_EncodeBlock also
    // writes a terminating NUL, hence the extra one. For 53 bytes that is 4 * 18 + 1 = 73.
    std::string plain(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(plain.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The returned length leaves out the NUL, so this cuts it off. Without it the NUL would end up
    // in the last line.
    plain.resize(static_cast<size_t>(length));
    std::string text;
    // A short last line gets its line feed too, while empty input never enters the loop and stays
    // empty text.
    for (size_t at = 0; at < plain.size(); at += 72) {
        const std::string line = plain.substr(at, 72);
        text += line;
        text += '\n';
    }
    return text;
}

// The same seed gives the same bytes on every run, so a failure can be repeated. The bytes include
// zeros and values above 127.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

class Base64Test : public ModelHostTest {
protected:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it stands in, so the base's SetUp is wrapped
        // to stop this one as well.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fBase64 = std::make_unique<Utils<ITBBase64Utils>>();
        ASSERT_TRUE(*fBase64) << "the utility boss carries the base64 service";
    }

    // The text and the count Encode answered.
    std::pair<std::string, int64> Encode(const std::string& bytes) const
    {
        // The caller owns the buffer and releases it with free. The string is built up to the NUL,
        // independently of the count, so that a test can compare the two.
        char* text = nullptr;
        const int64 count = (*fBase64)->Encode(bytes.data(), bytes.size(), &text);
        EXPECT_NE(text, nullptr);
        std::string result = text ? std::string(text) : std::string();
        std::free(text);
        return {result, count};
    }

    // The length comes from the count, because decoded bytes may contain zeros that would cut a C
    // string short.
    std::string Decode(const std::string& text) const
    {
        char* data = nullptr;
        const int64 count = (*fBase64)->Decode(text.data(), text.size(), &data);
        EXPECT_NE(data, nullptr);
        std::string result = data ? std::string(data, static_cast<size_t>(count)) : std::string();
        std::free(data);
        return result;
    }

    // Held by pointer so that the service is looked up after the base's SetUp, not when the
    // fixture is constructed.
    std::unique_ptr<Utils<ITBBase64Utils>> fBase64;
};

TEST_F(Base64Test, EncodedLengthAndLineLayout)
{
    struct Case {
        size_t bytes;
        int64 characters;
    };
    // The counts include line feeds: 54 bytes fill one line, 72 + 1 = 73, and 55 start a second,
    // 76 + 2 = 78. For 1000 bytes it is 1336 characters in 19 lines, 1355.
    const Case cases[] = {{0, 0},   {1, 5},   {2, 5},   {3, 5},   {51, 69},   {52, 73},
                          {53, 73}, {54, 73}, {55, 78}, {56, 78}, {108, 146}, {1000, 1355}};
    for (const Case& c : cases) {
        const std::string bytes = RandomBytes(c.bytes, static_cast<unsigned>(c.bytes));
        const auto [text, count] = Encode(bytes);
        EXPECT_EQ(count, c.characters) << c.bytes << " bytes";
        EXPECT_EQ(text.size(), static_cast<size_t>(count)) << "the count is the text's length";
        EXPECT_EQ(text, Expected(bytes)) << c.bytes << " bytes";
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
    EXPECT_EQ(Encode("abc").first, "YWJj\n");
    EXPECT_EQ(Encode("a").first, "YQ==\n");
}

TEST_F(Base64Test, DecodingSkipsLineBreaksBlanksAndPadding)
{
    // Padding is skipped like a blank and does not end the text, so characters after an equals
    // sign still count.
    for (const char* text : {"YWJj", "YW\nJj", "Y W J j", "\nYWJj\n", "YWJj==", "=Y=W=J=j=", "YW\r\n Jj \t"})
        EXPECT_EQ(Decode(text), "abc") << text;
    EXPECT_EQ(Decode(""), "");
    EXPECT_EQ(Decode("YQ"), "a") << "two characters give one byte";
    EXPECT_EQ(Decode("YWI"), "ab") << "three give two";
    // One character carries six bits, too few for a byte.
    EXPECT_EQ(Decode("YWJjZ"), "abc") << "a single trailing character gives nothing";
}

TEST_F(Base64Test, RoundTripsOfBinaryData)
{
    for (size_t size : {size_t{1}, size_t{53}, size_t{54}, size_t{255}, size_t{4096}, size_t{100003}}) {
        const std::string bytes = RandomBytes(size, 99 + static_cast<unsigned>(size));
        EXPECT_EQ(Decode(Encode(bytes).first), bytes) << size << " bytes";
    }
}

TEST_F(Base64Test, InputsLargerThanTheCodecTakesAtOnceKeepTheirLayout)
{
    // The codec counts in int and is fed in pieces; the lines must run on across them.
    const std::string bytes = RandomBytes((size_t{1} << 22) + 1000, 5);
    const auto [text, count] = Encode(bytes);
    EXPECT_EQ(static_cast<size_t>(count), text.size());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(text == Expected(bytes)) << "layout differs";
    EXPECT_TRUE(Decode(text) == bytes) << "round trip differs";
}

TEST_F(Base64Test, ImpossibleRequestsGiveNoBuffer)
{
    // A non-null start value shows that the call itself sets the pointer to null when it fails.
    char* out = reinterpret_cast<char*>(1);
    EXPECT_EQ((*fBase64)->Encode("abc", ULONG_MAX, &out), 0) << "a size beyond memory";
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<char*>(1);
    EXPECT_EQ((*fBase64)->Encode(nullptr, 3, &out), 0);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<char*>(1);
    EXPECT_EQ((*fBase64)->Decode(nullptr, 4, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ((*fBase64)->Encode("abc", 3, nullptr), 0);
    EXPECT_EQ((*fBase64)->Decode("YWJj", 4, nullptr), 0);
}

}  // namespace
