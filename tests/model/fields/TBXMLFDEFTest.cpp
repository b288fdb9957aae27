// Field definitions files: saving a project's definitions, applying a file to a project
// (Merge) and applying a list read from a saved view (Merge3).

#include "DefinitionListFixture.h"

#include "ITBField.h"
#include "ITBProjectUtils.h"
#include "TBError.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBXMLClassMapper.h"
#include "TBXMLFDEF.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/ObjectModel.h"

#include <fstream>
#include <sstream>

namespace {

using XMLFDEFStrings = std::vector<std::string>;

// A path that cannot be opened reads as an empty string, since inserting the buffer of a closed
// stream adds no characters. Two equal results therefore do not prove that the file exists.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A definition whose XML form cannot be written.
class UnwritableDefinition : public TBFieldDefinition {
public:
    // Throws before anything of this definition is written, whatever mapper it gets. The save's
    // error path is reached without a damaged disk or file, and the text thrown here is the one
    // the failing save is expected to show.
    void ReadWriteXML(ITBXMLClassMapper*) override
    {
        throw TBXMLClassMapper::RuleViolationException(PMString("Mandatory attribute 'name' not found"));
    }
};

// The tests work on one open project: fProject and fList come from the base fixture, fRecords is
// added here. Lists that stand for a file or a view are separate objects, so a change in them
// reaches the project through a merge or a load.
class TBXMLFDEFTest : public DefinitionListFixture {
protected:
    void SetUp() override
    {
        DefinitionListFixture::SetUp();
        OpenProject();
        // The record list is an interface of the project object, so the project must be open
        // before it is asked for.
        fRecords = InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST);
        ASSERT_TRUE(fRecords);
    }
    void TearDown() override
    {
        // Lets go of the record list before the base fixture tears down, so that no reference into
        // the project outlives that step.
        fRecords = InterfacePtr<ITBRecordList>();
        DefinitionListFixture::TearDown();
    }

    // Products with the plain fields Name and Price (the key) and one record.
    void MakeProducts()
    {
        Add("Name");
        ITBFieldDefinition* price = Add("Price");
        price->SetKeyField(kTrue);
        // Position 5 differs from the index of Price in the list, which is 1. A merge that
        // replaced the position would therefore show.
        price->SetLogicalPosition(5);
        auto* record = new TBRecord("1");
        for (const char* name : {"Name", "Price"}) {
            ITBField* field = Utils<ITBClassFactory>()->NewField();
            field->SetName(name);
            // The lookup needs the definitions in the list already, which is why both are added
            // before the record is built.
            field->SetFieldDefinition(fList->GetByName(name));
            // Each field holds its own name as content. UPPER(Name) therefore yields "NAME" and
            // LOWER(Name) yields "name", the values the tests look for.
            field->SetContent_Raw(name);
            record->AddField(field);
        }
        dynamic_cast<TBProject*>(fProject.get())->AddRecord(record);
    }

    // A custom field of the project, with its field in every record.
    void AddCustom(const char* name, const char* content)
    {
        // The project adds a copy of the definition, so this scope holds the original.
        TBRefCountedPtr<ITBFieldDefinition> definition(NewDefinition(name, content), kTrue);
        // Tests that read a custom field's content call CustomFieldsAddedOrRemoved after the last
        // field is added, or go through a merge or load that computes the fields.
        fProject->AddCustomField(definition.get(), fList.get(), fRecords.get());
    }

