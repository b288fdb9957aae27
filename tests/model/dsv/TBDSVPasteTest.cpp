// Pasting the host clipboard into a panel's selected records: a copied table cell by cell
// over the selected records and columns, copied text into every selected field, key fields
// refused, numeric fields taking numbers only, and what is pasted saved at once once the user
// agreed to the count of changes. The single selected field of a combined row.

#include "DSVViewFixture.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "TBProjectProductField.h"
#include "TBProxyRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTextUtils.h"

#include "selection/IClipboardController.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

class DSVPasteTest : public DSVViewFixture {
protected:
    DSVPasteTest() : DSVViewFixture("dsvpaste") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DSVViewFixture::SetUp());
        MakeView({{"Key"}, {"Name"}, {"Price"}}, {{"1", "Mug", "3"}, {"2", "Cup", "4"}, {"3", "Jug", "5"}});
        KeyAndPositions();
        HeadlessUser::Get().ClearRecord();
    }
    void KeyAndPositions()
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        definitions->GetByIndex(0)->SetKeyField(kTrue);
        // Where each field stands in the records, as a data source's load numbers them.
        for (uint32 i = 0; i < 3; ++i) definitions->GetByIndex(i)->SetLogicalPosition(static_cast<int16>(i));
    }

    InterfacePtr<ITBDSVUtils> Utils_() const { return InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS); }
    InterfacePtr<IClipboardController> Clipboard() const
    {
        return InterfacePtr<IClipboardController>(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    }

    void Select(std::vector<int32> rows, std::vector<int32> columns)
    {
        InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
        table->SelectRow(-1, 0);
        for (size_t i = 0; i < rows.size(); ++i) table->SelectRow(rows[i], i ? 1 : 0);
        table->SetSelectedColumns(K2Vector<int32>(columns.begin(), columns.end()));
    }

    // A story of `text` (in a new document) with a table of `cells` (rows of texts) at `at`.
    UIDRef Story(const char* text, int32 at, const std::vector<std::vector<const char*>>& cells, UIDRef* made)
    {
        fBuilders.push_back(std::make_unique<DocumentBuilder>());
        DocumentBuilder& builder = fBuilders.back()->Pages(1).TextFrame(0, PMRect(36, 36, 400, 400), text);
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        const UIDRef story = builder.GetStory(0);
        if (cells.empty()) return story;
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(story, at, static_cast<int32>(cells.size()),
                                                                   static_cast<int32>(cells[0].size()));
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITextModel> texts(story, IID_ITEXTMODEL);
        EXPECT_TRUE(model && texts);
        for (int32 r = 0; r < static_cast<int32>(cells.size()); ++r) {
            for (int32 c = 0; c < static_cast<int32>(cells[r].size()); ++c) {
                int32 start = 0, length = 0;
                EXPECT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model.get(), start, length));
                TBTextUtils::InsertText(texts.get(), PMString(cells[r][c], PMString::kDontTranslateDuringCall), start);
            }
        }
        if (made) *made = table;
        return story;
    }

    // Each record's Key, Name and Price.
    std::string Contents() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::string out;
        for (int32 i = 0; i < records->Length(); ++i) {
            ITBRecord* record = records->GetAt(static_cast<uint32>(i));
            if (!out.empty()) out += " | ";
            for (const char* name : {"Key", "Name", "Price"})
                out += std::string(name == std::string("Key") ? "" : " ") +
                       record->GetFieldByName(name)->GetContent().GetUTF8String();
        }
        return out;
    }

    // Pastes, answering how often the panel redrew up to the next idle time.
    size_t Paste()
    {
        InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
        SubjectRecorder draws(subject, PMIID{0x53500});
        EXPECT_EQ(Utils_()->PasteSelection(), 0);
        fHost->RunIdle();
        return draws.Immediate().size();
    }

    static std::vector<UserEvent> Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }
    static std::string Question(int fields, int records)
    {
        return "The paste changes " + std::to_string(fields) + " field(s) in " + std::to_string(records) +
               " record(s) and saves them at once: it cannot be undone. Paste?";
    }
    // The texts of the alerts shown since the record was last cleared.
    static std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : Alerts()) texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
    void CopyTable(const std::vector<std::vector<const char*>>& cells)
    {
        UIDRef table;
        Story("", 0, cells, &table);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        ASSERT_EQ(Clipboard()->CopyTable(table, model->GetTotalArea()), kSuccess);
    }
    // Every file of the sandbox with its bytes: what a save would have changed.
    std::string StoredFiles() const
    {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all += entry.path().string() + "\n" +
                   std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
        }
        return all;
    }

    std::vector<std::unique_ptr<DocumentBuilder>> fBuilders;
};

