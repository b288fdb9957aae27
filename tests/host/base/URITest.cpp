/*
 * Checks that a URI splits into its five components without changing its text, and that files and
 * path strings convert to URIs and back. Parsing keeps escapes and letter case as written;
 * decoding happens only on the way to a file or a plain string. Failed conversions are checked by
 * both their result and the untouched output file.
 */
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"

#include <gtest/gtest.h>

namespace {

TEST(URITest, ParsesAndRebuildsExactly)
{
    const struct {
        const char* uri;
        const char* parts[5];  // scheme, authority, path, query, fragment
    } cases[] = {
        {"http://example.com/a/b?x=1&y=%20#top", {"http", "example.com", "/a/b", "x=1&y=%20", "top"}},
        {"https://ann@host:8080/p%20q", {"https", "ann@host:8080", "/p%20q", "", ""}},
        {"tbhttp://images.example.com/shoe.png", {"tbhttp", "images.example.com", "/shoe.png", "", ""}},
        {"TBHTTPS://h/x", {"TBHTTPS", "h", "/x", "", ""}},  // letter case is kept
        {"file:///tmp/a%20b", {"file", "", "/tmp/a%20b", "", ""}},
        {"mailto:sales@example.com", {"mailto", "", "sales@example.com", "", ""}},
        {"relative/path?q", {"", "", "relative/path", "q", ""}},
        {"http://h?", {"http", "h", "", "", ""}},
        {"http://h#", {"http", "h", "", "", ""}},
        {"1http://h", {"", "", "1http://h", "", ""}},  // no scheme starts with a digit
        {"", {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        URI uri(c.uri);
        EXPECT_EQ(uri.GetURI(), c.uri);
        // The loop relies on the component constants being consecutive and in the order of the
        // parts column.
        for (int32 k = URI::kScheme; k <= URI::kFragment; ++k) {
            EXPECT_EQ(uri.GetComponent(URI::Component(k)), c.parts[k]) << c.uri << " component " << k;
        }
    }
    // GetComponent answers an empty string for an empty query and for none; HasComponent tells the
    // two apart.
    EXPECT_TRUE(URI("http://h?").HasComponent(URI::kQuery));
    EXPECT_FALSE(URI("http://h").HasComponent(URI::kQuery));
}

TEST(URITest, ChangingTheSchemeKeepsTheRest)
{
    URI uri("tbhttps://cdn.example.com/img/a%20b.jpg?v=2");
    uri.SetComponent(URI::kScheme, "https");
    EXPECT_EQ(uri.GetURI(), "https://cdn.example.com/img/a%20b.jpg?v=2");

    URI wide;
    wide.SetURIW(WideString(std::u16string_view(u"http://h/\u00E9t\u00E9")));
    EXPECT_EQ(wide.GetComponent(URI::kPath), "/\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(wide.GetURIW(), WideString(std::u16string_view(u"http://h/\u00E9t\u00E9")));
}

TEST(URITest, FilesBecomeFileURIsAndBack)
{
    const IDFile file{std::filesystem::path("/tmp/a b/c:d/\xC3\xA9.txt")};
    const URI uri = URI::FromFile(file);
    // Slashes between folders stay, while a colon inside a name becomes %3A.
    EXPECT_EQ(uri.GetURI(), "file:///tmp/a%20b/c%3Ad/%C3%A9.txt");
    IDFile back;
    ASSERT_TRUE(uri.ToFile(back));
    EXPECT_EQ(back, file);

    // An escaped slash decodes to a real one, localhost counts as this machine and the scheme
    // ignores case. Another host, another scheme, a relative path or an escaped NUL gives no file.
    const struct {
        const char* uri;
        const char* posix;  // "" when no file
    } cases[] = {
        {"file://localhost/x%2Fy", "/x/y"},
        {"FILE:///x", "/x"},
        {"file://other/x", ""},
        {"http://h/x", ""},
        {"file:relative", ""},
        {"file:///a%00b", ""},
    };
    for (const auto& c : cases) {
        IDFile f;
        EXPECT_EQ(URI(c.uri).ToFile(f) != kFalse, *c.posix != '\0') << c.uri;
        EXPECT_EQ(f.GetPathString(), c.posix) << c.uri;
    }
}

TEST(URITest, FileUtilsURLHelpers)
{
    EXPECT_EQ(FileUtils::PMStringToURL(PMString("a b&c/\xC3\xA9")).GetUTF8String(), "a%20b%26c%2F%C3%A9");
    // The second argument lists characters to leave alone; the call above, without it, turns the
    // slash into %2F.
    EXPECT_EQ(FileUtils::UTF8ToURL("a b/c", "/"), "a%20b/c");
    // Sequences that are not two hex digits, %zz and %4+, stay as they are, and a plus sign does
    // not become a space.
    EXPECT_EQ(FileUtils::URLToPMString(PMString("%41%zz%4+%c3%a9")).GetUTF8String(), "A%zz%4+\xC3\xA9");
    // The volume name is dropped and colons become slashes, so a slash within a name turns into a
    // colon, written %3A.
    EXPECT_EQ(FileUtils::PMStringToFileURL(PMString("Volume:tmp:a b:x/y")).GetUTF8String(), "file:///tmp/a%20b/x%3Ay");
    EXPECT_TRUE(FileUtils::PMStringToFileURL(PMString("")).IsEmpty());
}

}  // namespace
