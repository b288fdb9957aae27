// The XML parser object: reading files, streams and buffers into node trees, and writing
// them as plain, keyed and instruction-led files, streams and text.

#include "ModelHostTest.h"

#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBEncryption.h"
#include "TBID.h"
#include "TBPlugIn.h"
#include "TBXMLNamespaceList.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line breaks and non-ASCII bytes as they are on disk, which the byte-for-byte
// compares rely on. A file that cannot be opened reads as an empty string.
std::string ReadParserText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An existing file is cut to nothing first. The temporary stream closes at the end of the
// statement, so the bytes are in the file before a parser opens it.
void Write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

PMString ErrorOf(ITBXMLParser* parser)
{
    PMString text;
    parser->GetErrorString(text);
    return text;
}

// Names, attributes and content of a subtree, one node per line, for whole-tree compares.
std::string Dump(const ITBXMLNode* node, int depth = 0)
{
    // Two spaces per level: the item under config under the private root has depth 2 and so starts
    // with four spaces.
    std::string text(static_cast<size_t>(depth) * 2, ' ');
    text += node->GetName().GetUTF8String();
    for (int32 i = 0; i < node->NoOfAttributes(); ++i) {
        const ITBXMLAttribute* a = node->GetNthAttribute(i);
        text += " " + a->GetName().GetUTF8String() + "=[" + a->GetValue().GetUTF8String() + "]";
    }
    // A node with empty content gets no braces, so a dump does not tell absent content from empty
    // content.
    if (!node->GetContent().IsEmpty()) text += " {" + node->GetContent().GetUTF8String() + "}";
    text += "\n";
    // Children follow in tree order, so two dumps are equal only if the siblings stand in the same
    // order too.
    for (int32 i = 0; i < node->NoOfChildren(); ++i) text += Dump(node->GetNthChild(i), depth + 1);
    return text;
}

// Runs `action` while the file system accepts no more than 100 bytes per file.
void WithSmallDisk(const std::function<void()>& action)
{
    // The limit holds for the whole process, not just for the parser, so keep `action` down to the
    // write under test and do the checks after it.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowering the soft limit alone leaves the hard limit in place, and a process without
    // privileges may raise its soft limit back up to that.
    small.rlim_cur = 100;
    // The default action of SIGXFSZ ends the process. With it ignored, a write past the limit
    // fails with an error the writer can report. It is ignored before the limit drops and restored
    // after the limit is lifted, so no write meets the limit with the default action.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

// Gives 0 when xmllint finds the file well-formed. Its messages are discarded, and a machine
// without xmllint gives a non-zero status as well. The path is put in single quotes for the shell,
// so it must not hold one itself.
int Lint(const fs::path& file)
{
    return std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str());
}

// One document for the cases that need care: escaped characters in an attribute and in text, an
// empty attribute, a two-byte UTF-8 character, CDATA holding a bare < and a ]] that does not end
// it, a comment, and an element without content.
constexpr const char* kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<config name=\"A &amp; B\" empty=\"\">\n"
    "  <item id=\"1\">caf\xC3\xA9 &lt;tea&gt;</item>\n"
    "  <script><![CDATA[if a < b then x = \"]]\" end]]></script>\n"
    "  <!-- a comment -->\n"
    "  <leaf/>\n"
    "</config>\n";

