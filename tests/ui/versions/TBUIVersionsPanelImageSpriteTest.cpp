// The preview of one version's slot over the versions table: its pages of thumbnails, its
// page arrows, the corner icon that deletes a frame and the double click that selects one.

#include "TBUIVersionsPanelImageSprite.h"
#include "VersionsPanelFixture.h"

#include "ContainerData.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"

namespace {

using ImageSpritePages = std::vector<TBUIVersionsPanelImageSprite::Page>;

std::vector<PMRect> ImageSpriteSquares(int32 count, double side)
{
    return std::vector<PMRect>(static_cast<size_t>(count), PMRect(0, 0, side, side));
}

std::vector<size_t> ImageSpritePageSizes(const ImageSpritePages& pages)
{
    std::vector<size_t> sizes;
    for (const auto& page : pages) sizes.push_back(page.size());
    return sizes;
}

}  // namespace

TEST(TBUIVersionsPanelImageSpriteLayoutTest, PagesFillRowsAndPlaceTheLastThumbnailAtTheBottomRight)
{
    struct Case {
        const char* name;
        int32 images;
        PMRect area;
        std::vector<size_t> pages;
    };
    const std::vector<Case> cases{
        {"room for three in one row", 7, PMRect(0, 0, 270, 100), {3, 3, 1}},
        {"two rows of three", 7, PMRect(0, 0, 304, 160), {6, 1}},
        {"all on one page", 2, PMRect(0, 0, 304, 160), {2}},
        // No room for even one thumbnail: the layout ends instead of adding pages for ever.
        {"lower than a thumbnail", 3, PMRect(0, 0, 304, 60), {}},
        {"narrower than a thumbnail", 3, PMRect(0, 0, 70, 160), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageSpritePageSizes(TBUIVersionsPanelImageSprite::LayOut(ImageSpriteSquares(c.images, 80), 80, c.area)),
                  c.pages)
            << c.name;

    const ImageSpritePages pages =
        TBUIVersionsPanelImageSprite::LayOut(ImageSpriteSquares(7, 80), 80, PMRect(0, 0, 270, 100));
    // From the bottom right corner backwards, 4 in from the edge, 8 apart.
    EXPECT_EQ(pages[0][2], PMRect(186, 20, 266, 100));
    EXPECT_EQ(pages[0][1], PMRect(98, 20, 178, 100));
    EXPECT_EQ(pages[2][0], PMRect(186, 20, 266, 100)) << "a page's last thumbnail is at the corner";

    // A wide image that fits no page ends the layout; the thumbnails before it stay.
    std::vector<PMRect> images = ImageSpriteSquares(2, 80);
    images.push_back(PMRect(0, 0, 400, 40));
    EXPECT_EQ(ImageSpritePageSizes(TBUIVersionsPanelImageSprite::LayOut(images, 80, PMRect(0, 0, 304, 160))),
              std::vector<size_t>{2});
    // A short image sits in the middle of its row band.
    const ImageSpritePages flat =
        TBUIVersionsPanelImageSprite::LayOut({PMRect(0, 0, 80, 40)}, 80, PMRect(0, 0, 304, 160));
    EXPECT_EQ(flat[0][0], PMRect(220, 100, 300, 140));
}

class TBUIVersionsPanelImageSpriteTest : public TBUIVersionsPanelTest {
protected:
    TBUIVersionsPanelImageSprite* Preview() const
    {
        InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
        for (ITBTableSprite* sprite : model->GetSprites())
            if (auto* preview = dynamic_cast<TBUIVersionsPanelImageSprite*>(sprite)) return preview;
        return nullptr;
    }
    // Draws the preview as the table's paint does.
    void DrawPreview() const
    {
        TBUIVersionsPanelImageSprite* preview = Preview();
        ASSERT_TRUE(preview);
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, Widget(kTBUIVersionsTableWidgetID), nullptr);
        preview->Draw(port, &context);
    }
    static int32 FramesOn(const UIDRef& document, const char* version, const char* slot)
    {
        K2Vector<ContainerData*> containers;
        Versions(document)->GetContainersForSlot(VersionSlot(VersionsTestText(version), VersionsTestText(slot)),
                                                 containers, nullptr);
        return static_cast<int32>(containers.size());
    }
};

