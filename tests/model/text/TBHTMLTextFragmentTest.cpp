// HTML field content parsed into flat text and elements, tables, tabular fields and the
// clean-ups that write it back.

#include "ModelHostTest.h"

#include "ITBHTMLTable.h"
#include "TBHTMLTextFragment.h"

#include "base/PMString.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace {

std::string Utf8(const WideString& text)
{
    // Goes through PMString because the expected values in these tests are byte strings. A unit
    // offset into the wide text is therefore a byte offset here only while the text is ASCII.
    return PMString(text).GetUTF8String();
}

// The tree a second HTML parser reads from `html`, written back by it.
std::string TreeByXmllint(const std::string& html)
{
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // picked.
    char path[] = "/tmp/tz-htmlfragment-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return "no temporary file";
    // mkstemp is needed only to create a file with a unique name. The stream on the next line
    // opens it again by path.
    close(descriptor);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // xmllint opens the file.
    std::ofstream(path, std::ios::binary) << html;
    std::string tree;
    // Standard error is discarded, so complaints about the markup do not get into the tree that is
    // compared.
    if (FILE* pipe = popen(("xmllint --html --nowarning '" + std::string(path) + "' 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) tree.append(buffer, n);
        pclose(pipe);
    }
    std::remove(path);
    // Line feeds are dropped from the whole output, so two trees that differ only in where lines
    // end compare equal.
    std::erase(tree, '\n');
    return tree;
}

TEST(TBHTMLTextFragmentTest, CleanupGivesTheTreeItWasGiven)
{
    const char* cases[] = {
        "<p>a</p>",
        "<p class=\"x\">a <b>b</b></p><p>c</p>",
        "&lt;b&gt;x &amp; y<i title=\"a'b &quot;c&quot; &amp; d\">z</i>",
        "<ul><li>x</li><li>y</li></ul>",
        "<table><tbody><tr><td>1</td><td>2</td></tr></tbody></table>",
    };
    for (const char* html : cases) {
        TBHTMLTextFragment fragment(0);
        ASSERT_TRUE(fragment.CleanupHTML(WideString(html))) << html;
        const std::string cleaned = Utf8(fragment.GetText());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: a body tag further on gives npos, not 0.
        EXPECT_EQ(cleaned.rfind("<body>", 0), 0u) << cleaned;
        // Both sides pass through the same parser, so quoting style and omitted end tags cancel
        // out and only the structure counts. The input gets a body of its own because the cleaned
        // text always carries one here.
        EXPECT_EQ(TreeByXmllint(cleaned), TreeByXmllint(std::string("<body>") + html + "</body>")) << html;
    }
    // What the parser leaves to the writer: names lower-cased, values single-quoted, white
    // space cleaned, comments left out and a bare br written by its end tag alone.
    const std::pair<const char*, const char*> written[] = {
        {"<p>a</p>", "<body><p>a</p></body>"},
        {"<P CLASS=x>a  \n b", "<body><p class='x'>a b</p></body>"},
        {"a<br>b<br clear=all>c", "<body>a</br>b<br clear='all'></br>c</body>"},
        {"<!-- note --><b>x</b>", "<body><b>x</b></body>"},
    };
    for (const auto& [html, expected] : written) {
        TBHTMLTextFragment fragment(0);
        ASSERT_TRUE(fragment.CleanupHTML(WideString(html))) << html;
        EXPECT_EQ(Utf8(fragment.GetText()), expected) << html;
    }
    // With the flag set, the line feeds between list items survive. They are white space between
    // block elements, which the default mode may drop.
    TBHTMLTextFragment kept(TBHTMLTextFragment::kHTMLPreserveWhitespace);
    ASSERT_TRUE(kept.CleanupHTML(WideString("<ul>\n<li>x</li>\n</ul>")));
    EXPECT_EQ(Utf8(kept.GetText()), "<body><ul>\n<li>x</li>\n</ul></body>");
}

TEST(TBHTMLTextFragmentTest, CleanupWithoutABodySaysSo)
{
    TBHTMLTextFragment fragment(0);
    // A frameset page has no body element. The call returns false and leaves its message in the
    // text, so a caller that ignores the result would show the message as content.
    EXPECT_FALSE(fragment.CleanupHTML(WideString("<frameset><frame src=a></frameset>")));
    EXPECT_EQ(Utf8(fragment.GetText()), "<<MISSING BODY NODE>>");
    // Nothing to parse is no error text: an empty field shows nothing.
    TBHTMLTextFragment empty(0);
    EXPECT_FALSE(empty.CleanupHTML(WideString("")));
    EXPECT_EQ(Utf8(empty.GetText()), "");
}

TEST(TBHTMLTextFragmentTest, CleanupForTheCommandPlacesBreaks)
{
    TBHTMLTextFragment fragment(0);
    ASSERT_TRUE(fragment.ParseForCleanup(WideString("<p>a</p>")));
    // The same input through CleanupHTML has no carriage return. This parse puts one just inside
    // the paragraph's start tag, so the two are not interchangeable.
    EXPECT_EQ(Utf8(fragment.GetText()), "<body><p>\ra</p></body>");
}

// ---- Parsing for insertion: the flat text and the ranges its elements cover.

// The text with "^" for each paragraph end and "~" for each line break, so a failing row
// reads on one line.
std::string Visible(const WideString& text)
{
    // Each replacement swaps one byte for one byte, so the length stays the same and element
    // offsets still fit the visible form of ASCII text.
    std::string out = Utf8(text);
    for (char& c : out) {
        if (c == '\r') c = '^';
        if (c == '\n') c = '~';
    }
    return out;
}

TEST(TBHTMLTextFragmentTest, InsertionTextPlacesBreaksAndWhiteSpaceAsHTMLDoes)
{
    // Rows that use this flag keep white space as written. Its effect shows in the pair with a
    // space between b and i: without it the space is lost and the text is "ab", with it "a b".
    const int32 keep = TBHTMLTextFragment::kHTMLPreserveWhitespace;
    struct Case {
        const char* html;
        int32 flags;
        const char* expected;
    };
    // Breaks separate paragraphs and do not end the last one: two paragraphs give one "^", and a
    // br after the final paragraph gives nothing. Leading space goes inside a p but stays inside a
    // b. With the flag, a carriage return and line feed pair stays two characters, "^~", instead
    // of merging.
    const Case cases[] = {
        {"<p>One</p><p>Two</p>", 0, "One^Two"},
        {"<b>a</b> <i>b</i>", 0, "ab"},
        {"<b>a</b> <i>b</i>", keep, "a b"},
        {"a<br>b", 0, "a~b"},
        {"<p>x</p><br>", 0, "x"},
        {"<b> x</b>", 0, " x"},
        {"<p> x</p>", 0, "x"},
        {"a  \t b", 0, "a b"},
        {"<div>a</div><div>b</div>", 0, "ab"},
        {"<ul><li>One<li>Two</ul>", 0, "One^Two"},
        {"x<img src='a.png'>y", 0, "x<img>y"},
        {"", 0, ""},
        // Carriage returns: the parser would make each (and CRLF) one line feed.
        {"a\rb", keep, "a^b"},
        {"a\r\nb", keep, "a^~b"},
        {"a\nb", keep, "a~b"},
        {"<pre>a\rb</pre>", keep, "a^b"},
        {"a\rb", 0, "a b"},
    };
    for (const Case& c : cases) {
        // A new fragment for each row, so neither text nor elements carry over from the row
        // before.
        TBHTMLTextFragment fragment(c.flags);
        // Empty markup leaves nothing to parse.
        EXPECT_EQ(fragment.ParseForInsertion(WideString(c.html), kFalse, kTrue, kFalse), c.html[0] ? kTrue : kFalse)
            << c.html;
        EXPECT_EQ(Visible(fragment.GetText()), c.expected) << c.html;
    }
}

TEST(TBHTMLTextFragmentTest, CarriageReturnsInValuesComeBackAsWritten)
{
    // The flag matters: in the default mode a carriage return in running text becomes a space, as
    // the last insertion row shows.
    TBHTMLTextFragment fragment(TBHTMLTextFragment::kHTMLPreserveWhitespace);
    ASSERT_TRUE(fragment.CleanupHTML(WideString(std::u16string(u"<i title='a\rb'>x\ry</i>"))));
    EXPECT_EQ(Utf8(fragment.GetText()), "<body><i title='a\rb'>x\ry</i></body>");
    // A private-use character already in the text is not taken for a carriage return.
    TBHTMLTextFragment other(TBHTMLTextFragment::kHTMLPreserveWhitespace);
    // U+E000 is the first private-use character. It stands right before a real carriage return, so
    // a mix-up between the two would show as a changed or doubled character in the result.
    ASSERT_TRUE(other.CleanupHTML(WideString(std::u16string(u"\uE000\r"))));
    EXPECT_EQ(other.GetText().Units(), u"<body>\uE000\r</body>");
}

TEST(TBHTMLTextFragmentTest, ElementsCoverTheirTextAndItsBreaks)
{
    TBHTMLTextFragment fragment(TBHTMLTextFragment::kHTMLBodyContentOnly);
    // The markup nests b inside the second paragraph, so the ranges below have to show both
    // neighbouring and enclosing elements.
    ASSERT_TRUE(fragment.ParseForInsertion(WideString("<p>One</p><p>T<b>w</b>o</p>"), kFalse, kTrue, kFalse));
    ASSERT_EQ(Visible(fragment.GetText()), "One^Two");
    std::string ranges;
    for (int32 i = 0; i < fragment.CountElements(); ++i) {
        // Only elements of kind 0 are listed, which here are the visible tags p and b. Other
        // kinds, such as the hidden tags of kind 4 in the next test, would add entries.
        if (fragment.GetElementKind(i) != 0) continue;
        ranges += Utf8(fragment.GetElementName(i)) + "[" + std::to_string(fragment.GetElementStart(i)) + "," +
                  std::to_string(fragment.GetElementEnd(i)) + ")";
    }
    // Ranges are half-open and an outer element comes before the one inside it. In "One^Two" the
    // first p is 0 to 4 because it owns the break at 3. The second is 4 to 7 with no break after
    // it, and b covers the single "w" at 5.
    EXPECT_EQ(ranges, "p[0,4)p[4,7)b[5,6)");
}

TEST(TBHTMLTextFragmentTest, EmbeddedTagsTravelAsHiddenElements)
{
    TBHTMLTextFragment fragment(0);
    // The second argument puts the tags themselves into the text. With kFalse, as in the tests
    // above, only the content appears.
    ASSERT_TRUE(fragment.ParseForInsertion(WideString("<p class=\"a'b\">x</p>"), kTrue, kTrue, kFalse));
    // The writer puts values in single quotes, so an apostrophe inside one has to become a numeric
    // reference or it would end the value early.
    EXPECT_EQ(Visible(fragment.GetText()), "<body><p class='a&#39;b'>^x</p></body>");
    std::string hidden;
    for (int32 i = 0; i < fragment.CountElements(); ++i)
        if (fragment.GetElementKind(i) == 4)
            hidden += Visible(fragment.GetText())
                          .substr(static_cast<size_t>(fragment.GetElementStart(i)),
                                  static_cast<size_t>(fragment.GetElementEnd(i) - fragment.GetElementStart(i))) +
                      "|";
    // The hidden ranges hold exactly the four tags. The "^" and the "x" between them belong to
    // none, so removing the hidden ranges would leave the plain text.
    EXPECT_EQ(hidden, "<body>|<p class='a&#39;b'>|</p>|</body>|");
}

TEST(TBHTMLTextFragmentTest, UnknownTagsAreNamedAsWritten)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<footnote>n</footnote>", "footnote"},
        {"<FOOTNOTE>n</FOOTNOTE>", "FOOTNOTE"},
        {"<footnote id=1>n</footnote>", "footnote id=1"},
    };
    // An unknown tag keeps its letter case, and its attributes become part of the name: id=1 gives
    // "footnote id=1". Code that matches names exactly has to expect both.
    for (const auto& [html, name] : cases) {
        TBHTMLTextFragment fragment(TBHTMLTextFragment::kHTMLBodyContentOnly);
        ASSERT_TRUE(fragment.ParseForInsertion(WideString(html), kFalse, kTrue, kFalse));
        // Stops the test before element 0 is asked for when the list is empty.
        ASSERT_GE(fragment.CountElements(), 1) << html;
        EXPECT_EQ(Utf8(fragment.GetElementName(0)), name) << html;
    }
}

