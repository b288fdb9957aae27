// The page item properties scripts and the interchange export and import use: each got from
// one frame and put on another gives the same data, puts undo, and a value that cannot be
// read whole changes nothing.

#include "ModelHostTest.h"
#include "ScriptValues.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPageItemData.h"
#include "SubjectRecorder.h"
#include "TBID.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandHistory.h"
#include "session/ISession.h"
#include "base/StreamUtil.h"
#include "TBRecordTrait.h"
#include "database/IDataBase.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "layout/IDocument.h"
#include "session/SessionIDs.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/ScriptRequests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Four-character codes the scripts' properties are asked for by. The first five are got from and
// put on page items; kDocumentRules goes to the document itself.
constexpr ScriptID kTag = 0x54427069;         // 'TBpi'
constexpr ScriptID kRecordSets = 0x54425270;  // 'TBRp'
constexpr ScriptID kRuleData = 0x54425269;    // 'TBRi'
constexpr ScriptID kBlackBox = 0x54424462;    // 'TBDb'
constexpr ScriptID kAppliedRuleSet = 0x54424172;  // 'TBAr'
constexpr ScriptID kDocumentRules = 0x54427470;   // 'TBtp'

// A value that holds no stream gives no bytes, so two such values compare equal. A test that
// compares bytes must first assert that the ones sent are not empty.
std::vector<uint8> BytesOf(const ScriptData& value)
{
    InterfacePtr<IPMStream> in(value.QueryStream());
    return in ? StreamUtil::ReadAll(in.get()) : std::vector<uint8>();
}

// No bytes at all still make a stream value, one of length zero, which is not the same as an empty
// value: the black box property takes it as an order to remove its entry.
ScriptData StreamValue(const std::vector<uint8>& bytes)
{
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(bytes));
    return ScriptData::Stream(in.get());
}

class TBScriptProviderTest : public ModelHostTest {
protected:
    // The base sets up the host first; if that fails fatally, the macro returns here and no
    // document is built. The two frames lie one below the other, A ending at 100 and B starting at
    // 136.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 200, 100), "A")
                        .TextFrame(0, PMRect(36, 136, 200, 200), "B")
                        .Build();
        fA = builder.GetFrame(0);
        fB = builder.GetFrame(1);
    }

    UIDRef fDocument;
    // In most tests A is the frame a value is got from and B the one it is put on. Both start
    // bare, so what B holds came from the puts.
    UIDRef fA;
    UIDRef fB;
};

TEST_F(TBScriptProviderTest, TagDataOfEveryTypeRoundTripsAndAnUnreadableListKeepsIt)
{
    // The second string runs through "1", "2" and "3", and the list for "2" has three strings
    // where the others have six. All go on the same frame, so each put also has to replace the one
    // before it whole.
    for (const auto& tag : {Strings({"2", "1", "Cat", "k2", "Price", "0"}), Strings({"2", "2", "Price"}),
                            Strings({"2", "3", "Cat", "k9", "Image", "1"})}) {
        ASSERT_EQ(ScriptRequests::Put(fA, kTag, tag).fCode, kSuccess);
        EXPECT_EQ(StringsOf(ScriptRequests::Get(fA, kTag).fValue), StringsOf(tag));
    }
    // What the frame holds now is the last list of the loop, the one with "k9"; the refused puts
    // and the undo below are measured against it.
    const auto kept = StringsOf(ScriptRequests::Get(fA, kTag).fValue);
    // Two ways to be wrong: a lone string where a list is due, and a list whose item is a number
    // and no string.
    for (const ScriptData& bad : {ScriptData::String(PMString("2")), ScriptData::List({ScriptData::Int32(2)})}) {
        const ScriptRequests::Answer refused = ScriptRequests::Put(fA, kTag, bad);
        EXPECT_NE(refused.fCode, kSuccess);
        // fCode is what the put answers, fReported what the host was told. They are checked apart
        // because they can differ, as they do for the empty list below.
        EXPECT_EQ(refused.fReported, kScriptWrongTypeErr);
        EXPECT_EQ(StringsOf(ScriptRequests::Get(fA, kTag).fValue), kept);
    }
    // The empty list is reported to the host and clears the tag, as one undo step.
    const ScriptRequests::Answer cleared = ScriptRequests::Put(fA, kTag, ScriptData::List({}));
    EXPECT_EQ(cleared.fCode, kSuccess);
    EXPECT_EQ(cleared.fReported, kScriptBadValueErr);
    EXPECT_EQ(StringsOf(ScriptRequests::Get(fA, kTag).fValue), std::vector<std::string>());
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(StringsOf(ScriptRequests::Get(fA, kTag).fValue), kept);
}

