// The panel table's drop target: which drags it takes, the feedback while a drag moves over
// it (one sprite painted per new row, none left in the list), the cursor, leaving; and the
// drop feedback sprites' own drawing.

#include "ITBUIDragState.h"
#include "ITBUIInterfaceColors.h"
#include "TBMoveProductSprite.h"
#include "TBUIDropTargetSprite.h"
#include "TBUITableDropTarget.h"
#include "TwoPanelsFixture.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/DrawingIDs.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IPMDataObject.h"
#include "drawing/IViewPort.h"
#include "objectmodel/ObjectModel.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/ICursorMgr.h"

#include <cstdio>
#include <memory>

namespace {

// Panel 2's table is the drop target in these tests. Panel 1 shows the same data source and panel
// 3 another one, so the same product flavor can be offered from an accepted and from a refused
// source. The tests call the target's methods directly, without running a whole drag.
class TBUITableDropTargetTest : public TwoPanelsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function only; the wrapper makes
        // this one stop as well, before fSecond is used.
        ASSERT_NO_FATAL_FAILURE(TwoPanelsTest::SetUp());
        fTarget = InterfacePtr<IDragDropTarget>(fSecond.fTable, IID_IDRAGDROPTARGET);
        ASSERT_TRUE(fTarget);
        // An unchecked cast: it holds as long as the table's IID_IDRAGDROPTARGET is implemented by
        // TBUITableDropTarget. The raw pointer owns nothing and leans on fTarget; it gives the
        // tests GetDropRow and GetSourceTableController.
        fDropTarget = static_cast<TBUITableDropTarget*>(fTarget.get());
        fController = InterfacePtr<ITBUITableController>(fSecond.fTable, IID_ITBUITABLECONTROLLER);
    }
    void TearDown() override
    {
        // Both references are given up before the base class takes its panels down, so the fixture
        // holds nothing of the table by then. fDropTarget must not be used after this.
        fTarget.reset();
        fController.reset();
        TwoPanelsTest::TearDown();
    }
    // An item of a drag offering `flavor`.
    InterfacePtr<IPMDataObject> Offering(PMFlavor flavor)
    {
        InterfacePtr<IPMDataObject> item(static_cast<IPMDataObject*>(CreateObject(kPMDataObjectBoss, IID_IPMDATAOBJECT)));
        item->PromiseFlavor(flavor, 0);
        return item;
    }
    // Puts the question a drag puts on entering: one item, its source and the session's
    // controller. The iterator is given a bare pointer, so `item` has to stay alive until the
    // answer is there. The call also changes the target: tests read GetSourceTableController
    // afterwards.
    DragDropTargetResponse Ask(const IPMUnknown* sourceBoss, PMFlavor offered)
    {
        InterfacePtr<IPMDataObject> item(Offering(offered));
        DataObjectIterator items({item.get()});
        InterfacePtr<IDragDropSource> source(sourceBoss, IID_IDRAGDROPSOURCE);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        return fTarget->CouldAcceptTypes(&items, source, controller);
    }
    // The array reference takes a literal of exactly four characters plus the terminator; another
    // length does not compile. The word stays on the table until it is set again, so it also
    // affects later calls of Ask.
    static void SetWord(IControlView* table, const char (&word)[5])
    {
        InterfacePtr<IFlavorHolder>(table, IID_IFLAVORHOLDER)->SetDragFlavor(MakeFlavor(word), 0);
    }
    // The target is given global points, hence the conversion. The row may equal the row count,
    // which gives a point below the last row.
    PMPoint AtRow(int32 row) const { return fSecond.fTable->ViewToGlobal(PMPoint(60, RowY(fSecond, row))); }
    int32 Redraws() const { return fSecond.fTable->GetRedrawCount(); }
    // Draws the sprite into a recording port instead of the window, so that its paints can be read
    // as data. An empty result means it drew nothing. The list is returned by value and outlives
    // the port.
    std::vector<IDisplayList::Paint> PaintsOf(ITBTableSprite* sprite) const
    {
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, fSecond.fTable, nullptr);
        sprite->Draw(port, &context);
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        return list->GetPaints();
    }
    // True if a sprite in the overlay list has either of the two lowest type bits: a mask of 2
    // counts (2 & 3 is 2), a mask of 4 does not (4 & 3 is 0). Empty slots of the list are skipped.
    bool HasFeedbackSprite() const
    {
        const auto& sprites = fSecond.fModel->GetOverlaySprites();
        for (int32 i = 0; i < sprites.Length(); ++i)
            if (sprites.GetAt(i) && (sprites.GetAt(i)->GetTypeMask() & 3)) return true;
        return false;
    }
    void SetDark(bool dark) const
    {
        InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
        host->SetInterfaceBrightness(dark ? 0.2 : 0.8);
        // The color itself is not used; the palette is asked once after the brightness has changed
        // and before a test draws with it. The brightness belongs to the session, so tests that go
        // dark set it back to light at their end.
        palette->GetColor(0);
    }
    PMRect RowRect(int32 row) const
    {
        PMRect rect;
        // EXPECT, since ASSERT cannot be used in a function that returns a value. On failure the
        // caller gets the rectangle as GetRowRect left it.
        EXPECT_TRUE(fController->GetRowRect(row, &rect));
        return rect;
    }

    InterfacePtr<IDragDropTarget> fTarget;
    TBUITableDropTarget* fDropTarget = nullptr;
    InterfacePtr<ITBUITableController> fController;
};

}  // namespace

