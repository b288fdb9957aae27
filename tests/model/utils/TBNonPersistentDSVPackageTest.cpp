// Scratch data source views rebuilt from the view package kept with a page item, and the
// record sets that populate them.

#include "ModelHostTest.h"

#include "ITBDSV.h"
#include "ITBDSVBlackBox.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordSet.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBDSVSortOptions.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBTableController.h"
#include "ITBUtils.h"
#include "TBDSVBlackBox.h"
#include "TBError.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "../project/TBTestProjects.h"
#include "TBRecord.h"
#include "TBRecordSets.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

// Three products of the data source "Products": key, name, colour.
class NonPersistentDSVPackageTest : public ModelHostTest {
protected:
    NonPersistentDSVPackageTest() : ModelHostTest("npdsv") {}

    // Definitions are added before records because the fields of a record look their definition up
    // by index. The document comes last and only supplies the page item that packages are stored
    // on.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products"), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ASSERT_TRUE(definitions && records);
        // The order fixes the indexes used later: Key is 0, Name 1 and Colour 2, and each row
        // below lists its values in the same order.
        for (const char* name : {"Key", "Name", "Colour"}) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(name);
            definitions->Append(definition);
        }
        // "Red" and "red" differ only in case, which lets the tests tell an exact comparison from
        // one that ignores case.
        const std::vector<std::vector<const char*>> rows{
            {"P1", "Chair", "Red"}, {"P2", "Table", "red"}, {"P3", "Lamp", "Blue"}};
        for (const auto& row : rows) {
            auto* record = new TBRecord;
            record->SetUniqueIdentifier(row[0]);
            for (int32 i = 0; i < 3; ++i) {
                auto* field = new TBField;
                field->SetFieldDefinition(definitions->GetByIndex(i));
                field->SetContent_Raw(row[i]);
                record->AddField(field);
            }
            records->Append(record);
        }
        DocumentBuilder builder;
        ASSERT_NE(builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Rule").Build(), UIDRef::gNull);
        fItem = builder.GetFrame(0);
    }

    // Releases the project before the base class tears down; left alone, the member would hold its
    // reference until the fixture is destroyed, after that teardown.
    void TearDown() override
    {
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    // A view of the project sorted by name descending and grouped by colour, packaged onto
    // the item.
    void PackageSortedView()
    {
        // kTBSilentErr serves as the starting value; the tests compare against it later to see
        // that a successful call left the error alone.
        TBError error(kTBSilentErr);
        InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, error));
        ASSERT_TRUE(view);
        InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
        InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
        ASSERT_TRUE(sort && group);
        ITBDSVSortOptions::SortCriteria byName;
        byName.fIndex = 1;
        byName.fName = "Name";
        byName.fAscending = kFalse;
        sort->SetCriteriaList({byName});
        ITBDSVGroupOptions::GroupCriteria byColour;
        byColour.fField = "Colour";
        byColour.fDisplay = "Colour";
        // The level is restricted to the value "Red", which later drops a record whose colour is
        // written "red".
        byColour.fHasMatchValue = kTrue;
        byColour.fMatchValue = "Red";
        group->SetCriteriaList({byColour});
        // The first test reads this back as false from a loaded view, so true here shows that
        // loading does not carry the setting over.
        group->SetHideSingleEmptyGroups(kTrue);

        InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
        ASSERT_TRUE(package);
        PMString text("left over");
        ASSERT_EQ(package->Package(fItem, text), kSuccess);
        EXPECT_TRUE(text.empty());
    }

    // Stores a hand-made package: the data source name, then `xml`.
    void StorePackage(const char* dataSource, const std::string& xml)
    {
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        WideString name(dataSource);
        name.ReadWrite(stream.get());
        std::vector<uint8> bytes = stream->GetBytes();
        // The XML follows the name's bytes directly, with no separator or terminator, so an empty
        // string gives a package that ends after the name.
        bytes.insert(bytes.end(), xml.begin(), xml.end());
        Utils<IBlackBoxCommands> commands;
        ASSERT_EQ(commands->AddEntry(fItem, kTBPluginID.Get(), bytes), kSuccess);
    }

    // Record sets stored on a page item of their own.
    InterfacePtr<ITBRecordSetsPersistData> RecordSetsOnAnItem(const TBRecordSets& sets)
    {
        // Builds a separate document, so storing the sets does not touch fItem. The result is null
        // when the frame lacks the interface.
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Sets").Build();
        InterfacePtr<ITBRecordSetsPersistData> data(builder.GetFrame(0), IID_ITBRECORDSETSPERSISTDATA);
        if (data) data->SetRecordSetsData(&sets);
        return data;
    }

    // Answers the identifiers of the records the view shows, sorted as text and with duplicates
    // kept, so two records sharing P2 come out as P2, P2. A view without the utilities interface
    // gives a marker that matches no expected key.
    static Keys PopulatedKeys(IPMUnknown* view)
    {
        Keys keys;
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (!utils) return {"<no view>"};
        TBRefCountedList<ITBRecord> records;
        utils->GetRecords(records);
        for (int32 i = 0; i < records.Length(); ++i)
            keys.push_back(records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier().GetUTF8String());
        // Which records the sets select; the order is the view's sort's.
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Keeps the column order and marks hidden columns in the text, so one comparison covers names,
    // order and visibility.
    static Keys ColumnNames(IPMUnknown* view)
    {
        Keys names;
        InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
        if (!columns) return {"<no columns>"};
        for (int32 i = 0; i < columns->Length(); ++i) {
            const ITBDSVFieldView* column = columns->GetByIndex(i);
            names.push_back(column->GetName().GetUTF8String() + (column->GetVisible() ? "" : " (hidden)"));
        }
        return names;
    }

    InterfacePtr<ITBProject> fProject;
    UIDRef fItem;
};

