// The matrix table definition read from and written to a table's script label, through the
// model's XML parser and class mappers as the running user interface reaches them.

#include "TBUIMatrixTableDefinition.h"
#include "UIHostTest.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

PMString MatrixDefTText(const std::u16string& text) { return PMString(std::u16string_view(text)); }
std::u16string MatrixDefTOf(const WideString& text) { return std::u16string(text.Units()); }

// The written text with the host output's " = " between names and values closed up.
std::u16string MatrixDefTWritten(const TBUIMatrixTableDefinition& definition)
{
    PMString text;
    definition.WriteToText(text);
    std::u16string written(text.Units());
    // Each pass shortens the text by two characters, so the loop ends. It works on the whole text,
    // attribute values included, so a test value must not contain a spaced equals sign itself.
    for (size_t at; (at = written.find(u" = ")) != std::u16string::npos;) written.replace(at, 3, u"=");
    return written;
}

// Compares all members the tests set, so a new member of the definition needs a line here to be
// covered by the round trip.
bool MatrixDefTSame(const TBUIMatrixTableDefinition& a, const TBUIMatrixTableDefinition& b)
{
    auto level = [](const TBUIMatrixTableLevel& x, const TBUIMatrixTableLevel& y) {
        // The direction counts only for an enabled level: a disabled one is not written, so its
        // direction cannot come back. Testing x alone is enough because the enabled flags were
        // found equal first.
        return x.fEnabled == y.fEnabled && x.fField == y.fField && (!x.fEnabled || x.fDirection == y.fDirection);
    };
    auto axis = [&](const TBUIMatrixTableAxis& x, const TBUIMatrixTableAxis& y) {
        return x.fField == y.fField && level(x.fSort, y.fSort) && level(x.fGroup, y.fGroup);
    };
    return a.fHeaderColumns == b.fHeaderColumns && a.fHeaderColumnsOnRight == b.fHeaderColumnsOnRight &&
           a.fTableWidth == b.fTableWidth && a.fHeaderColumnsFixedWidth == b.fHeaderColumnsFixedWidth &&
           a.fUseEmptyCellStyle == b.fUseEmptyCellStyle && a.fEmptyCellStyle == b.fEmptyCellStyle &&
           a.fEmptyCellContent == b.fEmptyCellContent && axis(a.fRows, b.fRows) && axis(a.fColumns, b.fColumns);
}

using TBUIMatrixTableDefinitionTest = UIHostTest;

