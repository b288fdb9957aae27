// A matrix table's label read into its options, with the errors a wrong one gives, and the
// row and column entries the options make of a product's records.

#include "MatrixTableFixture.h"

#include "../CommandOutput.h"
#include "TBError.h"
#include "TBID.h"
#include "TBMatrixTableOptions.h"
#include "TBXMLClassMapper.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Reads matrix labels into options and checks the row and column entries those options produce.
// Failure turns what Read throws into a code and a text. Entries carries one axis through Read,
// QueryAxisTree, BuildRowsOrColumns and RemoveRowsOrColumns, in that order, and Describe flattens
// the outcome into a string to compare. Axis trees are held in a Tree, whose deleter calls Release
// instead of delete, and they have to live until their entries have been described.
struct Released {
    void operator()(ITBProductGroupWrapper* wrapper) const
    {
        if (wrapper) wrapper->Release();
    }
};
using Tree = std::unique_ptr<ITBProductGroupWrapper, Released>;

}  // namespace

class TBMatrixTableOptionsTest : public MatrixTableFixture {
protected:
    TBMatrixTableOptionsTest() : MatrixTableFixture("TBMatrixTableOptionsTest") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MatrixTableFixture::SetUp());
        // The frame has to exist before the table is added, and percentage widths in labels are
        // later taken from it.
        ASSERT_NO_FATAL_FAILURE(BuildFrame());
        fTable = AddTable({{"<<Name>>"}});
    }
    void TearDown() override
    {
        // Assigning an empty pointer lets go of the table before the base class tears down what it
        // lives in.
        fTable = InterfacePtr<ITableModel>();
        MatrixTableFixture::TearDown();
    }

    // The code and text of what reading the label throws; 0 and "" when it reads.
    std::pair<int32, std::string> Failure(const char* label)
    {
        TBMatrixTableOptions options;
        try {
            // The result of Read is dropped, so a label without a matrix element, for which Read
            // returns false without throwing, also counts as 0 here.
            options.Read(PMString(label, PMString::kDontTranslateDuringCall), fTable);
        } catch (const TBError& error) {
            return {error.GetErrorCode(), error.GetErrorText().GetUTF8String()};
        } catch (const TBXMLClassMapper::RuleViolationException& violation) {
            // A rule violation is reported as -1, which sets it apart from the TBError codes; a
            // required attribute that is left out ends up here.
            return {-1, violation.GetMessage().GetUTF8String()};
        }
        return {0, ""};
    }

    // The entries of an axis of `records` as "value count" words (a group entry as its name
    // in brackets), built as the label's axis says.
    std::string Entries(const std::vector<int32>& records, const char* axis, bool rows)
    {
        // Only the axis under test comes from the caller; the other is a plain Size or Colour
        // axis, since a label needs both. With rows false and "<columns field='Colour'/>" the
        // label becomes "<matrixtable><rows field='Size'/><columns
        // field='Colour'/></matrixtable>".
        std::string label = std::string("<matrixtable>") + (rows ? axis : "<rows field='Size'/>") +
                            (rows ? "<columns field='Colour'/>" : axis) + "</matrixtable>";
        TBMatrixTableOptions options;
        // This is an EXPECT because the ASSERT macros return without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(options.Read(PMString(label.c_str(), PMString::kDontTranslateDuringCall), fTable));
        const TBMatrixAxisOptions& chosen = rows ? options.fRows : options.fColumns;
        // The entries point at records with plain pointers, so the tree stays in scope until
        // Describe has built its string.
        Tree tree(TBMatrixTableOptions::QueryAxisTree(Group(records), chosen));
        TBMatrixEntries entries;
        TBMatrixTableOptions::BuildRowsOrColumns(entries, tree.get(), chosen.fField, rows);
        // The range is applied last and counts entries, not records. With start='2' count='2' on
        // the colours of eight records, fRangeStart is 1, so Red is dropped, Blue and Green stay,
        // and whatever follows them goes.
        TBMatrixTableOptions::RemoveRowsOrColumns(entries, chosen.fRangeStart, chosen.fRangeCount);
        return Describe(entries, rows ? "Size" : "Colour");
    }
    // The field only labels the output and need not be the one the entries were built by: rows by
    // PositionInGroup are still described by Size.
    static std::string Describe(const TBMatrixEntries& entries, const char* field)
    {
        std::string out;
        for (const TBColumnOrRowRecords& entry : entries) {
            if (!out.empty()) out += " ";
            // An entry with a name is a group entry; it shows the number of its records and does
            // not list them.
            if (!entry.fName.IsEmpty()) {
                out += "[" + entry.fName.GetUTF8String() + "]" + std::to_string(entry.fRecords.size());
                continue;
            }
            std::string names;
            for (ITBProductGroupWrapper* record : entry.fRecords) {
                const ITBField* value = record->GetFieldByName(PMString(field));
                const ITBField* sku = record->GetFieldByName(PMString("SKU"));
                // Only the first record gives the entry its label. If that record lacks the field,
                // the entry gets no label at all, because the SKU added next makes the string
                // non-empty for the records after it.
                if (names.empty() && value) names = value->GetFormattedContent().GetUTF8String() + ":";
                names += (sku ? sku->GetFormattedContent().GetUTF8String() : "?") + ".";
            }
            out += names;
        }
        return out;
    }

    InterfacePtr<ITableModel> fTable;
};