TEST_F(DSVPasteTest, PastingNeedsSelectedRowsAndColumns)
{
    EXPECT_FALSE(Utils_()->CanPaste());
    Select({0, 1}, {});
    EXPECT_FALSE(Utils_()->CanPaste()) << "rows without columns";
    Select({0}, {1});
    EXPECT_TRUE(Utils_()->CanPaste());
    EXPECT_EQ(Paste(), 0u) << "an empty clipboard pastes nothing";
    EXPECT_EQ(Contents(), "1 Mug 3 | 2 Cup 4 | 3 Jug 5");
}

// A copied table goes row by row onto the selected records (top down) and column by column
// onto the selected columns (left to right); records past its rows and cells past the
// selection are left alone. Copied as table cells or as text holding the table, alike.
TEST_F(DSVPasteTest, ACopiedTableFillsTheSelectedRecordsCellByCell)
{
    UIDRef table;
    const UIDRef story = Story("Before After", 7, {{"Bowl", "7.5", "x"}, {"Pan", "8"}}, &table);
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    struct Case {
        const char* fName;
        bool fAsTable;
    };
    for (const Case& c : {Case{"table cells", true}, Case{"text holding a table", false}}) {
        SCOPED_TRACE(c.fName);
        FillProject({{"Key"}, {"Name"}, {"Price"}}, {{"1", "Mug", "3"}, {"2", "Cup", "4"}, {"3", "Jug", "5"}});
        Start();
        ASSERT_EQ(c.fAsTable ? Clipboard()->CopyTable(table, GridArea(0, 0, 2, 2))
                             : Clipboard()->CopyText(story, 0, text->GetPrimaryStoryThreadSpan() - 1),
                  kSuccess);
        Select({0, 1, 2}, {1, 2});
        EXPECT_EQ(Paste(), 1u);
        EXPECT_EQ(Contents(), "1 Bowl 7.5 | 2 Pan 8 | 3 Jug 5");
    }
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{Question(4, 2), Question(4, 2)})) << "asked, then saved";
}

// Copied text without a table goes into every selected field, U+FEFF taken out; a key field
// keeps its content. When no field takes the text, nothing is redrawn or saved.
TEST_F(DSVPasteTest, CopiedTextFillsEverySelectedFieldButKeys)
{
    const UIDRef story = Story("", 0, {}, nullptr);
    TBTextUtils::InsertText(InterfacePtr<ITextModel>(story, IID_ITEXTMODEL).get(),
                            PMString(WideString(std::u16string_view(u"Ne\uFEFFw"))), 0);
    ASSERT_EQ(Clipboard()->CopyText(story, 0, 4), kSuccess);
    Select({0, 2}, {0, 1, 2});
    EXPECT_EQ(Paste(), 1u);
    EXPECT_EQ(Contents(), "1 New New | 2 Cup 4 | 3 New New");

    // The projects' home is a file: the save fails, and says so.
    std::ofstream(fSandbox / "blocked") << "x";
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "blocked")));
    Select({1}, {1});
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Paste(), 1u);
    ASSERT_EQ(Alerts().size(), 2u) << "the question and the save that failed";
    EXPECT_EQ(Alerts()[0].fText.GetUTF8String(), Question(1, 1));
    EXPECT_NE(Alerts()[1].fText.GetUTF8String().find("could not be written"), std::string::npos);

    HeadlessUser::Get().ClearRecord();
    Select({0, 1}, {0});
    EXPECT_EQ(Paste(), 0u) << "only the key is selected";
    EXPECT_EQ(Contents(), "1 New New | 2 New 4 | 3 New New");
    EXPECT_TRUE(Alerts().empty()) << "nothing to ask or save";
}

// The paste asks first, counting only the fields it changes (not a key, not a field that
// holds the pasted value already) and their records; "No" changes and saves nothing.
TEST_F(DSVPasteTest, APasteAsksFirstNamingTheCountOfFieldsAndRecordsItChanges)
{
    CopyTable({{"Mug", "9"}, {"Pan", "4"}, {"Jug", "5"}});
    Select({0, 1, 2}, {1, 2});
    const std::string stored = StoredFiles();
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(Paste(), 0u);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Question(2, 2)});
    EXPECT_EQ(Contents(), "1 Mug 3 | 2 Cup 4 | 3 Jug 5");
    EXPECT_EQ(StoredFiles(), stored) << "nothing saved";

    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(Paste(), 1u);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Question(2, 2)});
    EXPECT_EQ(Contents(), "1 Mug 9 | 2 Pan 4 | 3 Jug 5");

    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Paste(), 0u) << "the same paste again changes nothing";
    EXPECT_TRUE(Alerts().empty());
}

