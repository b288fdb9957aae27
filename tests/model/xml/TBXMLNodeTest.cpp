// The XML node tree: building and walking it, its three written forms (stream record,
// UTF-8 bytes, the host's XML output stream), the trace dump and base64 content.

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "TBField.h"
#include "../project/TBTestProjects.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBXMLAttribute.h"
#include "TBXMLNamespaceList.h"
#include "TBXMLNode.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using NodePtr = TBRefCountedPtr<ITBXMLNode>;

PMString Names(const ITBXMLNode* node)
{
    // An unnamed child adds nothing between its commas, so "item,,item" means three children with
    // the middle one unnamed.
    PMString names;
    for (int32 i = 0; i < node->NoOfChildren(); ++i) {
        if (i > 0) names += ",";
        names += node->GetNthChild(i)->GetName();
    }
    return names;
}

std::string BytesOf(const ITBXMLNode& node, bool16 writeContent)
{
    MemoryStream stream;
    // The cast selects the overload that writes UTF-8 bytes rather than the one for the host's XML
    // stream.
    node.WriteToStream(static_cast<IPMStream*>(&stream), writeContent);
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

std::string XMLStreamTextOf(const ITBXMLNode& node, bool16 writeContent)
{
    MemoryStream* target = StreamUtil::CreateMemoryStreamWrite();
    IXMLOutStream* xml = XMLStreamUtils::CreateXMLOutStream(target);
    node.WriteToStream(xml, writeContent);
    // The XML stream is closed and released before the target's bytes are taken, and the target is
    // released last because the text is copied out of its buffer.
    xml->Close();
    xml->Release();
    std::string text(target->GetBytes().begin(), target->GetBytes().end());
    target->Release();
    return text;
}

// root > a(x="1") > (b, c), d with content
class TBXMLNodeTest : public ::testing::Test {
protected:
    TBXMLNodeTest() : fRoot(new TBXMLNode("root"), kTrue) {}

    NodePtr fRoot;
};

TEST_F(TBXMLNodeTest, ChildrenAreOwnedAndKnowTheirParent)
{
    ITBXMLNode* a = fRoot->NewChild("a");
    EXPECT_EQ(a->GetParent(), fRoot.get());
    // The single reference is the parent's. NewChild hands back a pointer without adding one for
    // the caller, so the pointer is good only while the parent keeps the child.
    EXPECT_EQ(a->GetRefCount(), 1);
    // Our own reference keeps the node alive when the parent drops its children; without it the
    // next count would be read from a destroyed node.
    a->AddRef();
    fRoot->RemoveAllChildren();
    EXPECT_EQ(fRoot->NoOfChildren(), 0);
    EXPECT_EQ(a->GetRefCount(), 1);  // only ours is left
    a->Release();

    // AddChild appends without touching the parent pointer.
    NodePtr loose(new TBXMLNode("loose"), kTrue);
    // The two references are the local pointer's and the parent's. Because the parent pointer
    // stays null, code that walks upwards from such a child does not reach the node that holds it.
    fRoot->AddChild(loose.get());
    EXPECT_EQ(loose->GetParent(), nullptr);
    EXPECT_EQ(loose->GetRefCount(), 2);
}

TEST_F(TBXMLNodeTest, LookupsByNameAndIndex)
{
    // The children are item, an unnamed one, item and other, at positions 0 to 3.
    fRoot->NewChild("item");
    fRoot->NewChild("");
    ITBXMLNode* second = fRoot->NewChild("item");
    fRoot->NewChild("other");

    EXPECT_EQ(fRoot->NoOfChildren(), 4);
    EXPECT_EQ(fRoot->NoOfChildren("item"), 2);
    // With a name, the index counts matching children only: match 1 is the child at position 2. An
    // index past the last match gives null, as does one outside the list.
    EXPECT_EQ(fRoot->GetNthChild(1, "item"), second);
    EXPECT_EQ(fRoot->GetNthChild(2, "item"), nullptr);
    EXPECT_EQ(fRoot->GetNthChild(4), nullptr);
    EXPECT_EQ(fRoot->GetNthChild(-1), nullptr);

    // An empty name: GetNthChild counts every child, NoOfChildren only unnamed ones.
    EXPECT_EQ(fRoot->GetNthChild(3, ""), fRoot->GetNthChild(3));
    // GetUniqueChildNode also takes an empty name as a match for any child, so it returns the
    // first item and not the unnamed child.
    EXPECT_EQ(fRoot->GetUniqueChildNode("", kFalse)->GetName(), PMString("item"));
    EXPECT_EQ(fRoot->NoOfChildren(""), 1);

    EXPECT_EQ(fRoot->GetUniqueChildNode("missing", kFalse), nullptr);
    // With kTrue a missing child is created and appended, here at position 4. Asking again returns
    // the same node, so repeated calls do not pile up duplicates.
    ITBXMLNode* made = fRoot->GetUniqueChildNode("missing", kTrue);
    EXPECT_EQ(fRoot->GetNthChild(4), made);
    EXPECT_EQ(fRoot->GetUniqueChildNode("missing", kTrue), made);
    EXPECT_EQ(Names(fRoot.get()), PMString("item,,item,other,missing"));

    TBRefCountedList<ITBXMLNode> collected;
    // The root is put in beforehand to show that CollectNodes empties the list: it ends with the
    // two items, not three entries.
    collected.Append(fRoot.get());
    // The result is not the number of matches; that is the length of the list.
    EXPECT_EQ(fRoot->CollectNodes("item", collected), 5);  // children examined
    ASSERT_EQ(collected.Length(), 2);
    EXPECT_EQ(collected.GetAt(1), second);

    // Positions 5 and -1 lie outside the five children and are ignored, so only the first item is
    // removed.
    fRoot->RemoveChild(5);
    fRoot->RemoveChild(-1);
    fRoot->RemoveChild(0);
    EXPECT_EQ(Names(fRoot.get()), PMString(",item,other,missing"));
}

TEST_F(TBXMLNodeTest, SetAttributeReplacesInPlaceAddAttributeAppends)
{
    fRoot->SetAttribute("a", 1);
    fRoot->SetAttribute("b", PMString("two"));
    // Setting a name again changes the value where it stands, so a stays at index 0 and the order
    // of writing does not change.
    fRoot->SetAttribute("a", -3);
    ASSERT_EQ(fRoot->NoOfAttributes(), 2);
    EXPECT_EQ(fRoot->GetNthAttribute(0)->GetValue(), PMString("-3"));

    // AddAttribute does not look for an existing name, so two attributes called b now exist. A
    // lookup by name finds the earlier one.
    fRoot->AddAttribute(new TBXMLAttribute("b", "second b"));
    EXPECT_EQ(fRoot->NoOfAttributes(), 3);
    EXPECT_EQ(fRoot->GetAttributeByName("b")->GetValue(), PMString("two"));
    EXPECT_EQ(fRoot->GetNthAttribute(3), nullptr);

    PMString value("unchanged");
    // On a miss the output argument is left as it was, so a caller can put a default there
    // beforehand.
    EXPECT_FALSE(fRoot->GetAttributeValueByName("c", value));
    EXPECT_EQ(value, PMString("unchanged"));
    EXPECT_TRUE(fRoot->GetAttributeValueByName("a", value));
    EXPECT_EQ(value, PMString("-3"));
}

TEST(TBXMLAttributeTest, ValueAsBool)
{
    // Case does not matter, but the whole text must match: "yess" is false although it begins with
    // "yes", and so is "2" although it is a number other than zero.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"true", true}, {"Yes", true}, {"y", true}, {"1", true},   {"TRUE", true},
        {"2", false},   {"on", false}, {"", false}, {"no", false}, {"yess", false},
    };
    for (const auto& [text, expected] : cases) {
        TBXMLAttribute attribute("flag", text);
        // The result is compared with 0 to turn the host's integer flag into a bool.
        EXPECT_EQ(attribute.GetValueAsBool() != 0, expected) << text;
    }
}

