// The cleansing preview (494) over real cleansing: the rows of each pair and its result,
// line breaks shown but not given to the pairs, long results broken into lines that join
// back to the result, folding and unfolding, and the marks of what each pair changed.

#include "CleansingDialogs.h"
#include "TBUICleansingOptionsPreviewRow.h"
#include "UIHostTest.h"
#include "user/ModifierKeys.h"
#include "ITBUIInterfaceColors.h"
#include "drawing/IDisplayList.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"

#include <algorithm>

using namespace cleansing_test;

namespace cleansing_preview_test {

using PreviewRow = TBUICleansingOptionsPreviewRow;
using OptionsRow = TBUICleansingOptionsPreviewOptionsRow;
using ResultRow = TBUICleansingOptionsPreviewResultRow;

// One line per row: "[+] 1 a=b" for a pair (+ unfolded, - folded), "  TEXT" for a result
// line, with "/n of m @offset" when the result was broken.
std::vector<std::string> Rows(ITBTableController* model)
{
    // Walks the model until GetRow gives null, so the text holds one entry per row in display
    // order, and a comparison with it checks count, order and content at once.
    std::vector<std::string> rows;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        if (auto* pair = PreviewRow::As<OptionsRow>(row, PreviewRow::kPreviewOptionsRowKind)) {
            rows.push_back(std::string(pair->IsExpanded() ? "+ " : "- ") + std::to_string(pair->GetOptionNumber()) + " " +
                           pair->GetText().GetUTF8String());
        } else if (auto* result = PreviewRow::As<ResultRow>(row, PreviewRow::kPreviewResultRowKind)) {
            std::string line = "  " + result->GetText().GetUTF8String();
            // An unbroken result gets no suffix, so short samples compare as plain "  xbc"; a
            // broken one ends like " /2 of 3 @95".
            if (result->GetLineCount() > 1)
                line += " /" + std::to_string(result->GetLineNumber()) + " of " +
                        std::to_string(result->GetLineCount()) + " @" + std::to_string(result->GetLineOffset());
            rows.push_back(line);
        } else {
            // A row of neither kind still leaves an entry, so it fails the comparison instead of
            // slipping through.
            rows.push_back("?");
        }
    }
    return rows;
}

// The differences of a result row as "position-deleted+inserted".
std::string Differences(TBTableRow* row)
{
    auto* result = PreviewRow::As<ResultRow>(row, PreviewRow::kPreviewResultRowKind);
    // "?" keeps a row that is no result apart from a result without marks, which gives an empty
    // string.
    if (!result) return "?";
    std::string out;
    for (int32 i = 0; i < result->CountDifferences(); ++i) {
        const auto entry = result->GetDifference(i);
        // Entries are parted by a space. "2-1+y" means that at position 2 one character went and
        // "y" came in.
        out += (out.empty() ? "" : " ") + std::to_string(entry.fPosition) + "-" + std::to_string(entry.fLength) + "+" +
               entry.fText.GetUTF8String();
    }
    return out;
}

// Keeps the fraction, since the wrapping test compares it with a limit. A string literal picks the
// const char* overload further down instead, which cuts to a whole number.
double TextWidth(const PMString& text)
{
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    return StringUtils::PMMeasureString(nullptr, text, fonts->GetFontInfo(kInterfaceFontSmall)).X().GetValue();
}

class TBUICleansingPreviewTest : public UIHostTest {
protected:
    // The record is emptied after the host's own start-up, so what that start-up left there is not
    // counted with a test's events.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
    // `act` works on the open dialog; the strings returned are the options and the sample as they
    // stand afterwards, in that order.
    std::vector<std::string> Preview(const std::string& options, const std::string& sample,
                                     const std::function<void(OpenDialog&)>& act)
    {
        return RunDialog(kTBUICleansingPreviewDialogRsrcID, options, sample, act);
    }
};

