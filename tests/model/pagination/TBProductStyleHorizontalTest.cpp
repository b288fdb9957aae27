// Template tables that grow across (a column per record), that are filled where they stand,
// and that are filled from their population description: XML through a stylesheet, compared
// with what xsltproc makes of it, and tabular fields.

#include "MatrixTableFixture.h"

#include "../CommandOutput.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "TBHTMLTable.h"
#include "TBRefCountedPtr.h"
#include "TBTableCellOptions.h"
#include "TBXMLModule.h"

#include "tables/ITableSpans.h"
#include "testing/DocumentDumper.h"
#include "user/HeadlessUser.h"

#include <filesystem>
#include <fstream>

class TBProductStyleHorizontalTest : public MatrixTableFixture {
protected:
    TBProductStyleHorizontalTest() : MatrixTableFixture("TBProductStyleHorizontalTest") {}
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        return {PaginationModuleDouble::GetPlugIn(), TBXMLModulePlugIn()};
    }

    // The frame's table grows across, filled for the records.
    std::string Across(const std::vector<std::vector<const char*>>& cells, const std::vector<int32>& records)
    {
        BuildFrame();
        AddTable(cells);
        SetKeyed(fFrames[0], "0x92100kTBTablePopOptionStringKey", "0x92100kTBTablePopOptionHStringKey");
        std::string error;
        EXPECT_EQ(Run(Items({0}), Group(records), 1, 0, &error), kSuccess) << error;
        const auto tables = Tables();
        return tables.empty() ? "deleted" : Grid(tables.front());
    }
    GridArea AreaOf(ITableModel* table, const GridAddress& cell) const
    {
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        return spans->GetCellArea(cell);
    }
};

// A one-column template gives a column per record; with more columns the first leads, filled
// once, and the records take copies of the others in turn; without records the table goes
// unless a leading column stays.
TEST_F(TBProductStyleHorizontalTest, EachRecordGetsACopyOfTheNextBodyColumn)
{
    EXPECT_EQ(Across({{"<<Name>>"}, {"<<Price>>"}}, {6, 7, 8}), "Cap,Scarf,Belt|9,8,7");
    EXPECT_EQ(Across({{"Item", "<<Name>>", "<<Price>>"}}, {6, 7}), "Item,Cap,8");
    EXPECT_EQ(Across({{"Item", "<<Name>>", "<<Price>>"}}, {6, 7, 8}), "Item,Cap,8,Belt");
    EXPECT_EQ(Across({{"<<Name>>"}}, {}), "deleted");
    EXPECT_EQ(Across({{"Item", "<<Name>>"}}, {}), "Item");
}

// Filled in place: every section once with the whole product; with merge its header and
// footer cells that ask for it are merged, without it they are left.
TEST_F(TBProductStyleHorizontalTest, InPlaceTheSectionsAreFilledAndMergedOnlyWhenAsked)
{
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        BuildFrame();
        InterfacePtr<ITableModel> table =
            AddTable({{"Head", "Head"}, {"<<Name>>", "<<Price>>"}, {"Foot", "Foot"}}, 1, 1);
        Utils<ITBTableAttributeUtils> options;
        for (const int32 row : {0, 2})
            for (int32 c = 0; c < 2; ++c)
                ASSERT_EQ(
                    options->SetHorizMergeOption(table, GridAddress(row, c), TBTableCellOptions::eIfContentMatches),
                    kSuccess);
        InterfacePtr<ITBProductStyle> style(NewStyle());
        style->Initialise(Items({0}), Group({6}), 1, 0, kFalse, 0);
        EXPECT_EQ(style->PopulateTableNoExpansion(table, Group({6}), kTrue, merge, nullptr), 1);
        EXPECT_EQ(Cell(table, GridAddress(1, 0)), "Cap");
        EXPECT_EQ(Cell(table, GridAddress(1, 1)), "9");
        EXPECT_EQ(table->GetTotalRows().count, 3);
        EXPECT_EQ(AreaOf(table, GridAddress(0, 0)) == GridArea(0, 0, 1, 2), merge);
        EXPECT_EQ(AreaOf(table, GridAddress(2, 0)) == GridArea(2, 0, 3, 2), merge);
    }
}

