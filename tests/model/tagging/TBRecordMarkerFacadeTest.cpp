// Record markers: inserting and setting their attribute, the hook that protects them from
// text commands, the record ranges they bracket, and the repair of broken ones.

#include "../text/TextProjectFixture.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "TBHierarchicalRangeData.h"
#include "TBRecordMarkerAttrData.h"
#include "TBRecordMarkerFacade.h"
#include "TBRecordMarkerTextCommandPreProcess.h"
#include "TBRecordMarkerTextCommandPreProcessDisabler.h"
#include "TBRecordSets.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttributeUtils.h"
#include "text/ITextCommandPreProcess.h"
#include "text/ITextModelCmds.h"
#include "text/TextRange.h"

#include "RecordedRule.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A rule as the facade reads it: a name and a revision.
// Lives on the test's stack: references change nothing.
class TestRuleData : public RuleDataDouble {
public:
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    WideString GetName() const override { return WideString("Price list"); }
    // Stored with the marker as the rule's revision number; the tests expect 42 back from
    // GetRevisionNo.
    uint64 GetTimeStamp() const override { return 42; }
};

class TBRecordMarkerFacadeTest : public TextProjectFixture {
protected:
    TBRecordMarkerFacadeTest() : TextProjectFixture("recordmarkers") {}

    // A story from `drawn`: "(" a start marker, ")" an end marker, "*" a bare U+FEFF, "^" a
    // letter x carrying a start attribute, anything else itself.
    void Story(const std::string& drawn)
    {
        std::string text;
        // The three bytes are the UTF-8 form of U+FEFF and become one character in the story. Each
        // sign of the drawing is thus one character, and an index into the drawing is also a text
        // position.
        for (char c : drawn)
            text += (c == '(' || c == ')' || c == '*') ? "\xEF\xBB\xBF" : c == '^' ? "x" : std::string(1, c);
        ASSERT_NO_FATAL_FAILURE(MakeStory(text.c_str()));
        // The attributes are set only after the whole text exists, so no character inherits one
        // from its neighbour. A "*" is skipped and stays a U+FEFF without an attribute.
        for (int32 i = 0; i < static_cast<int32>(drawn.size()); ++i) {
            if (drawn[i] != '(' && drawn[i] != ')' && drawn[i] != '^') continue;
            const auto type =
                drawn[i] == ')' ? ITBRecordMarkerAttrData::eEndMarker : ITBRecordMarkerAttrData::eStartMarker;
            ASSERT_EQ(Facade()->SetMarkerData(fStory, i, type, nullptr, nullptr), kSuccess) << i;
        }
    }
    // The story drawn back the same way ("^" for any other character carrying the attribute).
    std::string Drawn() const
    {
        std::string out;
        // Leaves out the last character of the story, the closing one that is there even when the
        // story was made from an empty string.
        const WideString text = fStory->GetText(0, fStory->TotalLength() - 1);
        for (int32 i = 0; i < text.Length(); ++i) {
            InterfacePtr<ITBRecordMarkerAttrData> data(Facade()->QueryRecordMarkerDataAt(fStory, i));
            const char16_t unit = text.Units()[static_cast<size_t>(i)];
            // A "?" stands for a marker character whose attribute is neither start nor end. It
            // occurs in no expected drawing, so a wrong type makes the comparison fail.
            if (unit == 0xFEFF)
                out += !data ? '*' : data->IsStartMarker() ? '(' : data->IsEndMarker() ? ')' : '?';
            else
                out += data ? '^' : static_cast<char>(unit);
        }
        return out;
    }
    static Utils<ITBRecordMarkerFacade> Facade() { return Utils<ITBRecordMarkerFacade>(); }
    // Two products, changed at 100 and 200, both selected under one root.
    void TwoProducts()
    {
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"K1", "Lamp"}, {"K2", "Mug"}}));
        // The later of the two times, 200, is what a marker placed from both records has to report
        // as its latest modification.
        Record(0)->SetTimeStamp(100);
        Record(1)->SetTimeStamp(200);
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        ASSERT_TRUE(factory);
        fWrapper = factory->QueryWrapperForRecords(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST));
        ASSERT_TRUE(fWrapper);
    }
    void TearDown() override
    {
        // Still nil in tests that never call TwoProducts. The wrapper was made from the project's
        // records, so it is released before the base class takes the project down.
        if (fWrapper) fWrapper->Release();
        TextProjectFixture::TearDown();
    }
    // The marker data at `at`, held while the test asks it for its other interfaces.
    InterfacePtr<ITBRecordMarkerAttrData> MarkerDataAt(int32 at) const
    {
        return InterfacePtr<ITBRecordMarkerAttrData>(Facade()->QueryRecordMarkerDataAt(fStory, at));
    }
    // The marker at `at` was placed from the records of `keys`, counting `records` changed
    // last at `time`.
    void ExpectPlacedFrom(int32 at, std::vector<const char*> keys, int32 records, uint64 time) const
    {
        InterfacePtr<ITBRecordSetsPersistData> sets(MarkerDataAt(at), IID_ITBRECORDSETSPERSISTDATA);
        ASSERT_TRUE(sets && sets->HasRecordSetsData());
        const TBRecordSets* placed = sets->GetRecordSetsData();
        // The equal length, together with finding every key below, shows that the marker holds
        // these keys and no others.
        EXPECT_EQ(placed->Length(), static_cast<int32>(keys.size()));
        for (const char* key : keys) {
            TBRecordSet set;
            // A set is looked up by its contents: one trait that matches the record key is enough
            // to describe the set made for a single record.
            set.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(key)));
            EXPECT_TRUE(placed->ContainsRecordSet(set)) << key;
        }
        EXPECT_EQ(placed->GetNumberOfRecords(), records);
        EXPECT_EQ(placed->GetLatestModificationTime(), time);
    }
    ITBProductGroupWrapper* fWrapper = nullptr;
    // Turns the ranges into plain pairs, which compare with == and which the test framework can
    // print when they differ.
    static std::vector<std::pair<int32, int32>> Pairs(const K2Vector<RangeData>& ranges)
    {
        std::vector<std::pair<int32, int32>> out;
        for (const RangeData& r : ranges) out.emplace_back(r.Start(), r.End());
        return out;
    }
};

