// A version applied to a frame: frame-based, the frame is populated from the slot's records;
// field-based, its markers are relinked to the target version's records and updated; a slot
// without records leaves the frame alone, and a failing population is told and answered.

#include "PlacedVersionsFixture.h"

#include "ITBTextMarkers.h"

#include "scripting/IScriptLabel.h"
#include "user/HeadlessUser.h"

#include <string>

namespace {

class ApplyVersionTest : public PlacedVersionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlacedVersionsTest::SetUp());
        Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe FR", "FR", "1", "1"}});
        HeadlessUser::Get().ClearRecord();
    }
    // A text frame on the DE layer holding a specifier of the Name field.
    UIDRef TemplateFrame()
    {
        EXPECT_TRUE(Layout()->SetActiveLayer(fDocument, PMString("DE")));
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef frame = StoryUtils::CreateTextFrame(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)),
                                                         PMRect(36, 36, 236, 90));
        InterfacePtr<ITextModel> story(Story(frame));
        Utils<ITBTextMarkers> markers;
        EXPECT_TRUE(markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eSpecifierStart, PMString("Name")));
        EXPECT_TRUE(markers->InsertFieldMarker(story, 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString("Name")));
        return frame;
    }
    static std::string Content(const UIDRef& frame)
    {
        InterfacePtr<ITextModel> story(Story(frame));
        std::string text;
        const WideString all = story->GetText(0, story->TotalLength() - 1);
        for (char16_t c : all.Units())
            if (c >= 32 && c < 127) text += static_cast<char>(c);
        return text;
    }
};

TEST_F(ApplyVersionTest, FrameBasedTheFrameIsPopulatedFromTheSlotsRecordsOfTheVersion)
{
    Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
    Refresh();
    ASSERT_EQ(Error(), "");
    const UIDRef frame = TemplateFrame();
    EXPECT_EQ(fVersions->ApplyVersionToFrames(UIDList(frame), VersionSlot(PMString("FR"), PMString("1::::1"))), 0);
    EXPECT_EQ(Content(frame), "Lampe FR");

    const UIDRef untouched = TemplateFrame();
    const std::string before = Content(untouched);
    EXPECT_EQ(fVersions->ApplyVersionToFrame(untouched, VersionSlot(PMString("FR"), PMString("2::::1"))), 0)
        << "no records, no product";
    EXPECT_EQ(Content(untouched), before);
    EXPECT_EQ(AlertTexts(), "");
}

TEST_F(ApplyVersionTest, AFailingPopulationIsToldAndAnswered)
{
    Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
    Refresh();
    const UIDRef frame = TemplateFrame();
    InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)
        ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString("-- frame:\nerror('stopped here', 0)"));
    const std::string before = Content(frame);
    EXPECT_EQ(fVersions->ApplyVersionToFrames(UIDList(frame), VersionSlot(PMString("FR"), PMString("1::::1"))), 1);
    EXPECT_NE(AlertTexts().find("stopped here"), std::string::npos) << AlertTexts();
    EXPECT_EQ(Content(frame), before) << "the population is taken back";
}

TEST_F(ApplyVersionTest, FieldBasedMarkersAreRelinkedToTheTargetVersionAndUpdated)
{
    Refresh();
    ASSERT_EQ(Error(), "");
    const UIDRef frame = PlaceMarker("DE", "DE1");
    ASSERT_EQ(MarkerKey(frame), "DE1");
    EXPECT_EQ(fVersions->ApplyVersionToFrame(frame, VersionSlot(PMString("FR"), PMString("1::::1"))), 0);
    EXPECT_EQ(MarkerKey(frame), "FR1");
    EXPECT_EQ(Content(frame), "Lampe FR");
    // A version without a member keeps the link; the content is still refreshed.
    EXPECT_EQ(fVersions->ApplyVersionToFrame(frame, VersionSlot(PMString("IT"), PMString("1::::1"))), 0);
    EXPECT_EQ(MarkerKey(frame), "FR1");
    EXPECT_EQ(AlertTexts(), "");
}

}  // namespace