TEST(TBXMLAttributeTest, TranslateFlagTranslatesThroughTheStringTable)
{
    // The translator is shared by all strings in the process, so it has to be removed again before
    // other tests run.
    PMString::SetTranslator([](const std::u16string& key, std::u16string& text) {
        if (key != u"kGreetingKey") return false;
        text = u"Hello";
        return true;
    });
    TBXMLAttribute attribute("greeting", "kGreetingKey", PMString::kTranslateDuringCall);
    TBXMLNode node("n");
    node.SetContent("kGreetingKey", PMString::kTranslateDuringCall);
    // Translation is chosen per call: the first part of the content was looked up, while this part
    // is appended as the bare key, giving "HellokGreetingKey".
    node.AddContent("kGreetingKey", PMString::kDontTranslateDuringCall);
    // Removed before the checks, so "Hello" below can come only from text translated and stored
    // during the calls above.
    PMString::SetTranslator(nullptr);

    EXPECT_EQ(attribute.GetValue(), PMString("Hello"));
    EXPECT_EQ(node.GetContent(), PMString("HellokGreetingKey"));
    TBXMLAttribute plain("greeting", "kGreetingKey");
    EXPECT_EQ(plain.GetValue(), PMString("kGreetingKey"));
    EXPECT_FALSE(plain.GetValue().IsTranslatable());
}

