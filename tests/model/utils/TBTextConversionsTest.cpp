// The text conversions of the utility service: the caret notation, HTML character
// references, HTML clean-up, control characters in field names and JSON to XML.

#include "../core/FilesHostFixture.h"

#include "ITBUtils.h"
#include "TBHTMLEntities.h"
#include "TBTextConversions.h"
#include "TBUIMetaCharacters.h"

#include "base/UnicodeUtils.h"
#include "objectmodel/Utils.h"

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

// The service's answer for `input` under `convert`.
template <class Convert>
std::u16string Converted(std::u16string_view input, Convert convert)
{
    PMString text = Text(input);
    convert(text);
    return text.Units();
}

// The utility service of the running host (the host is started in SetUp, after members
// are made, so fixtures ask for it there).
InterfacePtr<ITBUtils> QueryUtilityService()
{
    return InterfacePtr<ITBUtils>(static_cast<ITBUtils*>(UtilsBoss::QueryUtils(IID_ITBUTILS)));
}

// ---- The caret notation, through the utility service

class TBTextConversionsServiceTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        fUtils = QueryUtilityService();
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        fUtils = InterfacePtr<ITBUtils>();
        FilesHostFixture::TearDown();
    }

    InterfacePtr<ITBUtils> fUtils;
};

TEST_F(TBTextConversionsServiceTest, ToUIAndBackRestoresEveryMetaCharacterAndTheCaret)
{
    std::u16string all = u"plain ^ ^q ^t end^ \\ h S";
    for (const TBUIMetaCharacter& row : kTBUIMetaCharacters) {
        if (row.fMeta == 0) break;
        UnicodeUtils::AppendCodePoint(all, row.fActual);
        all += u"x";
    }
    PMString text = Text(all);
    fUtils->ConvertToUI(text);
    for (const TBUIMetaCharacter& row : kTBUIMetaCharacters) {
        if (row.fMeta == 0) break;
        if (row.fActual == u'^') continue;
        EXPECT_EQ(Units(text).find(static_cast<char16_t>(row.fActual)), std::u16string::npos)
            << "U+" << std::hex << static_cast<uint32>(row.fActual) << " left unconverted";
    }
    fUtils->ConvertFromUI(text);
    EXPECT_EQ(Units(text), all);
}

TEST_F(TBTextConversionsServiceTest, FromUIReplacesOnlyCodesOfTheTable)
{
    const struct {
        std::u16string_view input;
        std::u16string_view expected;
    } cases[] = {
        {u"a^tb^pc", u"a\tb\rc"},
        {u"100^%", u"100\u2006"},
        {u"ends in ^", u"ends in ^"},
        {u"^q stays", u"^q stays"},
        {u"^^", u"^"},
        {u"^^t", u"^t"},
        {u"^S^s", u"\u00A0\u2008"},
        {u"^h^\\", u"\u0003\u0003"},
        {u"^^^", u"^^"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converted(c.input, [this](PMString& t) { fUtils->ConvertFromUI(t); }), c.expected)
            << std::string(UnicodeUtils::UTF16ToUTF8(c.input));
    }
}

TEST_F(TBTextConversionsServiceTest, ToUIWritesTheFirstRowsCode)
{
    const struct {
        std::u16string_view input;
        std::u16string_view expected;
    } cases[] = {
        {u"\t", u"^t"}, {u"\u00A0", u"^S"}, {u"\u0003", u"^\\"}, {u"^", u"^^"}, {u"abc \u00E9", u"abc \u00E9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converted(c.input, [this](PMString& t) { fUtils->ConvertToUI(t); }), c.expected)
            << std::string(UnicodeUtils::UTF16ToUTF8(c.input));
    }
}

TEST(TBTextConversionsTest, LookupsTakeTheFirstRowAndAnswerZeroOutsideTheTable)
{
    const auto actual = [](UTF32TextChar meta) {
        return static_cast<uint32>(TBTextConversions::FindActualCharFromMetaChar(meta));
    };
    const auto meta = [](UTF32TextChar c) {
        return static_cast<uint32>(TBTextConversions::FindMetaCharFromActualChar(c));
    };
    EXPECT_EQ(actual(U'h'), 0x0003u);
    EXPECT_EQ(actual(U'\\'), 0x0003u);
    EXPECT_EQ(meta(0x0003), static_cast<uint32>(U'\\'));
    EXPECT_EQ(actual(U'q'), 0u);
    EXPECT_EQ(meta(U'q'), 0u);
    EXPECT_EQ(actual(0), 0u) << "the terminating row is no row";
}

// ---- Character references

TEST(TBTextConversionsTest, EntityTableIsTheHTML4SetWithoutLceilAndApos)
{
    std::set<std::string> names;
    std::set<UTF32TextChar> characters;
    for (const TBHTMLEntity& entity : kTBHTMLEntities) {
        ASSERT_NE(entity.fName, nullptr) << "a row left empty";
        names.insert(entity.fName);
        characters.insert(entity.fCharacter);
    }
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
    for (const auto& [name, character] : spots) {
        PMString text(std::string("&") + name + ";");
        TBTextConversions::DecodeEntities(text);
        std::u16string expected;
        UnicodeUtils::AppendCodePoint(expected, character);
        EXPECT_EQ(Units(text), expected) << name;
    }
}

TEST(TBTextConversionsTest, EncodingNamesEveryCharacterOfTheTableButTheNordicLetters)
{
    EXPECT_EQ(Converted(u"\u00E9 \u00FC & < \u00E4\u00C4\u00E5\u00C5\u00F6\u00D6 \u20AC \U0001F600",
                        TBTextConversions::EncodeEntities),
              u"&eacute; &uuml; &amp; &lt; \u00E4\u00C4\u00E5\u00C5\u00F6\u00D6 &euro; \U0001F600");
    EXPECT_EQ(Converted(u"it's", TBTextConversions::EncodeEntities), u"it's") << "no name for the apostrophe";

    std::u16string everything;
    for (const TBHTMLEntity& entity : kTBHTMLEntities) UnicodeUtils::AppendCodePoint(everything, entity.fCharacter);
    PMString text = Text(everything);
    TBTextConversions::EncodeEntities(text);
    TBTextConversions::DecodeEntities(text);
    EXPECT_EQ(Units(text), everything);
}

TEST(TBTextConversionsTest, DecodingTakesNumbersAndKnownNamesOfOneToTwelveCharacters)
{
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
        EXPECT_EQ(Converted(c.input, TBTextConversions::DecodeEntities), c.expected)
            << std::string(UnicodeUtils::UTF16ToUTF8(c.input));
    }
}

