// The tag toolbox: its table keeps the order both plug-ins call it by, its probe finds
// markers and tagged frames, and operations not in this build say so.

#include "../text/FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBTagUtils.h"
#include "TBError.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "layout/IHierarchy.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The vtable slot of a virtual member (Itanium C++ ABI: the pointer holds 1 + the byte
// offset of its slot).
template <class F>
std::ptrdiff_t Slot(F member)
{
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } raw;
    static_assert(sizeof(member) == sizeof(raw));
    std::memcpy(&raw, &member, sizeof(raw));
    return static_cast<std::ptrdiff_t>((raw.ptr - 1) / sizeof(void*));
}

struct SlotRow {
    int number;
    const char* name;
    std::ptrdiff_t slot;
};

}  // namespace

TEST(TBTagUtilsInterface, KeepsTheOrderBothPlugInsCallItBy)
{
    const SlotRow rows[] = {
        {1, "CreateTextTag", Slot(&ITBTagUtils::CreateTextTag)},
        {2, "TagPageItem", Slot(&ITBTagUtils::TagPageItem)},
        {3, "TagPageItems", Slot(&ITBTagUtils::TagPageItems)},
        {4, "ExchangeTags", Slot(&ITBTagUtils::ExchangeTags)},
        {5, "ChangeKeys", Slot(&ITBTagUtils::ChangeKeys)},
        {6, "ReportTags", Slot(&ITBTagUtils::ReportTags)},
        {7, "ReplaceFields", Slot(&ITBTagUtils::ReplaceFields)},
        {8, "ReplaceRecords", Slot(&ITBTagUtils::ReplaceRecords)},
        {9, "DoRemoveFieldMarkers", Slot(static_cast<void (ITBTagUtils::*)(const UIDRef&, ITBProductGroupWrapper*)>(&ITBTagUtils::DoRemoveFieldMarkers))},
        {10, "DoRemoveFieldMarkers", Slot(static_cast<void (ITBTagUtils::*)(const UIDRef&, bool16)>(&ITBTagUtils::DoRemoveFieldMarkers))},
        {11, "DoRemoveFieldMarkers", Slot(static_cast<void (ITBTagUtils::*)(ITextModel*, int32, int32)>(&ITBTagUtils::DoRemoveFieldMarkers))},
        {12, "UpdateFurniture", Slot(&ITBTagUtils::UpdateFurniture)},
        {13, "UpdateFromDocument", Slot(&ITBTagUtils::UpdateFromDocument)},
        {14, "UpdatePagePositions", Slot(static_cast<void (ITBTagUtils::*)(const UIDRef&, const UIDRef&, ITBProductGroupWrapper*, const PMString&, const PMString&, const PMString&, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&, ITBTagUtils::eTagOrigin)>(&ITBTagUtils::UpdatePagePositions))},
        {15, "UpdatePagePositions", Slot(static_cast<void (ITBTagUtils::*)(const UIDRef&, const UIDRef&, const ITBTagUtils::Keys&, const PMString&, const PMString&, const PMString&, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&, ITBTagUtils::eTagOrigin)>(&ITBTagUtils::UpdatePagePositions))},
        {16, "UpdatePagePositionsForBook", Slot(static_cast<void (ITBTagUtils::*)(IBook*, const ITBTagUtils::Documents&, const UIDRef&, ITBProductGroupWrapper*, const PMString&, const PMString&, const PMString&, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&, ITBTagUtils::eTagOrigin) const>(&ITBTagUtils::UpdatePagePositionsForBook))},
        {17, "UpdatePagePositionsForBook", Slot(static_cast<void (ITBTagUtils::*)(IBook*, const ITBTagUtils::Documents&, const UIDRef&, const ITBTagUtils::Keys&, const PMString&, const PMString&, const PMString&, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&, ITBTagUtils::eTagOrigin) const>(&ITBTagUtils::UpdatePagePositionsForBook))},
        {18, "UpdatePageNumbers", Slot(static_cast<void (ITBTagUtils::*)(bool16, bool16, const UIDRef&, const UIDRef&, ITBProductGroupWrapper*, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&)>(&ITBTagUtils::UpdatePageNumbers))},
        {19, "UpdatePageNumbers", Slot(static_cast<void (ITBTagUtils::*)(bool16, bool16, const UIDRef&, const UIDRef&, const ITBTagUtils::Keys&, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&)>(&ITBTagUtils::UpdatePageNumbers))},
        {20, "UpdatePageNumbersFromBook", Slot(static_cast<void (ITBTagUtils::*)(bool16, bool16, const UIDRef&, IBook*, const ITBTagUtils::Documents&, ITBProductGroupWrapper*, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&)>(&ITBTagUtils::UpdatePageNumbersFromBook))},
        {21, "UpdatePageNumbersFromBook", Slot(static_cast<void (ITBTagUtils::*)(bool16, bool16, const UIDRef&, IBook*, const ITBTagUtils::Documents&, const ITBTagUtils::Keys&, const PMString&, ITBTagUtils::eOccuranceType, ITBTagUtils::eTagType, const PMString&)>(&ITBTagUtils::UpdatePageNumbersFromBook))},
        {22, "UpdateBook", Slot(&ITBTagUtils::UpdateBook)},
        {23, "UpdateBookPanelSelection", Slot(&ITBTagUtils::UpdateBookPanelSelection)},
        {24, "UpdatePageItems", Slot(&ITBTagUtils::UpdatePageItems)},
        {25, "UpdateStories", Slot(&ITBTagUtils::UpdateStories)},
        {26, "UpdateTableCell", Slot(&ITBTagUtils::UpdateTableCell)},
        {27, "UpdatePageItemsAndStories", Slot(&ITBTagUtils::UpdatePageItemsAndStories)},
        {28, "Paginate", Slot(&ITBTagUtils::Paginate)},
        {29, "ReportSpaceUsage", Slot(&ITBTagUtils::ReportSpaceUsage)},
        {30, "ProcessPageLevelFormattingTagProcessor", Slot(&ITBTagUtils::ProcessPageLevelFormattingTagProcessor)},
        {31, "ReplaceFieldsForBook", Slot(&ITBTagUtils::ReplaceFieldsForBook)},
        {32, "UpdateFurnitureForBook", Slot(&ITBTagUtils::UpdateFurnitureForBook)},
        {33, "AdoptForBook", Slot(&ITBTagUtils::AdoptForBook)},
        {34, "ReportForBook", Slot(&ITBTagUtils::ReportForBook)},
        {35, "SpaceUsageReportForBook", Slot(&ITBTagUtils::SpaceUsageReportForBook)},
        {36, "SynchronizeFormattingRules", Slot(&ITBTagUtils::SynchronizeFormattingRules)},
        {37, "RelinkRecords", Slot(&ITBTagUtils::RelinkRecords)},
        {38, "InsertFormattingRuleField", Slot(&ITBTagUtils::InsertFormattingRuleField)},
        {39, "InsertFormattingRuleFieldMarkerData", Slot(&ITBTagUtils::InsertFormattingRuleFieldMarkerData)},
        {40, "ShouldUpdateFormattingRuleField", Slot(&ITBTagUtils::ShouldUpdateFormattingRuleField)},
        {41, "UpdateXMLTags", Slot(&ITBTagUtils::UpdateXMLTags)},
        {42, "ComputeDURNALExtents", Slot(&ITBTagUtils::ComputeDURNALExtents)},
        {43, "SelectRelated", Slot(&ITBTagUtils::SelectRelated)},
        {44, "UpdateTabularFieldChildField", Slot(&ITBTagUtils::UpdateTabularFieldChildField)},
        {45, "GetTabularFieldChildIDs", Slot(static_cast<bool16 (ITBTagUtils::*)(ITextModel*, int32, PMString&, PMString&)>(&ITBTagUtils::GetTabularFieldChildIDs))},
        {46, "GetTabularFieldChildIDs", Slot(static_cast<bool16 (ITBTagUtils::*)(const UIDRef&, PMString&, PMString&)>(&ITBTagUtils::GetTabularFieldChildIDs))},
        {47, "DoCollectCustomRelinkTagData", Slot(&ITBTagUtils::DoCollectCustomRelinkTagData)},
        {48, "DoCustomRelink", Slot(static_cast<void (ITBTagUtils::*)(ITBProject*, const UIDRef&, TBRefCountedList<TBCustomRelinkTagData>&, int16, const PMString&, int32)>(&ITBTagUtils::DoCustomRelink))},
        {49, "DoCustomRelinkMenuOption", Slot(&ITBTagUtils::DoCustomRelinkMenuOption)},
        {50, "InsertField", Slot(&ITBTagUtils::InsertField)},
        {51, "UpdatePanelForBook", Slot(&ITBTagUtils::UpdatePanelForBook)},
        {52, "DoCustomRelink", Slot(static_cast<bool16 (ITBTagUtils::*)(ITBProject*, const UIDRef&, const PMString&, PMString&)>(&ITBTagUtils::DoCustomRelink))},
        {53, "DoCustomReportMenuOption", Slot(&ITBTagUtils::DoCustomReportMenuOption)},
        {54, "RemoveFieldMarkersForBook", Slot(&ITBTagUtils::RemoveFieldMarkersForBook)},
        {55, "SuspendPlaceCountTracking", Slot(&ITBTagUtils::SuspendPlaceCountTracking)},
        {56, "ResumePlaceCountTracking", Slot(&ITBTagUtils::ResumePlaceCountTracking)},
        {57, "IsPlaceCountTrackingSuspended", Slot(&ITBTagUtils::IsPlaceCountTrackingSuspended)},
        {58, "ResolveToChildOfSpread", Slot(&ITBTagUtils::ResolveToChildOfSpread)},
        {59, "UpdateDocumentField", Slot(&ITBTagUtils::UpdateDocumentField)},
        {60, "UpdateSingleField", Slot(&ITBTagUtils::UpdateSingleField)},
        {61, "UpdateDocumentWithWrapperContents", Slot(&ITBTagUtils::UpdateDocumentWithWrapperContents)},
        {62, "InsertTabularFieldUsingFormattingRule", Slot(&ITBTagUtils::InsertTabularFieldUsingFormattingRule)},
        {63, "InsertFormattingRuleTabularFieldMarkerData", Slot(&ITBTagUtils::InsertFormattingRuleTabularFieldMarkerData)},
        {64, "ShouldUpdateFormattingRuleTabularField", Slot(&ITBTagUtils::ShouldUpdateFormattingRuleTabularField)},
        {65, "GetFieldDependancyString", Slot(&ITBTagUtils::GetFieldDependancyString)},
        {66, "HasAnyTaggedContent", Slot(static_cast<bool16 (ITBTagUtils::*)(IHierarchy*)>(&ITBTagUtils::HasAnyTaggedContent))},
        {67, "HasAnyTaggedContent", Slot(static_cast<bool16 (ITBTagUtils::*)(ITextModel*, int32, int32)>(&ITBTagUtils::HasAnyTaggedContent))},
        {68, "UpdateDocumentFieldByKey", Slot(&ITBTagUtils::UpdateDocumentFieldByKey)},
        {69, "UpdateSingleFieldByKey", Slot(&ITBTagUtils::UpdateSingleFieldByKey)},
        {70, "ProcessSingleTextTag", Slot(&ITBTagUtils::ProcessSingleTextTag)},
        {71, "ProcessSingleFrameTag", Slot(&ITBTagUtils::ProcessSingleFrameTag)},
        {72, "UpdateLink", Slot(&ITBTagUtils::UpdateLink)},
        {73, "ProcessRemoveFieldMakerAt", Slot(static_cast<bool16 (ITBTagUtils::*)(ITextModel*, int32, int32)>(&ITBTagUtils::ProcessRemoveFieldMakerAt))},
        {74, "ProcessRemoveFieldMakerAt", Slot(static_cast<bool16 (ITBTagUtils::*)(const UIDRef&)>(&ITBTagUtils::ProcessRemoveFieldMakerAt))},
        {75, "InsertContentForField", Slot(&ITBTagUtils::InsertContentForField)},
    };
    // The first operation follows the host's reference counting (and its destructor).
    const std::ptrdiff_t first = rows[0].slot;
    EXPECT_GT(first, Slot(&IPMUnknown::Release));
    for (const SlotRow& row : rows) EXPECT_EQ(row.slot, first + row.number - 1) << row.number << " " << row.name;
}