TEST_F(NonPersistentDSVPackageTest, ViewOfThePackagedDataSourceTakesItsSettingsAndRecordSets)
{
    ASSERT_NO_FATAL_FAILURE(PackageSortedView());
    TBRecordSet redOnes;
    // With a single set the value is compared in any case, so "RED" selects P1 (Red) and P2 (red).
    // The grouping from the package then matches "Red" exactly and leaves P1, as checked below.
    redOnes.AddTrait(TBRecordTrait(TBRecordTrait::eFieldMatch, WideString("Colour"), WideString("RED")));
    TBRecordSets sets;
    sets.AddRecordSet(redOnes);
    InterfacePtr<ITBRecordSetsPersistData> recordSets(RecordSetsOnAnItem(sets));
    ASSERT_TRUE(recordSets);

    TBError error(kTBSilentErr);
    InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV(fItem, error, recordSets));
    ASSERT_TRUE(view) << error.GetErrorText().GetUTF8String();
    EXPECT_EQ(error.GetErrorCode(), kTBSilentErr);

    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    EXPECT_EQ(data->GetProjectName(), PMString("Products"));
    EXPECT_EQ(ColumnNames(view), (Keys{"Key", "Name", "Colour"}));
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    ASSERT_EQ(sort->GetCriteriaList().Length(), 1);
    EXPECT_EQ(sort->GetCriteriaList()[0].fName, PMString("Name"));
    EXPECT_FALSE(sort->GetCriteriaList()[0].fAscending);
    InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
    ASSERT_EQ(group->GetCriteriaList().Length(), 1);
    const ITBDSVGroupOptions::GroupCriteria& level = group->GetCriteriaList()[0];
    EXPECT_EQ(level.fField, PMString("Colour"));
    EXPECT_TRUE(level.fHasMatchValue);
    EXPECT_EQ(level.fMatchValue, PMString("Red"));
    EXPECT_FALSE(level.fMatchLock);
    EXPECT_FALSE(group->GetHideSingleEmptyGroups()) << "a loaded view keeps its own setting";

    // The red ones, of which the packaged grouping's matched level "Red" keeps P1.
    EXPECT_EQ(PopulatedKeys(view), (Keys{"P1"}));
    InterfacePtr<ITBTableController> table(view, IID_ITBTABLECONTROLLER);
    EXPECT_GT(table->GetNumberOfRows(), 0);
    EXPECT_EQ(table->GetNumberOfColumns(), 3);

    // Without record sets the view shows no record at all.
    InterfacePtr<ITBDSV> bare(Utils<ITBUtils>()->QueryNonPersistentDSV(fItem, error, nullptr));
    ASSERT_TRUE(bare);
    EXPECT_EQ(PopulatedKeys(bare), Keys{});
}