TEST_F(TBScriptProviderTest, RecordSetsAndRuleDataGoFromOneFrameToAnotherAsUndoableSteps)
{
    TBRecordSet set;
    set.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString("k1")));
    TBRecordSets sets;
    sets.AddRecordSet(set);
    ASSERT_EQ(InterfacePtr<ITBRuleFacade>(fA, IID_ITBRULEFACADE)->ProcessSetRecordSetsDataCmd(sets, &set), kSuccess);
    // The rule's fields are set straight on the persistent data, not by a script put, and on A
    // alone: the two undos at the end concern only B's puts.
    InterfacePtr<ITBRulePersistData> rule(fA, IID_ITBRULEPERSISTDATA);
    rule->SetRuleName(WideString("Price Box"));
    rule->SetRevisionNo(7);
    rule->SetUpdateKey(WideString("u1"));

    // Nothing to carry yet: an empty value.
    EXPECT_TRUE(ScriptRequests::Get(fB, kRecordSets).fValue.IsEmpty());
    EXPECT_TRUE(ScriptRequests::Get(fB, kRuleData).fValue.IsEmpty());

    const ScriptData sentSets = ScriptRequests::Get(fA, kRecordSets).fValue;
    const ScriptData sentRule = ScriptRequests::Get(fA, kRuleData).fValue;
    // Without these two checks the byte comparisons below would also hold if neither frame gave
    // anything.
    ASSERT_FALSE(BytesOf(sentSets).empty());
    ASSERT_FALSE(BytesOf(sentRule).empty());
    ASSERT_EQ(ScriptRequests::Put(fB, kRecordSets, sentSets).fCode, kSuccess);
    ASSERT_EQ(ScriptRequests::Put(fB, kRuleData, sentRule).fCode, kSuccess);
    EXPECT_EQ(BytesOf(ScriptRequests::Get(fB, kRecordSets).fValue), BytesOf(sentSets));
    EXPECT_EQ(BytesOf(ScriptRequests::Get(fB, kRuleData).fValue), BytesOf(sentRule));
    InterfacePtr<ITBRulePersistData> copied(fB, IID_ITBRULEPERSISTDATA);
    EXPECT_EQ(copied->GetRevisionNo(), 7u);

    IDataBase* db = fDocument.GetDataBase();
    // Steps are undone last first: this one takes back the rule data, the next the record sets.
    // Each put must therefore be one step of its own, and `copied`, queried before the undo, reads
    // the frame as it stands after it.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(copied->GetRuleName().empty());
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_FALSE(InterfacePtr<ITBRecordSetsPersistData>(fB, IID_ITBRECORDSETSPERSISTDATA)->HasRecordSetsData());
}