TEST_F(TBRecordMarkerFacadeTest, InsertingAMarkerAddsOneCharacterCarryingItsType)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    // Even an empty story has a length, so the test measures growth and not an absolute number.
    const int32 before = fStory->TotalLength();
    ASSERT_EQ(Facade()->InsertMarkerCharacter(fStory, 0, ITBRecordMarkerAttrData::eStartMarker, nullptr, nullptr),
              kSuccess);
    EXPECT_EQ(fStory->TotalLength(), before + 1);
    EXPECT_EQ(Drawn(), "(");
    EXPECT_TRUE(Facade()->IsRecordMarker(fStory, 0));

    // Right after a start marker the new character inherits an equal attribute; it still
    // becomes a marker of its own.
    ASSERT_EQ(Facade()->InsertMarkerCharacter(fStory, 1, ITBRecordMarkerAttrData::eStartMarker, nullptr, nullptr),
              kSuccess);
    EXPECT_EQ(Drawn(), "((");
}

// A facade whose data step fails, as a missing interface or a refused command would.
class RefusingRecordMarkerFacade : public TBRecordMarkerFacade {
public:
    using TBRecordMarkerFacade::TBRecordMarkerFacade;
    // Replaces only the step that writes the data. InsertMarkerCharacter is inherited and reaches
    // this version through the virtual call, so the failure comes when the character is already in
    // the text.
    ErrorCode SetMarkerData(ITextModel*, int32, eRecordMarkerBoundsType, const ITBProductGroupWrapper*,
                            ITBRuleData*) const override
    {
        return kFailure;
    }
};

