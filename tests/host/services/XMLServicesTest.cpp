// The host's XML services: a document parsed, transformed by a stylesheet and walked into a
// handler in document order; documents and stylesheets reach neither the network, nor
// document type definitions, nor write any file.

#include "services/IIDXMLDOMDocument.h"
#include "services/IIDXMLDOMNode.h"
#include "services/ISAXAttributeList.h"
#include "services/ISAXDOMSerializer.h"
#include "services/ISAXDOMSerializerHandler.h"
#include "services/IXMLDOMParser.h"
#include "services/IXSLTransformer.h"
#include "services/ServicesIDs.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "testing/HostTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes every event as a line: the walk's order and content in one text.
class RecordingHandler : public ISAXDOMSerializerHandler {
public:
    // Walk() keeps the handler on its stack, so counting references would have no effect on its
    // lifetime.
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}

    void StartDocument() override { fEvents += "start\n"; }
    void EndDocument() override { fEvents += "end\n"; }
    void StartElement(const WideString& uri, const WideString& local, const WideString& qualified,
                      ISAXAttributeList* attributes, IIDXMLDOMNode*) override
    {
        fEvents += "<" + qualified.GetUTF8String();
        // The namespace part is written only for elements that have one: p:e bound to urn:p gives
        // "<p:e {urn:p}e", while a plain r gives "<r".
        if (!uri.GetUTF8String().empty()) fEvents += " {" + uri.GetUTF8String() + "}" + local.GetUTF8String();
        for (int32 i = 0; i < attributes->GetLength(); ++i)
            fEvents += " " + attributes->GetName(i).GetUTF8String() + "=" + attributes->GetValue(i).GetUTF8String();
        fEvents += ">\n";
    }
    void EndElement(const WideString&, const WideString& local, const WideString&, IIDXMLDOMNode*) override
    {
        // Closes with the local name alone, so p:e ends as "</e>". Expected texts have to allow
        // for that difference from the start tag.
        fEvents += "</" + local.GetUTF8String() + ">\n";
    }
    void Characters(const WideString& text, IIDXMLDOMNode* node) override
    {
        // Names the parent, which shows that the node passed along is the text node itself and is
        // still linked to its element.
        fEvents += "text in " + node->GetParentLocalName().GetUTF8String() + ": " + text.GetUTF8String() + "\n";
    }
    void Comment(const WideString& text, IIDXMLDOMNode*) override
    {
        fEvents += "comment: " + text.GetUTF8String() + "\n";
    }
    void ProcessingInstruction(const WideString& target, const WideString& data, IIDXMLDOMNode*) override
    {
        fEvents += "pi " + target.GetUTF8String() + ": " + data.GetUTF8String() + "\n";
    }
    // A nonzero answer makes the serializer leave out the element together with its content,
    // without a start or an end event.
    int32 SkipElement(IIDXMLDOMNode* node) override { return node->GetLocalName() == WideString("skip") ? 1 : 0; }

    std::string fEvents;
};

// Looks a provider up by service and class, then asks it for the interface named by
// I::kDefaultIID. The result is empty when no provider is found, so callers test it before use.
template <class I>
InterfacePtr<I> Service(ServiceID service, ClassID provider)
{
    InterfacePtr<IK2ServiceProvider> found(ServiceRegistry::Get().QueryServiceProviderByClassID(service, provider));
    return found ? InterfacePtr<I>(found, I::kDefaultIID) : InterfacePtr<I>();
}

class XMLServicesTest : public HostTestFixture {
protected:
    XMLServicesTest() : HostTestFixture("xmlservices") {}

    void SetUp() override
    {
        MakeSandbox();
        StartHost({}, false);
    }
    void TearDown() override
    {
        StopHost();
        RemoveSandbox();
    }

    std::filesystem::path Put(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = fSandbox / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. An existing file of that name is replaced.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

    // The text goes through in.xml in the sandbox, so files put there beforehand lie beside the
    // document, and a second call overwrites the first one's input. An empty pointer means that
    // the text was not accepted, with the reason in error if the caller passed one.
    InterfacePtr<IIDXMLDOMDocument> Parse(const std::string& text, PMString* error = nullptr)
    {
        InterfacePtr<IXMLDOMParser> parser(Service<IXMLDOMParser>(kXMLParserService, kXMLParserServiceBoss));
        EXPECT_TRUE(parser);
        if (!parser) return {};
        InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(Put("in.xml", text)));
        return InterfacePtr<IIDXMLDOMDocument>(parser->Parse(stream, error));
    }