TEST(TBHTMLTextFragmentTest, MarkupNestedTooDeeplyIsRefusedBeforeTheParse)
{
    std::string html;
    // No span is ever closed, so each one opens inside the last and the depth grows to 5000.
    for (int i = 0; i < 5000; ++i) html += "<span>";
    TBHTMLTextFragment fragment(0);
    EXPECT_FALSE(fragment.ParseForInsertion(WideString(html.c_str()), kFalse, kTrue, kFalse));
    EXPECT_EQ(Utf8(fragment.GetText()), "<<HTML NESTED TOO DEEPLY>>");
    // Siblings that close each other do not add up.
    std::string flat;
    // HTML closes an open p when the next one starts, so these 5000 stay side by side. A check
    // that merely counted start tags would refuse this input too.
    for (int i = 0; i < 5000; ++i) flat += "<p>x";
    TBHTMLTextFragment siblings(0);
    EXPECT_TRUE(siblings.ParseForInsertion(WideString(flat.c_str()), kFalse, kTrue, kFalse));
}

// ---- Tables

class TBHTMLTextFragmentTableTest : public ModelHostTest {
protected:
    // Tests that read table models use this fixture. The row and cell count at the end of the file
    // takes no model from the fragment and stays a plain TEST.
    TBHTMLTextFragmentTableTest() : ModelHostTest("htmlfragment") {}
};