    // A list of its own, as a file or a saved view would bring it.
    InterfacePtr<ITBFieldDefinitionList> NewList()
    {
        // The interface ID asked for and the type cast to must name the same interface, as the
        // cast itself checks nothing.
        return InterfacePtr<ITBFieldDefinitionList>(
            static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    }

    // A failed save is recorded as a test failure, but the path is still returned and the test
    // goes on. Calls that use the default name write over the same file in the sandbox; a test
    // that needs two files must name them.
    IDFile SaveList(ITBFieldDefinitionList* list, const char* name = "fields.xml")
    {
        IDFile file(fSandbox / name);
        EXPECT_TRUE(TBXMLFDEF::SaveAs(file, list));
        return file;
    }

    // Holds the alerts recorded since the last ClearRecord. A test that expects a second refusal
    // either clears in between or counts on the steps before it having shown none.
    std::vector<UserEvent> Alerts() const { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }

    std::filesystem::path FieldsFile() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile saved;
        // The file is found by project name, so this works as long as the fixture's project is
        // stored as "Products".
        manager->GetPathToFile("Products", ITBProjectManager::eFieldsFile, nullptr, &saved);
        return saved.GetPath();
    }

    // The stored project read anew from its files into a project object of its own.
    InterfacePtr<ITBProject> Reloaded() const
    {
        InterfacePtr<ITBProject> other(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
        auto* project = dynamic_cast<TBProject*>(other.get());
        // The name must be set before loading, because the new object has no other link to the
        // stored project. Nothing is taken from fProject, so a change that was made in memory but
        // not saved is missing from the result.
        project->SetProjectName(PMString("Products"));
        try {
            project->_LoadAll(TBProject::eFieldDefinitions | TBProject::eRecords);
        } catch (const TBError& error) {
            // The failure is recorded and the object is returned as far as it was loaded, so the
            // checks of the caller still run.
            ADD_FAILURE() << "the project does not reload: " << error.GetErrorText().GetUTF8String();
        }
        return other;
    }

    // The formatted content of the first record's Label.
    static std::string LabelOf(ITBProject* project)
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        // A project without records and a record without a Label field both give "(none)", so a
        // comparison fails with a readable value instead of following a null pointer.
        ITBField* label = records->Length() ? records->GetAt(0)->GetFieldByName("Label") : nullptr;
        return label ? label->GetFormattedContent().GetUTF8String() : std::string("(none)");
    }

    // A file of the older binary form: its version, then each entry's version, name and
    // definition (of the given type).
    // `swapped` writes the other byte order; `kind` is every entry's kind; `count` (when not
    // negative) is the number of entries the file claims.
    static std::string OlderBinaryForm(
        const std::vector<std::pair<const char*, ITBFieldDefinition::eFieldType>>& entries, bool swapped = false,
        int16 kind = 1, int32 claimed = -1)
    {
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        // Must come before the first transfer, so that the version and the count are swapped along
        // with the entries.
        if (swapped) out->SetSwapping(kTrue);
        int16 version = 1;
        // With the default of -1 the count is the true one, so two entries write 2. Zero counts as
        // a claim too. A claim of 0x7FFFFFFF with one entry writes 2147483647 followed by the
        // bytes of that one entry.
        int32 count = claimed >= 0 ? claimed : static_cast<int32>(entries.size());
        out->XferInt16(version);
        out->XferInt32(count);
        for (const auto& [name, type] : entries) {
            int16 entry = kind;
            // The kind stands before each entry's name. A value of 2 here makes the entry one of a
            // later kind, while its other bytes keep the usual form.
            out->XferInt16(entry);
            PMString text(name);
            text.ReadWrite(out.get());
            TBRefCountedPtr<ITBFieldDefinition> definition(NewDefinition(name), kTrue);
            // The type must be set before the definition is written, or the bytes would carry the
            // type a new definition starts with.
            definition->SetType(type);
            definition->ReadWrite(out.get());
        }
        const auto& bytes = out->GetBytes();
        return std::string(bytes.begin(), bytes.end());
    }

    // Taken in SetUp and released in TearDown; the tests use it to see which fields the records
    // hold after a merge.
    InterfacePtr<ITBRecordList> fRecords;
};