// Gives each test a new parser and a files folder in the sandbox. The helpers all work on fParser;
// a test that must read without the tree and error text already in it makes a second one with
// NewParser.
class TBXMLParserTest : public ModelHostTest {
protected:
    TBXMLParserTest() : ModelHostTest("xmlparser") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function only. The macro stops here
        // as well, before the sandbox and the object model are used.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fs::create_directories(fSandbox / "files");
        fParser = NewParser();
        ASSERT_TRUE(fParser);
    }
    void TearDown() override
    {
        // The parser is let go before the base tears down. Left to the member's destructor, it
        // would be released after that.
        fParser = InterfacePtr<ITBXMLParser>();
        ModelHostTest::TearDown();
    }

    static InterfacePtr<ITBXMLParser> NewParser()
    {
        return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    }
    fs::path Path(const char* name) const { return fSandbox / "files" / name; }
    IDFile File(const char* name, const std::string& content)
    {
        Write(Path(name), content);
        return IDFile(Path(name));
    }
    // The null node makes the parsed document replace the previous tree, so its top element is
    // child 0 of the root after each successful call. Separator 0 turns namespace processing off.
    bool16 Parse(const std::string& bytes, textchar separator = 0)
    {
        return fParser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()),
                                    separator, nullptr);
    }

    // The document behind a keyed file's marker.
    static std::string Unscrambled(const std::string& bytes, PMString key)
    {
        // The three marker bytes are not scrambled, so decryption starts behind them; it works in
        // place and keeps the length. The key is taken by value because Decrypt wants a pointer to
        // one it may write to.
        std::string body = bytes.substr(3);
        TBEncryption::Decrypt(reinterpret_cast<unsigned char*>(body.data()), static_cast<int>(body.size()), &key);
        return body;
    }

    InterfacePtr<ITBXMLParser> fParser;
};

TEST_F(TBXMLParserTest, FileBecomesATreeUnderThePrivateRoot)
{
    // Starts as the opposite of the expected value, so the check below passes only if ParseFile
    // sets it.
    bool16 wasEncrypted = kTrue;
    ASSERT_TRUE(fParser->ParseFile(File("config.xml", kDocument), 0, nullptr, kTrue, &wasEncrypted));
    EXPECT_FALSE(wasEncrypted);
    // The content of config is the white space between its children run together: four times a
    // line break with two spaces, then the last line break. The comment leaves no node, only the
    // white space on both sides of it.
    EXPECT_EQ(Dump(fParser->GetRootNode()),
              "XMLROOTPRIVATE\n"
              "  config name=[A & B] empty=[] {\n  \n  \n  \n  \n}\n"
              "    item id=[1] {caf\xC3\xA9 <tea>}\n"
              "    script {if a < b then x = \"]]\" end}\n"
              "    leaf\n");
    EXPECT_TRUE(ErrorOf(fParser).IsEmpty());
}

TEST_F(TBXMLParserTest, PlainFileIsWellFormedAndReadsBackTheSame)
{
    ASSERT_TRUE(Parse(kDocument));
    const std::string before = Dump(fParser->GetRootNode()->GetNthChild(0)->GetNthChild(0));
    ITBXMLNode* config = fParser->GetRootNode()->GetNthChild(0);
    config->SetContent(PMString(""));  // whitespace between children is not written back as such
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("out.xml"))));
    EXPECT_EQ(ReadParserText(Path("out.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<config name = \"A &amp; B\" empty = \"\">\n"
              "\t<item id = \"1\">caf\xC3\xA9 &lt;tea&gt;</item>\n"
              "\t<script>if a &lt; b then x = \"]]\" end</script>\n"  // CDATA read back is plain content
              "\t<leaf/>\n"
              "</config>\n");
    EXPECT_EQ(Lint(Path("out.xml")), 0);

    InterfacePtr<ITBXMLParser> reader = NewParser();
    ASSERT_TRUE(reader->ParseFile(IDFile(Path("out.xml"))));
    // Only the item is compared. The line breaks and tabs the writer puts between children come
    // back as content of config, which was emptied before writing.
    EXPECT_EQ(Dump(reader->GetRootNode()->GetNthChild(0)->GetNthChild(0)), before);
}

TEST_F(TBXMLParserTest, MalformedDocumentsGiveTheParsersMessageAndLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "no element found at line 1\n"},
        {"mismatched tag", "<a>\n<b>\n</a>", "mismatched tag at line 3\n"},
        {"undefined entity", "<a>&nbsp;</a>", "undefined entity at line 1\n"},
        {"keyed marker only", "\x24\xC2\xA3", "not well-formed (invalid token) at line 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is passed for the plain files too: without the marker it plays no part, and the
        // messages are those of a plain parse.
        PMString key("k");
        EXPECT_FALSE(fParser->ParseFile(File("bad.xml", c.bytes), 0, &key, kTrue, nullptr));
        EXPECT_EQ(ErrorOf(fParser).GetUTF8String(), c.error);
    }
    // What was read before the error stays in the tree.
    EXPECT_FALSE(Parse("<a><b x=\"1\"/><c>"));
    EXPECT_EQ(Dump(fParser->GetRootNode()), "XMLROOTPRIVATE\n  a\n    b x=[1]\n    c\n");

    // Stream failures leave the error text alone.
    EXPECT_FALSE(fParser->ParseFile(IDFile(Path("missing.xml"))));
    // This is still the message of the unclosed document above. The text therefore describes the
    // latest parse only when that parse got as far as the XML; callers have to go by the return
    // value.
    EXPECT_EQ(ErrorOf(fParser).GetUTF8String(), "no element found at line 1\n");
}