// Written and read back, every member comes back; the text is clean XML with the attributes
// in the writer's order.
TEST_F(TBUIMatrixTableDefinitionTest, WhatIsWrittenReadsBackMemberForMember)
{
    TBUIMatrixTableDefinition fresh;
    const std::u16string empty = MatrixDefTWritten(fresh);
    // Searching backwards from position 0 can match only at the very start, so this tests that
    // nothing precedes the block.
    EXPECT_EQ(empty.rfind(u"<matrixtable", 0), 0u);
    const std::string utf8 = MatrixDefTText(empty).GetUTF8String();
    // The equals sign and quote in each search text keep the similar names apart:
    // headercolumns="0" cannot match inside either of the longer fixed-width names.
    const size_t width = utf8.find("tablewidth=\"100%\""), left = utf8.find("headercolumns=\"0\""),
                 fixedWith = utf8.find("headercolumnsfixedwith=\"false\""),
                 fixedWidth = utf8.find("headercolumnsfixedwidth=\"false\""), content = utf8.find("emptycellcontent=\"\"");
    EXPECT_TRUE(width < left && left < fixedWith && fixedWith < fixedWidth && fixedWidth < content) << utf8;
    // A fresh definition uses no empty cell style and has no enabled level, and these parts are
    // left out rather than written empty.
    EXPECT_EQ(utf8.find("emptycellstyle"), std::string::npos);
    EXPECT_EQ(utf8.find("<sort"), std::string::npos);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(fSandbox / "m.xml") << utf8;
    // Checks well-formedness only. The quotes protect spaces in the sandbox path, and a machine
    // without xmllint fails here too, since the shell then returns a nonzero status.
    EXPECT_EQ(std::system(("xmllint --noout '" + (fSandbox / "m.xml").string() + "' 2>/dev/null").c_str()), 0);

    TBUIMatrixTableDefinition edited;
    edited.fHeaderColumns = 2;
    edited.fHeaderColumnsOnRight = 1;
    edited.fTableWidth = WideString(std::u16string(u"120mm"));
    edited.fHeaderColumnsFixedWidth = kTrue;
    edited.fUseEmptyCellStyle = kTrue;
    // The ampersand, angle brackets and the quotes in the next value must be escaped on writing
    // and restored on reading, or the round trip breaks.
    edited.fEmptyCellStyle = WideString(std::u16string(u"Empty & <grey>"));
    edited.fEmptyCellContent = WideString(std::u16string(u"\"-\""));
    edited.fRows.fField = WideString(std::u16string(u"Size"));
    // Rows get only a sort and columns only a group, with different fields and directions, so a
    // mix-up of axes or levels shows in the comparison.
    edited.fRows.fSort = {kTrue, WideString(std::u16string(u"Size")), TBUIMatrixTableLevel::kDescending};
    edited.fColumns.fField = WideString(std::u16string(u"Colour"));
    edited.fColumns.fGroup = {kTrue, WideString(std::u16string(u"Family")), TBUIMatrixTableLevel::kAscending};
    for (const TBUIMatrixTableDefinition* written : {&fresh, &edited}) {
        // A new object for each pass, so values left from the previous definition cannot hide a
        // member that was not read.
        TBUIMatrixTableDefinition read;
        EXPECT_TRUE(read.ReadFromText(MatrixDefTText(MatrixDefTWritten(*written))));
        EXPECT_TRUE(MatrixDefTSame(read, *written)) << MatrixDefTText(MatrixDefTWritten(*written)).GetUTF8String();
    }
    const std::string fixed = MatrixDefTText(MatrixDefTWritten(edited)).GetUTF8String();
    // A true value is written under the first name alone, while the fresh definition above wrote
    // false under both.
    EXPECT_NE(fixed.find("headercolumnsfixedwith=\"true\""), std::string::npos);
    EXPECT_EQ(fixed.find("headercolumnsfixedwidth"), std::string::npos);
    // The sort belongs to the rows and the group to the columns, so this also fixes the rows as
    // written first.
    EXPECT_LT(fixed.find("<sort"), fixed.find("<group")) << fixed;
}

