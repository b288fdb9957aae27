// The class mapper: each attribute form in each mode, content, child elements, the dump
// file, collections, text lists, encoded and encrypted attributes, with the exact error
// messages readers show.

#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

#include "base/AFile.h"
#include "base/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using MapperPtr = TBRefCountedPtr<ITBXMLClassMapper>;

// The message of the rule violation `action` throws, or "no exception".
template <class Action>
std::string ViolationOf(Action action)
{
    try {
        action();
    } catch (const TBXMLClassMapper::RuleViolationException& e) {
        EXPECT_FALSE(e.GetMessage().IsTranslatable());
        return e.GetMessage().GetUTF8String();
    }
    return "no exception";
}

std::string AttributeText(const ITBXMLNode& node, const char* name)
{
    PMString value;
    if (!node.GetAttributeValueByName(name, value)) return "(missing)";
    return value.GetUTF8String();
}

class TBXMLClassMapperTest : public ::testing::Test {
protected:
    TBXMLClassMapperTest() : fNode(new TBXMLNode("item"), kTrue) {}

    TBXMLClassMapper Writer() { return TBXMLClassMapper(fNode.get(), ITBXMLClassMapper::eWrite); }
    TBXMLClassMapper Reader() { return TBXMLClassMapper(fNode.get(), ITBXMLClassMapper::eRead); }

    TBRefCountedPtr<ITBXMLNode> fNode;
};

TEST_F(TBXMLClassMapperTest, EachScalarFormWritesItsTextAndReadsItBack)
{
    PMString text("caf\xC3\xA9 & <more>");
    WideString wide("wide");
    bool16 flag = kTrue;
    PMReal real(2.5);
    int32 number = -42;
    uint64 big = 18446744073709551615ull;
    {
        TBXMLClassMapper writer = Writer();
        writer.ReadWriteAttribute("text", text, kTrue, kFalse);
        writer.ReadWriteAttribute("wide", wide, kTrue);
        writer.ReadWriteAttribute("flag", flag, kTrue);
        writer.ReadWriteAttribute("real", real, kTrue);
        writer.ReadWriteAttribute("number", number, kTrue);
        writer.ReadWriteAttribute("big", big, kTrue);
    }
    EXPECT_EQ(AttributeText(*fNode, "text"), "caf\xC3\xA9 & <more>");
    EXPECT_EQ(AttributeText(*fNode, "flag"), "true");
    EXPECT_EQ(AttributeText(*fNode, "real"), "2.5");
    EXPECT_EQ(AttributeText(*fNode, "number"), "-42");
    EXPECT_EQ(AttributeText(*fNode, "big"), "18446744073709551615");

    PMString textIn;
    WideString wideIn;
    bool16 flagIn = kFalse;
    PMReal realIn;
    int32 numberIn = 0;
    uint64 bigIn = 0;
    TBXMLClassMapper reader = Reader();
    reader.ReadWriteAttribute("text", textIn, kTrue, kTrue);
    reader.ReadWriteAttribute("wide", wideIn, kTrue);
    reader.ReadWriteAttribute("flag", flagIn, kTrue);
    reader.ReadWriteAttribute("real", realIn, kTrue);
    reader.ReadWriteAttribute("number", numberIn, kTrue);
    reader.ReadWriteAttribute("big", bigIn, kTrue);
    EXPECT_EQ(textIn, text);
    EXPECT_TRUE(textIn.IsTranslatable());  // marked as the caller says
    EXPECT_EQ(wideIn, wide);
    EXPECT_EQ(flagIn, kTrue);
    EXPECT_EQ(realIn.GetValue(), 2.5);
    EXPECT_EQ(numberIn, -42);
    EXPECT_EQ(bigIn, big);
}

