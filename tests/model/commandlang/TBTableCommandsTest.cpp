// The table commands: cells of tabular fields, the cell text of the document table holding
// a field, delimited lists written as HTML rows and the size of HTML tables.

#include "../records/SizesTable.h"
#include "CatalogueFixture.h"

#include "ITBPreferenceManager.h"
#include "ITBTabularData.h"
#include "ITBUtils.h"
#include "TBFieldDefinition.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextRange.h"

#include <boost/make_shared.hpp>

namespace {

// Works on a catalogue of one record, Cushion, whose Sizes text "S,10\nM,12\n" is read as a table.
// Each line of that text becomes a column: M heads a column at row 0 and has 12 at row 1.
class TableCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base leaves just the base's own function, so this check is what
        // stops the set-up from going on without a project.
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name", "Sizes"}, {{"Cushion", "S,10\nM,12\n"}});
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        auto* sizes = dynamic_cast<TBFieldDefinition*>(definitions->GetByName(PMString("Sizes")));
        ASSERT_TRUE(sizes);
        // The definition is made tabular before the record's content is formatted, so that the
        // formatting meets a tabular field.
        MakeDelimitedTabular(sizes);
        Record(0)->CreateRegularFieldsFormattedContent();
    }

    // The text run for the record as the field `fieldName` would be computed.
    std::string RunAs(const char* fieldName, const char* text)
    {
        // The parser is told which field is being computed because TABLESTR names none: run as
        // Sizes it finds "10", run as Name it fails.
        TBEmbeddedCommandParser parser(fProject.get(), PMString(fieldName), 0);
        PMString result, error;
        // A failure comes back as text with a prefix, so one column of expected strings serves
        // both outcomes.
        if (!parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), PMString(text), result, &error))
            return "error: " + error.GetUTF8String();
        return result.GetUTF8String();
    }
};

TEST_F(TableCommandsTest, TabularCells)
{
    // A row or column that does not exist (row 7, column XL) gives an empty text without an error;
    // a field that is unknown or not tabular makes the command fail.
    const struct {
        const char* fField;
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"Result", "TABULARVALUE('Sizes','1','M')", "12"},
        {"Result", "TABULARVALUE('Sizes','0','S')", "S"},
        {"Result", "TABULARVALUE('Sizes','7','M')", ""},
        {"Result", "TABULARVALUE('Sizes','1','XL')", ""},
        {"Result", "TABULARVALUE('Name','1','M')", "error: field is not a tabular field"},
        {"Result", "TABULARVALUE('Colour','1','M')", "error: The field \"Colour\" was not found."},
        {"Sizes", "TABLESTR('1','S')", "10"},
        {"Name", "TABLESTR('1','S')", "error: Error accessing field data: Not a tabular field"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunAs(c.fField, c.fText), c.fExpected) << c.fText << " as " << c.fField;
}

