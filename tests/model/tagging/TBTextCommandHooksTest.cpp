// Ordinary text editing keeps placed counts and field markers right: the field markers'
// text command hooks, their suspension, and the front-document rule.

#include "PlacedFieldFixture.h"

#include "ITBTagUtils.h"
#include "TBTemporaryTextModel.h"
#include "TBTextCommandPostProcessDisabler.h"
#include "TBTextCommandPreProcessDisabler.h"

#include "TBTextUtils.h"

#include "layout/DocumentManager.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttributeUtils.h"
#include "text/ITextModelCmds.h"
#include "text/TextScrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

class TBTextCommandHooksTest : public PlacedFieldFixture {
protected:
    TBTextCommandHooksTest() : PlacedFieldFixture("texthooks") {}

    // "a[Lamp]b": Name of K1 placed at 1; the field spans [1, 7).
    void PlaceLamp()
    {
        ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
        ASSERT_EQ(Drawn(), "a[Lamp]b");
        ASSERT_EQ(Placed(0, "Name"), 1);
    }
    ErrorCode Delete(int32 start, int32 length) { return Run(Commands()->DeleteCmd(start, length)); }
    ErrorCode Insert(int32 at, const char16_t* text)
    {
        return Run(Commands()->InsertCmd(at, boost::shared_ptr<WideString>(new WideString(std::u16string(text)))));
    }
    boost::shared_ptr<TextScrap> Copy(int32 start, int32 length) const
    {
        boost::shared_ptr<TextScrap> scrap;
        fStory->CopyRange(start, length, scrap);
        return scrap;
    }
    ErrorCode Paste(int32 at, const boost::shared_ptr<TextScrap>& scrap) { return Run(Commands()->PasteCmd(at, scrap)); }
};

TEST_F(TBTextCommandHooksTest, DeletingAWholeFieldLowersItsCountDeletingInsideChangesNone)
{
    PlaceLamp();
    ASSERT_EQ(Delete(3, 2), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lp]b");
    EXPECT_EQ(Placed(0, "Name"), 1) << "the field's content changed, not its placement";

    ASSERT_EQ(Delete(0, 5), kSuccess);
    EXPECT_EQ(Drawn(), "b");
    EXPECT_EQ(Placed(0, "Name"), 0);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lp]b");
    EXPECT_EQ(Placed(0, "Name"), 1);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 0);
}

// The host's delete of a table's anchor takes the table with the fields placed in its cells:
// their counts go down with it, and undo brings both back.
TEST_F(TBTextCommandHooksTest, DeletingATablesAnchorLowersTheCountsOfTheFieldsInItsCells)
{
    PlaceLamp();
    const int32 at = fStory->TotalLength() - 1;
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStory->GetUIDRef(), at, 1, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    ASSERT_TRUE(model);
    for (int32 column : {0, 1}) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, column), model.get(), start, length));
        ASSERT_EQ(PlaceField(0, "Name", start), kSuccess);
    }
    ASSERT_EQ(Placed(0, "Name"), 3);
    model.reset();
    ASSERT_EQ(Delete(at, 1), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 1) << "only the field in the text is left";
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 3);
}

// A deletion or replacement that takes one marker of a field takes the whole field and its
// count, so no marker is left without its partner; undo gives both back with the count.
TEST_F(TBTextCommandHooksTest, AnEditThatCutsAFieldTakesTheWholeField)
{
    PlaceLamp();
    struct Case {
        const char* fName;
        std::function<ErrorCode()> fEdit;
        const char* fDrawn;
    };
    const Case cases[] = {
        {"the start marker and text after it", [&] { return Delete(0, 3); }, "b"},
        {"text before the end marker and after it", [&] { return Delete(4, 4); }, "a"},
        {"the start marker alone", [&] { return Delete(1, 1); }, "ab"},
        {"the end marker alone", [&] { return Delete(6, 1); }, "ab"},
        {"a replacement of the start marker",
         [&] {
             return Run(Commands()->ReplaceCmd(0, 2, boost::shared_ptr<WideString>(new WideString(std::u16string(u"X")))));
         },
         "Xb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_EQ(c.fEdit(), kSuccess);
        EXPECT_EQ(Drawn(), c.fDrawn);
        EXPECT_EQ(Placed(0, "Name"), 0);
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Drawn(), "a[Lamp]b");
        EXPECT_EQ(Placed(0, "Name"), 1);
        ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
        EXPECT_EQ(Drawn(), c.fDrawn);
        EXPECT_EQ(Placed(0, "Name"), 0);
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    }

    // Between two placements of one field, "][" lies inside the outer pair of markers: taking
    // it takes both placements, not the two markers that would join them into one.
    ASSERT_EQ(PlaceField(0, "Name", 7), kSuccess);
    ASSERT_EQ(Drawn(), "a[Lamp][Lamp]b");
    ASSERT_EQ(Delete(6, 3), kSuccess);
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Placed(0, "Name"), 0);
}

