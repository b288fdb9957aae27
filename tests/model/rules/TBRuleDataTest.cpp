// A formatting rule's data: its stream form in each version and the first stored layout,
// damaged streams, its rules-XML element, capturing page items as a snippet with a preview
// and a size, its snippet files, and the placement data of rule items.

#include "ModelHostTest.h"
#include "RuleSnippet.h"

#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Exercises a rule's data apart from the commands on it: written to a stream, to XML or to a file,
// then read into a second rule and compared through Describe. Full supplies a rule with its main
// members set, and NewRule an empty one to read into. The classes derived from this one add XML
// files, a document with page items, and page items whose data fails to be written. What a failed
// read or capture leaves in the rule is checked as closely as success.
class TBRuleDataTest : public ModelHostTest {
protected:
    TBRuleDataTest() : ModelHostTest("ruledata") {}

    // A free rule belongs to no document, so these tests need no database and nothing they do to
    // it can be undone.
    static InterfacePtr<ITBRuleData> NewRule()
    {
        return InterfacePtr<ITBRuleData>(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    }
    // ReadWriteToStream serves both directions and the stream decides which: an empty MemoryStream
    // collects bytes, while one built from bytes, as in Read, supplies them.
    static std::string Stream(ITBRuleData* rule)
    {
        MemoryStream out;
        rule->ReadWriteToStream(&out);
        return std::string(out.GetBytes().begin(), out.GetBytes().end());
    }
    // The version is the first two bytes, high byte first: 0x00 0x06 gives 6. The string must hold
    // at least two bytes. The casts to uint8 keep a byte above 0x7f from being sign-extended.
    static int16 Version(const std::string& bytes)
    {
        return static_cast<int16>((static_cast<uint8>(bytes[0]) << 8) | static_cast<uint8>(bytes[1]));
    }
    // ReadWriteToStream's outcome is taken from the stream's state, so a caller that expects
    // damage has to pass one in.
    static void Read(ITBRuleData* rule, const std::string& bytes, IPMStream::StreamState* state = nullptr)
    {
        MemoryStream in(std::vector<uint8>(bytes.begin(), bytes.end()));
        rule->ReadWriteToStream(&in);
        if (state) *state = in.GetStreamState();
    }
    // A rule with something in every member a stream may carry.
    static InterfacePtr<ITBRuleData> Full(ITBRuleData::eRuleType type)
    {
        InterfacePtr<ITBRuleData> rule(NewRule());
        rule->SetName(WideString("Card"));
        rule->SetType(type);
        rule->SetUsage(ITBRuleData::eOncePerGroup);
        rule->SetGroupUsageName(WideString("Category"));
        rule->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString("Acme"));
        rule->AddFilter(WideString("Size"), ITBDSVFilter::kGreaterThan, WideString("2"));
        // Function rules are left without a snippet. For the others the explicit length of 6 keeps
        // the zero byte inside the text, which a plain C string would cut off after "IDMS".
        if (type != ITBRuleData::eFunction) {
            EXPECT_TRUE(SetRuleSnippet(rule.get(), std::string("IDMS\0\x01", 6)));
        }
        return rule;
    }
    // One line of text for comparing two rules. The snippet goes in by its size alone, so tests
    // that care about its bytes compare RuleSnippet as well. Filters follow at the end in their
    // order, as field, operator number and value.
    static std::string Describe(const ITBRuleData* rule)
    {
        std::string out =
            rule->GetName().GetUTF8String() + "|" + std::to_string(rule->GetType()) + "|" +
            std::to_string(rule->GetUsage()) + "|" + rule->GetGroupUsageName().GetUTF8String() + "|" +
            std::to_string(rule->GetTimeStamp()) + "|" + std::to_string(rule->GetRegenerateFlags()) + "|" +
            rule->GetFunction().GetUTF8String() + "|" + rule->GetRegenerationKeyGenerationScript().GetUTF8String() +
            "|" + rule->GetUpdateScript().GetUTF8String() + "|" + rule->GetMetadataScript().GetUTF8String() + "|" +
            rule->GetMetadata().GetUTF8String() + "|" + std::to_string(RuleSnippet(rule).size()) + "|" +
            std::to_string(::ToDouble(rule->GetSize().X())) + "x" + std::to_string(::ToDouble(rule->GetSize().Y()));
        for (int32 i = 0; i < rule->GetFilterCount(); ++i) {
            WideString field, value;
            ITBDSVFilter::eOperand op{};
            rule->GetNthFilter(i, field, op, value);
            out += "|" + field.GetUTF8String() + std::to_string(op) + value.GetUTF8String();
        }
        return out;
    }
};

