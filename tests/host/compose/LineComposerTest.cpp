// The line breaker over measured units: where lines break, which column shows what, and
// what is overset.

#include "compose/LineComposer.h"
#include "compose/UnitBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// Every character one point wide and ten high; ' ' may break; '|' ends a line, '#' a
// column, '%' a frame.
std::vector<LineComposer::Unit> Units(const std::string& text)
{
    // One unit is made per character, so a unit's index is also its character's index in the text.
    // Lines() and the editing tests below rely on that when they use unit positions to cut or
    // change the string.
    std::vector<LineComposer::Unit> units;
    for (char c : text) {
        LineComposer::Unit unit{1.0, 10.0, c == ' ', LineComposer::kNoBreak, {}};
        // The break belongs to the unit that carries it, and that unit stays on the line it ends:
        // "a|b" comes out as "a|" and then "b".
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
    // -1 means no line has been written yet. Column indexes start at 0, so the first line gets no
    // separator, even when it lands in a later column.
    int32 column = -1;
    for (const LineComposer::Line& line : result.fLines) {
        // A move to another column writes a single "//", however many columns were skipped on the
        // way.
        if (column >= 0) out += line.fColumn != column ? "//" : "/";
        column = line.fColumn;
        out += text.substr(static_cast<size_t>(line.fStart), static_cast<size_t>(line.fSpan));
    }
    // An fOversetFrom equal to the text's length means everything found a place, and no "!" is
    // written. With no columns it is 0, so the whole text follows the "!".
    if (result.fOversetFrom < static_cast<int32>(text.size()))
        out += "!" + text.substr(static_cast<size_t>(result.fOversetFrom));
    return out;
}

}  // namespace

TEST(LineComposerTest, BreaksLinesAndColumnsAndOversets)
{
    // A column is given as frame, width and height. With lines ten high, a column of 20 takes two,
    // so this layout holds four lines of five points each.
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
    // In "aa bb cc dd ee" the first five characters fill the width and the space after them hangs
    // past the edge on the same line. "cc dd " is the second line and fills the column's 20
    // points, so "ee" opens the next column. In "a#b#c" the second '#' has no column left to move
    // to, so "c" is overset although there is height to spare.
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.columns), c.expected) << c.name;
}