TEST_F(TBXMLClassMapperTest, MissingOptionalAttributesKeepDefaultsExceptReals)
{
    PMString text("default");
    bool16 flag = 2;
    int32 number = 7;
    uint64 big = 9;
    PMReal real(3.0);
    TBXMLClassMapper reader = Reader();
    reader.ReadWriteAttribute("text", text, kFalse);
    reader.ReadWriteAttribute("flag", flag, kFalse);
    reader.ReadWriteAttribute("number", number, kFalse);
    reader.ReadWriteAttribute("big", big, kFalse);
    reader.ReadWriteAttribute("real", real, kFalse);
    EXPECT_EQ(text, PMString("default"));
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(big, 9u);
    EXPECT_EQ(real.GetValue(), 0.0);

    // Mandatory means exactly 1.
    reader.ReadWriteAttribute("text", text, 2);
    EXPECT_EQ(ViolationOf([&] { reader.ReadWriteAttribute("number", number, kTrue); }),
              "Mandatory attribute 'number' not found on <item> node");
    EXPECT_EQ(ViolationOf([&] { reader.ReadWriteAttribute("real", real, kTrue); }),
              "Mandatory attribute 'real' not found on <item> node");
    EXPECT_EQ(ViolationOf([&] { reader.ReadWriteAttribute("big", big, kTrue); }),
              "Mandatory attribute 'big' not found on <item> node");
}

TEST_F(TBXMLClassMapperTest, BooleanTexts)
{
    const std::vector<std::pair<const char*, bool16>> cases = {
        {"yes", kTrue}, {"Y", kTrue}, {"1", kTrue}, {"True", kTrue}, {"2", kFalse}, {"on", kFalse}, {"", kFalse},
    };
    for (const auto& [text, expected] : cases) {
        fNode->SetAttribute("flag", PMString(text));
        bool16 flag = 5;
        Reader().ReadWriteAttribute("flag", flag, kTrue);
        EXPECT_EQ(flag, expected) << text;
    }
    bool16 two = 2;
    Writer().ReadWriteAttribute("flag", two, kTrue);
    EXPECT_EQ(AttributeText(*fNode, "flag"), "false");
}

TEST_F(TBXMLClassMapperTest, EnumerationsMapByName)
{
    auto withEnumerations = [](TBXMLClassMapper& mapper, int32& member) {
        mapper.AddEnumeration(1, "left");
        mapper.AddEnumeration(2, "right");
        mapper.ReadWriteAttribute("side", member, kTrue);
        mapper.ClearEnumerations();
    };
    int32 side = 2;
    TBXMLClassMapper writer = Writer();
    withEnumerations(writer, side);
    EXPECT_EQ(AttributeText(*fNode, "side"), "right");
    side = 9;
    withEnumerations(writer, side);
    EXPECT_EQ(AttributeText(*fNode, "side"), "");  // no name: an empty attribute
    EXPECT_EQ(fNode->NoOfAttributes(), 1);         // written twice, kept once

    TBXMLClassMapper reader = Reader();
    fNode->SetAttribute("side", PMString("left"));
    withEnumerations(reader, side);
    EXPECT_EQ(side, 1);
    fNode->SetAttribute("side", PMString("Left"));
    withEnumerations(reader, side);
    EXPECT_EQ(side, 1);  // exact names only; unmatched leaves the member
    fNode->SetAttribute("side", PMString("12abc"));
    reader.ReadWriteAttribute("side", side, kTrue);  // enumerations cleared: a number again
    EXPECT_EQ(side, 12);
}

TEST_F(TBXMLClassMapperTest, ModeQueriesAndAttributeExistence)
{
    TBXMLClassMapper writer = Writer();
    PMString value("v");
    writer.ReadWriteAttribute("a", value, kTrue);
    EXPECT_TRUE(writer.IsWriting());
    EXPECT_FALSE(writer.IsReading() || writer.IsDumping());
    EXPECT_FALSE(writer.DoesAttributeExist("a"));
    writer.SetReadMode();
    EXPECT_TRUE(writer.IsReading());
    EXPECT_TRUE(writer.DoesAttributeExist("a"));
    EXPECT_FALSE(writer.DoesAttributeExist("b"));

    writer.SetAttributeByName("a", "w");
    writer.SetAttributeByName("b", "x");
    EXPECT_EQ(AttributeText(*fNode, "a") + AttributeText(*fNode, "b"), "wx");

    EXPECT_EQ(writer.Normalize("fVisible"), PMString("visible"));
    EXPECT_EQ(writer.Normalize("fMaxItemCount"), PMString("maxitemcount"));
    EXPECT_EQ(writer.Normalize(""), PMString());
}

