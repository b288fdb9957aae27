// Whole documents through the mapper and a real parser: the root mapper's document
// element, objects written to and read from host streams, and files (plain and keyed)
// holding text that needs escaping.

#include "ModelHostTest.h"

#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBPlugIn.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"
#include "TBXMLObjectStream.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every character the writers must take care of: both quotes, "&", "<", ">", a CDATA end,
// a letter outside ASCII and one outside the Basic Multilingual Plane.
constexpr const char* kTricky = "\"double\" 'single' a&b <tag> x]]>y caf\xC3\xA9 \xF0\x9F\x98\x80";

// One object of each kind of member a configuration class maps.
struct Sample {
    PMString fTitle;
    int32 fCount = 0;
    bool16 fVisible = kFalse;
    PMReal fRatio;
    // ReadWriteXML gives names to 1 and 2 only; the default 0 has none.
    int32 fSide = 0;
    PMString fPassword;
    PMString fNote;  // content of its own element
    K2Vector<PMString> fTags;
    K2Vector<PMString> fItems;  // one element each, in a container
    // Makes ReadWriteXML throw before it touches a member, with an exception type that is not the
    // mapper's own.
    bool fThrowLogicError = false;

    // One method serves both directions: the mapper's mode decides whether each call fills the
    // member or writes it, so names and order cannot drift apart. The flag after a member marks it
    // as mandatory. Here title and count are, so reading an element without a title fails, while
    // the other attributes may be missing.
    void ReadWriteXML(ITBXMLClassMapper* mapper)
    {
        if (fThrowLogicError) throw std::logic_error("broken");
        mapper->ReadWriteAttribute("title", fTitle, kTrue);
        mapper->ReadWriteAttribute("count", fCount, kTrue);
        mapper->ReadWriteAttribute("visible", fVisible, kFalse);
        mapper->ReadWriteAttribute("ratio", fRatio, kFalse);
        // The names must be registered before the attribute that uses them and cleared after it,
        // or they would still be in force for the attributes that follow. A side of 2 is mapped
        // through the name "right".
        mapper->AddEnumeration(1, "left");
        mapper->AddEnumeration(2, "right");
        mapper->ReadWriteAttribute("side", fSide, kFalse);
        mapper->ClearEnumerations();
        mapper->ReadWriteAttributeEncrypted("password", fPassword, kFalse);
        {
            TBRefCountedPtr<ITBXMLClassMapper> note(mapper->GetChildNodeMapper("note", kFalse), kFalse);
            // The note element is optional, so the mapper can be null; fNote then keeps the value
            // it had.
            if (note) note->ReadWriteContent(fNote);
        }
        mapper->ReadWriteStringArray("tags", fTags);
        ReadWriteItems(mapper);
    }

    void ReadWriteItems(ITBXMLClassMapper* mapper)
    {
        // The two directions need separate code: a reader has to discover how many items there
        // are, while a writer creates one element for each string it holds.
        if (mapper->IsReading()) {
            // Cleared first, so that reading into an object that already has items replaces them
            // instead of adding to them.
            fItems.clear();
            TBRefCountedList<ITBXMLClassMapper> items;
            // The container is optional, and the bounds 0 and 2147483647, the largest int32,
            // accept any number of items. An empty container is therefore no error.
            mapper->ReadCollectionOf(items, "items", "item", kFalse, 0, 2147483647);
            for (int32 i = 0; i < items.Length(); ++i) {
                PMString value;
                items.GetAt(static_cast<uint32>(i))->ReadWriteAttribute("value", value, kTrue);
                fItems.push_back(value);
            }
            return;
        }
        // The container is requested before the loop, so this also happens when there are no
        // items. The items "first" and "second" would become two item elements inside one items
        // element, each with its text in a value attribute.
        TBRefCountedPtr<ITBXMLClassMapper> container(mapper->GetChildNodeMapper("items", kTrue), kFalse);
        for (PMString& value : fItems) {
            TBRefCountedPtr<ITBXMLClassMapper> item(container->CreateChildNodeMapper("item"), kFalse);
            item->ReadWriteAttribute("value", value, kTrue);
        }
    }

    bool operator==(const Sample& o) const
    {
        // The ratio is compared exactly, without a tolerance, so test values must survive the trip
        // through decimal text. fThrowLogicError is left out because it steers the test and is not
        // mapped.
        return fTitle == o.fTitle && fCount == o.fCount && fVisible == o.fVisible &&
               fRatio.GetValue() == o.fRatio.GetValue() && fSide == o.fSide && fPassword == o.fPassword &&
               fNote == o.fNote && fTags == o.fTags && fItems == o.fItems;
    }
};