TEST_F(TBHTMLTextFragmentTableTest, SpanningCellsMoveTheCursor)
{
    TBHTMLTextFragment fragment(0);
    ASSERT_TRUE(fragment.ParseForTabularField(
        WideString("<table><tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr></table>")));
    ITBHTMLTable* table = fragment.GetHTMLTable();
    ASSERT_NE(table, nullptr);
    // GetCell takes the column first, then the row. A covers column 0 of both rows, so C, though
    // the first cell written in its row, lands in column 1.
    EXPECT_EQ(table->GetCell(1, 1).fText.GetUTF8String(), "C");
    EXPECT_EQ(table->GetCell(1, 0).fText.GetUTF8String(), "B");
}

TEST_F(TBHTMLTextFragmentTableTest, ComparisonTextFlattensEachCell)
{
    // Three bars close each grid position. A position covered from above by a rowspan adds its own
    // bars, hence six before C, while a colspan adds none. The column marked delete=ifempty
    // disappears with its heading when its other cells are empty, and stays once one holds "x". A
    // nested cell writes its bars before those of the cell around it.
    const std::pair<const char*, const char*> cases[] = {
        {"<table><tr><td>A<td>B<tr><td>C<td>D</table>", "A|||B|||C|||D|||"},
        {"x<table><tr><td colspan=2>A<td>B</table>y", "xA|||B|||y"},
        {"<table><tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr></table>", "A|||B||||||C|||"},
        {"<table><tr><th delete=ifempty>H<th>K<tr><td><td>1<tr><td><td>2</table>", "K|||1|||2|||"},
        {"<table><tr><th delete=ifempty>H<th>K<tr><td>x<td>1</table>", "H|||K|||x|||1|||"},
        {"<table><tr><td><b>a</b><table><tr><td>n</table></table>", "an||||||"},
    };
    for (const auto& [html, expected] : cases) {
        TBHTMLTextFragment fragment(0);
        ASSERT_TRUE(fragment.ParseForComparison(WideString(html), kFalse)) << html;
        EXPECT_TRUE(fragment.ContainsTable()) << html;
        EXPECT_EQ(Visible(fragment.GetText()), expected) << html;
    }
}

