// The character references and the HTML clean-up that the utility service's text
// conversions hand on to the text styling: the reference table, encoding and decoding,
// and the clean-up parse of HTML field content.

#include "TBHTMLEntities.h"
#include "TBHTMLTextParsing.h"
#include "TBTextStyler.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

PMString Text(std::u16string_view units)
{
    return PMString(units);
}

std::u16string Units(const PMString& text)
{
    return text.Units();
}

// The answer for `input` under `convert`.
template <class Convert>
std::u16string Converted(std::u16string_view input, Convert convert)
{
    // The conversions change their argument in place, so each call works on its own copy and the
    // input stays as it was for the failure message.
    PMString text = Text(input);
    convert(text);
    return text.Units();
}

// ---- Character references

TEST(TBTextConversionsTest, EntityTableIsTheHTML4SetWithoutLceilAndApos)
{
    std::set<std::string> names;
    std::set<UTF32TextChar> characters;
    for (const TBHTMLEntity& entity : kTBHTMLEntities) {
        // Must stop the test here, because building a std::string from a null name is undefined.
        ASSERT_NE(entity.fName, nullptr) << "a row left empty";
        names.insert(entity.fName);
        characters.insert(entity.fCharacter);
    }
    // Sets drop duplicates, so equal sizes matter: a character listed under two names would leave
    // fewer characters than names.
    EXPECT_EQ(names.size(), 251u);
    EXPECT_EQ(characters.size(), 251u) << "no character has two names";
    EXPECT_EQ(names.count("lceil"), 0u);
    EXPECT_EQ(names.count("apos"), 0u);

    // All 96 of Latin-1, then spot checks across the symbol and special sets.
    for (UTF32TextChar c = 0xA0; c <= 0xFF; ++c)
        EXPECT_EQ(characters.count(c), 1u) << std::hex << static_cast<uint32>(c);
    const std::pair<const char*, UTF32TextChar> spots[] = {
        {"fnof", 0x0192},   {"Omega", 0x03A9},  {"sigmaf", 0x03C2},  {"thetasym", 0x03D1}, {"piv", 0x03D6},
        {"hellip", 0x2026}, {"weierp", 0x2118}, {"alefsym", 0x2135}, {"crarr", 0x21B5},    {"hArr", 0x21D4},
        {"nabla", 0x2207},  {"lowast", 0x2217}, {"there4", 0x2234},  {"sdot", 0x22C5},     {"rceil", 0x2309},
        {"lang", 0x2329},   {"loz", 0x25CA},    {"diams", 0x2666},   {"quot", 0x0022},     {"Yuml", 0x0178},
        {"circ", 0x02C6},   {"zwnj", 0x200C},   {"rlm", 0x200F},     {"bdquo", 0x201E},    {"permil", 0x2030},
        {"euro", 0x20AC},
    };
    // Names are case-sensitive, as "Omega" and "hArr" show, so each is decoded exactly as spelled
    // in the table.
    for (const auto& [name, character] : spots) {
        PMString text(std::string("&") + name + ";");
        TBTextStyler::DecodeReferences(text);
        // The expected text is built from the code point, so the test does not rely on a character
        // fitting in one UTF-16 unit.
        std::u16string expected;
        UnicodeUtils::AppendCodePoint(expected, character);
        EXPECT_EQ(Units(text), expected) << name;
    }
}

TEST(TBTextConversionsTest, EncodingNamesEveryCharacterOfTheTableButTheNordicLetters)
{
    // The six Nordic letters have names in the table but are written as they are. The emoji stays
    // too, since the table has no name for it.
    EXPECT_EQ(Converted(u"\u00E9 \u00FC & < \u00E4\u00C4\u00E5\u00C5\u00F6\u00D6 \u20AC \U0001F600",
                        TBTextStyler::EncodeReferences),
              u"&eacute; &uuml; &amp; &lt; \u00E4\u00C4\u00E5\u00C5\u00F6\u00D6 &euro; \U0001F600");
    EXPECT_EQ(Converted(u"it's", TBTextStyler::EncodeReferences), u"it's") << "no name for the apostrophe";

    // The text includes "&" itself, so the round trip works only if encoding does not encode its
    // own output and decoding runs once. The Nordic letters pass through both steps unchanged.
    std::u16string everything;
    for (const TBHTMLEntity& entity : kTBHTMLEntities) UnicodeUtils::AppendCodePoint(everything, entity.fCharacter);
    PMString text = Text(everything);
    TBTextStyler::EncodeReferences(text);
    TBTextStyler::DecodeReferences(text);
    EXPECT_EQ(Units(text), everything);
}

