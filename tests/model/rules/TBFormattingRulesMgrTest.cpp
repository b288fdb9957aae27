// The document's rule store: rules added, sorted, moved, found, renamed and removed through
// commands and undone; the rename reaching record markers and frames; the store's stream,
// its XML and a save and reopen.

#include "ModelHostTest.h"
#include "RuleSnippet.h"
#include "SubjectRecorder.h"

#include "ITBFormattingRulesFilter.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "ITBXMLParser.h"
#include "TBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBXMLClassMapper.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "session/LazyNotifier.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Fixture that gives a test a fresh one-page document. The helpers ask fDocument for its rule
// manager at the moment of the call and keep no pointer, so a test may build its own document or
// reopen a saved one, assign it to fDocument, and go on using Add, Names and Rules unchanged.
class TBFormattingRulesMgrTest : public ModelHostTest {
protected:
    TBFormattingRulesMgrTest() : ModelHostTest("rules") {}

    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone; this wrapper makes
        // it end this SetUp too, before a document is built on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Pages(1).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
    }

    InterfacePtr<ITBFormattingRulesMgr> Rules(const UIDRef& document) const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(document, IID_ITBFORMATTINGRULESMGR);
    }
    InterfacePtr<ITBFormattingRulesMgr> Rules() const { return Rules(fDocument); }
    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // Runs the new-rule command, one undo step for a call; the undo tests count on that. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value, so a test
    // that depends on the result compares it with gNull itself.
    UIDRef Add(const char* name, const UIDRef& document)
    {
        UIDRef rule;
        EXPECT_EQ(Rules(document)->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess) << name;
        return rule;
    }
    UIDRef Add(const char* name) { return Add(name, fDocument); }

    // The rule names in list order, joined by ",".
    static std::string Names(ITBFormattingRulesMgr* rules)
    {
        K2Vector<WideString> names;
        rules->P_GetRulesList(names);
        std::string out;
        // The comma goes before a name, not after it, so an unnamed rule shows as an empty slot:
        // "Zeta,alpha,Beta," is four rules, the last without a name. An empty list and a list of
        // one unnamed rule both give an empty string.
        for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i].GetUTF8String();
        return out;
    }
    std::string Names() const { return Names(Rules().get()); }

    UIDRef fDocument;
};

TEST_F(TBFormattingRulesMgrTest, AddedRulesSortByTheDefaultLanguageAndUndoRestoresTheirOrder)
{
    // The recorder is attached before the first rule is added, so that the additions are heard as
    // well as the sort.
    SubjectRecorder heard(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESMGR);
    for (const char* name : {"Zeta", "alpha", "Beta"}) Add(name);
    const UIDRef unnamed = Add("");
    ASSERT_NE(unnamed, UIDRef::gNull);
    EXPECT_EQ(Names(), "Zeta,alpha,Beta,");
    EXPECT_EQ(Rules()->P_GetNthRuleUIDRef(3), unnamed);

    // Upper and lower case sort together, the unnamed rule first. Plain byte order would give
    // ",Beta,Zeta,alpha" instead, as capitals come before small letters there.
    ASSERT_EQ(Rules()->ProcessSortByNameCmd(), kSuccess);
    EXPECT_EQ(Names(), ",alpha,Beta,Zeta");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Names(), "Zeta,alpha,Beta,");
    // The first undo took back the sort; this one takes back the adding of the unnamed rule, and
    // its UID must go out of use with it.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Names(), "Zeta,alpha,Beta");
    EXPECT_FALSE(DB()->IsValidUID(unnamed.GetUID()));
    // Change messages are delivered lazily, so they have to be flushed before they are counted.
    // Four additions and one sort make five; the undos may send more, which is why the check is a
    // lower bound.
    LazyNotifier::Flush();
    int32 added = 0;
    for (const auto& h : heard.fHeard) added += h.fMessage == kTBRulesChangedMsg ? 1 : 0;
    EXPECT_GE(added, 5);
}