TEST_F(TBTextCommandHooksTest, ReplacingAWholeFieldLowersItsCount)
{
    PlaceLamp();
    ASSERT_EQ(Run(Commands()->ReplaceCmd(2, 4, boost::shared_ptr<WideString>(new WideString(std::u16string(u"Sofa"))))), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 1) << "inside the field";
    ASSERT_EQ(Run(Commands()->ReplaceCmd(0, 8, boost::shared_ptr<WideString>(new WideString(std::u16string(u"x"))))), kSuccess);
    EXPECT_EQ(Drawn(), "x");
    EXPECT_EQ(Placed(0, "Name"), 0);
}

TEST_F(TBTextCommandHooksTest, APastedCopyCountsAndLosesItsMarkersInsideAnotherField)
{
    PlaceLamp();
    const boost::shared_ptr<TextScrap> field = Copy(1, 6);
    ASSERT_TRUE(field);

    ASSERT_EQ(Paste(8, field), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b[Lamp]");
    EXPECT_EQ(Placed(0, "Name"), 2);

    ASSERT_EQ(Paste(4, field), kSuccess);
    EXPECT_EQ(Drawn(), "a[LaLampmp]b[Lamp]") << "plain content of the field it landed in";
    EXPECT_EQ(Placed(0, "Name"), 2);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");
    EXPECT_EQ(Placed(0, "Name"), 1);
}

// New text takes the attributes of the character before it (at 0: of the first one). Beside
// a marker that would make it part of the marker and cut the field out of every walk: text
// typed or put beside a marker is the field's content or text outside it, never a marker.
TEST_F(TBTextCommandHooksTest, TextBesideAMarkerNeverTakesItsAttribute)
{
    PlaceLamp();
    ASSERT_EQ(PlaceField(1, "Name", 0), kSuccess);
    ASSERT_EQ(Drawn(), "[Desk]a[Lamp]b");
    const auto text = [](const char16_t* units) {
        return boost::shared_ptr<WideString>(new WideString(std::u16string(units)));
    };
    const auto several = [&](std::initializer_list<std::tuple<int32, int32, const char16_t*>> entries) {
        auto list = boost::shared_ptr<ITextModelCmds::ReplacementList>(new ITextModelCmds::ReplacementList);
        for (const auto& [at, length, units] : entries) {
            ITextModel::SingleReplacementInfo info;
            info.fPosition = at;
            info.fLength = length;
            info.fText = WideString(std::u16string(units));
            list->push_back(info);
        }
        return Run(Commands()->ReplaceCmd(list));
    };
    struct Case {
        const char* fName;
        std::function<ErrorCode()> fEdit;
        const char* fDrawn;
    };
    const Case cases[] = {
        {"typed before a field at the story's start", [&] { return Insert(0, u"X"); }, "X[Desk]a[Lamp]b"},
        {"typed after a start marker", [&] { return Insert(8, u"X"); }, "[Desk]a[XLamp]b"},
        {"typed after an end marker", [&] { return Insert(6, u"X"); }, "[Desk]Xa[Lamp]b"},
        {"replacing nothing after a start marker", [&] { return Run(Commands()->ReplaceCmd(8, 0, text(u"X"))); },
         "[Desk]a[XLamp]b"},
        {"a multiple replacement",
         [&] {
             return several({{8, 0, u"X"}, {11, 1, u"Y"}, {12, 0, u"Z"}});
         },
         "[Desk]a[XLamYZ]b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_EQ(c.fEdit(), kSuccess);
        EXPECT_EQ(Drawn(), c.fDrawn);
        EXPECT_EQ(Placed(0, "Name"), 1);
        EXPECT_EQ(Placed(1, "Name"), 1);
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Drawn(), "[Desk]a[Lamp]b");
    }
}

// Suspensions nest: the hook acts again only when the last one ended. Tracking suspended
// alone stops counting, not the markers' protection.
TEST_F(TBTextCommandHooksTest, SuspendedHooksCountNothingUntilEverySuspensionEnded)
{
    PlaceLamp();
    ASSERT_EQ(PlaceField(1, "Name", 0), kSuccess);
    ASSERT_EQ(Drawn(), "[Desk]a[Lamp]b");
    {
        TBTextCommandPreProcessDisabler outer;
        {
            TBTextCommandPreProcessDisabler inner;
            ASSERT_EQ(Delete(7, 6), kSuccess);
        }
        ASSERT_EQ(Delete(0, 6), kSuccess);
    }
    EXPECT_EQ(Drawn(), "ab");
    EXPECT_EQ(Placed(0, "Name"), 1);
    EXPECT_EQ(Placed(1, "Name"), 1);

    Utils<ITBTagUtils> tags;
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    ASSERT_EQ(Placed(0, "Name"), 2);
    tags->SuspendPlaceCountTracking();
    tags->SuspendPlaceCountTracking();
    tags->ResumePlaceCountTracking();
    EXPECT_TRUE(tags->IsPlaceCountTrackingSuspended());
    ASSERT_EQ(Delete(0, 8), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 2) << "still suspended once";
    tags->ResumePlaceCountTracking();
    EXPECT_FALSE(tags->IsPlaceCountTrackingSuspended());
}

TEST_F(TBTextCommandHooksTest, EditsInADocumentNotInFrontCountNothing)
{
    PlaceLamp();
    const UIDRef ours = fDocument;
    DocumentBuilder other;
    other.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "z");
    ASSERT_NE(other.Build(), UIDRef::gNull);
    ASSERT_NE(DocumentManager::Get().GetFrontDocument(), ours);
    ASSERT_EQ(Delete(1, 6), kSuccess);
    EXPECT_EQ(Placed(0, "Name"), 1);
}

