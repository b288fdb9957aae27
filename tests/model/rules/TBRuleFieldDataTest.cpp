// A rule field marker's data as its XML text: what is written, what reads back, the packed
// text of earlier builds, and texts that cannot be read leaving the data as it was.

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds TBRuleFieldData objects, turns them to text with GetAsString and back with SetFromString,
// and compares the results as the flat strings that Describe makes. Three references judge the
// text: kSchema through the external xmllint, the bytes NodesDocument gets from the plug-in's own
// XML nodes, and the general parser's reading of the same document. The table in FieldDataCases
// feeds the last two by way of DataOf, while the other tests use literals with expected strings.
// SetFromString answers in three ways that the tests keep apart: true, false for empty text, and a
// thrown TBError.
PMString UTF8(const std::string& text)
{
    PMString out;
    out.SetUTF8String(text);
    return out;
}

// Joins rule name, command, revision and source with "|", then adds "|name=value" for each
// dependency in stored order. Repeated names stay visible, so two entries for Size give
// "Card||12|a\rb|Size=M|Size=L", and a lost, merged or reordered entry changes the string.
std::string Describe(const TBRuleFieldData& data)
{
    std::string out = data.GetRuleName().GetUTF8String() + "|" + data.GetCommand().GetUTF8String() + "|" +
                      std::to_string(data.GetRevision()) + "|" + data.GetSourceData().GetUTF8String();
    for (int32 i = 0; i < data.CountDependencies(); ++i)
        out += "|" + data.GetDependencyName(i).GetUTF8String() + "=" + data.GetDependencyValue(i).GetUTF8String();
    return out;
}

// The text form's elements and attributes.
constexpr const char* kSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="tbscript">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="sourcedata" type="xs:string"/>
        <xs:element name="depends" minOccurs="0">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="field" maxOccurs="unbounded">
                <xs:complexType>
                  <xs:simpleContent>
                    <xs:extension base="xs:string">
                      <xs:attribute name="name" type="xs:string" use="required"/>
                    </xs:extension>
                  </xs:simpleContent>
                </xs:complexType>
              </xs:element>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="rulename" type="xs:string"/>
      <xs:attribute name="command" type="xs:string"/>
      <xs:attribute name="revision" type="xs:unsignedLong"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

// The document as the plug-in's XML nodes write it, made through them: what every marker
// written so far holds.
std::string NodesDocument(const TBRuleFieldData& data)
{
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    Utils<ITBClassFactory> factory;
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    // This text can never equal a written document, so a host without the parser shows up as a
    // failed comparison rather than a null dereference.
    if (!parser || !factory || !bytes) return "no parser";
    ITBXMLNode* element = parser->ResetRoot()->GetUniqueChildNode(PMString("tbscript"), kTrue);
    {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(element, ITBXMLClassMapper::eWrite),
                                                  kTrue);
        // The mapper call takes its value as a variable and is named for both directions, so it
        // gets local copies and the const data stays out of it.
        PMString rule(data.GetRuleName());
        WideString command(data.GetCommand());
        uint64 revision = data.GetRevision();
        // The order of these three calls is part of the reference: the result is compared byte for
        // byte, so swapping two attributes would fail every case.
        mapper->ReadWriteAttribute(PMString("rulename"), rule, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("command"), command, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("revision"), revision, kFalse);
    }
    element->GetUniqueChildNode(PMString("sourcedata"), kTrue)->SetContent(data.GetSourceData());
    // An empty "depends" must not appear: the schema lets the element be absent, but once present
    // it needs at least one "field".
    if (data.CountDependencies() > 0) {
        ITBXMLNode* depends = element->GetUniqueChildNode(PMString("depends"), kTrue);
        for (int32 i = 0; i < data.CountDependencies(); ++i) {
            // Each entry needs a node of its own, because names may repeat, as Colour does in the
            // "markup and quotes" case.
            ITBXMLNode* field = depends->NewChild(PMString("field"));
            field->SetAttribute(PMString("name"), data.GetDependencyName(i), PMString::kDontTranslateDuringCall);
            field->SetContent(data.GetDependencyValue(i));
        }
    }
    parser->WriteToStream(bytes.get(), kTrue);
    return std::string(bytes->GetBytes().begin(), bytes->GetBytes().end());
}

