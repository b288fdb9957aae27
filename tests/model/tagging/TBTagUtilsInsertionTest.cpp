// The tag toolbox at one place: a marked field updated from its data, and a tagged frame
// re-pointed to another record.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "text/MarkerData.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PMString TagUtilsInsertionText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Data source "Cat" with records k1 (Price 10) and k2 (Price 20); a frame whose story holds
// "Now " and a Price field of k1 still showing 5.
class TBTagUtilsInsertionTest : public ModelHostTest {
protected:
    TBTagUtilsInsertionTest() : ModelHostTest("taginsert") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject(TagUtilsInsertionText("Cat")), IID_ITBPROJECT);
        ASSERT_TRUE(project);
        for (const auto& [key, value] : {std::pair{"k1", "10"}, std::pair{"k2", "20"}}) {
            auto* record = new TBRecord(TagUtilsInsertionText(key));
            auto* price = new TBField(TagUtilsInsertionText("Price"), TagUtilsInsertionText(value));
            auto* definition = new TBFieldDefinition;  // the field holds the only reference
            definition->SetName(TagUtilsInsertionText("Price"));
            price->SetFieldDefinition(definition);
            record->AddField(price);
            dynamic_cast<TBProject*>(project.get())->AddRecord(record);
            fPrices.push_back(price);
        }
        const std::u16string text = u"Now \uFEFF5\uFEFF";
        fBuilder.Pages(1)
            .TextFrame(0, PMRect(10, 10, 300, 300), WideString(std::u16string_view(text)))
            .Run(4, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, TagUtilsInsertionText("Price"), TagUtilsInsertionText("k1"), TagUtilsInsertionText("Cat"))})
            .Run(6, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, TagUtilsInsertionText("Price"), TagUtilsInsertionText("k1"), TagUtilsInsertionText("Cat"))});
        fDocument = fBuilder.Build();
        ASSERT_NE(fDocument.GetDataBase(), nullptr);
        fStory = InterfacePtr<ITextModel>(fBuilder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    void TearDown() override
    {
        fStory.reset();
        ModelHostTest::TearDown();
    }

    std::u16string StoryText() const
    {
        const WideString text = fStory->GetText(0, fStory->TotalLength() - 1);
        return text.Units();
    }

    static Utils<ITBTagUtils> TagUtils() { return Utils<ITBTagUtils>(); }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    std::vector<TBField*> fPrices;
};

TEST_F(TBTagUtilsInsertionTest, ASingleTextTagShowsItsDataAgain)
{
    EXPECT_FALSE(TagUtils()->ProcessSingleTextTag(fStory, 0, 3));
    EXPECT_EQ(StoryText(), u"Now \uFEFF5\uFEFF");
    EXPECT_TRUE(TagUtils()->ProcessSingleTextTag(fStory, 4, 3));
    EXPECT_EQ(StoryText(), u"Now \uFEFF10\uFEFF");
}

TEST_F(TBTagUtilsInsertionTest, UpdateLinkRepointsAFrameAndItsCount)
{
    const UIDRef frame = fBuilder.GetFrame(0);
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(tag);
    TagUtils()->UpdateLink(frame, ITBPageItemData::kFieldFrame, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("k1"), TagUtilsInsertionText("Price"));
    EXPECT_EQ(fPrices[0]->GetPlacedCount(), 1);
    TagUtils()->UpdateLink(frame, ITBPageItemData::kFieldFrame, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("k2"), TagUtilsInsertionText("Price"));
    EXPECT_EQ(fPrices[0]->GetPlacedCount(), 0);
    EXPECT_EQ(fPrices[1]->GetPlacedCount(), 1);
    EXPECT_EQ(tag->GetUniqueIdentifier().GetUTF8String(), "k2");

    // The kind the caller names is kept: a locked link counts nothing.
    TagUtils()->UpdateLink(frame, ITBPageItemData::kLockedFieldFrame, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("k1"), TagUtilsInsertionText("Price"));
    EXPECT_EQ(tag->GetType(), ITBPageItemData::kLockedFieldFrame);
    EXPECT_EQ(fPrices[0]->GetPlacedCount(), 0);
    EXPECT_EQ(fPrices[1]->GetPlacedCount(), 0);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// Existing text marked as a field: markers around it, counted when the names resolve; a
// range that already holds a marker is refused whole.
TEST_F(TBTagUtilsInsertionTest, ATextRangeBecomesAField)
{
    EXPECT_EQ(TagUtils()->CreateTextTag(fStory, 0, 3, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("Price"), TagUtilsInsertionText("k2")), kSuccess);
    EXPECT_EQ(StoryText(), u"\uFEFFNow\uFEFF \uFEFF5\uFEFF");
    EXPECT_EQ(fPrices[1]->GetPlacedCount(), 1);

    EXPECT_EQ(TagUtils()->CreateTextTag(fStory, 4, 3, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("Price"), TagUtilsInsertionText("k2")), kFailure);
    EXPECT_EQ(StoryText(), u"\uFEFFNow\uFEFF \uFEFF5\uFEFF");

    EXPECT_EQ(TagUtils()->CreateTextTag(fStory, 5, 0, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("Price"), TagUtilsInsertionText("k9")), kSuccess)
        << "no such record: marked, not counted";
    EXPECT_EQ(StoryText(), u"\uFEFFNow\uFEFF\uFEFF\uFEFF \uFEFF5\uFEFF");
    EXPECT_EQ(fPrices[1]->GetPlacedCount(), 1);
    EXPECT_EQ(TagUtils()->CreateTextTag(fStory, -1, 2, TagUtilsInsertionText("Cat"), TagUtilsInsertionText("Price"), TagUtilsInsertionText("k1")), kFailure);
}

}  // namespace