TEST_F(TBUICleansingPreviewTest, EachPairShowsWhatItMakesOfThePairsBeforeIt)
{
    // The pairs run as a chain: "abc" becomes "xbc", then "xby", then "yby". The third pair finds
    // an "x" that the first one made, so applying it to the bare sample would change nothing.
    const auto after = Preview("a=x;c=y;x=y;", "abc", [](OpenDialog& dialog) {
        EXPECT_EQ(Rows(dialog.fModel),
                  (std::vector<std::string>{"+ 1 a=x", "  xbc", "+ 2 c=y", "  xby", "+ 3 x=y", "  yby"}));
        EXPECT_EQ(Differences(dialog.fModel->GetRow(1)), "0-1+x") << "the first character replaced";
        // Marks are counted against the result of the pair before, not against the sample: here
        // just the "c" at position 2, without the earlier change at 0.
        EXPECT_EQ(Differences(dialog.fModel->GetRow(3)), "2-1+y");
        EXPECT_EQ(Differences(dialog.fModel->GetRow(5)), "0-1+y");
        EXPECT_EQ(dialog.fModel->CountSelectedRows(), 0);
    });
    EXPECT_EQ(after, (std::vector<std::string>{"a=x;c=y;x=y;", "abc"})) << "the preview hands nothing back";
    Preview("q=r;", "abc", [](OpenDialog& dialog) {
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"+ 1 q=r", "  abc"}));
        EXPECT_EQ(Differences(dialog.fModel->GetRow(1)), "") << "a pair that matches nothing marks nothing";
    });
}

TEST_F(TBUICleansingPreviewTest, LineBreaksShowAsPilcrowsWhileLaterPairsStillSeeThem)
{
    Preview("x=y;^n=, ;", "a\nb", [](OpenDialog& dialog) {
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"+ 1 x=y", "  a\u00b6b", "+ 2 ^n=, ", "  a, b"}));
    });
}

TEST_F(TBUICleansingPreviewTest, EmptyTextsAndEscapedPairs)
{
    Preview("", "abc", [](OpenDialog& dialog) { EXPECT_EQ(dialog.fModel->GetNumberOfRows(), 0); });
    Preview("q=r;", "", [](OpenDialog& dialog) {
        // An empty sample still gives the pair a result row; the two spaces are the indent that
        // Rows adds before an empty text.
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"+ 1 q=r", "  "}));
    });
    // A pair whose texts hold "=" and ";" is applied as the list would store it.
    Preview("a====b=x;;y;", "1a==b2", [](OpenDialog& dialog) {
        // Doubled signs stand for themselves: "====" reads as "==", the single "=" after "b" parts
        // the texts, ";;" reads as ";" and the last ";" ends the pair.
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"+ 1 a==b=x;y", "  1x;y2"}));
    });
}

TEST_F(TBUICleansingPreviewTest, ALongResultWrapsIntoLinesThatJoinBackAndFitTheFrame)
{
    std::string sample;
    // Numbered words make the lines differ, so a line lost, repeated or out of order shows up in
    // the joined text.
    for (int32 i = 0; sample.size() < 600; ++i) sample += "word" + std::to_string(i) + " ";
    Preview("word1=WORD1;", sample, [&](OpenDialog& dialog) {
        const auto rows = Rows(dialog.fModel);
        ASSERT_GT(rows.size(), 3u);
        std::string joined;
        // Sum of the lengths of the lines so far; each line must start where the one before ended,
        // without gap or overlap.
        int32 offset = 0;
        const double width = dialog.fTable->GetFrame().Width().GetValue();
        // Row 0 is the pair, so row i holds line i, line numbers start at 1, and the line count is
        // the row count less one.
        for (int32 i = 1; i < dialog.fModel->GetNumberOfRows(); ++i) {
            auto* line = PreviewRow::As<ResultRow>(dialog.fModel->GetRow(i), PreviewRow::kPreviewResultRowKind);
            ASSERT_TRUE(line);
            EXPECT_EQ(line->GetLineOffset(), offset);
            EXPECT_EQ(line->GetLineNumber(), i);
            EXPECT_EQ(line->GetLineCount(), dialog.fModel->GetNumberOfRows() - 1);
            offset += line->GetText().Length();
            joined += line->GetText().GetUTF8String();
            // Spaces at the end of a line may hang over the edge, so they are dropped for
            // measuring; the joined text above keeps them.
            std::u16string shown = line->GetText().Units();
            while (!shown.empty() && shown.back() == u' ') shown.pop_back();
            EXPECT_LE(TextWidth(PMString(shown)), width - 5) << "line " << i << " within the frame less 5";
        }
        std::string expected = sample;
        // "word1" also begins "word10" and "word100", and the pair changes those too. Stepping on
        // by 5 passes the text just put in.
        for (size_t at = 0; (at = expected.find("word1", at)) != std::string::npos; at += 5)
            expected.replace(at, 5, "WORD1");
        EXPECT_EQ(joined, expected);
    });
}