// A numeric field takes only what write-back takes: a pasted value that is no number stops
// the whole paste, naming the text and the field, before anything is asked or changed.
TEST_F(DSVPasteTest, APastedValueANumericFieldCannotTakeStopsThePasteWithNothingChanged)
{
    FillProject({{"Key"}, {"Name"}, {"Price", ITBFieldDefinition::kNumeric}},
                {{"1", "Mug", "3"}, {"2", "Cup", "4"}, {"3", "Jug", "5"}});
    KeyAndPositions();
    Start();
    const std::string stored = StoredFiles();
    for (const char* bad : {"N/A", "1e3", "ten"}) {
        SCOPED_TRACE(bad);
        HeadlessUser::Get().ClearRecord();
        CopyTable({{"Bowl", "7.5"}, {"Pan", bad}});
        Select({0, 1}, {1, 2});
        EXPECT_EQ(Paste(), 0u);
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{std::string("The text \"") + bad +
                                                         "\" pasted into the numeric field \"Price\" is not a "
                                                         "number: nothing was pasted."});
        EXPECT_EQ(Contents(), "1 Mug 3 | 2 Cup 4 | 3 Jug 5");
        EXPECT_EQ(StoredFiles(), stored);
    }
    HeadlessUser::Get().ClearRecord();
    CopyTable({{"Bowl", "7.5"}, {"Pan", "-8"}});
    EXPECT_EQ(Paste(), 1u);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Question(4, 2)});
    EXPECT_EQ(Contents(), "1 Bowl 7.5 | 2 Pan -8 | 3 Jug 5");
}

// A combined row's field is held by the source record it came from: that record is the
// single selected field's record, the field the row shows.
TEST_F(DSVPasteTest, TheSingleSelectedFieldOfACombinedRowIsOfItsSourceRecord)
{
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    TBRefCountedPtr<ITBRecord> source(records->GetAt(1), kTrue);
    TBRefCountedPtr<ITBRecord> row(new TBProxyRecord, kTrue);
    for (int16 f = 0; f < source->GetNumberOfFields(); ++f) row->AddProxyField(source.get(), source->GetFieldByIndex(f));
    row->SetUniqueIdentifier(source->GetUniqueIdentifier());
    records->EmptyList();
    records->Append(row.get());
    Start();

    TBProjectProductField selected;
    Select({0}, {1});
    ASSERT_TRUE(Utils_()->GetSingleSelectedField(selected));
    EXPECT_EQ(selected.GetProduct(), source.get());
    EXPECT_EQ(selected.GetField(), source->GetFieldByName("Name"));
    Select({0}, {1, 2});
    EXPECT_FALSE(Utils_()->GetSingleSelectedField(selected)) << "two columns";
}

// The custom fields are computed again after a paste that set a field, and only then: a
// stale custom value stays through a paste nothing took.
TEST_F(DSVPasteTest, CustomFieldsAreComputedAgainOnlyWhenAFieldTookThePaste)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    custom->Clone(definitions->GetByName(PMString("Name")));
    custom->SetName(PMString("Label"));
    custom->SetIsCustomField(kTrue);
    custom->SetCustomFieldContent(PMString("FIELDSTR(Name)"));
    custom->SetCustomFieldUpdateType(ITBFieldDefinition::kCustomFieldAutoUpdate);
    ASSERT_EQ(fProject->AddCustomField(custom.get(), definitions.get(), records.get()), 0);
    ITBField* label = records->GetAt(0)->GetFieldByName("Label");
    ASSERT_TRUE(label);
    const auto stale = [&] { label->SetContent_Raw(PMString("stale")); };

    const UIDRef story = Story("Bowl", 0, {}, nullptr);
    ASSERT_EQ(Clipboard()->CopyText(story, 0, 4), kSuccess);
    stale();
    Select({0}, {0});
    Paste();
    EXPECT_EQ(label->GetContent().GetUTF8String(), "stale") << "the key took nothing";
    Select({0}, {1});
    Paste();
    EXPECT_EQ(label->GetContent().GetUTF8String(), "Bowl");
}

}  // namespace
