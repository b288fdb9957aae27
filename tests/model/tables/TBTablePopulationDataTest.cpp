// The population data of tables: the "tbscript" label form read and written, cell labels,
// and the data kept with a table (its label, the look-up, the set command, undo).

#include "ModelHostTest.h"

#include "ITBCommands.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The flag marks the string as literal text, so a label or field name such as "Sizes" is not
// treated as a key to be translated.
PMString TablePopulationDataText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Comparisons and failure messages go through std::string, because gtest can print that type and
// show both sides when they differ.
std::string TablePopulationDataStr(const PMString& text)
{
    return text.GetUTF8String();
}

// CreateObject hands over a reference and the InterfacePtr takes it, so the object lives as long
// as the returned pointer and its copies. Each call makes a separate object that starts from the
// defaults, which several tests below rely on.
InterfacePtr<ITBTablePopulationData> NewPopulationData()
{
    return InterfacePtr<ITBTablePopulationData>(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
}

// A plain substring search that does not parse the XML, so the fragment has to be distinct enough
// by itself. For example, "<table " needs its opening bracket, since "table " alone would also be
// found inside "<htmltable ".
bool Has(const PMString& text, const char* what)
{
    return text.Contains(TablePopulationDataText(what));
}

}  // namespace

// Supplies the two halves of a round trip: ReadLabel turns label text into settings, and Written
// turns settings back into label text. Neither needs a table; the fixture further down adds one.
class TBTablePopulationDataTest : public ModelHostTest {
protected:
    TBTablePopulationDataTest() : ModelHostTest("tablepop") {}

    // Uses EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
    // returning void. The object is returned even when Read gives a non-zero code, so a test can
    // pass the expected code and then look at what a failed read left behind.
    InterfacePtr<ITBTablePopulationData> ReadLabel(const char* label, int32 expectedCode = 0)
    {
        InterfacePtr<ITBTablePopulationData> data = NewPopulationData();
        EXPECT_TRUE(data);
        // A failed EXPECT_TRUE does not stop the function, so this return is what prevents a call
        // through a null pointer.
        if (!data) return data;
        data->SetScriptLabel(TablePopulationDataText(label));
        PMString error;
        EXPECT_EQ(data->Read(error), expectedCode) << label << ": " << TablePopulationDataStr(error);
        return data;
    }
    // Write stores its result as the object's own script label, which is then fetched. After this
    // call the object therefore holds the new text, not the label it was read from.
    PMString Written(ITBTablePopulationData* data)
    {
        PMString error;
        EXPECT_EQ(data->Write(error), 0) << TablePopulationDataStr(error);
        return data->GetScriptLabel();
    }
};