TEST_F(TBUICleansingPreviewTest, TheTriangleFoldsAPairAndUnfoldsTheSameResultsAltDoesEveryPair)
{
    Preview("a=b;c=d;", "abc", [](OpenDialog& dialog) {
        const auto unfolded = Rows(dialog.fModel);
        const std::string differences = Differences(dialog.fModel->GetRow(1));
        dialog.PressRow(0, 10);
        // Folding hides the result but the pair still counts: the second pair works on "bbc" and
        // gives "bbd", not "abd".
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"- 1 a=b", "+ 2 c=d", "  bbd"}));
        EXPECT_TRUE(dialog.fModel->GetRow(0)->IsSelected()) << "the pressed row is selected";
        dialog.PressRow(0, 10);
        EXPECT_EQ(Rows(dialog.fModel), unfolded);
        EXPECT_EQ(Differences(dialog.fModel->GetRow(1)), differences) << "the same highlights come back";

        // Row 2 is the second pair again, now that the first one is unfolded.
        dialog.PressRow(2, 100);
        EXPECT_EQ(Rows(dialog.fModel), unfolded) << "beyond the triangle a press only selects";
        EXPECT_TRUE(dialog.fModel->GetRow(2)->IsSelected());
        EXPECT_FALSE(dialog.fModel->GetRow(0)->IsSelected());

        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        // The pressed pair's own state decides for both: row 2 is unfolded, so both fold; then row
        // 0 is folded, so both unfold.
        dialog.PressRow(2, 10);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"- 1 a=b", "- 2 c=d"}));
        dialog.PressRow(0, 10);
        EXPECT_EQ(Rows(dialog.fModel), unfolded) << "from a folded pair every pair unfolds";
        // The modifier state is held by the shared user and would otherwise still apply to the
        // next press.
        HeadlessUser::Get().SetModifierKeys(0);
        dialog.PressRow(9, 10);
        EXPECT_EQ(Rows(dialog.fModel), unfolded) << "a press below the rows changes nothing";
    });
}

// The port calls of the last table draw from the first line of the row showing `text`
// (its background) to the line before the next row's background.
std::vector<std::string> RowDraw(const std::string& text)
{
    const std::vector<std::string> lines = LastTableDraw();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The closing and opening quotes are part of the search, so "ac" finds a text drawn as a
        // whole and not a piece of a longer one.
        if (lines[i] != "text 15 44 \"" + text + "\"" && lines[i].find(" \"" + text + "\"") == std::string::npos)
            continue;
        // Back to the nearest fillrect, forward to the next one at x 10, where rows start; a
        // highlight box at x 15 therefore does not end the row.
        size_t from = i, to = i;
        while (from > 0 && lines[from].rfind("fillrect", 0) != 0) --from;
        while (to + 1 < lines.size() && lines[to + 1].rfind("fillrect 10 ", 0) != 0) ++to;
        // Starts one line before the fillrect, because the colour it is filled with is set there
        // and the tests look for the two together.
        return std::vector<std::string>(lines.begin() + static_cast<long>(from) - 1,
                                        lines.begin() + static_cast<long>(to) + 1);
    }
    // Empty when no line shows the text; callers assert on that before looking at the lines.
    return {};
}

// Gives a palette entry in the form the draw lines use, so that it can be compared as text.
std::string Colour(int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const RealAGMColor& c = palette->GetColor(entry);
    return "rgb " + DisplayListNumber(c.red.GetValue()) + " " + DisplayListNumber(c.green.GetValue()) + " " +
           DisplayListNumber(c.blue.GetValue());
}

// Whole pixels, as the expected draw lines are built from whole numbers.
int32 TextWidth(const char* text)
{
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    return static_cast<int32>(
        StringUtils::PMMeasureString(nullptr, PMString(text), fonts->GetFontInfo(kInterfaceFontSmall)).X().GetValue());
}