TEST_F(TBUIVersionsPanelImageSpriteTest, OneCellShowsItsFramesPageByPage)
{
    const UIDRef document = VersionedDocument();
    for (int32 n = 0; n < 9; ++n) PlaceMarker(document, "DE", "DE-100", n);
    RefreshVersions(document);
    ASSERT_EQ(FramesOn(document, "DE", "1::::1"), 9);
    ASSERT_NO_FATAL_FAILURE(Show());

    Click(210, 70);
    ASSERT_TRUE(Preview()) << "one version and one slot selected";
    EXPECT_EQ(Preview()->CountPreviews(), 9);
    // Thumbnails sit over the table's corner, the page's last at the bottom right.
    ASSERT_NO_FATAL_FAILURE(DrawPreview());
    // The table is 304 by 160 and the thumbnails 54 wide: two rows of four a page.
    EXPECT_EQ(Preview()->GetPageCount(), 2);
    EXPECT_EQ(Preview()->GetCurrentPage(), 1);
    EXPECT_TRUE(Preview()->GetPreviousArrow().IsEmpty()) << "no way back from page 1";
    const PMRect next = Preview()->GetNextArrow();
    ASSERT_FALSE(next.IsEmpty());
    EXPECT_EQ(next, PMRect(289, 145, 304, 160));

    Click(295, 150);
    EXPECT_EQ(Preview()->GetCurrentPage(), 2) << "the next arrow turns the page";
    ASSERT_NO_FATAL_FAILURE(DrawPreview());
    EXPECT_TRUE(Preview()->GetNextArrow().IsEmpty()) << "dimmed on the last page";
    EXPECT_FALSE(Preview()->HitTest(295, 150)) << "and it takes no click";
    EXPECT_FALSE(Preview()->GetPreviousArrow().IsEmpty());

    // Another cell without frames: no preview.
    Click(210, 90);
    EXPECT_FALSE(Preview());
}

TEST_F(TBUIVersionsPanelImageSpriteTest, TheCornerIconDeletesAFrameAndADoubleClickSelectsOne)
{
    const UIDRef document = VersionedDocument();
    for (int32 n = 0; n < 2; ++n) PlaceMarker(document, "DE", "DE-100", n);
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    Click(210, 70);
    ASSERT_NO_FATAL_FAILURE(DrawPreview());
    ASSERT_EQ(Preview()->GetPages().size(), 1u);
    const PMRect last = Preview()->GetPages()[0][1];

    const int32 steps = Steps(document);
    // Inside the thumbnail, within the icon's square at its top left corner.
    Click(ToDouble(last.Left()) + 2, ToDouble(last.Top()) + 2);
    EXPECT_EQ(FramesOn(document, "DE", "1::::1"), 1) << "the frame deleted";
    EXPECT_EQ(Steps(document), steps + 1);
    ASSERT_TRUE(Preview()) << "the panel rebuilt its preview";
    EXPECT_EQ(Preview()->CountPreviews(), 1);
    Undo(document);
    RefreshVersions(document);
    EXPECT_EQ(FramesOn(document, "DE", "1::::1"), 2) << "undo brings it back";

    Click(210, 70);
    ASSERT_NO_FATAL_FAILURE(DrawPreview());
    const PMRect first = Preview()->GetPages()[0][0];
    Click((ToDouble(first.Left()) + ToDouble(first.Right())) / 2, (ToDouble(first.Top()) + ToDouble(first.Bottom())) / 2,
          0, true);
    InterfacePtr<ISelectionManager> selection(::Utils<ISelectionUtils>()->QueryActiveSelection());
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->GetSelectedItems().Length(), 1) << "the double-clicked thumbnail's frame selected";
}

TEST_F(TBUIVersionsPanelImageSpriteTest, ATableTooLowForAThumbnailShowsNothingAndDoesNotHang)
{
    const UIDRef document = VersionedDocument();
    PlaceMarker(document, "DE", "DE-100");
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    Click(210, 70);
    ASSERT_TRUE(Preview());
    IControlView* table = Widget(kTBUIVersionsTableWidgetID);
    const PMRect frame = table->GetFrame();
    table->SetFrame(PMRect(frame.Left(), frame.Top(), frame.Right(), frame.Top() + 60));
    ASSERT_NO_FATAL_FAILURE(DrawPreview());
    EXPECT_EQ(Preview()->GetPageCount(), 0);
}