TEST_F(TBXMLClassMapperTest, ContentInEveryForm)
{
    PMString content("a < b");
    Writer().ReadWriteContent(content);
    EXPECT_EQ(fNode->GetContent(), content);

    std::string utf8 = "stale";
    Reader().ReadWriteContent(utf8);
    EXPECT_EQ(utf8, "a < b");
    utf8 = "\xE2\x82\xAC";
    Writer().ReadWriteContent(utf8);
    WideString wide;
    Reader().ReadWriteContent(wide);
    EXPECT_EQ(wide, WideString("\xE2\x82\xAC"));

    // Writing leaves the object as it was, also when its bytes are not valid UTF-8.
    std::string damaged = "ok \xFF\xFE";
    Writer().ReadWriteContent(damaged);
    EXPECT_EQ(damaged, "ok \xFF\xFE");

    TBXMLClassMapper nowhere(nullptr, ITBXMLClassMapper::eWrite);
    EXPECT_EQ(ViolationOf([&] { nowhere.ReadWriteContent(content); }), "No node");
    EXPECT_EQ(ViolationOf([&] { nowhere.ReadWriteAttribute("a", content, kFalse); }), "No node");
}

TEST_F(TBXMLClassMapperTest, ChildMappers)
{
    TBXMLClassMapper writer = Writer();
    MapperPtr first(writer.GetChildNodeMapper("child", kFalse), kFalse);
    MapperPtr again(writer.GetChildNodeMapper("child", kFalse), kFalse);
    EXPECT_EQ(first->GetNode(), again->GetNode());
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_TRUE(first->IsWriting());
    MapperPtr made1(writer.CreateChildNodeMapper("child"), kFalse);
    MapperPtr made2(writer.CreateChildNodeMapper("child"), kFalse);
    EXPECT_NE(made1->GetNode(), made2->GetNode());
    EXPECT_EQ(fNode->NoOfChildren("child"), 3);

    TBXMLClassMapper byName(&writer, "named");  // created in write mode
    EXPECT_EQ(fNode->GetNthChild(3)->GetName(), PMString("named"));

    TBXMLClassMapper reader = Reader();
    EXPECT_EQ(reader.GetChildNodeMapper("missing", kFalse), nullptr);
    EXPECT_EQ(ViolationOf([&] { reader.GetChildNodeMapper("missing", 2); }), "Mandatory node <missing> not found");
    EXPECT_EQ(ViolationOf([&] { reader.CreateChildNodeMapper("x"); }), "Bad mapper read/write mode");
    EXPECT_EQ(ViolationOf([&] { TBXMLClassMapper(&reader, "missing"); }), "Mandatory node <missing> not found");
    EXPECT_EQ(ViolationOf([&] { TBXMLClassMapper(static_cast<ITBXMLClassMapper*>(nullptr), "x"); }), "No Parent!!!");
    TBXMLClassMapper nowhere(nullptr, ITBXMLClassMapper::eWrite);
    EXPECT_EQ(ViolationOf([&] { TBXMLClassMapper(&nowhere, "x"); }), "No Root Node Found");
    EXPECT_EQ(ViolationOf([&] { nowhere.GetChildNodeMapper("x", kFalse); }), "No node");
    EXPECT_EQ(ViolationOf([&] { nowhere.CreateChildNodeMapper("x"); }), "No node");

    TBXMLClassMapper child(&reader, "named");
    EXPECT_TRUE(child.IsReading());
}

