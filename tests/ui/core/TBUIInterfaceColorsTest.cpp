// The palette and fonts of owner-drawn widgets over the host's interface colours and fonts:
// entries by theme, the theme followed at the next read, text drawn whole or shortened.

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "UIHostTest.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

// The tests set the brightness of the host's interface colours and read the palette back entry by
// entry, comparing it with fixed values or with host colours read at the same moment. The palette
// works its entries out again when a colour is read, not when the brightness changes, so the order
// of reads matters. The font test uses the session's font interface and measures text without a
// drawing port.
class TBUIInterfaceColorsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fHostColours = InterfacePtr<IInterfaceColors>(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        fPalette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
        ASSERT_TRUE(fHostColours && fPalette);
    }
    // Both references are let go before the base class takes down what it set up.
    void TearDown() override
    {
        fPalette.reset();
        fHostColours.reset();
        UIHostTest::TearDown();
    }

    // The colour is returned by value, so one read earlier keeps the old theme's numbers after the
    // brightness changes.
    RealAGMColor Host(int32 id) const
    {
        RealAGMColor colour;
        fHostColours->GetRealAGMColor(id, colour);
        return colour;
    }

    InterfacePtr<IInterfaceColors> fHostColours;
    InterfacePtr<ITBUIInterfaceColors> fPalette;
};

void ExpectColour(const RealAGMColor& actual, double r, double g, double b, const char* what)
{
    EXPECT_NEAR(actual.red.GetValue(), r, 1e-9) << what;
    EXPECT_NEAR(actual.green.GetValue(), g, 1e-9) << what;
    EXPECT_NEAR(actual.blue.GetValue(), b, 1e-9) << what;
}

TEST_F(TBUIInterfaceColorsTest, EntriesFollowTheThemeAtTheNextRead)
{
    EXPECT_FALSE(fPalette->IsDarkInterface());
    // Host colour 3 is the base of several entries: entry 0 equals it, and entry 4 adds 0.05 to
    // each channel in the bright theme.
    const RealAGMColor base = Host(3);
    ExpectColour(fPalette->GetColor(0), base.red.GetValue(), base.green.GetValue(), base.blue.GetValue(), "entry 0");
    ExpectColour(fPalette->GetColor(4), base.red.GetValue() + 0.05, base.green.GetValue() + 0.05,
                 base.blue.GetValue() + 0.05, "entry 4 bright");
    ExpectColour(fPalette->GetColor(5), 0.6666, 0.8666, 0.6666, "entry 5 bright");
    ExpectColour(fPalette->GetColor(2), 0.9, 0.9, 0.9, "entry 2 bright");

    // Exactly half counts as dark.
    fHostColours->SetInterfaceBrightness(0.5);
    // This has to come before the next GetColor. That read works the palette out again and turns
    // the flag to dark, as the check after it shows.
    EXPECT_FALSE(fPalette->IsDarkInterface()) << "the flag is that of the last computation";
    ExpectColour(fPalette->GetColor(5), 0.3333, 0.4333, 0.3333, "entry 5 dark");
    EXPECT_TRUE(fPalette->IsDarkInterface());
    ExpectColour(fPalette->GetColor(2), 0.25, 0.25, 0.25, "entry 2 dark");
    ExpectColour(fPalette->GetColor(8), 0.14664, 0.34664, 0.14664, "entry 8 dark");
    // The base is read again because the host's own colour may differ in the dark theme. Entry 10
    // adds 0.1 to each channel of it.
    const RealAGMColor darkBase = Host(3);
    ExpectColour(fPalette->GetColor(10), darkBase.red.GetValue() + 0.1, darkBase.green.GetValue() + 0.1,
                 darkBase.blue.GetValue() + 0.1, "entry 10 dark");
    const RealAGMColor text = Host(55);
    ExpectColour(fPalette->GetColor(16), text.red.GetValue(), text.green.GetValue(), text.blue.GetValue(), "entry 16");

    fHostColours->SetInterfaceBrightness(1.0);
    ExpectColour(fPalette->GetColor(5), 0.6666, 0.8666, 0.6666, "entry 5 bright again");
    EXPECT_EQ(fPalette->GetTextColorID(), 55);
    EXPECT_EQ(fPalette->GetHighlightedTextColorID(), 17);
}

TEST_F(TBUIInterfaceColorsTest, FontsAre257UnlessSetAndDrawWholeOrShortenedText)
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->GetFontID(), kInterfaceFontStandard);
    EXPECT_EQ(fonts->GetHeaderFontID(), kInterfaceFontStandard);
    fonts->SetHeaderFont(kInterfaceFontSmallBold);
    EXPECT_EQ(fonts->GetHeaderFont().fID, kInterfaceFontSmallBold);
    EXPECT_EQ(fonts->GetFont().fID, kInterfaceFontStandard);
    // The fonts belong to the session, so the default is put back before measuring.
    fonts->SetHeaderFont(kInterfaceFontStandard);

    const InterfaceFontInfo& font = fonts->GetFont();
    const PMString text("Product number 12");
    const PMReal whole = fonts->MeasureString(nullptr, text, font);
    EXPECT_EQ(whole, StringUtils::PMMeasureString(nullptr, text, font).X());
    // Shortening changes the string in place, so it works on a copy and the full text stays for
    // the comparison at the end.
    PMString shortened(text);
    StringUtils::PMEllipsizeString(nullptr, 40, shortened, font);
    // The limit is 40, with 0.01 allowed for rounding.
    EXPECT_LT(fonts->MeasureString(nullptr, shortened, font), PMReal(40.01));
    EXPECT_NE(shortened.GetUTF8String(), text.GetUTF8String());
}

}  // namespace
