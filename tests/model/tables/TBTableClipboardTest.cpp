// Clipboard tables: selected records laid out as a new table of plain values in place of a
// range, and a pasted range's table read back into an HTML table; matrix table labels.

#include "TableDocumentTest.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBTableUtils.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/Utils.h"
#include "testing/DocumentDumper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TBTableClipboardTest : public TableDocumentTest {
protected:
    TBTableClipboardTest() : TableDocumentTest("tableclipboard") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TableDocumentTest::SetUp());
        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
    }

    // A record with fields Name and Price.
    ITBRecord* Record(const char* name, const char* price)
    {
        TBRefCountedPtr<ITBRecord> record(Utils<ITBClassFactory>()->NewRecord(), kTrue);
        for (const auto& [field, value] : {std::pair{"Name", name}, std::pair{"Price", price}}) {
            TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
            definition->SetName(Str(field));
            ITBField* added = record->AddNewField();
            added->SetFieldDefinition(definition.get());
            added->SetContent(Str(value), ITBField::kContentSourceDefault, record.get());
            fDefinitions.push_back(definition.get());
            definition->AddRef();
        }
        fRecords.push_back(record.get());
        record->AddRef();
        return record.get();
    }
    ITBProductGroupWrapper* Product(ITBProductGroupWrapper* parent, const char* name, const char* price,
                                    bool selected)
    {
        ITBProductGroupWrapper* product = Utils<ITBClassFactory>()->NewProductWrapper(nullptr, Record(name, price), 0);
        product->SetSelected(selected ? kTrue : kFalse);
        parent->Append(product);
        return product;
    }
    ITBProductGroupWrapper* Group(ITBProductGroupWrapper* parent)
    {
        ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        parent->Append(group);
        return group;
    }
    std::shared_ptr<ITBProductGroupWrapper> Root()
    {
        ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(nullptr);
        top->AddRef();
        std::shared_ptr<ITBProductGroupWrapper> root(top, [](ITBProductGroupWrapper* held) { held->Release(); });
        K2Vector<int32> columns;
        columns.push_back(0);
        columns.push_back(1);
        root->SetSelectedColumns(columns);
        return root;
    }
    // The rows of the story's first table from `from` on as "a,b/c,d".
    std::string Grid(int32 from = 0)
    {
        TBRefCountedPtr<ITBHTMLTable> table(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
        if (Utils<ITBTableUtils>()->ExtractTableFromClipboard(fStory.get(), RangeData(from, fStory->TotalLength()), *table) != 0)
            return "no table";
        std::string out;
        for (int32 row = 0; row < table->GetRowCount(); ++row) {
            if (row > 0) out += "/";
            for (int32 column = 0; column < table->GetColCount(); ++column)
                out += (column > 0 ? "," : "") + table->GetCell(column, row).fText.GetUTF8String();
        }
        return out;
    }

    void TearDown() override
    {
        for (ITBRecord* record : fRecords) record->Release();
        for (ITBFieldDefinition* definition : fDefinitions) definition->Release();
        fStory.reset();
        TableDocumentTest::TearDown();
    }

    InterfacePtr<ITextModel> fStory;
    std::vector<ITBRecord*> fRecords;
    std::vector<ITBFieldDefinition*> fDefinitions;
};

}  // namespace

TEST_F(TBTableClipboardTest, SelectedRecordsBecomeATableOfPlainValuesInPlaceOfTheRange)
{
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(WideString(Str("old"))), 0));
    auto root = Root();
    ITBProductGroupWrapper* group = Group(root.get());
    Product(group, "Lamp", "9.00", true);
    Product(group, "Cushion", "26.00", true);
    Product(group, "Kettle", "12.50", true);
    ASSERT_EQ(Utils<ITBTableUtils>()->InsertTableInClipboard(fStory.get(), RangeData(0, 3), root.get()), 0);
    EXPECT_EQ(Grid(), "Lamp,9.00/Cushion,26.00/Kettle,12.50");
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(dump.find("old"), std::string::npos) << "the range's text is replaced\n" << dump;
    EXPECT_EQ(dump.find("field start"), std::string::npos) << "values only, no markers\n" << dump;
    EXPECT_NE(dump.find("rows 3 (header 0, footer 0) cols 2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("col 1 width 80"), std::string::npos) << dump;
}

TEST_F(TBTableClipboardTest, TheFirstSelectedRecordsParentIsLaidOutOneRowPerSelectedRecord)
{
    const struct {
        const char* fWhy;
        std::vector<bool> fSelected;
        bool fNested;
        const char* fGrid;
    } cases[] = {
        {"two group levels down", {true, true}, true, "A,1/B,2"},
        {"unselected siblings leave no row", {true, false, true}, false, "A,1/C,3"},
        {"one selected record", {false, true, false}, false, "B,2"},
    };
    for (const auto& c : cases) {
        // Each case's table goes at the story's end, after those before it.
        const int32 at = fStory->GetPrimaryStoryThreadSpan() - 1;
        auto root = Root();
        ITBProductGroupWrapper* level = Group(root.get());
        if (c.fNested) level = Group(level);
        const char* names[] = {"A", "B", "C"};
        const char* prices[] = {"1", "2", "3"};
        for (size_t i = 0; i < c.fSelected.size(); ++i) Product(level, names[i], prices[i], c.fSelected[i]);
        if (c.fNested) Product(root.get(), "Elsewhere", "9", true);
        ASSERT_EQ(Utils<ITBTableUtils>()->InsertTableInClipboard(fStory.get(), RangeData(at, at), root.get()), 0) << c.fWhy;
        EXPECT_EQ(Grid(at), c.fGrid) << c.fWhy;
    }

    auto none = Root();
    Product(Group(none.get()), "A", "1", false);
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(Utils<ITBTableUtils>()->InsertTableInClipboard(fStory.get(), RangeData(0, 0), none.get()), 1);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "nothing selected changes nothing";
}

TEST_F(TBTableClipboardTest, APastedRangeReadsItsTableWithoutAttributeCharacters)
{
    TBRefCountedPtr<ITBHTMLTable> html(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    html->GetCell(0, 0).fText = Str("kept");
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(WideString(Str("text"))), 0));
    EXPECT_EQ(Utils<ITBTableUtils>()->ExtractTableFromClipboard(fStory.get(), RangeData(0, fStory->TotalLength()), *html), 1);
    EXPECT_EQ(html->GetCell(0, 0).fText.GetUTF8String(), "kept") << "no table: the HTML table is untouched";

    InterfacePtr<ITableModel> table = NewTable(1, 2);
    TableCellTexts::Set(table.get(), GridAddress(0, 0), "a\xEF\xBB\xBF" "b");
    TBRefCountedPtr<ITBHTMLTable> read(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    EXPECT_EQ(Utils<ITBTableUtils>()->ExtractTableFromClipboard(table.get(), *read), 0);
    EXPECT_EQ(read->GetCell(0, 0).fText.GetUTF8String(), "ab");
    EXPECT_EQ(read->GetCell(1, 0).fText.GetUTF8String(), "");

    for (const auto& [label, matrix] : {std::pair{"<matrixtable a=1", true}, std::pair{" <matrixtable", false},
                                        std::pair{"<tbscript/>", false}}) {
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str(label), Str("label")), kSuccess);
        EXPECT_EQ(Utils<ITBTableUtils>()->IsMatrixTable(table.get()) != kFalse, matrix) << label;
    }
}