// Covers which element decides the kind, how attribute values are spelled, and what remains after
// a read that fails.
TEST_F(TBTablePopulationDataTest, LabelsReadAsTheKindTheyHold)
{
    // The empty label and the typed text both end as kSimpleTable, so the kind alone cannot tell a
    // table without a label from one with unusable text. Only the code and message of Read do
    // that. Well-formed XML with no element that names a kind, such as <catalogue/>, counts as
    // kLabelOnly and is no error.
    struct Case {
        const char* label;
        int32 kind;
    } cases[] = {
        {"", ITBTablePopulationData::kSimpleTable},
        {"<tbscript><table isfixedwidth=\"false\"/></tbscript>", ITBTablePopulationData::kLabelOnly},
        {"<tbscript><simpletable expansion=\"horizontally\"/></tbscript>", ITBTablePopulationData::kSimpleTable},
        {"<tbscript><xsltable sourcetype=\"1\" field=\"Specs\"/></tbscript>", ITBTablePopulationData::kHTMLTable},
        {"<xsltable sourcetype=\"1\" field=\"Specs\"><xsl>sheet</xsl></xsltable>", ITBTablePopulationData::kHTMLTable},
        {"<tbscript><tabularfield fieldname=\"Sizes\"/></tbscript>", ITBTablePopulationData::kTabularField},
        {"<catalogue/>", ITBTablePopulationData::kLabelOnly},
        {"a label someone typed", ITBTablePopulationData::kSimpleTable},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that a kind left by the previous label cannot make the
        // next one pass.
        InterfacePtr<ITBTablePopulationData> data = NewPopulationData();
        data->SetScriptLabel(TablePopulationDataText(c.label));
        PMString error;
        // Read is called directly instead of through ReadLabel, because the code is compared with
        // the message as well as with the expected outcome.
        const int32 code = data->Read(error);
        EXPECT_EQ(data->GetType(), c.kind) << c.label;
        // Text that is not XML says why; everything else reads.
        EXPECT_EQ(code != 0, std::string(c.label) == "a label someone typed") << c.label;
        // Code and message go together: a non-zero code comes with a text, and a zero code leaves
        // the string empty.
        EXPECT_EQ(code != 0, !error.IsEmpty()) << c.label;
    }

    // The label carries both a general <table> element and the element that gives the kind, and
    // both are read in one pass. Here "no" stands for false, where an earlier case used "false".
    InterfacePtr<ITBTablePopulationData> general = ReadLabel(
        "<tbscript><table isfixedwidth=\"no\" tableminwidth=\"72\" tablemaxwidth=\"300\" "
        "tablespaceallocation=\"proportionally\"/><simpletable expansion=\"none\"/></tbscript>");
    EXPECT_FALSE(general->GetTableSettings().fFixedWidth);
    EXPECT_EQ(general->GetTableSettings().fMinWidth, PMReal(72));
    EXPECT_EQ(general->GetTableSettings().fMaxWidth, PMReal(300));
    // The word in the label becomes a number in the settings: "proportionally" reads as 1.
    EXPECT_EQ(general->GetTableSettings().fSpaceAllocation, 1);
    EXPECT_EQ(general->GetExpansion(), ITBTablePopulationData::kExpandNone);

    // Widths count only for tables that are not of fixed width; separators typed in the
    // host's label field break lines.
    InterfacePtr<ITBTablePopulationData> fixed = ReadLabel(
        "<tbscript>\xE2\x80\xA9<table isfixedwidth=\"1\" tableminwidth=\"72\"/>\xE2\x80\xA8"
        "<tabularfield fieldname=\"Sizes\" usedesignheader=\"N\" updatestrategy=\"3\" rulename=\"Sizes rule\" "
        "applyfilter=\"yes\" filtercolumn=\"2\" filtervalue=\"red\" datasource=\"Shop\" record=\"P1\"/></tbscript>");
    // "1" reads as true here, and below "N" reads as false and "yes" as true, so flags are
    // accepted in several spellings.
    EXPECT_TRUE(fixed->GetTableSettings().fFixedWidth);
    // The label says 72, but the table is of fixed width, so the minimum is not taken over and
    // stays at 0.
    EXPECT_EQ(fixed->GetTableSettings().fMinWidth, PMReal(0));
    const ITBTablePopulationData::TabularFieldSettings& tabular = fixed->GetTabularFieldSettings();
    EXPECT_EQ(TablePopulationDataStr(tabular.fFieldName), "Sizes");
    EXPECT_FALSE(tabular.fUseDesignHeader);
    EXPECT_TRUE(tabular.fUseDesignFooter) << "a missing attribute keeps its default";
    // The strategy is held in the label as a number; "3" is the one that works with a formatting
    // rule, whose name is in rulename.
    EXPECT_EQ(tabular.fUpdateStrategy, ITBTablePopulationData::kPopulateFromFormattingRule);
    EXPECT_EQ(TablePopulationDataStr(tabular.fRuleName), "Sizes rule");
    EXPECT_TRUE(tabular.fApplyFilter);
    EXPECT_EQ(tabular.fFilterColumn, 2);
    EXPECT_EQ(TablePopulationDataStr(tabular.fFilterValue), "red");
    EXPECT_EQ(TablePopulationDataStr(tabular.fDataSource), "Shop");
    EXPECT_EQ(TablePopulationDataStr(tabular.fRecord), "P1");

    // The label is cut off inside a tag, so Read returns 1. The object was new, hence what it
    // keeps are the defaults: a simple table with an empty field name.
    InterfacePtr<ITBTablePopulationData> broken = ReadLabel("<tbscript><tabularfield", 1);
    EXPECT_EQ(broken->GetType(), ITBTablePopulationData::kSimpleTable);
    EXPECT_EQ(TablePopulationDataStr(broken->GetTabularFieldSettings().fFieldName), "") << "a failed read keeps the settings";

    // A label that is not XML says the parser's message and leaves text, kind and settings.
    InterfacePtr<ITBTablePopulationData> read = ReadLabel("<tbscript><tabularfield fieldname=\"Sizes\"/></tbscript>");
    const PMString typed("<tbscript>\xE2\x80\xA9<tabularfield");
    // Only the text is replaced here. Kind and settings still come from the successful read above,
    // which makes it visible whether the failing read touches them.
    read->SetScriptLabel(typed);
    PMString error;
    EXPECT_EQ(read->Read(error), 1);
    EXPECT_FALSE(error.IsEmpty());
    // In the fixed-width label above the same separators were accepted as line breaks. Here the
    // comparison is with the exact text that was set, so a conversion made before parsing and not
    // taken back would show.
    EXPECT_EQ(read->GetScriptLabel(), typed) << "separators are not rewritten in a label that fails";
    EXPECT_EQ(read->GetType(), ITBTablePopulationData::kTabularField);
    EXPECT_EQ(TablePopulationDataStr(read->GetTabularFieldSettings().fFieldName), "Sizes");
}