Sample TrickySample()
{
    // Every mapped member gets a value other than its default, so one that is not read back makes
    // the comparison fail. 0.125 is 2 to the power of -3, which binary floating point holds
    // exactly.
    Sample sample;
    sample.fTitle = kTricky;
    sample.fCount = -12;
    sample.fVisible = kTrue;
    sample.fRatio = 0.125;
    sample.fSide = 2;
    sample.fPassword = kTricky;
    sample.fNote = kTricky;
    // The empty string at the end checks that an array keeps an empty last entry.
    sample.fTags = {PMString(kTricky), PMString("")};
    sample.fItems = {PMString("first"), PMString(kTricky)};
    return sample;
}

std::string ReadDocumentText(const fs::path& file)
{
    // Binary mode keeps the bytes as they are on disk, without line end translation. A file that
    // cannot be opened gives an empty string, which the callers' checks then reject.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TextOf(const MemoryStream& stream)
{
    // Returns a copy, so the text stays valid after the caller releases the stream.
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

template <class Action>
std::string DocumentViolationOf(Action action)
{
    // Only a rule violation is turned into text; any other exception passes through and fails the
    // test. The fixed text for the case without an exception lets a caller compare with one
    // EXPECT_EQ.
    try {
        action();
    } catch (const TBXMLClassMapper::RuleViolationException& e) {
        return e.GetMessage().GetUTF8String();
    }
    return "no exception";
}

class TBXMLDocumentTest : public ModelHostTest {
protected:
    TBXMLDocumentTest() : ModelHostTest("xmldoc") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The macro stops this
        // one too, so the sandbox path is not used after a failed start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fs::create_directories(fSandbox / "files");
    }

    static InterfacePtr<ITBXMLParser> NewParser()
    {
        // Each call creates a new parser object, so a test that reads with a second parser cannot
        // be looking at the writer's tree.
        return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    }
    fs::path Path(const char* name) const { return fSandbox / "files" / name; }
};

TEST_F(TBXMLDocumentTest, RootMapperFindsOrMakesTheDocumentElement)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    // A new parser already has a root node but no document element, and a reading mapper reports
    // that instead of creating one.
    ASSERT_TRUE(parser);
    EXPECT_EQ(DocumentViolationOf([&] { TBXMLClassMapper(parser.get(), "", ITBXMLClassMapper::eRead); }),
              "Mandatory node <tabrova> is missing.");
    EXPECT_EQ(DocumentViolationOf([] { TBXMLClassMapper(static_cast<ITBXMLParser*>(nullptr), "", ITBXMLClassMapper::eRead); }),
              "No Parser");

    // The parser's root node stands above the document element: a child made here becomes the
    // outermost element of the written text. It is prepared by hand to show what a writing mapper
    // does with an element that already exists.
    ITBXMLNode* old = parser->GetRootNode()->NewChild("tabrova");
    old->SetAttribute("major", 3);
    old->SetAttribute("build", PMString("old"));
    old->SetAttribute("own", PMString("kept"));
    {
        // The writer reuses the existing element. It replaces major and build in their places,
        // leaves own alone and appends the missing minor and step, which gives the attribute order
        // expected below. The settings element is created beneath it.
        TBXMLClassMapper writer(parser.get(), "settings", ITBXMLClassMapper::eWrite);
        PMString value("v");
        writer.ReadWriteAttribute("a", value, kTrue);
        EXPECT_EQ(writer.GetNode()->GetName(), PMString("settings"));
    }
    PMString text;
    ASSERT_TRUE(parser->WriteToPMString(text));
    EXPECT_EQ(text.GetUTF8String(),
              "<tabrova major = \"17\" build = \"20211027(24841)\" own = \"kept\" minor = \"0\" step = \"0\">\n"
              "\t<settings a = \"v\"/>\n"
              "</tabrova>\n");

    // Reading touches no version attribute and needs the named element.
    old->SetAttribute("major", 1);
    // The value 1 set above differs from the 17 a writer puts there, so it would show if a reader
    // updated the attribute.
    TBXMLClassMapper reader(parser.get(), "settings", ITBXMLClassMapper::eRead);
    EXPECT_EQ(old->GetAttributeByName("major")->GetValue(), PMString("1"));
    EXPECT_EQ(DocumentViolationOf([&] { TBXMLClassMapper(parser.get(), "other", ITBXMLClassMapper::eRead); }),
              "Mandatory node <other> is missing.");

    // A document whose element is not "tabrova" is not ours.
    const std::string foreign = "<config/>";
    // Parsing replaces the parser's tree: the element that was found a moment ago is missing
    // afterwards.
    ASSERT_TRUE(
        parser->ParseBuffer(reinterpret_cast<const uchar*>(foreign.data()), static_cast<int32>(foreign.size())));
    EXPECT_EQ(DocumentViolationOf([&] { TBXMLClassMapper(parser.get(), "", ITBXMLClassMapper::eRead); }),
              "Mandatory node <tabrova> is missing.");
}