TEST_F(NonPersistentDSVPackageTest, PackagesThatCannotBeUsedFailWithTheirCodeAndMessage)
{
    struct Case {
        const char* fName;
        const char* fDataSource;  // nil: no package at all
        std::string fXML;
        ErrorCode fCode;
        const char* fMessage;  // nil: any non-empty message
    };
    // Well-formed, so the case that uses it can only fail on its data source.
    const std::string valid = "<?xml version=\"1.0\" standalone=\"yes\"?><tabrova/>";
    const Case cases[] = {
        {"no package", nullptr, "", kTBErrorLoadingRuleDataErr, ""},
        {"data source not open", "Prices", valid, kTBErrorLoadingRuleDataErr, "Prices"},
        {"XML not well formed", "Products", "<tabrova><sort>", kFailure, nullptr},
        {"no XML after the name", "Products", "", kFailure, nullptr},
    };
    // The cases share one item and their order counts: the first needs fItem to be without a
    // package, and each later one stores over the package before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        if (c.fDataSource) {
            ASSERT_NO_FATAL_FAILURE(StorePackage(c.fDataSource, c.fXML));
        }
        TBError error(kTBSilentErr);
        EXPECT_EQ(Utils<ITBUtils>()->QueryNonPersistentDSV(fItem, error, nullptr), nullptr);
        EXPECT_EQ(error.GetErrorCode(), c.fCode);
        // An empty expected message is not the same as a nil one: "" demands that the text be
        // empty, nil demands that it not be.
        if (c.fMessage) {
            EXPECT_EQ(error.GetErrorText().GetUTF8String(), c.fMessage);
        } else {
            EXPECT_FALSE(error.GetErrorText().empty());
        }
    }

    // The versions form needs a project; the package is not even looked at without one.
    TBError error(kTBSilentErr);
    // fItem still holds the package of the last case, whose own error would be kFailure; the
    // different code shows that the null project is caught first.
    EXPECT_EQ(Utils<ITBUtils>()->QueryNonPersistentDSV_Versions(fItem, nullptr, error, nullptr), nullptr);
    EXPECT_EQ(error.GetErrorCode(), kTBUnhandledExceptionErr);
}

// "No package" has an answer of its own, apart from a package or item that cannot be read,
// which leaves the name alone.
TEST_F(NonPersistentDSVPackageTest, DataSourceNameTellsAMissingPackageFromABrokenOne)
{
    const WideString untouched("untouched");
    WideString name = untouched;
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(fItem, name), TBDSVBlackBox::kNoPackage);
    EXPECT_EQ(name, WideString());

    name = untouched;
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(UIDRef::gNull, name), kTBUnhandledExceptionErr) << "no item";
    EXPECT_EQ(name, untouched);

    ASSERT_NO_FATAL_FAILURE(StorePackage("Products", "<tabrova/>"));
    // Nine bytes are too few for the stored name "Products", so putting them back over the entry
    // makes a package whose name ends early.
    std::vector<uint8> cut(9);
    Utils<IBlackBoxCommands>()->ReadData(fItem, kTBPluginID.Get(), cut.data(), 9);
    ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(fItem, kTBPluginID.Get(), cut), kSuccess);
    name = untouched;
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(fItem, name), kTBUnhandledExceptionErr) << "a name cut short";
    EXPECT_EQ(name, untouched);
}

// A package is the data source's name, then a well-formed view document that starts with
// "datasource" and holds no columns; renaming keeps every other byte, and renaming to the
// same name writes nothing.
TEST_F(NonPersistentDSVPackageTest, APackageIsRenamedWithoutTouchingItsViewDocument)
{
    ASSERT_NO_FATAL_FAILURE(PackageSortedView());
    const auto Stored = [this] {
        InterfacePtr<IBlackBoxData> data(fItem, IID_IBLACKBOXDATA);
        std::vector<uint8> bytes(static_cast<size_t>(data->GetDataLength(kTBPluginID.Get())));
        Utils<IBlackBoxCommands>()->ReadData(fItem, kTBPluginID.Get(), bytes.data(), static_cast<int32>(bytes.size()));
        return bytes;
    };
    const auto DocumentOf = [](const std::vector<uint8>& bytes) {
        const std::string text(bytes.begin(), bytes.end());
        // Everything before the XML declaration is the name and is cut off. A package without
        // "<?xml" would make find return npos and substr throw std::out_of_range, which fails the
        // test.
        return text.substr(text.find("<?xml"));
    };
    const std::vector<uint8> packaged = Stored();
    const std::string document = DocumentOf(packaged);
    const std::filesystem::path file = fSandbox / "package.xml";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before xmllint reads it.
    std::ofstream(file, std::ios::binary) << document;
    // The result is 0 only if xmllint can be run and accepts the document; a machine without the
    // tool fails here too.
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0);
    // Starting one character past the '<' of the root tag, the next '<' opens the root's first
    // child. Its first 11 characters are then compared, the length of "<datasource".
    const size_t first = document.find('<', document.find("<tabrova") + 1);
    EXPECT_EQ(document.compare(first, 11, "<datasource"), 0) << document;
    EXPECT_EQ(document.find("<fields"), std::string::npos);

    IDataBase* db = fItem.GetDataBase();
    const PMString step = CmdUtils::GetUndoStepName(db);
    EXPECT_EQ(TBDSVBlackBox::SetDataSourceName(fItem, WideString("Products")), kSuccess);
    EXPECT_EQ(Stored(), packaged);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db), step) << "the same name writes nothing";
    // The new name is longer, so the document moves to a later offset in the entry; comparing from
    // the declaration on shows its bytes unchanged.
    ASSERT_EQ(TBDSVBlackBox::SetDataSourceName(fItem, WideString("Products of 2025")), kSuccess);
    WideString name;
    ASSERT_EQ(TBDSVBlackBox::GetDataSourceName(fItem, name), kSuccess);
    EXPECT_EQ(name, WideString("Products of 2025"));
    EXPECT_EQ(DocumentOf(Stored()), document);
}