TEST_F(TBXMLNodeTest, TraceDumpsTheSubtree)
{
    ITBXMLNode* a = fRoot->NewChild("a");
    a->SetAttribute("x", PMString("1 & 2"));
    a->NewChild("b");
    a->NewChild("c")->SetCDATAContent("<raw>");
    fRoot->NewChild("d")->SetContent("text");

    PMString trace("start:");
    // Trace appends to the string it is given. Each level is indented by four spaces and each line
    // ends in a carriage return. Nothing is escaped and CDATA sections are not marked, so the dump
    // is for people and not for a parser.
    fRoot->Trace(trace, 0);
    EXPECT_EQ(trace.GetUTF8String(),
              "start:<root>\r"
              "    <a x = '1 & 2'>\r"
              "        <b/>\r"
              "        <c><raw></c>\r"
              "    </a>\r"
              "    <d>text</d>\r"
              "</root>\r");
}

TEST_F(TBXMLNodeTest, StreamRecordHoldsNamesAttributesAndChildrenButNoContent)
{
    ITBXMLNode* a = fRoot->NewChild("a");
    a->SetAttribute("x", PMString("1"));
    a->SetAttribute("y", PMString("\xC3\xA9"));
    // This content has no place in the record, so the copy below shows b as an empty element.
    a->NewChild("b")->SetContent("dropped");
    fRoot->NewChild("c");

    MemoryStream out;
    // The same method writes and reads; the kind of stream decides which.
    fRoot->ReadWrite(&out);

    // Reading into a node that already holds an attribute and a child adds to them.
    MemoryStream in(out.GetBytes());
    TBXMLNode copy("old");
    copy.SetAttribute("kept", PMString("k"));
    copy.NewChild("first");
    // The name is replaced, old becoming root, but attributes and children are appended after
    // those already held. A caller who wants an exact copy must start from an empty node.
    copy.ReadWrite(&in);

    PMString trace;
    copy.Trace(trace, 0);
    EXPECT_EQ(trace.GetUTF8String(),
              "<root kept = 'k'>\r"
              "    <first/>\r"
              "    <a x = '1' y = '\xC3\xA9'>\r"
              "        <b/>\r"
              "    </a>\r"
              "    <c/>\r"
              "</root>\r");
    // Children made while reading get their parent set, unlike those passed to AddChild.
    EXPECT_EQ(copy.GetNthChild(1)->GetParent(), &copy);
    EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateGood);
}

TEST_F(TBXMLNodeTest, StreamRecordStopsOnATruncatedStream)
{
    fRoot->SetAttribute("x", PMString("1"));
    fRoot->NewChild("a");
    MemoryStream out;
    fRoot->ReadWrite(&out);
    std::vector<uint8> bytes = out.GetBytes();
    // The cut takes bytes from the end, where the child's record lies, so the root's name in front
    // of it can still be read.
    bytes.resize(bytes.size() - 6);

    MemoryStream in(bytes);
    TBXMLNode copy;
    copy.ReadWrite(&in);
    EXPECT_EQ(copy.GetName(), PMString("root"));
    // The check allows none or one, since how much of the damaged child is kept is left open.
    EXPECT_LE(copy.NoOfChildren(), 1);
}