// An entry that is no rule compares equal to nothing, so the sort stays well-defined.
TEST_F(TBFormattingRulesMgrTest, SortingPutsEntriesWithoutRuleDataLast)
{
    for (const char* name : {"b", "c"}) Add(name);
    // The root UID exists in the database but has no rule data. Added third, it makes the list b,
    // c, root, a, d, so the sort has to bring a and d past it.
    Rules()->P_AppendRule(DB()->GetRootUID());
    for (const char* name : {"a", "d"}) Add(name);
    ASSERT_EQ(Rules()->ProcessSortByNameCmd(), kSuccess);
    EXPECT_EQ(Names(), "a,b,c,d");
    // Names() shows nothing for the entry without rule data, so its place behind the four rules is
    // checked by index.
    EXPECT_EQ(Rules()->P_GetNthRuleUIDRef(4).GetUID(), DB()->GetRootUID());
}

TEST_F(TBFormattingRulesMgrTest, MovingARuleBeforeAnotherAndUndo)
{
    struct Case {
        const char* move;
        const char* before;  // null: kInvalidUID
        const char* expected;
    };
    // From A,B,C, taking A out leaves B,C, and putting it before C gives B,A,C. A rule moved
    // before itself goes to the end, just as with kInvalidUID.
    const Case cases[] = {{"A", "C", "B,A,C"}, {"C", "A", "C,A,B"}, {"A", "A", "B,C,A"}, {"A", nullptr, "B,C,A"}};
    std::map<std::string, UIDRef> rules;
    for (const char* name : {"A", "B", "C"}) rules[name] = Add(name);
    for (const Case& c : cases) {
        const UIDRef before = c.before ? rules[c.before] : UIDRef(DB(), kInvalidUID);
        ASSERT_EQ(Rules()->ProcessMoveRuleBeforeCmd(rules[c.move], before), kSuccess);
        EXPECT_EQ(Names(), c.expected) << c.move;
        // Undoing inside the loop brings the list back to A,B,C, the starting point the next
        // case's expected order is written for.
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Names(), "A,B,C") << c.move;
    }
    // A rule the list does not hold changes nothing.
    Rules()->MoveRuleBefore(UID(9999), rules["A"].GetUID());
    EXPECT_EQ(Names(), "A,B,C");
}

TEST_F(TBFormattingRulesMgrTest, LookupIgnoresCaseAndOutOfRangeFindsNothing)
{
    Add("Stock");
    const UIDRef price = Add("Price");
    EXPECT_EQ(Rules()->P_GetRuleUIDRef(WideString("price")), price);
    EXPECT_EQ(Rules()->P_GetRuleNameIndex(WideString("PRICE")), 1);
    // A name has to match as a whole: the beginning of "Price" finds nothing, and a name that is
    // not found has index -1.
    EXPECT_EQ(Rules()->P_GetRuleNameIndex(WideString("Pric")), -1);
    // Two rules make 0 and 1 the valid indices, so -1 and 2 test the first step outside on either
    // side.
    EXPECT_EQ(Rules()->P_GetNthRuleUIDRef(-1), UIDRef::gNull);
    EXPECT_EQ(Rules()->P_GetNthRuleUIDRef(2), UIDRef::gNull);
    for (const auto& [n, name] : std::vector<std::pair<int32, const char*>>{{-1, ""}, {0, "Stock"}, {1, "Price"}, {2, ""}}) {
        InterfacePtr<ITBRuleData> nth(Rules()->P_QueryNthRule(n));
        // An index outside the list gives a null pointer, which is turned into an empty string
        // here so that one table can hold hits and misses.
        EXPECT_EQ(nth ? nth->GetName().GetUTF8String() : std::string(), name) << n;
    }
    InterfacePtr<ITBRuleData> found(Rules()->QueryRuleByName(PMString("pRiCe"), nullptr, nullptr));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetName(), WideString("Price"));
    PMString why;
    // The message argument is optional: the lookup above passed null for it, this one collects the
    // text. The message quotes the name as it was asked for.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryRuleByName(PMString("Cost"), &why, nullptr)));
    EXPECT_EQ(why.GetUTF8String(), "The formatting rule \"Cost\" was not found.");
    EXPECT_EQ(Rules()->P_RemoveRule(UIDRef(DB(), kInvalidUID)), kFailure);
}