TEST_F(TBScriptProviderTest, ValuesThatCannotBeReadWholeAddNothing)
{
    InterfacePtr<ITBRulePersistData> rule(fA, IID_ITBRULEPERSISTDATA);
    rule->SetRuleName(WideString("Price Box"));
    // The first half of a real value: it starts as good data does and then ends early, so a reader
    // that stored fields as it read them would leave a name or revision on B.
    std::vector<uint8> cut = BytesOf(ScriptRequests::Get(fA, kRuleData).fValue);
    cut.resize(cut.size() / 2);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    // Counted once the set-up is done, so that a step more at the end can only come from a refused
    // put.
    const int32 steps = history->CountUndoSteps(fDocument);
    struct BadPut {
        UIDRef fObject;
        ScriptID fProperty;
        std::vector<ScriptData> fValues;
    };
    // Half of a rule's data, two streams of a few bytes, and a value that is no stream. Both frame
    // properties get all four, so the record sets are also offered data cut from a rule.
    const std::vector<ScriptData> streams{StreamValue(cut), StreamValue({0, 1}), StreamValue({7, 0, 0, 0, 0, 0}),
                                          ScriptData::String(PMString("x"))};
    const BadPut puts[] = {
        {fB, kRecordSets, streams},
        {fB, kRuleData, streams},
        // The document's rules travel as text only.
        {fDocument, kDocumentRules, {StreamValue({'<', 'a', '/', '>'}), ScriptData::Int32(3), Strings({"<a/>"})}},
    };
    // Eleven puts in all, four for each frame property and three for the document. Each must both
    // fail and report an error to the host.
    for (const BadPut& put : puts) {
        for (const ScriptData& bad : put.fValues) {
            const ScriptRequests::Answer refused = ScriptRequests::Put(put.fObject, put.fProperty, bad);
            EXPECT_NE(refused.fCode, kSuccess) << put.fProperty;
            EXPECT_NE(refused.fReported, kSuccess) << put.fProperty;
        }
    }
    // The targets were bare before the loop, so anything found here was left by a put that failed
    // part way.
    EXPECT_TRUE(InterfacePtr<ITBRulePersistData>(fB, IID_ITBRULEPERSISTDATA)->GetRuleName().empty());
    EXPECT_FALSE(InterfacePtr<ITBRecordSetsPersistData>(fB, IID_ITBRECORDSETSPERSISTDATA)->HasRecordSetsData());
    EXPECT_TRUE(ScriptRequests::Get(fDocument, kDocumentRules).fValue.IsEmpty());
    EXPECT_EQ(history->CountUndoSteps(fDocument), steps);
}

TEST_F(TBScriptProviderTest, TheViewPackageEntryIsCarriedAsItsBytesAndAnEmptyStreamRemovesIt)
{
    constexpr uint32 kKey = 0x53500;
    const std::vector<uint8> package{1, 2, 3, 4, 5};
    ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(fA, kKey, package), kSuccess);
    EXPECT_TRUE(ScriptRequests::Get(fB, kBlackBox).fValue.IsEmpty()) << "no entry, no value";

    ASSERT_EQ(ScriptRequests::Put(fB, kBlackBox, ScriptRequests::Get(fA, kBlackBox).fValue).fCode, kSuccess);
    // Queried once and kept through the puts and the undo below, so each check reads the entry as
    // it stands at that moment.
    InterfacePtr<IBlackBoxData> box(fB, IID_IBLACKBOXDATA);
    EXPECT_EQ(box->GetEntry(kKey), package);

    ASSERT_EQ(ScriptRequests::Put(fB, kBlackBox, StreamValue({})).fCode, kSuccess);
    EXPECT_FALSE(box->HasEntry(kKey));
    // The removal is one undo step, and undoing it brings back the very bytes. The entry must be
    // there again for the refused string below to have something to leave alone.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(box->GetEntry(kKey), package);

    EXPECT_NE(ScriptRequests::Put(fB, kBlackBox, ScriptData::String(PMString("x"))).fCode, kSuccess);
    EXPECT_EQ(box->GetEntry(kKey), package);
}

}  // namespace