// Nesting is bounded: a tree deep enough to exhaust the stack when it is released or
// written is refused, with the line where it went too deep; a deep but bounded one reads.
TEST_F(TBXMLParserTest, NestingBeyondAThousandElementsIsRefused)
{
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<e>";
        text += "\n";
        for (int i = 0; i < depth; ++i) text += "</e>";
        return text;
    };
    // The two depths tried are 1000, which must be read and written, and 200000, which must be
    // refused; nothing here fixes the result for depths between them.
    EXPECT_TRUE(Parse(nested(1000)));
    PMString written;
    EXPECT_TRUE(fParser->WriteToPMString(written));

    EXPECT_FALSE(Parse(nested(200000)));
    EXPECT_EQ(ErrorOf(fParser).GetUTF8String(), "elements nested too deeply at line 1\n");
    // A failed parse keeps what it had read, so the tree left here is as deep as the bound allows.
    // Releasing it inside the test shows that this depth can be released.
    fParser->ResetRoot();
}

TEST_F(TBXMLParserTest, NamespacesWithAndWithoutSeparator)
{
    const std::string document = "<p:root xmlns:p=\"urn:p\" xmlns=\"urn:d\"><p:item p:a=\"1\"/><plain/></p:root>";
    ASSERT_TRUE(Parse(document, u'|'));
    // With a separator, names become URI, separator, local name: p:root turns into urn:p|root, and
    // plain takes the default namespace urn:d. The xmlns declarations are no longer attributes;
    // they go to the namespace list.
    EXPECT_EQ(Dump(fParser->GetRootNode()->GetNthChild(0)), "urn:p|root\n  urn:p|item urn:p|a=[1]\n  urn:d|plain\n");
    EXPECT_EQ(fParser->GetNamespaceList().FindNamespaceURIByPrefix(WideString("p")), WideString("urn:p"));
    EXPECT_EQ(fParser->GetNamespaceList().FindNamespacePrefixByURI(WideString("urn:d")), WideString(""));

    // U+00A7 takes two bytes in UTF-8 (C2 A7) but has to appear in the name as one character.
    ASSERT_TRUE(Parse(document, u'\u00A7'));  // a separator beyond ASCII
    EXPECT_EQ(fParser->GetRootNode()->GetNthChild(0)->GetName(), PMString(u"urn:p\u00A7root"));

    // A failed parse keeps the list; a successful one replaces it, and without namespace
    // processing there are no declarations to collect.
    EXPECT_FALSE(Parse("<x xmlns:q=\"urn:q\">", u'|'));
    EXPECT_EQ(fParser->GetNamespaceList().FindNamespaceURIByPrefix(WideString("p")), WideString("urn:p"));
    ASSERT_TRUE(Parse(document));
    // Without a separator the prefixes stay in the names and the xmlns declarations are ordinary
    // attributes.
    EXPECT_EQ(Dump(fParser->GetRootNode()->GetNthChild(0)),
              "p:root xmlns:p=[urn:p] xmlns=[urn:d]\n  p:item p:a=[1]\n  plain\n");
    EXPECT_EQ(fParser->GetNamespaceList().FindNamespaceURIByPrefix(WideString("p")), WideString(""));
}

