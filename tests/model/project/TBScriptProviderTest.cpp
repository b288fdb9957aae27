// The page item properties scripts and the interchange export and import use: each got from
// one frame and put on another gives the same data, puts undo, and a value that cannot be
// read whole changes nothing.

#include "ModelHostTest.h"
#include "ScriptValues.h"

#include "ITBPageItemData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "session/ISession.h"
#include "base/StreamUtil.h"
#include "TBRecordTrait.h"
#include "database/IDataBase.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/ScriptRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr ScriptID kTag = 0x54427069;         // 'TBpi'
constexpr ScriptID kRecordSets = 0x54425270;  // 'TBRp'
constexpr ScriptID kRuleData = 0x54425269;    // 'TBRi'
constexpr ScriptID kBlackBox = 0x54424462;    // 'TBDb'

std::vector<uint8> BytesOf(const ScriptData& value)
{
    InterfacePtr<IPMStream> in(value.QueryStream());
    return in ? StreamUtil::ReadAll(in.get()) : std::vector<uint8>();
}

ScriptData StreamValue(const std::vector<uint8>& bytes)
{
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(bytes));
    return ScriptData::Stream(in.get());
}

class TBScriptProviderTest : public ModelHostTest {
protected:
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
    UIDRef fA;
    UIDRef fB;
};

TEST_F(TBScriptProviderTest, TagDataOfEveryTypeRoundTripsAndAnUnreadableListKeepsIt)
{
    for (const auto& tag : {Strings({"2", "1", "Cat", "k2", "Price", "0"}), Strings({"2", "2", "Price"}),
                            Strings({"2", "3", "Cat", "k9", "Image", "1"})}) {
        ASSERT_EQ(ScriptRequests::Put(fA, kTag, tag).fCode, kSuccess);
        EXPECT_EQ(StringsOf(ScriptRequests::Get(fA, kTag).fValue), StringsOf(tag));
    }
    const auto kept = StringsOf(ScriptRequests::Get(fA, kTag).fValue);
    for (const ScriptData& bad : {ScriptData::String(PMString("2")), ScriptData::List({ScriptData::Int32(2)})}) {
        const ScriptRequests::Answer refused = ScriptRequests::Put(fA, kTag, bad);
        EXPECT_NE(refused.fCode, kSuccess);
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
    InterfacePtr<ITBRulePersistData> rule(fA, IID_ITBRULEPERSISTDATA);
    rule->SetRuleName(WideString("Price Box"));
    rule->SetRevisionNo(7);
    rule->SetUpdateKey(WideString("u1"));

    // Nothing to carry yet: an empty value.
    EXPECT_TRUE(ScriptRequests::Get(fB, kRecordSets).fValue.IsEmpty());
    EXPECT_TRUE(ScriptRequests::Get(fB, kRuleData).fValue.IsEmpty());

    const ScriptData sentSets = ScriptRequests::Get(fA, kRecordSets).fValue;
    const ScriptData sentRule = ScriptRequests::Get(fA, kRuleData).fValue;
    ASSERT_FALSE(BytesOf(sentSets).empty());
    ASSERT_FALSE(BytesOf(sentRule).empty());
    ASSERT_EQ(ScriptRequests::Put(fB, kRecordSets, sentSets).fCode, kSuccess);
    ASSERT_EQ(ScriptRequests::Put(fB, kRuleData, sentRule).fCode, kSuccess);
    EXPECT_EQ(BytesOf(ScriptRequests::Get(fB, kRecordSets).fValue), BytesOf(sentSets));
    EXPECT_EQ(BytesOf(ScriptRequests::Get(fB, kRuleData).fValue), BytesOf(sentRule));
    InterfacePtr<ITBRulePersistData> copied(fB, IID_ITBRULEPERSISTDATA);
    EXPECT_EQ(copied->GetRevisionNo(), 7u);

    IDataBase* db = fDocument.GetDataBase();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(copied->GetRuleName().empty());
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_FALSE(InterfacePtr<ITBRecordSetsPersistData>(fB, IID_ITBRECORDSETSPERSISTDATA)->HasRecordSetsData());
}

TEST_F(TBScriptProviderTest, ValuesThatCannotBeReadWholeAddNothing)
{
    InterfacePtr<ITBRulePersistData> rule(fA, IID_ITBRULEPERSISTDATA);
    rule->SetRuleName(WideString("Price Box"));
    std::vector<uint8> cut = BytesOf(ScriptRequests::Get(fA, kRuleData).fValue);
    cut.resize(cut.size() / 2);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(fDocument);
    for (ScriptID property : {kRecordSets, kRuleData}) {
        for (const ScriptData& bad :
             {StreamValue(cut), StreamValue({0, 1}), StreamValue({7, 0, 0, 0, 0, 0}), ScriptData::String(PMString("x"))}) {
            const ScriptRequests::Answer refused = ScriptRequests::Put(fB, property, bad);
            EXPECT_NE(refused.fCode, kSuccess) << property;
            EXPECT_NE(refused.fReported, kSuccess) << property;
        }
    }
    EXPECT_TRUE(InterfacePtr<ITBRulePersistData>(fB, IID_ITBRULEPERSISTDATA)->GetRuleName().empty());
    EXPECT_FALSE(InterfacePtr<ITBRecordSetsPersistData>(fB, IID_ITBRECORDSETSPERSISTDATA)->HasRecordSetsData());
    EXPECT_EQ(history->CountUndoSteps(fDocument), steps);
}

TEST_F(TBScriptProviderTest, TheViewPackageEntryIsCarriedAsItsBytesAndAnEmptyStreamRemovesIt)
{
    constexpr uint32 kKey = 0x53500;
    const std::vector<uint8> package{1, 2, 3, 4, 5};
    ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(fA, kKey, package), kSuccess);
    EXPECT_TRUE(ScriptRequests::Get(fB, kBlackBox).fValue.IsEmpty()) << "no entry, no value";

    ASSERT_EQ(ScriptRequests::Put(fB, kBlackBox, ScriptRequests::Get(fA, kBlackBox).fValue).fCode, kSuccess);
    InterfacePtr<IBlackBoxData> box(fB, IID_IBLACKBOXDATA);
    EXPECT_EQ(box->GetEntry(kKey), package);

    ASSERT_EQ(ScriptRequests::Put(fB, kBlackBox, StreamValue({})).fCode, kSuccess);
    EXPECT_FALSE(box->HasEntry(kKey));
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(box->GetEntry(kKey), package);

    EXPECT_NE(ScriptRequests::Put(fB, kBlackBox, ScriptData::String(PMString("x"))).fCode, kSuccess);
    EXPECT_EQ(box->GetEntry(kKey), package);
}

}  // namespace