TEST_F(TBRecordMarkerFacadeTest, AMarkerWhoseDataCannotBeSetLeavesNoCharacter)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("ab"));
    // Dump and step count are taken before the attempt, since a failed insertion must leave
    // neither a trace in the story nor a step the user could undo.
    const std::string dump = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    RefusingRecordMarkerFacade refusing(Facade().get());
    EXPECT_EQ(refusing.InsertMarkerCharacter(fStory, 1, ITBRecordMarkerAttrData::eStartMarker, nullptr, nullptr),
              kFailure);
    EXPECT_EQ(Drawn(), "ab") << "no bare U+FEFF the repair would never remove";
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
}

TEST_F(TBRecordMarkerFacadeTest, SettingDataWithoutWrapperOrRuleHoldsTheTypeAndAnEqualOneChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Story("a*b"));
    ASSERT_EQ(Facade()->SetMarkerData(fStory, 1, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr), kSuccess);
    InterfacePtr<ITBRecordSetsPersistData> sets(MarkerDataAt(1), IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<ITBRulePersistData> rule(sets, IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(sets && rule);
    // Without a wrapper the marker has no record sets at all, which HasRecordSetsData tells apart
    // from having some. The missing rule is kept as an empty name.
    EXPECT_FALSE(sets->HasRecordSetsData());
    EXPECT_TRUE(rule->GetRuleName().empty());
    EXPECT_EQ(Drawn(), "a)b");

    const std::string dump = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    // kFailure here means that nothing was changed, not that something broke. A caller that sets
    // data which may already be there cannot take this result alone for an error.
    EXPECT_EQ(Facade()->SetMarkerData(fStory, 1, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr), kFailure)
        << "1 says the attribute was equal already";
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
}

TEST_F(TBRecordMarkerFacadeTest, RecordSetsRuleDataAndTheStoredTypeSurviveSavingAndReading)
{
    // A stored type of 9 is not one the reader accepts and comes back as eInvalid, while 0 and 3
    // come back as they were written.
    struct Case {
        int16 stored, read;
    } cases[] = {{9, ITBRecordMarkerAttrData::eInvalid}, {0, 0}, {3, 3}};
    for (const Case& c : cases) {
        TBRecordMarkerAttrData written(nullptr);
        written.SetType(c.stored);
        MemoryStream out;
        // ReadWrite serves both directions and the stream decides which: the one created empty
        // collects the bytes, the one made from those bytes gives them back.
        written.ReadWrite(&out, kTBRecordMarkerAttrDataImpl);
        TBRecordMarkerAttrData read(nullptr);
        MemoryStream in(out.GetBytes());
        read.ReadWrite(&in, kTBRecordMarkerAttrDataImpl);
        EXPECT_EQ(read.GetType(), c.read) << c.stored;
    }

    ASSERT_NO_FATAL_FAILURE(TwoProducts());
    ASSERT_NO_FATAL_FAILURE(Story("a*b"));
    TestRuleData rule;
    ASSERT_EQ(Facade()->SetMarkerData(fStory, 1, ITBRecordMarkerAttrData::eStartMarker, fWrapper, &rule), kSuccess);
    const IDFile file(fSandbox / "markers.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    // The UID is what identifies the story across closing and opening. The interface pointer
    // belongs to the open document, so it is let go before CloseDocument and fetched again from
    // the database of the reopened one.
    const UID story = fStory->GetUIDRef().GetUID();
    fStory = InterfacePtr<ITextModel>();
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    fStory = InterfacePtr<ITextModel>(UIDRef(fDocument.GetDataBase(), story), IID_ITEXTMODEL);
    ASSERT_TRUE(fStory);
    InterfacePtr<ITBRulePersistData> kept(MarkerDataAt(1), IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetRuleName(), WideString("Price list"));
    EXPECT_EQ(kept->GetRevisionNo(), 42u);
    // Two sets, two records, and 200 as the later of the times 100 and 200, now read from the file
    // and not from the wrapper.
    ExpectPlacedFrom(1, {"K1", "K2"}, 2, 200);
    EXPECT_EQ(Drawn(), "a(b");
    EXPECT_NE(Dump().find("record start sets \"This record sets object contains 2 sets"), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("rule \"Price list\" revision 42"), std::string::npos) << Dump();
}

TEST_F(TBRecordMarkerFacadeTest, UpdatingAMarkerRefreshesItsCountsAndRuleButKeepsItsType)
{
    ASSERT_NO_FATAL_FAILURE(TwoProducts());
    ASSERT_NO_FATAL_FAILURE(Story("a**b"));
    TestRuleData rule;
    ASSERT_EQ(Facade()->SetMarkerData(fStory, 1, ITBRecordMarkerAttrData::eEndMarker, fWrapper, &rule), kSuccess);
    // The second marker gets neither sets nor a rule, for the later case where an update has only
    // a rule to write.
    ASSERT_EQ(Facade()->SetMarkerData(fStory, 2, ITBRecordMarkerAttrData::eStartMarker, nullptr, nullptr), kSuccess);

    // The records changed since the marker was placed; the rule is no longer given.
    Record(1)->SetTimeStamp(300);
    // The update is not told a type, so the end marker must keep its own. A nil rule is not "leave
    // as it is": it clears the name and sets the revision to 0.
    ASSERT_EQ(Facade()->UpdateMarkerData(fStory, 1, fWrapper, nullptr), kSuccess);
    // The keys are the same as before; only the latest time moves from 200 to 300, and that is
    // enough for the attribute to count as changed.
    ExpectPlacedFrom(1, {"K1", "K2"}, 2, 300);
    InterfacePtr<ITBRulePersistData> cleared(MarkerDataAt(1), IID_ITBRULEPERSISTDATA);
    EXPECT_TRUE(cleared->GetRuleName().empty());
    EXPECT_EQ(cleared->GetRevisionNo(), 0u);
    EXPECT_EQ(Drawn(), "a)(b");
    EXPECT_EQ(Facade()->UpdateMarkerData(fStory, 1, fWrapper, nullptr), kFailure) << "nothing new: equal";

    // Without record sets only the rule is written, and no wrapper is needed.
    ASSERT_EQ(Facade()->UpdateMarkerData(fStory, 2, nullptr, &rule), kSuccess);
    InterfacePtr<ITBRecordSetsPersistData> sets(MarkerDataAt(2), IID_ITBRECORDSETSPERSISTDATA);
    EXPECT_FALSE(sets->HasRecordSetsData());
    EXPECT_EQ(InterfacePtr<ITBRulePersistData>(sets, IID_ITBRULEPERSISTDATA)->GetRevisionNo(), 42u);
    EXPECT_EQ(Facade()->UpdateMarkerData(fStory, 0, fWrapper, &rule), kFailure) << "no marker there";
}

TEST_F(TBRecordMarkerFacadeTest, CopyingAnAttributeThatLacksAPartGivesNil)
{
    InterfacePtr<IPMUnknown> complete(Facade()->CreateNewAttribute());
    InterfacePtr<IPMUnknown> copy(Facade()->CopyAttribute(complete));
    EXPECT_TRUE(copy);
    // An attribute of another kind, the one for field markers, which lacks the parts a record
    // marker attribute is copied from.
    InterfacePtr<IPMUnknown> fieldMarker(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    // Counted after both source attributes and the good copy exist, so a difference afterwards can
    // only come from the failed copy.
    const int64 live = Boss::CountLive();
    EXPECT_EQ(Facade()->CopyAttribute(fieldMarker), nullptr);
    EXPECT_EQ(Boss::CountLive(), live) << "the attribute made for the copy is gone again";
}

TEST_F(TBRecordMarkerFacadeTest, ClearingOverridesKeepsRecordMarkersUnlessDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Story("(ab)"));
    InterfacePtr<ITextAttrString> bold(static_cast<ITextAttrString*>(
        Utils<ITextAttributeUtils>()->CreateTextAttribute(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
    ASSERT_TRUE(bold);
    bold->Set(PMString("Bold"));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(bold);
    InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
    // Covers all four characters, the two markers included, so that the clearing below has a face
    // to remove from markers and letters alike.
    ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(commands->ApplyCmd(0, 4, list, kCharAttrStrandBoss))),
              kSuccess);
    ASSERT_EQ(FaceAt(0), "Bold");

    // Clearing the face and the record markers by name.
    auto classes = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    classes->ApplyAttribute(bold);
    // A freshly made attribute is enough, because the list serves to say which kinds to clear and
    // not which values.
    classes->ApplyAttribute(InterfacePtr<IPMUnknown>(Facade()->CreateNewAttribute()));
    ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(commands->ClearOverridesCmd(0, 4, classes))), kSuccess);
    EXPECT_EQ(FaceAt(0), "");
    EXPECT_EQ(FaceAt(1), "");
    // The same command removed the face from the marker at 0 but left its record attribute, so the
    // hook filters the list and does not refuse the command.
    EXPECT_EQ(Drawn(), "(ab)");

    // Works until the end of the test's scope. The identical command now takes the attributes off,
    // while the U+FEFF characters themselves stay, drawn as "*".
    TBRecordMarkerTextCommandPreProcessDisabler off;
    ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(commands->ClearOverridesCmd(0, 4, classes))), kSuccess);
    EXPECT_EQ(Drawn(), "*ab*");
}

