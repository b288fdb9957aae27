// The text conversions of the utility service: the caret notation, HTML character
// references, HTML clean-up, control characters in field names and JSON to XML.

#include "../core/FilesHostFixture.h"

#include "ITBUtils.h"
#include "TBTextConversions.h"
#include "TBUIMetaCharacters.h"

#include "base/UnicodeUtils.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Tests the text conversions partly through the ITBUtils service of a running host and partly by
// calling TBTextConversions directly, which needs no fixture. Both fixtures fetch the service once
// the host is up and let go of it before the host fixture is torn down. Most tests run a table of
// inputs and expected outputs through one conversion and compare the results exactly, in UTF-16
// units or UTF-8 bytes. The field-name tests also read the log file back, because the removed
// characters are reported there.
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
    // The conversions change their argument in place, so they work on a local copy and the
    // caller's input stays available for the failure message.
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
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use fUtils
        // without checking it again.
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        // Members are destroyed only with the fixture object, after TearDown; without this line
        // the service reference would outlive the host fixture's TearDown.
        fUtils = InterfacePtr<ITBUtils>();
        FilesHostFixture::TearDown();
    }

    InterfacePtr<ITBUtils> fUtils;
};

TEST_F(TBTextConversionsServiceTest, ToUIAndBackRestoresEveryMetaCharacterAndTheCaret)
{
    // Holds carets that must survive the round trip: alone, before a letter without a code, before
    // the code letter t, and at the end of a word. The bare \, h and S are code letters that mean
    // nothing without a caret. For example "^t" is written as "^^t" and read back as "^t", not as
    // a tab.
    std::u16string all = u"plain ^ ^q ^t end^ \\ h S";
    for (const TBUIMetaCharacter& row : kTBUIMetaCharacters) {
        // A row with fMeta 0 ends the table, so the loop stops there and does not use its
        // contents.
        if (row.fMeta == 0) break;
        UnicodeUtils::AppendCodePoint(all, row.fActual);
        // The x keeps the table's characters apart, so a caret taken from one row is not directly
        // followed by the character of the next.
        all += u"x";
    }
    PMString text = Text(all);
    fUtils->ConvertToUI(text);
    for (const TBUIMetaCharacter& row : kTBUIMetaCharacters) {
        if (row.fMeta == 0) break;
        // The caret introduces the codes, so the converted text is bound to contain it.
        if (row.fActual == u'^') continue;
        // Searches for one UTF-16 unit, which fits as long as the table's characters lie below
        // U+10000.
        EXPECT_EQ(Units(text).find(static_cast<char16_t>(row.fActual)), std::u16string::npos)
            << "U+" << std::hex << static_cast<uint32>(row.fActual) << " left unconverted";
    }
    fUtils->ConvertFromUI(text);
    EXPECT_EQ(Units(text), all);
}

// Pairs are read from the left and a used caret is not looked at again: "^^t" is a caret and a
// plain t, and "^^^" is one caret plus a lone one that stays. Codes are case-sensitive, as "^S"
// and "^s" show, and a caret with an unknown letter or at the end is kept.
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

// U+0003 has two codes, h and the backslash. Reading accepts both, but writing gives the backslash
// because its row comes first. Characters without a row, such as U+00E9, pass unchanged.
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
        // The cast makes gtest print a plain number when a comparison fails.
        return static_cast<uint32>(TBTextConversions::FindActualCharFromMetaChar(meta));
    };
    const auto meta = [](UTF32TextChar c) {
        return static_cast<uint32>(TBTextConversions::FindMetaCharFromActualChar(c));
    };
    EXPECT_EQ(actual(U'h'), 0x0003u);
    EXPECT_EQ(actual(U'\\'), 0x0003u);
    EXPECT_EQ(meta(0x0003), static_cast<uint32>(U'\\'));
    // Zero means "not found" in both directions, which is why no real row can use it as a code.
    EXPECT_EQ(actual(U'q'), 0u);
    EXPECT_EQ(meta(U'q'), 0u);
    EXPECT_EQ(actual(0), 0u) << "the terminating row is no row";
}