std::u16string Repeated(std::u16string_view part, size_t count)
{
    std::u16string text;
    text.reserve(part.size() * count);
    for (size_t i = 0; i < count; ++i) text += part;
    return text;
}

// Large inputs, of the kinds a conversion that rescans its text per character would take
// minutes over.
TEST(TBTextConversionsTest, DecodingALongTextOfBareAmpersandsKeepsThemAll)
{
    const std::u16string ampersands(300000, u'&');
    PMString text = Text(ampersands + u"&lt;");
    TBTextConversions::DecodeEntities(text);
    EXPECT_EQ(Units(text), ampersands + u"<");
}

TEST_F(TBTextConversionsServiceTest, TheServiceForwardsEntitiesAndCleanUp)
{
    EXPECT_EQ(Converted(u"&#65;&#x42;&lt;", [this](PMString& t) { fUtils->DecodeEntities(t); }), u"AB<");
    EXPECT_EQ(Converted(u"\u00E9", [this](PMString& t) { fUtils->EncodeEntities(t); }), u"&eacute;");
    EXPECT_EQ(Converted(u"<p>a</p>", [this](PMString& t) { fUtils->CleanUpHTML(t); }), u"<body><p>\ra</p></body>");
    EXPECT_EQ(fUtils->ConvertJSONtoXML("[]"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JsonItem type=\"json:array\">\n</JsonItem>\n");
}

// ---- HTML clean-up

TEST(TBTextConversionsTest, CleanUpWritesTheBodyWithBreaksAndCleanText)
{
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
        EXPECT_EQ(Converted(c.input, TBTextConversions::CleanUpHTML), c.expected)
            << std::string(UnicodeUtils::UTF16ToUTF8(c.input));
    }
}

TEST(TBTextConversionsTest, CleanUpCopesWithLargeAndDeeplyNestedHTML)
{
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
        TBTextConversions::CleanUpHTML(text);
        EXPECT_TRUE(Units(text) == c.expected) << c.what;
    }
}

// ---- Field names

class TBFieldNameTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        fWorkspace = fSandbox / "Workspace";
        SetWorkspace(fWorkspace);
        WriteBytes(fWorkspace / "Tabrova Zodi Log.txt", "");
        ASSERT_TRUE(Utils<ITBDebugUtils>()->IsLogging());
        fUtils = QueryUtilityService();
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        fUtils = InterfacePtr<ITBUtils>();
        FilesHostFixture::TearDown();
    }

    // The log without its banner line.
    std::string Logged() const
    {
        const std::string log = ReadBytes(fWorkspace / "Tabrova Zodi Log.txt");
        const size_t bannerEnd = log.find('\n');
        return bannerEnd == std::string::npos ? std::string() : log.substr(bannerEnd + 1);
    }

    std::filesystem::path fWorkspace;
    InterfacePtr<ITBUtils> fUtils;
};

TEST_F(TBFieldNameTest, CleanNameIsKeptAndNothingIsLogged)
{
    PMString name("Price \u00E9 (EUR)");
    EXPECT_FALSE(fUtils->RemoveIllegalFieldNameChars(name));
    EXPECT_EQ(name, PMString("Price \u00E9 (EUR)"));
    EXPECT_EQ(Logged(), "");
}