    // The stylesheet is written beside the document, so that what it imports is found.
    InterfacePtr<IIDXMLDOMDocument> Transform(IIDXMLDOMDocument* document, const std::string& stylesheet,
                                              const IXSLTransformer::Parameters& parameters = {},
                                              PMString* error = nullptr)
    {
        InterfacePtr<IXSLTransformer> transformer(
            Service<IXSLTransformer>(kXSLTransformerService, kXSLTransformerServiceBoss));
        EXPECT_TRUE(transformer);
        if (!transformer) return {};
        const std::filesystem::path file = Put("sheet.xsl", stylesheet);
        // Tells the transformer where the stylesheet lies. The stream carries just its content, so
        // this has to be set before Transform() for a relative import such as part.xsl to be
        // found.
        InterfacePtr<IFileData>(transformer, IID_IFILEDATA)->Set(IDFile(file));
        InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file));
        return InterfacePtr<IIDXMLDOMDocument>(transformer->Transform(document, stream, parameters, error));
    }

    std::string Walk(IIDXMLDOMDocument* document)
    {
        InterfacePtr<ISAXDOMSerializer> serializer(
            Service<ISAXDOMSerializer>(kXMLSerializerService, kXMLSerializerServiceBoss));
        EXPECT_TRUE(serializer);
        RecordingHandler handler;
        // A failed walk is returned as a word of its own, so it shows up in the comparison with
        // the expected events and does not pass for an empty document.
        if (!serializer || serializer->Serialize(document, &handler) != kSuccess) return "failed";
        return handler.fEvents;
    }
};

// Leaves the stylesheet element open, so whoever appends to it must also supply the closing tag.
// One of the broken sheets below leaves that tag out.
const char* const kSheetHead = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n";

// The XML declaration yields no event, while the processing instruction before the root does. The
// namespace declaration is listed among the attributes, "&amp;" arrives as "&", and the CDATA
// section is a text event of its own, not joined to the "T" before it. The skip element and the
// "gone" inside it do not appear.
TEST_F(XMLServicesTest, ADocumentIsWalkedInDocumentOrderWithItsAttributesAndText)
{
    InterfacePtr<IIDXMLDOMDocument> document(Parse(
        "<?xml version='1.0'?><?note a?><r xmlns:p='urn:p' a='1 &amp; 2'><!--c--><p:e p:b='x'>T<![CDATA[<c>]]></p:e>"
        "<skip><e>gone</e></skip></r>"));
    ASSERT_TRUE(document);
    EXPECT_EQ(Walk(document),
              "start\n"
              "pi note: a\n"
              "<r xmlns:p=urn:p a=1 & 2>\n"
              "comment: c\n"
              "<p:e {urn:p}e p:b=x>\n"
              "text in e: T\n"
              "text in e: <c>\n"
              "</e>\n"
              "</r>\n"
              "end\n");
}

TEST_F(XMLServicesTest, TextThatIsNotWellFormedGivesNoDocumentAndSaysWhy)
{
    PMString error;
    EXPECT_FALSE(Parse("<r><e></r>", &error));
    EXPECT_NE(error.GetUTF8String().find("line 1"), std::string::npos) << error.GetUTF8String();
}

// Covers a parameter, a loop over two items and an attribute computed from the current item, where
// class='{.}' becomes class=a and class=b. The result is walked by the same Walk() as a parsed
// document.
TEST_F(XMLServicesTest, AStylesheetMakesAPageWithParametersPassedAsStrings)
{
    InterfacePtr<IIDXMLDOMDocument> document(Parse("<list><item>a</item><item>b</item></list>"));
    ASSERT_TRUE(document);
    const std::string sheet = std::string(kSheetHead) +
                              "<xsl:param name='title'/>\n"
                              "<xsl:template match='/'><html><body><h1><xsl:value-of select='$title'/></h1>"
                              "<xsl:for-each select='list/item'><p class='{.}'><xsl:value-of select='.'/></p>"
                              "</xsl:for-each></body></html></xsl:template>\n</xsl:stylesheet>\n";
    // Read as an expression, the value would be a path that selects nothing.
    InterfacePtr<IIDXMLDOMDocument> page(Transform(document, sheet, {{PMString("title"), PMString("list/item")}}));
    ASSERT_TRUE(page);
    EXPECT_EQ(Walk(page),
              "start\n<html>\n<body>\n<h1>\ntext in h1: list/item\n</h1>\n"
              "<p class=a>\ntext in p: a\n</p>\n<p class=b>\ntext in p: b\n</p>\n</body>\n</html>\nend\n");
}