TEST_F(TBXMLClassMapperTest, CollectionLimitsAreCheckedBeforeAnyItemMapper)
{
    for (int i = 0; i < 3; ++i) fNode->NewChild("entry")->SetAttribute("i", i);
    fNode->NewChild("other");
    TBXMLClassMapper reader = Reader();
    TBRefCountedList<ITBXMLClassMapper> items;

    reader.ReadCollectionOf(items, "entry", 0, 2147483647);
    ASSERT_EQ(items.Length(), 3);
    EXPECT_EQ(AttributeText(*items.GetAt(2)->GetNode(), "i"), "2");
    EXPECT_TRUE(items.GetAt(0)->IsReading());

    EXPECT_EQ(ViolationOf([&] { reader.ReadCollectionOf(items, "entry", 4, 10); }),
              "Too few <entry> nodes.  At least 4 required");
    EXPECT_EQ(items.Length(), 0);
    reader.ReadCollectionOf(items, "entry", 0, 3);
    EXPECT_EQ(ViolationOf([&] { reader.ReadCollectionOf(items, "entry", 0, 2); }),
              "Too many <entry> nodes defined. A maximum of 2 is allowed.");
    EXPECT_EQ(items.Length(), 0);
    EXPECT_EQ(ViolationOf([&] { reader.ReadCollectionOf(items, "none", 1, 5); }),
              "Too few <none> nodes.  At least 1 required");
    reader.ReadCollectionOf(items, "none", 0, 5);
    EXPECT_EQ(items.Length(), 0);

    EXPECT_EQ(ViolationOf([&] { Writer().ReadCollectionOf(items, "entry", 0, 5); }), "Invalid read/write mode");
    TBXMLClassMapper nowhere(nullptr, ITBXMLClassMapper::eRead);
    EXPECT_EQ(ViolationOf([&] { nowhere.ReadCollectionOf(items, "entry", 0, 5); }), "Invalid Node");
}

TEST_F(TBXMLClassMapperTest, CollectionInAContainer)
{
    ITBXMLNode* list = fNode->NewChild("list");
    list->NewChild("entry");
    list->NewChild("entry");
    TBXMLClassMapper reader = Reader();
    TBRefCountedList<ITBXMLClassMapper> items;

    reader.ReadCollectionOf(items, "list", "entry", kTrue, 1, 5);
    EXPECT_EQ(items.Length(), 2);
    reader.ReadCollectionOf(items, "", "entry", kTrue, 1, 5);  // the first child of any name
    EXPECT_EQ(items.Length(), 2);
    reader.ReadCollectionOf(items, "missing", "entry", kFalse, 1, 5);
    EXPECT_EQ(items.Length(), 0);
    EXPECT_EQ(ViolationOf([&] { reader.ReadCollectionOf(items, "missing", "entry", kTrue, 1, 5); }),
              "Mandatory node <missing> not found");
    EXPECT_EQ(ViolationOf([&] { reader.ReadCollectionOf(items, "list", "entry", kTrue, 3, 5); }),
              "Too few <entry> nodes.  At least 3 required");
    EXPECT_EQ(ViolationOf([&] { Writer().ReadCollectionOf(items, "list", "entry", kTrue, 0, 5); }),
              "Invalid read/write mode");
}

TEST_F(TBXMLClassMapperTest, TextLists)
{
    K2Vector<PMString> texts{PMString("one"), PMString(""), PMString("thr\xC3\xA9\x65")};
    TBXMLClassMapper writer = Writer();
    writer.ReadWriteStringArray("names", texts);
    K2Vector<PMString> empty;
    writer.ReadWriteStringArray("none", empty);
    EXPECT_EQ(fNode->GetNthChild(1)->GetName(), PMString("none"));  // an empty list still has its container
    PMString trace;
    fNode->GetNthChild(0)->Trace(trace, 0);
    EXPECT_EQ(trace.GetUTF8String(),
              "<names>\r    <entry name = 'one'/>\r    <entry name = ''/>\r    <entry name = "
              "'thr\xC3\xA9\x65'/>\r</names>\r");

    ITBXMLNode* names = fNode->GetNthChild(0);
    names->NewChild("entry");  // no "name": skipped
    names->NewChild("other")->SetAttribute("name", PMString("not an entry"));
    K2Vector<WideString> read{WideString("stale")};
    TBXMLClassMapper reader = Reader();
    reader.ReadWriteWideStringArray("names", read);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2], WideString("thr\xC3\xA9\x65"));
    reader.ReadWriteWideStringArray("none", read);
    EXPECT_TRUE(read.empty());
    read.push_back(WideString("stale"));
    reader.ReadWriteWideStringArray("missing", read);
    EXPECT_TRUE(read.empty());

    // Writing appends: twice into the same tree doubles the entries.
    writer.ReadWriteStringArray("names", texts);
    K2Vector<PMString> doubled;
    reader.ReadWriteStringArray("names", doubled);
    EXPECT_EQ(doubled.size(), 6u);
}