TEST_F(TBFieldNameTest, ControlCharactersAreRemovedAndLoggedFromTheEnd)
{
    PMString name = Text(u"Pr\u0001ice\t\u007F\u0085");
    EXPECT_TRUE(fUtils->RemoveIllegalFieldNameChars(name));
    EXPECT_EQ(Units(name), u"Price");
    const std::string logged = Logged();
    EXPECT_NE(logged.find("Illegal control characters were detected in the field 'Pr\x01ice\t\x7F\xC2\x85':"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("0x85 0x7f 0x9 0x1 "), std::string::npos) << logged;
    EXPECT_EQ(logged.back(), '\n');
}

// ---- JSON to XML

std::string XML(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

TEST(TBTextConversionsTest, JSONBecomesTaggedXML)
{
    const struct {
        const char* json;
        std::string expected;
    } cases[] = {
        {R"({"b":1,"a":"x<&>\"y","n":null,"t":true,"f":2.5})",
         XML("<JsonItem type=\"json:object\">\n"
             "\t<a type=\"json:string\" name=\"a\">x&lt;&amp;&gt;\"y</a>\n"
             "\t<b type=\"json:number\" name=\"b\">1</b>\n"
             "\t<f type=\"json:number\" name=\"f\">2.5</f>\n"
             "\t<n type=\"json:null\" name=\"n\" />\n"
             "\t<t type=\"json:boolean\" name=\"t\">true</t>\n"
             "</JsonItem>\n")},
        {R"([1,[false],{"k":"v"}])", XML("<JsonItem type=\"json:array\">\n"
                                         "\t<JsonItem type=\"json:number\">1</JsonItem>\n"
                                         "\t<JsonItem type=\"json:array\">\n"
                                         "\t\t<JsonItem type=\"json:boolean\">false</JsonItem>\n"
                                         "\t</JsonItem>\n"
                                         "\t<JsonItem type=\"json:object\">\n"
                                         "\t\t<k type=\"json:string\" name=\"k\">v</k>\n"
                                         "\t</JsonItem>\n"
                                         "</JsonItem>\n")},
        {R"({"first name":"A","2nd":"B","a\"b":"C"})",
         XML("<JsonItem type=\"json:object\">\n"
             "\t<_2nd type=\"json:string\" name=\"2nd\">B</_2nd>\n"
             "\t<a_b type=\"json:string\" name=\"a&quot;b\">C</a_b>\n"
             "\t<first_name type=\"json:string\" name=\"first name\">A</first_name>\n"
             "</JsonItem>\n")},
        {"", XML("<JsonItem type=\"json:array\">\n</JsonItem>\n")},
        {"{\"broken\":", XML("<JsonItem type=\"json:object\">\n</JsonItem>\n")},
        {"{} trailing", XML("<JsonItem type=\"json:object\">\n</JsonItem>\n")},
        {R"({"a":1} )",
         XML("<JsonItem type=\"json:object\">\n\t<a type=\"json:number\" name=\"a\">1</a>\n</JsonItem>\n")},
        {" {\"a\":1}", XML("<JsonItem type=\"json:array\">\n</JsonItem>\n")},
    };
    for (const auto& c : cases) EXPECT_EQ(TBTextConversions::ConvertJSONtoXML(c.json), c.expected) << c.json;
}

TEST(TBTextConversionsTest, JSONToXMLWritesOnlyWhatXMLCanHold)
{
    // Control characters other than tab and line feed, and U+FFFF, cannot be in XML at all;
    // a carriage return would be read back as a line feed, and so would tab and line feed in
    // an attribute as spaces.
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML(R"({"a\u0001\tb\r":"x\u0000y\u001Fz\r\n\t\uFFFF\u00e9"})"),
              XML("<JsonItem type=\"json:object\">\n"
                  "\t<a__b_ type=\"json:string\" name=\"a&#9;b&#13;\">xyz&#13;\n\t\xC3\xA9</a__b_>\n"
                  "</JsonItem>\n"));
}

TEST(TBTextConversionsTest, JSONNestedDeeperThanTheXMLReadersTakeGivesTheEmptyForm)
{
    const auto nested = [](size_t depth, const std::string& inner) {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    const std::string emptyArray = XML("<JsonItem type=\"json:array\">\n</JsonItem>\n");
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML(nested(100000, "")), emptyArray);
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML("{\"a\":" + nested(100000, "1") + "}"),
              XML("<JsonItem type=\"json:object\">\n</JsonItem>\n"));
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML(nested(1000, "1")), emptyArray) << "a scalar at element depth 1001";

    // Elements 1000 deep are still written.
    const std::string deepest = TBTextConversions::ConvertJSONtoXML(nested(999, "1"));
    EXPECT_NE(deepest.find(std::string(999, '\t') + "<JsonItem type=\"json:number\">1</JsonItem>\n"),
              std::string::npos);
}

}  // namespace
