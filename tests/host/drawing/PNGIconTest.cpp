// Icons: found by plug-in and resource ID, sized from their PNG, recorded when drawn.

#include "DrawingTest.h"

#include "drawing/PNGIcon.h"

#include <cstdio>
#include <regex>
#include <string>

namespace {

using PNGIconTest = DrawingTest;

// The size pngcheck reads from the file, "24x16".
std::string PNGCheckSize(const std::string& file)
{
    // The error stream is merged into the output, so a complaint from pngcheck ends up in the
    // returned string and shows in the failed comparison.
    const std::string command = "pngcheck " + file + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "pngcheck did not start";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    std::smatch size;
    // Takes the digits between an opening parenthesis and the next comma: "(24x16," gives "24x16".
    // Without a match the whole output is returned, which equals no size and so fails the test
    // with pngcheck's own words.
    return std::regex_search(output, size, std::regex("\\((\\d+x\\d+),")) ? size[1].str() : output;
}

TEST_F(PNGIconTest, AnIconHasTheSizeOfItsPNG)
{
    PNGIcon icon;
    ASSERT_TRUE(icon.LoadIcon(kDrawingTestPluginID, kMarkerIconRsrc, kTrue, kFalse));
    EXPECT_EQ(std::to_string(icon.GetWidth()) + "x" + std::to_string(icon.GetHeight()),
              PNGCheckSize(std::string(TZ_TEST_ICONS) + "/Marker24x16.png"));

    // Moves the origin so that the two records differ: the dump keeps the arguments as given, 10
    // 20, while the paint holds the page position, 100 + 10 = 110.
    fPort->translate(100, 0);
    icon.Draw(ViewPort(), PMRect(10, 20, 34, 36));
    icon.Draw(ViewPort(), PMRect(40, 20, 64, 36), kFalse, kFalse);
    EXPECT_EQ(List()->Dump(),
              "translate 100 0\n"
              "icon 0x76000 100 24x16 at 10 20\n"
              "icon 0x76000 100 24x16 at 40 20 dimmed\n");
    ASSERT_EQ(List()->GetPaints().size(), 2u);
    EXPECT_EQ(List()->GetPaints()[0].fPath, (std::vector<std::string>{"0x76000 100 at 110 20"}));
    EXPECT_EQ(List()->GetPaints()[1].fOpacity, 0.5);
}

TEST_F(PNGIconTest, AMissingOrBrokenIconDrawsNothingAndSaysSo)
{
    // One ID has no icon, the other a broken one. Drawing after the failed load must still record
    // a line, yet add no paint.
    for (RsrcID id : {RsrcID(999), kBrokenIconRsrc}) {
        PNGIcon icon;
        EXPECT_FALSE(icon.LoadIcon(kDrawingTestPluginID, id)) << id.Get();
        EXPECT_EQ(icon.GetWidth(), 0);
        icon.Draw(ViewPort(), PMRect(0, 0, 16, 16));
    }
    EXPECT_EQ(List()->Dump(), "missing icon 0x76000 999\nmissing icon 0x76000 101\n");
    EXPECT_TRUE(List()->GetPaints().empty());
}

TEST_F(PNGIconTest, HostPlugInsIconsAreBlankSquares)
{
    for (PluginID plugin : {kHostIconsPluginA, kHostIconsPluginB}) {
        PNGIcon icon;
        EXPECT_TRUE(icon.LoadIcon(plugin, RsrcID(20101)));
        EXPECT_EQ(icon.GetWidth(), 16);
        EXPECT_EQ(icon.GetHeight(), 16);
    }
    // The resource ID is the one that just loaded, so only the plug-in ID can make this fail.
    PNGIcon other;
    EXPECT_FALSE(other.LoadIcon(PluginID(0x12345), RsrcID(20101))) << "only those host plug-ins";
}

}  // namespace