struct FieldDataCase {
    const char* name;
    // UTF-16 strings can hold what UTF-8 literals cannot express properly, such as half a
    // surrogate pair, and std::u16string carries a length, so a NUL inside is kept.
    std::u16string rule, command;
    uint64 revision;
    std::u16string source;
    // A vector of pairs, not a map, since order and repeated names are part of what is tested.
    std::vector<std::pair<std::u16string, std::u16string>> dependencies;
};

// Values that the escaping, the characters XML cannot carry and the breaks the text model
// holds each show in.
std::vector<FieldDataCase> FieldDataCases()
{
    // The position of "markup and quotes" matters: the last test picks it as index 2. Strings with
    // a NUL pass their length explicitly, since the plain constructor would stop at the NUL. The
    // literal with \xD800 is split before "b" because b is a hex digit and would otherwise be read
    // into the escape.
    return {
        {"empty", u"", u"", 0, u"", {}},
        {"a table cell", u"", u"GETTABULARFIELDVALUE('Sizes!2!1','k''s')", 0, u"", {}},
        {"markup and quotes",
         u"Card <\"big\"> 'x'",
         u"UPPER(Name) & co > 1",
         18446744073709551615ull,
         u"Lamp\tcosts <12> & \u20AC \"q\" 'a' ]]>",
         {{u"Colour", u"red"}, {u"Size", u""}, {u"Colour", u"blue"}}},
        {"white space", u"a\tb\nc\rd", u" lead and trail ", 7, u"line\r\nnext\n\tend", {{u"N\tL", u"1\r2\n3"}}},
        {"controls and non-characters",
         u"\u0001\u007F\u0085",
         u"x\uFFFEy\uFFFFz",
         1,
         u"a\u0008b\u001Fc",
         {{u"\u000B", u"\uFFFF"}}},
        {"separators", u"", u"", 2, u"a\u2029b\u2028c", {{u"One", u"1\u2029"}}},
        {"beyond the basic plane",
         u"\U0001F600",
         u"\U0001F4A1 lamp",
         3,
         u"\U00010348",
         {{u"\U0001F600", u"\U0001F600"}}},
        {"unpaired surrogates", u"a\xD800" u"b", u"c\xDC00", 4, u"\xD83D", {{u"n", u"\xDE00x"}}},
        {"nul inside", std::u16string(u"ab\0cd", 5), std::u16string(u"\0x", 2), 5, std::u16string(u"s\0t", 3), {}},
    };
}

TBRuleFieldData DataOf(const FieldDataCase& c)
{
    TBRuleFieldData data;
    data.SetRuleName(PMString(c.rule));
    data.SetCommand(WideString(PMString(c.command)));
    data.SetRevision(c.revision);
    data.SetSourceData(PMString(c.source));
    for (const auto& [name, value] : c.dependencies) data.AddDependency(PMString(name), PMString(value));
    return data;
}

class TBRuleFieldDataTest : public ModelHostTest {
protected:
    TBRuleFieldDataTest() : ModelHostTest("rulefielddata") {}