// Every lookup answers the list as it stands now, after lookups found the names before a
// move, a deletion, a rename of the rule's data and undo changed it.
TEST_F(TBFormattingRulesMgrTest, LookupsFollowTheListThroughMovesDeletionsRenamesAndUndo)
{
    std::map<std::string, UIDRef> rules;
    for (const char* name : {"A", "B", "C"}) rules[name] = Add(name);
    // Gives the indices of a, b, c and d in that order, -1 for a missing rule and a space after
    // each number. It is called before and after a change, so an answer remembered from the
    // earlier list would show up as a wrong number.
    auto where = [&] {
        std::string out;
        for (const char* name : {"a", "b", "c", "d"})
            out += std::to_string(Rules()->P_GetRuleNameIndex(WideString(name))) + " ";
        return out;
    };
    EXPECT_EQ(where(), "0 1 2 -1 ");
    // The list becomes C,A,B, so a is found at 1, b at 2 and c at 0.
    ASSERT_EQ(Rules()->ProcessMoveRuleBeforeCmd(rules["C"], rules["A"]), kSuccess);
    EXPECT_EQ(where(), "1 2 0 -1 ");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(where(), "0 1 2 -1 ");
    K2Vector<WideString> gone;
    gone.push_back(WideString("A"));
    ASSERT_EQ(Rules()->P_ProcessDeleteRulesCmd(gone), kSuccess);
    EXPECT_EQ(where(), "-1 0 1 -1 ");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(where(), "0 1 2 -1 ");
    InterfacePtr<ITBRuleData> b(Rules()->P_QueryRuleByName(WideString("B")));
    // The name is set on the rule's data directly, without a command or a call to the manager, and
    // the next lookup must still see it: b is gone and d stands at index 1.
    b->SetName(WideString("D"));
    EXPECT_EQ(where(), "0 -1 2 1 ");
}

// In the document each new rule is one undo step, and a taken or bad name is told, not
// passed on to a command that fails without a word.
TEST_F(TBFormattingRulesMgrTest, RulesMadeFromPageItemsAndAsFunctionsInTheDocument)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 200), "card");
    // The helpers now work on this document instead of the one from SetUp. The builder stays in
    // scope because its frame is used again below.
    fDocument = builder.Build();
    PMString error;
    {
        InterfacePtr<ITBRuleData> card(
            Rules()->QueryNewRuleFromPageItems(WideString("Card"), UIDList(builder.GetFrame(0)), error));
        ASSERT_TRUE(card) << error.GetUTF8String();
        // The returned rule belongs to the document; it is not a free copy that still has to be
        // stored.
        EXPECT_TRUE(card->HasDataBase());
        EXPECT_FALSE(RuleSnippet(card).empty());
        InterfacePtr<ITBRuleData> pick(Rules()->QueryNewFunctionRule(WideString("Pick"), error));
        ASSERT_TRUE(pick) << error.GetUTF8String();
        EXPECT_EQ(pick->GetType(), ITBRuleData::eFunction);
        EXPECT_EQ(pick->GetUsage(), ITBRuleData::eOncePerRecord);
    }
    EXPECT_EQ(Names(), "Card,Pick");
    // "card" is taken by "Card", since names are compared without regard to case, and "Bad.Name"
    // is refused as a name. Both ways of making a rule have to report it.
    for (const char* name : {"card", "Bad.Name"}) {
        // The text is cleared before either call, so a message found afterwards was written by
        // that call.
        error.clear();
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(
            Rules()->QueryNewRuleFromPageItems(WideString(name), UIDList(builder.GetFrame(0)), error)));
        EXPECT_FALSE(error.IsEmpty()) << name;
        error.clear();
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewFunctionRule(WideString(name), error)));
        EXPECT_FALSE(error.IsEmpty()) << name;
    }
    // Both calls for a script rule are expected to fail here, and the unchanged list shows that
    // neither leaves a half-made rule.
    EXPECT_EQ(Rules()->P_ProcessNewScriptRuleCmdSequence(WideString("Script")), kFailure);
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewScriptRule(WideString("Script"), error)));
    EXPECT_EQ(Names(), "Card,Pick");
    // A single undo removes Pick and leaves Card: the two rules are separate steps, and the
    // refused calls in between added no step that would have to be undone first.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Names(), "Card");
}