TEST_F(TBXMLClassMapperTest, EncodedAttributesSurviveAnyText)
{
    PMString tricky("a/b c%d&\"e\" \xF0\x9F\x98\x80 end");
    tricky.Insert(PMString(std::u16string(1, u'\0')), 1);
    std::string bytes = std::string("x/y z\0w", 7);
    TBXMLClassMapper writer = Writer();
    writer.ReadWriteAttributeEncoded("text", tricky, kTrue);
    writer.ReadWriteAttributeEncoded("bytes", bytes, kTrue);
    EXPECT_EQ(AttributeText(*fNode, "bytes"), "x/y%20z%00w");

    PMString textIn;
    std::string bytesIn;
    TBXMLClassMapper reader = Reader();
    reader.ReadWriteAttributeEncoded("text", textIn, kTrue);
    reader.ReadWriteAttributeEncoded("bytes", bytesIn, kTrue);
    EXPECT_EQ(textIn, tricky);
    EXPECT_EQ(bytesIn, bytes);

    // Unlike plain attributes, a missing optional encoded attribute empties the member.
    reader.ReadWriteAttributeEncoded("missing", textIn, kFalse);
    reader.ReadWriteAttributeEncoded("missing", bytesIn, kFalse);
    EXPECT_TRUE(textIn.IsEmpty());
    EXPECT_TRUE(bytesIn.empty());
    EXPECT_EQ(ViolationOf([&] { reader.ReadWriteAttributeEncoded("missing", bytesIn, kTrue); }),
              "Mandatory attribute 'missing' not found on <item> node");
}

TEST(TBXMLClassMapperKeyTest, KeyIsPrintableASCIIAndTheCipherItsOwnInverse)
{
    const PMString& key = TBXMLClassMapper::fKey;
    ASSERT_EQ(key.CharCount(), 128);
    for (int32 i = 0; i < key.CharCount(); ++i) EXPECT_TRUE(key[i] >= 0x20 && key[i] < 0x7F) << i;

    EXPECT_TRUE(TBXMLClassMapper::EncryptDecrypt(PMString()).IsEmpty());
    PMString text(std::string(300, 'a') + "\xC3\xA9\xF0\x9F\x98\x80");
    const PMString scrambled = TBXMLClassMapper::EncryptDecrypt(text);
    EXPECT_EQ(scrambled.CharCount(), text.CharCount());
    EXPECT_EQ(scrambled[0], static_cast<textchar>('a' ^ key[0]));
    EXPECT_EQ(scrambled[128], scrambled[0]);  // the key starts over
    EXPECT_EQ(TBXMLClassMapper::EncryptDecrypt(scrambled), text);

    // A character equal to its key character becomes code point 0.
    EXPECT_EQ(TBXMLClassMapper::EncryptDecrypt(key.Substring(0, 3)), PMString(std::u16string(3, u'\0')));
}

TEST_F(TBXMLClassMapperTest, EncryptedAttributesHideTheTextAndReadBack)
{
    PMString secret("pa55word & \xC3\xA9");
    PMString original(secret);
    Writer().ReadWriteAttributeEncrypted("secret", secret, kTrue);
    EXPECT_EQ(secret, original);  // the member is not changed
    const std::string stored = AttributeText(*fNode, "secret");
    EXPECT_EQ(stored.find("pa55"), std::string::npos);
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::string::npos);

    PMString read("stale");
    TBXMLClassMapper reader = Reader();
    reader.ReadWriteAttributeEncrypted("secret", read, kTrue);
    EXPECT_EQ(read, original);
    reader.ReadWriteAttributeEncrypted("missing", read, kFalse);
    EXPECT_TRUE(read.IsEmpty());
}

