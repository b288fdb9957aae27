// A placed record range seen through its story's rule-set facade: the wrapper tree of its
// records rebuilt from the view the story keeps, and the debug notes that describe ranges.

#include "../text/TextProjectFixture.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBDSVBlackBox.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleSetFacade.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBRefCountedPtr.h"

#include "base/RangeData.h"
#include "objectmodel/ObjectModel.h"
#include "text/INoteData.h"
#include "text/INoteUtils.h"
#include "text/NoteUtils.h"
#include "user/HeadlessUser.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Marker = ITBRecordMarkerAttrData;

class TBRecordRangeWrappersTest : public TextProjectFixture {
protected:
    TBRecordRangeWrappersTest() : TextProjectFixture("rangewrappers") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"TB-100", "Chair"}, {"TB-200", "Lamp"}, {"TB-300", "Table"}}));
        ASSERT_NO_FATAL_FAILURE(MakeStory("Text"));
        fStoryRef = fStory->GetUIDRef();
        fFacade = InterfacePtr<ITBRuleSetFacade>(fStoryRef, IID_ITBRULESETFACADE);
        ASSERT_TRUE(fFacade);
        Utils<INoteUtils>()->ClearRecord();
        HeadlessUser::Get().ClearRecord();
    }

    void TearDown() override
    {
        fFacade = InterfacePtr<ITBRuleSetFacade>();
        fWrappers.clear();
        TextProjectFixture::TearDown();
    }

    // A wrapper of the project: a top-level group holding the products of `keys` (one
    // reference kept by the test).
    ITBProductGroupWrapper* Group(const std::vector<const char*>& keys)
    {
        Utils<ITBClassFactory> factory;
        ITBProductGroupWrapper* group = factory->NewTopLevelGroupWrapper(fProject);
        Keep(group);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (const char* key : keys) {
            ITBProductGroupWrapper* product =
                factory->NewProductWrapper(fProject, records->GetByUniqueIdentifier(PMString(key)), 0);
            product->SetSelected(kTrue);
            group->Append(product);
        }
        return group;
    }
    void Keep(ITBProductGroupWrapper* wrapper)
    {
        wrapper->AddRef();
        fWrappers.emplace_back(wrapper, [](ITBProductGroupWrapper* w) { w->Release(); });
    }

    void Mark(int32 at, Marker::eRecordMarkerBoundsType bounds, const ITBProductGroupWrapper* node)
    {
        ASSERT_EQ(Utils<ITBRecordMarkerFacade>()->InsertMarkerCharacter(fStory.get(), at, bounds, node, nullptr),
                  kSuccess);
    }

    // The story keeps a view of the project, as populating it leaves.
    void PackageView()
    {
        TBError error(kTBSilentErr);
        InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, error));
        ASSERT_TRUE(view);
        InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
        PMString text;
        ASSERT_EQ(package->Package(fStoryRef, text), kSuccess) << text.GetUTF8String();
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }

    std::vector<std::string> NoteTexts() const
    {
        std::vector<std::string> texts;
        const UIDList notes = NoteUtils::GetNotes(fStory.get());
        for (int32 i = 0; i < notes.Length(); ++i) {
            InterfacePtr<INoteData> note(notes.GetRef(i), IID_INOTEDATA);
            texts.push_back(note ? PMString(note->GetText()).GetUTF8String() : "<no note data>");
        }
        return texts;
    }

    UIDRef fStoryRef;
    InterfacePtr<ITBRuleSetFacade> fFacade;
    std::vector<std::shared_ptr<ITBProductGroupWrapper>> fWrappers;
};