// Covers the three cases of an entry: a namesake that is updated, a namesake of the other sort
// (custom against plain) that is left alone, and a custom field the project lacks.
TEST_F(TBXMLFDEFTest, MergeUpdatesNamesakesAndAddsMissingCustomFields)
{
    MakeProducts();
    // Added to the list after the record was built, so the record has no field for Total.
    Add("Total", "", false);
    InterfacePtr<ITBFieldDefinitionList> file = NewList();
    // Spelled unlike the project's "Price", so the match has to ignore case.
    ITBFieldDefinition* price = NewDefinition("PRICE");
    price->SetType(ITBFieldDefinition::kNumeric);
    file->Append(price);
    file->Append(NewDefinition("Total", "FIELDSTR(Name)"));  // custom: the project's Total is plain
    ITBFieldDefinition* extra = NewDefinition("Label", "UPPER(Name)");
    extra->SetKeyField(kTrue);
    file->Append(extra);

    int32 count = 0;
    // Starts as true, so the check below shows that Merge sets the flag itself on success.
    bool16 alerted = kTrue;
    ASSERT_TRUE(TBXMLFDEF::Merge(SaveList(file.get()), fProject.get(), fList.get(), count, alerted));
    EXPECT_FALSE(alerted);
    // Price is updated and Label added, which makes 2. Total is not counted, as a custom entry
    // does not take over a plain field.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ListNames(), (XMLFDEFStrings{"Name", "Price", "Total", "Label"}));
    const ITBFieldDefinition* updated = fList->GetByName("Price");
    EXPECT_EQ(updated->GetType(), ITBFieldDefinition::kNumeric);
    // Of the namesake the type comes from the file, while spelling, key and position stay the
    // project's own.
    EXPECT_EQ(updated->GetName(), PMString("Price"));
    EXPECT_TRUE(updated->IsKeyField());
    EXPECT_EQ(updated->GetLogicalPosition(), 5);
    EXPECT_FALSE(fList->GetByName("Total")->IsCustomField());
    // The file marks Label as key, but the added field loses that mark and Price remains the key.
    EXPECT_FALSE(fList->GetByName("Label")->IsKeyField());

    ITBRecord* record = fRecords->GetAt(0);
    // Name and Price from the start plus the new Label make 3. The added definition has to reach
    // the existing records, not just the list.
    ASSERT_EQ(record->GetNumberOfFields(), 3);
    EXPECT_EQ(record->GetFieldByIndex(2)->GetFieldDefinition(), fList->GetByName("Label"));
}

TEST_F(TBXMLFDEFTest, SavingAndMergingTheSameListChangesNothing)
{
    MakeProducts();
    Add("Label", "UPPER(Name)");
    const IDFile file = SaveList(fList.get());
    const std::string text = ReadText(file.GetPath());
    // Searched without the closing bracket, so attributes of the root element do not matter.
    EXPECT_NE(text.find("<tabrova"), std::string::npos);
    EXPECT_NE(text.find("<fielddefinitions>"), std::string::npos) << text;

    int32 count = 0;
    bool16 alerted = kFalse;
    ASSERT_TRUE(TBXMLFDEF::Merge(file, fProject.get(), fList.get(), count, alerted));
    // The count covers matched definitions, not changed ones: all three find themselves in the
    // file.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ListNames(), (XMLFDEFStrings{"Name", "Price", "Label"}));
}

TEST_F(TBXMLFDEFTest, SavingACopyLeavesTheProjectsUnsavedChangesToSave)
{
    MakeProducts();
    // Clears what building the products left behind, so that the dirty state checked next comes
    // from the type change.
    fList->SetDirty(kFalse, kTrue);
    fList->GetByName("Price")->SetType(ITBFieldDefinition::kNumeric);
    ASSERT_TRUE(fList->GetDirty());

    SaveList(fList.get(), "copy.xml");
    EXPECT_TRUE(fList->GetDirty()) << "the project's own configuration is still behind";

    PMString message;
    ASSERT_EQ(fProject->Save(4, message, kFalse), kSuccess);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile saved;
    manager->GetPathToFile("Products", ITBProjectManager::eFieldsFile, nullptr, &saved);
    // The type is stored as a word in the project's own file, which shows that the pending change
    // was still written after the copy had been saved elsewhere.
    EXPECT_NE(ReadText(saved.GetPath()).find("numeric"), std::string::npos);
    EXPECT_FALSE(fList->GetDirty());

    SaveList(fList.get(), "copy.xml");
    EXPECT_FALSE(fList->GetDirty()) << "a clean list stays clean";
}