// An XSL table holds what xsltproc makes of the product's XML with the same stylesheet; one
// wider than the template whose last cell spans still fills.
TEST_F(TBProductStyleHorizontalTest, AnXSLTableHoldsTheStylesheetsOutput)
{
    if (CommandOutput("command -v xsltproc").empty()) GTEST_SKIP() << "xsltproc is not installed";
    const std::string header = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html"/><xsl:template match="/"><table>)";
    const std::string footer = "</table></xsl:template></xsl:stylesheet>";
    const std::string records = R"(<xsl:for-each select="//record"><tr><td><xsl:value-of select="Name"/></td>
<td><xsl:value-of select="Price"/></td><td><xsl:value-of select="Colour"/></td></tr></xsl:for-each>)";
    const std::vector<std::string> sheets{
        header + "<tr><th>Name</th><th>Price</th><th>Colour</th></tr>" + records + footer,
        header + "<tr><td>Items</td><td colspan='2'>each</td></tr>" + records + footer,
    };
    int n = 0;
    for (const std::string& xsl : sheets) {
        SCOPED_TRACE(n);
        BuildFrame();
        const std::string label =
            "<tbscript><htmltable sourcetype=\"0\"><xsl><![CDATA[" + xsl + "]]></xsl></htmltable></tbscript>";
        InterfacePtr<ITableModel> table = AddTable({{"a", "b"}, {"c", "d"}}, 0, 0, label);
        ITBProductGroupWrapper* product = Group({6, 7, 9});
        std::string error;
        ASSERT_EQ(Run(Items({0}), product, 1, 0, &error), kSuccess) << error;

        // The reference: the same source through xsltproc, read as a table.
        InterfacePtr<ITBTablePopulationData> data(static_cast<ITBTablePopulationData*>(
            ::CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        data->SetScriptLabel(PMString(label.c_str(), PMString::kDontTranslateDuringCall));
        PMString message, xml;
        ASSERT_EQ(data->Read(message), 0);
        ASSERT_EQ(data->GetSourceXML(product, xml, message), 0);
        const std::filesystem::path sheet = fSandbox / ("sheet" + std::to_string(n) + ".xsl");
        const std::filesystem::path source = fSandbox / ("source" + std::to_string(n++) + ".xml");
        std::ofstream(sheet, std::ios::binary) << xsl;
        std::ofstream(source, std::ios::binary) << xml.GetUTF8String();
        const std::string html = CommandOutput("xsltproc " + sheet.string() + " " + source.string());
        const size_t at = html.find("<table");
        ASSERT_NE(at, std::string::npos) << html;
        TBRefCountedPtr<TBHTMLTable> reference(new TBHTMLTable, kTrue);
        reference->PopTable(PMString(html.substr(at).c_str(), PMString::kDontTranslateDuringCall), kTrue);
        std::string expected;
        for (int32 r = 0; r < reference->GetRowCount(); ++r) {
            if (r) expected += "|";
            for (int32 c = 0; c < table->GetTotalCols().count; ++c) {
                if (c) expected += ",";
                if (table->IsValidGridAddress(GridAddress(r, c)) && c < reference->GetRow(r)->GetCellCount())
                    expected += reference->GetCell(c, r).fText.GetUTF8String();
            }
        }
        ASSERT_EQ(Tables().size(), 1u);
        EXPECT_EQ(Grid(Tables().front()), expected);
        EXPECT_NE(expected.find("Cap,9|Scarf,8|Sock,6"), std::string::npos) << expected;
    }
}

// A tabular field whose data is empty deletes its table; a simple table's label can ask for
// growth across.
TEST_F(TBProductStyleHorizontalTest, AnEmptyTabularFieldDeletesItsTable)
{
    BuildFrame();
    AddTable({{"<<Name>>"}}, 0, 0, "<tbscript><tabularfield fieldname=\"Empty\"/></tbscript>");
    auto* field = new TBField(PMString("Empty"), PMString(""));
    auto* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
    definition->SetName(PMString("Empty"));
    definition->SetType(ITBFieldDefinition::kTabular);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->Append(definition);
    field->SetFieldDefinition(definition);
    dynamic_cast<TBRecord*>(Record(6))->AddField(field);
    std::string error;
    ASSERT_EQ(Run(Items({0}), Product(6), 1, 0, &error), kSuccess) << error;
    EXPECT_TRUE(Tables().empty());

    BuildFrame();
    AddTable({{"<<Name>>", "x"}}, 0, 0, "<tbscript><simpletable expansion=\"horizontally\"/></tbscript>");
    ASSERT_EQ(Run(Items({0}), Group({6, 7}), 1, 0, &error), kSuccess) << error;
    ASSERT_EQ(Tables().size(), 1u);
    EXPECT_EQ(Grid(Tables().front()), "Cap,x,x");
}

// Growing across is one undo step; a cancelled progress bar answers 2 with the table as it was.
TEST_F(TBProductStyleHorizontalTest, ACancelLeavesTheTableAsItWas)
{
    BuildFrame();
    AddTable({{"Item", "<<Name>>"}, {"", "<<Price>>"}});
    SetKeyed(fFrames[0], "0x92100kTBTablePopOptionStringKey", "0x92100kTBTablePopOptionHStringKey");
    History()->DiscardHistory(fDocument);
    const std::string before = DocumentDumper::Dump(fDocument);
    std::string error;
    ASSERT_EQ(Run(Items({0}), Group({6, 7, 8}), 0, 0, &error), kSuccess) << error;
    EXPECT_EQ(Grid(Tables().front()), "Item,Cap,Scarf,Belt|,9,8,7");
    ASSERT_EQ(History()->CountUndoSteps(fDocument), 1);
    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    HeadlessUser::Get().QueueProgressCancel(PMString("0x53500kTBPopulatingTableKey"), 2);
    EXPECT_EQ(Run(Items({0}), Group({6, 7, 8}), 0, 0), 2);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}
