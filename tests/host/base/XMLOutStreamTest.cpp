/*
 * Checks the XML writer through two routes: documents built in memory and compared byte for byte,
 * and documents written to disk under normal and failing conditions. Produce creates a stream,
 * lets a callback write to it, closes it and returns the bytes. Many results are also saved and
 * given to xmllint, so an independent parser confirms that they are well formed or reads the
 * values back. The file tests depend on Close being the moment when the target is replaced, and on
 * a failure leaving nothing extra in the folder.
 */
#include "base/IDFile.h"
#include "base/IXMLOutStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

WideString W(const char* utf8)
{
    return WideString(utf8);
}

std::string AsText(const std::vector<uint8>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string ReadFile(const fs::path& file)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

// Runs xmllint on `file` with `arguments`; the exit status and what it printed.
std::pair<int, std::string> Lint(const fs::path& file, const std::string& arguments)
{
    // The path is quoted for the shell, but the arguments go in as they stand so that they can
    // carry quotes of their own around an XPath expression. Error messages are merged into the
    // output.
    const std::string command = "xmllint " + arguments + " '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // xmllint ends what --xpath prints with a line feed of its own.
    if (arguments.starts_with("--xpath") && output.ends_with('\n')) output.pop_back();
    // pclose answers a wait status, not the bare exit code: an exit code of 1 typically arrives as
    // 256. Comparing with 0 is what works for success.
    return {pclose(pipe), output};
}

// Gives each test a folder of its own, named after the test, and the helpers that produce and save
// documents.
class XMLOutStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() /
                  ("tz-xmlout-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since some tests count the entries
        // in the folder.
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    // The document `write` produces on a memory stream, closed.
    template <class Write>
    std::string Produce(Write write, IXMLOutStream::Encoding encoding = IXMLOutStream::kUTF8)
    {
        InterfacePtr<MemoryStream> memory(StreamUtil::CreateMemoryStreamWrite());
        InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(memory, encoding));
        write(xml.get());
        EXPECT_EQ(xml->Close(), kSuccess);
        // The bytes are taken only after Close, which still ends any elements the callback left
        // open.
        return AsText(memory->GetBytes());
    }

    fs::path Save(const std::string& name, const std::string& bytes)
    {
        const fs::path file = fFolder / name;
        WriteFile(file, bytes);
        return file;
    }

    fs::path fFolder;
};

// The order of pieces the XML node tree hands the stream for one node.
struct Node {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string content;
    std::vector<Node> children;
};

// Writes a node as separate pieces, recursing into its children. In the expected document a line
// feed follows just those pieces whose second argument is kTrue. Content is passed with the last
// two arguments kTrue and comes out escaped; the tags are passed with kFalse and stay as they are.
void WriteNode(IXMLOutStream* s, const Node& node)
{
    s->Write(W(("<" + node.name).c_str()), kFalse, kFalse, kFalse);
    for (const auto& [name, value] : node.attributes) {
        s->Write(W(" "), kFalse, kTrue, kTrue);
        s->WriteAttributeName(W(name.c_str()), kFalse);
        s->Write(W(" = "), kFalse, kTrue, kTrue);
        s->WriteAttributeValue(W(value.c_str()), kFalse);
    }
    const std::string end = "</" + node.name + ">";
    // Content decides first, even when there are children too: the start tag then ends without a
    // line feed, so the text follows it directly. For node f this gives <f>mixed<g/>, with the
    // child on the same line.
    if (!node.content.empty()) {
        s->Write(W(">"), kFalse, kFalse, kFalse);
        s->Write(W(node.content.c_str()), kFalse, kTrue, kTrue);
    } else if (!node.children.empty()) {
        s->Write(W(">"), kTrue, kFalse, kFalse);
    } else {
        // An empty node is complete here, so it must skip both the indent changes and the end tag.
        s->Write(W("/>"), kTrue, kFalse, kFalse);
        return;
    }
    s->IndentLevel(kTrue);
    for (const Node& child : node.children) WriteNode(s, child);
    // The level goes back before the end tag is written, which lines it up with its start tag: one
    // tab for d, two for the e inside it. Each kTrue call needs its kFalse, or later siblings
    // drift to the right.
    s->IndentLevel(kFalse);
    s->Write(W(end.c_str()), kTrue, kFalse, kFalse);
}

