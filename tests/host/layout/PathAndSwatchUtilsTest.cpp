// The path utilities' line test and the swatch utilities' stock swatch.

#include "GeometryTestFixture.h"

#include "layout/IPathGeometry.h"
#include "layout/IPathUtils.h"
#include "layout/ISwatchList.h"
#include "layout/ISwatchUtils.h"

TEST_F(GeometryTest, OnlyALinePathMakesALine)
{
    NewDocument();
    Utils<IPathUtils> paths;
    ASSERT_TRUE(paths);
    const struct {
        IPathGeometry::PathKind kind;
        IPathUtils::PageItemKind expected;
    } cases[] = {{IPathGeometry::kLine, IPathUtils::kLine},
                 {IPathGeometry::kRectangle, IPathUtils::kFrameOrShape},
                 {IPathGeometry::kOval, IPathUtils::kFrameOrShape}};
    for (const auto& c : cases) {
        InterfacePtr<IPathGeometry> path(Spline(PMRect(10, 10, 110, 60), c.kind), IID_IPATHGEOMETRY);
        ASSERT_TRUE(path);
        EXPECT_EQ(paths->WhichKindOfPageItem(path), c.expected) << c.kind;
    }
    EXPECT_EQ(paths->WhichKindOfPageItem(nullptr), IPathUtils::kFrameOrShape);
}

TEST_F(GeometryTest, TheStockSwatchIsTheDocumentsBlack)
{
    NewDocument();
    Utils<ISwatchUtils> swatches;
    ASSERT_TRUE(swatches);
    EXPECT_FALSE(swatches->GetDefaultSwatchUID(DB()).IsValid());
    ISwatch::Color black;
    black.fModel = ISwatch::kCMYK;
    black.fValues[3] = 100;
    InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(DB(), PMString("Black"), black));
    ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
    InterfacePtr<ISwatchList> list(SwatchUtils::QuerySwatchList(DB()));
    EXPECT_EQ(swatches->GetDefaultSwatchUID(DB()), list->FindSwatch(PMString("Black")));
    EXPECT_FALSE(swatches->GetDefaultSwatchUID(nullptr).IsValid());
}