TEST_F(XMLServicesTest, ABrokenStylesheetGivesNoPageAndSaysWhy)
{
    InterfacePtr<IIDXMLDOMDocument> document(Parse("<r/>"));
    ASSERT_TRUE(document);
    // The three sheets fail at different stages: the first is well formed but no stylesheet, the
    // second is not well formed because its root stays open, and the third loads but ends its own
    // run with a message. All must give an empty result and a reason.
    for (const std::string& sheet :
         {std::string("<not-xslt/>"), std::string(kSheetHead) + "<xsl:template match='/'>",
          std::string(kSheetHead) +
              "<xsl:template match='/'><xsl:message terminate='yes'>stop</xsl:message></xsl:template>"
              "</xsl:stylesheet>"}) {
        PMString error;
        EXPECT_FALSE(Transform(document, sheet, {}, &error)) << sheet;
        EXPECT_FALSE(error.IsEmpty()) << sheet;
    }
}

// Uses the EXSLT document element, which asks the processor to write a second output file. Both
// checks are needed: the transformation has to fail as a whole, and the file must not have been
// created before it did.
TEST_F(XMLServicesTest, AStylesheetWritesNoFile)
{
    InterfacePtr<IIDXMLDOMDocument> document(Parse("<r/>"));
    ASSERT_TRUE(document);
    const std::filesystem::path written = fSandbox / "written.txt";
    const std::string sheet =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
        " xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>"
        "<xsl:template match='/'><out><exsl:document href='" +
        written.string() + "'><x>secret</x></exsl:document></out></xsl:template></xsl:stylesheet>";
    EXPECT_FALSE(Transform(document, sheet));
    EXPECT_FALSE(std::filesystem::exists(written));
}

// Three kinds of reference are tried in turn: an external entity in the document, an import by the
// stylesheet, and a document() call to an http address. The import alone is followed.
TEST_F(XMLServicesTest, ImportsBesideTheStylesheetAreReadButNeitherEntitiesNorTheNetwork)
{
    // Lies in the same folder as in.xml, so the relative name in the entity points to a file that
    // exists. Its absence from the walk is therefore not due to a wrong path. The document itself
    // is still accepted.
    Put("secret.txt", "SECRET");
    InterfacePtr<IIDXMLDOMDocument> document(Parse("<!DOCTYPE r [<!ENTITY x SYSTEM 'secret.txt'>]><r>&x;</r>"));
    ASSERT_TRUE(document);
    EXPECT_EQ(Walk(document).find("SECRET"), std::string::npos);

    // Has to be written before Transform(), which puts sheet.xsl in the same folder and resolves
    // the import from there.
    Put("part.xsl", std::string(kSheetHead) + "<xsl:template name='part'><part/></xsl:template></xsl:stylesheet>");
    InterfacePtr<IIDXMLDOMDocument> page(
        Transform(document, std::string(kSheetHead) + "<xsl:import href='part.xsl'/><xsl:template match='/'><page>"
                                                      "<xsl:call-template name='part'/></page></xsl:template>"
                                                      "</xsl:stylesheet>"));
    ASSERT_TRUE(page);
    EXPECT_EQ(Walk(page), "start\n<page>\n<part>\n</part>\n</page>\nend\n");

    // Refused, a read from the network stops the run.
    PMString error;
    // The failed read must give no result at all, not a page with a gap where the copy would
    // stand, and the message must contain the word "refused".
    EXPECT_FALSE(Transform(document,
                           std::string(kSheetHead) + "<xsl:template match='/'><page>"
                                                     "<xsl:copy-of select=\"document('http://127.0.0.1:9/r.xml')\"/>"
                                                     "</page></xsl:template></xsl:stylesheet>",
                           {}, &error));
    EXPECT_NE(error.GetUTF8String().find("refused"), std::string::npos) << error.GetUTF8String();
}

}  // namespace