TEST_F(XMLOutStreamTest, NodePiecesGiveAnIndentedWellFormedDocument)
{
    // The children cover the branches of WriteNode: b has only text, c has nothing, d has only a
    // child, and f has text and a child.
    const Node tree{"a",
                    {{"x", "1 & 2"}, {"y", "say \"hi\""}},
                    "",
                    {Node{"b", {}, "t<>", {}}, Node{"c", {}, "", {}}, Node{"d", {}, "", {Node{"e", {}, "", {}}}},
                     Node{"f", {}, "mixed", {Node{"g", {}, "", {}}}}}};
    const std::string document = Produce([&](IXMLOutStream* s) {
        s->DocHeader(W("1.0"), kTrue);
        WriteNode(s, tree);
    });
    EXPECT_EQ(document,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<a x = \"1 &amp; 2\" y = \"say &quot;hi&quot;\">\n"
              "\t<b>t&lt;&gt;</b>\n"
              "\t<c/>\n"
              "\t<d>\n"
              "\t\t<e/>\n"
              "\t</d>\n"
              "\t<f>mixed<g/>\n"
              "\t</f>\n"
              "</a>\n");
    EXPECT_EQ(Lint(Save("tree.xml", document), "--noout").first, 0);
}

struct EscapeCase {
    const char* name;
    // UTF-16, because an unpaired surrogate has to be representable in the input.
    std::u16string text;
    std::string written;
};

TEST_F(XMLOutStreamTest, TextAndAttributeValuesAreEscapedAndReadBack)
{
    // A raw carriage return would be read back as a line feed, so it is written as a reference.
    // Characters XML 1.0 does not allow, such as \x01 or half a surrogate pair, become U+FFFD, the
    // bytes EF BF BD. Quotes need no escape in text.
    const std::vector<EscapeCase> cases = {
        {"markup characters", u"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"CDATA end", u"x]]>y", "x]]&gt;y"},
        {"quotes", u"q\"'", "q\"'"},
        {"carriage return", u"cr\r", "cr&#13;"},
        {"control character", u"\x01z", "\xEF\xBF\xBDz"},
        {"unpaired surrogate", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {"non-ASCII", u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = Produce([&](IXMLOutStream* s) {
            s->StartElement(W("e"));
            s->Text(WideString(c.text), kFalse);
            s->EndElement(kFalse);
        });
        EXPECT_EQ(document, "<e>" + c.written + "</e>");
        EXPECT_EQ(Lint(Save("text.xml", document), "--noout").first, 0);
    }

    // Parsers turn raw tabs and line ends in an attribute value into spaces. They survive only as
    // references, which the value read back through xmllint confirms.
    const std::string attribute = Produce([](IXMLOutStream* s) {
        s->StartElement(W("e"));
        s->Attribute(W("v"), WideString(std::u16string_view(u"q\"&<>\t\n\r end")));
        s->EndElement(kTrue);
    });
    EXPECT_EQ(attribute, "<e v=\"q&quot;&amp;&lt;&gt;&#9;&#10;&#13; end\"/>\n");
    const auto [status, value] = Lint(Save("attribute.xml", attribute), "--xpath 'string(/e/@v)'");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, "q\"&<>\t\n\r end");
}

TEST_F(XMLOutStreamTest, CDATAContentNeverEndsTheSectionEarly)
{
    const std::vector<std::string> contents = {"plain", "a]]>b", "]]>", "x]]", "<&>"};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // The section arrives in several calls, so the stream has to carry its state from one to
        // the next. With the content ]]> the same three characters come twice in a row, and only
        // the second time do they end the section.
        const std::string document = Produce([&](IXMLOutStream* s) {
            s->Write(W("<e"), kFalse, kFalse, kFalse);
            s->Write(W(">"), kFalse, kFalse, kFalse);
            s->Write(W("<![CDATA["), kFalse, kFalse, kFalse);
            s->Write(W(content.c_str()), kFalse, kFalse, kFalse);
            s->Write(W("]]>"), kFalse, kFalse, kFalse);
            s->Write(W("</e>"), kTrue, kFalse, kFalse);
        });
        const auto [status, text] = Lint(Save("cdata.xml", document), "--xpath 'string(/e)'");
        EXPECT_EQ(status, 0) << document;
        EXPECT_EQ(text, content) << document;
    }
    // The terminator inside the content is split over two sections: the first holds a]] and the
    // second >b, which a reader joins to a]]>b again.
    EXPECT_EQ(Produce([](IXMLOutStream* s) { s->Write(W("<e><![CDATA[a]]>b]]></e>"), kFalse, kFalse, kFalse); }),
              "<e><![CDATA[a]]]]><![CDATA[>b]]></e>");
}

TEST_F(XMLOutStreamTest, ElementCallsNestCloseAndNeverIndentIntoContent)
{
    const std::string document = Produce([](IXMLOutStream* s) {
        s->StartElement(W("a"));
        s->Attribute(W("k"), W("v"));
        s->StartElement(W("b"));
        // The text ends with a line feed, yet no tab may precede </b>, because it would become
        // part of the element's content.
        s->Text(W("line\n"), kFalse);
        s->EndElement(kTrue);
        s->StartElement(W("c"));
        s->EndElement(kTrue);
        s->StartElement(W("open"));  // left open: Close ends it and its parent
    });
    EXPECT_EQ(document, "<a k=\"v\">\n\t<b>line\n</b>\n\t<c/>\n\t<open/>\n</a>\n");
}

