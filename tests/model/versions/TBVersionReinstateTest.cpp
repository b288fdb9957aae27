// Banked frames brought back: a placeholder's frame reinstated on its (new) version layer and
// filled from that version's record, as one undo step; a frame morphed into another version's
// variant by each morph option; the failures that leave the document as it was.

#include "PlacedVersionsFixture.h"

#include "ITBUtils.h"
#include "TBError.h"
#include "TBVersionFrameReinstator.h"

#include "layout/IGeometryFacade.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "text/ITextModel.h"

namespace {

// IT has a record but neither layer nor frame. A copy of DE's frame is banked for IT's slot, and
// from that the refresh makes the placeholder which the tests reinstate or morph into.
class ReinstateTest : public PlacedVersionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlacedVersionsTest::SetUp());
        Add({{"DE1", "Lampe", "DE", "1", "1"}, {"IT1", "Lampada", "IT", "1", "1"}});
        Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
        fVersions->AppendVersion(ITBVersionData::Version(PMString("DE"), kTrue, kTrue, kFalse));
        // DE's frame shows its record's name; it is banked as IT's override of the slot.
        fSource = PlaceMarker("DE", "DE1");
        InterfacePtr<IScriptLabel> label(fSource, IID_ISCRIPTLABEL);
        // The slot tag and the script label "Price" are set before the frame is banked, because
        // the placeholder is later looked up by slot, frame name and index.
        label->SetTag(PMString("TBVersionSlotTag"), PMString("1::::1"));
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(fSource, IID_ISCRIPT), PMString("Price"));
        auto collection = std::make_shared<VersionFrameCollection>();
        collection->fName = PMString("Lamps");
        collection->StoreFrameIfNeeeded(fSource, 1);
        ASSERT_EQ(collection->fFrames.size(), 1u);
        fBanked = collection->fFrames[0];
        fBanked->fOverride = kTrue;
        // The asset is filed under IT although the frame came from DE. This is what makes it IT's
        // variant and leaves DE's own frame a real container.
        Data()->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString("IT"), PMString("1::::1")), collection);
        Refresh();
        ASSERT_EQ(Error(), "");
        ASSERT_TRUE(Placeholder());
    }

    // Looks the placeholder up afresh on each call and gives null when there is none. Tests should
    // call it again after a refresh or reinstatement instead of keeping the pointer.
    PlaceHolderContainerData* Placeholder() const
    {
        return Data()->FindPlaceHolder(
            VersionFrameID(VersionSlot(PMString("IT"), PMString("1::::1")), PMString("Price"), 1));
    }
    static PMRect Bounds(const UIDRef& item)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }
    static std::string Shown(const UIDRef& frame)
    {
        InterfacePtr<ITextModel> story(Story(frame));
        if (!story) return "no story";
        // The length less one leaves out the story's last character, which is not part of the
        // field's value.
        const std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
        std::string shown;
        // The marker characters are three bytes each in UTF-8: "\xEF\xBB\xBF".
        for (size_t i = 0; i < text.size(); ++i) {
            // A marker is skipped whole: two bytes here and the third by the loop's own step.
            // Marker, "Lampada", marker thus comes out as "Lampada". Near the end of the text
            // compare sees fewer than three bytes and simply finds no match.
            if (text.compare(i, 3, "\xEF\xBB\xBF") == 0) {
                i += 2;
                continue;
            }
            shown += text[i];
        }
        return shown;
    }
    // The frames on the layer, once each.
    UIDList OnLayer(const char* layer) const
    {
        UIDList all(fDocument.GetDataBase()), on(fDocument.GetDataBase());
        Data()->GetUserSelectableItems(fDocument, all);
        for (int32 i = 0; i < all.Length(); ++i)
            if (Text(Layout()->GetLayerName(all.GetRef(i))) == layer) on.Append(all[i]);
        return on;
    }

    UIDRef fSource;
    // Shared with the collection in the asset bank, so a test that changes a field here changes
    // what the reinstator will place.
    VersionFramePtr fBanked;
};