TEST_F(TBFormattingRulesMgrTest, UniqueRuleNamesCountOnFromTheBase)
{
    // Without a base name the manager starts from its own, "New Rule".
    EXPECT_EQ(Rules()->GetNewUniqueRuleName(nullptr), WideString("New Rule"));
    const WideString base("Card");
    Add("Card 1");
    // "Card 1" does not take the name "Card", so the base comes back without a number. Once "card"
    // is added the base is taken, 1 is taken too, and the next free number is 2.
    EXPECT_EQ(Rules()->GetNewUniqueRuleName(&base), WideString("Card"));
    Add("card");
    EXPECT_EQ(Rules()->GetNewUniqueRuleName(&base), WideString("Card 2"));
}

TEST_F(TBFormattingRulesMgrTest, DeletingRulesRemovesThemAndUndoBringsThemBack)
{
    for (const char* name : {"A", "B", "C"}) Add(name);
    K2Vector<WideString> names;
    names.push_back(WideString("a"));
    names.push_back(WideString("C"));
    // A name that no rule has is passed over; the command still succeeds and deletes the other
    // two.
    names.push_back(WideString("missing"));
    ASSERT_EQ(Rules()->P_ProcessDeleteRulesCmd(names), kSuccess);
    EXPECT_EQ(Names(), "B");
    // Both rules return in one undo, and to their old places on either side of B.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Names(), "A,B,C");
}