// Follows one object from its defaults to a full set of attributes, then does the same for an HTML
// table and for Copy.
TEST_F(TBTablePopulationDataTest, WritingKeepsOnlyTheAttributesInUseAndReadsBackTheSame)
{
    // A new object of kind 2: the defaults, no filter and no rule name.
    InterfacePtr<ITBTablePopulationData> fresh = NewPopulationData();
    fresh->SetType(ITBTablePopulationData::kTabularField);
    fresh->GetTabularFieldSettings().fFieldName = TablePopulationDataText("Sizes");
    const PMString text = Written(fresh.get());
    EXPECT_TRUE(Has(text, "<?xml version=\"1.0\"")) << TablePopulationDataStr(text);
    EXPECT_TRUE(Has(text, "<tbscript>")) << "callers look for the literal";
    for (const char* present : {"isfixedwidth=\"true\"", "tablespaceallocation=\"evenly\"", "updatestrategy=\"2\"",
                                "usedesignheader=\"true\"", "usedesignfooter=\"true\"", "vertical=\"true\""})
        EXPECT_TRUE(Has(text, present)) << present << " in " << TablePopulationDataStr(text);
    // The widths are left out because a new object is of fixed width, and the filter attributes
    // because no filter is applied. A default that is in use, like updatestrategy 2, is written
    // all the same.
    for (const char* absent : {"tableminwidth", "applyfilter", "filtercolumn", "filtervalue", "rulename"})
        EXPECT_FALSE(Has(text, absent)) << absent << " in " << TablePopulationDataStr(text);

    // Turning off the fixed width brings both width attributes into the label, tableminwidth too,
    // although only the maximum was set. Applying the filter does the same for the filter
    // attributes.
    fresh->GetTableSettings().fFixedWidth = kFalse;
    fresh->GetTableSettings().fMaxWidth = PMReal(288);
    fresh->GetTabularFieldSettings().fApplyFilter = kTrue;
    fresh->GetTabularFieldSettings().fFilterValue = TablePopulationDataText("blue");
    fresh->GetTabularFieldSettings().fRuleName = TablePopulationDataText("Rule");
    const PMString full = Written(fresh.get());
    for (const char* present : {"tableminwidth", "tablemaxwidth=\"288\"", "applyfilter=\"true\"",
                                "filtervalue=\"blue\"", "rulename=\"Rule\""})
        EXPECT_TRUE(Has(full, present)) << present << " in " << TablePopulationDataStr(full);
    InterfacePtr<ITBTablePopulationData> back = ReadLabel(full.GetUTF8String().c_str());
    EXPECT_EQ(back->GetType(), ITBTablePopulationData::kTabularField);
    // Comparing the whole text catches an attribute that was lost, added or moved, which checks of
    // single settings would miss.
    EXPECT_EQ(TablePopulationDataStr(Written(back.get())), TablePopulationDataStr(full)) << "read and written again, nothing changes";

    // An HTML table keeps only what its source type uses, and its stylesheet.
    InterfacePtr<ITBTablePopulationData> html = ReadLabel("<xsltable sourcetype=\"0\"><xsl>a &lt; b</xsl></xsltable>");
    // The label read had a bare <xsltable> as its root. It is written as <htmltable> inside
    // <tbscript>, next to a <table> element, so both element names must be understood on reading.
    const PMString fromRecords = Written(html.get());
    EXPECT_TRUE(Has(fromRecords, "<tbscript>") && Has(fromRecords, "<table ") && Has(fromRecords, "<htmltable "))
        << TablePopulationDataStr(fromRecords);
    EXPECT_FALSE(Has(fromRecords, "xsltable") || Has(fromRecords, "field=") || Has(fromRecords, "query="))
        << TablePopulationDataStr(fromRecords);
    // Changing the source type changes which attributes are written: with 0 there was neither a
    // field nor a query, with 2 the query and the result type appear.
    html->GetHTMLTableSettings().fSourceType = 2;
    html->GetHTMLTableSettings().fQuery = TablePopulationDataText("SELECT 1");
    const PMString fromQuery = Written(html.get());
    EXPECT_TRUE(Has(fromQuery, "query=\"SELECT 1\"") && Has(fromQuery, "resulttype=")) << TablePopulationDataStr(fromQuery);
    // The stylesheet came in as "a &lt; b" and has passed through one write and a second read. It
    // must come out as "a < b", neither escaped twice nor cut at the bracket.
    EXPECT_EQ(TablePopulationDataStr(ReadLabel(fromQuery.GetUTF8String().c_str())->GetHTMLTableSettings().fXSL), "a < b");

    // Copy takes the text and settings, not the kind.
    InterfacePtr<ITBTablePopulationData> copy = NewPopulationData();
    // The kind is derived again by the Read below, from the text that was copied. Code that copies
    // and then asks for the type without reading gets kSimpleTable.
    copy->Copy(back.get());
    EXPECT_EQ(copy->GetType(), ITBTablePopulationData::kSimpleTable);
    EXPECT_EQ(TablePopulationDataStr(copy->GetTabularFieldSettings().fFilterValue), "blue");
    PMString error;
    ASSERT_EQ(copy->Read(error), 0);
    EXPECT_EQ(copy->GetType(), ITBTablePopulationData::kTabularField);
}