TEST_F(TBHTMLTextFragmentTableTest, CellsTakeTheirAttributes)
{
    TBHTMLTextFragment fragment(0);
    ASSERT_TRUE(fragment.ParseForTabularField(
        WideString("<table style=Grid width=300pt><thead><tr><td class=Head width=fittotext>h</td></tr></thead>"
                   "<tr><td rowspan=0 colspan=-3 valign=Middle vmerge=contentmatch hmerge=x index=4 delete=IFEMPTY "
                   "height=20pt rotation=90>&lt;b&gt;<b>x</b></td></tr>"
                   "<tfoot><tr><td>f</td></tr></tfoot></table>")));
    ITBHTMLTable* table = fragment.GetHTMLTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTableStyle().GetUTF8String(), "Grid");
    // The unit suffix is parsed away here, whereas a cell's height further down stays as the text
    // "20pt".
    EXPECT_DOUBLE_EQ(ToDouble(table->GetTableWidth()), 300.0);
    const TBHTMLTableCell& head = table->GetCell(0, 0);
    EXPECT_TRUE(head.fHeader);
    EXPECT_EQ(head.fStyleName.GetUTF8String(), "Head");
    EXPECT_EQ(head.fWidthMode, TBHTMLTableCell::kWidthFitToText);
    // Row 1 is the row outside thead, so the three sections share one grid: header row 0, body row
    // 1, footer row 2.
    const TBHTMLTableCell& body = table->GetCell(0, 1);
    EXPECT_FALSE(body.fHeader);
    // Spans below one count as one: rowspan=0 and colspan=-3 both leave a plain single cell.
    EXPECT_EQ(body.fRowSpan, 1);
    EXPECT_EQ(body.fColSpan, 1);
    EXPECT_EQ(body.fVerticalAlignment, TBHTMLTableCell::kAlignMiddle);
    EXPECT_EQ(body.fVerticalMerge, 1);
    // An unrecognised merge value such as "x" leaves the merge at 0, while contentmatch above
    // gives 1.
    EXPECT_EQ(body.fHorizontalMerge, 0);
    EXPECT_EQ(body.fIndex, 4);
    EXPECT_EQ(body.fDeleteMode, TBHTMLTableCell::kDeleteIfEmpty);
    EXPECT_EQ(body.fHeightText.GetUTF8String(), "20pt");
    EXPECT_DOUBLE_EQ(ToDouble(body.fRotation), 90.0);
    // Content comes back as cleaned HTML, text that looked like a tag still escaped.
    EXPECT_EQ(body.fText.GetUTF8String(), "&lt;b&gt;<b>x</b>");
    EXPECT_TRUE(table->GetCell(0, 2).fFooter);
}