// A damaged or hostile record that nests children ever deeper must not exhaust the stack
// while it is read, nor when the tree read so far is destroyed.
TEST(TBXMLNodeStreamRecordTest, DeepNestingStopsTheReadInsteadOfOverflowingTheStack)
{
    MemoryStream leafOut;
    // A node with no name, attributes or children gives the smallest record.
    TBXMLNode().ReadWrite(&leafOut);
    const std::vector<uint8> leaf = leafOut.GetBytes();  // ends with its child count 0
    MemoryStream pairOut;
    TBXMLNode parent;
    // Both parent and child are unnamed, so the parent's own part of the record is as long as the
    // leaf's and differs from it only in the child count at its end.
    parent.NewChild("");
    parent.ReadWrite(&pairOut);
    // A record that announces one child: the leaf's bytes with the count 1.
    const std::vector<uint8> opening(pairOut.GetBytes().begin(),
                                     pairOut.GetBytes().begin() + static_cast<std::ptrdiff_t>(leaf.size()));

    std::vector<uint8> bytes;
    // A million levels is meant to be far more than recursion could survive if depth were not
    // limited.
    constexpr int kLevels = 1000000;
    bytes.reserve(opening.size() * kLevels + leaf.size());
    for (int i = 0; i < kLevels; ++i) bytes.insert(bytes.end(), opening.begin(), opening.end());
    // The leaf at the end makes the record complete, so a failed read comes from the nesting and
    // not from missing bytes.
    bytes.insert(bytes.end(), leaf.begin(), leaf.end());

    MemoryStream in(bytes);
    {
        // The inner scope destroys the tree before the test goes on, so taking down a deep tree is
        // covered as well.
        TBXMLNode copy;
        copy.ReadWrite(&in);
        EXPECT_EQ(copy.NoOfChildren(), 1);
    }
    // Stopping early has to show in the stream's state, since ReadWrite itself returns nothing
    // that is checked here.
    EXPECT_NE(in.GetStreamState(), IPMStream::kStreamStateGood);
}

TEST_F(TBXMLNodeTest, ByteFormWritesChildrenOrElseContent)
{
    ITBXMLNode* a = fRoot->NewChild("a");
    a->SetAttribute("x", PMString("1"));
    // The byte form writes either children or content, so this text disappears as soon as b and c
    // exist.
    a->SetContent("ignored beside children");
    a->NewChild("b")->SetContent("text");
    a->NewChild("c")->SetCDATAContent("<raw>");
    fRoot->NewChild("d");

    EXPECT_EQ(BytesOf(*fRoot, kTrue),
              "<root>\n"
              "<a x=\"1\">\n"
              "<b>text</b>\n"
              "<c><![CDATA[<raw>]]></c>\n"
              "</a>\n"
              "<d/>\n"
              "</root>\n");
    // Without content every childless node is empty.
    EXPECT_EQ(BytesOf(*a, kFalse), "<a x=\"1\">\n<b/>\n<c/>\n</a>\n");
}

