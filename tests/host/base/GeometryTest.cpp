/*
 * Checks the number, rectangle and matrix types against results worked out by hand, mostly from
 * tables with one case a row. Comparisons use the types' own operators, and PMReal's allows a
 * small tolerance, so a passing EXPECT_EQ need not mean equal bits. Where the exact value matters,
 * the test goes down to GetValue. The tests share no state and can run in any order.
 */
#include "base/MemoryStream.h"
#include "base/PMMatrix.h"
#include "base/PMRect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PMRealTest, ComparesWithTheHostTolerance)
{
    // A difference of 5e-9 counts as equal and one of 2e-8 does not. The near rows come in both
    // orders because a tolerant "<=" also holds when the left side is a touch larger, and "<"
    // fails there.
    struct {
        double a, b;
        bool equal, less, lessEqual;
    } cases[] = {
        {1.0, 1.0, true, false, true},
        {1.0, 1.0 + 5e-9, true, false, true},
        {1.0 + 5e-9, 1.0, true, false, true},
        {1.0, 1.0 + 2e-8, false, true, true},
        {1.0 + 2e-8, 1.0, false, false, false},
        {-3.0, 2.0, false, true, true},
    };
    for (const auto& c : cases) {
        PMReal a(c.a), b(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(a != b, !c.equal) << c.a << " != " << c.b;
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
        EXPECT_EQ(a <= b, c.lessEqual) << c.a << " <= " << c.b;
        EXPECT_EQ(b > a, c.less) << c.b << " > " << c.a;
    }
    // Halves round away from zero, so -2.5 gives -3 and not -2. A value too large for int32 stops
    // at the largest one instead of wrapping.
    EXPECT_EQ(ToInt32(PMReal(2.5)), 3);
    EXPECT_EQ(ToInt32(PMReal(-2.5)), -3);
    EXPECT_EQ(ToInt32(PMReal(1e12)), 2147483647);
    EXPECT_EQ(ToDouble(Abs(PMReal(-4.25))), 4.25);
}

TEST(PMRectTest, PointIndicesAndEdges)
{
    // The order is left, top, right, bottom, so the centre is ((10 + 110) / 2, (20 + 220) / 2) =
    // (60, 120).
    const PMRect r(10, 20, 110, 220);
    const struct {
        PMRect::PointIndex index;
        PMPoint point;
    } cases[] = {
        {PMRect::kTopCenter, {60, 20}},    {PMRect::kLeftCenter, {10, 120}}, {PMRect::kBottomCenter, {60, 220}},
        {PMRect::kRightCenter, {110, 120}}, {PMRect::kTopLeft, {10, 20}},    {PMRect::kTopRight, {110, 20}},
        {PMRect::kBottomRight, {110, 220}}, {PMRect::kBottomLeft, {10, 220}}, {PMRect::kCenter, {60, 120}},
    };
    for (const auto& c : cases) EXPECT_EQ(r.GetPoint(c.index), c.point) << "index " << c.index;
    EXPECT_EQ(PMRect::kTopLeft, 4);  // callers pass indices by number
    EXPECT_EQ(PMRect::kCenter, 8);

    // The left and top edges stay put: right becomes 10 + 30 = 40 and bottom 20 + 40 = 60.
    PMRect sized = r;
    sized.SetWidth(30);
    sized.SetHeight(40);
    EXPECT_EQ(sized, PMRect(10, 20, 40, 60));
    EXPECT_EQ(sized.Width(), 30.0);
    EXPECT_EQ(sized.Height(), 40.0);
    EXPECT_TRUE(kEmptyRect.IsEmpty());
    EXPECT_EQ(kEmptyRect, PMRect(0, 0, 0, 0));
}

TEST(PMRectTest, UnionIntersectAndConstrain)
{
    PMRect u(0, 0, 10, 10);
    u.Union(PMRect(5, -5, 20, 8));
    EXPECT_EQ(u, PMRect(0, -5, 20, 10));
    // The empty rectangle lies at the origin and pulls the left and top edges from 5 to 0. A
    // running union should therefore start from its first rectangle and not from kEmptyRect.
    PMRect withEmpty(5, 5, 10, 10);
    withEmpty.Union(kEmptyRect);  // every rectangle takes part, the empty one too
    EXPECT_EQ(withEmpty, PMRect(0, 0, 10, 10));

    PMRect overlap(0, 0, 10, 10);
    EXPECT_TRUE(overlap.Intersect(PMRect(5, 5, 20, 20)));
    EXPECT_EQ(overlap, PMRect(5, 5, 10, 10));
    // Sharing only the edge x = 10 is no overlap. On failure the rectangle is set to empty, so a
    // caller that still needs it must keep a copy.
    PMRect touching(0, 0, 10, 10);
    EXPECT_FALSE(touching.Intersect(PMRect(10, 0, 20, 10)));
    EXPECT_EQ(touching, kEmptyRect);
    EXPECT_TRUE(Intersects(PMRect(0, 5, 10, 5), PMRect(0, 0, 10, 10)));  // a line inside

    const PMRect bounds(0, 0, 100, 50);
    // A rectangle that fits is moved and keeps its size: 90 to 120 shifts left by 20. One that is
    // too large is cut to the bounds on that axis alone: 200 wide becomes 0 to 100, while its top
    // and bottom stay.
    const struct {
        PMRect in, out;
    } cases[] = {
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{90, 10, 120, 20}, {70, 10, 100, 20}},
        {{-5, -5, 5, 5}, {0, 0, 10, 10}},
        {{10, 10, 210, 20}, {0, 10, 100, 20}},
        {{10, 40, 20, 140}, {10, 0, 20, 50}},
    };
    for (const auto& c : cases) {
        PMRect r = c.in;
        r.ConstrainTo(bounds);
        EXPECT_EQ(r, c.out) << c.in;
    }
}