TEST_F(TBXMLParserTest, BufferAppendsToACallersNode)
{
    ASSERT_TRUE(Parse("<first/>"));
    ITBXMLNode* holder = fParser->GetRootNode()->GetNthChild(0);
    const std::string more = "<second/>";
    ASSERT_TRUE(
        fParser->ParseBuffer(reinterpret_cast<const uchar*>(more.data()), static_cast<int32>(more.size()), 0, holder));
    // Parsing into a caller's node makes that node the root, in place of the private one, until
    // ResetRoot puts a new empty private root there.
    EXPECT_EQ(fParser->GetRootNode(), holder);
    EXPECT_EQ(Dump(holder), "first\n  second\n");
    EXPECT_EQ(fParser->ResetRoot()->GetName(), PMString("XMLROOTPRIVATE"));
    EXPECT_EQ(fParser->GetRootNode()->NoOfChildren(), 0);
}

TEST_F(TBXMLParserTest, KeyedFileStartsWithTheMarkerAndOpensOnlyWithItsKey)
{
    ASSERT_TRUE(Parse("<config name=\"A &amp; B\"><item id=\"1\">caf\xC3\xA9 &lt;tea&gt;</item><leaf/></config>"));
    PMString key("data source key \u00A3");
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("keyed.xml")), &key));
    const std::string bytes = ReadParserText(Path("keyed.xml"));
    // Stops the test before the marker is cut off: a file of three bytes or fewer has no body to
    // look at.
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\x24\xC2\xA3");
    EXPECT_EQ(bytes.find("<?xml"), std::string::npos);
    EXPECT_EQ(bytes.find("config"), std::string::npos);

    InterfacePtr<ITBXMLParser> reader = NewParser();
    bool16 wasEncrypted = kFalse;
    ASSERT_TRUE(reader->ParseFile(IDFile(Path("keyed.xml")), 0, &key, kTrue, &wasEncrypted));
    EXPECT_TRUE(wasEncrypted);
    EXPECT_EQ(Dump(reader->GetRootNode()->GetNthChild(0)->GetNthChild(0)), "item id=[1] {caf\xC3\xA9 <tea>}\n");

    // Behind the marker: the plain document with a check of its key after the
    // declaration's line, scrambled with the key.
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("plain.xml"))));
    std::string body = Unscrambled(bytes, key);
    const std::string plain = ReadParserText(Path("plain.xml"));
    const size_t check = body.find("<?tabrova-keycheck value=\"");
    ASSERT_NE(check, std::string::npos) << body;
    // The 1 added takes in the line break of the check's line. Left behind, it would be an empty
    // line that the plain file does not have.
    const size_t checkEnd = body.find("\n", check) + 1;
    EXPECT_EQ(body.substr(0, check) + body.substr(checkEnd), plain);
    EXPECT_EQ(body.find(key.GetUTF8String()), std::string::npos) << "the check does not hold the key";

    PMString wrong("guess");
    EXPECT_FALSE(reader->ParseFile(IDFile(Path("keyed.xml")), 0, &wrong, kTrue, &wasEncrypted));
    EXPECT_EQ(ErrorOf(reader), PMString("Insufficient permissions to open data source"));
    // The flag was still kTrue from the successful read above, so this shows that a refused file
    // resets it.
    EXPECT_FALSE(wasEncrypted);

    // Without a key, or with decryption not allowed, the bytes reach the parser as they are.
    EXPECT_FALSE(reader->ParseFile(IDFile(Path("keyed.xml"))));
    EXPECT_TRUE(ErrorOf(reader).Contains("at line 1"));
    EXPECT_FALSE(reader->ParseFile(IDFile(Path("keyed.xml")), 0, &key, kFalse, nullptr));
    EXPECT_TRUE(ErrorOf(reader).Contains("at line 1"));
}