// The settings hold characters that have a meaning in XML, so a value written without escaping
// would break the label or change on the way back.
TEST_F(TBTablePopulationDataTest, EveryKindWrittenIsWellFormedAndReadsBackTheSame)
{
    for (const int32 kind : {ITBTablePopulationData::kSimpleTable, ITBTablePopulationData::kHTMLTable,
                             ITBTablePopulationData::kTabularField, ITBTablePopulationData::kLabelOnly}) {
        InterfacePtr<ITBTablePopulationData> data = NewPopulationData();
        // Settings of several kinds are filled in whatever the kind is, so the label must show the
        // chosen kind and not whichever settings happen to be set.
        data->SetType(kind);
        data->GetTableSettings().fFixedWidth = kFalse;
        data->GetTableSettings().fMinWidth = PMReal(36);
        data->GetHTMLTableSettings().fXSL = TablePopulationDataText("<xsl:stylesheet>a & b</xsl:stylesheet>");
        data->GetTabularFieldSettings().fFieldName = TablePopulationDataText("Sizes & \"more\"");
        const PMString written = Written(data.get());
        const auto file = fSandbox / "population.xml";
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before xmllint opens it.
        std::ofstream(file) << written.GetUTF8String();
        // An independent parser judges the label, as Read might accept what it wrote itself.
        // xmllint has to be installed: a missing program also gives a non-zero status. Its
        // messages are discarded, so the label is printed instead.
        EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0) << TablePopulationDataStr(written);
        InterfacePtr<ITBTablePopulationData> back = ReadLabel(written.GetUTF8String().c_str());
        EXPECT_EQ(back->GetType(), kind) << TablePopulationDataStr(written);
        EXPECT_EQ(TablePopulationDataStr(Written(back.get())), TablePopulationDataStr(written)) << "kind " << kind;
    }
}

