// Interface text, fonts and colours: measuring and shortening with the composer's metric,
// drawing on a context, the light and dark interface.

#include "DrawingTest.h"

#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/ObjectModel.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"

namespace {

class InterfaceTextTest : public DrawingTest {
protected:
    // The reference is used after the local pointer is gone, so callers count on the session
    // keeping its fonts.
    static const InterfaceFontInfo& Font(int32 id)
    {
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        return fonts->GetFontInfo(id);
    }
    static InterfacePtr<IInterfaceColors> Colors()
    {
        return InterfacePtr<IInterfaceColors>(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    }
};

// The standard font is 11 points, so 8.05 * 11 = 88.55 wide and 1.2 * 11 = 13.2 high. The small
// one is 10 points, 80.5 by 12, and its bold style widens the text by a tenth to 88.55 without
// changing the height.
TEST_F(InterfaceTextTest, TextMeasuresByTheInterfaceFontsSizeAndStyle)
{
    // "Product number 12" is 8.05 ems in the metric; a line is 1.2 sizes high.
    const struct {
        int32 fFont;
        double fWidth;
        double fHeight;
    } cases[] = {
        {kInterfaceFontStandard, 88.55, 13.2},
        {kInterfaceFontSmall, 80.5, 12},
        {kInterfaceFontSmallBold, 88.55, 12},
        {9999, 88.55, 13.2},  // an unknown ID: the standard font
    };
    for (const auto& c : cases) {
        const PMPoint size = StringUtils::PMMeasureString(nullptr, PMString("Product number 12"), Font(c.fFont));
        EXPECT_NEAR(ToDouble(size.X()), c.fWidth, 1e-9) << c.fFont;
        EXPECT_NEAR(ToDouble(size.Y()), c.fHeight, 1e-9) << c.fFont;
    }
    EXPECT_EQ(Font(kInterfaceFontSmall).fName, PMString("Interface Small"));
    EXPECT_TRUE(Font(kInterfaceFontSmallBold).IsBold());
    // In a box 20 high the line leaves 20 - 13.2 = 6.8, half of it above: 3.4, plus 0.8 * 11 = 8.8
    // down to the baseline, makes 12.2.
    EXPECT_NEAR(ToDouble(Font(kInterfaceFontStandard).GetVerticalPosition(20)), 12.2, 1e-9)
        << "the line centred in the box, the baseline 0.8 sizes below its top";
}

TEST_F(InterfaceTextTest, EllipsizingFitsTheWidthEndingInTheEllipsis)
{
    const InterfaceFontInfo& font = Font(kInterfaceFontStandard);
    const struct {
        double fWidth;
        const char16_t* fShown;
        bool fTruncated;
    } cases[] = {
        {40, u"Produc\u2026", true},  // 33 + 5.5 fits, "Product…" would be 42.35
        {5.5, u"\u2026", true},       // only the ellipsis fits
        {5.4, u"", true},             // below the ellipsis: nothing
        {88.55, u"Product number 12", false},
        {200, u"Product number 12", false},
    };
    // The width 88.55 is exactly that of the whole text, so a text that just fits must stay uncut.
    // The tolerance on the measured width allows for rounding in the sums of character widths.
    for (const auto& c : cases) {
        PMString text("Product number 12");
        bool16 truncated = kFalse;
        const bool16 answer = StringUtils::PMEllipsizeString(nullptr, c.fWidth, text, font, &truncated);
        EXPECT_EQ(text.Units(), std::u16string(c.fShown)) << c.fWidth;
        EXPECT_EQ(truncated != 0, c.fTruncated) << c.fWidth;
        // The return value and the out parameter must agree, whether or not the text was cut.
        EXPECT_EQ(answer, truncated);
        EXPECT_LE(ToDouble(StringUtils::PMMeasureString(nullptr, text, font).X()), c.fWidth + 1e-9) << c.fWidth;
        EXPECT_FALSE(text.IsTranslatable());
    }
}

TEST_F(InterfaceTextTest, StringsDrawInTheirFontAndInterfaceColourLeavingTheStateAlone)
{
    PortContext context(fPort);
    // Set before drawing, so that colour 55 resolves to the light grey 0.9 of the dark interface.
    Colors()->SetInterfaceBrightness(0.2);
    StringUtils::PMDrawString(&context, PMPoint(5, 12), PMString("Hello"), Font(kInterfaceFontSmall), 55);
    EXPECT_EQ(List()->Dump(),
              "gsave\n"
              "font \"Interface Small\" 10\n"
              "rgb 0.9 0.9 0.9\n"
              "text 5 12 \"Hello\"\n"
              "grestore\n");
    // The save made around the font and colour changes has been restored, so the caller's state is
    // back.
    EXPECT_EQ(List()->GetSaveDepth(), 0);
}

TEST_F(InterfaceTextTest, ADarkInterfaceGivesTheDarkColoursAndIsTold)
{
    InterfacePtr<IObserver> observer(static_cast<IObserver*>(CreateObject(kNotingObserverBoss, IID_IOBSERVER)));
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    // The colours announce their changes on the session's subject, under their own interface ID as
    // the protocol. The same ID has to be given when detaching.
    session->AttachObserver(observer, IID_IINTERFACECOLORS);

    RealAGMColor base;
    ASSERT_TRUE(Colors()->GetRealAGMColor(3, base));
    EXPECT_NEAR(ToDouble(base.red), 0.941, 1e-9) << "a session starts light";
    EXPECT_FALSE(Colors()->IsDarkInterface());

    Colors()->SetInterfaceBrightness(0.2);
    // Setting the same brightness again is no change, so the list checked below holds one entry
    // and not two.
    Colors()->SetInterfaceBrightness(0.2);
    ASSERT_TRUE(Colors()->GetRealAGMColor(3, base));
    EXPECT_NEAR(ToDouble(base.red), 0.196, 1e-9);
    EXPECT_TRUE(Colors()->IsDarkInterface());
    EXPECT_EQ(HeardChanges(), (std::vector<std::string>{"0xf18001 0x2203"})) << "told once, for the change";

    Colors()->SetInterfaceBrightness(0.5);
    EXPECT_TRUE(Colors()->IsDarkInterface()) << "0.5 is not above the middle";
    // A brightness past the range is pinned to its end: 7 becomes 1, which makes the interface
    // light for the lookups that follow.
    Colors()->SetInterfaceBrightness(7);
    EXPECT_EQ(Colors()->GetInterfaceBrightness(), PMReal(1));
    for (int32 id : {0, 3, 12, 15, 16, 17, 55}) EXPECT_TRUE(Colors()->GetRealAGMColor(id, base)) << id;
    EXPECT_FALSE(Colors()->GetRealAGMColor(999, base));
    // A lookup that fails has to leave black in base, not the colour the loop last put there.
    EXPECT_EQ(ToDouble(base.red) + ToDouble(base.green) + ToDouble(base.blue), 0.0);
    session->DetachObserver(observer, IID_IINTERFACECOLORS);
}

}  // namespace
