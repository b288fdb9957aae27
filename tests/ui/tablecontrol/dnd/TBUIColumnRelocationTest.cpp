// Moving a panel table's column by dragging its header, for the columns A B C D E: after
// another column in one undoable command with the selection kept by name, to the first
// place in one command too, a glide back when the column would not move (bounded also on a
// hidden control), and a field drag with the add modifier that moves nothing. And the two
// header sprites: the ghost with its mark, and the divider's mark with its snapping guide.

#include "DndPanelFixture.h"

#include "ITBUIDragState.h"
#include "ITBUIInterfaceColors.h"
#include "TBUIColumnHeaderRelocateSprite.h"
#include "TBUIColumnHeaderSprite.h"
#include "TBUIColumnRelocation.h"
#include "commands/CmdUtils.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/RectRegion.h"
#include "user/ModifierKeys.h"

#include <memory>

namespace {

using TBUIColumnRelocation::TrackColumnRelocation;

// Runs the whole drag inside one call: DragHeader queues the pointer's path, hands a press to
// TrackColumnRelocation and returns its answer, so model, undo list and sprites can be checked
// right after it. The two sprite tests at the end draw a sprite of their own and need no drag.
class TBUIColumnRelocationTest : public DndPanelTest {
protected:
    // Presses on `column`'s header and moves along the header row through `xs`.
    // Whole pixels and points between them alike: PMReal takes both without narrowing.
    bool16 DragHeader(int32 column, std::initializer_list<PMReal> xs, uint32 modifiers = 0)
    {
        std::vector<PMPoint> path;
        for (PMReal x : xs) path.push_back(PMPoint(x, HeaderY()));
        QueuePath(path);
        // The press lies 30 right of the column's left border. A first move to Left(column) + 60
        // is thus 30 away and starts a drag, while Left(column) + 31 is 1 away and stays a click.
        HostEvent press = Press(Left(column) + 30, HeaderY(), modifiers);
        return TrackColumnRelocation(fTable, &press);
    }
    int32 Steps() const { return CmdUtils::GetUndoStepCount(fView.GetDataBase()); }
    static void SetDark(bool dark)
    {
        InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        host->SetInterfaceBrightness(dark ? 0.2 : 0.8);
        InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
        palette->GetColor(0);
    }
};

struct Box {
    double fLeft, fTop, fRight, fBottom;
};

// The bounds of a fill's path.
Box Bounds(const IDisplayList::Paint& paint)
{
    // Starts inside out, so the first point replaces all four values. A path without points keeps
    // the inverted box.
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const IDisplayList::PathElement& element : paint.fElements) {
        // A closing element adds no point. Of the others the first point is read, which gives
        // exact bounds for paths of straight lines.
        if (element.fKind == 'Z') continue;
        box.fLeft = std::min(box.fLeft, element.fPoints[0]);
        box.fRight = std::max(box.fRight, element.fPoints[0]);
        box.fTop = std::min(box.fTop, element.fPoints[1]);
        box.fBottom = std::max(box.fBottom, element.fPoints[1]);
    }
    return box;
}

}  // namespace

TEST_F(TBUIColumnRelocationTest, ADroppedColumnGoesAfterTheBorderInOneStepAndTheSelectionFollowsByName)
{
    // B and D by index. A moves from before them to behind D, so 1 becomes 0 and 3 becomes 2.
    fModel->SetSelectedColumns({1, 3});
    const int32 steps = Steps();
    // The last x decides: 2 short of D's right border puts A behind D, not behind C, whose border
    // the path touches on the way.
    EXPECT_TRUE(DragHeader(0, {Left(0) + 60, Right(2), Right(3) - 2}));
    EXPECT_EQ(Order(), "B C D A E");
    EXPECT_EQ(fModel->GetSelectedColumns(), (K2Vector<int32>{0, 2})) << "B and D stay selected";
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(SpriteOfKind(TBUIColumnHeaderSprite::kKind), nullptr);
    for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) EXPECT_TRUE(fModel->GetColumnEnabled(c)) << c;

    ASSERT_EQ(CmdUtils::Undo(fView.GetDataBase()), kSuccess);
    EXPECT_EQ(Order(), "A B C D E");
}

TEST_F(TBUIColumnRelocationTest, ToTheFirstLeftBorderIsOneCommandThatUndoesWhole)
{
    const int32 steps = Steps();
    // No column lies left of A's left border for C to be placed after, so this place is a case of
    // its own.
    EXPECT_TRUE(DragHeader(2, {Left(2) - 40, Left(1), Left(0) + 2}));
    EXPECT_EQ(Order(), "C A B D E");
    EXPECT_EQ(Steps(), steps + 1) << "both moves on one command's list";
    ASSERT_EQ(CmdUtils::Undo(fView.GetDataBase()), kSuccess);
    EXPECT_EQ(Order(), "A B C D E") << "no half-moved order";
}