TEST_F(TBXMLParserTest, TheKeyCheckTellsAnotherKeyExactlyAndOlderFilesStillOpen)
{
    ASSERT_TRUE(Parse("<config><item id=\"1\">one</item></config>"));
    // Keys alike in all but their last character unscramble the start of the document
    // alike: only the check can tell them apart.
    PMString key("0123456789abcdef0123456789abcdef01234567");
    PMString near("0123456789abcdef0123456789abcdef01234568");
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("keyed.xml")), &key));
    InterfacePtr<ITBXMLParser> reader = NewParser();
    bool16 wasEncrypted = kFalse;
    EXPECT_FALSE(reader->ParseFile(IDFile(Path("keyed.xml")), 0, &near, kTrue, &wasEncrypted));
    EXPECT_EQ(ErrorOf(reader), PMString("Insufficient permissions to open data source"));
    EXPECT_TRUE(reader->ParseFile(IDFile(Path("keyed.xml")), 0, &key, kTrue, &wasEncrypted));

    // The same document writes the same bytes (an unchanged file stays unchanged); another
    // document gets another salt.
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("again.xml")), &key));
    EXPECT_EQ(ReadParserText(Path("again.xml")), ReadParserText(Path("keyed.xml")));
    // The check's value is a salt, a colon and a digest. This returns the salt: the 7 skips the
    // characters of value=" and the text runs up to the first colon after them.
    const auto checkOf = [&](const char* name) {
        const std::string body = Unscrambled(ReadParserText(Path(name)), key);
        const size_t at = body.find("value=\"") + 7;
        return body.substr(at, body.find(':', at) - at);
    };
    ASSERT_TRUE(Parse("<config><item id=\"2\">two</item></config>"));
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("other.xml")), &key));
    EXPECT_NE(checkOf("other.xml"), checkOf("keyed.xml"));

    // A file written before the check existed: the marker and the scrambled document alone.
    ASSERT_TRUE(fParser->WriteToFile(IDFile(Path("plain.xml"))));
    std::string old = ReadParserText(Path("plain.xml"));
    TBEncryption::Encrypt(reinterpret_cast<unsigned char*>(old.data()), static_cast<int>(old.size()), &key);
    // The marker goes on after the scrambling, since reading unscrambles only what follows it.
    Write(Path("old.xml"), "\x24\xC2\xA3" + old);
    ASSERT_TRUE(reader->ParseFile(IDFile(Path("old.xml")), 0, &key, kTrue, &wasEncrypted));
    EXPECT_TRUE(wasEncrypted);
    EXPECT_EQ(Dump(reader->GetRootNode()->GetNthChild(0)->GetNthChild(0)), "item id=[2] {two}\n");
    // Rewritten, it carries the check.
    ASSERT_TRUE(reader->WriteToFile(IDFile(Path("old.xml")), &key));
    EXPECT_NE(Unscrambled(ReadParserText(Path("old.xml")), key).find("<?tabrova-keycheck"), std::string::npos);

    // A check that a key does not pass refuses the file even when the scrambling matches.
    std::string forged = Unscrambled(ReadParserText(Path("keyed.xml")), key);
    const size_t digest = forged.find(':', forged.find("value=\"")) + 1;
    // Changes the first character of the digest whatever it was: A becomes B, anything else
    // becomes A. The length and the rest of the document stay the same, and scrambling it again
    // with the right key leaves the check as the one thing that can fail.
    forged[digest] = forged[digest] == 'A' ? 'B' : 'A';
    TBEncryption::Encrypt(reinterpret_cast<unsigned char*>(forged.data()), static_cast<int>(forged.size()), &key);
    Write(Path("forged.xml"), "\x24\xC2\xA3" + forged);
    EXPECT_FALSE(reader->ParseFile(IDFile(Path("forged.xml")), 0, &key, kTrue, nullptr));
    EXPECT_EQ(ErrorOf(reader), PMString("Insufficient permissions to open data source"));
}

TEST_F(TBXMLParserTest, FailedWritesKeepTheOldFileAndReportFailure)
{
    ASSERT_TRUE(Parse("<big>" + std::string(4000, 'x') + "</big>"));
    PMString key("k");
    // The cast gives both entries the same type; a bare nullptr beside a PMString pointer would
    // not compile in this list.
    for (PMString* k : {static_cast<PMString*>(nullptr), &key}) {
        SCOPED_TRACE(k ? "keyed" : "plain");
        Write(Path("old.xml"), "<old/>");
        bool16 result = kTrue;
        // Only the write runs under the limit. The old file is put in place before it and read
        // back after it.
        WithSmallDisk([&] { result = fParser->WriteToFile(IDFile(Path("old.xml")), k); });
        EXPECT_FALSE(result);
        EXPECT_EQ(ReadParserText(Path("old.xml")), "<old/>");
        // Counts the entries in the folder: one means that the failed write left no partial or
        // temporary file beside the old one.
        EXPECT_EQ(std::distance(fs::directory_iterator(fSandbox / "files"), fs::directory_iterator()), 1);
        EXPECT_FALSE(fParser->WriteToFile(IDFile(Path("no folder/new.xml")), k));
    }
    bool16 result = kTrue;
    // kTrue writes the element text, and the 4000 characters pass the limit of 100 bytes. With
    // kFalse the output would be about 70 bytes (declaration 56, instruction 7, empty element 7)
    // and would fit.
    WithSmallDisk(
        [&] { result = fParser->WriteToFileWithIntructions(IDFile(Path("old.xml")), PMString("<?pi?>"), kTrue); });
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadParserText(Path("old.xml")), "<old/>");
}