TEST(LineComposerTest, ColumnsShowingNothingStartWhereTheirTextWouldBegin)
{
    // The first column takes both units. The other two show nothing but still get a start of 2,
    // the end of the text, with a span of 0.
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

namespace {

// Units of varied widths and heights: 'W' three points wide, 'T' 25 high, the rest as Units.
std::vector<LineComposer::Unit> MixedUnits(const std::string& text)
{
    std::vector<LineComposer::Unit> units = Units(text);
    for (size_t i = 0; i < text.size(); ++i) {
        // A 'T' line, at 25 high, fits no column of the 24-high layout below, while a 'W' nearly
        // fills a column four wide.
        if (text[i] == 'W') units[i].fWidth = 3.0;
        if (text[i] == 'T') units[i].fHeight = 25.0;
    }
    return units;
}

// Writes each line as start+span@column:top/height, then each column as [start+span], then the
// overset position. fLookedTo is left out, so two results that differ only there read the same.
std::string Described(const LineComposer::Result& result)
{
    std::string out;
    for (const LineComposer::Line& line : result.fLines)
        out += std::to_string(line.fStart) + "+" + std::to_string(line.fSpan) + "@" + std::to_string(line.fColumn) +
               ":" + std::to_string(line.fTop) + "/" + std::to_string(line.fHeight) + " ";
    for (size_t c = 0; c < result.fColumnStart.size(); ++c)
        out += "[" + std::to_string(result.fColumnStart[c]) + "+" + std::to_string(result.fColumnSpan[c]) + "]";
    return out + " !" + std::to_string(result.fOversetFrom);
}

}  // namespace

// Composing again after a change gives what composing the changed text anew gives, whatever
// the change and wherever it meets the old lines, and that again after further changes.
TEST(LineComposerTest, RecomposingFromAChangeGivesTheWholeComposition)
{
    // The single column has nowhere to go after a '#' or '%', so the first of either oversets the
    // rest. In the second layout two columns share frame 0, so a '%' in the first of them skips
    // the other.
    const std::vector<std::vector<LineComposer::Column>> layouts{
        {{0, 7.0, 1000.0}},
        {{0, 6.0, 60.0}, {0, 9.0, 50.0}, {1, 5.0, 40.0}, {2, 12.0, 80.0}},
        {{0, 4.0, 24.0}, {0, 4.0, 24.0}},
    };
    // Repeated characters are drawn more often: 5 of 17 draws give 'a' and 3 a space, but only one
    // each gives '#' or '%'.
    const std::string alphabet = "aaaaa   WT||#%bcd";
    // The fixed seed makes a failing step come back on the next run.
    std::mt19937 random(153);
    for (size_t l = 0; l < layouts.size(); ++l) {
        const auto& columns = layouts[l];
        std::string text;
        for (int32 i = 0; i < 300; ++i) text += alphabet[random() % alphabet.size()];
        UnitBuffer buffer(MixedUnits(text));
        LineComposer::Result result = LineComposer::Compose(buffer, columns);
        for (int32 step = 0; step < 200; ++step) {
            // The position may equal the text's length, which appends, and the removed count is
            // cut to what remains. Both counts may be 0, a change that alters nothing.
            const size_t at = random() % (text.size() + 1);
            const size_t removed = std::min<size_t>(random() % 6, text.size() - at);
            std::string inserted;
            for (size_t n = random() % 6; n > 0; --n) inserted += alphabet[random() % alphabet.size()];
            // Both counts are taken before the text changes. With 300 characters, 4 removed at 100
            // and 2 inserted, oldCount is 300, unchanged is 196 and the new length is 298.
            const int32 oldCount = static_cast<int32>(text.size());
            const int32 unchanged = static_cast<int32>(text.size() - at - removed);
            text.replace(at, removed, inserted);
            buffer.Replace(at, removed, MixedUnits(inserted));
            const std::vector<LineComposer::Unit> units = MixedUnits(text);
            // The buffer edited in place is checked against freshly built units first, so a
            // mismatch there is reported before any difference in lines.
            ASSERT_EQ(buffer.size(), units.size());
            for (size_t n = 0; n < units.size(); ++n)
                ASSERT_TRUE(buffer[n].fWidth == units[n].fWidth && buffer[n].fHeight == units[n].fHeight &&
                            buffer[n].fBreak == units[n].fBreak)
                    << "unit " << n << ", step " << step;
            // The result still describes the old text here, while the buffer must already hold the
            // new one.
            LineComposer::Recompose(result, oldCount, buffer, columns, static_cast<int32>(at), unchanged);
            const LineComposer::Result whole = LineComposer::Compose(units, columns);
            // Composed part of the way (the lines asked for are those of the whole), or to the
            // end, or left pending through the next change.
            const uint32 how = random() % 3;
            if (how == 2) continue;
            // INT32_MAX asks for everything: no line can end beyond it, so a result still pending
            // after that fails the last assertion below.
            const int32 through = how == 0 ? static_cast<int32>(random() % (text.size() + 1)) : INT32_MAX;
            LineComposer::ComposeThrough(result, buffer, columns, through);
            const size_t composed = result.fLines.size();
            // A partly composed result may have fewer lines than the whole, but those it has must
            // match line for line from the start.
            ASSERT_LE(composed, whole.fLines.size()) << "layout " << l << ", step " << step;
            for (size_t n = 0; n < composed; ++n) {
                const LineComposer::Line& a = result.fLines[n];
                const LineComposer::Line& b = whole.fLines[n];
                ASSERT_TRUE(a.fStart == b.fStart && a.fSpan == b.fSpan && a.fColumn == b.fColumn && a.fTop == b.fTop &&
                            a.fHeight == b.fHeight && a.fLookedTo >= b.fLookedTo)
                    << "layout " << l << ", step " << step << ", line " << n;
            }
            // Column starts, spans and the overset position are compared only once the result is
            // complete.
            if (LineComposer::IsComplete(result)) {
                ASSERT_EQ(Described(result), Described(whole)) << "layout " << l << ", step " << step;
            } else {
                ASSERT_GT(result.fLines.back().fStart + result.fLines.back().fSpan, through)
                    << "layout " << l << ", step " << step;
            }
        }
    }
}

// Frames threaded after the last one take the text that did not fit, and the lines before
// stand: whether the composition was complete or pending, whatever changed in the text in
// between, it comes out as composing with every column at once.
TEST(LineComposerTest, ColumnsOfFramesAddedAfterTheLastGiveTheWholeComposition)
{
    const std::string alphabet = "aaaaa   WT||#%bcd";
    std::mt19937 random(179);
    for (int32 round = 0; round < 20; ++round) {
        std::string text;
        for (int32 i = 0; i < 400; ++i) text += alphabet[random() % alphabet.size()];
        UnitBuffer buffer(MixedUnits(text));
        // Four lines of at most six points hold little of the 400 characters, which leaves text
        // for the added frames to take.
        std::vector<LineComposer::Column> columns{{0, 6.0, 40.0}};
        LineComposer::Result result = LineComposer::Compose(buffer, columns);
        for (int32 step = 0; step < 60; ++step) {
            if (random() % 3 != 0) {
                // One frame more, of one or two columns.
                const int32 frame = columns.back().fFrame + 1;
                // The column count before the addition tells AddColumns where the new columns
                // begin, so it is read before anything is pushed.
                const auto old = static_cast<int32>(columns.size());
                // Starting at 0 or 1 adds two columns or one, all in the same new frame. Heights
                // run from 20 to 69, so some are too low for a 'T' line.
                for (uint32 c = random() % 2; c < 2; ++c)
                    columns.push_back({frame, 4.0 + random() % 8, 20.0 + random() % 50});
                LineComposer::AddColumns(result, old, buffer, columns);
            } else {
                const size_t at = random() % (text.size() + 1);
                const size_t removed = std::min<size_t>(random() % 6, text.size() - at);
                // One character repeated up to five times, so a run such as "%%%" can use up
                // several frames at once.
                const std::string inserted(random() % 6, alphabet[random() % alphabet.size()]);
                const int32 oldCount = static_cast<int32>(text.size());
                const int32 unchanged = static_cast<int32>(text.size() - at - removed);
                text.replace(at, removed, inserted);
                buffer.Replace(at, removed, MixedUnits(inserted));
                LineComposer::Recompose(result, oldCount, buffer, columns, static_cast<int32>(at), unchanged);
            }
            // Half the steps stop here, so the next addition or edit can meet a result that is
            // still pending.
            if (random() % 2 == 0) continue;
            const int32 through = random() % 2 == 0 ? static_cast<int32>(random() % (text.size() + 1)) : INT32_MAX;
            LineComposer::ComposeThrough(result, buffer, columns, through);
            const LineComposer::Result whole = LineComposer::Compose(MixedUnits(text), columns);
            ASSERT_LE(result.fLines.size(), whole.fLines.size()) << "round " << round << ", step " << step;
            for (size_t n = 0; n < result.fLines.size(); ++n) {
                const LineComposer::Line& a = result.fLines[n];
                const LineComposer::Line& b = whole.fLines[n];
                ASSERT_TRUE(a.fStart == b.fStart && a.fSpan == b.fSpan && a.fColumn == b.fColumn && a.fTop == b.fTop &&
                            a.fLookedTo >= b.fLookedTo)
                    << "round " << round << ", step " << step << ", line " << n;
            }
            if (LineComposer::IsComplete(result)) {
                ASSERT_EQ(Described(result), Described(whole)) << "round " << round << ", step " << step;
            }
        }
    }
}