TEST_F(ReinstateTest, AFrameComesBackOnItsNewLayerFilledFromItsVersionsRecordInOneStep)
{
    // Makes sure that the layer found afterwards is one that Reinstate created.
    ASSERT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT")));
    PlaceHolderContainerData* placeholder = Placeholder();
    // The test's own shared pointer keeps the reinstator alive during the call, whatever becomes
    // of the placeholder that Reinstate turns into a real container.
    const VersionFrameReinstatorPtr reinstator = placeholder->fReinstator;
    const int32 steps = Steps();
    UIDRef placed;
    PMString error;
    ASSERT_EQ(reinstator->Reinstate(*Data(), placeholder, PMString("IT"), PMString("1::::1"), placed, error), 0)
        << Text(error);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(placed.ExistsInDB());
    EXPECT_EQ(Text(Layout()->GetLayerName(placed)), "IT");
    // The banked frame showed DE1's "Lampe"; the text now comes from IT1, so the frame was filled
    // again after it was placed.
    EXPECT_EQ(Shown(placed), "Lampada");
    EXPECT_EQ(Bounds(placed).GetPoint(PMRect::kTopLeft), fBanked->fPosition);
    EXPECT_FALSE(Placeholder()) << "the placeholder became real";
    TBContainerData* real = Data()->FindContainer(placed);
    ASSERT_TRUE(real);
    EXPECT_EQ(Text(real->fLayerName) + " " + Text(real->fSlotTag) + " " + Text(real->fFrameName), "IT 1::::1 Price");

    Undo();
    EXPECT_FALSE(placed.ExistsInDB());
    EXPECT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT"))) << "layer and frame go in one undo";

    // Again, and the refresh finds it by its slot tag and label: nothing is left to create.
    Refresh();
    // The refresh after the undo has the placeholder back, since the banked asset is still there,
    // and the same reinstatement can run a second time.
    ASSERT_TRUE(Placeholder());
    ASSERT_EQ(Placeholder()->fReinstator->Reinstate(*Data(), Placeholder(), PMString("IT"), PMString("1::::1"), placed,
                                                    error),
              0);
    Refresh();
    real = Data()->FindContainer(placed);
    ASSERT_TRUE(real);
    EXPECT_EQ(Text(real->fLayerName) + " " + Text(real->fSlotTag), "IT 1::::1");
    // The override asset stays in the bank, so a refresh lists the placeholder even beside its
    // real frame. What tells that the frame exists is the empty list of actions.
    ASSERT_TRUE(Placeholder());
    EXPECT_EQ(Placeholder()->fActions.Length(), 0);
}

TEST_F(ReinstateTest, ASpreadIndexPastTheDocumentIsAnInternalErrorAndPlacesNothing)
{
    // Spread indexes count from 0, so 7 would need an eighth spread, which the document does not
    // have.
    fBanked->fSpreadIndex = 7;
    const int32 steps = Steps();
    const int32 items = OnLayer("DE").Length();
    UIDRef placed;
    PMString error;
    const VersionFrameReinstatorPtr reinstator = Placeholder()->fReinstator;
    const int32 result =
        reinstator->Reinstate(*Data(), Placeholder(), PMString("IT"), PMString("1::::1"), placed, error);
    // An error built here, with this test's file and line, has the same code as the one raised
    // inside Reinstate, so the code does not depend on where the error arose.
    EXPECT_EQ(result, TBError(__FILE__, __LINE__).GetErrorCode());
    EXPECT_NE(Text(error).find("internal error"), std::string::npos) << Text(error);
    EXPECT_FALSE(placed.GetDataBase());
    // The layer had been made before the spread was looked up, so an unchanged count shows that
    // the failed attempt leaves no undo step behind either.
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT"))) << "the layer made for it is taken back";
    EXPECT_EQ(OnLayer("DE").Length(), items);
    EXPECT_TRUE(Placeholder());
}