TEST_F(TBRuleDataTest, StreamVersionFollowsWhatTheRuleHoldsAndReadsBackEqual)
{
    // The version rises with the content. Flags 6 without scripts give 3, and so does a function
    // rule's own function; function text on another type gives 4. Flags 14 with a key script give
    // 5, and metadata gives 6 whatever else is set. In the last row the flags and key script alone
    // would give 5, but "meta" makes it 6.
    const struct {
        const char* what;
        ITBRuleData::eRuleType type;
        int32 flags;
        const char* function;
        const char* keyScript;
        const char* metadata;
        int16 version;
    } cases[] = {
        {"plain snippet", ITBRuleData::eSnippet, 6, "", "", "", 3},
        {"function rule", ITBRuleData::eFunction, 6, "return 1", "", "", 3},
        {"snippet with script", ITBRuleData::eSnippet, 6, "post()", "", "", 4},
        {"update flags", ITBRuleData::eSnippetJavascript, 14, "", "key()", "", 5},
        {"metadata", ITBRuleData::eSnippet, 14, "post()", "key()", "meta", 6},
        {"function rule with flags", ITBRuleData::eFunction, 14, "return 1", "key()", "", 5},
        {"record-set rule", ITBRuleData::eDidizEdoruri, 6, "post()", "", "", 4},
        {"record-set rule with metadata", ITBRuleData::eDidizEdoruri, 14, "", "key()", "meta", 6},
    };
    for (const auto& c : cases) {
        InterfacePtr<ITBRuleData> rule(Full(c.type));
        rule->SetRegenerateFlags(c.flags);
        rule->SetFunction(WideString(c.function));
        rule->SetRegenerationKeyGenerationScript(WideString(c.keyScript));
        rule->SetMetadata(WideString(c.metadata));
        rule->TimeStampAsNow();
        const std::string bytes = Stream(rule.get());
        EXPECT_EQ(Version(bytes), c.version) << c.what;

        InterfacePtr<ITBRuleData> read(NewRule());
        IPMStream::StreamState state{};
        Read(read.get(), bytes, &state);
        EXPECT_EQ(state, IPMStream::kStreamStateGood) << c.what;
        EXPECT_EQ(Describe(read.get()), Describe(rule.get())) << c.what;
        // Writing the rule that was read must give the same bytes, which also covers what Describe
        // leaves out, such as the snippet's content.
        EXPECT_EQ(Stream(read.get()), bytes) << c.what;
        if (c.type == ITBRuleData::eFunction) {
            EXPECT_FALSE(read->HasSnippet()) << c.what;
        }
    }
}

TEST_F(TBRuleDataTest, OlderStreamsReadIntoTheirMembers)
{
    // A version-3 read leaves an update script the object already held.
    InterfacePtr<ITBRuleData> holder(NewRule());
    // The script is set before the read, so finding it afterwards shows that the stream left it
    // alone, while the name "Card" shows that the read did take place.
    holder->SetUpdateScript(WideString("update()"));
    Read(holder.get(), Stream(Full(ITBRuleData::eSnippet).get()));
    EXPECT_EQ(holder->GetUpdateScript(), WideString("update()"));
    EXPECT_EQ(holder->GetName(), WideString("Card"));

    // The first stored layout: name, int32 type and usage, group usage, default flag,
    // function, key script, flags, time stamp, snippet, filters.
    MemoryStream old;
    // Each text is written by WideString itself, so the hand-made stream has the same string form
    // as a real one.
    auto text = [&](const char* utf8) {
        WideString value(utf8);
        value.ReadWrite(&old);
    };
    int16 version = 1;
    old.XferInt16(version);
    text("Old");
    // Values are put in variables first because the transfer calls work in both directions and
    // take a reference.
    int32 type = ITBRuleData::eSnippet, usage = ITBRuleData::eOncePerRecord, flags = 14;
    old.XferInt32(type);
    old.XferInt32(usage);
    text("");
    // Set to true although a filter follows, so the stored flag and the filters disagree about
    // whether this is a default rule.
    bool16 isDefault = kTrue;
    old.XferBool(isDefault);
    text("post()");
    text("key()");
    old.XferInt32(flags);
    int64 stamp = 42;
    old.XferInt64(stamp);
    int32 length = 4;
    old.XferInt32(length);
    old.XferBytes(const_cast<char*>("IDMS"), 4);
    int32 filters = 1;
    old.XferInt32(filters);
    // Each filter record opens with a version of its own, apart from the rule's.
    int16 filterVersion = 2;
    old.XferInt16(filterVersion);
    text("Brand");
    int32 op = ITBDSVFilter::kEquals;
    old.XferInt32(op);
    text("Acme");

    InterfacePtr<ITBRuleData> read(NewRule());
    IPMStream::StreamState state{};
    Read(read.get(), std::string(old.GetBytes().begin(), old.GetBytes().end()), &state);
    EXPECT_EQ(state, IPMStream::kStreamStateGood);
    // Traced from the stream: usage 1, time stamp 42, flags 14 and a snippet of 4 bytes. The
    // update script, metadata script and metadata are empty and the size is 0 by 0, since this
    // layout has no place for them.
    EXPECT_EQ(Describe(read.get()), "Old|0|1||42|14|post()|key()||||4|0.000000x0.000000|Brand" +
                                        std::to_string(ITBDSVFilter::kEquals) + "Acme");
    // The stored default flag is gone: a rule with filters is not a default rule.
    EXPECT_FALSE(read->IsDefaultRule());
}

TEST_F(TBRuleDataTest, DamagedLengthsAreABadStreamAndAllocateNothing)
{
    const std::string good = Stream(Full(ITBRuleData::eSnippet).get());
    // Version, type, usage, then the name's length at offset 6.
    for (const int32 length : {0x7fffffff, -5}) {
        // Works on a copy, so the second length starts from an undamaged stream again. The loop
        // overwrites bytes 6 to 9, high byte first: 0x7fffffff becomes 7f ff ff ff, and -5 becomes
        // ff ff ff fb.
        std::string bad = good;
        for (int i = 0; i < 4; ++i)
            bad[6 + i] = static_cast<char>((static_cast<uint32>(length) >> (24 - 8 * i)) & 0xff);
        InterfacePtr<ITBRuleData> read(NewRule());
        // Named beforehand, so the empty name below shows that a failed read resets the rule and
        // does not simply leave it as it was.
        read->SetName(WideString("Before"));
        IPMStream::StreamState state{};
        Read(read.get(), bad, &state);
        EXPECT_EQ(state, IPMStream::kStreamStateFailure) << length;
        EXPECT_TRUE(read->GetName().empty()) << length;
        EXPECT_FALSE(read->HasSnippet()) << length;
    }
    // Cut short inside the snippet bytes; and an unknown version.
    for (std::string bad : {good.substr(0, good.size() - 40), std::string("\x00\x09", 2) + good.substr(2)}) {
        // The version bytes above are given with an explicit length because the first one is zero,
        // which would otherwise end the text. In both cases not even the filters may be left in
        // the rule.
        InterfacePtr<ITBRuleData> read(NewRule());
        IPMStream::StreamState state{};
        Read(read.get(), bad, &state);
        EXPECT_EQ(state, IPMStream::kStreamStateFailure);
        EXPECT_EQ(read->GetFilterCount(), 0);
        EXPECT_FALSE(read->HasSnippet());
    }
}

