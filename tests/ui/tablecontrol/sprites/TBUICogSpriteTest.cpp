// The busy cog over a table: a faint seven-tooth wheel in the lower right corner, the same
// on every paint, painted in the badges' blending and leaving the port's mode as it was; a
// click in its corner is the sprite layer's, one 21 units left of the right edge is not.

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "UIHostTest.h"
#include "tablecontrol/TableTestPlugIn.h"
#include "ui/IControlView.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TBUICogSpriteTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }
};

// The paint's lines of the cog: from the port's mode set for it to the mode given back.
std::vector<std::string> CogLines(const std::string& paint)
{
    std::vector<std::string> lines;
    std::istringstream in(paint);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(line.find_first_not_of(' '));
        if (lines.empty() && line != "mode 2") continue;
        lines.push_back(line);
        if (line.rfind("mode ", 0) == 0 && lines.size() > 1) break;
    }
    return lines;
}

TEST_F(TBUICogSpriteTest, SevenTeethAtOneFifthOpacityInTheLowerRightCorner)
{
    TableUnderTest table(false, 300, 220);
    ASSERT_TRUE(table.fModel && table.fController);
    table.Fill(30, 3, 80, 18);
    EXPECT_TRUE(CogLines(table.Paint()).empty());
    table.fController->AddBusySprite(PMString());
    const std::vector<std::string> cog = CogLines(table.Paint());
    ASSERT_FALSE(cog.empty()) << "painted in the blending of the badges";
    ASSERT_GE(cog.size(), 36u);
    EXPECT_EQ(cog[1], "opacity 0.2");
    EXPECT_EQ(cog[2], "rgb 1 1 1");

    // The outline: a move and 28 lines, alternating pairs on the radii 8 and 6 around the
    // point 10 in from the lower right corner, closing where it started.
    const PMRect box = table.fView->GetBBox();
    const double cx = ToDouble(box.Right()) - 10;
    const double cy = ToDouble(box.Bottom()) - 10;
    std::vector<double> radii;
    std::string first, last;
    size_t at = 4;
    for (; at < cog.size() && (cog[at][0] == 'M' || cog[at][0] == 'L'); ++at) {
        std::istringstream words(cog[at].substr(2));
        double x = 0, y = 0;
        words >> x >> y;
        radii.push_back(std::round(std::hypot(x - cx, y - cy)));
        (at == 4 ? first : last) = cog[at].substr(2);
    }
    ASSERT_EQ(radii.size(), 29u);
    int outer = 0;
    for (size_t i = 0; i < radii.size(); ++i) {
        EXPECT_EQ(radii[i], i % 4 == 0 || i % 4 == 1 ? 8 : 6) << i;
        outer += radii[i] == 8 ? 1 : 0;
    }
    EXPECT_EQ(outer, 15) << "seven teeth of two outer corners, and the start again";
    EXPECT_EQ(first, last);
    EXPECT_EQ(cog[at], "fill");
    EXPECT_EQ(cog[at + 1], "rgb 0 0 0") << "then the hub";
    EXPECT_EQ(cog.back(), "mode 0") << "the port's mode given back";

    EXPECT_EQ(CogLines(table.Paint()), cog) << "no animation between paints";
}

TEST_F(TBUICogSpriteTest, ItsCornerTakesAClickAndTheKindTakesItAway)
{
    TableUnderTest table(false, 300, 220);
    ASSERT_TRUE(table.fModel && table.fController);
    table.Fill(30, 3, 80, 18);
    table.fController->AddBusySprite(PMString());
    const PMRect frame = table.fView->GetFrame();
    const int32 w = static_cast<int32>(ToDouble(frame.Width()));
    const int32 h = static_cast<int32>(ToDouble(frame.Height()));
    EXPECT_TRUE(table.fController->ClickSpriteAt(nullptr, w, h)) << "the lower right corner";
    EXPECT_TRUE(table.fController->ClickSpriteAt(nullptr, w - 20, h - 20));
    EXPECT_FALSE(table.fController->ClickSpriteAt(nullptr, w - 21, h - 1)) << "21 units left of the right edge";
    EXPECT_FALSE(table.fController->ClickSpriteAt(nullptr, w - 1, h - 21));

    table.fController->AddBusySprite(PMString());
    EXPECT_EQ(table.fModel->GetOverlaySprites().Length(), 2) << "added, not replaced";
    table.fModel->RemoveSprites(0x800);
    EXPECT_EQ(table.fModel->GetOverlaySprites().Length(), 0);
    EXPECT_FALSE(table.fController->ClickSpriteAt(nullptr, w, h));
    EXPECT_TRUE(CogLines(table.Paint()).empty());
}

}  // namespace