TEST_F(TBUIMatrixTableDefinitionTest, LabelsAreReadAsTheirBlockSays)
{
    struct Case {
        const char* fName;
        std::u16string fLabel;
        std::function<bool(const TBUIMatrixTableDefinition&)> fExpected;
        // The expected result of ReadFromText. True does not mean that a block was found: plain
        // text, a self-closing block and one without columns also give true and leave the
        // defaults.
        bool fSound = true;
    };
    // The width shows how far reading got. A block without columns leaves the default 100% instead
    // of its own 50%, a complete block with no width gives an empty one, and the damaged block
    // gives false yet has already stored its 7%.
    const Case cases[] = {
        {"only the second fixed-width name", u"<matrixtable headercolumnsfixedwidth=\"yes\"><rows field=\"a\"/><columns field=\"b\"/></matrixtable>",
         [](const auto& d) { return d.fHeaderColumnsFixedWidth == kTrue; }},
        {"first name wins", u"<matrixtable headercolumnsfixedwith=\"true\" headercolumnsfixedwidth=\"false\"><rows field=\"a\"/><columns field=\"b\"/></matrixtable>",
         [](const auto& d) { return d.fHeaderColumnsFixedWidth == kTrue; }},
        {"no columns: nothing read", u"<matrixtable tablewidth=\"50%\"><rows field=\"a\"/></matrixtable>",
         [](const auto& d) { return MatrixDefTOf(d.fTableWidth) == u"100%" && d.fRows.fField.empty(); }},
        {"no width reads empty", u"<matrixtable><rows field=\"a\"/><columns field=\"b\"/></matrixtable>",
         [](const auto& d) { return d.fTableWidth.empty(); }},
        {"directions", u"<matrixtable><rows field=\"a\"><sort field=\"x\" sortdirection=\"Descending\"/></rows><columns field=\"b\"><sort field=\"y\"/><group field=\"\"/></columns></matrixtable>",
         [](const auto& d) {
             // Descending is 2, matched here with a capital D, and a sort without a direction
             // becomes 1. A group with an empty field stays disabled.
             return d.fRows.fSort.fEnabled && d.fRows.fSort.fDirection == 2 && d.fColumns.fSort.fEnabled &&
                    d.fColumns.fSort.fDirection == 1 && !d.fColumns.fGroup.fEnabled;
         }},
        {"none read as an enabled level of no direction", u"<matrixtable><rows field=\"a\"><group field=\"g\" sortdirection=\"none\"/></rows><columns field=\"b\"/></matrixtable>",
         [](const auto& d) { return d.fRows.fGroup.fEnabled && d.fRows.fGroup.fDirection == 0; }},
        {"text around the block", u"before <matrixtable headercolumns=\"3\"><rows field=\"a\"/><columns field=\"b\"/></matrixtable> after <x>",
         [](const auto& d) { return d.fHeaderColumns == 3; }},
        {"no matrixtable", u"plain label", [](const auto& d) { return MatrixDefTOf(d.fTableWidth) == u"100%"; }},
        {"self-closing", u"<matrixtable tablewidth=\"5%\"/>", [](const auto& d) { return MatrixDefTOf(d.fTableWidth) == u"100%"; }},
        {"rows without field: damaged", u"<matrixtable tablewidth=\"7%\"><rows/><columns field=\"b\"/></matrixtable>",
         [](const auto& d) { return MatrixDefTOf(d.fTableWidth) == u"7%"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        TBUIMatrixTableDefinition definition;
        EXPECT_EQ(bool(definition.ReadFromText(MatrixDefTText(c.fLabel))), c.fSound);
        EXPECT_TRUE(c.fExpected(definition));
    }

    // Written back: the block alone, with "none" kept and what the dialog does not edit gone.
    TBUIMatrixTableDefinition definition;
    // The label mixes what must survive with what must go: surrounding text, an attribute and a
    // filter the definition does not hold, and a doubled line separator in the cell content.
    definition.ReadFromText(MatrixDefTText(
        u"x <matrixtable maxColumns=\"4\" emptycellcontent=\"a\u2028\u2028b\"><rows field=\"a\"><filter field=\"f\" value=\"v\"/>"
        u"<group field=\"g\" sortdirection=\"none\"/></rows><columns field=\"b\"/></matrixtable> y"));
    const std::u16string written = MatrixDefTWritten(definition);
    EXPECT_EQ(written.rfind(u"<matrixtable", 0), 0u);
    EXPECT_EQ(written.find(u"maxColumns"), std::u16string::npos);
    EXPECT_EQ(written.find(u"filter"), std::u16string::npos);
    // Leaving out the attribute would change the meaning, since a missing direction reads as 1 and
    // none as 0.
    EXPECT_NE(written.find(u"sortdirection=\"none\""), std::u16string::npos);
    // The two line separators between a and b come back as one.
    EXPECT_NE(written.find(u"a\u2028b"), std::u16string::npos);
    EXPECT_EQ(written.find(u"\u2028\u2028"), std::u16string::npos);
    EXPECT_EQ(written.find(u" y"), std::u16string::npos);
}

}  // namespace