TEST_F(TBRecordMarkerFacadeTest, APartTakenOutOfAStoryNeverEndsInsideARecord)
{
    // 0 1 2 3 4 5 6 7 8
    // x ( a b ) y ( z
    ASSERT_NO_FATAL_FAILURE(Story("x(ab)y(z"));
    InterfacePtr<ITextCommandPreProcess> hook(
        static_cast<ITextCommandPreProcess*>(CreateObject(kTBRecordMarkerPreProcessBoss, IID_ITEXTCOMMANDPREPROCESS)));
    ASSERT_TRUE(hook);
    struct Case {
        // Start and length go in, cut is the length expected back. For {2, 4} the part is "ab)y";
        // its end marker at 4 has no start inside the part, so the length drops to 2. For {5, 3}
        // the part is "y(z", and the start marker at 6 has no end, so only y is left.
        int32 start, length, cut;
        const char* why;
    } cases[] = {
        {2, 4, 2, "into a record and past its end: before the end marker"},
        {1, 5, 5, "a whole record: unchanged"},
        {5, 3, 1, "a lone start marker: before it"},
        {3, 0, 0, "nothing asked: unchanged"},
    };
    for (const Case& c : cases) {
        int32 start = c.start;
        int32 length = c.length;
        // Length is changed through the reference. The start stays where the caller put it in each
        // of these cases, as the part is shortened from its end.
        EXPECT_EQ(hook->GetSubRangePreProcess(fStory, start, length, {}, 0), kSuccess);
        EXPECT_EQ(start, c.start) << c.why;
        EXPECT_EQ(length, c.cut) << c.why;
    }
}

