// The recording port: its dump, its state stack and clip.

#include "DrawingTest.h"

namespace {

using PortTest = DrawingTest;

TEST_F(PortTest, AGrestoreWithNothingSavedIsRecordedAndChangesNothing)
{
    fPort->setrgbcolor(1, 0, 0);
    fPort->gsave();
    fPort->setrgbcolor(0, 1, 0);
    fPort->setlinewidth(3);
    fPort->grestore();
    // The stack is empty by now, so this call is recorded as an error line in place of "grestore".
    fPort->grestore();
    fPort->rectpath(0, 0, 10, 10);
    fPort->fill();

    EXPECT_EQ(List()->Dump(),
              "rgb 1 0 0\n"
              "gsave\n"
              "rgb 0 1 0\n"
              "linewidth 3\n"
              "grestore\n"
              "error grestore without a gsave: state unchanged\n"
              "rectpath 0 0 10 10\n"
              "fill\n");
    // The paint is taken when fill runs, after both restores. Green and the width of 3 were set
    // inside the gsave and went with the first grestore, which leaves red and the width of 1.
    const IDisplayList::Paint& paint = List()->GetPaints().back();
    EXPECT_EQ(paint.fRed, 1.0) << "the state the first grestore gave back";
    EXPECT_EQ(paint.fLineWidth, 1.0);
    // The surplus grestore must not take the depth below zero.
    EXPECT_EQ(List()->GetSaveDepth(), 0);
}

TEST_F(PortTest, EveryCallDumpsOneStableLineWithThreeDecimals)
{
    const PMReal dash[] = {3, 1.5};
    fPort->translate(10, 20);
    fPort->setdash(2, dash, 0.25);
    // Chosen for the rounding: 1.23456 is written as 1.235, and -0.0001 as 0 with no minus sign.
    fPort->moveto(1.23456, -0.0001);
    fPort->quadto(2, 2, 1.0 / 3, 4);
    fPort->curveto(1, 1, 2, 2, 3, 3);
    fPort->closepath();
    fPort->stroke();
    fPort->selectfont(PMString("Interface"), 11);
    fPort->show(5, 12.5, PMString("Say \"hi\""));

    EXPECT_EQ(List()->Dump(),
              "translate 10 20\n"
              "dash [3 1.5] 0.25\n"
              "M 1.235 0\n"
              "Q 2 2 0.333 4\n"
              "C 1 1 2 2 3 3\n"
              "Z\n"
              "stroke\n"
              "font \"Interface\" 11\n"
              "text 5 12.5 \"Say \\\"hi\\\"\"\n");
    // Paints carry page coordinates.
    ASSERT_EQ(List()->GetPaints().size(), 2u);
    // The translation is added before rounding: 1.23456 + 10 gives 11.235, and -0.0001 + 20 gives
    // 20. Building the path adds no paint; the stroke and the text make the two counted above.
    EXPECT_EQ(List()->GetPaints()[0].fPath,
              (std::vector<std::string>{"M 11.235 20", "Q 12 22 10.333 24", "C 11 21 12 22 13 23", "Z"}));
    EXPECT_EQ(List()->GetPaints()[1].fPath, (std::vector<std::string>{"15 32.5 \"Say \\\"hi\\\"\""}));
}

TEST_F(PortTest, ClipsNarrowAndARestoreWidensThemAgain)
{
    fPort->rectpath(0, 0, 100, 100);
    fPort->clip();
    fPort->gsave();
    // rectpath takes a position and a size, so this one reaches to 150, 140. Cut by the clip in
    // force it ends at 100, 100, and the expected PMRect names those edges, not a width and
    // height.
    fPort->rectpath(50, 40, 100, 100);
    fPort->clip();
    EXPECT_EQ(List()->GetState().fClip, PMRect(50, 40, 100, 100));
    // Lies wholly outside the clip. The result has to be an empty clip, which lets nothing
    // through, and not a missing one, which would let everything through.
    fPort->rectpath(200, 200, 5, 5);
    fPort->clip();
    EXPECT_TRUE(List()->GetState().fClip.IsEmpty()) << "clipped to nothing";
    fPort->grestore();
    EXPECT_EQ(List()->GetState().fClip, PMRect(0, 0, 100, 100));
    // The first clip was set before the gsave, so the restore brings it back and does not remove
    // clipping altogether.
    EXPECT_TRUE(List()->GetState().fClipped);
}

// Each transformation applies before those in force; gsave and grestore keep it with the
// rest of the state.
TEST_F(PortTest, TransformationsComposeAndARestoreUndoesThem)
{
    fPort->translate(10, 20);
    fPort->gsave();
    // The call made last acts on a point first. For 1 0 the rotation gives 0 -1, the scale 0 -3
    // and the translation 10 17; the other order would end elsewhere.
    fPort->scale(2, 3);
    fPort->rotate(90);
    fPort->moveto(1, 0);
    fPort->lineto(0, 1);
    fPort->stroke();
    fPort->grestore();
    fPort->gsave();
    // The matrix slants and moves: x becomes x + 0.5y + 4, and y stays. The corner 2 2 goes to 7
    // 2, and with the translation to 17 22. A rectangle's paint therefore lists its four corners,
    // as it need not stay upright.
    fPort->concat(PMMatrix(1, 0, 0.5, 1, 4, 0));
    fPort->rectpath(0, 0, 2, 2);
    fPort->fill();
    fPort->grestore();
    fPort->show(1, 1, PMString("after"));

    EXPECT_EQ(List()->Dump(),
              "translate 10 20\n"
              "gsave\n"
              "scale 2 3\n"
              "rotate 90\n"
              "M 1 0\n"
              "L 0 1\n"
              "stroke\n"
              "grestore\n"
              "gsave\n"
              "concat 1 0 0.5 1 4 0\n"
              "rectpath 0 0 2 2\n"
              "fill\n"
              "grestore\n"
              "text 1 1 \"after\"\n");
    const auto& paints = List()->GetPaints();
    ASSERT_EQ(paints.size(), 3u);
    // Rotated a quarter turn (x turns to -y on the page), then scaled, then moved.
    EXPECT_EQ(paints[0].fPath, (std::vector<std::string>{"M 10 17", "L 12 20"}));
    EXPECT_EQ(paints[1].fPath, (std::vector<std::string>{"M 14 20", "L 16 20", "L 17 22", "L 15 22", "Z"}));
    EXPECT_EQ(paints[2].fPath, (std::vector<std::string>{"11 21 \"after\""}));
    // Only the translation made before the first gsave is left.
    EXPECT_EQ(List()->GetState().fMatrix, PMMatrix(1, 0, 0, 1, 10, 20));
}

TEST_F(PortTest, AViewPortRecordsAScaleOnlyWhenItChanges)
{
    ViewPort()->SetDisplayScale(2);
    // Repeats the scale in force and so adds no line. The 0 after it counts as 1, which differs
    // from 2 and is recorded.
    ViewPort()->SetDisplayScale(2);
    ViewPort()->SetDisplayScale(0);
    EXPECT_EQ(List()->Dump(), "scale 2\nscale 1\n") << "a scale of 0 counts as 1";
}

}  // namespace