    // Whether xmllint finds the text valid against the schema.
    bool SchemaValid(const PMString& text)
    {
        const std::filesystem::path xsd = fSandbox / "fielddata.xsd", xml = fSandbox / "fielddata.xml";
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before xmllint opens the file.
        std::ofstream(xsd) << kSchema;
        std::ofstream(xml, std::ios::binary) << text.GetUTF8String();
        const std::string command =
            "xmllint --noout --schema '" + xsd.string() + "' '" + xml.string() + "' >/dev/null 2>&1";
        // Only exit status 0 counts as valid. If xmllint is not installed the shell returns
        // another status, so the test fails instead of passing unchecked.
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(TBRuleFieldDataTest, WrittenTextIsSchemaValidXMLAndReadsBackEqual)
{
    const PMString empty = TBRuleFieldData().GetAsString();
    const std::string xml = empty.GetUTF8String();
    // Searching backwards from position 0 can match only at the start, which makes this a "begins
    // with" check.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"", 0), 0u) << xml;
    for (const char* part : {"rulename=\"\"", "command=\"\"", "revision=\"0\"", "sourcedata"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
    EXPECT_EQ(xml.find("depends"), std::string::npos) << xml;
    EXPECT_TRUE(SchemaValid(empty)) << xml;

    TBRuleFieldData data;
    data.SetRuleName(UTF8("Card <\"big\">"));
    data.SetCommand(WideString(UTF8("UPPER(Name) & co")));
    // The largest uint64, 2^64 - 1; a detour through a signed or floating type would change its
    // digits.
    data.SetRevision(18446744073709551615ull);
    data.SetSourceData(UTF8("Lamp\tcosts <12> & \xE2\x82\xAC"));
    data.AddFieldData(UTF8("Colour"), UTF8("red"));
    data.AddFieldData(UTF8("Size"), UTF8(""));
    data.AddFieldData(UTF8("Colour"), UTF8("blue"));
    PMString text;
    ASSERT_TRUE(data.GetAsString(text));
    EXPECT_TRUE(SchemaValid(text)) << text.GetUTF8String();
    EXPECT_NE(text.GetUTF8String().find("revision=\"18446744073709551615\""), std::string::npos);

    TBRuleFieldData read;
    ASSERT_TRUE(read.SetFromString(text));
    EXPECT_EQ(Describe(read), Describe(data));
    ASSERT_NE(read.FindFieldData(UTF8("Colour")), nullptr);
    EXPECT_EQ(read.FindFieldData(UTF8("Colour"))->GetUTF8String(), "red") << "the first of that name";
    EXPECT_EQ(read.FindFieldData(UTF8("colour")), nullptr) << "names compare exactly";
    EXPECT_TRUE(read.HasRuleName());
    EXPECT_TRUE(read.HasCommand());
}

TEST_F(TBRuleFieldDataTest, ReadingTakesSeparatorsAsBreaksAndKeepsWhatTheTextLacks)
{
    TBRuleFieldData data;
    // Values set beforehand tell the two rules apart: an absent attribute leaves its value alone,
    // but the dependencies are replaced as a whole, so "Old" must vanish.
    data.SetRuleName(UTF8("Kept"));
    data.SetRevision(7);
    data.AddFieldData(UTF8("Old"), UTF8("x"));
    // The bytes E2 80 A9 are U+2029 and read as \r; E2 80 A8 are U+2028 and read as \n. A field
    // without a name is dropped and an unknown element is ignored, neither failing the read.
    ASSERT_TRUE(
        data.SetFromString(UTF8("<tbscript command=\"c\"><sourcedata>a\xE2\x80\xA9"
                                "b\xE2\x80\xA8"
                                "c</sourcedata><depends><field name=\"One\">1\xE2\x80\xA9</field>"
                                "<field>skipped</field><field name=\"Three\">3</field></depends>"
                                "<other/></tbscript>")));
    EXPECT_EQ(Describe(data), "Kept|c|7|a\rb\nc|One=1\r|Three=3");

    // Without "sourcedata" the source reads as empty, without "depends" there are none.
    ASSERT_TRUE(data.SetFromString(UTF8("<tbscript revision=\"9\"/>")));
    // "Kept" and "c" survive from before, as their attributes are absent; only the revision moves,
    // from 7 to 9.
    EXPECT_EQ(Describe(data), "Kept|c|9|");
}

TEST_F(TBRuleFieldDataTest, TextThatCannotBeReadThrowsAndLeavesTheDataAsItWas)
{
    TBRuleFieldData data;
    data.SetRuleName(UTF8("Rule"));
    data.SetSourceData(UTF8("src"));
    data.AddFieldData(UTF8("F"), UTF8("v"));
    const std::string before = Describe(data);

    // Empty text is reported by the return value, not by an exception.
    EXPECT_FALSE(data.SetFromString(PMString()));
    EXPECT_EQ(Describe(data), before);

    try {
        // The rule name "x" comes before the point where the text breaks off, so this catches a
        // reader that stores values as it goes.
        data.SetFromString(UTF8("<tbscript rulename=\"x\"><sourcedata>"));
        ADD_FAILURE() << "no error for text that is not XML";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), 1);
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("line"), std::string::npos)
            << error.GetErrorText().GetUTF8String();
    }
    EXPECT_EQ(Describe(data), before);
    // In turn: well-formed XML with the wrong root, packed text announcing 99 bytes where 5
    // follow, and text of neither form.
    for (const char* text : {"<other rulename=\"x\"/>", "TBRFD1;99:short", "plain words"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(data.SetFromString(UTF8(text)), TBError);
        EXPECT_EQ(Describe(data), before);
    }
}

TEST_F(TBRuleFieldDataTest, PackedTextOfEarlierBuildsStillReads)
{
    // Rule name, command, revision, source data, the length of the name and value list, the list;
    // each as its byte count, ":" and its bytes.
    TBRuleFieldData data;
    // Split up: 4:Card, 0: (no command), 2:12, 3:a\rb, 1:4, then 4:Size 1:M 4:Size 1:L. The list
    // length 4 counts names and values separately, so it means two pairs.
    ASSERT_TRUE(data.SetFromString(UTF8("TBRFD1;4:Card0:2:123:a\rb1:44:Size1:M4:Size1:L")));
    EXPECT_EQ(Describe(data), "Card||12|a\rb|Size=M|Size=L");
    TBRuleFieldData again;
    ASSERT_TRUE(again.SetFromString(data.GetAsString()));
    EXPECT_EQ(Describe(again), Describe(data)) << "and is written as XML from then on";
}

TEST_F(TBRuleFieldDataTest, WrittenTextIsWhatTheXMLNodesWriteByteForByte)
{
    for (const FieldDataCase& c : FieldDataCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataOf(c).GetAsString().GetUTF8String(), NodesDocument(DataOf(c)));
    }
}

// The written form is read without the parser; the same document in another shape (white
// space before the root element) goes through the parser, and both read alike.
TEST_F(TBRuleFieldDataTest, WrittenTextReadsAsTheParserReadsIt)
{
    for (const FieldDataCase& c : FieldDataCases()) {
        SCOPED_TRACE(c.name);
        const std::string written = DataOf(c).GetAsString().GetUTF8String();
        std::string reshaped = written;
        // The first "?>" closes the XML declaration, so the line break lands between it and the
        // root element.
        reshaped.insert(reshaped.find("?>") + 2, "\n");
        TBRuleFieldData direct, parsed;
        // Only the direct reader starts with old content. Anything it fails to overwrite, even
        // with an empty value, shows as a difference from the fresh object.
        direct.SetRuleName(UTF8("left over"));
        direct.AddDependency(UTF8("Old"), UTF8("x"));
        ASSERT_TRUE(direct.SetFromString(UTF8(written)));
        ASSERT_TRUE(parsed.SetFromString(UTF8(reshaped)));
        EXPECT_EQ(Describe(direct), Describe(parsed));
    }

    // Texts close to the written form but not of it are the parser's: a raw tab in a value is
    // a space, a character reference is its character, a quote mark may close a value.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    // Each pair is a text and its expected Describe string. In the second, &#x41; gives A, &#65;
    // gives A and \r\n becomes \n, as XML line-end handling requires. The last differs from the
    // written form only by an extra final line break.
    const std::pair<std::string, std::string> kNear[] = {
        {head + "<tbscript rulename=\"a\tb\" command=\"c\" revision=\"1\">\n<sourcedata/>\n</tbscript>\n", "a b|c|1|"},
        {head +
             "<tbscript rulename=\"\" command=\"&#x41;&apos;\" revision=\"2\">\n<sourcedata>x&#65;y\r\nz</sourcedata>\n"
             "</tbscript>\n",
         "|A'|2|xAy\nz"},
        {head + "<tbscript rulename='r\"' command=\"c\" revision=\"3\">\n<sourcedata>&gt;></sourcedata>\n</tbscript>\n",
         "r\"|c|3|>>"},
        {head + "<tbscript rulename=\"\" command=\"c\" revision=\"4\">\n<sourcedata/>\n</tbscript>\n\n", "|c|4|"},
    };
    for (const auto& [text, expected] : kNear) {
        SCOPED_TRACE(text);
        TBRuleFieldData data;
        ASSERT_TRUE(data.SetFromString(UTF8(text)));
        EXPECT_EQ(Describe(data), expected);
    }
    // Cut short, the written form is no document at all.
    const std::string written = DataOf(FieldDataCases()[2]).GetAsString().GetUTF8String();
    TBRuleFieldData data;
    // Four bytes reach past a final line break into the closing tag, leaving the root element
    // open.
    EXPECT_THROW(data.SetFromString(UTF8(written.substr(0, written.size() - 4))), TBError);
    // A second root element after a complete document must be refused too, not ignored as trailing
    // text.
    EXPECT_THROW(data.SetFromString(UTF8(written + "<x/>")), TBError);
}

}  // namespace