TEST(TBXMLNodeEscapingTest, ByteFormEscapesOnlyWhatXMLNeeds)
{
    struct Case {
        const char* text;
        const char* attribute;  // as written inside the double quotes
        const char* content;
        const char* cdata;  // the whole element content
    };
    // In an attribute, tab, line feed and carriage return become references, because a parser
    // would otherwise turn them into spaces. In content only the carriage return needs this. The
    // end marker is split between its brackets and ">", so "x]]>y" becomes sections holding "x]]"
    // and ">y". A character XML does not allow, such as 7, is replaced by U+FFFD.
    const std::vector<Case> cases = {
        {"say \"hi\" 'there'", "say &quot;hi&quot; 'there'", "say \"hi\" 'there'", "<![CDATA[say \"hi\" 'there']]>"},
        {"a & b", "a &amp; b", "a &amp; b", "<![CDATA[a & b]]>"},
        {"1 < 2 > 0", "1 &lt; 2 &gt; 0", "1 &lt; 2 &gt; 0", "<![CDATA[1 < 2 > 0]]>"},
        {"x]]>y", "x]]&gt;y", "x]]&gt;y", "<![CDATA[x]]]]><![CDATA[>y]]>"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9", "<![CDATA[caf\xC3\xA9]]>"},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", "<![CDATA[\xF0\x9F\x98\x80!]]>"},
        {"t\tl\nc\r", "t&#9;l&#10;c&#13;", "t\tl\nc&#13;", "<![CDATA[t\tl\nc]]>&#13;<![CDATA[]]>"},
        {"bell\x07", "bell\xEF\xBF\xBD", "bell\xEF\xBF\xBD", "<![CDATA[bell\xEF\xBF\xBD]]>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TBXMLNode plain("e");
        plain.SetAttribute("v", PMString(c.text));
        plain.SetContent(PMString(c.text));
        // Attribute and content are checked in one element, so each row shows how the same text
        // differs between the two places.
        EXPECT_EQ(BytesOf(plain, kTrue), std::string("<e v=\"") + c.attribute + "\">" + c.content + "</e>\n");

        TBXMLNode cdata("e");
        cdata.SetCDATAContent(PMString(c.text));
        EXPECT_EQ(BytesOf(cdata, kTrue), std::string("<e>") + c.cdata + "</e>\n");
    }
}

TEST(TBXMLNodeEscapingTest, TextThatIsNotUnicodeIsWrittenAsNothing)
{
    TBXMLNode node("e");
    PMString broken;
    // Half of a surrogate pair on its own stands for no character and has no valid UTF-8 form.
    broken.AppendW(static_cast<textchar>(0xD800));
    node.SetAttribute("v", broken);
    node.SetContent(broken);
    // The content is present but converts to nothing, so the element keeps separate start and end
    // tags instead of the short form.
    EXPECT_EQ(BytesOf(node, kTrue), "<e v=\"\"></e>\n");
}

TEST_F(TBXMLNodeTest, XMLStreamFormWritesContentThenChildren)
{
    ITBXMLNode* a = fRoot->NewChild("a");
    a->SetAttribute("x", PMString("1 & \"2\""));
    a->SetContent("lead & text");
    a->NewChild("b")->SetCDATAContent("<raw>");
    fRoot->NewChild("d")->SetContent("content");

    // Unlike the byte form, this one writes content beside children. The b element follows "lead &
    // text" directly, without a line break or tab, so no white space is inserted between the text
    // and the child.
    EXPECT_EQ(XMLStreamTextOf(*fRoot, kTrue),
              "<root>\n"
              "\t<a x = \"1 &amp; &quot;2&quot;\">lead &amp; text<b><![CDATA[<raw>]]></b>\n"
              "\t</a>\n"
              "\t<d>content</d>\n"
              "</root>\n");
    // Without content there is no text to protect, so b moves to a line of its own, indented by
    // two tabs.
    EXPECT_EQ(XMLStreamTextOf(*fRoot, kFalse),
              "<root>\n"
              "\t<a x = \"1 &amp; &quot;2&quot;\">\n"
              "\t\t<b/>\n"
              "\t</a>\n"
              "\t<d/>\n"
              "</root>\n");
}

TEST(TBXMLNodeBase64Test, EncodesWithLineFeedsAndDecodesBack)
{
    std::vector<uchar> bytes(100);
    // The values run past 255 and wrap, so bytes from the whole range occur, zero and high ones
    // among them.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uchar>(i * 7 + 3);
    TBXMLNode node("data");
    node.EncodeBase64Content(bytes.data(), static_cast<int32>(bytes.size()));

    const std::string text = node.GetContent().GetUTF8String();
    // 100 bytes make 33 full groups of three and one group with a single byte, so 34 groups of 4
    // characters, or 136. The line feeds after character 72 and at the end bring the length to
    // 138.
    ASSERT_EQ(text.size(), 136u + 2u);  // 4 * 34 characters, a line feed after 72 and at the end
    EXPECT_EQ(text[72], '\n');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(BytesOf(node, kTrue).rfind("<data><![CDATA[", 0), 0u);

    uchar* decoded = nullptr;
    const int32 count = node.DecodeBase64Content(&decoded);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::vector<uchar>(decoded, decoded + count), bytes);
    // The decoder allocates the buffer and the caller owns it; it has to be released with free,
    // not delete.
    std::free(decoded);

    TBXMLNode empty("data");
    // A null pointer is accepted with a length of 0, and the closing line feed is still written.
    empty.EncodeBase64Content(nullptr, 0);
    EXPECT_EQ(empty.GetContent(), PMString("\n"));
}