TEST_F(TBTextConversionsServiceTest, TheServiceForwardsEntitiesAndCleanUp)
{
    // Decimal 65 is A and hexadecimal 42 is 66, which is B, so one string covers both number forms
    // and a named reference.
    EXPECT_EQ(Converted(u"&#65;&#x42;&lt;", [this](PMString& t) { fUtils->DecodeEntities(t); }), u"AB<");
    EXPECT_EQ(Converted(u"\u00E9", [this](PMString& t) { fUtils->EncodeEntities(t); }), u"&eacute;");
    EXPECT_EQ(Converted(u"<p>a</p>", [this](PMString& t) { fUtils->CleanUpHTML(t); }), u"<body><p>\ra</p></body>");
    EXPECT_EQ(fUtils->ConvertJSONtoXML("[]"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JsonItem type=\"json:array\">\n</JsonItem>\n");
}

// ---- Field names

class TBFieldNameTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        fWorkspace = fSandbox / "Workspace";
        SetWorkspace(fWorkspace);
        // Creates the log file before logging is checked. The next line matters for the clean-name
        // test, whose empty log would prove nothing if logging were off.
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
        // Everything up to the first line feed is the banner. Without a line feed there are no
        // entries yet, and the result is empty.
        const size_t bannerEnd = log.find('\n');
        return bannerEnd == std::string::npos ? std::string() : log.substr(bannerEnd + 1);
    }

    std::filesystem::path fWorkspace;
    InterfacePtr<ITBUtils> fUtils;
};

// U+00E9 lies outside ASCII but is no control character, so the name is kept and the answer is
// false, meaning nothing was removed.
TEST_F(TBFieldNameTest, CleanNameIsKeptAndNothingIsLogged)
{
    PMString name("Price \u00E9 (EUR)");
    EXPECT_FALSE(fUtils->RemoveIllegalFieldNameChars(name));
    EXPECT_EQ(name, PMString("Price \u00E9 (EUR)"));
    EXPECT_EQ(Logged(), "");
}

TEST_F(TBFieldNameTest, ControlCharactersAreRemovedAndLoggedFromTheEnd)
{
    // Four characters must go: U+0001, the tab, U+007F and U+0085. They stand in the middle and in
    // a run at the end, so removing one must not cause a neighbour to be skipped.
    PMString name = Text(u"Pr\u0001ice\t\u007F\u0085");
    EXPECT_TRUE(fUtils->RemoveIllegalFieldNameChars(name));
    EXPECT_EQ(Units(name), u"Price");
    const std::string logged = Logged();
    // The message quotes the name as it was before removal, in UTF-8, where U+0085 takes the two
    // bytes C2 85.
    EXPECT_NE(logged.find("Illegal control characters were detected in the field 'Pr\x01ice\t\x7F\xC2\x85':"),
              std::string::npos)
        << logged;
    // The codes run from the last character to the first, in lower-case hexadecimal without
    // padding, each followed by a space.
    EXPECT_NE(logged.find("0x85 0x7f 0x9 0x1 "), std::string::npos) << logged;
    EXPECT_EQ(logged.back(), '\n');
}

// ---- JSON to XML

std::string XML(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

// Members come out sorted by their original key, not in input order. A key that is no XML name is
// changed for the tag, "2nd" to "_2nd" and "first name" to "first_name", while the name attribute
// keeps the original. A quote is escaped in attributes but not in text. Input that cannot be
// converted gives an empty element: an object if the first character is "{", otherwise an array,
// which is also the result for an object after a leading space.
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

// In the key, U+0001, the tab and the carriage return each become an underscore in the tag, giving
// "a__b_". The attribute drops U+0001 and writes the other two as &#9; and &#13;. The value loses
// U+0000, U+001F and U+FFFF but keeps its line feed and tab.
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
        // Builds balanced arrays, so nested(2, "1") is "[[1]]" and the scalar sits one element
        // deeper than the given depth.
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    const std::string emptyArray = XML("<JsonItem type=\"json:array\">\n</JsonItem>\n");
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML(nested(100000, "")), emptyArray);
    // The outermost value decides the empty form: an object stays an object, however deep the
    // arrays inside it go.
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML("{\"a\":" + nested(100000, "1") + "}"),
              XML("<JsonItem type=\"json:object\">\n</JsonItem>\n"));
    EXPECT_EQ(TBTextConversions::ConvertJSONtoXML(nested(1000, "1")), emptyArray) << "a scalar at element depth 1001";

    // Elements 1000 deep are still written.
    const std::string deepest = TBTextConversions::ConvertJSONtoXML(nested(999, "1"));
    // The root has no indent, so an element at depth 1000 is preceded by 999 tabs. One more level,
    // as above, replaces the whole result and not just the part that is too deep.
    EXPECT_NE(deepest.find(std::string(999, '\t') + "<JsonItem type=\"json:number\">1</JsonItem>\n"),
              std::string::npos);
}

}  // namespace