TEST_F(XMLOutStreamTest, UTF16OutputCarriesItsByteOrderMarkAndDeclaration)
{
    const std::string document = Produce(
        [](IXMLOutStream* s) {
            s->DocHeader(W("1.0"), kFalse);
            s->StartElement(W("z"));
            s->Text(WideString(std::u16string_view(u"\u20AC")), kFalse);
            s->EndElement(kTrue);
        },
        IXMLOutStream::kUTF16);
    ASSERT_GE(document.size(), 4u);
    // The mark FE FF announces big-endian order, so < follows as 00 3C. The explicit length is
    // needed because the literal contains a NUL.
    EXPECT_EQ(document.substr(0, 4), std::string("\xFE\xFF\0<", 4));
    const auto [status, text] = Lint(Save("utf16.xml", document), "--xpath 'string(/z)'");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "\xE2\x82\xAC");
    // The 11 bytes start at the U, after its leading zero byte. The digits are given in hex
    // because \0 followed by 1 would be read as one octal escape.
    EXPECT_NE(document.find(std::string("U\0T\0F\0-\0\x31\0\x36", 11)), std::string::npos);
}

TEST_F(XMLOutStreamTest, FileIsReplacedOnlyByACompleteDocument)
{
    const fs::path file = fFolder / "out.xml";
    WriteFile(file, "old");
    {
        InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(IDFile(file)));
        ASSERT_TRUE(xml);
        xml->StartElement(W("new"));
        EXPECT_EQ(ReadFile(file), "old");  // nothing reaches the file before Close
        EXPECT_EQ(xml->Close(), kSuccess);
    }
    EXPECT_EQ(ReadFile(file), "<new/>\n");
    // The single entry is out.xml itself, so no temporary file has stayed beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1);

    // A target in a missing folder, or one that is itself a folder, is refused at creation and not
    // first at Close.
    EXPECT_EQ(XMLStreamUtils::CreateXMLOutStream(IDFile(fFolder / "missing" / "x.xml")), nullptr);
    EXPECT_EQ(XMLStreamUtils::CreateXMLOutStream(IDFile(fFolder)), nullptr);
}

TEST_F(XMLOutStreamTest, FailedWriteLeavesTheOldFileAndReportsFailure)
{
    const fs::path file = fFolder / "out.xml";
    WriteFile(file, "old content");
    InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(IDFile(file)));
    ASSERT_TRUE(xml);
    xml->StartElement(W("e"));
    xml->Text(WideString(std::u16string(4096, u'x')), kFalse);

    // The file system refuses the bytes (as on a full disk).
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so an unprivileged process can raise it again. The 4096
    // characters of text far exceed 100 bytes.
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error
    // instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The limit applies to the whole process, so it surrounds just this call, and the result is
    // checked after the limit and the signal handler are restored.
    const ErrorCode result = xml->Close();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_NE(result, kSuccess);
    EXPECT_NE(xml->GetError(), kSuccess);
    EXPECT_EQ(ReadFile(file), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1);
}

TEST_F(XMLOutStreamTest, FailedReplaceReportsFailureAndRemovesTheTemporaryFile)
{
    const fs::path file = fFolder / "out.xml";
    InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(IDFile(file)));
    ASSERT_TRUE(xml);
    xml->StartElement(W("e"));
    // A file cannot be renamed over a folder, so the document is written but the final replacement
    // fails.
    fs::create_directories(file / "in the way");  // a folder took the file's place meanwhile
    EXPECT_NE(xml->Close(), kSuccess);
    EXPECT_TRUE(fs::is_directory(file / "in the way"));
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1);
}

TEST_F(XMLOutStreamTest, FailingTargetStreamIsReported)
{
    InterfacePtr<MemoryStream> memory(StreamUtil::CreateMemoryStreamWrite());
    InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(memory));
    xml->StartElement(W("e"));
    EXPECT_EQ(xml->GetError(), kSuccess);
    // The failure is set by hand between two calls, after the stream was still good; Close has to
    // pass it on.
    memory->SetStreamState(IPMStream::kStreamStateFailure);
    xml->EndElement(kTrue);
    EXPECT_NE(xml->Close(), kSuccess);

    // A stream opened for reading cannot be a target, so no XML stream is created.
    InterfacePtr<MemoryStream> reading(StreamUtil::CreateMemoryStreamRead(std::vector<uint8>{}));
    EXPECT_EQ(XMLStreamUtils::CreateXMLOutStream(reading.get()), nullptr);
}

}  // namespace
