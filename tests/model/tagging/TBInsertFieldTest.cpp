// The tag toolbox places one field at a range: as marked and counted content, or as its
// content alone without a marker left behind.

#include "InlineImageFieldFixture.h"

#include "ITBTagUtils.h"
#include "TBError.h"
#include "TBPictureOptions.h"

#include "commands/ICommandSequence.h"

#include <gtest/gtest.h>

namespace {

// Places fields through the tag toolbox and compares three things afterwards: the story with its
// markers drawn as brackets, the placed count of the field, and the inlines with their positions.
// Text fields and fields holding a list of images have a fixture class each. A refused range is
// reported by a return value of 1 and a message, while a missing style or offset field arrives as
// a thrown TBError. In both cases the tests expect story and counts as they were before.
class TBInsertFieldTest : public PlacedFieldFixture {
protected:
    TBInsertFieldTest() : PlacedFieldFixture("insertfield") {}

    // The record is given by its index. No error text is asked for, so a test that wants the
    // message calls the toolbox itself.
    int32 InsertField(int32 record, const char* field, const RangeData& range)
    {
        return Utils<ITBTagUtils>()->InsertField(fStory.get(), range, fProject.get(), Record(record),
                                                 Record(record)->GetFieldByName(PMString(field)), nullptr);
    }
};

// InsertField and the other helpers of the image tests come from the base fixture, not from the
// class above.
class TBInsertInlineImageFieldTest : public InlineImageFieldFixture {
protected:
    TBInsertInlineImageFieldTest() : InlineImageFieldFixture("insertinline") {}
};

TEST_F(TBInsertFieldTest, PlacesAMarkedFieldOverTheRangeAndCountsIt)
{
    // The range covers the "b" of "ab", which the field replaces.
    EXPECT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
    EXPECT_EQ(Drawn(), "a[Lamp]");
    EXPECT_EQ(Placed(0, "Name"), 1);

    // The second switch turns tracking off. The markers are written all the same, only the count
    // stays at 0.
    Switches(kTrue, kFalse);
    EXPECT_EQ(InsertField(1, "Price", RangeData(0, 0)), 0);
    EXPECT_EQ(Drawn(), "[99]a[Lamp]") << "tracking off: marked, not counted";
    EXPECT_EQ(Placed(1, "Price"), 0);
}

// A field is never placed inside another. A caret inside a field places the new field right
// after it; a range inside a field is refused and changes nothing; a range that cuts a field
// takes the whole field.
TEST_F(TBInsertFieldTest, NeverPlacesAFieldInsideAnother)
{
    ASSERT_EQ(InsertField(0, "Name", RangeData(1, 1)), 0);
    ASSERT_EQ(Drawn(), "a[Lamp]b");

    // The sequence makes the insertion one undo step, which the single undo below takes back.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // In "a[Lamp]b" the start marker is at 1 and the end marker at 6. The caret at 3 lies between
    // "L" and "a", so the new field goes to 7.
    EXPECT_EQ(InsertField(1, "Name", RangeData(3, 3)), 0);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Drawn(), "a[Lamp][Desk]b");
    EXPECT_EQ(Placed(1, "Name"), 1);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(Drawn(), "a[Lamp]b");

    PMString error;
    // Both ends, 3 and 5, lie within the field, so there is no sensible place to move to. The
    // message names the field already there, not the one to be placed.
    EXPECT_EQ(Utils<ITBTagUtils>()->InsertField(fStory.get(), RangeData(3, 5), fProject.get(), Record(1),
                                                Record(1)->GetFieldByName(PMString("Name")), &error),
              1);
    EXPECT_EQ(error.GetUTF8String(),
              "A field cannot be placed inside the field \"Name\": place it before or after that field.");
    EXPECT_EQ(Drawn(), "a[Lamp]b");
    EXPECT_EQ(Placed(1, "Name"), 0);

    // The range starts before the field and ends inside it. It grows to 0 to 7, "a" and the whole
    // of "[Lamp]", and so the old field's count drops to 0.
    EXPECT_EQ(InsertField(1, "Name", RangeData(0, 3)), 0);
    EXPECT_EQ(Drawn(), "[Desk]b");
    EXPECT_EQ(Placed(0, "Name"), 0);
    EXPECT_EQ(Placed(1, "Name"), 1);
}

