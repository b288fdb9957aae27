// A rule set's list of names: lookups and edits that ignore letter case, equality, the
// stream form the rule-set manager keeps, and the "RuleSet" element.

#include "ModelHostTest.h"

#include "ITBRuleSetFacade.h"
#include "ITBRuleSetUtils.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRuleSet.h"
#include "TBXMLClassMapper.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Builds rule sets from literal names and checks them by turning their list back into one
// comma-joined string. Set fills a set through UpdateRuleList and Joined reads it through the
// count and index calls, so the edit, stream and XML tests can compare plain text. The XML fixture
// writes an element to a file in its sandbox and reads it back through a second parser. The last
// test works on a real document: a rule set is applied to a story and then looked up from the
// frame that shows it.
K2Vector<WideString> Names(std::initializer_list<const char*> names)
{
    K2Vector<WideString> list;
    for (const char* name : names) list.push_back(WideString(name));
    return list;
}

// UpdateRuleList takes the names as given, repeats included, while AddRuleList drops a name
// already held. Cases that need "A" and "a" side by side can therefore start here.
TBRuleSet Set(const char* name, std::initializer_list<const char*> rules)
{
    TBRuleSet set{WideString(name)};
    set.UpdateRuleList(Names(rules));
    return set;
}

// The comma goes before each entry but the first, so an empty name in the middle still shows: "a",
// "", "c" gives "a,,c". No entries and one empty entry both give "", which only the count tells
// apart.
std::string Joined(const TBRuleSet& set)
{
    std::string out;
    for (int32 i = 0; i < set.GetRuleCount(); ++i) out += (i ? "," : "") + set.GetNthRuleName(i).GetUTF8String();
    return out;
}