TEST_F(TBUIColumnRelocationTest, AColumnDroppedOnItsOwnBordersGlidesBackUnchanged)
{
    const int32 steps = Steps();
    // D's left border, which is C's right one, and D's right border missed by 3. Either place
    // leaves D where it is, so no command may reach the undo list.
    for (double border : {double(Right(2)), double(Right(3) - 3)}) {
        EXPECT_TRUE(DragHeader(3, {Left(3) + 60, border}));
        EXPECT_EQ(Order(), "A B C D E");
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(SpriteOfKind(TBUIColumnHeaderSprite::kKind), nullptr);
    }
    // On a control that does not draw the glide still ends.
    fTable->Hide();
    // The glide advances with the drawings, and a hidden control makes none; if its end hung on
    // them alone, this call would not return.
    EXPECT_TRUE(DragHeader(3, {Left(3) + 60, Right(2)}));
    fTable->Show();
    EXPECT_EQ(Order(), "A B C D E");
}

TEST_F(TBUIColumnRelocationTest, AFixedColumnNeverScrollsTheTableAndAScrollingOneScrollsItAcross)
{
    // Wider than the table shows.
    for (int32 c = 0; c < 5; ++c) fModel->ResizeColumn(c, 200);
    // Column A alone is fixed, so the same path can be run with a fixed column and with a
    // scrolling one. The widths come to 5 x 200 = 1000, and the assertion below makes sure this
    // exceeds the table.
    Columns()->SetHeaderCount(1);
    fTable->ForceRedraw(nullptr, kTrue);
    fController->UpdateScrollBars();
    ASSERT_GT(fModel->GetColumnWidthTotal(), fModel->GetTableWidth());
    const double far = ToDouble(fTable->GetFrame().Width()) + 40;
    // The fixed column goes first, while the view still stands at 0. The second drag moves it.
    DragHeader(0, {Left(0) + 60, far, far + 1, far + 2});
    EXPECT_EQ(fModel->GetViewLeftPosition(), 0) << "a fixed column's drag keeps the table still";
    const int32 top = fModel->GetViewTopRow();
    DragHeader(1, {Left(1) + 60, far, far + 1, far + 2});
    EXPECT_GT(fModel->GetViewLeftPosition(), 0);
    EXPECT_EQ(fModel->GetViewTopRow(), top) << "never down";
}

TEST_F(TBUIColumnRelocationTest, APressThatDoesNotDragIsLeftToTheClickAndMovesNothing)
{
    EXPECT_FALSE(DragHeader(1, {Left(1) + 31}));
    EXPECT_EQ(Order(), "A B C D E");
    EXPECT_EQ(SpriteOfKind(TBUIColumnHeaderSprite::kKind), nullptr);
}

TEST_F(TBUIColumnRelocationTest, WithTheAddModifierTheHeaderIsDraggedAsAFieldAndNoColumnMoves)
{
    DragWatch watch;
    int32 code = -1;
    PMFlavor word = 0;
    bool published = false;
    bool seen = false;
    // The state has to be read from inside the drag, because field and code are cleared again by
    // the time DragHeader returns. What the first call saw is kept.
    DragStartHook() = [&] {
        if (seen) return;
        seen = true;
        auto state = TBUIDragStateAccess::Query();
        code = state->GetCurrentDragSource();
        published = state->GetCurrentDraggedField() && state->GetCurrentDraggedField()->fDefinition;
        InterfacePtr<IFlavorHolder> holder(fTable, IID_IFLAVORHOLDER);
        word = holder->GetDragFlavor();
    };
    EXPECT_TRUE(DragHeader(1, {Left(1) + 60, Right(3), Right(3) + 40}, ModifierKeys::kCommand));
    EXPECT_TRUE(seen);
    EXPECT_EQ(code, ITBUIDragState::kDragColumnField);
    EXPECT_EQ(word, MakeFlavor("TBFs"));
    EXPECT_TRUE(published) << "the dragged field is published while the drag lasts";
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDraggedField(), nullptr);
    EXPECT_EQ(TBUIDragStateAccess::Query()->GetCurrentDragSource(), 0);
    EXPECT_EQ(Order(), "A B C D E");
}