// Cell labels are passed in and out as arguments, and the object's own script label is not used.
TEST_F(TBTablePopulationDataTest, CellLabelsHoldTheCellsSettings)
{
    InterfacePtr<ITBTablePopulationData> data = NewPopulationData();
    ITBTablePopulationData::CellData cell;
    cell.fFormatting = TablePopulationDataText("[0.00]");
    cell.fCellStyleCommand = TablePopulationDataText("style");
    PMString label;
    ASSERT_TRUE(data->WriteCellData(label, cell));
    EXPECT_TRUE(Has(label, "precleansing=\"\"") && Has(label, "postcleansing=\"\"")) << "all four always written";
    // The position index is the exception: it is left out while empty, whereas empty cleansing
    // settings are written as empty attributes.
    EXPECT_FALSE(Has(label, "positionindex")) << TablePopulationDataStr(label);

    cell.fPositionIndex = TablePopulationDataText("3");
    ASSERT_TRUE(data->WriteCellData(label, cell));
    ITBTablePopulationData::CellData back;
    // Filled beforehand to show that an empty attribute overwrites the old value instead of
    // leaving it.
    back.fPreCleansing = TablePopulationDataText("stale");
    ASSERT_TRUE(data->ReadCellData(label, back));
    EXPECT_EQ(TablePopulationDataStr(back.fPreCleansing), "");
    EXPECT_EQ(TablePopulationDataStr(back.fFormatting), "[0.00]");
    EXPECT_EQ(TablePopulationDataStr(back.fCellStyleCommand), "style");
    EXPECT_EQ(TablePopulationDataStr(back.fPositionIndex), "3");

    // Well-formed XML without cell data is an ordinary answer of false.
    EXPECT_FALSE(data->ReadCellData(TablePopulationDataText("<tbscript><table/></tbscript>"), back));
    EXPECT_EQ(TablePopulationDataStr(back.fFormatting), "") << "a label without cell data empties the settings";
    // A label that cannot be parsed throws, unlike Read, which returns a code and a message.
    // Callers of ReadCellData have to be ready for both outcomes.
    EXPECT_THROW(data->ReadCellData(TablePopulationDataText("<tbscript"), back), TBError);
}