TEST_F(TBRecordRangeWrappersTest, TheWrapperOfARangeIsRebuiltAndALevelThatIsGoneGivesTheRootAlone)
{
    ITBProductGroupWrapper* products = Group({"TB-100", "TB-300"});
    ITBProductGroupWrapper* chair = products->GetByIndex(0);
    ITBProductGroupWrapper* table = products->GetByIndex(1);
    // Chair's range at 0-2, Table's at 2-4, before the story's text.
    ASSERT_NO_FATAL_FAILURE(Mark(0, Marker::eStartMarker, chair));
    ASSERT_NO_FATAL_FAILURE(Mark(1, Marker::eEndMarker, nullptr));
    ASSERT_NO_FATAL_FAILURE(Mark(2, Marker::eStartMarker, table));
    ASSERT_NO_FATAL_FAILURE(Mark(3, Marker::eEndMarker, nullptr));
    ASSERT_NO_FATAL_FAILURE(PackageView());

    ITBProductGroupWrapper* node = nullptr;
    TBRefCountedPtr<ITBProductGroupWrapper> root(fFacade->QueryWrapperForRange(RangeData(0, 2), &node), kFalse);
    TBRefCountedPtr<ITBProductGroupWrapper> held(node, kFalse);
    ASSERT_TRUE(root);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetName(), PMString("TB-100"));
    EXPECT_TRUE(Alerts().empty());

    // Table has left the data, and its range's records are Chair's: they are still read,
    // but no node shows the range.
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    records->Remove(records->IndexOf(records->GetByUniqueIdentifier(PMString("TB-300"))));
    {
        Utils<ITBRecordMarkerFacade> markers;
        InterfacePtr<ITBRecordMarkerAttrData> stored(markers->QueryRecordMarkerDataAt(fStory.get(), 2));
        InterfacePtr<IPMUnknown> copy(markers->CopyAttribute(stored));
        InterfacePtr<ITBRecordSetsPersistData> sets(copy, IID_ITBRECORDSETSPERSISTDATA);
        ASSERT_TRUE(sets);
        std::unique_ptr<TBRecordSets> chairs(chair->GetRecordSetsForSelection());
        sets->SetRecordSetsData(chairs.get());
        ASSERT_EQ(markers->ApplyCharAttribute(fStory.get(), 2, copy), kSuccess);
    }
    ITBProductGroupWrapper* gone = nullptr;
    TBRefCountedPtr<ITBProductGroupWrapper> again(fFacade->QueryWrapperForRange(RangeData(2, 4), &gone), kFalse);
    EXPECT_TRUE(again);
    EXPECT_EQ(gone, nullptr);
    EXPECT_TRUE(Alerts().empty());

    // A character that is no record start marker: shown, answered with nothing.
    ITBProductGroupWrapper* none = nullptr;
    EXPECT_EQ(fFacade->QueryWrapperForRange(RangeData(4, 5), &none), nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(TBRecordRangeWrappersTest, AStoryWithoutAViewGivesNoWrapperAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(Mark(0, Marker::eStartMarker, Group({"TB-100"})->GetByIndex(0)));
    ASSERT_NO_FATAL_FAILURE(Mark(1, Marker::eEndMarker, nullptr));
    ITBProductGroupWrapper* node = nullptr;
    EXPECT_EQ(fFacade->QueryWrapperForRange(RangeData(0, 2), &node), nullptr);
    EXPECT_EQ(node, nullptr);
    ASSERT_EQ(Alerts().size(), 1u);
}

// Every range, nested ones too, gets a note naming its place, its record sets and level,
// and the view opened for it (none here: the story keeps no view).
TEST_F(TBRecordRangeWrappersTest, EachNestedRangeGetsANoteDescribingIt)
{
    ITBProductGroupWrapper* group = Group({"TB-100"});
    ITBProductGroupWrapper* chair = group->GetByIndex(0);
    // The group's range 0-4 holds Chair's, 1-3.
    ASSERT_NO_FATAL_FAILURE(Mark(0, Marker::eStartMarker, group));
    ASSERT_NO_FATAL_FAILURE(Mark(1, Marker::eStartMarker, chair));
    ASSERT_NO_FATAL_FAILURE(Mark(2, Marker::eEndMarker, nullptr));
    ASSERT_NO_FATAL_FAILURE(Mark(3, Marker::eEndMarker, nullptr));

    fFacade->CreateDebugNotes();

    auto expected = [](int32 start, int32 length, ITBProductGroupWrapper* node) {
        std::unique_ptr<TBRecordSets> sets(node->GetRecordSetsForSelection());
        std::unique_ptr<TBRecordSet> level(node->GetRecordSet());
        return "Text Index: " + std::to_string(start) + ", Length: " + std::to_string(length) + "  Record set data:\n" +
               sets->ToString().GetUTF8String() + "\n\nPaginated Level:\n" + level->ToString().GetUTF8String() +
               "\r\nPanel Name:''\r\n";
    };
    // In text order: the group's note, then Chair's, made first and moved on by the other.
    const std::vector<std::string> texts = NoteTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], expected(0, 4, group));
    EXPECT_EQ(texts[1], expected(1, 2, chair));
    EXPECT_NE(texts[1].find("This record set contains 1 traits:"), std::string::npos) << texts[1];
    EXPECT_NE(Dump().find("note \"Text Index: 1, Length: 2"), std::string::npos) << Dump();
    const K2Vector<UIDRef> processed = Utils<INoteUtils>()->GetProcessedStories();
    ASSERT_EQ(processed.size(), 1u);
    EXPECT_EQ(processed[0], fStoryRef);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBRecordRangeWrappersTest, AStoryWithoutRangesGetsNoNoteAndANoteNeedsARecordStart)
{
    fFacade->CreateDebugNotes();
    EXPECT_TRUE(NoteTexts().empty());
    EXPECT_TRUE(Alerts().empty());

    // An ordinary character keeps no record sets: shown, no note.
    fFacade->CreateDebugNote(0, 1);
    EXPECT_TRUE(NoteTexts().empty());
    EXPECT_EQ(Alerts().size(), 1u);
}

}  // namespace