TEST_F(TBRecordMarkerFacadeTest, RangesAreFoundFlatNestedOrByMovingTheEnds)
{
    // 0  1 2  3 4  5 6
    // S1 a S2 b E2 c E1
    ASSERT_NO_FATAL_FAILURE(Story("(a(b)c)"));
    K2Vector<RangeData> ranges;
    // An empty range at b, inside both records, gives the inner one. Its end is 5, one past E2 at
    // 4, so the ranges include their end marker.
    ASSERT_EQ(Facade()->GetRecordMarkersInRange(fStory, 3, 0, ranges, kFalse), kSuccess);
    EXPECT_EQ(Pairs(ranges), (std::vector<std::pair<int32, int32>>{{2, 5}}));
    // With the whole story asked for and the flag set, the outer record alone is returned; the
    // nested one does not appear beside it. The list also no longer holds the range from the call
    // before.
    ASSERT_EQ(Facade()->GetRecordMarkersInRange(fStory, 0, 7, ranges, kTrue), kSuccess);
    EXPECT_EQ(Pairs(ranges), (std::vector<std::pair<int32, int32>>{{0, 7}}));

    int32 start = 1;
    int32 length = 1;
    // From position 1 the search passes S2 and E2 as a pair and stops at E1. The new length 6 ends
    // the range at 7, so E1 itself is inside.
    ASSERT_EQ(Facade()->AdjustRangeToNextEndMarker(fStory, start, length), kSuccess);
    EXPECT_EQ(std::make_pair(start, length), std::make_pair(1, 6)) << "to E1, over the nested pair";
    start = 0;
    length = 0;
    Facade()->ExtendSelection(fStory, start, length);
    EXPECT_EQ(std::make_pair(start, length), std::make_pair(0, 7));
    start = 1;
    length = 0;
    // The start moves from 1 to 0 and the length grows from 0 to 1, so the end of the range stays
    // at 1.
    ASSERT_EQ(Facade()->AdjustRangeToPrevStartMarker(fStory, start, length), kSuccess);
    EXPECT_EQ(std::make_pair(start, length), std::make_pair(0, 1));

    // Going back, the first marker met decides: past a record's end nothing moves.
    ASSERT_NO_FATAL_FAILURE(Story("(x)y"));
    start = 3;
    length = 1;
    // From y at 3 the first marker going back is the end marker at 2, so y lies outside the
    // record. The call still succeeds; unchanged values are the only sign that there was no start
    // to move to.
    ASSERT_EQ(Facade()->AdjustRangeToPrevStartMarker(fStory, start, length), kSuccess);
    EXPECT_EQ(std::make_pair(start, length), std::make_pair(3, 1));
}