TEST_F(TBUITableDropTargetTest, TakesRowsOfItsDataSourceAndPageItemsOfTheLayoutAndRefusesTheRest)
{
    // Rows of a panel of the same data source; of another data source not.
    EXPECT_EQ(Ask(fFirst.fTable, MakeFlavor("PROD")).fKind, DragDropTargetResponse::kCopy);
    EXPECT_EQ(fDropTarget->GetSourceTableController(), fFirst.fModel.get());
    EXPECT_FALSE(Ask(fThird.fTable, MakeFlavor("PROD")).CanDrop());
    // A refused drag also clears the source remembered from the accepted one before it.
    EXPECT_EQ(fDropTarget->GetSourceTableController(), nullptr);

    // Its own image and its own cells (a product drag without the row-drag flag, also once
    // its own product drag is over) are refused; its own rows while their drag runs are not.
    SetWord(fSecond.fTable, "TBIm");
    EXPECT_FALSE(Ask(fSecond.fTable, MakeFlavor("TBIm")).CanDrop());
    SetWord(fSecond.fTable, "PROD");
    EXPECT_FALSE(Ask(fSecond.fTable, MakeFlavor("PROD")).CanDrop());
    // The same question was answered with yes at the start of this test. What differs now is the
    // word on panel 2's own table, still "PROD".
    EXPECT_FALSE(Ask(fFirst.fTable, MakeFlavor("PROD")).CanDrop()) << "until its next drag of its own";
    {
        // The row-drag flag is held by this object and ends with the braces, so the acceptance
        // below applies inside them only.
        TBUIRowDragScope rowDrag;
        EXPECT_TRUE(Ask(fSecond.fTable, MakeFlavor("PROD")).CanDrop());
        EXPECT_EQ(fDropTarget->GetSourceTableController(), fSecond.fModel.get());
    }
    // A word that is neither of the two used above, so that panel 2's own drag has no part in the
    // answers about page items.
    SetWord(fSecond.fTable, "XXXX");

    // Page items: from a list box never, from the layout yes.
    InterfacePtr<IPMUnknown> list(NewListPageItemsSource());
    // The flavor is the same as for the layout below, so it is the source that decides here. The
    // last check turns this round: the right source with a flavor that is not taken.
    EXPECT_FALSE(Ask(list, kPageItemFlavor).CanDrop());
    InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryLayoutSelectionDragSource());
    const DragDropTargetResponse pageItems = Ask(layout, kPageItemFlavor);
    EXPECT_TRUE(pageItems.CanDrop());
    EXPECT_EQ(pageItems.fFlavor, kPageItemFlavor);
    EXPECT_FALSE(Ask(layout, MakeFlavor("TEXT")).CanDrop());
}