TEST(PMMatrixTest, AppendedTransformationsApplyInOrder)
{
    PMMatrix rotate;
    rotate.Rotate(90);
    EXPECT_EQ(rotate.Transform(PMPoint(1, 0)), PMPoint(0, -1));  // counter-clockwise on a y-down page

    // Moving first gives (1 + 10) * 2 = 22; scaling first gives 1 * 2 + 10 = 12. Swapping two
    // calls changes the result.
    PMMatrix translateThenScale;
    translateThenScale.Translate(10, 0);
    translateThenScale.Scale(2, 3);
    EXPECT_EQ(translateThenScale.Transform(PMPoint(1, 1)), PMPoint(22, 3));
    PMMatrix scaleThenTranslate;
    scaleThenTranslate.Scale(2, 3);
    scaleThenTranslate.Translate(10, 0);
    EXPECT_EQ(scaleThenTranslate.Transform(PMPoint(1, 1)), PMPoint(12, 3));
    EXPECT_EQ(scaleThenTranslate, PMMatrix(2, 0, 0, 3, 10, 0));

    PMMatrix aboutCenter;
    aboutCenter.Rotate(180, PMPoint(5, 5));
    EXPECT_EQ(aboutCenter.Transform(PMPoint(0, 0)), PMPoint(10, 10));
    PMMatrix scaleAbout;
    scaleAbout.Scale(2, 2, PMPoint(10, 10));
    EXPECT_EQ(scaleAbout.Transform(PMPoint(10, 10)), PMPoint(10, 10));

    // The corners land on (0, 0), (h, -h), (2h, 0) and (h, h), with h about 7.07. The result is
    // the upright box around them, larger than the turned square.
    PMMatrix rot45;
    rot45.Rotate(45);
    PMRect box = rot45.Transform(PMRect(0, 0, 10, 10));
    const double h = 10 * std::sqrt(0.5);
    EXPECT_EQ(box, PMRect(0, -h, 2 * h, h));
}

