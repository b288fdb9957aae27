// Clipboard tables: selected records laid out as a new table of plain values in place of a
// range of the clipboard's scrap story, and a pasted range's table read back into an HTML
// table; matrix table labels.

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
#include "selection/IClipboardController.h"
#include "session/ISession.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentDumper.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fills the session's clipboard with tables and reads them back as short text. A test opens a
// scrap story with BeginCopy, has InsertTableInClipboard lay a tree of record wrappers over a
// range of it, and closes the copy with EndTextCopy, whose argument decides whether the new story
// replaces what the clipboard held. Grid then fetches the held story through Pasted and reads its
// table with ExtractTableFromClipboard. The clipboard is the session's and outlives a single copy,
// so a later copy in the same test can be checked against the earlier one, and TearDown empties
// it.
class TBTableClipboardTest : public TableDocumentTest {
protected:
    TBTableClipboardTest() : TableDocumentTest("tableclipboard") {}

    static InterfacePtr<IClipboardController> Clipboard()
    {
        return InterfacePtr<IClipboardController>(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    }
    // A new copy's scrap story holding `text`.
    static InterfacePtr<ITextModel> BeginCopy(const char* text = "")
    {
        InterfacePtr<ITextModel> story(Clipboard()->BeginTextCopy(), IID_ITEXTMODEL);
        EXPECT_TRUE(story);
        // With an empty `text` nothing is inserted, and the range 0 to 0 is then the place for the
        // table.
        if (story && *text) {
            EXPECT_TRUE(TBTextUtils::InsertText(story.get(), boost::make_shared<WideString>(WideString(Str(text))), 0));
        }
        return story;
    }
    // The story the clipboard holds as text.
    static InterfacePtr<ITextModel> Pasted()
    {
        InterfacePtr<IClipboardScrapHandler> handler(Clipboard()->QueryHandler(kPMTextFlavor));
        InterfacePtr<ITextScrapData> data(handler, IID_ITEXTSCRAPDATA);
        // Without scrap data the null reference gives an empty pointer, which Grid reports as "no
        // text".
        return InterfacePtr<ITextModel>(data ? data->GetStoryRef() : UIDRef::gNull, IID_ITEXTMODEL);
    }

    // A record with fields Name and Price.
    ITBRecord* Record(const char* name, const char* price)
    {
        TBRefCountedPtr<ITBRecord> record(Utils<ITBClassFactory>()->NewRecord(), kTrue);
        // The order matters: Name becomes column 0 and Price column 1, the indexes Root selects.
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
        // This reference is the one TearDown releases. It keeps the returned raw pointer valid
        // after the local smart pointer is gone.
        record->AddRef();
        return record.get();
    }
    ITBProductGroupWrapper* Product(ITBProductGroupWrapper* parent, const char* name, const char* price,
                                    bool selected)
    {
        ITBProductGroupWrapper* product = Utils<ITBClassFactory>()->NewProductWrapper(nullptr, Record(name, price), 0);
        product->SetSelected(selected ? kTrue : kFalse);
        // The tests take no reference of their own to the appended wrapper. AddRef and Release are
        // called on the top wrapper alone, in Root, so use the returned pointer only while the
        // root is held.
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
        // The deleter calls Release in place of delete, which gives back the reference taken just
        // above once the last copy of the shared_ptr goes.
        std::shared_ptr<ITBProductGroupWrapper> root(top, [](ITBProductGroupWrapper* held) { held->Release(); });
        K2Vector<int32> columns;
        columns.push_back(0);
        columns.push_back(1);
        root->SetSelectedColumns(columns);
        return root;
    }
    // The rows of the first table of what the clipboard holds as "a,b/c,d".
    static std::string Grid()
    {
        InterfacePtr<ITextModel> pasted = Pasted();
        if (!pasted) return "no text";
        TBRefCountedPtr<ITBHTMLTable> table(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
        // The range spans the whole story, so text around the table does not matter. Any result
        // other than 0 is shown as "no table".
        if (Utils<ITBTableUtils>()->ExtractTableFromClipboard(pasted.get(), RangeData(0, pasted->TotalLength()), *table) != 0)
            return "no table";
        std::string out;
        for (int32 row = 0; row < table->GetRowCount(); ++row) {
            if (row > 0) out += "/";
            // GetCell takes the column first and the row second, the reverse of GridAddress. An
            // empty cell still gets its comma: a row of "ab" and an empty cell reads "ab,".
            for (int32 column = 0; column < table->GetColCount(); ++column)
                out += (column > 0 ? "," : "") + table->GetCell(column, row).fText.GetUTF8String();
        }
        return out;
    }

    void TearDown() override
    {
        for (ITBRecord* record : fRecords) record->Release();
        for (ITBFieldDefinition* definition : fDefinitions) definition->Release();
        // The clipboard is emptied before the base class tears down, so no table is carried over
        // to the next test.
        Clipboard()->Clear();
        TableDocumentTest::TearDown();
    }

    // Both lists hold raw pointers with one reference each, taken in Record.
    std::vector<ITBRecord*> fRecords;
    std::vector<ITBFieldDefinition*> fDefinitions;
};

}  // namespace

TEST_F(TBTableClipboardTest, SelectedRecordsBecomeATableOfPlainValuesInPlaceOfTheScrapRange)
{
    const std::string document = DocumentDumper::Dump(fDocument);
    InterfacePtr<ITextModel> scrap = BeginCopy("old");
    auto root = Root();
    ITBProductGroupWrapper* group = Group(root.get());
    Product(group, "Lamp", "9.00", true);
    Product(group, "Cushion", "26.00", true);
    Product(group, "Kettle", "12.50", true);
    // The range 0 to 3 is exactly the three characters of "old", so the table replaces the whole
    // text.
    const int32 result = Utils<ITBTableUtils>()->InsertTableInClipboard(scrap.get(), RangeData(0, 3), root.get());
    ASSERT_EQ(result, 0);
    ASSERT_EQ(Clipboard()->EndTextCopy(result == 0), kSuccess);
    EXPECT_EQ(Grid(), "Lamp,9.00/Cushion,26.00/Kettle,12.50");
    const std::string dump = DocumentDumper::Dump(Clipboard()->GetScrapDataBase());
    EXPECT_EQ(dump.find("old"), std::string::npos) << "the range's text is replaced\n" << dump;
    EXPECT_EQ(dump.find("field start"), std::string::npos) << "values only, no markers\n" << dump;
    // Three selected records give three rows with no header row for the field names, and the two
    // selected columns give two columns.
    EXPECT_NE(dump.find("rows 3 (header 0, footer 0) cols 2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("col 1 width 80"), std::string::npos) << dump;
    EXPECT_EQ(DocumentDumper::Dump(fDocument), document) << "the copy is the clipboard's, not the document's";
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
        InterfacePtr<ITextModel> scrap = BeginCopy();
        auto root = Root();
        ITBProductGroupWrapper* level = Group(root.get());
        if (c.fNested) level = Group(level);
        const char* names[] = {"A", "B", "C"};
        const char* prices[] = {"1", "2", "3"};
        // The length of fSelected also sets how many records are made: {true, false, true} makes
        // A, B and C with B unselected, which leaves "A,1/C,3".
        for (size_t i = 0; i < c.fSelected.size(); ++i) Product(level, names[i], prices[i], c.fSelected[i]);
        // This record is selected too, but it follows the nested group, so A is still the first
        // selected one. Only the children of A's parent are laid out, and the grid stays
        // "A,1/B,2".
        if (c.fNested) Product(root.get(), "Elsewhere", "9", true);
        ASSERT_EQ(Utils<ITBTableUtils>()->InsertTableInClipboard(scrap.get(), RangeData(0, 0), root.get()), 0) << c.fWhy;
        ASSERT_EQ(Clipboard()->EndTextCopy(kTrue), kSuccess);
        EXPECT_EQ(Grid(), c.fGrid) << c.fWhy;
    }

    // The last case above left "B,2" on the clipboard, and the closing check relies on it. A
    // change to the order of the cases has to change that check as well.
    InterfacePtr<ITextModel> scrap = BeginCopy("kept");
    auto none = Root();
    Product(Group(none.get()), "A", "1", false);
    const std::string before = DocumentDumper::DumpStory(::GetUIDRef(scrap.get()));
    EXPECT_EQ(Utils<ITBTableUtils>()->InsertTableInClipboard(scrap.get(), RangeData(0, 4), none.get()), 1);
    EXPECT_EQ(DocumentDumper::DumpStory(::GetUIDRef(scrap.get())), before) << "nothing selected changes nothing";
    // kFalse gives up the new story. The call still returns kSuccess, since giving up a copy is no
    // error.
    ASSERT_EQ(Clipboard()->EndTextCopy(kFalse), kSuccess);
    EXPECT_EQ(Grid(), "B,2") << "a failed copy leaves what the clipboard held";
}

TEST_F(TBTableClipboardTest, TheUserSeesTheRecordsInsertedAndMayStopTheCopy)
{
    const auto copy = [this](bool cancel) {
        // Without this the second run's text would also hold the events of the first.
        HeadlessUser::Get().ClearRecord();
        // The cancel has to be queued before the insert starts its progress bar. It is matched to
        // the title "Inserting fields", and its 2 comes back in the events as "cancelled 2".
        if (cancel) HeadlessUser::Get().QueueProgressCancel(PMString("Inserting fields"), 2);
        InterfacePtr<ITextModel> scrap = BeginCopy();
        auto root = Root();
        ITBProductGroupWrapper* group = Group(root.get());
        for (const char* name : {"A", "B", "C", "D"}) Product(group, name, "1", true);
        const int32 result = Utils<ITBTableUtils>()->InsertTableInClipboard(scrap.get(), RangeData(0, 0), root.get());
        // EXPECT is used because a gtest ASSERT returns without a value, which a lambda returning
        // a pair does not allow. A stopped insert returns 1, so false is passed here and the old
        // content stays.
        EXPECT_EQ(Clipboard()->EndTextCopy(result == 0), kSuccess);
        std::string steps;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress))
            steps += event.ToString() + "\n";
        return std::pair{result, steps};
    };
    const auto [done, shown] = copy(false);
    EXPECT_EQ(done, 0);
    // The upper bound 4 is the number of selected records.
    EXPECT_NE(shown.find("0..4 cancellable \"Inserting fields\""), std::string::npos) << shown;
    EXPECT_EQ(Grid(), "A,1/B,1/C,1/D,1");