TEST_F(TBUITableDropTargetTest, ANewRowPaintsOneSpriteOnceAndLeavingRedrawsOnceAndForgetsTheRow)
{
    // The drag is accepted first, as the moves that follow work with the source remembered by that
    // answer.
    ASSERT_TRUE(Ask(fFirst.fTable, MakeFlavor("PROD")).CanDrop());
    int32 before = Redraws();
    fTarget->DoDragWithin(AtRow(1));
    EXPECT_EQ(Redraws(), before + 1) << "a new row: one paint of its sprite";
    EXPECT_FALSE(HasFeedbackSprite()) << "painted once, the sprite is out of the list";
    EXPECT_EQ(fDropTarget->GetDropRow(), 1);

    before = Redraws();
    // Another point in the same row: the feedback depends on the row, not on each mouse move.
    fTarget->DoDragWithin(AtRow(1) + PMPoint(20, 3));
    EXPECT_EQ(Redraws(), before) << "within the row nothing is painted";

    // Past the last row: the row index is the row count; still one paint.
    fTarget->DoDragWithin(AtRow(2));
    EXPECT_EQ(fDropTarget->GetDropRow(), 2);
    fTarget->DoDragSetCursor();
    EXPECT_EQ(GetCursorMgr()->GetCursor().fCursorID, 370);

    // Counted afresh, because the move to row 2 painted as well and must not be mixed up with the
    // redraw of leaving.
    before = Redraws();
    fTarget->DoDragLeave();
    EXPECT_EQ(Redraws(), before + 1);
    EXPECT_EQ(fDropTarget->GetDropRow(), -1);
}

TEST_F(TBUITableDropTargetTest, TheInsertionBarSitsOnTheRowsTopInTheThemesShadeAndBelowTheLastRowOrTheHeader)
{
    const PMRect row1 = RowRect(1);
    struct Case {
        int32 fRow;
        bool fDark;
        double fTop;
        double fShade;
    } cases[] = {
        {1, false, ToDouble(row1.Top()) - 2, 0.0},
        {1, true, ToDouble(row1.Top()) - 2, 1.0},
        // The slot below the last row (two rows): one cell below row 1.
        {2, false, ToDouble(row1.Top()) + fSecond.fModel->GetCellHeight() - 2, 0.0},
    };
    for (const Case& c : cases) {
        // The theme is set before the sprite is made and drawn, so both steps see the shade under
        // test.
        SetDark(c.fDark);
        TBMoveProductSprite bar(fController, c.fRow);
        const auto paints = PaintsOf(&bar);
        ASSERT_EQ(paints.size(), 1u) << c.fRow;
        EXPECT_EQ(paints[0].fOperation, "fillrect");
        EXPECT_DOUBLE_EQ(paints[0].fOpacity, 0.5);
        EXPECT_DOUBLE_EQ(paints[0].fRed, c.fShade) << "dark " << c.fDark;
        // Fatal when empty, since the first path element is read below.
        ASSERT_FALSE(paints[0].fPath.empty());
        // The caller owns the region that QueryUpdateRegion returns; the unique_ptr deletes it.
        std::unique_ptr<RectRegion> region(bar.QueryUpdateRegion());
        EXPECT_FALSE(region->IsEmpty());
        double top = 0;
        // "%*f" reads the x value and drops it, and dropped values are not counted, so one match
        // is right: "M 12 38" gives a top of 38.
        ASSERT_EQ(std::sscanf(paints[0].fPath[0].c_str(), "M %*f %lf", &top), 1) << paints[0].fPath[0];
        EXPECT_DOUBLE_EQ(top, c.fTop) << c.fRow;
    }
    SetDark(false);

    // Scrolled so that the last row is out of view, the slot below it shows nothing.
    InterfacePtr<ITBUITableController> first(fFirst.fTable, IID_ITBUITABLECONTROLLER);
    fFirst.fModel->SetViewTopRow_FORCED(5);
    {
        TBMoveProductSprite hidden(first, 5);
        EXPECT_TRUE(PaintsOf(&hidden).empty());
        EXPECT_TRUE(std::unique_ptr<RectRegion>(hidden.QueryUpdateRegion())->IsEmpty());
    }
    fFirst.fModel->SetViewTopRow_FORCED(0);

    // An empty table: just below the header, as wide as the frame plus one.
    ShowOnly(fSecond, {});
    ASSERT_EQ(fSecond.fModel->GetNumberOfRows(), 0);
    // With no rows, slot 0 is both the first one and the one after the last, and there is no row
    // whose rectangle could place the bar.
    TBMoveProductSprite empty(fController, 0);
    const auto paints = PaintsOf(&empty);
    ASSERT_EQ(paints.size(), 1u);
    std::unique_ptr<RectRegion> region(empty.QueryUpdateRegion());
    const PMRect bounds = region->GetBounds();
    const PMRect frame = fSecond.fTable->GetFrame();
    // The width is compared with the frame's right edge, not with its width: a right edge of 300
    // expects 301.
    EXPECT_DOUBLE_EQ(ToDouble(bounds.Width()), ToDouble(frame.Right()) + 1);
}

