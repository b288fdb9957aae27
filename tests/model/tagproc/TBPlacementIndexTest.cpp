// The document's placement index against a plain walk of the same story, after edits of
// every kind a user or the plug-in makes: text typed into and between fields, fields
// deleted, new fields, markers given other records, undo and redo.

#include "ModelHostTest.h"

#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBPlacementIndex.h"
#include "TBTextUtils.h"
#include "text/MarkerData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

PMString PlacementIndexText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Twenty fields of records k0..k4 of "Cat", "<name>" each, a word between them.
class TBPlacementIndexTest : public ModelHostTest {
protected:
    TBPlacementIndexTest() : ModelHostTest("placements") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        std::u16string text;
        std::vector<std::pair<int32, InterfacePtr<IPMUnknown>>> runs;
        // One unit is 12 characters: a marker, five of content, a marker and " and ". Field i
        // therefore starts at 12 * i and is 7 long with its markers, and each key from k0 to k4
        // gets four fields. The tests below rely on these numbers.
        for (int i = 0; i < 20; ++i) {
            const std::string key = "k" + std::to_string(i % 5);
            const int32 start = static_cast<int32>(text.size());
            text += u"\uFEFFvalue\uFEFF and ";
            // MakeMarkerData takes field, key, source, while ApplyCharAttribute and
            // InsertFieldMarker below take source, key, field; a mix-up would still compile.
            runs.emplace_back(start, MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PlacementIndexText("Price"),
                                                    PlacementIndexText(key.c_str()), PlacementIndexText("Cat")));
            runs.emplace_back(start + 6, MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PlacementIndexText("Price"),
                                                        PlacementIndexText(key.c_str()), PlacementIndexText("Cat")));
        }
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), WideString(std::u16string_view(text)));
        for (auto& [at, data] : runs) builder.Run(at, 1, {data});
        fDocument = builder.Build();
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }
    void TearDown() override
    {
        fStory.reset();
        ModelHostTest::TearDown();
    }

    TBPlacementIndex& Index() const { return *TBPlacementIndex::ForDataBase(fDocument.GetDataBase()); }

    // The index and a fresh walk agree, indexable or not.
    void ExpectAsWalked(const std::string& after) const
    {
        // Walk reads the story itself and returns false when the markers are not plain start and
        // end pairs. The index must give the same answer, and only if it is true are the lists
        // compared, order included. An ASSERT leaves only this function, so callers wrap the call.
        std::vector<TBPlacementIndex::Placement> walked, held;
        const bool plain = TBPlacementIndex::Walk(fStory, walked);
        ASSERT_EQ(Index().Placements(fStory, held), plain) << after;
        if (plain) {
            ASSERT_EQ(held, walked) << after;
        }
    }

    // A position inside the content of a random field, or between fields.
    int32 RandomPlace(std::mt19937& random, bool inside) const
    {
        std::vector<TBPlacementIndex::Placement> walked;
        TBPlacementIndex::Walk(fStory, walked);
        const int32 end = fStory->GetPrimaryStoryThreadSpan() - 1;
        if (walked.empty()) return std::uniform_int_distribution<int32>(0, end)(random);
        const auto& p = walked[std::uniform_int_distribution<size_t>(0, walked.size() - 1)(random)];
        // For a field at 12 of length 7, inside gives 13 to 18, where 18 is just before the end
        // marker; a field without content has length 2 and leaves only fStart + 1. Outside skips
        // one character past the end marker: position 8 for the first field as built, within " and
        // ".
        return inside ? p.fStart + 1 + std::uniform_int_distribution<int32>(0, p.fLength - 2)(random)
                      : p.fStart + p.fLength + 1;
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};

TEST_F(TBPlacementIndexTest, FindsTheRecordsPlacementsLastFirst)
{
    // Each pair is a start and a length, markers included. Two keys of four fields give eight
    // pairs, expected from the story's end backwards: field 18 (k3) starts at 216, field 1 (k1) at
    // 12.
    std::vector<std::pair<int32, int32>> found;
    ASSERT_TRUE(Index().Find(fStory, {{u"Cat", u"k1"}, {u"Cat", u"k3"}}, found));
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found.front().first, 18 * 12 + 0) << "k3's last field, the 19th";
    EXPECT_EQ(found.back().first, 12) << "k1's first field, the 2nd";
    for (const auto& [start, length] : found) EXPECT_EQ(length, 7);
    // The list still holds eight pairs, so Find has to empty it. True does not mean found: "cat"
    // differs in case and no marker has k9.
    ASSERT_TRUE(Index().Find(fStory, {{u"cat", u"k1"}, {u"Cat", u"k9"}}, found));
    EXPECT_TRUE(found.empty()) << "names as the markers hold them";
}

// Markers given another record by a command, then undone and redone: no text changes, only
// the markers' attributes.
TEST_F(TBPlacementIndexTest, UndoAndRedoOfAttributesAreFollowed)
{
    Utils<ITBTextMarkers> markers;
    IDataBase* db = fDocument.GetDataBase();
    std::vector<std::pair<int32, int32>> found;
    // Asked once before the edit, so that the later answers have to follow the change and are not
    // a first look at the story.
    ASSERT_TRUE(Index().Find(fStory, {{u"Cat", u"k8"}}, found));
    ASSERT_TRUE(found.empty());
    // Both markers change inside one sequence, so that one Undo takes back both. Positions 24 and
    // 30 are the markers of the third field, which held k2 until now.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory, 24, ITBTagBoundsAttrData::eFieldStart, PlacementIndexText("Cat"), PlacementIndexText("k8"),
                                            PlacementIndexText("Price"), kFalse, kTrue));
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory, 30, ITBTagBoundsAttrData::eFieldEnd, PlacementIndexText("Cat"), PlacementIndexText("k8"),
                                            PlacementIndexText("Price"), kFalse, kTrue));
    CmdUtils::EndCommandSequence(sequence);
    // An ASSERT inside the lambda returns from the lambda alone, so each call is wrapped as well.
    // The count checks Find, and the walk checks the whole list.
    const auto expect = [&](size_t count, const char* when) {
        ASSERT_TRUE(Index().Find(fStory, {{u"Cat", u"k8"}}, found));
        EXPECT_EQ(found.size(), count) << when;
        ASSERT_NO_FATAL_FAILURE(ExpectAsWalked(when));
    };
    ASSERT_NO_FATAL_FAILURE(expect(1, "done"));
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    ASSERT_NO_FATAL_FAILURE(expect(0, "undone"));
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    ASSERT_NO_FATAL_FAILURE(expect(1, "redone"));
}