TEST_F(TBHTMLTextFragmentTableTest, SpansFromDataStayWithinTheGrid)
{
    const char* html = "<table><tr><td colspan=99999 rowspan=99999>a</td><td>b</td></tr><tr><td>c</td></tr></table>";
    TBHTMLTextFragment wide(0);
    // Limits are rows, then columns, and are set before the parse. These are wide enough that only
    // the table's own span maximums apply to 99999.
    wide.SetTableGridLimits(100000, 5000);
    ASSERT_TRUE(wide.ParseForTabularField(WideString(html)));
    ITBHTMLTable* table = wide.GetHTMLTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCell(0, 0).fColSpan, ITBHTMLTable::kMaxColSpan);
    EXPECT_EQ(table->GetCell(0, 0).fRowSpan, ITBHTMLTable::kMaxRowSpan);
    // The extra column is for b, which follows the spanning cell in the same row.
    EXPECT_LE(table->GetColCount(), ITBHTMLTable::kMaxColSpan + 1);
    EXPECT_FALSE(wide.WasTableCut());
    // Within narrower limits the span ends at them and the table says it was cut.
    TBHTMLTextFragment narrow(0);
    narrow.SetTableGridLimits(10, 20);
    ASSERT_TRUE(narrow.ParseForTabularField(WideString(html)));
    // The span of 99999 is cut to the 20 columns allowed and the rowspan to 10 rows. That uses up
    // the whole width, so nothing is left beside it for b.
    EXPECT_EQ(narrow.GetHTMLTable()->GetCell(0, 0).fColSpan, 20);
    EXPECT_EQ(narrow.GetHTMLTable()->GetCell(0, 0).fRowSpan, 10);
    EXPECT_TRUE(narrow.WasTableCut());
}

