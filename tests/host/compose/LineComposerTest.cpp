// The line breaker over measured units: where lines break, which column shows what, and
// what is overset.

#include "compose/LineComposer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character one point wide and ten high; ' ' may break; '|' ends a line, '#' a
// column, '%' a frame.
std::vector<LineComposer::Unit> Units(const std::string& text)
{
    std::vector<LineComposer::Unit> units;
    for (char c : text) {
        LineComposer::Unit unit{1.0, 10.0, c == ' ', LineComposer::kNoBreak, {}};
        if (c == '|') unit.fBreak = LineComposer::kLineBreak;
        if (c == '#') unit.fBreak = LineComposer::kColumnBreak;
        if (c == '%') unit.fBreak = LineComposer::kFrameBreak;
        if (c != ' ' && c != '|' && c != '#' && c != '%') unit.fWidth = 1.0;
        units.push_back(unit);
    }
    return units;
}

// The lines as text, "/" between lines and "//" between columns; "!" then the overset rest.
std::string Lines(const std::string& text, const std::vector<LineComposer::Column>& columns)
{
    const LineComposer::Result result = LineComposer::Compose(Units(text), columns);
    std::string out;
    int32 column = -1;
    for (const LineComposer::Line& line : result.fLines) {
        if (column >= 0) out += line.fColumn != column ? "//" : "/";
        column = line.fColumn;
        out += text.substr(static_cast<size_t>(line.fStart), static_cast<size_t>(line.fSpan));
    }
    if (result.fOversetFrom < static_cast<int32>(text.size()))
        out += "!" + text.substr(static_cast<size_t>(result.fOversetFrom));
    return out;
}

}  // namespace

TEST(LineComposerTest, BreaksLinesAndColumnsAndOversets)
{
    const std::vector<LineComposer::Column> twoByTwo{{0, 5.0, 20.0}, {0, 5.0, 20.0}};
    const std::vector<LineComposer::Column> twoFrames{{0, 5.0, 20.0}, {1, 5.0, 20.0}, {1, 5.0, 20.0}};
    struct Case {
        const char* name;
        std::string text;
        std::vector<LineComposer::Column> columns;
        std::string expected;
    } cases[] = {
        {"fits", "ab cd", twoByTwo, "ab cd"},
        {"breaks after a space, spaces hang", "abc de fgh", twoByTwo, "abc /de //fgh"},
        {"a long word breaks at the edge", "abcdefgh", twoByTwo, "abcde/fgh"},
        {"full column moves on", "aa bb cc dd ee", twoByTwo, "aa bb /cc dd //ee"},
        {"what no column takes is overset", "a|b|c|d|e|f", twoByTwo, "a|/b|//c|/d|!e|f"},
        {"forced line break", "a|b", twoByTwo, "a|/b"},
        {"column break", "a#b", twoByTwo, "a#//b"},
        {"frame break skips the frame's other columns", "a%b#c", twoFrames, "a%//b#//c"},
        {"a break in the last column oversets the rest", "a#b#c", twoByTwo, "a#//b#!c"},
        {"no columns: everything overset", "ab", {}, "!ab"},
        {"a column lower than a line is passed over", "ab", {{0, 5.0, 5.0}, {0, 5.0, 20.0}}, "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.columns), c.expected) << c.name;
}

TEST(LineComposerTest, ColumnsShowingNothingStartWhereTheirTextWouldBegin)
{
    const LineComposer::Result result =
        LineComposer::Compose(Units("ab"), {{0, 5.0, 20.0}, {0, 5.0, 20.0}, {1, 5.0, 20.0}});
    EXPECT_EQ(result.fColumnStart, (std::vector<int32>{0, 2, 2}));
    EXPECT_EQ(result.fColumnSpan, (std::vector<int32>{2, 0, 0}));
    EXPECT_EQ(result.fOversetFrom, 2);
}

TEST(LineComposerTest, LinesStackByTheTallestUnit)
{
    std::vector<LineComposer::Unit> units = Units("ab cd");
    units[1].fHeight = 15.0;
    const LineComposer::Result result = LineComposer::Compose(units, {{0, 3.0, 40.0}});
    ASSERT_EQ(result.fLines.size(), 2u);
    EXPECT_EQ(result.fLines[0].fHeight, 15.0);
    EXPECT_EQ(result.fLines[1].fTop, 15.0);
}