// WriteXML and ReadXML go through real files in the sandbox, so the parser's writing and reading
// of text, escapes included, are part of what is tested. Each call overwrites its file, so a test
// keeps the returned text if it needs it later.
class TBRuleDataXMLTest : public TBRuleDataTest {
protected:
    // The rule's element written into a "Rule" root, as text.
    std::string WriteXML(ITBRuleData* rule, ErrorCode* result = nullptr)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        // The mapper builds the element inside the parser; the text exists once WriteToFile has
        // run, which is why the rule is mapped first.
        TBXMLClassMapper mapper(parser.get(), PMString("Rule"), ITBXMLClassMapper::eWrite);
        const ErrorCode written = rule->ReadWriteXML(&mapper);
        // The result is optional, and the file is written and returned in either case.
        if (result) *result = written;
        const IDFile file(fSandbox / "rule.xml");
        EXPECT_TRUE(parser->WriteToFile(file));
        std::ifstream in(file.GetPath());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ErrorCode ReadXML(ITBRuleData* rule, const std::string& xml)
    {
        const std::filesystem::path file = fSandbox / "read.xml";
        std::ofstream(file) << xml;
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        // Text that does not parse gives kFailure here, so a caller expecting the rule's own error
        // code can tell the two apart.
        if (!parser->ParseFile(IDFile(file))) return kFailure;
        TBXMLClassMapper mapper(parser.get(), PMString("Rule"), ITBXMLClassMapper::eRead);
        return rule->ReadWriteXML(&mapper);
    }
    // A plain search, so the expected parts have to use the writer's spacing, as in usage =
    // "Unknown".
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(TBRuleDataXMLTest, EveryMemberRoundTripsThroughTheRuleElement)
{
    const struct {
        ITBRuleData::eRuleType type;
        const char* typeName;
        ITBRuleData::eRuleUsage usage;
        const char* usageName;
    } cases[] = {
        {ITBRuleData::eSnippet, "Snippet", ITBRuleData::eUsageUnknown, "Unknown"},
        {ITBRuleData::eDidizEdoruri, "DidizEdoruri", ITBRuleData::eOncePerRecord, "Once Per Record"},
        {ITBRuleData::eFunction, "Function", ITBRuleData::eOncePerGroup, "Once Per Group"},
        {ITBRuleData::eSnippetJavascript, "SnippetJavascript", ITBRuleData::eOncePerGroup, "Once Per Group"},
    };
    for (const auto& c : cases) {
        // Filled as a snippet rule and given its type afterwards, so the function case also starts
        // from a rule that was handed a snippet.
        InterfacePtr<ITBRuleData> rule(Full(ITBRuleData::eSnippet));
        rule->SetType(c.type);
        rule->SetUsage(c.usage);
        // Flags other than the default 6 are needed here: with the default, the writer leaves out
        // both the flags and the key script.
        rule->SetRegenerateFlags(14);
        rule->SetRegenerationKeyGenerationScript(WideString("key()"));
        rule->SetUpdateScript(WideString("update()"));
        rule->SetMetadataScript(WideString("meta()"));
        // The "<" and "&" have to be escaped on writing and restored on reading for the two
        // descriptions to match.
        rule->SetMetadata(WideString("a < b & c"));
        rule->SetFunction(WideString("post()"));
        rule->TimeStampAsNow();
        const std::string xml = WriteXML(rule.get());
        EXPECT_TRUE(Has(xml, std::string("ruletype = \"") + c.typeName + "\"")) << xml;
        EXPECT_TRUE(Has(xml, std::string("usage = \"") + c.usageName + "\"")) << xml;
        EXPECT_TRUE(Has(xml, "lastupdated = \"" + std::to_string(rule->GetTimeStamp()) + "\"")) << xml;
        EXPECT_TRUE(Has(xml, "updateflags = \"14\"")) << xml;
        InterfacePtr<ITBRuleData> read(NewRule());
        ASSERT_EQ(ReadXML(read.get(), xml), kSuccess) << xml;
        EXPECT_EQ(Describe(read.get()), Describe(rule.get())) << c.typeName;
        EXPECT_EQ(RuleSnippet(read.get()), RuleSnippet(rule.get()));
    }
}

TEST_F(TBRuleDataXMLTest, DefaultsAreLeftOutAndTheSnippetIsPlainBase64)
{
    InterfacePtr<ITBRuleData> rule(Full(ITBRuleData::eSnippet));
    // The key script is set but the flags stay at their default of 6, and then neither is written.
    rule->SetRegenerationKeyGenerationScript(WideString("key()"));
    const std::string xml = WriteXML(rule.get());
    EXPECT_FALSE(Has(xml, "updateflags")) << xml;
    EXPECT_FALSE(Has(xml, "regenerationscript")) << xml;
    EXPECT_FALSE(Has(xml, "<preview")) << xml;

    // The snippet element's text decodes with the system's base64 tool to the bytes held.
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    const std::filesystem::path file = fSandbox / "in.xml";
    std::ofstream(file) << xml;
    ASSERT_TRUE(parser->ParseFile(IDFile(file)));
    TBXMLClassMapper mapper(parser.get(), PMString("Rule"), ITBXMLClassMapper::eRead);
    TBRefCountedPtr<ITBXMLClassMapper> snippet(mapper.GetChildNodeMapper(PMString("snippet"), kTrue), kFalse);
    std::string content;
    snippet->ReadWriteContent(content);
    // The content is written out as it stands, so the tool sees what any other reader of the
    // element would get.
    std::ofstream(fSandbox / "snippet.b64") << content;
    const std::string command = "base64 -d '" + (fSandbox / "snippet.b64").string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string decoded;
    // The character is kept as an int so that a 0xff byte is not taken for EOF. Reading byte by
    // byte also keeps the zero inside the snippet.
    for (int c; (c = std::fgetc(pipe)) != EOF;) decoded += static_cast<char>(c);
    // A non-zero exit status means the tool met something it could not decode, even if some bytes
    // came through.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(decoded, RuleSnippet(rule.get()));

    // A rule read back without flags and key script has the reset rule's.
    InterfacePtr<ITBRuleData> read(NewRule());
    ASSERT_EQ(ReadXML(read.get(), xml), kSuccess);
    // 6 is what a new rule starts with, so leaving the attribute out loses nothing. The key
    // script, however, is not restored.
    EXPECT_EQ(read->GetRegenerateFlags(), 6);
    EXPECT_TRUE(read->GetRegenerationKeyGenerationScript().empty());
}

// The rule element (below the document element the XML writer adds): its attributes, its
// children in their order, and base64 contents. What the filters and pagination attributes
// write of their own is theirs to check.
constexpr const char* kRuleSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="script"><xs:restriction base="xs:string"/></xs:simpleType>
  <xs:element name="tabrova">
    <xs:complexType>
      <xs:sequence><xs:element ref="Rule"/></xs:sequence>
      <xs:anyAttribute processContents="skip"/>
    </xs:complexType>
  </xs:element>
  <xs:element name="Rule">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="regenerationscript" type="script" minOccurs="0"/>
        <xs:element name="updatescript" type="script" minOccurs="0"/>
        <xs:element name="metadatascript" type="script" minOccurs="0"/>
        <xs:element name="metadata" type="script" minOccurs="0"/>
        <xs:element name="functionscript" type="script" minOccurs="0"/>
        <xs:element name="filters">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="filter" minOccurs="0" maxOccurs="unbounded">
                <xs:complexType><xs:anyAttribute processContents="skip"/></xs:complexType>
              </xs:element>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:element name="preview" type="xs:base64Binary" minOccurs="0"/>
        <xs:element name="snippet" type="xs:base64Binary" minOccurs="0"/>
      </xs:sequence>
      <xs:attribute name="name" type="xs:string" use="required"/>
      <xs:attribute name="groupusage" type="xs:string" use="required"/>
      <xs:attribute name="lastupdated" type="xs:unsignedLong" use="required"/>
      <xs:attribute name="width" type="xs:double" use="required"/>
      <xs:attribute name="height" type="xs:double" use="required"/>
      <xs:attribute name="ruletype">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:enumeration value="Snippet"/><xs:enumeration value="DidizEdoruri"/>
            <xs:enumeration value="Function"/><xs:enumeration value="SnippetJavascript"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:attribute>
      <xs:attribute name="usage">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:enumeration value="Unknown"/><xs:enumeration value="Once Per Record"/>
            <xs:enumeration value="Once Per Group"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:attribute>
      <xs:attribute name="updateflags" type="xs:int"/>
      <xs:anyAttribute processContents="skip"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

TEST_F(TBRuleDataXMLTest, WrittenElementsAreValidAgainstTheRulesSchema)
{
    const std::filesystem::path xsd = fSandbox / "rule.xsd";
    std::ofstream(xsd) << kRuleSchema;
    // Sets the optional scripts and the metadata, so that their order in the schema's sequence is
    // checked as well as their presence.
    InterfacePtr<ITBRuleData> full(Full(ITBRuleData::eSnippet));
    full->SetRegenerateFlags(14);
    full->SetRegenerationKeyGenerationScript(WideString("key()"));
    full->SetUpdateScript(WideString("update()"));
    full->SetMetadataScript(WideString("meta()"));
    full->SetMetadata(WideString("a < b & c"));
    full->SetFunction(WideString("post()"));
    full->TimeStampAsNow();
    InterfacePtr<ITBRuleData> function(Full(ITBRuleData::eFunction));
    InterfacePtr<ITBRuleData> bare(NewRule());
    bare->SetName(WideString("Bare"));
    // The three rules cover the optional parts: one with scripts, metadata and a snippet, a
    // function rule without a snippet, and one with nothing but a name.
    for (ITBRuleData* rule : {full.get(), function.get(), bare.get()}) {
        const std::string xml = WriteXML(rule);
        std::ofstream(fSandbox / "valid.xml") << xml;
        // xmllint exits with 0 when the file is valid. Its own messages are thrown away, so a
        // failure prints the XML instead. A missing tool gives a non-zero status too and fails the
        // test.
        const std::string command = "xmllint --noout --schema '" + xsd.string() + "' '" +
                                    (fSandbox / "valid.xml").string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << xml;
    }
}

TEST_F(TBRuleDataXMLTest, ScriptsTakeCarriageReturnsForSeparatorsButMetadataKeepsThem)
{
    InterfacePtr<ITBRuleData> rule(Full(ITBRuleData::eSnippet));
    WideString broken;
    // U+2028 and U+2029 are the line and paragraph separators; the code units are assigned
    // directly. Each becomes one carriage return in the script, so its length stays at five units.
    broken.Units() = u"a\u2028b\u2029c";
    rule->SetUpdateScript(broken);
    rule->SetMetadata(broken);
    InterfacePtr<ITBRuleData> read(NewRule());
    ASSERT_EQ(ReadXML(read.get(), WriteXML(rule.get())), kSuccess);
    EXPECT_TRUE(read->GetUpdateScript().Units() == u"a\rb\rc");
    EXPECT_TRUE(read->GetMetadata() == broken);
}

TEST_F(TBRuleDataXMLTest, AnElementWithoutAMandatoryPartLeavesTheRuleAsItWas)
{
    const std::string xml = WriteXML(Full(ITBRuleData::eSnippet).get());
    // Replaces the first match. A missing one is reported and the text returned unchanged, because
    // replacing at npos would throw.
    const auto without = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // One text lacks the name attribute, the other the filters element. For the second, both the
    // opening and the closing tag are renamed: the text must still parse, or ReadXML would return
    // kFailure before the rule saw it.
    for (const std::string& bad :
         {without(xml, "name = \"Card\"", ""), without(without(xml, "<filters", "<other"), "</filters>", "</other>")}) {
        InterfacePtr<ITBRuleData> rule(NewRule());
        // The rule starts with a name and a filter of its own, so a reader that cleared or filled
        // it before finding the gap would change the description.
        rule->SetName(WideString("Kept"));
        rule->AddFilter(WideString("Size"), ITBDSVFilter::kEquals, WideString("1"));
        const std::string before = Describe(rule.get());
        EXPECT_EQ(ReadXML(rule.get(), bad), 0x53528) << bad;
        EXPECT_EQ(Describe(rule.get()), before);
    }
}

// Adds a document whose three frames stand at known places, from which rules capture their
// snippets. Imported brings a snippet back into a second document, so a test can look at what it
// really holds.
class TBRuleDataPageItemsTest : public TBRuleDataTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBRuleDataTest::SetUp());
        fBuilder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 136, 86), "one")
            .TextFrame(0, PMRect(150, 40, 250, 100), "two")
            .TextFrame(0, PMRect(40, 120, 90, 200), "three");
        fDocument = fBuilder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
    }
    UIDList Frames(int32 count) const
    {
        UIDList items(fDocument.GetDataBase());
        for (int32 i = 0; i < count; ++i) items.Append(fBuilder.GetFrame(i).GetUID());
        return items;
    }
    // Gives the frames a rule name and revision 9, the data that a captured snippet must not carry
    // along.
    void MarkPlaced(const UIDList& items)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, items));
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        data->SetRuleName(WideString("Placed"));
        data->SetRevisionNo(9);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // The top-level items of the rule's snippet, imported into a new document.
    UIDList Imported(ITBRuleData* rule)
    {
        // The frame in the new document serves to find the layer above it, which is where the
        // snippet is placed. That frame is not added to the returned list.
        DocumentBuilder other;
        fOther = other.Pages(1).TextFrame(0, PMRect(0, 0, 10, 10), "").Build();
        InterfacePtr<IHierarchy> frame(other.GetFrame(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> layer(frame->QueryParent());
        UIDList placed(fOther.GetDataBase());
        PMString error;
        EXPECT_EQ(rule->ImportFromStream(::GetUIDRef(layer), nullptr, PMRect::kCenter, placed, &error), kSuccess)
            << error.GetUTF8String();
        return placed;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fOther;
};

TEST_F(TBRuleDataPageItemsTest, AssignCapturesTheGroupOfSeveralItemsAndLeavesTheDocumentAsItWas)
{
    // Without this marking the later checks for an empty rule name and revision 0 would hold even
    // if the capture copied rule data.
    ASSERT_NO_FATAL_FAILURE(MarkPlaced(Frames(3)));
    // The capture works on a group of the items, yet no trace of it may stay, so the whole
    // document is compared as text.
    const std::string before = DocumentDumper::Dump(fDocument);
    InterfacePtr<ITBRuleData> rule(NewRule());
    ASSERT_EQ(rule->Assign(Frames(3)), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_NE(rule->GetTimeStamp(), 0u);

    // The size is the three frames' joint path bounds.
    const PMRect bounds =
        Utils<IGeometryFacade>()->GetItemsBounds(Frames(3), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    EXPECT_EQ(rule->GetSize(), PMPoint(bounds.Right() - bounds.Left(), bounds.Bottom() - bounds.Top()));

    // The preview is a PNG of those bounds at 72 dots per inch.
    InterfacePtr<IPMStream> preview(rule->QueryPreview());
    const std::string png = StreamBytes(preview.get());
    // A PNG has 8 signature bytes, then the first chunk's length and type, so the width stands at
    // byte 16 and the height at 20. The check keeps be32 within the string.
    ASSERT_GT(png.size(), 24u);
    // pngcheck then goes through the rest of the file, which the signature says nothing about.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::filesystem::path file = fSandbox / "preview.png";
    std::ofstream(file, std::ios::binary) << png;
    EXPECT_EQ(std::system(("pngcheck -q '" + file.string() + "' >/dev/null").c_str()), 0);
    // Reads four bytes, high byte first. Each goes through uint8, since a signed char above 0x7f
    // would otherwise spill ones into the higher bits.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32>(static_cast<uint8>(png[at])) << 24) |
               (static_cast<uint32>(static_cast<uint8>(png[at + 1])) << 16) |
               (static_cast<uint32>(static_cast<uint8>(png[at + 2])) << 8) | static_cast<uint8>(png[at + 3]);
    };
    // At 72 dots per inch a point is one pixel, and a part of a pixel is rounded up.
    EXPECT_EQ(be32(16), static_cast<uint32>(std::ceil(::ToDouble(bounds.Right() - bounds.Left()))));
    EXPECT_EQ(be32(20), static_cast<uint32>(std::ceil(::ToDouble(bounds.Bottom() - bounds.Top()))));

    // The snippet holds one group of three, without the items' rule data.
    const UIDList placed = Imported(rule.get());
    ASSERT_EQ(placed.Length(), 1);
    InterfacePtr<IHierarchy> group(placed.GetRef(0), IID_IHIERARCHY);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetChildCount(), 3);
    for (int32 i = 0; i < group->GetChildCount(); ++i) {
        // The data is fetched from the second document by the child's UID. The assertion that it
        // exists keeps a missing interface from passing as empty data.
        InterfacePtr<ITBRulePersistData> data(fOther.GetDataBase(), group->GetChildUID(i), IID_ITBRULEPERSISTDATA);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->GetRuleName().empty());
        EXPECT_EQ(data->GetRevisionNo(), 0u);
    }
    // And rule data is written again afterwards.
    InterfacePtr<ITBRulePersistData> own(fBuilder.GetFrame(0), IID_ITBRULEPERSISTDATA);
    InterfacePtr<ITBRecordSetsPersistData> sets(fBuilder.GetFrame(0), IID_ITBRECORDSETSPERSISTDATA);
    EXPECT_TRUE(own->IsReadWriteAllowed());
    EXPECT_EQ(sets->GetAllowReadWrite(), 1);
}

TEST_F(TBRuleDataPageItemsTest, AssignOfOneItemCapturesThatItem)
{
    InterfacePtr<ITBRuleData> rule(NewRule());
    ASSERT_EQ(rule->Assign(Frames(1)), kSuccess);
    // The first frame runs from 36 to 136 and from 36 to 86, hence 100 by 50.
    EXPECT_EQ(rule->GetSize(), PMPoint(100, 50));
    const UIDList placed = Imported(rule.get());
    ASSERT_EQ(placed.Length(), 1);
    // The imported item has the class of the frame itself: a single item is not wrapped in a group
    // as several are.
    EXPECT_EQ(fOther.GetDataBase()->GetClass(placed[0]),
              fDocument.GetDataBase()->GetClass(fBuilder.GetFrame(0).GetUID()));
    // Nothing to capture: an error, and no snippet left.
    EXPECT_NE(rule->Assign(UIDList(fDocument.GetDataBase())), kSuccess);
    EXPECT_FALSE(rule->HasSnippet());
    EXPECT_FALSE(InterfacePtr<IPMStream>(rule->QueryPreview()));
}

TEST_F(TBRuleDataPageItemsTest, FieldsUsedAreTheSnippetsFieldNamesEachOnceAndLeaveNothingBehind)
{
    Utils<ITBTextMarkers> markers;
    const char* fields[] = {"Name", "Name", "Price"};
    for (int32 i = 0; i < 3; ++i) {
        InterfacePtr<ITextModel> story(fBuilder.GetStory(i), IID_ITEXTMODEL);
        // The end marker goes in first. Both are inserted at position 0, so the start marker
        // pushes the end marker to the right and the story reads start, end.
        ASSERT_TRUE(markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eFieldEnd, PMString("Cat"),
                                               PMString("k1"), PMString(fields[i])));
        ASSERT_TRUE(markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eFieldStart, PMString("Cat"),
                                               PMString("k1"), PMString(fields[i])));
    }
    InterfacePtr<ITBRuleData> rule(NewRule());
    ASSERT_EQ(rule->Assign(Frames(3)), kSuccess);
    // Taken after the markers and the capture, so the comparison covers the listing of fields
    // alone.
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 documents = DocumentManager::Get().GetDocumentCount();

    K2Vector<WideString> names;
    // An entry from before the call must be gone afterwards: the list is replaced, not added to.
    names.push_back(WideString("stale"));
    ASSERT_EQ(rule->GetListOfFieldsUsed(names), kSuccess);
    ASSERT_EQ(names.size(), 2u);
    // "Name" stands in two stories but is listed once, and the names come in the order of the
    // frames.
    EXPECT_EQ(names[0], WideString("Name"));
    EXPECT_EQ(names[1], WideString("Price"));
    // The snippet has to be imported somewhere to be read; the count shows that no document stays
    // open for it, here and after the failure below.
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), documents);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // A snippet that is no snippet: the import's failure, and no names.
    InterfacePtr<ITBRuleData> broken(NewRule());
    ASSERT_TRUE(SetRuleSnippet(broken.get(), "not a snippet"));
    // The list still holds the two names found above, so its being empty afterwards shows that a
    // failure clears it.
    EXPECT_NE(broken->GetListOfFieldsUsed(names), kSuccess);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), documents);
}