TEST_F(TBXMLFDEFTest, MergeFailures)
{
    MakeProducts();
    // Both results start with values that a refused merge must replace: the count goes back to 0
    // and the flag to false, even when there is no file to read.
    int32 count = 5;
    bool16 alerted = kTrue;
    EXPECT_FALSE(TBXMLFDEF::Merge(IDFile(fSandbox / "missing.xml"), fProject.get(), fList.get(), count, alerted));
    EXPECT_EQ(count, 0);
    // A missing file is refused without an alert. The flag tells the caller whether the user has
    // already been told.
    EXPECT_FALSE(alerted);
    EXPECT_TRUE(Alerts().empty());

    const std::filesystem::path wrong = fSandbox / "wrong.xml";
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before Merge reads it. The XML is well formed and lacks just the mandatory node.
    std::ofstream(wrong) << "<tabrova major=\"17\"><other/></tabrova>";
    EXPECT_FALSE(TBXMLFDEF::Merge(IDFile(wrong), fProject.get(), fList.get(), count, alerted));
    EXPECT_TRUE(alerted);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].fText.GetUTF8String().find("Mandatory node <fielddefinitions> is missing."),
              std::string::npos)
        << Alerts()[0].fText.GetUTF8String();
    EXPECT_EQ(ListNames(), (XMLFDEFStrings{"Name", "Price"}));

    // Without this the alert of the previous file would be counted again below.
    HeadlessUser::Get().ClearRecord();
    const std::filesystem::path broken = fSandbox / "broken.xml";
    std::ofstream(broken) << "<tabrova><fielddefinitions>";
    EXPECT_FALSE(TBXMLFDEF::Merge(IDFile(broken), fProject.get(), fList.get(), count, alerted));
    EXPECT_TRUE(alerted);
    EXPECT_EQ(Alerts().size(), 1u) << "the parser's message";
}

TEST_F(TBXMLFDEFTest, ASaveThatFailsReportsFailureAndKeepsTheEarlierFile)
{
    MakeProducts();
    const IDFile file = SaveList(fList.get());
    const std::string before = ReadText(file.GetPath());

    InterfacePtr<ITBFieldDefinitionList> broken = NewList();
    // A writable definition comes first, so the save has already got through one entry when the
    // second one throws.
    broken->Append(NewDefinition("Fine"));
    broken->Append(new UnwritableDefinition);
    EXPECT_FALSE(TBXMLFDEF::SaveAs(file, broken.get()));
    EXPECT_EQ(ReadText(file.GetPath()), before);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].fText, PMString("Mandatory attribute 'name' not found"));

    // Here the folder itself is missing, so the save fails at the target and not in a definition.
    const IDFile unreachable(fSandbox / "no such folder" / "fields.xml");
    EXPECT_FALSE(TBXMLFDEF::SaveAs(unreachable, fList.get()));
    EXPECT_FALSE(std::filesystem::exists(unreachable.GetPath()));
    // The trailing dot in the searched name skips fields.xml itself and finds files named after it
    // with a further suffix, such as a partly written one.
    for (const auto& entry : std::filesystem::directory_iterator(fSandbox))
        EXPECT_EQ(entry.path().filename().string().find("fields.xml."), std::string::npos) << "left behind";
}