TEST(TBXMLNodeBase64Test, TruncatedTextDecodesWithoutOverrun)
{
    // Base64 works in groups of four characters. The first three texts stop inside a group, "QUJD"
    // is one full group of three bytes, and "QUJDR" has one character left over, so none may give
    // more than three bytes.
    for (const char* text : {"Q", "QU", "QUI", "QUJD", "QUJDR"}) {
        TBXMLNode node("data");
        node.SetContent(text);
        uchar* decoded = nullptr;
        const int32 count = node.DecodeBase64Content(&decoded);
        EXPECT_LE(count, 3) << text;
        // Called whatever the count was; free accepts null.
        std::free(decoded);
    }
}

TEST(TBXMLNodeCDATATest, FlagSurvivesSetContent)
{
    TBXMLNode node("n");
    node.SetCDATAContent("a");
    // SetContent replaces the text but not the way it is written, so a node that was once given
    // CDATA content goes on writing a section.
    node.SetContent("<b>");
    EXPECT_EQ(BytesOf(node, kTrue), "<n><![CDATA[<b>]]></n>\n");
}

TEST(TBXMLNamespaceListTest, LookupsTakeTheFirstMatch)
{
    TBXMLNamespaceList list;
    // Prefix x is bound twice and one address has two prefixes, so both directions have a
    // duplicate to settle, and the entry added first wins.
    list.AddNamespace(WideString("x"), WideString("urn:one"));
    list.AddNamespace(WideString("y"), WideString("urn:one"));
    list.AddNamespace(WideString("x"), WideString("urn:two"));
    EXPECT_EQ(list.FindNamespaceURIByPrefix(WideString("x")), WideString("urn:one"));
    EXPECT_EQ(list.FindNamespacePrefixByURI(WideString("urn:one")), WideString("x"));
    // A miss gives an empty string, as does every lookup after Clear, so callers get no separate
    // sign of failure.
    EXPECT_EQ(list.FindNamespacePrefixByURI(WideString("urn:none")), WideString());
    list.Clear();
    EXPECT_EQ(list.FindNamespaceURIByPrefix(WideString("x")), WideString());
}

// A record as attributes: one per definition that has a field at its index, named by the
// definition and valued by the field's raw content, appended after what the node holds.
class TBXMLNodeRecordTest : public ModelHostTest {};

TEST_F(TBXMLNodeRecordTest, ConvertToAttributesAppendsOneAttributePerDefinedField)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(OpenTestProject("Products"),
                                                     IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(definitions);
    // Three fields are defined but the record gets only two, which leaves Note without a value to
    // convert.
    for (const char* name : {"Key", "Price", "Note"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definitions->Append(definition);
    }
    TBRefCountedPtr<ITBRecord> record(new TBRecord("A1"), kTrue);
    record->AddField(new TBField("Key", "A1"));
    // The value is stored as plain text; escaping happens when the node is written, not during the
    // conversion.
    record->AddField(new TBField("Price", "12.50 & <more>"));

    TBXMLNode node("record");
    node.SetAttribute("Key", PMString("old"), PMString::kDontTranslateDuringCall);
    // The result counts the attributes added in this call. The old Key is neither replaced nor
    // does it block the new one, so the name appears twice in the output.
    EXPECT_EQ(node.ConvertToAttributes(definitions, record.get()), 2) << "Note has no field";
    EXPECT_EQ(BytesOf(node, kFalse), "<record Key=\"old\" Key=\"A1\" Price=\"12.50 &amp; &lt;more&gt;\"/>\n");

    // A missing list or record adds nothing and returns 0, and the node keeps the three attributes
    // it had.
    EXPECT_EQ(node.ConvertToAttributes(nullptr, record.get()), 0);
    EXPECT_EQ(node.ConvertToAttributes(definitions, nullptr), 0);
    EXPECT_EQ(node.NoOfAttributes(), 3);
}

}  // namespace