TEST_F(TBPlacementIndexTest, RandomEditsLeaveTheIndexAsAWalkFindsIt)
{
    // The fixed seed repeats the same edits on each run with the same standard library; a failure
    // names its step and kind, which is enough to reach it again.
    std::mt19937 random(47);
    Utils<ITBTextMarkers> markers;
    IDataBase* db = fDocument.GetDataBase();
    ASSERT_NO_FATAL_FAILURE(ExpectAsWalked("the start"));
    for (int step = 0; step < 150; ++step) {
        const int kind = std::uniform_int_distribution<int>(0, 7)(random);
        const std::string what = "step " + std::to_string(step) + " kind " + std::to_string(kind);
        switch (kind) {
        case 0:  // typed into a field
            TBTextUtils::InsertText(fStory, PlacementIndexText("xy"), RandomPlace(random, true));
            break;
        case 1:  // typed between fields
            TBTextUtils::InsertText(fStory, PlacementIndexText("z"), RandomPlace(random, false));
            break;
        case 2: {  // a field's content replaced
            std::vector<TBPlacementIndex::Placement> walked;
            if (!TBPlacementIndex::Walk(fStory, walked) || walked.empty()) break;
            const auto& p = walked[std::uniform_int_distribution<size_t>(0, walked.size() - 1)(random)];
            // Only the content goes and both markers stay: for a field at 12 of length 7, five
            // characters from 13 are deleted and "new" goes in at 13, between the markers.
            TBTextUtils::DeleteText(fStory, p.fStart + 1, p.fLength - 2);
            TBTextUtils::InsertText(fStory, PlacementIndexText("new"), p.fStart + 1);
            break;
        }
        case 3: {  // a field deleted, markers and all
            std::vector<TBPlacementIndex::Placement> walked;
            if (!TBPlacementIndex::Walk(fStory, walked) || walked.empty()) break;
            const auto& p = walked[std::uniform_int_distribution<size_t>(0, walked.size() - 1)(random)];
            TBTextUtils::DeleteText(fStory, p.fStart, p.fLength);
            break;
        }
        case 4: {  // a new field between others
            const int32 at = RandomPlace(random, false);
            // The end goes in first, then the start at the same position, which pushes the end to
            // at + 1. The result is an empty field of length 2; the other order would put the end
            // before the start.
            markers->InsertFieldMarker(fStory, at, ITBTagBoundsAttrData::eFieldEnd, PlacementIndexText("Cat"), PlacementIndexText("k7"),
                                       PlacementIndexText("Price"));
            markers->InsertFieldMarker(fStory, at, ITBTagBoundsAttrData::eFieldStart, PlacementIndexText("Cat"), PlacementIndexText("k7"),
                                       PlacementIndexText("Price"));
            break;
        }
        case 5: {  // a field's markers given another record
            std::vector<TBPlacementIndex::Placement> walked;
            if (!TBPlacementIndex::Walk(fStory, walked) || walked.empty()) break;
            const auto& p = walked[std::uniform_int_distribution<size_t>(0, walked.size() - 1)(random)];
            // Start and end must name the same record, so both get k8. No text changes, so the
            // index has to notice an edit of attributes alone.
            markers->ApplyCharAttribute(fStory, p.fStart, ITBTagBoundsAttrData::eFieldStart, PlacementIndexText("Cat"), PlacementIndexText("k8"),
                                        PlacementIndexText("Price"), kFalse, kTrue);
            markers->ApplyCharAttribute(fStory, p.fStart + p.fLength - 1, ITBTagBoundsAttrData::eFieldEnd,
                                        PlacementIndexText("Cat"), PlacementIndexText("k8"), PlacementIndexText("Price"), kFalse, kTrue);
            break;
        }
        case 6:  // a start marker typed inside a field: the story's markers are no longer plain pairs
            // Done in about one of four such steps: while the markers are not plain pairs, kinds
            // 2, 3 and 5 change nothing.
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                markers->InsertFieldMarker(fStory, RandomPlace(random, true), ITBTagBoundsAttrData::eFieldStart,
                                           PlacementIndexText("Cat"), PlacementIndexText("k1"), PlacementIndexText("Price"));
            break;
        default:
            // The results are not checked, as there may be nothing to undo. About half the undos
            // are followed by a redo, so both directions are met.
            CmdUtils::Undo(db);
            if (std::uniform_int_distribution<int>(0, 1)(random) == 0) CmdUtils::Redo(db);
            break;
        }
        // Asked after some steps only, so that edits also pile up between uses.
        if (step % 3 == 0) {
            ASSERT_NO_FATAL_FAILURE(ExpectAsWalked(what));
        }
    }
    // Steps 148 and 149 come after the last check in the loop, at 147, so they are covered here.
    ASSERT_NO_FATAL_FAILURE(ExpectAsWalked("the end"));
}

}  // namespace
