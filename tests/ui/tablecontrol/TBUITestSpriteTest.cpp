// The image preview balloon: where it finds room, how many thumbnails a page holds, the
// page line and arrows it draws over a painted table, paging and choosing an image, the
// selected image's rectangle on the page shown, and the paints that drop it.

#include "DrawLines.h"
#include "FileSource.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBPictureOptions.h"
#include "TBRefCountedPtr.h"
#include "TBUIFieldReference.h"
#include "TBUITableCellEventHandler.h"
#include "TBUITestSprite.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "drawing/RectRegion.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <sstream>

namespace {

using Layout = TBUITestSprite::Layout;
using LayoutInput = TBUITestSprite::LayoutInput;

// A cell of 80 x 18 at (x, y) of a table 584 wide and 360 high below a 20 header.
LayoutInput Input(int32 images, int32 size, double x, double y)
{
    LayoutInput in;
    in.fImageCount = images;
    in.fSize = size;
    in.fCell = PMRect(x, y, x + 80, y + 18);
    in.fAnchor = PMPoint(x + 10, y + 9);
    in.fTableWidth = 584;
    in.fTableHeight = 360;
    in.fHeaderHeight = 20;
    return in;
}

TEST(TBUITestSpriteLayoutTest, TheBalloonTakesTheRoomThereIsWithAsManyThumbnailsAsFit)
{
    struct Case {
        const char* fWhat;
        LayoutInput fIn;
        TBUITestSprite::ePlacement fPlacement;
        int32 fColumns, fRows;
        PMRect fBounds;
    };
    const Case cases[] = {
        // 2 x 40 + 20 + 4 wide, 40 + 20 high, its middle at the cell's top + 10.
        {"two small ones right of the cell", Input(2, 40, 100, 100), TBUITestSprite::kRightOfCell, 2, 1,
         PMRect(180, 80, 294, 140)},
        // Eight of 60 in a row need 538 of the 504 left of the cell, but fit under the
        // pointer, moved left to stay inside.
        {"eight beside a cell at the right edge", Input(8, 60, 504, 200), TBUITestSprite::kBelowPointer, 8, 1,
         PMRect(56, 209, 584, 289)},
        {"three left of a cell at the right edge", Input(3, 40, 504, 200), TBUITestSprite::kLeftOfCell, 3, 1,
         PMRect(346, 180, 504, 240)},
        {"nine: eight a page and the page line", Input(9, 40, 100, 100), TBUITestSprite::kRightOfCell, 8, 1,
         PMRect(180, 75, 180 + 10 + 368, 145)},
        // Nothing fits beside a cell spanning the table: under the pointer, kept inside.
        {"below the pointer",
         [] {
             LayoutInput in = Input(3, 40, 0, 40);
             in.fCell = PMRect(0, 40, 584, 58);
             in.fAnchor = PMPoint(560, 50);
             return in;
         }(),
         TBUITestSprite::kBelowPointer, 3, 1, PMRect(584 - 148, 50, 584, 110)},
        {"a preview larger than the table", Input(9, 4000, 100, 100), TBUITestSprite::kNowhere, 0, 0, PMRect()},
        {"no images", Input(0, 80, 100, 100), TBUITestSprite::kNowhere, 0, 0, PMRect()},
    };
    for (const Case& c : cases) {
        const Layout layout = TBUITestSprite::LayOut(c.fIn);
        EXPECT_EQ(layout.fPlacement, c.fPlacement) << c.fWhat;
        if (c.fPlacement == TBUITestSprite::kNowhere) {
            EXPECT_EQ(layout.PerPage(), 0) << c.fWhat;
            continue;
        }
        EXPECT_EQ(layout.fColumns, c.fColumns) << c.fWhat;
        EXPECT_EQ(layout.fRows, c.fRows) << c.fWhat;
        EXPECT_EQ(layout.fBounds, c.fBounds) << c.fWhat;
    }
    // Too big for eight in a row: fewer columns and more rows before fewer images.
    const Layout grid = TBUITestSprite::LayOut(Input(8, 100, 20, 150));
    EXPECT_EQ(grid.fPlacement, TBUITestSprite::kRightOfCell);
    EXPECT_EQ(grid.fColumns, 4);
    EXPECT_EQ(grid.fRows, 2);
}

class TBUITestSpriteTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProjectRef = MakeFileSource(fSandbox, "Items", "Code,Pictures\n1,x\n");
        InterfacePtr<ITBRecordList> records(fProjectRef, IID_ITBRECORDLIST);
        ASSERT_TRUE(records);
        fRecord = records->GetByUniqueIdentifier(PMString("1"));
        ASSERT_TRUE(fRecord);
        fField = fRecord->GetFieldByName(PMString("Pictures"));
        ASSERT_TRUE(fField);
        // Eight thumbnails of 40 fit right of the cell in one row.
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetPreviewSize(40);
        fTable = std::make_unique<TableUnderTest>(TableUnderTest::Kind::kRecording, 584, 360);
        fTable->Fill(15, 3, 80, 18);
        // The cell of row 2, column 1, as the record rows report the cells they draw.
        RecordingRowHook() = [this](ITBUITableController* controller, int32 index, const PMRect& rect) {
            if (index != 2 || !fPlaceCell) return;
            fCell = PMRect(rect.Left() + 80, rect.Top(), rect.Left() + 160, rect.Bottom());
            controller->PlaceImageSprite(fRecord, fField, fCell, PMString());
        };
    }
    void TearDown() override
    {
        RecordingRowHook() = nullptr;
        fTable.reset();
        UIHostTest::TearDown();
    }

    // `count` images, the one at `selected` (or none) chosen.
    void SetImages(int32 count, int32 selected = -1)
    {
        std::string content;
        for (int32 i = 0; i < count; ++i) {
            const std::string name = "image" + std::to_string(i) + ".png";
            content += (i ? "\n" : "") + (i == selected ? "{" + name + "}" : name);
        }
        fField->SetContent(PMString(content.c_str()), ITBField::kContentSourceDefault, fRecord);
    }

    // A preview of the field held with a reference of the test's own, in the transient list.
    TBUITestSprite* ShowPreview()
    {
        InterfacePtr<ITBProject> project(fProjectRef, IID_ITBPROJECT);
        const PMRect box = fTable->fView->GetBBox();
        auto* sprite = new TBUITestSprite(fTable->fModel, fTable->fController,
                                          TBUIFieldReference(project, fRecord, fField, PMString()),
                                          PMPoint(box.Left() + 90, box.Top() + 20 + 2 * 18 + 9));
        sprite->AddRef();
        fTable->fModel->AddSprite(sprite);
        return sprite;
    }

    UIDRef fProjectRef;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    std::unique_ptr<TableUnderTest> fTable;
    bool fPlaceCell = true;
    PMRect fCell;
};