TEST_F(TBXMLParserTest, InstructionsStreamsAndText)
{
    ASSERT_TRUE(Parse("<a k=\"v\"><b>t</b></a>"));

    const PMString instructions("<?xml-stylesheet type=\"text/xsl\" href=\"report.xsl\"?>");
    // kFalse leaves out the text of elements but keeps their attributes: b is written as an empty
    // element although its content is t.
    ASSERT_TRUE(fParser->WriteToFileWithIntructions(IDFile(Path("report.xml")), instructions, kFalse));
    EXPECT_EQ(ReadParserText(Path("report.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<?xml-stylesheet type=\"text/xsl\" href=\"report.xsl\"?>\n"
              "<a k = \"v\">\n\t<b/>\n</a>\n");
    EXPECT_EQ(Lint(Path("report.xml")), 0);

    MemoryStream bytes;
    // WriteToStream has overloads for two stream types; the cast picks the one meant, here and for
    // the null pointers below. This output is laid out differently from a file: no line break
    // after the declaration, no spaces around the equals sign and no tabs.
    ASSERT_TRUE(fParser->WriteToStream(static_cast<IPMStream*>(&bytes), kTrue));
    EXPECT_EQ(std::string(bytes.GetBytes().begin(), bytes.GetBytes().end()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a k=\"v\">\n<b>t</b>\n</a>\n");

    PMString text;
    ASSERT_TRUE(fParser->WriteToPMString(text));
    // Text has the layout of a file but no XML declaration.
    EXPECT_EQ(text.GetUTF8String(), "<a k = \"v\">\n\t<b>t</b>\n</a>\n");

    EXPECT_FALSE(fParser->WriteToStream(static_cast<IPMStream*>(nullptr), kTrue));
    EXPECT_FALSE(fParser->WriteToStream(static_cast<IXMLOutStream*>(nullptr), kTrue));
}

TEST_F(TBXMLParserTest, StreamsParseWholeOrFromTheirPosition)
{
    const std::string document = "<s>x</s>";
    InterfacePtr<MemoryStream> whole(
        StreamUtil::CreateMemoryStreamRead(std::vector<uint8>(document.begin(), document.end())));
    // Position 3 is the x behind the start tag. Parsing from there could not give an s element, so
    // the tree below shows that ParseStream goes back to the start.
    whole->Seek(3, IPMStream::kSeekFromStart);
    ASSERT_TRUE(fParser->ParseStream(whole, 0, nullptr, kTrue, nullptr));  // from the start, wherever it stood
    EXPECT_EQ(Dump(fParser->GetRootNode()->GetNthChild(0)), "s {x}\n");

    const std::string framed = "HEAD" + document;
    InterfacePtr<MemoryStream> rest(
        StreamUtil::CreateMemoryStreamRead(std::vector<uint8>(framed.begin(), framed.end())));
    // HEAD is four bytes, so position 4 is the first byte of the document.
    rest->Seek(4, IPMStream::kSeekFromStart);
    ASSERT_TRUE(fParser->ParseStream_FromCurrentPointInStream(rest, 0));
    EXPECT_EQ(Dump(fParser->GetRootNode()->GetNthChild(0)), "s {x}\n");
    rest->Seek(0, IPMStream::kSeekFromStart);
    // From position 0 the parser meets HEAD before any element, which is not well-formed. The
    // failure shows that this call does not look for the document itself: the caller has to place
    // the stream.
    EXPECT_FALSE(fParser->ParseStream_FromCurrentPointInStream(rest, 0));
}

}  // namespace