// A scratch copy is no part of the document: its fields count only where they are pasted
// out again, in front or behind another document.
TEST_F(TBTextCommandHooksTest, AScratchCopyHoldsNoPlacements)
{
    PlaceLamp();
    const UIDRef ours = fDocument;
    DocumentBuilder other;
    other.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "z");
    const UIDRef theirs = other.Build();
    ASSERT_NE(theirs, UIDRef::gNull);
    for (const bool front : {true, false}) {
        SCOPED_TRACE(front ? "in front" : "behind another document");
        DocumentManager::Get().SetFrontDocument(front ? ours : theirs);
        // Each round copies every placement the story holds.
        const int32 before = Placed(0, "Name");
        {
            TBTemporaryTextModel scratch(DB());
            scratch.CopyInto(fStory.get(), 0, fStory->TotalLength() - 1);
            EXPECT_EQ(Placed(0, "Name"), before) << "copied into the scratch story";
            scratch.CopyOut(fStory.get(), fStory->TotalLength() - 1);
            EXPECT_EQ(Placed(0, "Name"), 2 * before) << "pasted out";
        }
        EXPECT_EQ(Placed(0, "Name"), 2 * before) << "the scratch story deleted";
    }
}

TEST_F(TBTextCommandHooksTest, ClearingOverridesKeepsTheMarkersAttributes)
{
    PlaceLamp();
    Utils<ITextAttributeUtils> attributes;
    InterfacePtr<ITextAttrRealNumber> size(
        static_cast<ITextAttrRealNumber*>(attributes->CreateTextAttribute(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    size->Set(PMReal(20));
    auto sized = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    sized->ApplyAttribute(size);
    ASSERT_EQ(Run(Commands()->ApplyCmd(0, 8, sized, kCharAttrStrandBoss)), kSuccess);

    InterfacePtr<ITBTagBoundsAttrData> marker(
        Utils<ITBTextMarkers>()->QueryAttribute(ITBTagBoundsAttrData::eFieldStart, PMString(), PMString(), PMString(), 0));
    auto classes = boost::shared_ptr<AttributeBossList>(new AttributeBossList(*sized));
    classes->ApplyAttribute(marker);
    ASSERT_EQ(Run(Commands()->ClearOverridesCmd(0, 8, classes)), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");
    InterfacePtr<ITBTagBoundsAttrData> start(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), 1));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetUniqueIdentifier(), PMString("K1"));
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    for (int32 at : {0, 1, 3, 7}) {
        const auto overrides = strand->GetLocalOverrides(at);
        EXPECT_FALSE(overrides && overrides->ContainsAttribute(kTextAttrPointSizeBoss)) << "the point size went at " << at;
    }
}

// What a copy takes out of "a[Lamp]b\uFEFF[Desk]" (the bare U+FEFF, as the styler leaves
// one for hidden text, is no marker).
TEST_F(TBTextCommandHooksTest, ACopiedRangeNeverEndsInsideAField)
{
    PlaceLamp();
    ASSERT_EQ(Insert(8, u"\uFEFF"), kSuccess);
    ASSERT_EQ(PlaceField(1, "Name", 9), kSuccess);
    ASSERT_EQ(Drawn(), "a[Lamp]b\xEF\xBB\xBF[Desk]");
    struct Case {
        int32 start, length;
        int32 copied;
    };
    for (const Case& c : {Case{0, 4, 1},    // ends inside Lamp: before its start marker
                          Case{3, 6, 3},    // starts inside Lamp: before its end marker
                          Case{0, 9, 9},    // whole Lamp and the anchor
                          Case{8, 4, 1},    // the anchor, then inside Desk
                          Case{1, 14, 14}}) {
        const boost::shared_ptr<TextScrap> scrap = Copy(c.start, c.length);
        const int32 copied = scrap ? scrap->fText.Length() : 0;
        EXPECT_EQ(copied, c.copied) << c.start << "+" << c.length;
    }

    // An empty field "a[]b": a copy ending just after its start marker takes the "a" alone,
    // and what is pasted of it leaves no unclosed field.
    ASSERT_EQ(Delete(2, 4), kSuccess);
    ASSERT_EQ(Drawn(), "a[]b\xEF\xBB\xBF[Desk]");
    for (const Case& c : {Case{0, 2, 1}, Case{1, 2, 2}, Case{0, 3, 3}}) {
        const boost::shared_ptr<TextScrap> scrap = Copy(c.start, c.length);
        EXPECT_EQ(scrap ? scrap->fText.Length() : 0, c.copied) << c.start << "+" << c.length;
    }
    ASSERT_EQ(Paste(11, Copy(0, 2)), kSuccess);
    EXPECT_EQ(Drawn(), "a[]b\xEF\xBB\xBF[Desk]a");
}

}  // namespace