TEST(TBRuleSetTest, NamesAreFoundAndEditedIgnoringCase)
{
    struct Case {
        const char* fWhat;
        std::initializer_list<const char*> fStart;
        void (*fEdit)(TBRuleSet&);
        const char* fResult;
    };
    const Case cases[] = {
        {"a name given twice in other case is added once",
         {},
         [](TBRuleSet& s) {
             // The set starts empty, so "x" has to be matched against the "X" added earlier in the
             // same call.
             s.AddRuleList(Names({"X", "x"}));
         },
         "X"},
        {"a name held in other case is not added",
         {"Rule A"},
         [](TBRuleSet& s) {
             s.AddRuleList(Names({"RULE A", "B"}));
         },
         "Rule A,B"},
        {"adding one by one takes duplicates", {"A"}, [](TBRuleSet& s) { s.AddRule(WideString("a")); }, "A,a"},
        {"a rename takes the first match only",
         {"A", "c", "a"},
         [](TBRuleSet& s) { s.SyncOnRuleNameChange(WideString("a"), WideString("b")); },
         "b,c,a"},
        {"removing takes the first match only",
         {"x", "y", "X"},
         [](TBRuleSet& s) { s.RemoveRule(WideString("X")); },
         "y,X"},
        {"removing a list skips the unknown",
         {"a", "b", "c"},
         [](TBRuleSet& s) {
             // "B" takes out "b", "zz" matches nothing and does not stop the rest, and "a" goes
             // although it stands before "b" in the set: only "c" is left.
             s.RemoveRuleList(Names({"B", "zz", "a"}));
         },
         "c"},
        {"an index past the end removes nothing", {"a", "b"}, [](TBRuleSet& s) { s.RemoveRuleByIndex(4); }, "a,b"},
        {"a negative index removes nothing", {"a", "b"}, [](TBRuleSet& s) { s.RemoveRuleByIndex(-1); }, "a,b"},
        {"an index in range removes its entry", {"a", "b"}, [](TBRuleSet& s) { s.RemoveRuleByIndex(1); }, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        TBRuleSet set = Set("Cards", c.fStart);
        c.fEdit(set);
        EXPECT_EQ(Joined(set), c.fResult);
    }

    const TBRuleSet set = Set("Cards", {"Rule A", "B"});
    EXPECT_EQ(set.GetRuleIndex(PMString("rule a")), 0);
    EXPECT_EQ(set.GetRuleIndex(PMString("rule")), -1) << "whole names only";
    // With two entries, 4 and -1 both lie outside and read as an empty name. The -1 that
    // GetRuleIndex gives for an unknown name thus reads as empty too.
    EXPECT_EQ(set.GetNthRuleName(4).GetUTF8String(), "");
    EXPECT_EQ(set.GetNthRuleName(-1).GetUTF8String(), "");
}

TEST(TBRuleSetTest, SetsAreEqualByNameIgnoringCaseAndByTheirListsExactly)
{
    EXPECT_TRUE(Set("Set", {"a", "b"}) == Set("SET", {"a", "b"}));
    EXPECT_FALSE(Set("Set", {"a", "b"}) == Set("Set", {"b", "a"}));
    // Lookups take "A" for "a", yet equality keeps the two apart: only the set's own name is
    // compared without case.
    EXPECT_FALSE(Set("Set", {"a", "b"}) == Set("Set", {"A", "b"}));
    EXPECT_FALSE(Set("Set", {"a"}) == Set("Other", {"a"}));
    TBRuleSet copy;
    copy = Set("Set", {"a", "b"});
    EXPECT_TRUE(copy == Set("Set", {"a", "b"}));
    EXPECT_EQ(copy.GetRuleSetName(), WideString("Set"));
}

TEST(TBRuleSetTest, StreamHoldsNameCountAndNamesAndADamagedCountReadsWhatIsThere)
{
    // The layout the rule-set manager has always stored: name, count, each name.
    MemoryStream expected;
    WideString name("Cards"), first("A"), second("b");
    int32 count = 2;
    // Each name is written by WideString itself, so the test pins the order of the parts and not
    // how a string is encoded.
    name.ReadWrite(&expected);
    expected.XferInt32(count);
    first.ReadWrite(&expected);
    second.ReadWrite(&expected);

    TBRuleSet set = Set("Cards", {"A", "b"});
    MemoryStream out;
    set.ReadWrite(&out);
    EXPECT_EQ(out.GetBytes(), expected.GetBytes());

    TBRuleSet read;
    MemoryStream in(out.GetBytes());
    read.ReadWrite(&in);
    EXPECT_TRUE(read == set);
    EXPECT_EQ(Joined(read), "A,b");

    TBRuleSet empty{WideString("None")};
    MemoryStream none;
    empty.ReadWrite(&none);
    // The target starts with a name and a rule: a stored count of 0 has to clear the old list, not
    // leave "stale" in it.
    TBRuleSet emptyRead = Set("x", {"stale"});
    MemoryStream noneIn(none.GetBytes());
    emptyRead.ReadWrite(&noneIn);
    EXPECT_EQ(emptyRead.GetRuleSetName(), WideString("None"));
    EXPECT_EQ(emptyRead.GetRuleCount(), 0);

    // A count far past the bytes: the names there, then a bad stream, and no allocation for
    // the count.
    std::vector<uint8> damaged = out.GetBytes();
    MemoryStream prefix;
    // Writing the name alone gives the offset of the count, since the count follows it directly.
    // The four bytes there are overwritten and the two names behind them stay intact.
    name.ReadWrite(&prefix);
    const size_t at = prefix.GetBytes().size();
    damaged[at] = 0x7f;
    damaged[at + 1] = damaged[at + 2] = damaged[at + 3] = 0xff;
    TBRuleSet broken;
    MemoryStream damagedIn(damaged);
    broken.ReadWrite(&damagedIn);
    EXPECT_NE(damagedIn.GetStreamState(), IPMStream::kStreamStateGood);
    // A bound and not an exact number: the two intact names, and room for one entry more from the
    // read that failed.
    EXPECT_LE(broken.GetRuleCount(), 3);
}

class TBRuleSetXMLTest : public ModelHostTest {
protected:
    TBRuleSetXMLTest() : ModelHostTest("ruleset") {}

    // ReadWriteXML serves both directions and the mapper's mode picks one, so the set cannot be
    // const here. The mapper fills the parser, and only WriteToFile puts the text on disk. The
    // checks are EXPECT because ASSERT needs a function returning void.
    std::string Write(TBRuleSet& set)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        TBXMLClassMapper mapper(parser.get(), PMString("RuleSet"), ITBXMLClassMapper::eWrite);
        EXPECT_EQ(set.ReadWriteXML(&mapper), kSuccess);
        const IDFile file(fSandbox / "set.xml");
        EXPECT_TRUE(parser->WriteToFile(file));
        std::ifstream in(file.GetPath());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int32 Read(TBRuleSet& set, const std::string& xml)
    {
        const std::filesystem::path file = fSandbox / "read.xml";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the parser opens it.
        std::ofstream(file) << xml;
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        if (!parser->ParseFile(IDFile(file))) return kFailure;
        TBXMLClassMapper mapper(parser.get(), PMString("RuleSet"), ITBXMLClassMapper::eRead);
        return set.ReadWriteXML(&mapper);
    }
};

TEST_F(TBRuleSetXMLTest, TheElementRoundTripsAndARuleWithoutANameReadsAsEmpty)
{
    TBRuleSet set = Set("Cards & Co", {"A", "<b>", "A"});
    const std::string xml = Write(set);
    EXPECT_NE(xml.find("name = \"Cards &amp; Co\""), std::string::npos) << xml;
    TBRuleSet read = Set("stale", {"old"});
    ASSERT_EQ(Read(read, xml), kSuccess);
    EXPECT_TRUE(read == set);
    EXPECT_EQ(Joined(read), "A,<b>,A") << "names are taken as they come";

    ASSERT_EQ(
        Read(read, "<tabrova><RuleSet name=\"S\"><Rule name=\"a\"/><Rule/><Rule name=\"c\"/></RuleSet></tabrova>"),
        kSuccess);
    EXPECT_EQ(read.GetRuleCount(), 3);
    EXPECT_EQ(Joined(read), "a,,c");

    TBRuleSet none{WideString("Empty")};
    const std::string empty = Write(none);
    // The space matters: "<Rule" alone would also match the "<RuleSet" element itself.
    EXPECT_EQ(empty.find("<Rule "), std::string::npos) << empty;

    TBRuleSet unnamed;
    // A set without a name attribute is refused by exception, while a rule without one only reads
    // as empty.
    EXPECT_THROW(Read(unnamed, "<tabrova><RuleSet><Rule name=\"a\"/></RuleSet></tabrova>"),
                 TBXMLClassMapper::RuleViolationException);
}

// Which rule set the text of a frame is placed through, asked of the utility boss.
TEST_F(TBRuleSetXMLTest, TheSetAppliedToAFramesStoryIsFoundAndOtherItemsHaveNone)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1)
                                .TextFrame(0, PMRect(36, 36, 200, 100), "cards")
                                .TextFrame(0, PMRect(36, 120, 200, 200), "plain")
                                .Build();
    ASSERT_NE(document, UIDRef::gNull);
    // The rule set is applied to the story, but the lookup below starts from the frame and has to
    // find the way to its text.
    InterfacePtr<ITBRuleSetFacade> facade(builder.GetStory(0), IID_ITBRULESETFACADE);
    ASSERT_TRUE(facade);
    ASSERT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> layer(frame->QueryParent());
    const UIDRef graphic = FrameUtils::CreateSpline(::GetUIDRef(layer), PMRect(220, 36, 300, 100));
    ASSERT_NE(graphic, UIDRef::gNull);
    InterfacePtr<ICommand> toGraphic(PageItemCommandUtils::CreateSetFrameContentTypeCmd(UIDList(graphic), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(toGraphic), kSuccess);
    // The group takes the plain frame and the graphic one; the frame with the set stays outside
    // it. The group's own reference is read from the command's item list, so only after the
    // command has run.
    UIDList pair(builder.GetFrame(1));
    pair.Append(graphic.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(pair));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDRef grouped = group->GetItemList()->GetRef(0);

    Utils<ITBRuleSetUtils> utils;
    ASSERT_TRUE(utils);
    EXPECT_EQ(utils->GetRuleSetAppliedToSpline(builder.GetFrame(0)).GetUTF8String(), "Cards");
    EXPECT_EQ(utils->GetRuleSetAppliedToSpline(builder.GetFrame(1)).GetUTF8String(), "") << "no set applied";
    EXPECT_EQ(utils->GetRuleSetAppliedToSpline(graphic).GetUTF8String(), "") << "a graphic frame";
    EXPECT_EQ(utils->GetRuleSetAppliedToSpline(grouped).GetUTF8String(), "") << "a group";
    EXPECT_EQ(utils->GetRuleSetAppliedToSpline(builder.GetStory(0)).GetUTF8String(), "") << "not a frame";
}

}  // namespace