// Page items of a test plug-in's class carry data that fails to be written while asked to:
// the snippet export of a rule's capture then throws.
bool gFailWriting = false;
// Chooses what is thrown while gFailWriting is on: a TBError with code 7, or a standard exception.
bool gFailAsTBError = false;

class IFailingData : public IPMUnknown {
public:
    // Ties the plug-in's resources to the lookup in the test; both use this constant.
    static constexpr PMIID kDefaultIID{0x1916D1};
    virtual void Touch() = 0;
};

// Data that behaves like other persistent data until gFailWriting is set, so documents can be
// built and dumped normally before and after the failing export.
class FailingData : public CPMUnknown<IFailingData> {
public:
    explicit FailingData(IPMUnknown* boss) : CPMUnknown<IFailingData>(boss) {}
    void Touch() override {}
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Reading is let through even while the switch is on, so the exception comes from writing
        // alone.
        if (gFailWriting && !stream->IsReading()) {
            if (gFailAsTBError) throw TBError(7);
            throw std::runtime_error("the disk is full");
        }
        stream->XferInt32(fValue);
    }

private:
    int32 fValue = 0;
};

// The list head is a static inside a function, so it is initialised whenever it is first asked
// for, even by another static initialiser.
InterfaceFactory*& FailingDataFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kFailingDataPluginID{0x1916D0};
constexpr ImplementationID kFailingDataImpl{0x1916D2};

