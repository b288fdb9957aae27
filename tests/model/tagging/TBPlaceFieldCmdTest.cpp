// The place-field command places a field between its markers and counts it; the count
// follows undo and redo, and the tagging and tracking switches decide what happens.

#include "PlacedFieldFixture.h"

#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommandSequence.h"

#include <gtest/gtest.h>

namespace {

// Each test places fields through the fixture's PlaceField(record, field, position) and then
// checks two independent results: the story as Drawn shows it, with the markers as square
// brackets, and the count that Placed gives for one field of one record. The story starts as "ab";
// Lamp and 10 are the Name and Price of record 0, Desk and 99 those of record 1.
class TBPlaceFieldCmdTest : public PlacedFieldFixture {
protected:
    TBPlaceFieldCmdTest() : PlacedFieldFixture("placefield") {}
};

TEST_F(TBPlaceFieldCmdTest, CountsThePlacementAndFollowsUndoAndRedo)
{
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");
    EXPECT_EQ(Placed(0, "Name"), 1);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Placed(0, "Name"), 0);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");
    EXPECT_EQ(Placed(0, "Name"), 1);
}

// A field is never placed inside another: a caret anywhere between a field's markers places
// the new field right after that field, and both stay whole and counted.
TEST_F(TBPlaceFieldCmdTest, ACaretInsideAFieldPlacesTheNewOneAfterIt)
{
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    ASSERT_EQ(Drawn(), "a[Lamp]b");
    struct Case {
        int32 fAt;
        const char* fDrawn;
    };
    // In "a[Lamp]b" the start marker is at 1, the letters at 2 to 5, the end marker at 6 and b at
    // 7. Caret 1 is still before the field, so Desk goes first; carets 2, 4 and 6 lie between the
    // markers and are moved to 7, which gives the same drawing as caret 7 itself.
    for (const Case& c : {Case{1, "a[Desk][Lamp]b"}, Case{2, "a[Lamp][Desk]b"}, Case{4, "a[Lamp][Desk]b"},
                          Case{6, "a[Lamp][Desk]b"}, Case{7, "a[Lamp][Desk]b"}}) {
        ASSERT_EQ(PlaceField(1, "Name", c.fAt), kSuccess) << c.fAt;
        EXPECT_EQ(Drawn(), c.fDrawn) << c.fAt;
        EXPECT_EQ(Placed(0, "Name"), 1) << c.fAt;
        EXPECT_EQ(Placed(1, "Name"), 1) << c.fAt;
        // Takes Desk out again, so that the next caret position is counted in the same "a[Lamp]b".
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    }
}

TEST_F(TBPlaceFieldCmdTest, TaggingAndTrackingDecideMarkersAndCounts)
{
    // The first switch is tagging, the second tracking. Without markers there is nothing to track,
    // so the count stays 0 although tracking is on.
    Switches(kFalse, kTrue);
    ASSERT_EQ(PlaceField(0, "Name", 2), kSuccess);
    EXPECT_EQ(Drawn(), "abLamp") << "tagging off: the content only";
    EXPECT_EQ(Placed(0, "Name"), 0);

    Switches(kTrue, kFalse);
    ASSERT_EQ(PlaceField(0, "Price", 0), kSuccess);
    EXPECT_EQ(Drawn(), "[10]abLamp") << "tracking off: tagged";
    EXPECT_EQ(Placed(0, "Price"), 0);

    Switches(kTrue, kTrue);
    // Both switches are on here, so the definition's own flag alone keeps the markers away. The
    // Price placed earlier from record 0 keeps its brackets, as the flag matters when a field is
    // placed.
    Definition("Price")->GetTextOptionsPtr()->SetTagged(kFalse);
    ASSERT_EQ(PlaceField(1, "Price", 0), kSuccess);
    EXPECT_EQ(Drawn(), "99[10]abLamp") << "a field that is not tagged";
    EXPECT_EQ(Placed(1, "Price"), 0);
}

TEST_F(TBPlaceFieldCmdTest, TheDumpShowsEachMarkerWithItsData)
{
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    // Position 1 is the start marker, since the field was placed after the letter a. The data is
    // therefore expected on the start line of the dump.
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(fStory.get(), 1, PMString("TABLESTR('a','b')")), kSuccess);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("0x5351D field start project \"Catalogue\" key \"K1\" field \"Name\" data \"TABLESTR('a','b')\""),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("0x5351D field end project \"Catalogue\" key \"K1\" field \"Name\""), std::string::npos);
}

// The chosen fields of each record in order, one undo step for all.
TEST_F(TBPlaceFieldCmdTest, ARecordSetPlacesInOneUndoStep)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Place Records"));
    int32 at = 0;
    for (int32 record = 0; record < 2; ++record)
        for (const char* field : {"Name", "Price"}) {
            // The next position follows from how much the story grew, not from the length of the
            // value: "[Lamp]" adds 6, so Price goes to 6, and "[10]" adds 4, so the next record
            // starts at 10.
            const int32 before = fStory->TotalLength();
            ASSERT_EQ(PlaceField(record, field, at), kSuccess);
            at += fStory->TotalLength() - before;
        }
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_EQ(Drawn(), "[Lamp][10][Desk][99]ab");
    for (int32 record = 0; record < 2; ++record)
        for (const char* field : {"Name", "Price"}) EXPECT_EQ(Placed(record, field), 1) << record << field;

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "ab");
    for (int32 record = 0; record < 2; ++record)
        for (const char* field : {"Name", "Price"}) EXPECT_EQ(Placed(record, field), 0) << record << field;
    EXPECT_FALSE(CmdUtils::CanUndo(DB())) << "one step for the whole set";
}

}  // namespace

namespace {

// An aborted sequence takes back exactly the counts changed inside it, whether it is the
// outer one or one inside a sequence that goes on.
TEST_F(TBPlaceFieldCmdTest, AnAbortedSequenceTakesItsCountsBack)
{
    IAbortableCmdSeq* outer = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(PlaceField(0, "Name", 0), kSuccess);
    ASSERT_EQ(PlaceField(0, "Price", 0), kSuccess);
    CmdUtils::AbortCommandSequence(outer);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Placed(0, "Name"), 0);
    EXPECT_EQ(Placed(0, "Price"), 0);

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(PlaceField(0, "Name", 0), kSuccess);
    IAbortableCmdSeq* inner = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(PlaceField(1, "Name", 0), kSuccess);
    // This is the field already placed outside the inner sequence, so its count is 2 at this
    // point. The abort has to bring it back to 1; resetting it to 0 would lose the outer
    // placement.
    ASSERT_EQ(PlaceField(0, "Name", 0), kSuccess);
    CmdUtils::AbortCommandSequence(inner);
    ASSERT_EQ(PlaceField(1, "Price", 0), kSuccess);
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_EQ(Drawn(), "[99][Lamp]ab");
    EXPECT_EQ(Placed(0, "Name"), 1) << "the inner abort took back only its own";
    EXPECT_EQ(Placed(1, "Name"), 0);
    EXPECT_EQ(Placed(1, "Price"), 1);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Placed(0, "Name"), 0);
    EXPECT_EQ(Placed(1, "Price"), 0);
    // Redo replays what was left when the sequence ended. The Name of record 1 was placed and
    // aborted inside it, so its count must stay 0.
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 1);
    EXPECT_EQ(Placed(1, "Name"), 0);
    EXPECT_EQ(Placed(1, "Price"), 1);
}

}  // namespace