class TBTagUtilsTest : public ModelHostTest {
protected:
    TBTagUtilsTest() : ModelHostTest("tagutils") {}

    // Page 1: a frame whose story holds one field, a plain frame; page 2: a plain frame.
    void HostStarted() override
    {
        DocumentBuilder builder;
        builder.Pages(2);
        AddStory(builder, u"ab[Name]cd", {"Name"}, 36);
        builder.TextFrame(0, PMRect(36, 300, 300, 400), "plain text");
        builder.TextFrame(1, PMRect(36, 36, 300, 100), "other");
        fDocument = builder.Build();
        fTagged = builder.GetFrame(0);
        fPlain = builder.GetFrame(1);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    }
    void TearDown() override
    {
        fStory = InterfacePtr<ITextModel>();
        ModelHostTest::TearDown();
    }

    UIDRef fDocument, fTagged, fPlain;
    InterfacePtr<ITextModel> fStory;
};

TEST_F(TBTagUtilsTest, IsOneServiceOnTheUtilityBoss)
{
    Utils<ITBTagUtils> first, second;
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
}

TEST_F(TBTagUtilsTest, ProbeFindsMarkersInRangesAndFrames)
{
    Utils<ITBTagUtils> tags;
    ASSERT_TRUE(fStory);
    // "ab" [ "Name" ] "cd": the start marker at 2, the end marker at 7.
    const struct {
        int32 start, length;
        bool16 found;
    } ranges[] = {{0, 2, kFalse}, {2, 6, kTrue}, {8, 2, kFalse}, {0, 0, kFalse}, {0, 10, kTrue}};
    for (const auto& r : ranges)
        EXPECT_EQ(tags->HasAnyTaggedContent(fStory.get(), r.start, r.length), r.found) << r.start << "+" << r.length;

    InterfacePtr<IHierarchy> tagged(fTagged, IID_IHIERARCHY), plain(fPlain, IID_IHIERARCHY);
    EXPECT_TRUE(tags->HasAnyTaggedContent(tagged.get()));
    EXPECT_FALSE(tags->HasAnyTaggedContent(plain.get()));
    EXPECT_FALSE(tags->HasAnyTaggedContent(static_cast<IHierarchy*>(nullptr)));
}

// The removal over a range looks one character further than the probe: a pair whose end
// marker lies just past the range goes, though the probe does not see it.
TEST_F(TBTagUtilsTest, RangeRemovalReachesOnePastTheRange)
{
    Utils<ITBTagUtils> tags;
    ASSERT_TRUE(fStory);
    EXPECT_FALSE(tags->HasAnyTaggedContent(fStory.get(), 2, 5));
    tags->DoRemoveFieldMarkers(fStory.get(), 2, 5);
    EXPECT_EQ(PMString(fStory->GetText(0, fStory->TotalLength() - 1)).GetUTF8String(), "abNamecd");
}