TEST(TBTextConversionsTest, DecodingTakesNumbersAndKnownNamesOfOneToTwelveCharacters)
{
    // The limit counts everything between "&" and ";", including "#". Eleven digits make twelve
    // characters and decode to "A"; twelve digits make thirteen and stay. Zero, surrogates and
    // 1114112, one past the last code point U+10FFFF, are left as written. Decoded output is not
    // read again, so an escaped "&lt;" comes out as that reference and not as a bracket.
    const struct {
        std::u16string_view input;
        std::u16string_view expected;
    } cases[] = {
        {u"&#65;&#x42;&lt;", u"AB<"},
        {u"&#X43;&#x1F600;", u"C\U0001F600"},
        {u"&unknown; & x; &;", u"&unknown; & x; &;"},
        {u"&#; &#x; &#12a; &#xG;", u"&#; &#x; &#12a; &#xG;"},
        {u"&#0; &#xD800; &#1114112;", u"&#0; &#xD800; &#1114112;"},
        {u"&#000000000065;", u"&#000000000065;"},
        {u"&#00000000065;", u"A"},
        {u"&AMP; &Agrave;&agrave;", u"&AMP; \u00C0\u00E0"},
        {u"&amp;lt;", u"&lt;"},
        {u"&&amp; &amp", u"&& &amp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converted(c.input, TBTextStyler::DecodeReferences), c.expected)
            << std::string(UnicodeUtils::UTF16ToUTF8(c.input));
    }
}

std::u16string Repeated(std::u16string_view part, size_t count)
{
    std::u16string text;
    // Reserving the full size first avoids repeated copying while the large inputs below are
    // built.
    text.reserve(part.size() * count);
    for (size_t i = 0; i < count; ++i) text += part;
    return text;
}

// Large inputs, of the kinds a conversion that rescans its text per character would take
// minutes over.
TEST(TBTextConversionsTest, DecodingALongTextOfBareAmpersandsKeepsThemAll)
{
    // Each of the 300000 ampersands could begin a reference, but only the last one, after them,
    // does. Looking for a semicolon through the whole rest of the text each time would take
    // quadratic time.
    const std::u16string ampersands(300000, u'&');
    PMString text = Text(ampersands + u"&lt;");
    TBTextStyler::DecodeReferences(text);
    EXPECT_EQ(Units(text), ampersands + u"<");
}

// ---- HTML clean-up

TEST(TBTextConversionsTest, CleanUpWritesTheBodyWithBreaksAndCleanText)
{
    // Unlike the fragment's CleanupHTML, this clean-up keeps comments and writes a line feed
    // inside br. A block gets a carriage return after its start tag, and one before its end tag
    // only if more content follows: the first list item has both, the last only the opening one.
    // In values, brackets may stand as they are, but "&" and the apostrophe are escaped.
    const struct {
        std::u16string_view input;
        std::u16string_view expected;
    } cases[] = {
        {u"<p>a</p>", u"<body><p>\ra</p></body>"},
        {u"a<br>b", u"<body>a<br>\n</br>b</body>"},
        {u"a<br clear=\"all\">b", u"<body>a<br clear='all'>\n</br>b</body>"},
        {u"<P>x<br></P>", u"<body><p>\rx<br>\n</br></p></body>"},
        {u"one   \n\t two\t", u"<body>one two\t</body>"},
        {u"x<!--note--><b class=\"k\">bold</b>", u"<body>x<!-- note --><b class='k'>bold</b></body>"},
        {u"<h1>T</h1>x", u"<body><h1>\rT\r</h1>x</body>"},
        {u"<ul><li>1</li><li>2</li></ul>", u"<body><ul>\r<li>\r1\r</li><li>\r2</li></ul></body>"},
        {u"<footnote>n</footnote>", u"<body><footnote>n</footnote></body>"},
        {u"", u""},
        // Escaped text stays text, and a value keeps its quotes inside its own.
        {u"a &amp; b", u"<body>a &amp; b</body>"},
        {u"&lt;B&gt;x&lt;/B&gt;", u"<body>&lt;B&gt;x&lt;/B&gt;</body>"},
        {u"&amp;lt;", u"<body>&amp;lt;</body>"},
        {u"<b title=\"it's &lt;5&gt; &amp; more\">x</b>", u"<body><b title='it&#39;s <5> &amp; more'>x</b></body>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converted(c.input, TBHTMLTextParsing::CleanUp), c.expected)
            << std::string(UnicodeUtils::UTF16ToUTF8(c.input));
    }
}

TEST(TBTextConversionsTest, CleanUpCopesWithLargeAndDeeplyNestedHTML)
{
    // The sizes are chosen so that work repeated per element or per character becomes noticeable.
    // Of 20000 paragraphs, 19999 end with a carriage return and the last does not. Empty
    // paragraphs get none at all. Nesting of 900 is still accepted and every b is closed in the
    // output, while 20000 gives an empty text with no message in it.
    const struct {
        const char* what;
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {"trailing empty paragraphs", u"x" + Repeated(u"<p></p>", 1500),
         u"<body>x" + Repeated(u"<p></p>", 1500) + u"</body>"},
        {"paragraphs", Repeated(u"<p>x</p>", 20000),
         u"<body>" + Repeated(u"<p>\rx\r</p>", 19999) + u"<p>\rx</p></body>"},
        {"line breaks", Repeated(u"x<br>", 40000), u"<body>" + Repeated(u"x<br>\n</br>", 40000) + u"</body>"},
        {"white space", u"a" + std::u16string(1000000, u' ') + u"\tb", u"<body>a b</body>"},
        {"nesting", Repeated(u"<b>", 900) + u"x",
         u"<body>" + Repeated(u"<b>", 900) + u"x" + Repeated(u"</b>", 900) + u"</body>"},
        // Nesting that deep comes from data, not from people: refused before the parse.
        {"nesting past the bound", Repeated(u"<b>", 20000) + u"x", u""},
    };
    for (const auto& c : cases) {
        PMString text = Text(c.input);
        TBHTMLTextParsing::CleanUp(text);
        // Compared inside EXPECT_TRUE so that a failure prints the short label and not two texts
        // of up to hundreds of thousands of characters.
        EXPECT_TRUE(Units(text) == c.expected) << c.what;
    }
}

}  // namespace