TEST_F(TBInsertInlineImageFieldTest, EachImageBecomesAnInlineInListOrderBetweenTheMarkers)
{
    ASSERT_EQ(InsertField(0, "Name", RangeData(1, 2)), 0);
    // The three bytes are U+FFFC in UTF-8, the character that stands for an inline object in the
    // text. It appears once per image.
    EXPECT_EQ(Drawn(), "a[\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC]") << "the range's old text goes first";
    // "a" and the start marker take positions 0 and 1, so the inlines begin at 2.
    EXPECT_EQ(Inlines(), "2:10 3:20 4:30");
    EXPECT_EQ(Placed(0, "Name"), 1);

    // One undo takes back the inlines, the markers and the deletion of "b" together.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Inlines(), "");
    EXPECT_EQ(Placed(0, "Name"), 0);
}

TEST_F(TBInsertInlineImageFieldTest, UntaggedInlinesHaveNoMarkersAndNoCount)
{
    Definition("Name")->GetTextOptionsPtr()->SetTagged(kFalse);
    // The offset is given as the name of a field, whose value is looked up in the record.
    Options([](TBPictureOptions& o) { o.SetInlineYOffset(PMString("Price")); });
    ASSERT_EQ(InsertField(0, "Name", RangeData(1, 1)), 0);
    EXPECT_EQ(Drawn(),
              "a\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC"
              "b");
    // Without a start marker the inlines follow "a" directly, at 1 to 3.
    EXPECT_EQ(Inlines(), "1@0 10:10 2@0 10:20 3@0 10:30") << "the Price field's 10 points lower each inline";
    EXPECT_EQ(Placed(0, "Name"), 0);
}

TEST_F(TBInsertInlineImageFieldTest, AnImageThatIsNotFoundLeavesItsFrameEmpty)
{
    // The image list is separated by carriage returns. The second file does not exist, yet its
    // inline is still made and keeps its place at 4.
    Content("a.png\rgone.png");
    ASSERT_EQ(InsertField(0, "Name", RangeData(2, 2)), 0);
    EXPECT_EQ(Drawn(), "ab[\xEF\xBF\xBC\xEF\xBF\xBC]");
    EXPECT_EQ(Inlines(), "3:10 4:empty");
}

// A failure leaves nothing of the insertion behind, the deleted text included.
TEST_F(TBInsertInlineImageFieldTest, AFailedInsertionIsUndoneWhole)
{
    // Each case breaks one option that is looked up only while the field is being placed.
    const struct {
        const char* fName;
        std::function<void(TBPictureOptions&)> fChange;
        const char* fMessage;
    } cases[] = {
        {"offset field missing", [](TBPictureOptions& o) { o.SetInlineYOffset(PMString("Depth")); },
         "The field \"Depth\" was not found."},
        {"object style missing", [](TBPictureOptions& o) { o.SetInlineObjectStyle(PMString("Boxes:Framed")); },
         "The object style \"Boxes:Framed\" named by the field \"Name\" was not found."},
    };
    for (const auto& c : cases) {
        Options(c.fChange);
        // Stays empty if nothing is thrown, and the comparison with the expected message then
        // fails.
        std::string message;
        try {
            // The range is the whole text, so "ab" can only be there afterwards if the deletion
            // was taken back as well.
            InsertField(0, "Name", RangeData(0, 2));
        } catch (const TBError& error) {
            message = error.GetErrorText().GetUTF8String();
        }
        EXPECT_EQ(message, c.fMessage) << c.fName;
        EXPECT_EQ(Drawn(), "ab") << c.fName;
        EXPECT_EQ(Inlines(), "") << c.fName;
        EXPECT_EQ(Placed(0, "Name"), 0) << c.fName;
        // Both options are emptied again, so that the second case fails for its own reason and not
        // for the first one's.
        Options([](TBPictureOptions& o) {
            o.SetInlineYOffset(PMString());
            o.SetInlineObjectStyle(PMString());
        });
    }
}

TEST_F(TBInsertFieldTest, ContentForAFieldGoesInWithoutAMarker)
{
    EXPECT_TRUE(Utils<ITBTagUtils>()->InsertContentForField(fProject.get(), Record(0),
                                                            Record(0)->GetFieldByName(PMString("Name")), fStory.get(),
                                                            1, 0));
    EXPECT_EQ(Drawn(), "aLampb");
    // Drawn has already shown no brackets. Text also shows characters that cannot be seen, so a
    // leftover marker character would appear here.
    EXPECT_EQ(Text(), "aLampb<000D>") << "no U+FEFF left behind";
    EXPECT_EQ(Placed(0, "Name"), 0);
}

}  // namespace