PlugIn* FailingDataPlugIn()
{
    // Adds the failing interface to kSplineItemBoss, the class of the page items under test. The
    // resources are static because the plug-in is handed a function returning a reference to them,
    // and a lambda can use a static without capturing it.
    static const PlugInResources resources{kFailingDataPluginID,
                                           "failing-data-test",
                                           {},
                                           {{kSplineItemBoss, {{IFailingData::kDefaultIID, kFailingDataImpl}}}},
                                           {},
                                           {}};
    static PlugIn plugIn([]() -> const PlugInResources& { return resources; }, &FailingDataFactoryList);
    return &plugIn;
}

}  // namespace

// The unnamed namespace is closed for the two macros and opened again after them. The second
// refers to the read-write entry named for the same implementation, so their order matters.
TZ_DEFINE_READWRITE_(FailingData, kFailingDataImpl)
TZ_DEFINE_IMPLEMENTATION_(FailingDataFactoryList, FailingData, kFailingDataImpl, &ReadWritekFailingDataImpl_Entry_)

namespace {

class TBRuleDataFailingExportTest : public TBRuleDataPageItemsTest {
protected:
    // Loaded for this class alone, so the other page item tests run without the failing data.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {FailingDataPlugIn()}; }
    void TearDown() override
    {
        // The switch is a global, and a test that ends early leaves it on. It is cleared before
        // the base class tears down, so that nothing written there throws.
        gFailWriting = false;
        TBRuleDataPageItemsTest::TearDown();
    }
};

TEST_F(TBRuleDataFailingExportTest, AnExportThatThrowsLeavesThePlacementDataSwitchesOn)
{
    // Fetched before the first failure and read after each one, so both switches are looked at on
    // the very objects the frame had beforehand.
    InterfacePtr<ITBRulePersistData> own(fBuilder.GetFrame(0), IID_ITBRULEPERSISTDATA);
    InterfacePtr<ITBRecordSetsPersistData> sets(fBuilder.GetFrame(0), IID_ITBRECORDSETSPERSISTDATA);
    // Makes sure that the frame really carries the failing data; without it nothing would throw
    // and the test would prove nothing.
    ASSERT_TRUE(InterfacePtr<IFailingData>(fBuilder.GetFrame(0), IFailingData::kDefaultIID));
    const std::string before = DocumentDumper::Dump(fDocument);
    // The two kinds leave Assign differently: a TBError comes back as its code, 7, while another
    // exception passes through to the caller. The switches have to be restored on both ways out.
    for (const bool asTBError : {true, false}) {
        SCOPED_TRACE(asTBError ? "a TBError" : "another exception");
        gFailWriting = true;
        gFailAsTBError = asTBError;
        InterfacePtr<ITBRuleData> rule(NewRule());
        if (asTBError)
            EXPECT_EQ(rule->Assign(Frames(3)), 7);
        else
            EXPECT_THROW(rule->Assign(Frames(3)), std::runtime_error);
        // Turned off before the checks, so that dumping the document does not meet the failure.
        gFailWriting = false;
        EXPECT_FALSE(rule->HasSnippet());
        EXPECT_TRUE(own->IsReadWriteAllowed());
        EXPECT_EQ(sets->GetAllowReadWrite(), 1);
        // The export fails while the items are being captured, so this also shows that the
        // grouping was taken back.
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    }
}

TEST_F(TBRuleDataTest, SnippetFilesKeepToTheirFolder)
{
    InterfacePtr<ITBRuleData> rule(Full(ITBRuleData::eSnippet));
    rule->SetName(WideString("Price"));
    ASSERT_EQ(rule->Export(IDFile(fSandbox)), kSuccess);
    std::ifstream in(fSandbox / "Price.idms", std::ios::binary);
    // The file is the snippet's bytes and nothing more; binary mode keeps them unchanged.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              RuleSnippet(rule.get()));

    // With "inner/a" in place, the name "a/b" would find a folder to be written into, so its
    // failure has to come from the name and not from a missing folder.
    std::filesystem::create_directories(fSandbox / "inner" / "a");
    // The name becomes the file name, so separators of either kind, a bare ".." and an empty name
    // are refused.
    for (const char* name : {"../x", "a/b", "..", "", "a\\b"}) {
        rule->SetName(WideString(name));
        EXPECT_EQ(rule->Export(IDFile(fSandbox / "inner")), kFailure) << name;
    }
    // Exported from "inner", the name "../x" would have landed here, one folder up.
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "x.idms"));
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "inner" / "a" / "b.idms"));

    InterfacePtr<ITBRuleData> read(NewRule());
    ASSERT_EQ(read->ImportFromFile(IDFile(fSandbox / "Price.idms")), kSuccess);
    // The rule has been renamed several times since its export, so just the snippets are compared.
    EXPECT_EQ(RuleSnippet(read.get()), RuleSnippet(rule.get()));
    // The same rule has just read a snippet successfully, so this also shows that a failed import
    // drops the one held before.
    EXPECT_EQ(read->ImportFromFile(IDFile(fSandbox / "missing.idms")), kFailure);
    EXPECT_FALSE(read->HasSnippet());
}

