// The versions a frame's fields exist in, under field-based versioning: the required versions
// of each field's family, their common part as the frame's legal versions, whether a frame can
// go to a version, and copies and moves refused where its fields have no records; and the
// versions of a data source all of whose records are deleted.

#include "PlacedVersionsFixture.h"

#include "ITBDSVUtils.h"

#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

namespace {

// The four records are laid out so that the families of DE1 and FR2 overlap in FR alone: DE1's
// slot has DE and FR, FR2's slot FR and IT. A frame with fields of both is then legal in FR and
// nowhere else.
class LegalVersionsTest : public PlacedVersionsTest {
protected:
    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in; the macro makes a failed base
        // SetUp end this one too, before anything is added to a half-built project.
        ASSERT_NO_FATAL_FAILURE(PlacedVersionsTest::SetUp());
        // Slot 1::::1 in DE and FR, slot 1::::2 in FR and IT.
        Add({{"DE1", "Lampe", "DE", "1", "1"},
             {"FR1", "Lampe", "FR", "1", "1"},
             {"FR2", "Table", "FR", "1", "2"},
             {"IT2", "Tavolo", "IT", "1", "2"}});
        // The frame starts with one field, the Name of DE1. The reset after it drops what has been
        // recorded so far, so that a test reads its own alerts.
        fFrame = PlaceMarker("DE", "DE1");
        HeadlessUser::Get().Reset();
    }

    // A second marker pair, of the record's Name, after the frame's text.
    void AddMarker(const UIDRef& frame, const char* key)
    {
        // The text goes in before the story's last character, at TotalLength() - 1. It is three
        // characters long, a marker, "y" and a marker, so the start attribute belongs at offset 0
        // and the end attribute at offset 2.
        InterfacePtr<ITextModel> story(Story(frame));
        ASSERT_TRUE(story);
        const int32 at = story->TotalLength() - 1;
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(at, boost::make_shared<WideString>(std::u16string(u"\uFEFFy\uFEFF"))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        for (const auto& [offset, type] :
             {std::pair{0, ITBTagBoundsAttrData::eFieldStart}, {2, ITBTagBoundsAttrData::eFieldEnd}})
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at + offset, type, PMString("Markets"),
                                                                   PMString(key), PMString("Name"), 0, 1));
    }
    // Both flags are passed straight through, so a test checks them in the statements after the
    // call. A refusal becomes a text of its own and cannot be mistaken for an empty list.
    std::string Legal(const UIDRef& frame, bool16& allSame, bool16& allAgree)
    {
        K2Vector<PMString> legal;
        if (!fVersions->GetLegalVersionsForFrame(frame, legal, allSame, allAgree)) return "not versioned";
        return Join(legal);
    }

    UIDRef fFrame;
};

TEST_F(LegalVersionsTest, AFramesLegalVersionsAreWhereEachOfItsFieldsExists)
{
    Refresh();
    ASSERT_EQ(Error(), "");
    K2Vector<PMString> required;
    bool16 allSame = kTrue;
    ASSERT_TRUE(fVersions->GetRequiredVersions(PMString("Markets"), PMString("DE1"), PMString("Name"), required,
                                               allSame));
    EXPECT_EQ(Join(required), Join({PMString("DE"), PMString("FR")}));
    EXPECT_TRUE(allSame) << "Lampe in both";
    // A key without a record is answered with false.
    EXPECT_FALSE(fVersions->GetRequiredVersions(PMString("Markets"), PMString("XX"), PMString("Name"), required,
                                                allSame));

    bool16 allAgree = kFalse;
    EXPECT_EQ(Legal(fFrame, allSame, allAgree), Join({PMString("DE"), PMString("FR")}));
    EXPECT_TRUE(allSame && allAgree);
    // FR2 brings in the family FR and IT. Its common part with DE and FR is FR, which also makes
    // both flags false.
    ASSERT_NO_FATAL_FAILURE(AddMarker(fFrame, "FR2"));
    Refresh();
    EXPECT_EQ(Legal(fFrame, allSame, allAgree), Join({PMString("FR")}));
    EXPECT_FALSE(allSame) << "Table and Tavolo differ";
    EXPECT_FALSE(allAgree) << "the two fields exist in different versions";
    for (const auto& [version, can] : {std::pair{"FR", true}, {"DE", false}, {"IT", false}})
        EXPECT_EQ(fVersions->CanVersionFrame(fFrame, PMString(version)), can) << version;

    K2Vector<PMString> common;
    // The result is what both lists hold, not everything in either: B is dropped, and A comes
    // before C although the second list names C first.
    fVersions->UnionVersionLists({PMString("A"), PMString("B"), PMString("C")}, {PMString("C"), PMString("A")},
                                 common);
    EXPECT_EQ(Join(common), Join({PMString("A"), PMString("C")}));
    EXPECT_FALSE(fVersions->GetLegalVersionsForFrame(UIDRef(fDocument.GetDataBase(), kInvalidUID), common, allSame,
                                                     allAgree));
}

