// Regions of rectangles: the operations keep the area exact and the rectangles apart.

#include "drawing/RectRegion.h"

#include <gtest/gtest.h>

namespace {

// Builds through Union, so rectangles given here may overlap or be empty; the "empty rectangle
// ignored" case relies on that.
RectRegion Of(std::initializer_list<PMRect> rects)
{
    RectRegion region;
    for (const PMRect& rect : rects) region.Union(rect);
    return region;
}

bool Disjoint(const RectRegion& region)
{
    const auto& rects = region.GetRects();
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            // Works on a copy because Intersect changes its rectangle. Rectangles that merely
            // share an edge have an empty intersection and count as apart.
            PMRect both = rects[i];
            if (both.Intersect(rects[j]) && !both.IsEmpty()) return false;
        }
    return true;
}

struct RegionCase {
    const char* fName;
    RectRegion fA;
    RectRegion fB;
    double fUnionArea;
    double fIntersectionArea;
    double fDifferenceArea;  // a less b
};

TEST(RectRegionTest, UnionIntersectionAndDifferenceKeepTheirAreas)
{
    // In "two against one" the areas are 200 and 100, and the second covers a 5 by 5 corner of
    // each square. That shares 50, joins to 200 + 100 - 50 = 250 and leaves 200 - 50 = 150.
    const RegionCase cases[] = {
        {"overlapping", Of({{0, 0, 10, 10}}), Of({{5, 5, 15, 15}}), 175, 25, 75},
        {"apart", Of({{0, 0, 10, 10}}), Of({{20, 0, 30, 10}}), 200, 0, 100},
        {"touching edges", Of({{0, 0, 10, 10}}), Of({{10, 0, 20, 10}}), 200, 0, 100},
        {"inside", Of({{0, 0, 100, 100}}), Of({{40, 40, 60, 60}}), 10000, 400, 9600},
        {"same", Of({{0, 0, 10, 10}}), Of({{0, 0, 10, 10}}), 100, 100, 0},
        {"empty other", Of({{0, 0, 10, 10}}), RectRegion(), 100, 0, 100},
        {"two against one", Of({{0, 0, 10, 10}, {20, 0, 30, 10}}), Of({{5, 0, 25, 5}}), 250, 50, 150},
        {"empty rectangle ignored", Of({{0, 0, 10, 10}}), Of({{3, 3, 3, 9}}), 100, 0, 100},
    };
    for (const RegionCase& c : cases) {
        // The operations change the region they are called on, so each gets its own copy of the
        // first.
        RectRegion both = c.fA, common = c.fA, rest = c.fA;
        both.Union(c.fB);
        common.Intersect(c.fB);
        rest.Subtract(c.fB);
        EXPECT_DOUBLE_EQ(both.GetArea(), c.fUnionArea) << c.fName;
        EXPECT_DOUBLE_EQ(common.GetArea(), c.fIntersectionArea) << c.fName;
        EXPECT_DOUBLE_EQ(rest.GetArea(), c.fDifferenceArea) << c.fName;
        EXPECT_TRUE(Disjoint(both) && Disjoint(common) && Disjoint(rest)) << c.fName;
        // Right areas could still lie in the wrong place. Joining the remainder and the shared
        // part has to give back the first region itself.
        RectRegion rebuilt = rest;
        rebuilt.Union(common);
        EXPECT_TRUE(rebuilt.IsEqual(c.fA)) << c.fName << ": what is left and what is shared make it up again";
    }
}

TEST(RectRegionTest, HitTestsCountLeftAndTopEdgesIn)
{
    RectRegion ring(PMRect(0, 0, 30, 30));
    // Cuts a hole, leaving an area of 900 - 100 that no single rectangle can describe.
    ring.Subtract(PMRect(10, 10, 20, 20));
    // The outer right and bottom edges, at 30, are out. At the hole it is the other way round: its
    // left edge at 10 belongs to the hole, its right edge at 20 to the ring.
    const struct {
        PMPoint fPoint;
        bool fInside;
    } cases[] = {
        {{0, 0}, true},    {{29.5, 29.5}, true}, {{30, 5}, false}, {{5, 30}, false}, {{15, 15}, false},
        {{10, 15}, false}, {{9.99, 15}, true},   {{20, 15}, true}, {{-1, 5}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ring.Contains(c.fPoint), c.fInside) << c.fPoint.X() << "," << c.fPoint.Y();
    EXPECT_EQ(ring.GetBounds(), PMRect(0, 0, 30, 30));
    // This one reaches past the ring but shares its corner from 25 to 30. The next lies within the
    // bounds yet wholly in the hole, so testing the bounds alone would get it wrong.
    EXPECT_TRUE(ring.Intersects(PMRect(25, 25, 40, 40)));
    EXPECT_FALSE(ring.Intersects(PMRect(12, 12, 18, 18)));
    EXPECT_EQ(RectRegion().ToString(), "empty");
}

}  // namespace