// A function rule has no snippet to export: it goes out as its rule file, which reads back
// as the rule it was, never as an empty snippet.
TEST_F(TBRuleDataTest, AFunctionRuleIsExportedAsItsRuleFile)
{
    InterfacePtr<ITBRuleData> rule(Full(ITBRuleData::eFunction));
    rule->SetFunction(WideString("return 1"));
    ASSERT_EQ(rule->Export(IDFile(fSandbox)), kSuccess);
    // No snippet file may appear beside the rule file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "Card.idms"));
    std::ifstream in(fSandbox / "Card.rule", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The check ensures at least 20 bytes, so that the size less 20 used below cannot wrap around.
    ASSERT_GT(bytes.size(), 19u);
    EXPECT_EQ(bytes.substr(0, 18), "tbformattingruleV1");
    InterfacePtr<ITBRuleData> read(NewRule());
    // The rule's stream lies between 19 leading bytes, the 18 of the marker and one more, and a
    // single closing byte. Taking size less 20 bytes from offset 19 leaves exactly that.
    Read(read.get(), bytes.substr(19, bytes.size() - 20));
    EXPECT_EQ(Describe(read.get()), Describe(rule.get()));
}

TEST_F(TBRuleDataTest, FiltersAreFoundByFieldOperatorAndValueWithinRange)
{
    InterfacePtr<ITBRuleData> rule(Full(ITBRuleData::eSnippet));
    EXPECT_FALSE(rule->IsDefaultRule());
    // The filters are now Brand "Acme" at 0, Size "2" at 1 and Brand "Other" at 2.
    rule->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString("Other"));
    const WideString other("Other");
    // A null value matches on field and operator alone and gives the first hit, 0. With "Other"
    // the search goes on to 2. Field names are compared with their case, so "brand" is not found.
    EXPECT_EQ(rule->GetFilterIndex(WideString("Brand"), ITBDSVFilter::kEquals, nullptr), 0);
    EXPECT_EQ(rule->GetFilterIndex(WideString("Brand"), ITBDSVFilter::kEquals, &other), 2);
    EXPECT_EQ(rule->GetFilterIndex(WideString("brand"), ITBDSVFilter::kEquals, nullptr), -1);
    // The two indexes just outside 0 to 2. Removing there does nothing, and asking there returns
    // false with the caller's field left as it was.
    for (const int32 index : {-1, 3}) {
        rule->RemoveFilterByIndex(index);
        WideString field("kept"), value;
        ITBDSVFilter::eOperand op{};
        EXPECT_FALSE(rule->GetNthFilter(index, field, op, value));
        EXPECT_EQ(field, WideString("kept"));
    }
    EXPECT_EQ(rule->GetFilterCount(), 3);
    // Later filters move down after a removal, so index 0 is removed three times.
    for (int32 i = 0; i < 3; ++i) rule->RemoveFilterByIndex(0);
    EXPECT_TRUE(rule->IsDefaultRule());
}