TEST_F(TableCommandsTest, ListsAsHTMLRowsAndTheSizeOfHTMLTables)
{
    const char* const row = "<tr><td>a</td><td>b</td><td>c</td></tr>";
    // Short rows are padded to the widest: "d" gets two empty cells beside a~b~c. With 0,5,1 the
    // row is widened to five cells and its last one stays at the right edge, so the two new cells
    // go between b and c. Widths of 1001 or 'x' are ignored and leave the plain row. The counts
    // look at the outer table's own rows, so a nested table adds nothing, and two tables of 2 and
    // 4 rows answer 4, not 6.
    const CommandCase cases[] = {
        {"FORMATASTABLE('a~b~c\nd','\n','~')",
         "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td></td><td></td></tr>"},
        {"FORMATASTABLE('a~b~c\nd','\n','~',0,5,1)",
         "<tr><td>a</td><td>b</td><td></td><td></td><td>c</td></tr><tr><td>d</td><td></td><td></td><td></td><td></td></"
         "tr>"},
        {"FORMATASTABLE('a~b~c\nd','\n','~',1)",
         "<tr><th>a</th><th>b</th><th>c</th></tr><tr><td>d</td><td></td><td></td></tr>"},
        {"FORMATASTABLE('a~b~c','\n','~',0,1001,1001)", row},
        {"FORMATASTABLE('a~b~c','\n','~',0,'x','y')", row},
        {"FORMATASTABLE('','\n','~')", ""},
        {"HTMLCOLUMNCOUNT('<table><tr><td>1</td><td>2</td></tr><tr><td>1</td><td>2</td><td>3</td></tr></table>')", "3"},
        {"HTMLROWCOUNT('<table><tr><td>1</td></tr><tr><td>2</td></tr></table><table><tr><td>1</td></tr><tr><td>2</td></"
         "tr><tr><td>3</td></tr><tr><td>4</td></tr></table>')",
         "4"},
        {"HTMLROWCOUNT('<table><tr><td><table><tr><td>x</td></tr><tr><td>y</td></tr><tr><td>z</td></tr></table></td></"
         "tr></table>')",
         "1"},
        {"HTMLCOLUMNCOUNT('<table><tr><td>x<table><tr><td>1</td><td>2</td></tr></table></td></tr></table>')", "1"},
        {"HTMLCOLUMNCOUNT('no table here')", "0"},
        {"HTMLROWCOUNT('no table here')", "0"},
    };
    for (const CommandCase& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
}

// Every row is padded to the widest, so a few bytes of data could ask for billions of cells:
// the table a list becomes stays within the settings' rows and columns.
TEST_F(TableCommandsTest, AListTableStaysWithinTheTableLimits)
{
    const auto repeated = [](const char* part, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += part;
        return text;
    };
    // `more` follows the separators, so ",0,257" becomes the fourth and fifth arguments.
    const auto table = [](const std::string& list, const std::string& more = "") {
        return "FORMATASTABLE('" + list + "','\n','~'" + more + ")";
    };
    const std::string tooLarge =
        "error: The table would take more than ~1 rows or ~2 columns (the settings "
        "\"Maximum Table Rows\" and \"Maximum Table Columns\").";
    // A wrong answer is a table of thousands of cells: its start says enough.
    const auto run = [this](const std::string& text) { return RunFor(0, text.c_str()).substr(0, 400); };
    // Puts the limits in place of ~1 and ~2. The message names both limits even when just one is
    // exceeded.
    const auto refusal = [&tooLarge](const char* rows, const char* columns) {
        std::string message = tooLarge;
        message.replace(message.find("~1"), 2, rows);
        message.replace(message.find("~2"), 2, columns);
        return message;
    };
    const std::string wide = repeated("a~", 255) + "a";  // 256 cells
    // Taken uncut, because the whole answer is compared: 256 filled cells, then b with 255 empty
    // ones.
    const std::string widest = RunFor(0, table(wide + "\nb").c_str());
    // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both huge texts on a
    // failure.
    EXPECT_TRUE(widest ==
                "<tr>" + repeated("<td>a</td>", 256) + "</tr><tr><td>b</td>" + repeated("<td></td>", 255) + "</tr>")
        << "a table as wide as the limits: " << widest.substr(0, 400);
    EXPECT_EQ(run(table(wide + "~a")), refusal("10000", "256"));
    // The list has a single cell, so it is the asked width of 257 that passes the limit. Unlike
    // 1001 in the test above, 257 is not ignored but refused.
    EXPECT_EQ(run(table("a", ",0,257")), refusal("10000", "256")) << "asked for by its parameter";
    // 9999 line ends and a last "a" make 10000 rows, exactly the limit; one more line is refused
    // below.
    const std::string tallest = RunFor(0, table(repeated("a\n", 9999) + "a").c_str());
    EXPECT_TRUE(tallest == repeated("<tr><td>a</td></tr>", 10000)) << "as tall: " << tallest.substr(0, 400);
    EXPECT_EQ(run(table(repeated("a\n", 10000) + "a")), refusal("10000", "256"));

    // The lowered limits hold from the next command on: 2 rows of 3 cells still pass, while 3 rows
    // or 4 columns are refused with the new numbers.
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("Maximum Table Rows"), PMString("2"), PMString("Tabrova"), kFalse);
    settings->SetKeyValue(PMString("Maximum Table Columns"), PMString("3"), PMString("Tabrova"), kFalse);
    EXPECT_EQ(RunFor(0, table("a~b~c\nd").c_str()),
              "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td></td><td></td></tr>");
    EXPECT_EQ(run(table("a\nb\nc")), refusal("2", "3"));
    EXPECT_EQ(run(table("a~b~c~d")), refusal("2", "3"));
}

// A 3 x 3 table in a story; the field stands in the middle cell.
TEST_F(TableCommandsTest, CellStringsReadTheTableHoldingTheField)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "x").Build(), UIDRef::gNull);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // The table is anchored behind the "x", which leaves index 0 of the story as a place outside
    // it.
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 3, 3),
                                    IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(table.get()));
    // Goes from the last cell to the first and asks for the start anew each time, as text put into
    // one cell can move others.
    for (int32 r = 2; r >= 0; --r) {
        for (int32 c = 2; c >= 0; --c) {
            int32 start = 0, length = 0;
            ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), table.get(), start, length));
            // The space and the tab around the name are there to be trimmed: the results expected
            // below have neither.
            const std::string text = " r" + std::to_string(r) + "c" + std::to_string(c) + "\t";
            InterfacePtr<ITextModelCmds> commands(cells, IID_ITEXTMODELCMDS);
            InterfacePtr<ICommand> insert(commands->InsertCmd(start, boost::make_shared<WideString>(text.c_str())));
            ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        }
    }
    int32 start = 0, length = 0;
    // Asked again once all cells are filled, because the insertions have changed where the middle
    // cell starts.
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(1, 1), table.get(), start, length));
    const auto run = [&](ITextModel* model, int32 at, const char* text) {
        InDesign::TextRange range(model, at, 0);
        PMString result, error, row;
        Utils<ITBUtils>()->ParseAndExecuteRecordOnlyCommands(range, fProject.get(), Record(0), PMString("Result"),
                                                             PMString(text), result, &error, row);
        return result.GetUTF8String();
    };
    // The arguments are column, then row. -1 means the field's own column or row and 9999 the last
    // one, so (0,-1) from the middle cell is column 0 of row 1, "r1c0".
    EXPECT_EQ(run(cells.get(), start + 1, "CELLSTR(-1,-1)"), "r1c1");
    EXPECT_EQ(run(cells.get(), start + 1, "CELLSTR(9999,9999)"), "r2c2");
    EXPECT_EQ(run(cells.get(), start + 1, "CELLSTR(0,-1)"), "r1c0");
    // Column 5 of three is not moved to the last one but gives nothing; the brackets make the
    // empty result visible.
    EXPECT_EQ(run(cells.get(), start + 1, "[CELLSTR(5,0)]"), "[]");
    EXPECT_EQ(run(story.get(), 0, "[CELLSTR(-1,-1)]"), "[]") << "outside a table";
}

}  // namespace