// Saving over a file replaces its content, not what the user made of the file: a private
// file stays private, a link keeps standing for the file it names.
TEST_F(TBXMLFDEFTest, SavingOverAFileKeepsItsPermissionsAndLinks)
{
    namespace fs = std::filesystem;
    MakeProducts();
    const IDFile privateFile = SaveList(fList.get(), "private.xml");
    fs::permissions(privateFile.GetPath(), fs::perms::owner_read | fs::perms::owner_write);
    // The second save meets a file with narrowed permissions; one that put a new file in its place
    // with default permissions would fail the check below.
    SaveList(fList.get(), "private.xml");
    EXPECT_EQ(fs::status(privateFile.GetPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directories(fSandbox / "Shared");
    std::ofstream(fSandbox / "Shared/fields.xml") << "old";
    fs::create_symlink(fSandbox / "Shared/fields.xml", fSandbox / "linked.xml");
    SaveList(fList.get(), "linked.xml");
    EXPECT_TRUE(fs::is_symlink(fSandbox / "linked.xml"));
    // The same list was saved to both files, so equal text shows that the save went through the
    // link and replaced "old".
    EXPECT_EQ(ReadText(fSandbox / "Shared/fields.xml"), ReadText(privateFile.GetPath()));
}

TEST_F(TBXMLFDEFTest, Merge3AddsAndRemovesCustomFieldsAndSaves)
{
    MakeProducts();
    AddCustom("A", "UPPER(Name)");
    AddCustom("C", "LOWER(Name)");
    // Starts clean, so a list that is clean after the merge has not merely kept an earlier state:
    // the merge changed it and then saved it.
    fList->SetDirty(kFalse, kTrue);
    InterfacePtr<ITBFieldDefinitionList> view = NewList();
    // The view matches A under another spelling, brings B and leaves out C. It also leaves out
    // Name and Price, which stay because plain fields are not removed.
    view->Append(NewDefinition("a", "LOWER(Name)"));
    view->Append(NewDefinition("B", "FIELDSTR(Price)"));

    int32 count = 0;
    ASSERT_TRUE(TBXMLFDEF::Merge3(fProject.get(), view.get(), count));
    EXPECT_EQ(count, 3) << "A updated, B added, C removed";
    EXPECT_EQ(ListNames(), (XMLFDEFStrings{"Name", "Price", "a", "B"})) << "Merge3 takes the view's spelling";
    EXPECT_EQ(fRecords->GetAt(0)->GetNumberOfFields(), 4);
    // Index 2 follows Name and Price and is the former A. Its program changed from UPPER to LOWER,
    // so the content "Name" must now show as "name".
    EXPECT_EQ(fRecords->GetAt(0)->GetFieldByIndex(2)->GetFormattedContent(), PMString("name"))
        << "the changed project computed its custom fields again";

    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile saved;
    manager->GetPathToFile("Products", ITBProjectManager::eFieldsFile, nullptr, &saved);
    EXPECT_TRUE(std::filesystem::exists(saved.GetPath())) << "the changed definitions were saved";
    EXPECT_FALSE(fList->GetDirty());
}

TEST_F(TBXMLFDEFTest, Merge3WithoutTheProjectsCustomFieldsRemovesThemAll)
{
    MakeProducts();
    AddCustom("X", "UPPER(Name)");
    AddCustom("Y", "UPPER(Name)");
    // Three custom fields stand next to each other. A removal loop that stepped on after each
    // deletion would skip the middle one and leave it in the list.
    AddCustom("Z", "UPPER(Name)");
    InterfacePtr<ITBFieldDefinitionList> view = NewList();
    view->Append(NewDefinition("Name"));
    int32 count = 0;
    ASSERT_TRUE(TBXMLFDEF::Merge3(fProject.get(), view.get(), count));
    // One match for Name and three removals make 4. Price is absent from the view but stays, and
    // is not counted.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ListNames(), (XMLFDEFStrings{"Name", "Price"}));
    EXPECT_EQ(fRecords->GetAt(0)->GetNumberOfFields(), 2);
}

TEST_F(TBXMLFDEFTest, CustomFieldsCaughtInACycleShowTheCycle)
{
    MakeProducts();
    AddCustom("A", "FIELDSTR(B)");
    AddCustom("B", "LOWER(A)");
    AddCustom("C", "UPPER(Name)");
    // A names B before B exists, so the fields are computed once all three definitions are in
    // place.
    fProject->CustomFieldsAddedOrRemoved();
    ITBRecord* record = fRecords->GetAt(0);
    const ITBField* a = record->GetFieldByName("A");
    EXPECT_TRUE(a->IsErroneous());
    // The chain for A begins with the field its program names, B, and goes round until A appears a
    // second time. The chain for B is the same with the names exchanged.
    EXPECT_EQ(a->GetContent(), PMString("Circular dependency: B > A > B > A"));
    EXPECT_EQ(record->GetFieldByName("B")->GetContent(), PMString("Circular dependency: A > B > A > B"));
    // C stands outside the cycle and must still be computed, so the error stays with the fields
    // that depend on each other.
    EXPECT_FALSE(record->GetFieldByName("C")->IsErroneous());
    EXPECT_EQ(record->GetFieldByName("C")->GetFormattedContent(), PMString("NAME"));
}

// Loading a definitions file changes what the records show: they are built again, and the
// project is saved, so that it opens again as the file made it.
TEST_F(TBXMLFDEFTest, LoadingADefinitionsFileRebuildsTheRecordsAndSavesTheProject)
{
    MakeProducts();
    AddCustom("Label", "UPPER(Name)");
    fProject->CustomFieldsAddedOrRemoved();
    ASSERT_EQ(LabelOf(fProject), "NAME");
    InterfacePtr<ITBFieldDefinitionList> edited = NewList();
    // Edits go to a copy. Changed in fList directly, the project would show the new settings
    // without any file being loaded.
    edited->Clone(fList.get());
    edited->GetByName("Price")->SetType(ITBFieldDefinition::kNumeric);
    edited->GetByName("Label")->SetCustomFieldContent(PMString("LOWER(Name)"));
    const IDFile file = SaveList(edited.get(), "edited.xml");

    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    int32 count = 0;
    ASSERT_TRUE(utils->LoadFieldDefinitions(file, count));
    // Name, Price and Label each match, so Name counts although nothing in it changed.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(LabelOf(fProject), "name") << "the records show the file's program";
    EXPECT_FALSE(fList->GetDirty()) << "saved";

    // Reads the stored files again, which tells a saved change from one that exists in memory
    // alone.
    InterfacePtr<ITBProject> reloaded = Reloaded();
    InterfacePtr<ITBFieldDefinitionList> definitions(reloaded, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(definitions->GetByName("Price")->GetType(), ITBFieldDefinition::kNumeric);
    EXPECT_EQ(definitions->GetByName("Label")->GetCustomFieldContent(), PMString("LOWER(Name)"));
    EXPECT_EQ(LabelOf(reloaded), "name");

    // A file that cannot be read changes nothing and says so once.
    const std::string saved = ReadText(FieldsFile());
    const std::filesystem::path wrong = fSandbox / "wrong.xml";
    std::ofstream(wrong) << "not xml";
    EXPECT_FALSE(utils->LoadFieldDefinitions(IDFile(wrong), count));
    // The record was not cleared before this, so a single alert also means that the successful
    // load above showed none.
    EXPECT_EQ(Alerts().size(), 1u) << "one alert, the parser's or the loader's";
    EXPECT_EQ(ReadText(FieldsFile()), saved);
}

// Two namesakes and a custom field the project lacks: the count holds all three, and every
// record computes the new field.
TEST_F(TBXMLFDEFTest, AFileWithTwoMatchesAndANewCustomFieldTakesOverThree)
{
    MakeProducts();
    InterfacePtr<ITBFieldDefinitionList> file = NewList();
    file->Clone(fList.get());
    file->Append(NewDefinition("Label", "UPPER(Name)"));
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    int32 count = 0;
    ASSERT_TRUE(utils->LoadFieldDefinitions(SaveList(file.get()), count));
    // The clone brings Name and Price as matches and Label is the addition: 2 + 1 = 3.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ListNames(), (XMLFDEFStrings{"Name", "Price", "Label"}));
    EXPECT_EQ(LabelOf(fProject), "NAME");
}

// The older binary form: its entries change the settings of the project's namesakes, which
// keep their places and keys; a file cut short is refused whole before anything changed.
// Written in the other byte order the file loads alike; an entry of a later kind, or a count
// the bytes cannot hold, is refused whole with the user told.
TEST_F(TBXMLFDEFTest, TheOlderBinaryFormLoadsInEitherByteOrderAndRefusesLaterKindsAndFalseCounts)
{
    MakeProducts();
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    const std::filesystem::path path = fSandbox / "old.fdef";
    int32 count = 0;
    // Written in swapped byte order, so the load has to recognise the order before it can make
    // sense of the count.
    std::ofstream(path, std::ios::binary) << OlderBinaryForm({{"PRICE", ITBFieldDefinition::kDateTime}}, true);
    ASSERT_TRUE(utils->LoadFieldDefinitions(IDFile(path), count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fList->GetByName("PRICE")->GetType(), ITBFieldDefinition::kDateTime);

    // The first file has an entry of kind 2; the second claims 2147483647 entries and holds one.
    // Both would set the type to numeric, so an entry applied in spite of the refusal shows
    // against the date type loaded before.
    for (const std::string& refused : {OlderBinaryForm({{"PRICE", ITBFieldDefinition::kNumeric}}, false, 2),
                                       OlderBinaryForm({{"PRICE", ITBFieldDefinition::kNumeric}}, false, 1,
                                                       0x7FFFFFFF)}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << refused;
        HeadlessUser::Get().ClearRecord();
        EXPECT_FALSE(utils->LoadFieldDefinitions(IDFile(path), count));
        EXPECT_EQ(Alerts().size(), 1u);
        EXPECT_EQ(fList->GetByName("PRICE")->GetType(), ITBFieldDefinition::kDateTime) << "unchanged";
    }
}

TEST_F(TBXMLFDEFTest, LoadingTheOlderBinaryFormSavesItsSettingsOrRefusesACutFileWhole)
{
    MakeProducts();
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    const std::string whole =
        OlderBinaryForm({{"PRICE", ITBFieldDefinition::kDateTime}, {"Unknown", ITBFieldDefinition::kNumeric}});
    const std::filesystem::path path = fSandbox / "old.fdef";
    std::ofstream(path, std::ios::binary) << whole;
    int32 count = 0;
    ASSERT_TRUE(utils->LoadFieldDefinitions(IDFile(path), count));
    // PRICE has a namesake and counts. Unknown has none and is not added, so the count is 1 and
    // the list keeps its length of 2.
    EXPECT_EQ(count, 1);
    InterfacePtr<ITBProject> reloaded = Reloaded();
    InterfacePtr<ITBFieldDefinitionList> definitions(reloaded, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_EQ(definitions->Length(), 2);
    const ITBFieldDefinition* price = definitions->GetByIndex(1);
    EXPECT_EQ(price->GetType(), ITBFieldDefinition::kDateTime);
    // Unlike the XML merge, which keeps the project's spelling, this form takes over the name as
    // the entry writes it.
    EXPECT_EQ(price->GetName(), PMString("PRICE")) << "the entry's spelling";
    EXPECT_TRUE(price->IsKeyField());
    EXPECT_EQ(fList->GetByIndex(1)->GetLogicalPosition(), 5) << "the project's definition keeps its place";

    const std::string saved = ReadText(FieldsFile());
    const std::string cut =
        OlderBinaryForm({{"Name", ITBFieldDefinition::kDateTime}, {"PRICE", ITBFieldDefinition::kNumeric}});
    // Three bytes less cut into the last definition, while the entry for Name is still complete. A
    // loader that applied entries as it read them would change Name before it met the end.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << cut.substr(0, cut.size() - 3);
    EXPECT_FALSE(utils->LoadFieldDefinitions(IDFile(path), count));
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(fList->GetByName("Name")->GetType(), ITBFieldDefinition::kAlpha) << "the first entry was not applied";
    EXPECT_EQ(fList->GetByName("PRICE")->GetType(), ITBFieldDefinition::kDateTime);
    // The project's file must be untouched as well, so a refused load does not save.
    EXPECT_EQ(ReadText(FieldsFile()), saved);
}

}  // namespace