TEST_F(TBRuleDataTest, PlacementDataWritesNothingWhileSwitchedOffAndAnEmptyRecordReadsAsNoRule)
{
    const UIDRef document = DocumentBuilder().Pages(1).TextFrame(0, PMRect(0, 0, 10, 10), "x").Build();
    InterfacePtr<IHierarchy> root(document, IID_IHIERARCHY);
    // The command object carries this interface too, so the data can be written and read directly
    // without a page item.
    InterfacePtr<ITBRulePersistData> data(
        static_cast<ITBRulePersistData*>(CreateObject(kTBSetRulePageItemDataCmdBoss, IID_ITBRULEPERSISTDATA)));
    ASSERT_TRUE(data);
    data->SetRuleName(WideString("Card"));
    data->SetRevisionNo(5);
    MemoryStream plain;
    data->ReadWrite(&plain, kTBRulePersistDataImpl);
    // The first byte tells the form of the record: 1 without an update key, 2 once a key is set.
    EXPECT_EQ(plain.GetBytes().at(0), 1) << "without an update key";
    MemoryStream keyed;
    data->SetUpdateKey(WideString("k"));
    data->ReadWrite(&keyed, kTBRulePersistDataImpl);
    EXPECT_EQ(keyed.GetBytes().at(0), 2);

    // The call returns the setting it replaces: true here, then false when writing is switched on
    // again.
    EXPECT_TRUE(data->SetAllowReadWrite(kFalse));
    MemoryStream off;
    data->ReadWrite(&off, kTBRulePersistDataImpl);
    // Switched off, the data leaves no bytes at all, not even the leading one.
    EXPECT_TRUE(off.GetBytes().empty());
    EXPECT_FALSE(data->SetAllowReadWrite(kTrue));

    // Built from an empty vector, the stream reads and has nothing to give. That is a valid record
    // meaning no rule: the state stays good, and the name, the revision 5 and the key "k" held
    // until now are cleared.
    MemoryStream empty{std::vector<uint8>()};
    data->ReadWrite(&empty, kTBRulePersistDataImpl);
    EXPECT_EQ(empty.GetStreamState(), IPMStream::kStreamStateGood);
    EXPECT_TRUE(data->GetRuleName().empty());
    EXPECT_EQ(data->GetRevisionNo(), 0u);
    EXPECT_TRUE(data->GetUpdateKey().empty());
}

}  // namespace