TEST(PMMatrixTest, InvertUndoesTheMatrix)
{
    // Mirror, turn, skew and move together leave no element at a handy 0 or 1 that could hide a
    // mistake in the inverse.
    PMMatrix m;
    m.Scale(2.5, -0.75);
    m.Rotate(33);
    m.Concat(PMMatrix(1, 0, 0.4, 1, 0, 0));  // a skew
    m.Translate(-120.5, 42);
    // Invert works in place, so the matrix is copied first.
    const PMMatrix original = m;
    ASSERT_TRUE(m.Invert());
    EXPECT_TRUE((original * m).IsIdentity());
    EXPECT_TRUE((m * original).IsIdentity());
    const PMPoint p(17.25, -3.5);
    EXPECT_EQ(m.Transform(original.Transform(p)), p);

    // Its determinant is 1e-4 * 1e-4 = 1e-8, close to PMReal's tolerance. A tolerant comparison
    // with zero could take it for singular.
    PMMatrix tiny(1e-4, 0, 0, 1e-4, 5, 5);  // small is not singular
    EXPECT_TRUE(tiny.Invert());
    EXPECT_EQ(tiny.Transform(PMPoint(5, 5)), PMPoint(0, 0));

    // The determinant is 1 * 4 - 2 * 2 = 0. Invert then reports false and leaves the matrix as it
    // was.
    PMMatrix singular(1, 2, 2, 4, 7, 8);
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular, PMMatrix(1, 2, 2, 4, 7, 8));
}

TEST(PMMatrixTest, MatrixContentNamesWhatTheMatrixDoes)
{
    auto make = [](auto build) {
        PMMatrix m;
        build(m);
        return m;
    };
    // The content is a set of bits, so a turn with a move gives both. A full turn has to count as
    // identity although its computed sine is not exactly 0.
    const struct {
        const char* name;
        PMMatrix m;
        int32 content;
    } cases[] = {
        {"identity", PMMatrix(), PMMatrix::kIdentityContent},
        {"translate", make([](PMMatrix& m) { m.Translate(3, 0); }), PMMatrix::kTranslationContent},
        {"scale", make([](PMMatrix& m) { m.Scale(2, 2); }), PMMatrix::kScaleContent},
        {"mirror", make([](PMMatrix& m) { m.Scale(1, -1); }), PMMatrix::kScaleContent},
        {"rotate", make([](PMMatrix& m) { m.Rotate(30); }), PMMatrix::kRotationContent},
        {"full turn", make([](PMMatrix& m) { m.Rotate(360); }), PMMatrix::kIdentityContent},
        {"skew", PMMatrix(1, 0, 0.5, 1, 0, 0), PMMatrix::kSkewContent},
        {"rotate and move", make([](PMMatrix& m) { m.Rotate(-90); m.Translate(1, 1); }),
         PMMatrix::kRotationContent | PMMatrix::kTranslationContent},
    };
    for (const auto& c : cases) EXPECT_EQ(c.m.GetMatrixContent(), c.content) << c.name;

    PMMatrix m;
    // Scaled before it is turned, so 2 and 3 can be read back along the matrix's own axes; after a
    // turn, an uneven scale would bring in a skew.
    m.Scale(2, 3);
    m.Rotate(30);
    EXPECT_EQ(m.GetRotationAngle(), 30.0);
    EXPECT_EQ(m.GetXScale(), 2.0);
    EXPECT_EQ(m.GetYScale(), 3.0);
    EXPECT_EQ(PMMatrix(1, 0, 0.5, 1, 0, 0).GetSkewAngle(), std::atan(0.5) * 180 / 3.14159265358979323846);
}

TEST(PMMatrixTest, ReadWriteKeepsEveryElement)
{
    const PMMatrix m(0.5, -0.25, 1.0 / 3.0, 2, -7.125, 1e6);
    MemoryStream out;
    // ReadWrite serves both directions and changes the matrix when reading, so it cannot be called
    // on the const one.
    PMMatrix copy = m;
    copy.ReadWrite(&out);
    // Six elements of 8 bytes each.
    EXPECT_EQ(out.GetBytes().size(), 48u);
    MemoryStream in(out.GetBytes());
    PMMatrix back;
    back.ReadWrite(&in);
    // Compares the plain doubles: 1/3 cut to a float is off by only about 1e-8, which a tolerant
    // comparison might let pass.
    for (int e = PMMatrix::kA; e <= PMMatrix::kTY; ++e) {
        EXPECT_EQ(back[PMMatrix::Element(e)].GetValue(), m[PMMatrix::Element(e)].GetValue());
    }
}

}  // namespace