namespace {

// Text that cannot be read comes back as a marker, not as "", so a check for "" shows that the
// value did hold a string.
std::string TextOf(const ScriptData& value)
{
    WideString text;
    return value.GetWideString(text) == kSuccess ? text.GetUTF8String() : std::string("(no string)");
}

TEST_F(TBScriptProviderTest, TheAppliedRuleSetGoesFromOneFrameToAnotherAndTheSameNameChangesNothing)
{
    ASSERT_EQ(ScriptRequests::Put(fA, kAppliedRuleSet, ScriptData::WideString(WideString("Cards"))).fCode, kSuccess);
    EXPECT_EQ(TextOf(ScriptRequests::Get(fA, kAppliedRuleSet).fValue), "Cards");
    EXPECT_EQ(TextOf(ScriptRequests::Get(fB, kAppliedRuleSet).fValue), "");

    const ScriptData sent = ScriptRequests::Get(fA, kAppliedRuleSet).fValue;
    ASSERT_EQ(ScriptRequests::Put(fB, kAppliedRuleSet, sent).fCode, kSuccess);
    EXPECT_EQ(TextOf(ScriptRequests::Get(fB, kAppliedRuleSet).fValue), "Cards");

    // The same name again runs no command: nobody hears of a change.
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    // Attached only after B has taken the name, so the change made by that first put is not among
    // what it hears.
    SubjectRecorder heard(InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT).get(),
                          IID_IPAGEITEMCHANGE_PROTOCOL);
    EXPECT_EQ(ScriptRequests::Put(fB, kAppliedRuleSet, sent).fCode, kSuccess);
    EXPECT_TRUE(heard.fHeard.empty());
    EXPECT_NE(ScriptRequests::Put(fB, kAppliedRuleSet, ScriptData::Int32(3)).fCode, kSuccess);
    EXPECT_EQ(TextOf(ScriptRequests::Get(fB, kAppliedRuleSet).fValue), "Cards");
    ASSERT_EQ(ScriptRequests::Put(fB, kAppliedRuleSet, ScriptData::WideString(WideString())).fCode, kSuccess);
    // Clearing the name is a real change and is heard. This also shows that the recorder was
    // listening when the repeated name gave nothing.
    EXPECT_FALSE(heard.fHeard.empty());
    EXPECT_EQ(TextOf(ScriptRequests::Get(fB, kAppliedRuleSet).fValue), "");
}

// The document's rules and sets as XML text: nothing without either, an empty "Rules" with
// sets alone, and what one document gives another takes whole.
TEST_F(TBScriptProviderTest, DocumentRulesAndSetsTravelAsXMLText)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    ASSERT_TRUE(rules && sets);
    const ScriptRequests::Answer none = ScriptRequests::Get(fDocument, kDocumentRules);
    EXPECT_EQ(none.fCode, kSuccess);
    EXPECT_TRUE(none.fValue.IsEmpty());
    // What such a document gives is taken back as nothing.
    EXPECT_EQ(ScriptRequests::Put(fDocument, kDocumentRules, none.fValue).fCode, kSuccess);

    K2Vector<WideString> members;
    members.push_back(WideString("Price Box"));
    // Given -1, the call adds a new set. Its member "Price Box" names a rule the document does not
    // have yet, so the text must carry the set beside an empty list of rules.
    ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString("Shop"), members), kSuccess);
    auto lint = [&](const std::string& xml) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before xmllint reads it. xmllint must be on the path: the checks expect 0, and a command
        // that cannot be run gives another status.
        std::ofstream(fSandbox / "rules.xml") << xml;
        return std::system(("xmllint --noout '" + (fSandbox / "rules.xml").string() + "'").c_str());
    };
    const std::string setsOnly = TextOf(ScriptRequests::Get(fDocument, kDocumentRules).fValue);
    EXPECT_NE(setsOnly.find("<Rules/>"), std::string::npos) << setsOnly;
    EXPECT_NE(setsOnly.find("<RuleSet name = \"Shop\">"), std::string::npos) << setsOnly;
    EXPECT_EQ(lint(setsOnly), 0) << setsOnly;

    for (const char* name : {"Price Box", "Name Box"})
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), nullptr), kSuccess);
    // Got again now that there are two rules beside the set, so the second document is given both
    // kinds at once.
    const ScriptData sent = ScriptRequests::Get(fDocument, kDocumentRules).fValue;
    EXPECT_EQ(lint(TextOf(sent)), 0) << TextOf(sent);

    const UIDRef other = DocumentBuilder().Pages(1).Build();
    ASSERT_EQ(ScriptRequests::Put(other, kDocumentRules, sent).fCode, kSuccess);
    EXPECT_EQ(TextOf(ScriptRequests::Get(other, kDocumentRules).fValue), TextOf(sent));

    // Text that is no XML fails with the reason and leaves the document as it was.
    const ScriptRequests::Answer bad =
        ScriptRequests::Put(other, kDocumentRules, ScriptData::WideString(WideString("<tabrova><Formatting")));
    EXPECT_EQ(bad.fCode, kTBErrorReadingXMLErr);
    // The error code is global and outlasts the put: cleared here, the expected failure does not
    // carry over into the get below or the tests that follow.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(TextOf(ScriptRequests::Get(other, kDocumentRules).fValue), TextOf(sent));
}

}  // namespace
