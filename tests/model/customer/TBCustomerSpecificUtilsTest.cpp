// Inline image fields brought up to date: the images between a field's markers are kept
// while they still show the field's images and rebuilt when they do not.

#include "../tagging/InlineImageFieldFixture.h"

#include "ITBProjectManager.h"
#include "TBCustomerSpecificUtils.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

namespace {

// Starts from story 0 holding "a" at index 0, the start marker at 1, three inline images at 2 to 4
// and the end marker at 5. Tests change the field's content, its image files or its options, then
// run either the single-field update or the walk over the document. They read the result back as
// text, as inline positions and widths, or as a whole dump.
class TBCustomerSpecificUtilsTest : public InlineImageFieldFixture {
protected:
    TBCustomerSpecificUtilsTest() : InlineImageFieldFixture("inlineupdate") {}

    void SetUp() override
    {
        // A fatal assertion inside the base SetUp returns from that function alone, so it has to
        // be checked here before the story is used.
        ASSERT_NO_FATAL_FAILURE(InlineImageFieldFixture::SetUp());
        // "a", start marker, three inlines, end marker.
        ASSERT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
        // Pairs of story index and image width. A width tells which file is shown: once b.png is
        // written 25 wide, the second pair reads 3:25.
        ASSERT_EQ(Inlines(), "2:10 3:20 4:30");
    }

    // The images between the markers: true when they were rebuilt.
    bool Update()
    {
        InterfacePtr<ITBTagBoundsAttrData> start(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), 1));
        // The end marker is searched for because a rebuild moves it: with three images the loop
        // stops at 5, with two at 4. The marker alone ends the loop, so the field has to be placed
        // already.
        int32 end = 2;
        while (!Utils<ITBTextMarkers>()->IsAnyMarker(fStory.get(), end)) ++end;
        // Begins as kTrue so that an update that answers false without writing the flag fails the
        // comparison with the return value below.
        bool16 changed = kTrue;
        PMString error;
        const bool16 answer = TBCustomerSpecificUtils::UpdateInlineImageField(
            start.get(), fStory.get(), RangeData(2, end), fProject.get(), Record(0), Name(), &changed, error);
        EXPECT_EQ(answer, changed);
        return changed;
    }
    // The default end is the index of the end marker while three images are placed. A test with
    // another range passes its own end.
    bool Matches(int32 end = 5) const
    {
        return TBCustomerSpecificUtils::InlineImageFieldContentMatches(fStory.get(), RangeData(2, end), fProject.get(),
                                                                       Record(0), Name());
    }
    ITBField* Name() const { return Record(0)->GetFieldByName(PMString("Name")); }

    // The document update as its entry point runs it: one undo step around the story walk.
    // Answers the run's error message.
    std::string UpdateDocument(TBUpdateDocumentStats& stats)
    {
        // The processor is handed the address of the caller's stats, so the counts can be read
        // there after the walk.
        TBUpdateDocumentTagProcessor processor(&stats);
        // Commands run between Begin and End form one undo step, which lets a test take the whole
        // update back with a single Undo.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        CmdUtils::EndCommandSequence(sequence);
        return processor.GetErrorMessage().GetUTF8String();
    }
    // The field's state after the document check.
    ITBField::eDocState Checked()
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        // The check stores its verdict in the field, so the state is read after it and not from
        // its return.
        manager->NewSynchroniseWithDocument(fDocument);
        return Name()->GetDocState();
    }
};

TEST_F(TBCustomerSpecificUtilsTest, UnchangedImagesAreKeptAndAChangedFileRebuildsThemAll)
{
    EXPECT_FALSE(Update());
    EXPECT_EQ(Inlines(), "2:10 3:20 4:30");

    // A different file under the same name: its link is out of date.
    ImageFiles::Write(fImages / "b.png", ImageFiles::PNG(25, 10));
    // Matches compares without changing the story, so it has to come before the update; afterwards
    // the images show the new file again.
    EXPECT_FALSE(Matches());
    EXPECT_TRUE(Update());
    // The three-byte groups are U+FFFC, the character that anchors an inline, and the brackets are
    // the field's markers. The count stays at three, and the width of the second image shows the
    // rebuild.
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "2:10 3:25 4:30");
    EXPECT_FALSE(Update());
}

TEST_F(TBCustomerSpecificUtilsTest, AListOfOtherLengthIsRebuiltWithItsOwnImages)
{
    // A return separates the names. Two names against three placed images differ in count already;
    // the rebuild follows the new order, c.png with 30 at index 2 and a.png with 10 at index 3.
    Content("c.png\ra.png");
    EXPECT_TRUE(Update());
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "2:30 3:10");
    EXPECT_EQ(Placed(0, "Name"), 1) << "a rebuild places no second time";
}