TEST_F(TBUIColumnRelocationTest, TheGhostFillsItsCellAndReportsItsAreaWithTheMark)
{
    auto views = Columns();
    ITBDSVFieldView* view = views->GetNthVisible(0);
    view->SetWidth(60);
    auto* sprite = new TBUIColumnHeaderSprite(fModel, view);
    sprite->AddRef();
    sprite->SetPosition(PMPoint(10, 30));
    // (-1, -1) stands for no mark, so the area is the ghost's own: its cell 10, 30, 70, 50 with 10
    // more above, 1 at the right and 3 below.
    sprite->SetMark(PMPoint(-1, -1));
    std::unique_ptr<RectRegion> area(sprite->QueryUpdateRegion());
    EXPECT_TRUE(area->IsEqual(RectRegion(PMRect(10, 20, 71, 53)))) << area->ToString();
    sprite->SetMark(PMPoint(100, 30));
    area.reset(sprite->QueryUpdateRegion());
    RectRegion expected(PMRect(10, 20, 71, 53));
    // The mark's part reaches 3 to either side of x = 100, enough for its stroke of 5, which takes
    // 2.5 to a side.
    expected.Union(PMRect(97, 30, 103, 50));
    EXPECT_TRUE(area->IsEqual(expected)) << area->ToString();

    for (bool dark : {false, true}) {
        SetDark(dark);
        const std::vector<IDisplayList::Paint> paints = PaintsOf(sprite);
        ASSERT_GE(paints.size(), 3u);
        // The order of the paints counts: the cell's fill comes first and the mark last, on top.
        // Drawing does not shift the ghost while no glide is set, so both passes expect the same
        // box.
        const Box fill = Bounds(paints[0]);
        EXPECT_EQ(paints[0].fOperation, "fill");
        EXPECT_DOUBLE_EQ(fill.fLeft, 10);
        EXPECT_DOUBLE_EQ(fill.fRight, 70);
        EXPECT_DOUBLE_EQ(fill.fTop, 30);
        EXPECT_DOUBLE_EQ(fill.fBottom, 50);
        const IDisplayList::Paint& mark = paints.back();
        EXPECT_EQ(mark.fOperation, "stroke");
        EXPECT_DOUBLE_EQ(mark.fLineWidth, 5);
        EXPECT_DOUBLE_EQ(mark.fRed, dark ? 1.0 : 0.0) << (dark ? "white on dark" : "black on light");
    }

    // The glide halves the distance to the mark at each drawing and ends after eight.
    sprite->SetPosition(PMPoint(356, 30));
    // The distance from 356 to the mark at 100 is 256. The eight drawings leave 128, 64, 32, 16,
    // 8, 4, 2 and 1, so x ends at 101. PaintsOf is called for this side effect alone.
    sprite->SetSnapBackSteps(8);
    for (int i = 0; i < 8; ++i) PaintsOf(sprite);
    EXPECT_EQ(sprite->GetSnapBackSteps(), 0);
    EXPECT_DOUBLE_EQ(ToDouble(sprite->GetPosition().X()), 101.0) << "1/256 of 256 from the mark";
    sprite->Release();
}

TEST_F(TBUIColumnRelocationTest, TheDividersGuideSnapsToTheMarkWithinForty)
{
    auto* sprite = new TBUIColumnHeaderRelocateSprite(fModel);
    sprite->AddRef();
    sprite->SetMark(PMPoint(-1, -1));
    EXPECT_TRUE(PaintsOf(sprite).empty()) << "no mark: nothing at all";
    sprite->SetMark(PMPoint(100, 4));
    // The limit itself does not snap: 139 and 61 are 39 away and go to the mark at 100, while 140
    // and 60 are 40 away and stay with the pointer.
    const struct {
        double fPointer;
        double fGuide;
    } cases[] = {{130, 100}, {139, 100}, {140, 140}, {61, 100}, {60, 60}};
    for (const auto& c : cases) {
        sprite->SetPosition(PMPoint(c.fPointer, 0));
        EXPECT_DOUBLE_EQ(sprite->GuideX(), c.fGuide) << c.fPointer;
    }
    // 30 from the mark, so the guide snaps: the second paint, the thin line, starts at x = 100 and
    // not at 130.
    sprite->SetPosition(PMPoint(130, 0));
    SetDark(true);
    const std::vector<IDisplayList::Paint> paints = PaintsOf(sprite);
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_DOUBLE_EQ(paints[0].fLineWidth, 5);
    EXPECT_DOUBLE_EQ(paints[1].fLineWidth, 1);
    EXPECT_DOUBLE_EQ(paints[1].fElements[0].fPoints[0], 100);
    EXPECT_DOUBLE_EQ(paints[1].fRed, 1.0);
    sprite->Release();
}