TEST_F(TBUITestSpriteTest, NineImagesShowEightRightOfTheCellWithThePageLineAndTheNextArrow)
{
    SetImages(9);
    TBRefCountedPtr<TBUITestSprite> sprite(ShowPreview(), kFalse);
    EXPECT_EQ(sprite->GetImageCount(), 9);
    EXPECT_EQ(sprite->GetTypeMask(), 0x80);
    const auto lines = DrawLines(fTable->Paint());
    ASSERT_EQ(fTable->fModel->GetSprites().Length(), 1) << "its cell was drawn: it stays";
    EXPECT_EQ(sprite->GetPlacement(), TBUITestSprite::kRightOfCell);
    EXPECT_EQ(sprite->GetPageCount(), 2);
    EXPECT_EQ(sprite->GetThumbnailRects().size(), 8u);
    const PMRect& b = sprite->GetBounds();
    EXPECT_EQ(b.Left(), fCell.Right());
    EXPECT_EQ(b.Height(), 40 + 20 + 10) << "one row of 40 and the page line";
    // The pointer meets the cell 10 below its top.
    std::ostringstream tip;
    tip << "M " << ToDouble(fCell.Right()) << " " << ToDouble(fCell.Top() + 10);
    EXPECT_TRUE(Has(lines, tip.str())) << tip.str();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"1 / 2\"") != std::string::npos; }));
    // Only the next arrow: a triangle with its tip 2 left of the right edge.
    std::ostringstream next, previous;
    next << "M " << ToDouble(b.Right() - 2) << " " << ToDouble(fCell.Top() + 10);
    previous << "M " << ToDouble(b.Left() + 4) << " " << ToDouble(fCell.Top() + 10);
    EXPECT_TRUE(Has(lines, next.str()));
    EXPECT_FALSE(Has(lines, previous.str()));

    // A click in the right strip turns the page: one thumbnail and the previous arrow.
    EXPECT_TRUE(fTable->fController->ClickSpriteAt(nullptr, static_cast<int32>(ToDouble(b.Right())) - 3,
                                                   static_cast<int32>(ToDouble(b.Top())) + 40));
    const auto second = DrawLines(fTable->Paint());
    EXPECT_EQ(sprite->GetCurrentPage(), 2);
    EXPECT_EQ(sprite->GetThumbnailRects().size(), 1u);
    EXPECT_TRUE(Has(second, previous.str()));
    EXPECT_FALSE(Has(second, next.str()));
}