    const auto [stopped, steps] = copy(true);
    EXPECT_EQ(stopped, 1) << "a stopped copy is no success\n" << steps;
    EXPECT_NE(steps.find("cancelled 2"), std::string::npos) << steps;
    EXPECT_EQ(Grid(), "A,1/B,1/C,1/D,1") << "the stopped copy leaves what the clipboard held";
}

TEST_F(TBTableClipboardTest, APastedRangeReadsItsTableWithoutAttributeCharacters)
{
    TBRefCountedPtr<ITBHTMLTable> html(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    // A marker that would be lost if a failed read cleared or refilled the table.
    html->GetCell(0, 0).fText = Str("kept");
    BeginCopy("text");
    ASSERT_EQ(Clipboard()->EndTextCopy(kTrue), kSuccess);
    InterfacePtr<ITextModel> pasted = Pasted();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(Utils<ITBTableUtils>()->ExtractTableFromClipboard(pasted.get(), RangeData(0, pasted->TotalLength()), *html), 1);
    EXPECT_EQ(html->GetCell(0, 0).fText.GetUTF8String(), "kept") << "no table: the HTML table is untouched";

    // A document's table copied with the text around it, then read from the clipboard.
    ASSERT_TRUE(TBTextUtils::InsertText(InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL).get(),
                                        boost::make_shared<WideString>(WideString(Str("before "))), 0));
    // Position 7 is just after the seven characters of "before ". The table has one row and two
    // columns.
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(fStoryRef, 7, 1, 2), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    // The three bytes are U+FEFF in UTF-8, which the read has to drop, giving "ab". The literal is
    // split because b is a hex digit and would otherwise be taken into the \xBF escape.
    TableCellTexts::Set(table.get(), GridAddress(0, 0), "a\xEF\xBB\xBF" "b");
    InterfacePtr<ITextModel> story(fStoryRef, IID_ITEXTMODEL);
    // The minus 1 leaves the story's final carriage return out of the copied range.
    ASSERT_EQ(Clipboard()->CopyText(fStoryRef, 0, story->GetPrimaryStoryThreadSpan() - 1), kSuccess);
    EXPECT_EQ(Grid(), "ab,");

    TBRefCountedPtr<ITBHTMLTable> read(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    // This overload reads the document's table straight from its model, with no clipboard in
    // between, and has to drop the same character.
    EXPECT_EQ(Utils<ITBTableUtils>()->ExtractTableFromClipboard(table.get(), *read), 0);
    EXPECT_EQ(read->GetCell(0, 0).fText.GetUTF8String(), "ab");
    EXPECT_EQ(read->GetCell(1, 0).fText.GetUTF8String(), "");

    // The tag has to open the label: a single leading space is enough for the table not to count
    // as a matrix table.
    for (const auto& [label, matrix] : {std::pair{"<matrixtable a=1", true}, std::pair{" <matrixtable", false},
                                        std::pair{"<tbscript/>", false}}) {
        // The text comes before its key, so each pass overwrites what is stored under "label".
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str(label), Str("label")), kSuccess);
        EXPECT_EQ(Utils<ITBTableUtils>()->IsMatrixTable(table.get()) != kFalse, matrix) << label;
    }
}