TEST_F(ReinstateTest, MorphingCopiesAdaptsOrCreatesAsTheOptionSays)
{
    TBContainerData* source = Data()->FindContainer(fSource);
    ASSERT_TRUE(source);
    const PMRect from = Bounds(fSource);
    // The target's banked frame stands elsewhere and is smaller.
    fBanked->fPosition = from.GetPoint(PMRect::kTopLeft) + PMPoint(200, 300);
    fBanked->fWidth = 40;
    fBanked->fHeight = 20;
    struct Case {
        int32 option;
        PMRect expected;
        bool placeholderLeft;
    };
    const PMPoint to = fBanked->fPosition;
    // Copy keeps the source's bounds. Adapt takes both position and size from the banked frame:
    // its top left corner and 40 by 20. Create new places the banked snippet at the banked
    // position, but the snippet was captured from the source and keeps that size, whatever fWidth
    // and fHeight say. Only this last option uses up the placeholder.
    const Case cases[] = {
        {ITBVersionData::kMorphCopy, from, true},
        {ITBVersionData::kMorphAdaptToPosition, PMRect(to.X(), to.Y(), to.X() + 40, to.Y() + 20), true},
        {ITBVersionData::kMorphCreateNew, PMRect(to.X(), to.Y(), to.X() + from.Width(), to.Y() + from.Height()), false},
    };
    for (const Case& c : cases) {
        fVersions->SetMorphOption(c.option);
        const VersionFrameReinstatorPtr reinstator = Placeholder()->fReinstator;
        const int32 steps = Steps();
        PMString error;
        ASSERT_EQ(reinstator->Morph(source, *Data(), PMString("IT"), PMString("1::::1"), error), 0)
            << c.option << " " << Text(error);
        EXPECT_EQ(Steps(), steps + 1) << c.option;
        const UIDList made = OnLayer("IT");
        // The undo at the end of each round empties IT's layer again, so exactly one frame is
        // expected every time.
        ASSERT_EQ(made.Length(), 1) << c.option;
        EXPECT_EQ(Bounds(made.GetRef(0)), c.expected) << c.option;
        // Even the plain copy of a frame reading "Lampe" is filled from IT's record.
        EXPECT_EQ(Shown(made.GetRef(0)), "Lampada") << c.option;
        EXPECT_EQ(Placeholder() != nullptr, c.placeholderLeft) << c.option;
        EXPECT_TRUE(fSource.ExistsInDB()) << "the source frame stays";
        Undo();
        // The create-new round leaves no placeholder, and the undo may not restore it, so a
        // refresh makes one for the next round.
        if (!Placeholder()) Refresh();
        // A refresh can replace the containers, so the pointer from before it must not be used
        // again.
        source = Data()->FindContainer(fSource);
        ASSERT_TRUE(source);
    }
}

TEST_F(ReinstateTest, MorphingWithoutATargetPlaceholderSaysWhichWasLookedFor)
{
    TBContainerData* source = Data()->FindContainer(fSource);
    ASSERT_TRUE(source);
    auto frame = std::make_shared<VersionFrame>();
    frame->fName = PMString("Price");
    frame->fPaginationPosition = 2;
    // The reinstator describes frame Price at index 2 of DE, while the bank has only IT's at index
    // 1. The lookup finds nothing, and the message repeats the three values searched for.
    auto reinstator = std::make_shared<VersionFrameReinstator>(
        PMString("DE"), std::make_shared<VersionFrameCollection>(), frame, nullptr);
    const int32 steps = Steps();
    PMString error;
    EXPECT_EQ(reinstator->Morph(source, *Data(), PMString("DE"), PMString("1::::1"), error), 1);
    EXPECT_EQ(Text(error), "Failed to find placeholder container to transform to, version=DE, frame=Price, index=2");
    // The search fails before any command is processed, so there is nothing to undo.
    EXPECT_EQ(Steps(), steps);
}

}  // namespace