// Each wrong label is refused with its own code and names what is wrong.
TEST_F(TBMatrixTableOptionsTest, AWrongLabelIsRefusedNamingWhatIsWrong)
{
    struct Case {
        const char* fLabel;
        // Either a TBError code or the -1 that Failure returns for a rule violation.
        int32 fCode;
        // Text that the message has to contain. It is matched exactly, quotes and letter case
        // included: the direction 'Upwards' is expected back as "upwards".
        const char* fNamed;
    } cases[] = {
        {"<matrixtable><rows field='Size'>", kTBTableLabelParseErr, ""},
        {"<matrixtable/>", kTBMatrixElementMissingErr, "\"rows\""},
        {"<matrixtable><rows field='Size'/></matrixtable>", kTBMatrixElementMissingErr, "\"columns\""},
        {"<matrixtable><rows field=''/><columns field='Colour'/></matrixtable>", kTBMatrixFieldEmptyErr, "\"rows\""},
        {"<matrixtable><rows field='Size'/><columns field=''/></matrixtable>", kTBMatrixFieldEmptyErr, "\"columns\""},
        {"<matrixtable><rows field='Size'><sort field=''/></rows><columns field='Colour'/></matrixtable>",
         kTBMatrixFieldEmptyErr, "\"sort\""},
        {"<matrixtable><rows field='Size'><sort field='Name' sortdirection='Upwards'/></rows>"
         "<columns field='Colour'/></matrixtable>",
         kTBMatrixSortDirectionErr, "\"upwards\""},
        {"<matrixtable><rows field='Size'/><columns field='Colour'><filter field='' value=''/></columns>"
         "</matrixtable>",
         kTBMatrixFieldEmptyErr, "\"field\""},
        {"<matrixtable tablewidth='wide'><rows field='Size'/><columns field='Colour'/></matrixtable>",
         kTBFittingLengthErr, "\"wide\""},
        {"<matrixtable tablewidth='5x%'><rows field='Size'/><columns field='Colour'/></matrixtable>",
         kTBFittingLengthErr, "\"5x%\""},
        {"<matrixtable><rows/><columns field='Colour'/></matrixtable>", -1, "'field'"},
        {"<matrixtable><rows field='Size'/><columns field='Colour'><filter field='Category'/></columns>"
         "</matrixtable>",
         -1, "'value'"},
        {"<matrixtable><rows field='Size'><range start='1'/></rows><columns field='Colour'/></matrixtable>", -1,
         "'count'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fLabel);
        const auto [code, text] = Failure(c.fLabel);
        EXPECT_EQ(code, c.fCode);
        EXPECT_NE(text.find(c.fNamed), std::string::npos) << text;
    }
}

// A label without a matrix element is none; one with every attribute reads them all.
TEST_F(TBMatrixTableOptionsTest, TheLabelsAttributesAndAxesAreRead)
{
    TBMatrixTableOptions none;
    EXPECT_FALSE(none.Read(PMString("<resizecolumns firstcolumn='1' numberofcolumns='2'/>"), fTable));

    TBMatrixTableOptions defaults;
    ASSERT_TRUE(
        defaults.Read(PMString("<matrixtable><rows field='Size'/><columns field='Colour'/></matrixtable>"), fTable));
    // The checks from here on pin the values that apply when the label gives only the two fields.
    EXPECT_EQ(defaults.fMaxColumns, kTBMatrixUnbounded);
    EXPECT_EQ(defaults.fTableWidth, PMReal(0));
    EXPECT_FALSE(defaults.fFixedHeaderWidths);
    // Start 0 with an unbounded count keeps the whole axis, so RemoveRowsOrColumns can be called
    // whether or not the label has a range.
    EXPECT_EQ(defaults.fRows.fRangeStart, 0);
    EXPECT_EQ(defaults.fRows.fRangeCount, kTBMatrixUnbounded);
    EXPECT_FALSE(defaults.fRows.fGrouped);
    // 0 leaves the entries in the tree's order; a sort element without a direction reads as 1,
    // which sorts ascending.
    EXPECT_EQ(defaults.fColumns.fSortOption, 0);

    // The label varies how yes is written ('Yes' and 'y') and the case of the direction, so the
    // checks below also cover how loosely those values are read.
    TBMatrixTableOptions all;
    ASSERT_TRUE(all.Read(PMString("<matrixtable tablewidth='50%' removeouterstroke='Yes' "
                                  "removeinnerspannedstroke='2' groupname='Category' copyToTable='T2' "
                                  "maxColumns='3' headercolumns='1' headercolumnsonright='2' "
                                  "headercolumnsfixedwith='y' headercolumnsfixedwidth='no' emptycellstyle='Empty' "
                                  "emptycellcontent='-'>"
                                  "<rows field='Size'><group field='Category' sortdirection='DESCENDING'/>"
                                  "<sort field='Price'/><range start='2' count='3'/></rows>"
                                  "<columns field='Colour'><filter field='Category' value=''/></columns>"
                                  "</matrixtable>"),
                         fTable));
    // The frame is 400 points wide.
    EXPECT_EQ(all.fTableWidth, PMReal(200));
    EXPECT_TRUE(all.fRemoveOuterStroke);
    // Unlike the outer stroke, which is a plain yes or no, this option keeps the number from the
    // label.
    EXPECT_EQ(all.fRemoveInnerSpannedStroke, 2);
    EXPECT_EQ(all.fGroupName, PMString("Category"));
    EXPECT_EQ(all.fCopyToTable, PMString("T2"));
    EXPECT_EQ(all.fMaxColumns, 3);
    EXPECT_EQ(all.fHeaderColumns, 1);
    EXPECT_EQ(all.fHeaderColumnsOnRight, 2);
    // The label carries this attribute in two spellings with opposite values,
    // headercolumnsfixedwith='y' and headercolumnsfixedwidth='no', and the result is true.
    EXPECT_TRUE(all.fFixedHeaderWidths);
    EXPECT_EQ(all.fEmptyCellStyle, PMString("Empty"));
    EXPECT_EQ(all.fEmptyCellContent, PMString("-"));
    EXPECT_TRUE(all.fRows.fGrouped);
    EXPECT_EQ(all.fRows.fGroupField, PMString("Category"));
    // 'DESCENDING' reads as 2 in spite of its capitals. The Price sort names no direction and gets
    // 1.
    EXPECT_EQ(all.fRows.fGroupOption, 2);
    EXPECT_EQ(all.fRows.fSortOption, 1);
    // Labels count entries from 1 and the options from 0, so start='2' becomes 1, while the count
    // stays 3.
    EXPECT_EQ(all.fRows.fRangeStart, 1);
    EXPECT_EQ(all.fRows.fRangeCount, 3);
    EXPECT_EQ(all.fColumns.fFilterField, PMString("Category"));
    EXPECT_TRUE(all.fColumns.fFilterValue.IsEmpty());
    // The mapper of the columns element stays available after reading; the resizing code takes its
    // cases from it.
    ASSERT_NE(all.GetColumnsMapper(), nullptr);

    TBMatrixTableOptions inches;
    ASSERT_TRUE(inches.Read(
        PMString("<matrixtable tablewidth='2in'><rows field='Size'/><columns field='Colour'/></matrixtable>"), fTable));
    // Widths are held in points: 2 inches at 72 points each make 144, whatever the width of the
    // frame.
    EXPECT_EQ(inches.fTableWidth, PMReal(144));
}

// Rows and columns of six shirts: a row per size, a column per colour, each listing its
// records in the tree's order, sorted when asked.
TEST_F(TBMatrixTableOptionsTest, EachDistinctValueOfTheAxisFieldIsAnEntry)
{
    // Records 0 to 5 are A1 to A6. Without a sort, entries come in the order their values first
    // appear: S with A1, M with A3, L with A5.
    EXPECT_EQ(Entries({0, 1, 2, 3, 4, 5}, "<rows field='Size'/>", true), "S:A1.A2. M:A3.A4. L:A5.A6.");
    EXPECT_EQ(Entries({0, 1, 2, 3, 4, 5}, "<columns field='Colour'/>", false), "Red:A1.A3.A5. Blue:A2.A4.A6.");
    // Sizes sort as text, so L comes before M and M before S. The records inside each entry keep
    // their order.
    EXPECT_EQ(Entries({0, 1, 2, 3, 4, 5}, "<rows field='Size'><sort field='Size'/></rows>", true),
              "L:A5.A6. M:A3.A4. S:A1.A2.");
    EXPECT_EQ(Entries({0, 1, 2, 3, 4, 5}, "<columns field='Colour'><sort field='Colour'/></columns>", false),
              "Blue:A2.A4.A6. Red:A1.A3.A5.");
    // A range keeps entries 2 to 3; one starting past the end keeps none.
    EXPECT_EQ(
        Entries({0, 1, 2, 3, 4, 5, 6, 7}, "<columns field='Colour'><range start='2' count='2'/></columns>", false),
        "Blue:A2.A4.A6. Green:A7.");
    // Four records give only the entries S and M, so a range that starts at the fifth has nothing
    // to keep.
    EXPECT_EQ(Entries({0, 1, 2, 3}, "<rows field='Size'><range start='5' count='1'/></rows>", true), "");
}

// Grouped rows: a group entry holding the group's records ahead of its own value entries;
// "positioningroup" puts each group's n-th record into entry n.
TEST_F(TBMatrixTableOptionsTest, GroupedRowsGiveAGroupEntryThenOnePerValue)
{
    // The records are passed interleaved as A1, A7, A2, A9, A3, A10, A8, so grouping has to gather
    // them. Groups come out in ascending order of Category even though no direction is given: the
    // group of A1, which comes first in the input, is last here. Each bracketed count covers its
    // whole group, 2 + 2 + 3 = 7.
    EXPECT_EQ(Entries({0, 6, 1, 8, 2, 9, 7}, "<rows field='Size'><group field='Category'/></rows>", true),
              "[Category]2 One:A9.A10. [Category]2 One:A7.A8. [Category]3 S:A1.A2. M:A3.");
    // The direction reverses the groups only; A7 still precedes A8, and A1 still precedes A2.
    EXPECT_EQ(Entries({0, 6, 1, 8, 2, 9, 7},
                      "<rows field='Size'><group field='Category' sortdirection='descending'/></rows>", true),
              "[Category]3 S:A1.A2. M:A3. [Category]2 One:A7.A8. [Category]2 One:A9.A10.");
    // No group entries appear in this mode. The first entry takes the first record of each group,
    // A9, A7 and A1, and is labelled with the size of A9. Only the last group has a third record,
    // so the third entry holds A3 alone.
    EXPECT_EQ(Entries({0, 6, 1, 8, 2, 9, 7}, "<rows field='PositionInGroup'><group field='Category'/></rows>", true),
              "One:A9.A7.A1. One:A10.A8.A2. M:A3.");
}

// A filter keeps the records whose field holds the value, and those that lack the field.
TEST_F(TBMatrixTableOptionsTest, AFilterKeepsMatchingRecordsAndThoseWithoutTheField)
{
    EXPECT_EQ(Entries({0, 1, 6, 8}, "<rows field='Size'><filter field='Category' value='Tops'/></rows>", true),
              "S:A1.A2.");

    // A record of another source that has no Category.
    auto* stranger = new TBRecord(PMString("Z1"));
    auto* size = new TBField(PMString("Size"), PMString("S"));
    size->SetFieldDefinition(Definition("Size"));
    stranger->AddField(size);
    auto* sku = new TBField(PMString("SKU"), PMString("Z1"));
    sku->SetFieldDefinition(Definition("SKU"));
    stranger->AddField(sku);
    // Describe prints formatted content, so this is called once both fields have been added.
    stranger->CreateRegularFieldsFormattedContent();
    // A1 has the category Tops and A7 has another one, so the group holds a match and a mismatch
    // beside the record without the field.
    ITBProductGroupWrapper* group = Group({0, 6});
    group->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), stranger, 0));
    // The options are filled by hand because Entries takes only record numbers and could not
    // include the extra record. Without a range there is nothing to cut afterwards.
    TBMatrixAxisOptions axis;
    axis.fField = PMString("Size");
    axis.fFilterField = PMString("Category");
    axis.fFilterValue = PMString("Tops");
    Tree tree(TBMatrixTableOptions::QueryAxisTree(group, axis));
    TBMatrixEntries entries;
    TBMatrixTableOptions::BuildRowsOrColumns(entries, tree.get(), axis.fField, kTrue);
    // A7 is filtered out. Z1 stays and shares the entry of A1, as both have size S.
    EXPECT_EQ(Describe(entries, "Size"), "S:A1.Z1.");
}