// A view is stored on page items by command, up to the first item without a rule facade;
// a view that cannot be packaged fails the store.
TEST_F(NonPersistentDSVPackageTest, AViewIsStoredOnPageItemsUpToTheFirstWithoutARule)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.Pages(1)
                  .TextFrame(0, PMRect(10, 10, 200, 100), "A")
                  .TextFrame(0, PMRect(10, 200, 200, 300), "B")
                  .Build(),
              UIDRef::gNull);
    const UIDRef first = builder.GetFrame(0);
    const UIDRef second = builder.GetFrame(1);
    InterfacePtr<ITBDSV> view(NewTestView("Products"), IID_ITBDSV);
    // The story sits between the two frames, so the command meets an item it can store on, then
    // one without a rule facade, then an item it must not reach.
    UIDList items(first);
    items.Append(builder.GetStory(0).GetUID());  // no rule facade
    items.Append(second.GetUID());
    InterfacePtr<ICommand> store(CmdUtils::CreateCommand(kTBSetDSVPIDataCmdBoss, items));
    // The view travels to the command as a pointer; the local InterfacePtr keeps it alive while
    // the command is processed.
    InterfacePtr<IPointerData>(store, IID_IPOINTERDATA)->Set(view.get());
    // Stopping at the story is not an error: the command succeeds with only the first frame
    // written.
    ASSERT_EQ(CmdUtils::ProcessCommand(store), kSuccess);
    WideString name;
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(first, name), kSuccess);
    EXPECT_EQ(name, WideString("Products"));
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(second, name), TBDSVBlackBox::kNoPackage);

    InterfacePtr<ITBRuleFacade> facade(second, IID_ITBRULEFACADE);
    // The same frame takes the view when asked directly, so its lack of a package above came from
    // the stop, not from the frame itself.
    EXPECT_EQ(facade->ProcessSetDSVDataCmd(view), kSuccess);
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(second, name), kSuccess);
    InterfacePtr<ITBDSV> bare(static_cast<ITBDSV*>(CreateObject(kTBDSVBoss, IID_ITBDSV)));
    EXPECT_NE(facade->StoreDSVAndRecordSetsData(bare, nullptr), kSuccess) << "a view of no data source";
}

TEST_F(NonPersistentDSVPackageTest, VersionsViewUsesTheGivenProjectWhateverThePackageNames)
{
    // This fixture opens no project named "Archive"; the plain form would look for it by name and
    // fail as it does for "Prices".
    ASSERT_NO_FATAL_FAILURE(StorePackage(
        "Archive", "<?xml version=\"1.0\"?><tabrova><sort><field name=\"Colour\" ascending=\"no\"/></sort></tabrova>"));
    TBRecordSet all;
    all.AddTrait(TBRecordTrait(TBRecordTrait::eFieldMatch, WideString("TBTopLevelGroupWrapper"), WideString()));
    TBRecordSets sets;
    sets.AddRecordSet(all);
    InterfacePtr<ITBRecordSetsPersistData> recordSets(RecordSetsOnAnItem(sets));

    TBError error(kTBSilentErr);
    InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV_Versions(fItem, fProject, error, recordSets));
    ASSERT_TRUE(view) << error.GetErrorText().GetUTF8String();
    EXPECT_EQ(error.GetErrorCode(), kTBSilentErr);
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    EXPECT_EQ(data->GetProjectName(), PMString("Products"));
    EXPECT_EQ(ColumnNames(view), (Keys{"Key", "Name", "Colour"}));
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    ASSERT_EQ(sort->GetCriteriaList().Length(), 1);
    // The sort comes from the package, while the project and columns come from the argument:
    // ascending="no" in the XML is read as false.
    EXPECT_EQ(sort->GetCriteriaList()[0].fName, PMString("Colour"));
    EXPECT_FALSE(sort->GetCriteriaList()[0].fAscending);
    EXPECT_EQ(PopulatedKeys(view), (Keys{"P1", "P2", "P3"}));
}