// The cipher cannot tell a wrong key itself; what it gives back can. A value that deciphers
// to control characters was written with another key, and is refused rather than read as
// garbage that the next save would write back.
TEST_F(TBXMLClassMapperTest, EncryptedAttributesThatDecipherToNoTextAreRefused)
{
    const std::u16string notText[] = {u"user\u0001pw", u"\u007F", u"caf\u0085"};
    for (const std::u16string& value : notText) {
        PMString stored = TBXMLClassMapper::EncryptDecrypt(PMString(value));
        Writer().ReadWriteAttributeEncoded("secret", stored, kTrue);
        PMString read("kept");
        EXPECT_EQ(ViolationOf([&] { Reader().ReadWriteAttributeEncrypted("secret", read, kFalse); }),
                  "Attribute 'secret' on <item> node does not decipher with the current key")
            << PMString(value).GetUTF8String();
        EXPECT_EQ(read, PMString("kept"));
    }

    PMString text(u"user:p\u00e4ss\tword\r\n");
    Writer().ReadWriteAttributeEncrypted("secret", text, kTrue);
    PMString read;
    Reader().ReadWriteAttributeEncrypted("secret", read, kTrue);
    EXPECT_EQ(read, text) << "tabs and line ends are text";
}

class TBXMLClassMapperDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fSandbox = std::filesystem::temp_directory_path() /
                   ("tz-xml-dump-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(fSandbox);
        FileUtils::SetSandboxRoot(fSandbox);
    }
    void TearDown() override { std::filesystem::remove_all(fSandbox); }

    std::filesystem::path DumpPath() const
    {
        IDFile app;
        FileUtils::GetAppFolder(app);
        return app.GetPath() / "HighLevelDataProvider.txt";
    }
    std::string DumpText() const
    {
        std::ifstream in(DumpPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path fSandbox;
};

TEST_F(TBXMLClassMapperDumpTest, DumpModeDescribesEachAttribute)
{
    TBXMLNode node("provider");
    TBXMLClassMapper dumper(&node, ITBXMLClassMapper::eDump);
    EXPECT_TRUE(dumper.IsDumping());
    PMString host("example.org");
    bool16 secure = kTrue;
    int32 mode = 2;
    PMString empty;
    dumper.ReadWriteAttribute("host", host, kTrue);
    dumper.ReadWriteAttribute("secure", secure, kFalse);
    dumper.AddEnumeration(1, "fast");
    dumper.AddEnumeration(2, "safe");
    dumper.ReadWriteAttribute("mode", mode, kFalse);
    dumper.ClearEnumerations();
    dumper.ReadWriteAttribute("", empty, kFalse);
    TBXMLClassMapper unnamed(static_cast<ITBXMLNode*>(new TBXMLNode), ITBXMLClassMapper::eDump);
    unnamed.ReadWriteAttribute("x", empty, kFalse);
    delete unnamed.GetNode();

    EXPECT_EQ(node.NoOfAttributes(), 0);  // nothing is written to the tree
    EXPECT_EQ(DumpText(),
              "Node <provider>, Attribute 'host', mandatory = 'yes', default = 'example.org', \n"
              "Node <provider>, Attribute 'secure', mandatory = 'no', default = 'true', \n"
              "Node <provider>, Attribute 'mode', mandatory = 'no', default = 'safe', "
              "type = enumeration, Values = 'fast|safe\n"
              "Node <provider>, Attribute 'unknown', mandatory = 'no', default = '', \n"
              "Node <undefined>, Attribute 'x', mandatory = 'no', default = '', \n");

    TBXMLClassMapper::DeleteDumpLog();
    EXPECT_FALSE(std::filesystem::exists(DumpPath()));
    TBXMLClassMapper::DeleteDumpLog();  // nothing to delete
}

}  // namespace