// The group the label names is found depth first, the wrapper itself first.
TEST_F(TBMatrixTableOptionsTest, TheNamedGroupIsFoundDepthFirst)
{
    // The tree is the root with one product and the group Brand, which holds Category, which holds
    // a product. Category is thus two levels down and is found only by descending into Brand.
    ITBProductGroupWrapper* root = Group({0});
    ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    top->SetGroupName(PMString("Brand"));
    root->Append(top);
    ITBProductGroupWrapper* inner = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    inner->SetGroupName(PMString("Category"));
    inner->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(6), 0));
    top->Append(inner);
    EXPECT_EQ(TBMatrixTableOptions::FindGroup(root, PMString("Brand")), top);
    // The search starts at the wrapper it is given, so a group can be its own result.
    EXPECT_EQ(TBMatrixTableOptions::FindGroup(top, PMString("Brand")), top);
    EXPECT_EQ(TBMatrixTableOptions::FindGroup(root, PMString("Category")), inner);
    EXPECT_EQ(TBMatrixTableOptions::FindGroup(root, PMString("Colour")), nullptr);
}

// The column ranges of resizing rules.
TEST_F(TBMatrixTableOptionsTest, ColumnRangesGiveTheirBounds)
{
    // A single number gives equal bounds, and a plus sign leaves the upper one open. The lower
    // bound 0 of "0-2" is passed on as it stands; it is the resizing that refuses columns before
    // the first.
    const std::map<std::string, std::pair<int32, int32>> cases{
        {"5", {5, 5}}, {"3-6", {3, 6}}, {"4+", {4, kTBMatrixUnbounded}}, {"", {0, 0}}, {"0-2", {0, 2}}};
    for (const auto& [text, bounds] : cases) {
        // Both start at a value that none of the cases expects, so a bound the function leaves
        // unset makes the comparison fail.
        int32 lower = -7, upper = -7;
        TBMatrixTableOptions::GetColumnRangeFromString(PMString(text.c_str()), lower, upper);
        EXPECT_EQ(std::make_pair(lower, upper), bounds) << text;
    }
}