// Adds a document with one text frame and a table of two rows and two columns, for tests that
// store data with a table.
class TBTablePopulationDataTableTest : public TBTablePopulationDataTest {
protected:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it stands in, so a failure in the base class
        // has to be passed on here before a document is built.
        ASSERT_NO_FATAL_FAILURE(TBTablePopulationDataTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "Sizes").Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(::GetUIDRef(story.get()), 2, 2), IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
    }
    void TearDown() override
    {
        // The table is released before the base class tears down, so that no interface of the
        // document is still held at that point.
        fTable.reset();
        TBTablePopulationDataTest::TearDown();
    }
    // Writes straight to the table's default label key, bypassing the population data object, so
    // that tests can store text which that object would not write.
    void SetLabel(const char* label)
    {
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(fTable.get(), TablePopulationDataText(label),
                                                    PMString(IScriptLabel::kDefaultScriptLabelKey)),
                  kSuccess);
    }
    // Gives an empty pointer when the table has no population data, and throws TBError when its
    // label is damaged.
    InterfacePtr<ITBTablePopulationData> Query()
    {
        return InterfacePtr<ITBTablePopulationData>(
            Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(fTable.get()));
    }

    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
};

TEST_F(TBTablePopulationDataTableTest, AssignedDataIsFoundAgainSavedInTheDumpAndUndone)
{
    EXPECT_FALSE(Query()) << "no label";
    SetLabel("a note for the designer");
    EXPECT_FALSE(Query()) << "a label that is no population data";

    // Taken after the note was stored, so undo has to bring back that note and not an empty label.
    const std::string before = DocumentDumper::Dump(fDocument);
    InterfacePtr<ITBTablePopulationData> data = NewPopulationData();
    data->SetType(ITBTablePopulationData::kTabularField);
    data->GetTabularFieldSettings().fUpdateStrategy = ITBTablePopulationData::kPopulateRows;
    // The sequence joins whatever commands WriteToTable runs into one step, which is why a single
    // Undo below is enough.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(data->WriteToTable(fTable.get(), TablePopulationDataText("Shop"), TablePopulationDataText("P1"), TablePopulationDataText("Sizes")), 0);
    CmdUtils::EndCommandSequence(sequence);

    // A fresh look-up, so the values checked come from the table's label and not from the object
    // that wrote them. The data source, record and field name were given only as arguments of
    // WriteToTable.
    InterfacePtr<ITBTablePopulationData> found = Query();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetType(), ITBTablePopulationData::kTabularField);
    EXPECT_EQ(TablePopulationDataStr(found->GetTabularFieldSettings().fDataSource), "Shop");
    EXPECT_EQ(TablePopulationDataStr(found->GetTabularFieldSettings().fRecord), "P1");
    EXPECT_EQ(TablePopulationDataStr(found->GetTabularFieldSettings().fFieldName), "Sizes");
    EXPECT_EQ(found->GetTabularFieldSettings().fUpdateStrategy, ITBTablePopulationData::kPopulateRows);
    const std::string after = DocumentDumper::Dump(fDocument);
    EXPECT_NE(after.find("tabularfield"), std::string::npos) << after;

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);

    // The difference from the note above is that this text begins as a tbscript label and then
    // breaks off, while the note is merely someone's text and gives an empty pointer.
    SetLabel("<tbscript><tabularfield");
    EXPECT_THROW(Query(), TBError) << "a damaged label is an error, not a table without data";
}

// Compares dumps of the whole document, so a change anywhere in it would be noticed, not just one
// in the label.
TEST_F(TBTablePopulationDataTableTest, SetCommandChecksItsTargetAndChangesNothing)
{
    SetLabel("<tbscript><simpletable/></tbscript>");
    const std::string before = DocumentDumper::Dump(fDocument);
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBSetTablePopulationDataCmd(::GetUIDRef(fTable.get())));
    ASSERT_TRUE(command);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // A document is no table.
    InterfacePtr<ICommand> misdirected(Utils<ITBCommands>()->QueryTBSetTablePopulationDataCmd(fDocument));
    // The command is handed out even for a wrong target; the refusal comes only when it is
    // processed.
    ASSERT_TRUE(misdirected);
    EXPECT_NE(CmdUtils::ProcessCommand(misdirected), kSuccess);
    // The failed command leaves the global error code set, and later commands would be affected by
    // it, so it is cleared before going on.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}