TEST_F(TBCustomerSpecificUtilsTest, TheSubstituteNeverMatchesAndAnExcludedFieldAlwaysDoes)
{
    Content("a.png\rgone.png\rc.png");
    // The substitute is 5 wide, a width none of the other images has, so it can be recognised in
    // the list.
    ImageFiles::Write(fImages / "none.png", ImageFiles::PNG(5, 5));
    Options([this](TBPictureOptions& o) { o.SetImageSubstitute(PMString((fImages / "none.png").string())); });
    EXPECT_TRUE(Update());
    // The missing gone.png gets the substitute in its own place, the middle one, and its
    // neighbours keep their order.
    EXPECT_EQ(Inlines(), "2:10 3:5 4:30");
    EXPECT_FALSE(Matches()) << "the substitute stands in for a missing image";

    Definition("Name")->SetExcludeFromSyncWithDocument(kTrue);
    // The range 2 to 3 holds one inline while the field names three images, so this could not
    // match if the exclusion were tested after the count.
    EXPECT_TRUE(Matches(3)) << "not even the count is compared";
    EXPECT_FALSE(Update());
}

TEST_F(TBCustomerSpecificUtilsTest, TheDocumentUpdateRebuildsOnlyChangedImageListsAndUndoesAsOneStep)
{
    // The dump from before the run is the reference both for the run that must change nothing and
    // for the state after the undo.
    const std::string placed = Dump();
    TBUpdateDocumentStats unchanged;
    EXPECT_EQ(UpdateDocument(unchanged), "");
    EXPECT_EQ(unchanged.GetFieldsUpdated(), 0);
    EXPECT_EQ(Dump(), placed) << "images that still show the field are kept as they are";

    Content("c.png\ra.png");
    // A second stats object keeps this run's count apart from the first. The count is of fields,
    // so two new images in one field give 1.
    TBUpdateDocumentStats stats;
    EXPECT_EQ(UpdateDocument(stats), "");
    EXPECT_EQ(stats.GetFieldsUpdated(), 1);
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "2:30 3:10");

    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    ASSERT_EQ(history->Undo(fDocument), kSuccess);
    EXPECT_EQ(Dump(), placed);
}

TEST_F(TBCustomerSpecificUtilsTest, AnImageListThatCannotBePlacedIsLoggedAndLeavesTheFieldAsItWas)
{
    const std::string placed = Dump();
    // One name against three placed images forces a rebuild, and the object style named next does
    // not exist, so that rebuild cannot finish.
    Content("b.png");
    Options([](TBPictureOptions& o) { o.SetInlineObjectStyle(PMString("Boxed")); });
    TBUpdateDocumentStats stats;
    const std::string error = UpdateDocument(stats);
    EXPECT_NE(error.find("The object style \"Boxed\" named by the field \"Name\" was not found."), std::string::npos)
        << error;
    // A rebuild that failed is not counted as an update, and the dump below shows that the old
    // three images are still in place.
    EXPECT_EQ(stats.GetFieldsUpdated(), 0);
    EXPECT_EQ(Dump(), placed);
}

TEST_F(TBCustomerSpecificUtilsTest, TheDocumentCheckComparesTheImagesBetweenTheMarkers)
{
    EXPECT_EQ(Checked(), ITBField::kDocStatePlaced);
    EXPECT_EQ(Placed(0, "Name"), 1);

    Content("a.png\rb.png");
    EXPECT_EQ(Checked(), ITBField::kDocStateContentDiffers) << "one image fewer";
    // The three original names are restored first, so the count agrees again and the difference
    // found next can come from the c.png file alone, now 35 wide instead of 30.
    Content("a.png\rb.png\rc.png");
    ImageFiles::Write(fImages / "c.png", ImageFiles::PNG(35, 10));
    EXPECT_EQ(Checked(), ITBField::kDocStateContentDiffers) << "a file changed under its name";
}

}  // namespace

namespace {

// Unlike the fixture above, it places no field in SetUp, so its test inserts into a story without
// inline images.
class TBInlineImageEmptyListTest : public InlineImageFieldFixture {
protected:
    TBInlineImageEmptyListTest() : InlineImageFieldFixture("inlineempty") {}
};

// An empty list places no image; with tagging the tag utilities are asked for a field of no
// characters at the insertion point, and their answer is the insertion's.
TEST_F(TBInlineImageEmptyListTest, AnEmptyListAsksATagOfNoCharacters)
{
    Content("");
    ITBField* name = Record(0)->GetFieldByName(PMString("Name"));
    // The length is taken before the insertion because its growth tells how many marker characters
    // were added.
    const int32 before = fStory->TotalLength();
    PMString error;
    const int32 result = TBCustomerSpecificUtils::InsertInlineImageField(fStory.get(), RangeData(1, 1), fProject.get(),
                                                                         Record(0), name, kTrue, error);
    const int32 tagged = fStory->TotalLength() - before;
    EXPECT_EQ(Inlines(), "");
    // Either answer of the insertion is accepted, but the story has to agree with it: success adds
    // two characters, a refusal adds none.
    if (result == 0) {
        EXPECT_EQ(tagged, 2) << "a start and an end marker around nothing";
    } else {
        EXPECT_EQ(tagged, 0) << "a refused tag leaves nothing";
    }
    // The same question is put to the tag utilities directly. It comes last because a tag made
    // here would lengthen the story and spoil the growth measured above.
    EXPECT_EQ(Utils<ITBTagUtils>()->CreateTextTag(fStory.get(), 0, 0, fProject->GetProjectName(), name->GetName(),
                                                  Record(0)->GetUniqueIdentifier()),
              result)
        << "the tag utilities answer a range of no characters alike";
}

}  // namespace