// The labels the product template reads pass the schema of their form; a definition the
// reader refuses for its structure fails it too.
TEST_F(TBMatrixTableOptionsTest, LabelsAreCheckedAgainstTheirSchema)
{
    // The shell prints the path of xmllint if it finds it; without the tool the test is skipped,
    // not failed.
    if (CommandOutput("command -v xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
    const std::vector<std::pair<std::string, bool>> labels{
        {"<matrixtable tablewidth='50%' maxColumns='3' headercolumns='1' id='T1'>"
         "<rows field='Size'><group field='Category' sortdirection='descending'/><sort field='Price'/>"
         "<range start='2' count='3'/></rows>"
         "<columns field='Colour'><filter field='Category' value=''/><resize>"
         "<case numberofcolumns='3-6'><column number='2-3'><fit type='tocontent' min='20pt' max='100pt'/></column>"
         "</case><case numberofcolumns='5'/><default><column number='1+'><fit type='proportionally'/></column>"
         "</default></resize></columns></matrixtable>",
         true},
        {"<matrixtable><rows field='Size'/><columns field='Colour'/></matrixtable>", true},
        {"<resizecolumns firstcolumn='1' numberofcolumns='3' includeheader='yes'/>", true},
        {"<matrixtable/>", false},
        {"<matrixtable><rows field=''/><columns field='Colour'/></matrixtable>", false},
        {"<matrixtable><rows field='Size'/><columns field='Colour'><filter field='Category'/></columns>"
         "</matrixtable>",
         false},
    };
    // Numbers the files, label0.xml to label5.xml, so each label is checked from a file of its
    // own.
    int n = 0;
    for (const auto& [label, valid] : labels) {
        SCOPED_TRACE(label);
        const std::filesystem::path file = fSandbox / ("label" + std::to_string(n++) + ".xml");
        // The stream is a temporary that closes at the end of this statement, so the whole label
        // is on disk before xmllint reads it.
        std::ofstream(file, std::ios::binary) << label;
        // xmllint reports its verdict on the error stream, hence the redirection. The schema path
        // is joined to the command by literal concatenation, so the macro has to expand to a
        // string literal.
        const std::string verdict =
            CommandOutput("xmllint --noout --schema " TZ_MATRIX_TABLE_XSD " " + file.string() + " 2>&1");
        // The trailing s matters: a refused file is reported as "fails to validate", which does
        // not contain " validates".
        EXPECT_EQ(verdict.find(" validates") != std::string::npos, valid) << verdict;
        // Only matrix labels go to the reader as well. For a resizecolumns label Failure gives 0
        // in any case, which would prove nothing.
        if (label.rfind("<matrixtable", 0) == 0) {
            EXPECT_EQ(Failure(label.c_str()).first == 0, valid);
        }
    }
}