TEST_F(TBXMLDocumentTest, ObjectStreamsWriteAttributesOnlyAndReadBack)
{
    Sample sample = TrickySample();
    MemoryStream* out = StreamUtil::CreateMemoryStreamWrite();
    PMString error;
    // The last argument, kTrue, puts the object's attributes on the document element itself, which
    // is where ReadInterfaceFromXMLStream looks for them.
    ASSERT_TRUE(WriteInterfaceToXMLStream(out, &sample, error, kTrue)) << error.GetUTF8String();
    // The error text is set even on success, so callers must go by the return value and not by
    // whether the text is empty.
    EXPECT_EQ(error, PMString("unknown"));
    const std::string text = TextOf(*out);
    out->Release();
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<tabrova major = \"17\"", 0),
              0u);
    EXPECT_NE(text.find("<note/>"), std::string::npos);  // element content is not written here

    MemoryStream in(std::vector<uint8>(text.begin(), text.end()));
    Sample read;
    ASSERT_TRUE(ReadInterfaceFromXMLStream(&in, &read, error)) << error.GetUTF8String();
    Sample expected = sample;
    // The note is the one member kept as element content, so it comes back empty while all the
    // attributes survive.
    expected.fNote = PMString();
    EXPECT_EQ(read, expected);
}

TEST_F(TBXMLDocumentTest, ObjectStreamsNestTheObjectUnlessAskedNotTo)
{
    Sample sample;
    sample.fTitle = "t";
    MemoryStream* out = StreamUtil::CreateMemoryStreamWrite();
    PMString error;
    ASSERT_TRUE(WriteInterfaceToXMLStream(out, &sample, error, kFalse));
    const std::string text = TextOf(*out);
    out->Release();
    // With kFalse the object gets an element of its own, one tab deep inside the document element
    // and with the same name.
    EXPECT_NE(text.find("\n\t<tabrova title = \"t\" count = \"0\""), std::string::npos);

    // The reader takes the document element itself, so the nested form misses the title.
    MemoryStream in(std::vector<uint8>(text.begin(), text.end()));
    Sample read;
    // The outer element lacks the object's attributes, so the first mandatory one, title, is
    // already missing.
    EXPECT_FALSE(ReadInterfaceFromXMLStream(&in, &read, error));
    EXPECT_EQ(error.GetUTF8String(), "Mandatory attribute 'title' not found on <tabrova> node");
}

TEST_F(TBXMLDocumentTest, ObjectStreamsTurnEveryFailureIntoAnErrorText)
{
    Sample broken;
    broken.fThrowLogicError = true;
    MemoryStream* out = StreamUtil::CreateMemoryStreamWrite();
    PMString error;
    // A foreign exception does not leave the function; it becomes a fixed text. The wording
    // differs by direction: the same broken object gives "Error Accessing XML" when it is read
    // further down.
    EXPECT_FALSE(WriteInterfaceToXMLStream(out, &broken, error, kTrue));
    EXPECT_EQ(error, PMString("Unknown Exception While Parsing XML"));
    out->Release();

    const std::string notXML = "this is not XML";
    MemoryStream text(std::vector<uint8>(notXML.begin(), notXML.end()));
    Sample read;
    EXPECT_FALSE(ReadInterfaceFromXMLStream(&text, &read, error));
    // A parser failure gives a fixed first line followed by the parser's own message with its
    // position.
    EXPECT_EQ(error.GetUTF8String().rfind("Error Reading XML\n", 0), 0u);
    EXPECT_NE(error.GetUTF8String().find(" at line 1"), std::string::npos);

    const std::string document = "<tabrova title=\"t\" count=\"1\"/>";
    MemoryStream valid(std::vector<uint8>(document.begin(), document.end()));
    // The document is valid here, so the failure can come only from the object.
    EXPECT_FALSE(ReadInterfaceFromXMLStream(&valid, &broken, error));
    EXPECT_EQ(error, PMString("Error Accessing XML"));

    MemoryStream tooFew(std::vector<uint8>(document.begin(), document.end()));
    Sample strict;
    const std::string noItems = "<tabrova title=\"t\" count=\"1\"><items/></tabrova>";
    MemoryStream items(std::vector<uint8>(noItems.begin(), noItems.end()));
    EXPECT_TRUE(ReadInterfaceFromXMLStream(&items, &strict, error));
    EXPECT_TRUE(strict.fItems.empty());
}