// Record markers and frames that name "Price" exactly take the new name; "price" stays.
TEST_F(TBFormattingRulesMgrTest, RenamingARuleRenamesMarkersAndFramesNamingItExactly)
{
    Utils<ITBRecordMarkerFacade> markers;
    ASSERT_TRUE(markers);
    // A start marker naming `rule`, or an end marker for null.
    auto marker = [&](const char* rule) {
        InterfacePtr<IPMUnknown> attribute(markers->CreateNewAttribute());
        InterfacePtr<ITBRecordMarkerAttrData> data(attribute, IID_ITBRECORDMARKERATTRDATA);
        data->SetType(rule ? ITBRecordMarkerAttrData::eStartMarker : ITBRecordMarkerAttrData::eEndMarker);
        // An end marker gets no rule name; the name belongs to the start marker that opens the
        // range.
        if (rule) InterfacePtr<ITBRulePersistData>(attribute, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString(rule));
        return attribute;
    };
    DocumentBuilder builder;
    // The three bytes EF BB BF are one character, U+FEFF, so the text has a marker character at 0,
    // 2, 3 and 5, with "a" at 1 and "b" at 4; the runs below put the attributes on those four. The
    // literals are split because "a" and "b" would otherwise be read as further hex digits of the
    // escape before them.
    builder.Pages(1)
        .TextFrame(0, PMRect(10, 10, 200, 200), "\xEF\xBB\xBF" "a\xEF\xBB\xBF\xEF\xBB\xBF" "b\xEF\xBB\xBF.")
        .Run(0, 1, {marker("Price")})
        .Run(2, 1, {marker(nullptr)})
        .Run(3, 1, {marker("price")})
        .Run(5, 1, {marker(nullptr)})
        .TextFrame(0, PMRect(210, 10, 400, 200), "x")
        .TextFrame(0, PMRect(10, 210, 200, 400), "y");
    fDocument = builder.Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    auto name = [&](int32 frame, const char* rule) {
        InterfacePtr<ICommand> command(
            CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(builder.GetFrame(frame))));
        // The command carries the new name on a rule data interface of its own and writes it to
        // the frame when it is processed.
        InterfacePtr<ITBRulePersistData>(command, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString(rule));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    };
    name(1, "Price");
    name(2, "price");
    // The rule is added after the markers and frames already name it: they refer to a rule by its
    // name, so a rename has to search them out.
    const UIDRef rule = Add("Price");
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    auto shown = [&]() {
        std::string out;
        // Text positions 0 and 3 are the two start markers. Their names come first in the result,
        // followed by those of frames 1 and 2.
        for (int32 at : {0, 3}) {
            InterfacePtr<ITBRecordMarkerAttrData> data(markers->QueryRecordMarkerDataAt(story, at));
            InterfacePtr<ITBRulePersistData> persist(data, IID_ITBRULEPERSISTDATA);
            out += (persist ? persist->GetRuleName().GetUTF8String() : std::string("-")) + " ";
        }
        for (int32 frame : {1, 2})
            out += InterfacePtr<ITBRulePersistData>(builder.GetFrame(frame), IID_ITBRULEPERSISTDATA)
                       ->GetRuleName()
                       .GetUTF8String() +
                   " ";
        return out;
    };
    ASSERT_EQ(shown(), "Price price Price price ");
    K2Vector<WideString> both;
    both.push_back(WideString("price"));
    EXPECT_TRUE(Rules()->AnyRulesApplied(both));
    K2Vector<WideString> inRange;
    // The six characters from 0 hold both start markers, so the count is 2.
    EXPECT_EQ(Rules()->GetRulesInRange(story, 0, 6, inRange), 2);

    SubjectRecorder heard(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBRuleData> data(rule, IID_ITBRULEDATA);
    const WideString cost("Cost");
    // The data passed in is the rule's own and unchanged; the new name travels in the last
    // argument. A null there keeps the name, as in the update of "Kitchen Card" further down.
    ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, &cost), kSuccess);
    EXPECT_EQ(shown(), "Cost price Cost price ");
    EXPECT_EQ(Names(), "Cost");
    EXPECT_GT(data->GetTimeStamp(), 0u);
    LazyNotifier::Flush();
    bool changed = false;
    for (const auto& h : heard.fHeard) changed = changed || h.fMessage == kTBRulePropertyChangedMsg;
    EXPECT_TRUE(changed);

    // One undo must bring back the rule's name, the marker and the frame together; otherwise the
    // document would name a rule that does not exist.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(shown(), "Price price Price price ");
    EXPECT_EQ(Names(), "Price");
}

TEST_F(TBFormattingRulesMgrTest, AnEmptyRuleListStreamsAsOneZeroAndReadsBackEmpty)
{
    // The cast reaches the class itself for its stream method. The pointer holds no reference and
    // relies on the document keeping the manager alive.
    auto* manager = dynamic_cast<TBFormattingRulesMgr*>(Rules().get());
    ASSERT_TRUE(manager);
    MemoryStream out;
    manager->ReadWrite(&out, kTBFormattingRulesMgrImpl);
    // The four bytes are a 32-bit rule count of zero, with nothing after it.
    EXPECT_EQ(out.GetBytes(), (std::vector<uint8>{0, 0, 0, 0}));
    MemoryStream in(out.GetBytes());
    // The same method reads or writes depending on the stream it is given, so both directions
    // follow one field order.
    manager->ReadWrite(&in, kTBFormattingRulesMgrImpl);
    EXPECT_EQ(manager->P_GetRuleCount(), 0);
}

