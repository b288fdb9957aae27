// A rule field marker's data as its XML text: what is written, what reads back, the packed
// text of earlier builds, and texts that cannot be read leaving the data as it was.

#include "ModelHostTest.h"

#include "TBError.h"
#include "TBRuleFieldData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

PMString UTF8(const std::string& text)
{
    PMString out;
    out.SetUTF8String(text);
    return out;
}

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

class TBRuleFieldDataTest : public ModelHostTest {
protected:
    TBRuleFieldDataTest() : ModelHostTest("rulefielddata") {}

    // Whether xmllint finds the text valid against the schema.
    bool SchemaValid(const PMString& text)
    {
        const std::filesystem::path xsd = fSandbox / "fielddata.xsd", xml = fSandbox / "fielddata.xml";
        std::ofstream(xsd) << kSchema;
        std::ofstream(xml, std::ios::binary) << text.GetUTF8String();
        const std::string command =
            "xmllint --noout --schema '" + xsd.string() + "' '" + xml.string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(TBRuleFieldDataTest, WrittenTextIsSchemaValidXMLAndReadsBackEqual)
{
    const PMString empty = TBRuleFieldData().GetAsString();
    const std::string xml = empty.GetUTF8String();
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"", 0), 0u) << xml;
    for (const char* part : {"rulename=\"\"", "command=\"\"", "revision=\"0\"", "sourcedata"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
    EXPECT_EQ(xml.find("depends"), std::string::npos) << xml;
    EXPECT_TRUE(SchemaValid(empty)) << xml;

    TBRuleFieldData data;
    data.SetRuleName(UTF8("Card <\"big\">"));
    data.SetCommand(WideString(UTF8("UPPER(Name) & co")));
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
    data.SetRuleName(UTF8("Kept"));
    data.SetRevision(7);
    data.AddFieldData(UTF8("Old"), UTF8("x"));
    ASSERT_TRUE(
        data.SetFromString(UTF8("<tbscript command=\"c\"><sourcedata>a\xE2\x80\xA9"
                                "b\xE2\x80\xA8"
                                "c</sourcedata><depends><field name=\"One\">1\xE2\x80\xA9</field>"
                                "<field>skipped</field><field name=\"Three\">3</field></depends>"
                                "<other/></tbscript>")));
    EXPECT_EQ(Describe(data), "Kept|c|7|a\rb\nc|One=1\r|Three=3");

    // Without "sourcedata" the source reads as empty, without "depends" there are none.
    ASSERT_TRUE(data.SetFromString(UTF8("<tbscript revision=\"9\"/>")));
    EXPECT_EQ(Describe(data), "Kept|c|9|");
}

TEST_F(TBRuleFieldDataTest, TextThatCannotBeReadThrowsAndLeavesTheDataAsItWas)
{
    TBRuleFieldData data;
    data.SetRuleName(UTF8("Rule"));
    data.SetSourceData(UTF8("src"));
    data.AddFieldData(UTF8("F"), UTF8("v"));
    const std::string before = Describe(data);

    EXPECT_FALSE(data.SetFromString(PMString()));
    EXPECT_EQ(Describe(data), before);

    try {
        data.SetFromString(UTF8("<tbscript rulename=\"x\"><sourcedata>"));
        ADD_FAILURE() << "no error for text that is not XML";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), 1);
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("line"), std::string::npos)
            << error.GetErrorText().GetUTF8String();
    }
    EXPECT_EQ(Describe(data), before);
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
    ASSERT_TRUE(data.SetFromString(UTF8("TBRFD1;4:Card0:2:123:a\rb1:44:Size1:M4:Size1:L")));
    EXPECT_EQ(Describe(data), "Card||12|a\rb|Size=M|Size=L");
    TBRuleFieldData again;
    ASSERT_TRUE(again.SetFromString(data.GetAsString()));
    EXPECT_EQ(Describe(again), Describe(data)) << "and is written as XML from then on";
}

}  // namespace
