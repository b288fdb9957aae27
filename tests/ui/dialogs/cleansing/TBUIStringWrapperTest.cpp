// Breaking texts into lines with the host's metric: after white space, inside a word too
// long for a line, and at limits narrower than a character; the lines always join back to
// the text and never cut a surrogate pair.

#include "TBUIStringWrapper.h"
#include "UIHostTest.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <string>

namespace string_wrapper_test {

class TBUIStringWrapperTest : public UIHostTest {
protected:
    const InterfaceFontInfo& Font() const
    {
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        return fonts->GetFontInfo(kInterfaceFontSmall);
    }
    double Width(const std::u16string& text) const
    {
        return StringUtils::PMMeasureString(nullptr, PMString(text), Font()).X().GetValue();
    }
    std::vector<std::u16string> Wrap(const std::u16string& text, double limit, int32* count = nullptr)
    {
        K2Vector<PMString> lines;
        TBUIStringWrapper wrapper;
        const int32 n = wrapper.WrapString(PMString(text), Font(), lines, limit);
        if (count) *count = n;
        std::vector<std::u16string> out;
        for (const PMString& line : lines) out.push_back(line.Units());
        return out;
    }
    static std::u16string Joined(const std::vector<std::u16string>& lines)
    {
        std::u16string all;
        for (const auto& line : lines) all += line;
        return all;
    }
};

TEST_F(TBUIStringWrapperTest, AFittingTextIsOneLineAndAnEmptyTextOneEmptyLine)
{
    EXPECT_EQ(Wrap(u"short", 500), (std::vector<std::u16string>{u"short"}));
    EXPECT_EQ(Wrap(u"", 500), (std::vector<std::u16string>{u""}));
}

TEST_F(TBUIStringWrapperTest, ALineEndsAfterTheLastWhiteSpaceThatFits)
{
    const double limit = Width(u"abc def ") + Width(u"g") / 2;
    EXPECT_EQ(Wrap(u"abc def ghi", limit), (std::vector<std::u16string>{u"abc def ", u"ghi"}));
}

TEST_F(TBUIStringWrapperTest, TheLinesComeAfterWhatTheListHeldAndAreCounted)
{
    K2Vector<PMString> lines{PMString("kept")};
    TBUIStringWrapper wrapper;
    const int32 count = wrapper.WrapString(PMString(u"one two three four five six"), Font(), lines, Width(u"one two "));
    EXPECT_EQ(lines[0], PMString("kept"));
    EXPECT_EQ(count, static_cast<int32>(lines.size()) - 1);
    EXPECT_GT(count, 1);
}

// Whatever the limit, every line has at least one code point, no line but a single code
// point is wider than the limit (but for the white space it ends in), no pair is cut, and the lines give the text back.
TEST_F(TBUIStringWrapperTest, AnyLimitEndsWithLinesThatJoinBackToTheText)
{
    std::u16string word(300, u'm');
    std::u16string faces;
    for (int32 i = 0; i < 40; ++i) faces += u"\U0001F600x";
    std::u16string mixed = u"iiiiiiiiiiiiiiiiiiii WWWWWWWWWWWW " + word + u" \U0001F600 end";
    struct Case {
        const char* fName;
        std::u16string fText;
        double fLimit;
    };
    const Case cases[] = {
        {"a word wider than the limit", word, Width(u"mmmmmmmmmm")},
        {"under one character's width", u"abc def", Width(u"a") / 3},
        {"a zero limit", u"abc", 0},
        {"surrogate pairs", faces, Width(u"\U0001F600x\U0001F600")},
        {"surrogate pairs under one character", faces, 1},
        {"narrow and wide characters", mixed, Width(u"mmmmmmm")},
    };
    for (const Case& c : cases) {
        int32 count = 0;
        const auto lines = Wrap(c.fText, c.fLimit, &count);
        EXPECT_EQ(Joined(lines), c.fText) << c.fName;
        EXPECT_EQ(count, static_cast<int32>(lines.size())) << c.fName;
        for (const auto& line : lines) {
            ASSERT_FALSE(line.empty()) << c.fName;
            EXPECT_FALSE(line.back() >= 0xD800 && line.back() <= 0xDBFF) << c.fName << ": a pair cut";
            const bool single = line.size() == 1 || (line.size() == 2 && line[0] >= 0xD800 && line[0] <= 0xDBFF);
            // A line may end in the white space that broke it, which shows nothing.
            std::u16string shown = line;
            while (!shown.empty() && shown.back() == u' ') shown.pop_back();
            if (!single) {
                EXPECT_LE(Width(shown), c.fLimit + 1e-8) << c.fName;
            }
        }
    }
}

TEST_F(TBUIStringWrapperTest, FitStringTellsWhetherItCut)
{
    TBUIStringWrapper wrapper;
    bool16 cut = kTrue;
    EXPECT_EQ(wrapper.FitString(PMString("abc"), Font(), &cut, 500), PMString("abc"));
    EXPECT_FALSE(cut);
    const PMString fitted = wrapper.FitString(PMString(std::u16string(100, u'a')), Font(), &cut, Width(u"aaaaaaaaaa"));
    EXPECT_TRUE(cut);
    EXPECT_GE(fitted.Units().size(), 9u);
    EXPECT_LE(fitted.Units().size(), 11u);
}

}  // namespace string_wrapper_test