TEST_F(TBRecordMarkerFacadeTest, TheHierarchicalQueryNestsRecordsInsideTheirRecords)
{
    ASSERT_NO_FATAL_FAILURE(Story("(()())()"));
    K2Vector<TBHierarchicalRangeData> roots;
    ASSERT_EQ(Facade()->GetRecordMarkersInRangeHierarchically(fStory, 0, 8, roots), kSuccess);
    TBHierarchicalRangeData first(RangeData(0, 6));
    // The children share position 3, which is the end of one and the start of the next. As the end
    // is exclusive they are neighbours under the first root, and the record from 6 to 8 is a root
    // of its own for the same reason.
    first.push_back(TBHierarchicalRangeData(RangeData(1, 3)));
    first.push_back(TBHierarchicalRangeData(RangeData(3, 5)));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(roots[0] == first);
    EXPECT_TRUE(roots[1] == TBHierarchicalRangeData(RangeData(6, 8)));
}

TEST_F(TBRecordMarkerFacadeTest, TheRepairDeletesStrayMarkersButKeepsAnchorsAndLetters)
{
    // In "(a))" the last end marker has no start left to pair with, so its character goes. In the
    // other two the attribute sits on a letter x: there only the attribute is removed, because the
    // letter is the user's text, and the valid pair around it stays.
    struct Case {
        const char* story;
        const char* repaired;
    } cases[] = {
        {"(a))", "(a)"},
        {"(^b)", "(xb)"},
        {"a^b", "axb"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Story(c.story));
        // Confirms that the broken state was really built, so the repair has something to do.
        EXPECT_EQ(Drawn(), c.story);
        Facade()->RemoveInvalidAttributes(fStory);
        EXPECT_EQ(Drawn(), c.repaired) << c.story;
    }

    // A lone start marker that anchors a note holds the user's note: it stays.
    ASSERT_NO_FATAL_FAILURE(Story("(ab"));
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    ASSERT_TRUE(owned);
    // The note is anchored at position 0, on the character of the marker. Deleting that character
    // as a stray would take the note with it.
    ASSERT_TRUE(owned->AddOwnedItem(0, DB()->NewUID(kNoteBoss), kNoteBoss));
    Facade()->RemoveInvalidAttributes(fStory);
    EXPECT_EQ(Drawn(), "(ab");
}