// The lines must be neighbours: a colour counts for a shape only when set directly before it.
// Fewer than two lines give false.
bool Follows(const std::vector<std::string>& lines, const std::string& first, const std::string& second)
{
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == first && lines[i + 1] == second) return true;
    return false;
}

TEST_F(TBUICleansingPreviewTest, InsertedCharactersLieOnAGreenBoxAndDeletionsGetARedBar)
{
    // Rows start at y 10 in the window; the first result row's top is 30, its text at x 15.
    Preview("a=b;", "abc", [](OpenDialog& dialog) {
        dialog.fController->ForceRedraw(nullptr, kTrue);
        const auto row = RowDraw("bbc");
        ASSERT_FALSE(row.empty());
        // The box starts 4 below the row's top of 30 and is 14 high, ending at 48, within a row
        // that closes at 50.
        EXPECT_TRUE(Follows(row, Colour(6), "fillrect 15 34 " + std::to_string(TextWidth("b")) + " 14"))
            << ::testing::PrintToString(row);
        EXPECT_EQ(std::count(row.begin(), row.end(), "linewidth 2"), 0) << "a replacement has no bar";
        EXPECT_TRUE(Follows(row, "M 10 50", "L 620 50")) << "the result's only line closes it";
    });
    Preview("b=;", "abc", [](OpenDialog& dialog) {
        dialog.fController->ForceRedraw(nullptr, kTrue);
        const auto row = RowDraw("ac");
        ASSERT_FALSE(row.empty());
        // The bar stands one pixel left of where "c" begins: text start 15, plus the width of "a",
        // less 1.
        const std::string x = std::to_string(15 + TextWidth("a") - 1);
        EXPECT_TRUE(Follows(row, Colour(7), "linewidth 2")) << ::testing::PrintToString(row);
        EXPECT_TRUE(Follows(row, "M " + x + " 33", "L " + x + " 47")) << "between a and c";
        // Nothing was inserted, so no green box of zero width may be drawn either.
        EXPECT_FALSE(Follows(row, Colour(6), "fillrect 15 34 0 14"));
    });
}

TEST_F(TBUICleansingPreviewTest, OnlyTheLastLineOfAResultIsClosedAndAFoldedPairShowsTheOtherIcon)
{
    std::string sample;
    for (int32 i = 0; i < 60; ++i) sample += "word ";
    Preview("x=y;", sample, [](OpenDialog& dialog) {
        ASSERT_GT(dialog.fModel->GetNumberOfRows(), 3);
        dialog.fController->ForceRedraw(nullptr, kTrue);
        auto lines = LastTableDraw();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "icon 0x16401 260 16x16 at 15 13"), 1);
        // One bottom line for the options row and one for the result, however many lines.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "M 10 30"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "M 10 50"), 0) << "the first line of two is not closed";
        dialog.PressRow(0, 10);
        dialog.fController->ForceRedraw(nullptr, kTrue);
        lines = LastTableDraw();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "icon 0x16401 259 16x16 at 15 13"), 1);
    });
}

TEST_F(TBUICleansingPreviewTest, TheWheelScrollsTheRows)
{
    std::string options;
    // Thirty pairs with a result each make 60 rows, enough to leave room for scrolling.
    for (int32 i = 0; i < 30; ++i) options += "k" + std::to_string(i) + "=v;";
    Preview(options, "abc", [](OpenDialog& dialog) {
        ASSERT_EQ(dialog.fModel->GetViewTopRow(), 0);
        const PMRect box = dialog.fTable->GetBBox();
        // The event takes a global position, so a point 50 inside the table's corner is converted
        // first.
        HostEvent wheel = HostEvent::Wheel(dialog.fTable->WindowToGlobal(PMPoint(box.Left() + 50, box.Top() + 50)),
                                           PMPoint(0, -3), PMPoint(0, -3));
        EventDispatcher::Dispatch(&wheel);
        // A wheel delta of -3 moves the view down by three rows, from top row 0 to 3.
        EXPECT_EQ(dialog.fModel->GetViewTopRow(), 3);
    });
}

}  // namespace cleansing_preview_test