TEST_F(TBFormattingRulesMgrTest, RulesSurviveSaveAndReopenAndTheirXMLAppendsToAnotherDocument)
{
    for (const char* name : {"Living Card", "Kitchen Card", "Price"}) Add(name);
    {
        InterfacePtr<ITBRuleData> kitchen(Rules()->P_QueryRuleByName(WideString("Kitchen Card")));
        // The changes are made on a free rule outside the document and reach the stored rule
        // through the update command. Copy comes first, so that fields not set below keep the
        // stored rule's values.
        InterfacePtr<ITBRuleData> edited(
            static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        ASSERT_TRUE(kitchen && edited);
        edited->Copy(kitchen);
        edited->SetType(ITBRuleData::eDidizEdoruri);
        edited->SetUsage(ITBRuleData::eOncePerGroup);
        edited->SetGroupUsageName(WideString("Category"));
        // The less-than sign, the ampersand and the quotes have to be escaped in XML and come back
        // unchanged.
        edited->SetFunction(WideString("return 1 < 2 & \"x\""));
        // The length is given because the bytes contain a zero: without it the string would end
        // after "IDMS", 4 bytes instead of 10.
        SetRuleSnippet(edited.get(), std::string("IDMS\0bytes", 10));
        edited->AddFilter(WideString("Category"), ITBDSVFilter::kEquals, WideString("Kitchen"));
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(::GetUIDRef(kitchen), edited, nullptr), kSuccess);
    }
    // Puts the edited fields into one string, so the rule in the document, the one read from XML
    // and the one in the reopened file can be held against the same expected text. The filter's
    // value appears when there is exactly one filter; a lost or doubled one shows as "-".
    auto kitchen = [&](const UIDRef& document) {
        InterfacePtr<ITBRuleData> rule(Rules(document)->P_QueryRuleByName(WideString("kitchen card")));
        if (!rule) return std::string("none");
        return std::to_string(rule->GetType()) + " " + std::to_string(rule->GetUsage()) + " " +
               rule->GetGroupUsageName().GetUTF8String() + " " + rule->GetFunction().GetUTF8String() + " " +
               std::to_string(RuleSnippet(rule).size()) + " " +
               (rule->GetFilterCount() == 1 ? (*(rule->begin_filter() + 0))->GetValue().GetUTF8String()
                                            : std::string("-"));
    };
    const std::string expected = "1 2 Category return 1 < 2 & \"x\" 10 Kitchen";
    ASSERT_EQ(kitchen(fDocument), expected);

    // XML into a second document that already holds a rule: appended, in order.
    const IDFile xml(fSandbox / "rules.xml");
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        // The mapper's mode decides the direction: ReadWriteXML writes the rules here and reads
        // them further down, under the same element name.
        TBXMLClassMapper mapper(parser.get(), PMString("FormattingRules"), ITBXMLClassMapper::eWrite);
        ASSERT_EQ(Rules()->ReadWriteXML(&mapper), kSuccess);
        ASSERT_TRUE(parser->WriteToFile(xml));
    }
    // An outside check that the file is well-formed XML. It needs xmllint on the search path;
    // without it the exit status is not 0 and the test fails.
    EXPECT_EQ(std::system(("xmllint --noout '" + (fSandbox / "rules.xml").string() + "'").c_str()), 0);
    const UIDRef other = DocumentBuilder().Pages(1).Build();
    // The rule already there shows that reading appends to the list and does not replace it.
    Add("Own", other);
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        ASSERT_TRUE(parser->ParseFile(xml));
        TBXMLClassMapper mapper(parser.get(), PMString("FormattingRules"), ITBXMLClassMapper::eRead);
        ASSERT_EQ(Rules(other)->ReadWriteXML(&mapper), kSuccess);
    }
    EXPECT_EQ(Names(Rules(other).get()), "Own,Living Card,Kitchen Card,Price");
    EXPECT_EQ(kitchen(other), expected);

    const IDFile file(fSandbox / "rules.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    // Opening writes the new document's reference into fDocument, so the helpers read what came
    // from the file. References taken before the close no longer apply.
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_EQ(Names(), "Living Card,Kitchen Card,Price");
    EXPECT_EQ(kitchen(fDocument), expected);
}

}  // namespace