TEST(TBHierarchicalRangeDataTest, EditsMoveAndResizeTheTree)
{
    TBHierarchicalRangeData tree(RangeData(10, 20));
    tree.push_back(TBHierarchicalRangeData(RangeData(12, 14)));
    TBHierarchicalRangeData moved = tree;
    // A change of 3 at 5 lies before the whole tree, so both levels shift: 10 to 20 becomes 13 to
    // 23, and the child 12 to 14 becomes 15 to 17.
    moved.InsertedOrDeleted(5, 3);
    TBHierarchicalRangeData expected(RangeData(13, 23));
    expected.push_back(TBHierarchicalRangeData(RangeData(15, 17)));
    EXPECT_TRUE(moved == expected);

    TBHierarchicalRangeData after = tree;
    // 20 is the exclusive end, so text inserted there is already outside the range.
    after.InsertedOrDeleted(20, 4);
    EXPECT_TRUE(after == tree) << "a change at the end leaves the range";

    TBHierarchicalRangeData deep = tree;
    // The position 13 lies within the child from 12 to 14, so the new range is put under that
    // child and not directly under the root.
    deep.InsertRange(TBHierarchicalRangeData(RangeData(13, 13)), 13);
    TBHierarchicalRangeData removed = deep;
    removed.RemoveRange(TBHierarchicalRangeData(RangeData(13, 13)));
    EXPECT_TRUE(removed == deep) << "a grandchild is not a direct child";
    // An empty range contains nothing, not even the position at which it starts.
    EXPECT_FALSE(TBHierarchicalRangeData(RangeData(10, 10)).Contains(10));
}

TEST_F(TBRecordMarkerFacadeTest, DisablersNestAndAnExceptionRestoresTheCount)
{
    InterfacePtr<ITextCommandPreProcess> made(
        static_cast<ITextCommandPreProcess*>(CreateObject(kTBRecordMarkerPreProcessBoss, IID_ITEXTCOMMANDPREPROCESS)));
    // The cast to the implementing class gives access to IsDisabled, which the test reads through
    // the whole run.
    auto* hook = dynamic_cast<TBRecordMarkerTextCommandPreProcess*>(made.get());
    ASSERT_TRUE(hook);
    EXPECT_FALSE(hook->IsDisabled());
    {
        TBRecordMarkerTextCommandPreProcessDisabler outer;
        {
            // No disabler is given the hook, yet the hook sees each of them, so the state is
            // shared and not kept per hook. It has to be a count: with a simple flag the end of
            // the inner one would switch the hook on while the outer still lives.
            TBRecordMarkerTextCommandPreProcessDisabler inner;
            EXPECT_TRUE(hook->IsDisabled());
        }
        EXPECT_TRUE(hook->IsDisabled()) << "the outer one still lives";
    }
    EXPECT_FALSE(hook->IsDisabled());
    try {
        // Leaving the try block by the exception runs the destructor before the handler is
        // entered, so the count is back at zero without any clean-up in the handler.
        TBRecordMarkerTextCommandPreProcessDisabler leftByThrow;
        throw std::runtime_error("edit failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(hook->IsDisabled());
}

TEST_F(TBRecordMarkerFacadeTest, TheTextModelObserverAttachesToItsStoryAndDetaches)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("a"));
    // The observer is an interface of the story itself and so is the subject it watches; both are
    // asked from the same object.
    InterfacePtr<IObserver> observer(fStory, IID_ITBTEXTMODELOBSERVER);
    InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
    ASSERT_TRUE(observer && subject);
    observer->AutoAttach();
    // An attachment is identified by the observer, the protocol it listens to and the interface it
    // is attached under. The same three are asked after AutoDetach, so the second answer is about
    // the same attachment.
    EXPECT_TRUE(subject->IsAttached(observer, IID_ITEXTMODEL, IID_ITBTEXTMODELOBSERVER));
    observer->AutoDetach();
    EXPECT_FALSE(subject->IsAttached(observer, IID_ITEXTMODEL, IID_ITBTEXTMODELOBSERVER));
}

}  // namespace