TEST_F(TBHTMLTextFragmentTableTest, TabularFieldsAnswerTheLastTopLevelTableAndTheFirst)
{
    TBHTMLTextFragment fragment(0);
    ASSERT_TRUE(fragment.ParseForTabularField(
        WideString("<table><tr><td>one<table><tr><td>in</table></table><p>x</p><table><tr><td>two</table>")));
    // The inner table does not count as a table of its own: it stays as markup in its cell's text,
    // with the tbody the parser adds. "two" is thus the last top-level table.
    ASSERT_NE(fragment.GetHTMLTable(), nullptr);
    EXPECT_EQ(fragment.GetHTMLTable()->GetCell(0, 0).fText.GetUTF8String(), "two");
    EXPECT_EQ(fragment.GetFirstHTMLTable()->GetCell(0, 0).fText.GetUTF8String(),
              "one<table><tbody><tr><td>in</td></tr></tbody></table>");

    TBHTMLTextFragment none(0);
    // Having no table is not a failure: the call succeeds and the pointer is null, so callers must
    // check the pointer as well as the result.
    EXPECT_TRUE(none.ParseForTabularField(WideString("<p>no table</p>")));
    EXPECT_EQ(none.GetHTMLTable(), nullptr);
    TBHTMLTextFragment frames(0);
    EXPECT_FALSE(frames.ParseForTabularField(WideString("<frameset><frame src=a></frameset>")));
    EXPECT_EQ(Utf8(frames.GetText()), "<<MISSING BODY NODE>>");
}

TEST_F(TBHTMLTextFragmentTableTest, KeptTableModelsOutliveTheirFragment)
{
    ITBHTMLTable* table = nullptr;
    {
        TBHTMLTextFragment fragment(0);
        ASSERT_TRUE(fragment.ParseForTabularField(WideString("<table><tr><td><i>kept</i></table>")));
        table = fragment.GetHTMLTable();
        // The fragment hands out its table without passing on a reference. This one keeps the
        // model alive when the fragment is destroyed at the end of the block.
        table->AddRef();
    }
    EXPECT_EQ(table->GetCell(0, 0).fText.GetUTF8String(), "<i>kept</i>");
    ASSERT_NE(table->GetCell(0, 0).GetContentFragment(), nullptr);
    // Balances the AddRef above. The table must not be touched after this.
    table->Release();
}

TEST(TBHTMLTextFragmentTest, TableDimensionsCountTopLevelRowsAndCells)
{
    struct Case {
        const char* html;
        bool16 found;
        int32 columns;
        int32 rows;
    };
    // Cells are counted as written, not as grid positions, so colspan=5 is one column. The four
    // headings of the nested table do not count towards the outer one.
    const Case cases[] = {
        {"<table><tr><td>a<td>b<td>c<tr><td>d<td>e</table>", kTrue, 3, 2},
        {"<table><tr><td>a<table><tr><th>x<th>y<th>z<th>w</table></table>", kTrue, 1, 1},
        {"<table><tr><td colspan=5>a</table>", kTrue, 1, 1},
        {"<p>none</p>", kFalse, 0, 0},
    };
    for (const Case& c : cases) {
        TBHTMLTextFragment fragment(0);
        // Starting at -1 proves that the call writes both counts, even when it finds no table and
        // has to answer 0.
        int32 columns = -1;
        int32 rows = -1;
        EXPECT_EQ(fragment.ParseForTABLE(WideString(c.html), columns, rows), c.found) << c.html;
        EXPECT_EQ(columns, c.columns) << c.html;
        EXPECT_EQ(rows, c.rows) << c.html;
    }
}

}  // namespace