TEST_F(TBUITestSpriteTest, APressOnTheTableInThePreviewsRightStripPagesItAndSelectsNoCell)
{
    SetImages(9);
    TBRefCountedPtr<TBUITestSprite> sprite(ShowPreview(), kFalse);
    fTable->Paint();
    ASSERT_EQ(sprite->GetCurrentPage(), 1);
    const PMRect b = sprite->GetBounds();
    const PMRect box = fTable->fView->GetBBox();
    // The strip's point in the window, as the press finds the preview there.
    const PMPoint inStrip(ToDouble(b.Right()) - 3 - ToDouble(box.Left()), ToDouble(b.Top()) + 40 - ToDouble(box.Top()));
    TBUITableCellEventHandler handler(fTable->fView);
    HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->fView->ViewToGlobal(inStrip));
    EXPECT_TRUE(handler.LButtonDn(&press));
    EXPECT_EQ(sprite->GetCurrentPage(), 2);
    EXPECT_EQ(fTable->fModel->CountSelectedRows(), 0) << "the preview took the press";
}

TEST_F(TBUITestSpriteTest, TheSelectedImagesRectangleIsThatOfItsThumbnailOnThePageShown)
{
    SetImages(10, 9);
    TBRefCountedPtr<TBUITestSprite> sprite(ShowPreview(), kFalse);
    EXPECT_EQ(sprite->GetSelectedIndex(), 9);
    fTable->Paint();
    EXPECT_TRUE(sprite->GetSelectedImageBounds().IsEmpty()) << "the tenth is not on page 1";
    const PMRect b = sprite->GetBounds();
    ASSERT_TRUE(sprite->Click(nullptr, static_cast<int32>(ToDouble(b.Right())), static_cast<int32>(ToDouble(b.Top()))));
    fTable->Paint();
    ASSERT_EQ(sprite->GetThumbnailRects().size(), 2u);
    EXPECT_EQ(sprite->GetSelectedImageBounds(), sprite->GetThumbnailRects()[1]);
    TBUIFieldReference selected;
    EXPECT_EQ(fTable->fController->GetImageSpriteField(selected), sprite->GetThumbnailRects()[1]);

    // A double click on page 2's first thumbnail chooses the ninth image.
    const PMRect first = sprite->GetThumbnailRects()[0];
    EXPECT_TRUE(sprite->DoubleClick(nullptr, static_cast<int32>(ToDouble(first.Left())) + 5,
                                    static_cast<int32>(ToDouble(first.Top())) + 5));
    EXPECT_EQ(sprite->GetSelectedIndex(), 8);
    EXPECT_NE(fField->GetFormattedContent().GetUTF8String().find("{image8.png}"), std::string::npos)
        << fField->GetFormattedContent().GetUTF8String();
}

TEST_F(TBUITestSpriteTest, APaintThatDoesNotDrawItsCellOrFindsNoRoomDropsIt)
{
    SetImages(3);
    {
        TBRefCountedPtr<TBUITestSprite> sprite(ShowPreview(), kFalse);
        fTable->Paint();
        EXPECT_EQ(fTable->fModel->GetSprites().Length(), 1);
        // The region it paints while shown: an 80 square beside the cell.
        std::unique_ptr<RectRegion> region(sprite->QueryUpdateRegion());
        EXPECT_EQ(region->GetBounds().Width(), 80);
        fPlaceCell = false;
        fTable->Paint();
        EXPECT_EQ(fTable->fModel->GetSprites().Length(), 0);
        EXPECT_FALSE(sprite->IsVisible());
        std::unique_ptr<RectRegion> hidden(sprite->QueryUpdateRegion());
        EXPECT_TRUE(hidden->IsEmpty());
    }
    fPlaceCell = true;
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetPreviewSize(4000);
    TBRefCountedPtr<TBUITestSprite> large(ShowPreview(), kFalse);
    const auto lines = DrawLines(fTable->Paint());
    EXPECT_EQ(fTable->fModel->GetSprites().Length(), 0) << "no room even for one";
    EXPECT_EQ(large->GetPlacement(), TBUITestSprite::kNowhere);
}

TEST_F(TBUITestSpriteTest, TheTestPatternCoversTheControlUntilItsOwnerTakesItAway)
{
    fTable->fModel->AddSprite(new TBUITestSprite(fTable->fModel, fTable->fController));
    fTable->Paint();
    const auto lines = DrawLines(fTable->Paint());
    EXPECT_EQ(fTable->fModel->GetSprites().Length(), 1);
    EXPECT_TRUE(Has(lines, "opacity 0.1"));
    EXPECT_TRUE(fTable->fController->RemoveImageSprites());
}

}  // namespace