TEST_F(TBUITableDropTargetTest, TheDropRowIsDarkenedBlackOnBothThemesAndTheWholeTableOutlineLiesInsideItsBox)
{
    // Unlike the insertion bar, which turns white on the dark theme, the row's shade has to stay
    // 0.0 in both rounds.
    for (bool dark : {false, true}) {
        SetDark(dark);
        TBUIDropTargetSprite row(fController, 1);
        const auto paints = PaintsOf(&row);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_DOUBLE_EQ(paints[0].fOpacity, 0.5);
        EXPECT_DOUBLE_EQ(paints[0].fRed, 0.0) << "dark " << dark;
        std::unique_ptr<RectRegion> region(row.QueryUpdateRegion());
        // The update region is the whole row, so redrawing it covers everything the darkening
        // touched.
        EXPECT_EQ(region->GetBounds(), RowRect(1));
    }
    SetDark(false);
    // The panel has two rows, so 7 lies even beyond the slot below the last one. Such a row has to
    // give neither a paint nor an area to redraw.
    TBUIDropTargetSprite out(fController, 7);
    EXPECT_TRUE(PaintsOf(&out).empty());
    EXPECT_TRUE(std::unique_ptr<RectRegion>(out.QueryUpdateRegion())->IsEmpty());

    TBUIDropTargetSprite2 table(fController);
    const auto paints = PaintsOf(&table);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].fOperation, "stroke");
    EXPECT_DOUBLE_EQ(paints[0].fLineWidth, 3.0);
    EXPECT_DOUBLE_EQ(paints[0].fOpacity, 0.5);
    const PMRect box = fSecond.fTable->GetBBox();
    double left = 0;
    double top = 0;
    ASSERT_EQ(std::sscanf(paints[0].fPath[0].c_str(), "M %lf %lf", &left, &top), 2) << paints[0].fPath[0];
    // A stroke lies half on each side of its path. Set in by 1.5, half of the width 3, it stays
    // inside the box: with a left edge of 10 the path runs at 11.5 and the line covers 10 to 13.
    EXPECT_DOUBLE_EQ(left, ToDouble(box.Left()) + 1.5);
    EXPECT_DOUBLE_EQ(top, ToDouble(box.Top()) + 1.5);
}