// The acceptance line: text that needs escaping survives a file written through the mapper
// and the parser, plain (well formed by an outside checker) and keyed.
TEST_F(TBXMLDocumentTest, TrickyTextSurvivesPlainAndKeyedFiles)
{
    const Sample sample = TrickySample();
    PMString key("k\xC3\xA9y");
    // A null key writes a plain file. The other key holds a letter outside ASCII, so the key's own
    // encoding is exercised too.
    for (PMString* withKey : {static_cast<PMString*>(nullptr), &key}) {
        SCOPED_TRACE(withKey ? "keyed" : "plain");
        const fs::path file = Path(withKey ? "keyed.xml" : "plain.xml");
        {
            InterfacePtr<ITBXMLParser> writer = NewParser();
            TBXMLClassMapper mapper(writer.get(), "", ITBXMLClassMapper::eWrite);
            // ReadWriteXML is not const, since the same method also reads, so a copy of the
            // constant sample is written.
            Sample copy = sample;
            copy.ReadWriteXML(&mapper);
            ASSERT_TRUE(writer->WriteToFile(IDFile(file), withKey));
        }
        const std::string bytes = ReadDocumentText(file);
        if (withKey) {
            // A keyed file begins with these three bytes and not with XML, so the outside checker
            // is run on the plain file only.
            EXPECT_EQ(bytes.substr(0, 3), "\x24\xC2\xA3");
        } else {
            // Needs xmllint on the path; a missing program also gives a result other than 0 and
            // fails the test. The single quotes keep a path with spaces in one piece.
            EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
            EXPECT_NE(bytes.find("caf\xC3\xA9 \xF0\x9F\x98\x80"), std::string::npos);  // as UTF-8, not as entities
        }

        InterfacePtr<ITBXMLParser> reader = NewParser();
        // The key must be the one used for writing, and null for the plain file.
        ASSERT_TRUE(reader->ParseFile(IDFile(file), 0, withKey, kTrue, nullptr));
        TBXMLClassMapper mapper(reader.get(), "", ITBXMLClassMapper::eRead);
        Sample read;
        read.ReadWriteXML(&mapper);
        EXPECT_EQ(read, sample);
        // Unlike the object streams, this way of writing keeps element content, so the note must
        // return in full.
        EXPECT_EQ(read.fNote.GetUTF8String(), kTricky);
    }
}

TEST_F(TBXMLDocumentTest, CDATAContentHoldingItsEndMarkerStaysWellFormed)
{
    InterfacePtr<ITBXMLParser> writer = NewParser();
    ITBXMLNode* script = writer->GetRootNode()->NewChild("script");
    // The text contains the CDATA end marker, which would close the section early if it were
    // written unchanged.
    script->SetCDATAContent(kTricky);
    ASSERT_TRUE(writer->WriteToFile(IDFile(Path("cdata.xml"))));
    EXPECT_EQ(std::system(("xmllint --noout '" + Path("cdata.xml").string() + "'").c_str()), 0);

    InterfacePtr<ITBXMLParser> reader = NewParser();
    ASSERT_TRUE(reader->ParseFile(IDFile(Path("cdata.xml"))));
    // The checker proves only that the file is well formed; this comparison proves that splitting
    // the section lost and added nothing.
    EXPECT_EQ(reader->GetRootNode()->GetNthChild(0)->GetContent().GetUTF8String(), kTricky);
}

// A reader folds every carriage return inside a CDATA section into a line feed, so the byte
// form must carry them outside the sections.
TEST_F(TBXMLDocumentTest, CDATAContentKeepsCarriageReturnsInTheByteForm)
{
    // Carriage returns stand at the start, between letters, before a line feed and at the very end
    // after an end marker. Unprotected, the pair \r\n would come back as a single \n.
    constexpr const char* kLines = "\rone\rtwo\r\nthree]]>\r";
    InterfacePtr<ITBXMLParser> writer = NewParser();
    writer->GetRootNode()->NewChild("script")->SetCDATAContent(kLines);
    MemoryStream bytes;
    // WriteToStream also has a form for the host's XML stream; the cast selects the one that
    // writes bytes.
    ASSERT_TRUE(writer->WriteToStream(static_cast<IPMStream*>(&bytes), kTrue));

    const std::string text = TextOf(bytes);
    InterfacePtr<ITBXMLParser> reader = NewParser();
    ASSERT_TRUE(reader->ParseBuffer(reinterpret_cast<const uchar*>(text.data()), static_cast<int32>(text.size())));
    EXPECT_EQ(reader->GetRootNode()->GetNthChild(0)->GetContent().GetUTF8String(), kLines) << text;
}

}  // namespace