// Record traits: key (match type 1) or field name and value (type 2).
struct Trait {
    TBRecordTrait::eMatchType fType;
    // Left nil for a key match, which has no field; for other types it must be set because it is
    // turned into a WideString.
    const char* fField;
    const char* fValue;
};

// The outer list gives the sets and each inner list the traits of one set. An empty inner list
// makes a set without traits, an empty outer list makes no sets, and the two select differently:
// all records against none.
TBRecordSets MakeRecordSets(const std::vector<std::vector<Trait>>& sets)
{
    TBRecordSets made;
    for (const auto& traits : sets) {
        TBRecordSet set;
        // Key traits take the two-argument form without a field. Every other type, eUndefined
        // included, takes the form with field and value.
        for (const Trait& t : traits)
            set.AddTrait(t.fType == TBRecordTrait::eKeyMatch
                             ? TBRecordTrait(t.fType, WideString(t.fValue))
                             : TBRecordTrait(t.fType, WideString(t.fField), WideString(t.fValue)));
        made.AddRecordSet(set);
    }
    return made;
}

TEST_F(NonPersistentDSVPackageTest, RecordSetsSelectTheRecordsTheyDescribe)
{
    constexpr auto kKey = TBRecordTrait::eKeyMatch;
    constexpr auto kField = TBRecordTrait::eFieldMatch;
    struct Case {
        const char* fName;
        std::vector<std::vector<Trait>> fSets;
        Keys fShown;
    };
    // A record shows when at least one set accepts it, and a set accepts it when all its traits
    // hold. The number of sets changes the comparison: alone, "red" selects P1 and P2 and a
    // missing field holds; beside a second set the value must match exactly, so "red" gives P2
    // only, P3 comes from its key, and a missing field fails.
    const Case cases[] = {
        {"top-level group alone", {{{kField, "TBTopLevelGroupWrapper", ""}}}, {"P1", "P2", "P3"}},
        {"key, exactly", {{{kKey, nullptr, "P2"}}}, {"P2"}},
        {"key in another case", {{{kKey, nullptr, "p2"}}}, {}},
        {"one set: missing field holds", {{{kField, "Size", "XL"}}}, {"P1", "P2", "P3"}},
        {"two sets: missing field fails", {{{kField, "Size", "XL"}}, {{kKey, nullptr, "none"}}}, {}},
        {"one set: value in any case", {{{kField, "Colour", "red"}}}, {"P1", "P2"}},
        {"two sets: value exactly", {{{kField, "Colour", "red"}}, {{kKey, nullptr, "P3"}}}, {"P2", "P3"}},
        {"every trait of a set must hold", {{{kField, "Colour", "RED"}, {kKey, nullptr, "P1"}}}, {"P1"}},
        {"a set without traits", {{}}, {"P1", "P2", "P3"}},
        {"no record sets", {}, {}},
        {"unknown match type", {{{TBRecordTrait::eUndefined, "Key", "P1"}}}, {}},
    };
    TBError error(kTBSilentErr);
    InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, error));
    InterfacePtr<ITBDSVRecordSet> recordSet(view, IID_ITBDSVRECORDSET);
    ASSERT_TRUE(recordSet);
    // Each call replaces the sets and populates the same view again, so a case does not add to the
    // one before.
    auto shown = [&](const std::vector<std::vector<Trait>>& traits) {
        const TBRecordSets sets = MakeRecordSets(traits);
        recordSet->SetRecordSets(&sets);
        EXPECT_EQ(recordSet->Populate(kTrue), ITBDSVRecordSet::kPopulated);
        return PopulatedKeys(view);
    };
    // Walking the records, then with the project's index of keys, which finds the records of
    // sets that each name a key without a walk: the same records, in list order.
    const Case keyed[] = {
        {"keys of two sets", {{{kKey, nullptr, "P3"}}, {{kKey, nullptr, "P1"}}}, {"P1", "P3"}},
        {"a key twice and one of no record",
         {{{kKey, nullptr, "P2"}}, {{kKey, nullptr, "P2"}}, {{kKey, nullptr, "P9"}}},
         {"P2"}},
        {"two keys in one set", {{{kKey, nullptr, "P1"}, {kKey, nullptr, "P2"}}}, {}},
        {"a key and a field that fails", {{{kField, "Colour", "blue"}, {kKey, nullptr, "P1"}}}, {}},
    };
    // The pass without the index must come first, because nothing here takes the index away again
    // once it is built. In the keyed cases P9 belongs to no record and adds nothing, P2 named
    // twice shows once, and no record has both P1 and P2 as its key.
    for (const bool indexed : {false, true}) {
        if (indexed) fProject->BuildIndex();
        for (const Case& c : cases) EXPECT_EQ(shown(c.fSets), c.fShown) << c.fName << (indexed ? ", indexed" : "");
        for (const Case& c : keyed) EXPECT_EQ(shown(c.fSets), c.fShown) << c.fName << (indexed ? ", indexed" : "");
    }
    // A key changed since the index was built, and a key held by two records, are walked for.
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // The index was built while this record was still P1, so it does not know P7; the record must
    // be found nonetheless.
    records->GetAt(0)->SetUniqueIdentifier(PMString("P7"));
    EXPECT_EQ(shown({{{kKey, nullptr, "P7"}}}), Keys{"P7"});
    // The second and third records now both carry P2. Even with a fresh index both must be shown.
    records->GetAt(2)->SetUniqueIdentifier(PMString("P2"));
    fProject->BuildIndex();
    EXPECT_EQ(shown({{{kKey, nullptr, "P2"}}}), (Keys{"P2", "P2"}));
    // Puts the original keys back and rebuilds the index, since the part below looks for P2 and
    // expects a single record.
    records->GetAt(0)->SetUniqueIdentifier(PMString("P1"));
    records->GetAt(2)->SetUniqueIdentifier(PMString("P3"));
    fProject->BuildIndex();

    // A populated panel counts as started: opening it does not fill it again with every
    // record; its top-level wrapper holds what it shows.
    const TBRecordSets one = MakeRecordSets({{{kKey, nullptr, "P2"}}});
    recordSet->SetRecordSets(&one);
    recordSet->Populate(kTrue);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    const int32 populations = utils->GetPopulateCount();
    utils->FireUpIfNeeded();
    EXPECT_EQ(utils->GetPopulateCount(), populations);
    EXPECT_EQ(PopulatedKeys(view), Keys{"P2"});
    InterfacePtr<ITBProductGroupWrapper> wrapper(recordSet->QueryTopLevelWrapper());
    ASSERT_TRUE(wrapper);
    ASSERT_EQ(wrapper->Length(), 1);
    ITBRecord* leaf = wrapper->GetByIndex(0)->GetRecordForField(PMString("Key"));
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->GetUniqueIdentifier(), PMString("P2"));
}

TEST_F(NonPersistentDSVPackageTest, AViewWhoseProjectIsNotOpenIsLeftUnpopulated)
{
    TBError error(kTBSilentErr);
    InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, error));
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    InterfacePtr<ITBDSVRecordSet> recordSet(view, IID_ITBDSVRECORDSET);
    ASSERT_TRUE(data && recordSet);
    const Keys before = PopulatedKeys(view);
    // Only the name is changed. The view finds its project by name, so one that is not open leaves
    // Populate without a project although fProject itself is still alive.
    data->SetProjectName("Closed");
    EXPECT_EQ(recordSet->Populate(kTrue), ITBDSVRecordSet::kMissingObject);
    EXPECT_EQ(PopulatedKeys(view), before) << "the view is left as it was";

    InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
    PMString text;
    // Packaging cannot do without the open project either. On failure the text carries a message,
    // where success leaves it empty.
    EXPECT_EQ(package->Package(fItem, text), kTBUnhandledExceptionErr);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(Utils<ITBUtils>()->GetBlackBoxDataSource(fItem), WideString()) << "nothing stored";
}

}  // namespace

