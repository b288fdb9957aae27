// Placed counts gathered over a walked range into one command, and the paste tally.

#include "TrackedSelectionFixture.h"

#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "TBAdjustPlaceCountProcessor.h"
#include "TBMostUsedDataSourceTagProcessor.h"
#include "TBPasteWarningIdler.h"
#include "TBPreferences.h"

#include <sstream>

namespace {

class TBAdjustPlaceCountProcessorTest : public TBTrackedSelectionTest {
protected:
    void TearDown() override
    {
        TBPasteWarningIdler::fIsOperative = kFalse;
        TBTrackedSelectionTest::TearDown();
    }

    // Walks [start, end] of the story with a processor of `type`, inside one sequence.
    void Walk(TBAdjustPlaceCountProcessor::eProcessorType type, int32 start, int32 end) const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        {
            TBAdjustPlaceCountProcessor processor(type);
            TBTextUtils::ProcessTextModelRange(story, start, end, &processor, 31);
        }
        CmdUtils::EndCommandSequence(sequence);
    }

};

// Two markers of one field inside the range count twice, one undo takes both back; a tag
// reaching out of the range is neither counted nor tallied.
TEST_F(TBAdjustPlaceCountProcessorTest, TagsWhollyInsideTheRangeCountOnceEach)
{
    BuildDocument(u"A:  B:  C: ");
    Place(fStory, 11, "TB-200", "Name");
    Place(fStory, 7, "TB-100", "Price");
    Place(fStory, 3, "TB-100", "Price");
    ASSERT_EQ(Shown(fStory), "A: |9.00| B: |9.00| C: |Cushion|");
    ASSERT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 2);
    TBPasteWarningIdler::fIsOperative = kTrue;
    const int32 tally = TBPasteWarningIdler::gGlobalTagCopyCount;

    Walk(TBAdjustPlaceCountProcessor::kIncrement, 3, 27);  // both prices, half of Cushion
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 4);
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(TBPasteWarningIdler::gGlobalTagCopyCount, tally + 2);
    Undo();
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 2);

    Walk(TBAdjustPlaceCountProcessor::kDecrement, 0, 31);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 0);
}

// With tracking off nothing is counted and no step is made, but the paste tally counts.
TEST_F(TBAdjustPlaceCountProcessorTest, WithoutTrackingOnlyThePasteTallyCounts)
{
    BuildDocument(u"A:  B: ");
    Place(fStory, 7, "TB-100", "Price");
    Place(fStory, 3, "TB-100", "Price");
    const std::string step = StepName();
    TBPreferences::fIsTracking = kFalse;
    TBPasteWarningIdler::fIsOperative = kTrue;
    const int32 tally = TBPasteWarningIdler::gGlobalTagCopyCount;
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        TBAdjustPlaceCountProcessor processor(TBAdjustPlaceCountProcessor::kIncrement);
        TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 2, &processor, 31);
        EXPECT_EQ(processor.GetAdjustedCount(), 0);
    }
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 2);
    EXPECT_EQ(StepName(), step);
    EXPECT_EQ(TBPasteWarningIdler::gGlobalTagCopyCount, tally + 2);
}

// The data source of most field markers wins, ties going to the first name; specifiers,
// locked fields and data sources that no longer exist do not vote.
TEST_F(TBAdjustPlaceCountProcessorTest, TheMostUsedDataSourceIsTheOneOfMostFields)
{
    struct Case {
        std::vector<std::pair<const char*, int>> votes;
        const char* winner;
    };
    for (const Case& c : std::vector<Case>{{{}, ""},
                                           {{{"Beta", 2}, {"Alpha", 2}}, "Alpha"},
                                           {{{"Alpha", 1}, {"Gamma", 3}, {"Beta", 3}}, "Beta"},
                                           {{{"Alpha", 1}, {"Beta", 2}}, "Beta"}}) {
        TBMostUsedDataSourceTagProcessor processor;
        for (const auto& [name, count] : c.votes)
            for (int i = 0; i < count; ++i) processor.AddDataSourceVote(PMString(name));
        EXPECT_EQ(processor.GetMostUsedDataSource().GetUTF8String(), c.winner);
    }

    BuildDocument(u"A:  B:  C:  D: ");
    Place(fStory, 15, "TB-300", "Category");
    Place(fStory, 11, "TB-200", "Name");
    Place(fStory, 7, "TB-100", "Name");
    Place(fStory, 3, "TB-100", "Price");
    ASSERT_EQ(Shown(fStory), "A: |9.00| B: |Lamp| C: |Cushion| D: |Kitchen|");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // Two fields of "Zed", one of "Products" and a locked one of "Products": counted, the
    // locked one would tie the two and give "Products"; "Gone" is no data source at all.
    OpenTestProject(PMString("Zed"));
    const auto rename = [&](int32 start, int32 end, const char* source, int32 startType) {
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, start));
        ASSERT_TRUE(marker);
        const PMString key = marker->GetUniqueIdentifier(), field = marker->GetFieldName();
        for (const auto& [where, type] : {std::pair{start, startType}, {end, startType + 1}})
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, where, static_cast<ITBTagBoundsAttrData::eBoundsType>(type), PMString(source), key, field, 0, 1));
    };
    rename(3, 8, "Zed", ITBTagBoundsAttrData::eFieldStart);
    rename(13, 18, "Zed", ITBTagBoundsAttrData::eFieldStart);
    rename(36, 44, "Products", ITBTagBoundsAttrData::eLockedFieldStart);
    TBMostUsedDataSourceTagProcessor processor;
    TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 2, &processor, 31);
    EXPECT_EQ(processor.GetMostUsedDataSource().GetUTF8String(), "Zed");
    rename(3, 8, "Gone", ITBTagBoundsAttrData::eFieldStart);
    rename(13, 18, "Gone", ITBTagBoundsAttrData::eFieldStart);
    TBMostUsedDataSourceTagProcessor again;
    TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 2, &again, 31);
    EXPECT_EQ(again.GetMostUsedDataSource().GetUTF8String(), "Products");
}

// A count that cannot be made is logged and answered to the caller, once; the global error
// code is clear again, so that the edit that walked the range goes through.
TEST_F(TBAdjustPlaceCountProcessorTest, AFailedCountIsLoggedAndAnsweredOnce)
{
    BuildDocument(u"A: ");
    Place(fStory, 3, "TB-100", "Price");
    ASSERT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    ErrorCode result = kSuccess;
    {
        FailingCommand failing(kTBIncrementPlacedCountCmdBoss, 1);
        TBAdjustPlaceCountProcessor processor(TBAdjustPlaceCountProcessor::kIncrement);
        TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 1, &processor, 31);
        result = processor.ExecuteCommand();
        EXPECT_EQ(processor.GetCommandResult(), result);
        EXPECT_EQ(processor.ExecuteCommand(), result) << "not processed again";
    }
    log->SetLogging(kFalse);
    EXPECT_NE(result, kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);
    std::ostringstream text;
    text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
    EXPECT_NE(text.str().find("Placed counts of 1 fields could not be raised"), std::string::npos) << text.str();

    // Nothing gathered: nothing to fail.
    TBAdjustPlaceCountProcessor idle(TBAdjustPlaceCountProcessor::kDecrement);
    EXPECT_EQ(idle.ExecuteCommand(), kSuccess);
}

}  // namespace