// A copy relinks its fields to the version's records: where the frame's fields have none, the
// copy would show another version's data, and it is refused with the versions they exist in.
TEST_F(LegalVersionsTest, ACopyOrMoveWhereTheFieldsHaveNoRecordsIsRefusedAndNamesWhereTheyExist)
{
    // With a layer for IT in place, a missing IT copy cannot be put down to a missing layer.
    ASSERT_TRUE(Layer("IT"));
    Refresh();
    ContainerData* container = fVersions->FindContainer(fFrame);
    ASSERT_TRUE(container);
    TBRefCountedList<ContainerAction> kept;
    auto* copy = new ContainerAction(ContainerAction::kCopyTo, K2Vector<PMString>{PMString("IT"), PMString("FR")});
    kept.Append(copy);
    // A copy is judged version by version: IT is refused with an alert, FR, named after it, is
    // still carried out, and the answer is true.
    EXPECT_TRUE(fVersions->DoContainerAction(container, copy, kFalse));
    EXPECT_EQ(AlertTexts(), "The fields of the frame have no records in the version IT: the frame is not copied "
                            "there. Its fields exist in: DE, FR.; ");
    UIDList all(fDocument.GetDataBase());
    Data()->GetUserSelectableItems(fDocument, all);
    std::string layers;
    for (int32 i = 0; i < all.Length(); ++i) {
        const std::string layer = Layout()->GetLayerName(all.GetRef(i)).GetUTF8String();
        if (layer == "DE" || layer == "FR" || layer == "IT") layers += layer + " ";
    }
    EXPECT_EQ(layers, "DE FR ") << "copied to FR only";

    // The same alert text is expected again below, exactly once, so the first one has to be
    // cleared.
    HeadlessUser::Get().Reset();
    const int32 steps = Steps();
    auto* move = new ContainerAction(ContainerAction::kMoveTo, K2Vector<PMString>{PMString("FR"), PMString("IT")});
    kept.Append(move);
    // A move is all or nothing. FR alone would be legal, but IT in the same list stops the whole
    // action before any undo step is made.
    EXPECT_FALSE(fVersions->DoContainerAction(container, move, kFalse));
    EXPECT_TRUE(fFrame.ExistsInDB()) << "nothing is moved when one version cannot take it";
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(AlertTexts(), "The fields of the frame have no records in the version IT: the frame is not copied "
                            "there. Its fields exist in: DE, FR.; ");
}

TEST_F(LegalVersionsTest, DeletableVersionsAreThoseAllOfWhoseRecordsAreDeleted)
{
    Refresh();
    const UIDRef view = NewTestView(PMString("Markets"));
    ASSERT_NE(view, UIDRef::gNull);
    K2Vector<PMString> deletable;
    fVersions->GetListOfDeletableVersions(view, deletable);
    EXPECT_EQ(Join(deletable), "");
    // IT2 is the single IT record, so IT becomes deletable; FR1 goes too, but FR2 still holds FR,
    // and DE is untouched.
    for (const char* key : {"IT2", "FR1"}) fProject->FindRecord(PMString(key))->SetSynchroniseStatus(ITBRecord::kDeleted);
    fVersions->GetListOfDeletableVersions(view, deletable);
    EXPECT_EQ(Join(deletable), Join({PMString("IT")})) << "FR keeps FR2";
    // The list goes in with IT still in it, so the same result shows that a null view neither adds
    // to it nor empties it.
    fVersions->GetListOfDeletableVersions(UIDRef::gNull, deletable);
    EXPECT_EQ(Join(deletable), Join({PMString("IT")})) << "no view adds nothing";
}

}  // namespace
