// What a project keeps beside its records: the cells edited in documents, the cells placed,
// the cached tables and the data sources its fields read, the records that share a tabular
// field's group, and the field changes and view updates made from outside a synchronisation.

#include "FilesHostFixture.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSVBossList.h"
#include "ITBDSVConfigurationViewCache.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "SubjectRecorder.h"
#include "TBProject.h"
#include "TBDataField.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBPictureOptions.h"
#include "TBPlaceHolderField.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRecordTableBuilder.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBTestDataProvider.h"
#include "TBTestProjects.h"
#include "TBTestViews.h"
#include "TBXMLHelpers.h"
#include "ITBXMLParser.h"
#include "base/FileUtils.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IFileNameObject.h"
#include "objectmodel/IIntData.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test starts with a synchronised project Shop of three records, in which Sizes and Stock
// have been made tabular and the definitions saved. fProjectInterface holds the project and
// fProject is a plain pointer to the same object, so both change together in Open. The helpers
// look records, fields and definitions up anew at each call, which keeps them usable after Reopen
// has replaced the project.
class TBProjectDataServicesTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        fs::create_directories(fSandbox / "Workspace/Shop/Data");
        RegisterTestDataProviders({"Test"});
        // Records 1 and 3 are both Red, so grouping by Colour gives the groups 1 3 and 2 that many
        // tests count on. Stock is empty in every record, so grouping by Stock puts all three
        // together.
        TestProviderScript().fTable = {{"SKU", "Colour", "Sizes", "Stock"},
                                       {"1", "Red", "S:10;M:12", ""},
                                       {"2", "Blue", "L:14", ""},
                                       {"3", "Red", "XL:16", ""}};
        ASSERT_NO_FATAL_FAILURE(Open());
        // The synchronise comes before the definitions are changed, because the pointers that
        // Definition returns are used below without a null check.
        ASSERT_EQ(Synchronise(), 0);
        // Sizes is a table made from its own content; Stock one drawn from another source.
        ITBFieldDefinition* sizes = Definition("Sizes");
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        // A semicolon ends a row and a colon a column, so record 1's "S:10;M:12" becomes two rows
        // of two cells, which Table shows as "S|10/M|12".
        sizes->SetTabularRow(PMString(";"));
        sizes->SetTabularColumn(PMString(":"));
        ITBFieldDefinition* stock = Definition("Stock");
        stock->SetType(ITBFieldDefinition::kTabular);
        stock->SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
        stock->SetTabularDataSource(PMString("Warehouse"));
        PMString message;
        // Saved here so that a test which calls Reopen finds Sizes and Stock tabular again without
        // saving definitions itself.
        ASSERT_EQ(fProject->Save(TBProject::eFieldDefinitions, message, kTrue), 0) << message.GetUTF8String();
    }
    void TearDown() override
    {
        fProjectInterface.reset();
        FilesHostFixture::TearDown();
    }
    // This neither loads nor synchronises: SetUp follows it with a synchronise and Reopen with a
    // load. Record, field and definition pointers taken from the project before must not be used
    // after it.
    void Open()
    {
        fProjectInterface = InterfacePtr<ITBProject>(OpenTestProject("Shop", TestProviderClass(0)), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBDataProvider> provider(fProject, IID_ITBDATAPROVIDER);
        provider->SetSpecifier(PMString("shop.test"));
    }
    int32 Synchronise()
    {
        int16 fieldsChanged = 0;
        uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
        PMString error;
        return fProject->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error,
                                       ITBProject::eForceRefresh, 0);
    }
    // The stored project as a new session finds it.
    int32 Reopen()
    {
        // The reference is read while fProject is still held, then the object is deleted from its
        // database, so Open has to make another and Load has to fill it from the stored files.
        // Whatever a test did not save is gone after this.
        UIDRef old = ::GetUIDRef(fProject);
        fProjectInterface.reset();
        old.GetDataBase()->DeleteUID(old.GetUID());
        Open();
        PMString error;
        return fProject->Load(error);
    }
    // Returns null when no definition has the name, which the tests use to check that a field has
    // been removed or renamed.
    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions->GetByName(PMString(name));
    }
    // The key is the record's identifier, here its SKU. The result is null once the record has
    // been purged.
    ITBRecord* Record(const char* key) const { return fProject->FindRecord(PMString(key)); }
    // The record is used without a check, so the key must be that of a record still in the
    // project.
    ITBField* Field(const char* key, const char* name) const { return Record(key)->GetFieldByName(PMString(name)); }
    ITBTabularData* QueryTable(const char* key, const char* name) const
    {
        // The status and message are dropped, so a failure shows only as a null table. Callers
        // wrap the result with kFalse, unlike newly made objects, which they wrap with kTrue.
        int32 status = 1;
        PMString error;
        return Field(key, name)->QueryTabularData(fProject, Record(key), status, error, 0);
    }
    // The rows of the record's table as "a|b/c|d", made again from the field.
    std::string Table(const char* key, const char* name)
    {
        // A table made earlier is kept and handed out again. Removing it first makes the next
        // query build one from the field's content, so edits registered or removed since then are
        // seen.
        fProject->RemoveTemporaryTabularData(Record(key), Field(key, name));
        TBRefCountedPtr<ITBTabularData> data(QueryTable(key, name), kFalse);
        return Rows(data.get());
    }
    static std::string Rows(ITBTabularData* data)
    {
        // A null table and a table without rows both give an empty string. Two rows of two cells
        // give "S|10/M|12".
        std::string text;
        for (int32 r = 0; data && r < data->RowCount(); ++r) {
            text += r ? "/" : "";
            for (int32 c = 0; c < data->ColCount(); ++c)
                text += (c ? "|" : "") + data->GetCell(r, c)->GetContent().GetUTF8String();
        }
        return text;
    }
    // The cell key of the table's cell (row, column).
    PMString CellKey(const char* key, const char* name, int32 row, int32 col) const
    {
        // The table is used without a check, so the field must be tabular and the cell must lie
        // inside it. The key returned is what the local update calls expect for that cell.
        TBRefCountedPtr<ITBTabularData> data(QueryTable(key, name), kFalse);
        return data->GetCell(row, col)->GetCommand();
    }
    std::string LocalUpdate(const char* key, const char* name, const PMString& cell) const
    {
        // Both results start with values that no test registers, so a call that answers true
        // without filling them would show as "untouched removed" and not pass for an edit.
        // Otherwise the answer is "none", the content, or the content followed by " removed".
        PMString content("untouched");
        int16 removed = 7;
        if (!fProject->GetLocalUpdateContent(Record(key), Field(key, name), cell, content, removed)) return "none";
        return content.GetUTF8String() + (removed ? " removed" : "");
    }

    InterfacePtr<ITBProject> fProjectInterface;
    TBProject* fProject = nullptr;
};

TEST_F(TBProjectDataServicesTest, ACellsLocalUpdateIsKeptOnceShownInItsTableSurvivesReopenAndGoesWithASynchronise)
{
    ASSERT_EQ(Table("1", "Sizes"), "S|10/M|12");
    // Row 0, column 1 is the cell holding 10. Its key is kept as a value, so it can still be used
    // after the project has been reopened.
    const PMString cell = CellKey("1", "Sizes", 0, 1);
    ASSERT_FALSE(cell.IsEmpty());
    fProject->RegisterTabularLocalUpdate(Record("1"), Field("1", "Sizes"), cell, PMString("11"));
    // The same record, field and cell again: the second registration replaces the content of the
    // first, leaving one record entry with one update, and 99 is what the table shows.
    fProject->RegisterTabularLocalUpdate(Record("1"), Field("1", "Sizes"), cell, PMString("99"));
    ASSERT_EQ(fProject->GetTabularLocalUpdates().size(), 1u);
    EXPECT_EQ(fProject->GetTabularLocalUpdates()[0].fUpdates.size(), 1u);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "99");
    EXPECT_EQ(Table("1", "Sizes"), "S|99/M|12");

    PMString message;
    // Only the records part is saved, so the edits have to travel with the records to be there
    // after the reopen.
    ASSERT_EQ(fProject->Save(TBProject::eRecords, message, kFalse), 0) << message.GetUTF8String();
    ASSERT_EQ(Reopen(), 0);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "99");
    EXPECT_EQ(Table("1", "Sizes"), "S|99/M|12");

    // A removed edit still answers, flagged, and no longer stands over the source's content.
    fProject->RemoveTabularLocalUpdate(Record("1"), Field("1", "Sizes"), cell);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "99 removed");
    EXPECT_EQ(Table("1", "Sizes"), "S|10/M|12");
    // Registering the removed cell again clears its removed flag as well as giving it the new
    // content.
    fProject->RegisterTabularLocalUpdate(Record("1"), Field("1", "Sizes"), cell, PMString("98"));
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "98");

    // The synchronise drops the edit altogether: the answer is "none", not a content flagged as
    // removed.
    ASSERT_EQ(Synchronise(), 0);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "none");
}

TEST_F(TBProjectDataServicesTest, UpdatesReadIntoAListThatHeldSomeAreFoundAcrossTheRecordsEntries)
{
    // The cell key is made up and is used for both Colour and Sizes, so an update is told apart by
    // its field name as well as by its cell.
    const PMString cell("r1");
    fProject->RegisterTabularLocalUpdate(Record("1"), Field("1", "Colour"), cell, PMString("Green"));
    // The snapshot's block appended after it: a second entry for the same record.
    MemoryStream written;
    {
        // An entry is a record's key with its updates, and each update is a field name, a cell
        // key, a content and a removed flag, in that order.
        TBProject::TBRecordFieldUpdates entry{PMString("1"), {{PMString("Sizes"), cell, PMString("XL"), kFalse}}};
        std::vector<TBProject::TBRecordFieldUpdates> saved;
        // The live list is swapped out for a moment so that the stream holds just the made-up
        // entry. Putting it back afterwards leaves the Green edit in memory only, and the read
        // that follows has to add to it.
        saved.swap(fProject->GetTabularLocalUpdates());
        fProject->GetTabularLocalUpdates().push_back(entry);
        fProject->ReadWriteLocalChanges(&written);
        fProject->GetTabularLocalUpdates() = saved;
    }
    // Reading appends to the list and does not merge by record, hence two entries for record 1:
    // the one with Colour first, the one with Sizes second. A look-up therefore cannot stop at the
    // first entry with the right record key.
    MemoryStream read(written.GetBytes());
    fProject->ReadWriteLocalChanges(&read);
    ASSERT_EQ(fProject->GetTabularLocalUpdates().size(), 2u);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "XL");
    fProject->RemoveTabularLocalUpdate(Record("1"), Field("1", "Sizes"), cell);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "XL removed");
    EXPECT_EQ(LocalUpdate("1", "Colour", cell), "Green");
    // Registering refreshes or extends the first entry of the record only.
    fProject->RegisterTabularLocalUpdate(Record("1"), Field("1", "Sizes"), cell, PMString("XXL"));
    // The first entry now has Colour and Sizes. The second still holds the removed XL for the same
    // cell, but entries are searched in order, so XXL is found before it.
    EXPECT_EQ(fProject->GetTabularLocalUpdates()[0].fUpdates.size(), 2u);
    EXPECT_EQ(LocalUpdate("1", "Sizes", cell), "XXL") << "the first entry now holds one, and comes first";
}

TEST_F(TBProjectDataServicesTest, PlacedCellsAreCountedWithTheirLastStatusAndGroupsShareTheirCells)
{
    ITBField* sizes = Field("1", "Sizes");
    const PMString cell("c1");
    int16 status = -1;
    // The argument after the cell tells an increase (1) from a decrease (0), and the last one is
    // the status to keep. The three calls take the count to 1, 2 and back to 1, each replacing the
    // status, so the decrease's status 1 remains.
    fProject->AdjustTabularFieldPlacedStatus(Record("1"), sizes, cell, 1, 0);
    fProject->AdjustTabularFieldPlacedStatus(Record("1"), sizes, cell, 1, 0);
    fProject->AdjustTabularFieldPlacedStatus(Record("1"), sizes, cell, 0, 1);
    ASSERT_TRUE(fProject->GetTabularFieldPlacedStatus(Record("1"), sizes, cell, status));
    EXPECT_EQ(status, 1) << "the decrement's status";
    // The count goes from 1 to 0 and the cell is no longer known as placed. The status variable is
    // reset to -1 first, to show that a look-up which fails does not write to it.
    fProject->AdjustTabularFieldPlacedStatus(Record("1"), sizes, cell, 0, 0);
    status = -1;
    EXPECT_FALSE(fProject->GetTabularFieldPlacedStatus(Record("1"), sizes, cell, status));
    EXPECT_EQ(status, -1) << "left alone";
    fProject->AdjustTabularFieldPlacedStatus(Record("1"), sizes, cell, 0, 0);
    EXPECT_FALSE(fProject->GetTabularFieldPlacedStatus(Record("1"), sizes, cell, status)) << "no count below 0";

    // A status alone does not make a cell placed: record 2's cell has no count, so the status is
    // not kept.
    fProject->SetTabularFieldStatus(Record("2"), Field("2", "Sizes"), cell, 1);
    EXPECT_FALSE(fProject->GetTabularFieldPlacedStatus(Record("2"), Field("2", "Sizes"), cell, status));

    // Grouped by colour, records 1 and 3 share one entry.
    TBTabularFieldOptions options;
    // With a group path the entry belongs to the group and not to the record. The count is raised
    // through record 1 and the status set through record 3, and both reach the same entry because
    // both are Red, while record 2, which is Blue, sees nothing.
    options.SetGroupPath(PMString("Colour"));
    Definition("Sizes")->SetTabularFieldOptions(options);
    fProject->AdjustTabularFieldPlacedStatus(Record("1"), Field("1", "Sizes"), cell, 1, 0);
    fProject->SetTabularFieldStatus(Record("3"), Field("3", "Sizes"), cell, 1);
    ASSERT_TRUE(fProject->GetTabularFieldPlacedStatus(Record("3"), Field("3", "Sizes"), cell, status));
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(fProject->GetTabularFieldPlacedStatus(Record("2"), Field("2", "Sizes"), cell, status));
    fProject->FreeTabularFieldPlacedStatus();
    EXPECT_FALSE(fProject->GetTabularFieldPlacedStatus(Record("1"), Field("1", "Sizes"), cell, status));
}

TEST_F(TBProjectDataServicesTest, APersistedTableIsWrittenOnceUnderEveryKeyAndBeatsTheTransientOne)
{
    Utils<ITBClassFactory> factory;
    // Two tables compete for record 1: a transient one under its own key, and a persisted one
    // shared by the keys 1, 2 and 3. The general query must prefer the persisted table, while the
    // transient query must still reach the other.
    TBRefCountedPtr<ITBTabularData> group(factory->NewTabularData(), kTrue);
    group->GetCell(0, 0, ITBTabularData::ICell::kDynamic)->SetData(PMString("Red group"));
    TBRefCountedPtr<ITBTabularData> transient(factory->NewTabularData(), kTrue);
    transient->GetCell(0, 0, ITBTabularData::ICell::kDynamic)->SetData(PMString("own"));
    fProject->CacheTabularData(PMString("1"), PMString("Sizes"), transient.get());
    fProject->CachePersistentTabularData(PMString("Sizes"), {PMString("1"), PMString("2"), PMString("3")}, group.get());
    TBRefCountedPtr<ITBTabularData> cached(fProject->QueryCachedTabularData(PMString("1"), PMString("Sizes")), kFalse);
    EXPECT_EQ(cached.get(), group.get()) << "the persisted table first";
    TBRefCountedPtr<ITBTabularData> own(fProject->QueryTransientTabularData(PMString("1"), PMString("Sizes")), kFalse);
    EXPECT_EQ(own.get(), transient.get());

    MemoryStream written;
    // The same call writes or reads depending on the stream it is given, and answers 1 on success
    // and 0 on failure.
    ASSERT_EQ(fProject->ReadWritePersistedTabularData(&written), 1);
    // Keys, then per key: key, entries, field key, flag, table or its index.
    MemoryStream walk(written.GetBytes());
    int32 keys = 0;
    // The stream is walked by hand to pin its layout, so a change to the format fails here even if
    // writing and reading still agree with each other.
    walk.XferInt32(keys);
    EXPECT_EQ(keys, 3);
    std::string flags;
    for (int32 k = 0; k < keys; ++k) {
        PMString key;
        key.ReadWrite(&walk);
        int32 entries = 0;
        walk.XferInt32(entries);
        ASSERT_EQ(entries, 1);
        PMString fieldKey;
        fieldKey.ReadWrite(&walk);
        bool16 follows = kFalse;
        walk.XferBool(follows);
        flags += key.GetUTF8String() + (follows ? ":table " : ":");
        if (follows) {
            TBRefCountedPtr<ITBTabularData> skipped(factory->NewTabularData(), kTrue);
            // The table has to be read, though its content is not looked at, because that is what
            // moves the stream on to the next key.
            skipped->ReadWrite_ToFormattedContentFile(&walk);
        } else {
            int32 index = -1;
            walk.XferInt32(index);
            flags += std::to_string(index) + " ";
        }
    }
    // The table follows the first key, and the other two keys hold index 0, the place of that
    // table among those written so far. This is how one table shared by three records takes its
    // space only once.
    EXPECT_EQ(flags, "1:table 2:0 3:0 ");

    // The cache is emptied before the block is read, so the tables found below can only come from
    // the stream. Keys 1 and 3 must then give the same object, not two equal copies.
    fProject->FreePersistedTabularDataCache();
    MemoryStream read(written.GetBytes());
    ASSERT_EQ(fProject->ReadWritePersistedTabularData(&read), 1);
    TBRefCountedPtr<ITBTabularData> one(fProject->QueryCachedTabularData(PMString("1"), PMString("Sizes")), kFalse);
    TBRefCountedPtr<ITBTabularData> three(fProject->QueryCachedTabularData(PMString("3"), PMString("Sizes")), kFalse);
    ASSERT_TRUE(one);
    EXPECT_EQ(one.get(), three.get()) << "one object again";
    EXPECT_EQ(Rows(one.get()), "Red group");

    // Purging leaves the key with no entries, written as such.
    fProject->PurgePersistedTabularOf(PMString("Sizes"), {PMString("2")});
    // The count is of keys and not of tables with entries, so it is still 3 after record 2's table
    // has gone. Purging whole records is different: that takes the key away too.
    EXPECT_EQ(fProject->CountPersistedTabularData(), 3);
    EXPECT_FALSE(
        TBRefCountedPtr<ITBTabularData>(fProject->QueryCachedTabularData(PMString("2"), PMString("Sizes")), kFalse));
}

TEST_F(TBProjectDataServicesTest, ABackReferenceToNoTableFailsTheBlockAndTheFormattedCacheIsBuiltAgain)
{
    // The block is built by hand in the written layout: one key with one entry whose flag says
    // that no table follows, then index 4. No table has been read by then, so the index points at
    // nothing, the read answers 0 and no key is left in the cache.
    MemoryStream bad;
    int32 keys = 1, entries = 1, index = 4;
    bool16 follows = kFalse;
    PMString key("1"), field("Sizes");
    bad.XferInt32(keys);
    key.ReadWrite(&bad);
    bad.XferInt32(entries);
    field.ReadWrite(&bad);
    bad.XferBool(follows);
    bad.XferInt32(index);
    MemoryStream read(bad.GetBytes());
    EXPECT_EQ(fProject->ReadWritePersistedTabularData(&read), 0);
    EXPECT_EQ(fProject->CountPersistedTabularData(), 0);
}

TEST_F(TBProjectDataServicesTest, TheExternalSourcesReplaceTheCallersListAndSurviveACachedReopen)
{
    // The list starts with a name the project does not use, to show that the call replaces what it
    // is given. Warehouse comes from Stock's definition alone, as no table of Stock has been asked
    // for.
    K2Vector<PMString> names;
    names.push_back(PMString("Stale"));
    fProject->GetExternalDataSourcesUsed(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].GetUTF8String(), "Warehouse");

    // A program read the warehouse too: it is named once.
    MemoryStream block;
    // The block holds a version, a count and then the names. Warehouse is in it and in Stock's
    // definition too, so the result must have two names and not three.
    int32 version = 1, count = 2;
    PMString warehouse("Warehouse"), prices("Prices");
    block.XferInt32(version);
    block.XferInt32(count);
    warehouse.ReadWrite(&block);
    prices.ReadWrite(&block);
    MemoryStream read(block.GetBytes());
    ASSERT_TRUE(fProject->ReadWriteExternalDataSourcesUsed(&read));
    fProject->GetExternalDataSourcesUsed(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].GetUTF8String(), "Prices");

    PMString message;
    ASSERT_EQ(fProject->Save(TBProject::eRecords | TBProject::eFormattedContent, message, kFalse), 0)
        << message.GetUTF8String();
    ASSERT_EQ(Reopen(), 0);
    // The one load call is that of SetUp's synchronise. A second would mean that the reopened
    // project had gone back to its provider and not used the stored snapshot.
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1) << "read from the snapshot";
    fProject->GetExternalDataSourcesUsed(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].GetUTF8String() + " " + names[1].GetUTF8String(), "Warehouse Prices");
}

TEST_F(TBProjectDataServicesTest, RelatedRecordsShareTheGroupsValuesAndStayTheSameUntilCleared)
{
    TBTabularFieldOptions options;
    options.SetGroupPath(PMString("Colour"));
    Definition("Sizes")->SetTabularFieldOptions(options);
    Record("3")->SetSynchroniseStatus(ITBRecord::kUnchanged);
    PMString error;
    // The project keeps the list and hands out the same one again, which the pointer comparison
    // further down relies on. It stays as it was found even when a member's status changes, so
    // whoever changes statuses must clear the cache to see the effect.
    ITBRecordList* reds = fProject->GetRelatedRecords(Record("1"), Field("1", "Sizes"), error);
    ASSERT_TRUE(reds) << error.GetUTF8String();
    std::string keys;
    for (ITBRecord* record : *reds) keys += record->GetUniqueIdentifier().GetUTF8String() + " ";
    EXPECT_EQ(keys, "1 3 ");

    Record("3")->SetSynchroniseStatus(ITBRecord::kDeleted);
    EXPECT_EQ(fProject->GetRelatedRecords(Record("3"), Field("3", "Sizes"), error), reds) << "kept until cleared";
    // The list held in reds is not used after this point, since the cache that kept it has been
    // cleared.
    fProject->ClearRelatedRecordsCache();
    ITBRecordList* again = fProject->GetRelatedRecords(Record("1"), Field("1", "Sizes"), error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Length(), 1) << "a deleted record is no relation";

    // A group path naming no field of the record: nothing, with the criteria's message.
    options.SetGroupPath(PMString("Finish"));
    Definition("Sizes")->SetTabularFieldOptions(options);
    // The message is emptied first, so that text found in it afterwards must come from the call
    // below.
    error.Clear();
    EXPECT_FALSE(fProject->GetRelatedRecords(Record("1"), Field("1", "Sizes"), error));
    EXPECT_FALSE(error.IsEmpty());
}

// The keys of the records of `field`'s group for `key`'s record, as "1 3 ".
std::string RelatedKeys(TBProject* project, ITBRecord* record, ITBField* field)
{
    // A failure gives "none: " and the message, which cannot be mistaken for a group, since a
    // group is written as keys each followed by a space.
    PMString error;
    ITBRecordList* related = project->GetRelatedRecords(record, field, error);
    if (!related) return "none: " + error.GetUTF8String();
    std::string keys;
    for (ITBRecord* member : *related) keys += member->GetUniqueIdentifier().GetUTF8String() + " ";
    return keys;
}

TEST_F(TBProjectDataServicesTest, RelatedRecordsOfTwoGroupPathsWithTheSameValuesAreTwoGroups)
{
    // Sizes grouped by Colour, Stock by its own (empty) content: record 2 has no colour, so
    // both of its groups are told by one empty value.
    TBTabularFieldOptions byColour;
    byColour.SetGroupPath(PMString("Colour"));
    Definition("Sizes")->SetTabularFieldOptions(byColour);
    TBTabularFieldOptions byStock;
    byStock.SetGroupPath(PMString("Stock"));
    Definition("Stock")->SetTabularFieldOptions(byStock);
    // This changes the formatted content and not the stored one, because the groups are formed
    // from what the fields show.
    Field("2", "Colour")->SetFormattedContentAsOK(PMString(""));

    // This first call caches the group with one empty value, holding 1, 2 and 3. Record 2's Sizes
    // group also has one empty value, but by another path. If the cache went by values alone, the
    // next line would get the three records back.
    EXPECT_EQ(RelatedKeys(fProject, Record("1"), Field("1", "Stock")), "1 2 3 ");
    EXPECT_EQ(RelatedKeys(fProject, Record("2"), Field("2", "Sizes")), "2 ");
    EXPECT_EQ(RelatedKeys(fProject, Record("1"), Field("1", "Sizes")), "1 3 ");

    // A value holding what once separated the values is not two values.
    TBTabularFieldOptions byColourAndSKU;
    // A colon separates the field names in a group path, so this one groups by two values, the
    // colour and the SKU.
    byColourAndSKU.SetGroupPath(PMString("Colour:SKU"));
    Definition("Stock")->SetTabularFieldOptions(byColourAndSKU);
    // The literal is split before the 1 because a hexadecimal escape takes in every hex digit that
    // follows it, and the 1 would become part of the last escape. The text is Red, two section
    // signs and 1, which is what record 1's two values Red and 1 would give if they were joined
    // with that mark.
    const std::string separated = std::string("Red\xC2\xA7\xC2\xA7") + "1";
    Field("3", "Colour")->SetFormattedContentAsOK(PMString(separated.c_str()));
    fProject->ClearRelatedRecordsCache();
    // Record 1's group by colour and SKU is cached first. Record 3's Sizes group has the single
    // value that looks like those two joined, and must still come out as its own group and not as
    // record 1's.
    EXPECT_EQ(RelatedKeys(fProject, Record("1"), Field("1", "Stock")), "1 ");
    EXPECT_EQ(RelatedKeys(fProject, Record("3"), Field("3", "Sizes")), "3 ");
}

TEST_F(TBProjectDataServicesTest, RelatedRecordsAreFoundAfreshWhenASynchroniseOrAPurgeEnds)
{
    TBTabularFieldOptions options;
    options.SetGroupPath(PMString("Colour"));
    Definition("Sizes")->SetTabularFieldOptions(options);
    // This first call fills the cache. Without it the groups found after the synchronise would be
    // new anyway and would prove nothing about clearing.
    ASSERT_EQ(RelatedKeys(fProject, Record("1"), Field("1", "Sizes")), "1 3 ");

    TestProviderScript().fTable = {{"SKU", "Colour", "Sizes", "Stock"},
                                   {"1", "Red", "S:10;M:12", ""},
                                   {"2", "Blue", "L:14", ""},
                                   {"3", "Blue", "XL:16", ""}};
    ASSERT_EQ(Synchronise(), 0);
    EXPECT_EQ(RelatedKeys(fProject, Record("1"), Field("1", "Sizes")), "1 ");
    EXPECT_EQ(RelatedKeys(fProject, Record("2"), Field("2", "Sizes")), "2 3 ");

    // Setting the status clears nothing by itself. The purge is what must drop the cached group 2
    // 3, which would otherwise still name the record it removes.
    Record("3")->SetSynchroniseStatus(ITBRecord::kDeleted);
    PMString error;
    ASSERT_EQ(fProject->PurgeDeleted(error), 0) << error.GetUTF8String();
    ASSERT_FALSE(Record("3"));
    EXPECT_EQ(RelatedKeys(fProject, Record("2"), Field("2", "Sizes")), "2 ");
}

TEST_F(TBProjectDataServicesTest, RemovingAGroupsTemporaryTableMakesTheNextOneAnew)
{
    TBTabularFieldOptions options;
    options.SetGroupPath(PMString("Colour"));
    Definition("Sizes")->SetTabularFieldOptions(options);
    // The pointer is held to the end of the test. Were the table freed when it is removed, a new
    // one could be made at the same address and the comparison by address at the end would mean
    // nothing.
    TBRefCountedPtr<ITBTabularData> first(QueryTable("1", "Sizes"), kFalse);
    ASSERT_TRUE(first);
    TBRefCountedPtr<ITBTabularData> shared(QueryTable("3", "Sizes"), kFalse);
    EXPECT_EQ(shared.get(), first.get()) << "one table for the group";

    fProject->RemoveTemporaryTabularData(Record("1"), Field("1", "Sizes"));
    TBRefCountedPtr<ITBTabularData> again(QueryTable("1", "Sizes"), kFalse);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), first.get());
}

// A combined project's rows, each of its own source record and some of a shared one: the
// row that holds a source record's field is the first, in row order, using the record whose
// field is not a placeholder, however the rows change.
TEST_F(TBProjectDataServicesTest, TheRowOfASourceRecordsFieldIsTheFirstUsingItAsTheRowsChange)
{
    InterfacePtr<ITBProject> combined(OpenTestProject(PMString("Joined"), kTBCombinedProjectBoss), IID_ITBPROJECT);
    ASSERT_TRUE(combined);
    InterfacePtr<ITBExternalDataManager> sources(combined, IID_ITBEXTERNALDATAMANAGER);
    // The project counts as combined once it has an external data source, so this comes before the
    // check below and before any look-up of rows.
    sources->AddExternalDataSource(sources->NewExternalDataSource());
    ASSERT_TRUE(combined->IsCombined());
    InterfacePtr<ITBFieldDefinitionList> definitions(combined, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> rows(combined, IID_ITBRECORDLIST);
    std::vector<ITBFieldDefinition*> fields;
    for (const char* name : {"Code", "Maker"}) {
        auto* definition = new TBFieldDefinition;
        definition->SetName(PMString(name));
        definitions->Append(definition);
        fields.push_back(definition);
    }
    // The first argument picks the definition, 0 for Code and 1 for Maker. A field takes both its
    // name and its definition from there, so the look-ups by name and by definition agree.
    const auto field = [&fields](int32 at, const char* content) {
        auto* made = new TBField(fields[static_cast<size_t>(at)]->GetName(), PMString(content));
        made->SetFieldDefinition(fields[static_cast<size_t>(at)]);
        return made;
    };
    TBRefCountedPtr<ITBRecord> maker(new TBRecord(PMString("M")), kTrue);
    maker->AddField(field(1, "Acme"));
    TBRefCountedPtr<ITBField> none(new TBPlaceHolderField, kTrue);
    none->SetFieldDefinition(fields[1]);
    // These lists keep the records and rows alive after they have been removed from the project,
    // so that they can still be passed in and compared by address.
    TBRefCountedList<ITBRecord> ownRecords;
    TBRefCountedList<ITBRecord> madeRows;
    // Row 0 has no maker; rows 1 and 2 have M's.
    const auto addRow = [&](int32 i, bool withMaker) {
        // A row is a proxy over fields of other records: Code from a record of its own, and Maker
        // either from the shared record M or from a placeholder without a record. The row takes
        // the identifier of its own record.
        TBRefCountedPtr<ITBRecord> record(new TBRecord(PMString(std::to_string(i).c_str())), kTrue);
        record->AddField(field(0, std::to_string(i).c_str()));
        TBRefCountedPtr<ITBRecord> row(new TBProxyRecord, kTrue);
        row->AddProxyField(record.get(), record->GetFieldByIndex(0));
        if (withMaker)
            row->AddProxyField(maker.get(), maker->GetFieldByIndex(0));
        else
            row->AddProxyField(nullptr, none.get());
        row->SetUniqueIdentifier(record->GetUniqueIdentifier());
        rows->Append(row.get());
        ownRecords.Append(record.get());
        madeRows.Append(row.get());
    };
    const auto own = [&ownRecords](uint32 i) { return ownRecords.GetAt(i); };
    const auto made = [&madeRows](uint32 i) { return madeRows.GetAt(i); };
    addRow(0, false);
    addRow(1, true);
    addRow(2, true);
    const PMString code("Code"), makerName("Maker");

    // M's maker is used by rows 1 and 2, and the earlier one must be given. From row 1's own
    // record the sibling look-up goes the other way and ends at M, the record that really holds
    // the maker.
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(maker.get(), makerName), made(1));
    EXPECT_EQ(combined->FindRecordForSiblingField(own(1), makerName), maker.get());
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(own(2), code), made(2));
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(own(0), makerName), nullptr)
        << "its row's maker is a placeholder and the record has none";
    TBRefCountedPtr<ITBRecord> alone(new TBRecord(PMString("9")), kTrue);
    alone->AddField(field(0, "9"));
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(alone.get(), code), alone.get()) << "in no row";

    // A row added, and the first rows gone.
    addRow(3, true);
    // Look-ups have been made before this row was added, so an index built by them must be brought
    // up to date and not used as it stands.
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(own(3), code), made(3));
    // The second removal takes what was row 1, since the rows move up after the first. The first
    // row using M's maker is then the former row 2, and the own record of the removed row 1 is in
    // no row, so it is answered with itself.
    rows->Remove(0);
    rows->Remove(0);
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(maker.get(), makerName), made(2));
    EXPECT_EQ(combined->FindProxyRecordContainingActualRecord(own(1), code), own(1)) << "its row is gone";
}

// A combined project finds its source records by their own keys, after its rows and without
// taking the last row found; its custom fields are fields of the source records too.
TEST_F(TBProjectDataServicesTest, ACombinedProjectsSourceRecordsAreFoundAndTakeItsCustomFields)
{
    InterfacePtr<ITBProject> combined(OpenTestProject(PMString("Joined"), kTBCombinedProjectBoss), IID_ITBPROJECT);
    ASSERT_TRUE(combined);
    InterfacePtr<ITBExternalDataManager> manager(combined, IID_ITBEXTERNALDATAMANAGER);
    manager->AddExternalDataSource(manager->NewExternalDataSource());
    ASSERT_TRUE(combined->IsCombined());
    InterfacePtr<ITBFieldDefinitionList> definitions(combined, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> rows(combined, IID_ITBRECORDLIST);
    InterfacePtr<ITBRecordList> sources(combined, IID_ITBPRIMARYSOURCERECORDLIST);
    ASSERT_TRUE(definitions && rows && sources);
    auto* code = new TBFieldDefinition;
    code->SetName(PMString("Code"));
    code->SetKeyField(kTrue);
    definitions->Append(code);
    // The key serves as the identifier and as the content of the Code field. The record is a bare
    // new object, so each call must be followed by an append that puts it in a list.
    const auto record = [code](const char* key) {
        auto* made = new TBRecord(PMString(key));
        auto* field = new TBField(PMString("Code"), PMString(key));
        field->SetFieldDefinition(code);
        made->AddField(field);
        return made;
    };
    rows->Append(record("R1"));
    for (const char* key : {"S1", "S2", "S3 ", " S3", "S 4"}) sources->Append(record(key));
    // The index is built once the rows and the source records are in their lists, and the look-ups
    // below go through it.
    combined->BuildIndex();

    ITBRecord* row = rows->GetAt(0);
    EXPECT_EQ(combined->FindRecord(PMString("R1")), row);
    EXPECT_EQ(combined->FindRecord(PMString("S1")), sources->GetAt(0)) << "a source record by its own key";
    // White space left out of both; of two that match, the first by identifier.
    const struct {
        const char* fKey;
        // The place in the sources list, or -1 when nothing may be found. S3 matches both "S3 " at
        // 2 and " S3" at 3, and the latter is given because a space sorts before a letter. White
        // space is dropped at the ends only, so S4 does not find "S 4", and a key of nothing but
        // space finds no record.
        int32 fSource;
    } tolerant[] = {{" S2 ", 1}, {"S2", 1}, {"S3", 3}, {"S3 ", 3}, {" S 4", 4}, {"S4", -1}, {"S5", -1}, {" ", -1}};
    for (const auto& look : tolerant)
        EXPECT_EQ(combined->FindRecordIgnoreWhiteSpace(PMString(look.fKey)),
                  look.fSource < 0 ? nullptr : sources->GetAt(look.fSource))
            << "'" << look.fKey << "'";
    // The look-up follows the sources as they change.
    sources->Append(record("S5"));
    // S5 was looked for above and not found. It must be found now, at place 5, so neither the
    // earlier answer nor the earlier index may be kept.
    combined->BuildIndex();
    EXPECT_EQ(combined->FindRecordIgnoreWhiteSpace(PMString(" S5")), sources->GetAt(5));
    EXPECT_EQ(combined->FindRecord(PMString("X")), nullptr);
    auto* own = dynamic_cast<TBProject*>(combined.get());
    ASSERT_TRUE(own);
    // FindRecord falls back on the source records, while this call sees the rows alone. That
    // difference is what lets a new row take the key S1 below.
    EXPECT_EQ(own->FindIndexedRecord(PMString("S1")), nullptr) << "the rows' own index does not hold it";
    EXPECT_EQ(combined->AddNewEmptyRecord(PMString("S1")) != nullptr, true)
        << "a new row may take a key that only a source record has";

    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    ASSERT_EQ(combined->AddCustomField(label.get(), definitions, rows), 0);
    for (int32 i = 0; i < sources->Length(); ++i)
        EXPECT_EQ(sources->GetAt(i)->GetNumberOfFields(), 2) << "the source records take the custom field";
    EXPECT_EQ(row->GetNumberOfFields(), 2);
    // The definition is looked up again by name in the project's list and not taken from label.
    // The field then has to go from the source records as well as from the row, which brings each
    // back to the one Code field it started with.
    ASSERT_EQ(combined->RemoveCustomField(definitions->GetByName(PMString("Label")), kFalse), 0);
    for (int32 i = 0; i < sources->Length(); ++i) EXPECT_EQ(sources->GetAt(i)->GetNumberOfFields(), 1);
    EXPECT_EQ(row->GetNumberOfFields(), 1);
}

// Source records of the previous load against the new ones, field by field, and the rows
// they make against the rows of before.
TEST_F(TBProjectDataServicesTest, CombinedSourceFieldsAndRowsAreComparedWithThePreviousLoad)
{
    // The first line of the table is the header, and its first name is the key column. Each call
    // gives a separate record list with definitions of its own, so a setting made on the old
    // list's definitions does not reach the new one's.
    const auto make = [](const std::vector<std::vector<const char*>>& table) {
        const PMString key(table.front().front());
        InterfacePtr<ITBRecordList> list(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        InterfacePtr<ITBFieldDefinitionList> definitions(list, IID_ITBFIELDDEFINITIONLIST);
        std::vector<PMString> header;
        for (const char* name : table.front()) header.push_back(PMString(name));
        TBRecordTableBuilder builder(header, {key});
        for (size_t r = 1; r < table.size(); ++r) {
            std::vector<PMString> row;
            for (const char* cell : table[r]) row.push_back(PMString(cell));
            builder.AddRow(row);
        }
        PMString error;
        builder.Deliver(list, definitions, error);
        return list;
    };
    // Plain changes, Same unchanged, Kept excluded from synchronise, Quiet excluded from
    // flagging, Own a custom field, Loose without a definition before, Gap a placeholder now,
    // Grid a field with its own table now, Picture a choice among images (rows k1 and k2);
    // Fresh is new.
    InterfacePtr<ITBRecordList> old =
        make({{"Key", "Plain", "Same", "Kept", "Quiet", "Own", "Loose", "Gap", "Grid", "Picture"},
              {"k1", "a", "s", "x", "q", "o", "l", "g", "t", "a.jpg\n{b.jpg}"},
              {"k2", "b", "s", "x", "q", "o", "l", "g", "t", "a.jpg\n{b.jpg}"}});
    InterfacePtr<ITBRecordList> fresh =
        make({{"Key", "Plain", "Same", "Kept", "Quiet", "Own", "Loose", "Gap", "Grid", "Picture", "Fresh"},
              {"k1", "A", "s", "X", "Q", "O", "L", "G", "t", "a.jpg\nb.jpg\nc.jpg", "f"},
              {"k2", "b", "s", "x", "q", "o", "l", "g", "t", "a.jpg\nb.jpg", "f"},
              {"k3", "c", "s", "x", "q", "o", "l", "g", "t", "x.jpg", "f"}});
    InterfacePtr<ITBFieldDefinitionList> oldDefinitions(old, IID_ITBFIELDDEFINITIONLIST);
    // The exclusions are set on the definitions of the previous load only, and so is the picture
    // setting below, while Own is marked custom on the new ones. The comparison must therefore
    // look at both sides to reach the flags expected.
    oldDefinitions->GetByName(PMString("Kept"))->SetExcludeFromSynchronize(kTrue);
    oldDefinitions->GetByName(PMString("Quiet"))->SetExcludeFromStatusFlagging(kTrue);
    TBPictureOptions pictures;
    pictures.SetLocationType(TBPictureOptions::kLocationFolder);
    pictures.SetImagePath(PMString("Images"));
    oldDefinitions->GetByName(PMString("Picture"))->SetPictureOptions(pictures);
    InterfacePtr<ITBFieldDefinitionList> freshDefinitions(fresh, IID_ITBFIELDDEFINITIONLIST);
    freshDefinitions->GetByName(PMString("Own"))->SetIsCustomField(kTrue);
    old->GetAt(0)->GetFieldByName(PMString("Loose"))->SetFieldDefinition(nullptr);
    // The image in braces must count as the user's choice, which takes this flag on the old field.
    // Without it there would be nothing to carry over into the new list of images.
    for (ITBRecord* record : *old) record->GetFieldByName(PMString("Picture"))->SetUpdatedByUser(kTrue);
    const auto swap = [](ITBRecord* record, const char* name, ITBField* replacement) {
        // The replacement takes the definition and the raw content of the field it replaces, so
        // what the comparison sees changed is the kind of field and nothing else.
        ITBField* was = record->GetFieldByName(PMString(name));
        replacement->SetFieldDefinition(was->GetFieldDefinition());
        replacement->SetContent_Raw(was->GetContent());
        record->Replace(was, replacement);
    };
    swap(fresh->GetAt(0), "Gap", new TBPlaceHolderField);
    swap(fresh->GetAt(0), "Grid", new TBDataField);
    // Every new field arrives flagged by the user and unflagged by the synchronisation.
    for (ITBRecord* record : *fresh)
        for (ITBField* field : *record) {
            // The starting flags are the reverse of what a changed field ends with. In the table
            // below "user -" thus means that the comparison left the field alone, "- sync" that it
            // changed both flags, and "- -" that it cleared the user's flag only.
            field->SetUpdatedByUser(kTrue);
            field->SetUpdatedBySync(kFalse);
        }
    // The index of the previous records has to be there first, since the comparison is given the
    // new records alone and finds the old ones by key through it.
    fProject->BuildExternalDataIndex(old);
    fProject->_CompareFields_Multi(fresh);

    const struct {
        const char* fField;
        const char* fFlags;  // user, sync
    } expected[] = {
        {"Plain", "- sync"},  // rule 10
        {"Same", "- -"},      // rule 7
        {"Kept", "user -"},   // rule 5 keeps the user's flag
        {"Quiet", "- -"},     // rule 8
        {"Own", "user -"},    // rule 4
        {"Loose", "user -"},  // rule 3
        {"Gap", "user -"},    // rule 2
        {"Grid", "- sync"},   // rule 6: the same content in a field of another kind
        // Rule 9: the user's image chosen again (which is the user's change), updated by the
        // synchronisation when the content then differs from the old one.
        {"Picture", "user -"},
        {"Fresh", "user -"},  // rule 1
    };
    // The first word is the user's flag and the second the synchronisation's, each replaced by a
    // dash when it is not set.
    const auto flagsOf = [](ITBRecord* record, const char* name) {
        ITBField* field = record->GetFieldByName(PMString(name));
        return std::string(field->UpdatedByUser() ? "user" : "-") + (field->UpdatedBySync() ? " sync" : " -");
    };
    for (const auto& row : expected) EXPECT_EQ(flagsOf(fresh->GetAt(0), row.fField), row.fFlags) << row.fField;
    // Braces mark the chosen image. The new list came as a, b and c with none chosen, and b,
    // chosen before, is marked in it while the added c.jpg stays.
    EXPECT_EQ(fresh->GetAt(0)->GetFieldByName(PMString("Picture"))->GetContent().GetUTF8String(),
              "a.jpg\n{b.jpg}\nc.jpg");
    EXPECT_EQ(flagsOf(fresh->GetAt(1), "Picture"), "user sync") << "the same content once the choice is made";
    // A record without a predecessor is passed over, so its fields keep the flags they arrived
    // with.
    EXPECT_TRUE(fresh->GetAt(2)->GetFieldByName(PMString("Plain"))->UpdatedByUser()) << "k3 had no record before";

    // The project's rows are 1, 2 and 3, the last two marked deleted before; the new rows are
    // 1 (changed), 2 (back again) and 4.
    Record("2")->SetSynchroniseStatus(ITBRecord::kDeleted);
    Record("3")->SetSynchroniseStatus(ITBRecord::kDeleted);
    InterfacePtr<ITBRecordList> rows = make({{"SKU", "Colour"}, {"1", "Red"}, {"2", "Blue"}, {"4", "Pink"}});
    // This flag is what makes row 1 an updated one. The comparison of rows goes by the flags left
    // on their fields and not by their contents.
    rows->GetAt(0)->GetFieldByName(PMString("Colour"))->SetUpdatedBySync(kTrue);
    InterfacePtr<ITBRecordList> projectRows(fProject, IID_ITBRECORDLIST);
    uint32 unchanged = 10, added = 10, updated = 10, deleted = 10;
    TBRefCountedList<ITBRecord> missing;
    // The counters start at 10 to show that they are added to. Row 1 takes updated to 11, rows 2
    // and 4 take added to 12, and unchanged stays at 10. Row 2 counts as added because its record
    // had been marked deleted.
    fProject->_CompareCombinedRecords_Multi(rows, projectRows, unchanged, added, updated, deleted, missing);
    EXPECT_EQ(std::to_string(unchanged) + " " + std::to_string(added) + " " + std::to_string(updated) + " " +
                  std::to_string(deleted),
              "10 12 11 0")
        << "the counts go on from the caller's; 3 was counted deleted when it was marked";
    ASSERT_EQ(missing.Length(), 1);
    // Record 3 is in none of the new rows, and it is handed back even though it was marked deleted
    // before, so that the caller can carry it on.
    EXPECT_EQ(missing.GetAt(0), Record("3"));
    EXPECT_EQ(rows->GetAt(0)->GetSynchroniseStatus(), ITBRecord::kUpdated);
    EXPECT_EQ(rows->GetAt(1)->GetSynchroniseStatus(), ITBRecord::kInserted);
    EXPECT_EQ(rows->GetAt(2)->GetSynchroniseStatus(), ITBRecord::kInserted);
}

TEST_F(TBProjectDataServicesTest, ScriptFilesAndMenusListTheScriptsFolderWithoutHiddenFiles)
{
    const fs::path scripts = fSandbox / "Workspace/Shop/Scripts";
    // The names differ in case, depth and kind: upper and lower case extensions, one that merely
    // contains ".lua", one without an extension, a hidden one, and scripts one and two folders
    // down.
    for (const char* name : {"Export.Lua", "export.lua.bak", ".hidden.lua", "notes", "Sub/b.lua", "Tools/Clean.LUA",
                             "Tools/readme.txt", "Tools/Deeper/x.lua"})
        WriteBytes(scripts / name, "-- script");
    const auto names = [&scripts](const K2Vector<IDFile>& files) {
        std::string text;
        for (const IDFile& file : files) text += file.GetPath().lexically_relative(scripts).generic_string() + " ";
        return text;
    };
    K2Vector<IDFile> files;
    const PMString lua("LUA");
    ASSERT_TRUE(fProject->GetScriptFiles(files, &lua));
    // The extension is compared without regard to case, so "LUA" finds .Lua, .lua and .LUA.
    // export.lua.bak is left out because its extension is bak.
    EXPECT_EQ(names(files), "Export.Lua Sub/b.lua Tools/Clean.LUA Tools/Deeper/x.lua ");
    files.clear();
    ASSERT_TRUE(fProject->GetScriptFiles(files, nullptr));
    // The order ignores case: notes comes before Sub, which a plain comparison of bytes would turn
    // round. With no extension given, files of every kind are listed, but .hidden.lua still is
    // not.
    EXPECT_EQ(names(files),
              "Export.Lua export.lua.bak notes Sub/b.lua Tools/Clean.LUA Tools/Deeper/x.lua Tools/readme.txt ");

    K2Vector<PMString> items;
    K2Vector<IDFile> itemFiles;
    // Only the files directly in the folder become items, so Deeper/x.lua is missing. A script
    // loses its extension in the menu, while readme.txt keeps its own. The two lists run in step:
    // the file at a place belongs to the item at the same place.
    fProject->GetDynamicMenus(PMString("Tools"), items, itemFiles);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].GetUTF8String() + " " + items[1].GetUTF8String(), "Clean readme.txt");
    EXPECT_EQ(itemFiles[0].GetPath(), scripts / "Tools/Clean.LUA");

    // Nothing of that extension: the files are listed, the paths are not.
    const PMString none("jsx");
    // The two forms of the call differ when no file has the extension: the one filling files still
    // answers true, the one filling paths answers false. Once the folder itself is gone, the form
    // for files answers false too.
    files.clear();
    K2Vector<PMString> paths;
    EXPECT_TRUE(fProject->GetScriptFiles(files, &none));
    EXPECT_FALSE(fProject->GetScriptFiles(paths, &none));
    fs::remove_all(scripts);
    EXPECT_FALSE(fProject->GetScriptFiles(files, nullptr));
}

TEST_F(TBProjectDataServicesTest, OutsideACombinedProjectASiblingFieldIsTheRecordsOwn)
{
    EXPECT_FALSE(fProject->IsCombined());
    // A name that no field has gives the same answer as one that exists: without combined rows the
    // record is returned as it is, so callers must not take the result as proof that the field is
    // there.
    EXPECT_EQ(fProject->FindRecordForSiblingField(Record("2"), PMString("Colour")), Record("2"));
    EXPECT_EQ(fProject->FindRecordForSiblingField(Record("2"), PMString("Nothing")), Record("2"));
}

TEST_F(TBProjectDataServicesTest, LuaOptionsAreReadAgainOnlyWhenARefreshIsAsked)
{
    const fs::path options = fSandbox / "Workspace/Shop/Data/Options.xml";
    // The whole file is written anew with a single option, so the value is the one thing that
    // differs between two calls.
    const auto write = [&options](const char* mode) {
        WriteBytes(options, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                        "<tabrova><options><Mode type=\"str\" value=\"") +
                                mode + "\"/></options></tabrova>\n");
    };
    PMString name("Mode"), value;
    // A miss for want of a file is not kept: the next look-up finds the option without a refresh
    // being asked. Once the file has been read, though, its values stay until
    // SetNeedToRefreshOptions.
    EXPECT_FALSE(fProject->LUAGetOption(name, value)) << "no file yet";
    write("draft");
    ASSERT_TRUE(fProject->LUAGetOption(name, value));
    EXPECT_EQ(value.GetUTF8String(), "draft");
    write("final");
    fProject->LUAGetOption(name, value);
    EXPECT_EQ(value.GetUTF8String(), "draft") << "kept until a refresh is asked";
    fProject->SetNeedToRefreshOptions(kTrue);
    fProject->LUAGetOption(name, value);
    EXPECT_EQ(value.GetUTF8String(), "final");
    EXPECT_EQ(fProject->GetPIFPath().GetUTF8String(),
              FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace/Shop/Data/Info.pif")).GetUTF8String())
        << "in the host's path form";
}

// The name a view file's "datasource" holds, read by a project of no workspace.
TEST_F(TBProjectDataServicesTest, AViewFileNamesItsDataSourceAndItsSectionsAreFoundByName)
{
    InterfacePtr<ITBProject> reader(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
    TBProject* project = dynamic_cast<TBProject*>(reader.get());
    ASSERT_TRUE(project);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    WriteBytes(fSandbox / "named.xml", declaration + "<tabrova><datasource name=\"Shop:Lamps\"/><sort/></tabrova>");
    WriteBytes(fSandbox / "nameless.xml", declaration + "<tabrova><datasource/></tabrova>");
    PMString error;
    ASSERT_EQ(reader->LoadProjectNameFromXML(IDFile(fSandbox / "named.xml"), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(reader->GetProjectName().GetUTF8String(), "Shop:Lamps");
    // A document without the name and a file that is not there give different codes, and neither
    // may clear the name read before.
    EXPECT_EQ(reader->LoadProjectNameFromXML(IDFile(fSandbox / "nameless.xml"), error), kTBErrorReadingXMLErr);
    EXPECT_EQ(reader->GetProjectName().GetUTF8String(), "Shop:Lamps") << "unchanged";
    EXPECT_EQ(reader->LoadProjectNameFromXML(IDFile(fSandbox / "none.xml"), error), kTBFileNotFoundErr);

    const struct {
        const char* fDocument;
        const char* fNode;
        bool fFound;
    } cases[] = {
        {"<tabrova><sort/></tabrova>", "sort", true},
        {"<tabrova><sort/></tabrova>", "group", false},
        {"<tabrova><sort/></tabrova>", "", true},
        {"<other><sort/></other>", "sort", false},
    };
    for (const auto& row : cases) {
        // Each case gets a parser of its own, so that no document can be answered from the one
        // parsed before. The root must be tabrova for any section to be found, and an empty
        // section name asks about the root alone.
        InterfacePtr<ITBXMLParser> parser(NewParser());
        const std::string text = declaration + row.fDocument;
        ASSERT_TRUE(parser->ParseBuffer(reinterpret_cast<const uchar*>(text.data()), static_cast<int32>(text.size())));
        EXPECT_EQ(TBProject::CanReadTopLevelNode(parser, PMString(row.fNode)) != kFalse, row.fFound)
            << row.fDocument << " " << row.fNode;
    }
}

// A custom field computed from Colour, added and saved.
class TBProjectFieldChangesTest : public TBProjectDataServicesTest {
protected:
    // Adds Label, whose content is computed as UPPER(Colour), to the base project. The clone comes
    // first because it copies Colour's settings, and the calls after it then put Label's own name
    // and formula in place.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBProjectDataServicesTest::SetUp());
        TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        label->Clone(Definition("Colour"));
        label->SetName(PMString("Label"));
        label->SetIsCustomField(kTrue);
        label->SetCustomFieldContent(PMString("UPPER(Colour)"));
        ASSERT_EQ(fProject->AddCustomField(label.get()), 0);
    }
    // The formatted content is what a computed field shows, and it can lag behind the fields it is
    // computed from until the queue is flushed.
    std::string Shown(const char* key, const char* name) const
    {
        return Field(key, name)->GetFormattedContent().GetUTF8String();
    }
    // Rows of the view as its table controller counts them.
    static int32 ViewRows(const UIDRef& view)
    {
        // Gives -1 when the view has no table controller, so a view that never got its table is
        // not mistaken for one with no rows.
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
        return table ? table->GetNumberOfRows() : -1;
    }
};

TEST_F(TBProjectFieldChangesTest, UpdatingAFieldRefusesKeysAndComputedFieldsAndAQueuedNameRebuildsItsDependents)
{
    ASSERT_EQ(Shown("1", "Label"), "RED");
    EXPECT_FALSE(fProject->UpdateFieldContent(Record("1"), Field("1", "SKU"), PMString("9")));
    EXPECT_FALSE(fProject->UpdateFieldContent(Record("1"), Field("1", "Label"), PMString("mine")));
    EXPECT_EQ(Field("1", "Label")->GetContent().GetUTF8String() + " " + Shown("1", "Label"), "RED RED") << "unchanged";
    // Writing the content already there succeeds but marks nothing. The result tells whether the
    // field may be written, not whether it changed.
    EXPECT_TRUE(fProject->UpdateFieldContent(Record("1"), Field("1", "Colour"), PMString("Red")));
    EXPECT_FALSE(Field("1", "Colour")->UpdatedByUser()) << "the same content changes nothing";

    EXPECT_TRUE(fProject->UpdateFieldContent(Record("1"), Field("1", "Colour"), PMString("Green")));
    EXPECT_TRUE(Field("1", "Colour")->UpdatedByUser());
    // Updating changes the one field. Label still shows RED because fields computed from it are
    // built again only when its name is in the queue and the queue is flushed.
    EXPECT_EQ(Shown("1", "Label"), "RED") << "its dependents wait for the queue";
    // The queue is emptied first so that the size checked below counts just the two names added
    // here. A name already queued is not added twice.
    fProject->ClearUpdatedFieldsQueue();
    fProject->AddFieldToUpdatedQueue(PMString("Colour"));
    fProject->AddFieldToUpdatedQueue(PMString("Colour"));
    EXPECT_EQ(fProject->GetUpdatedFieldsQueue().size(), 1u);
    fProject->FlushUpdatedFieldContentQueue(kFalse, kFalse, 0);
    EXPECT_EQ(Shown("1", "Label"), "GREEN");
    // The flush goes by field name and so covers the whole column, but record 3's colour has not
    // changed and its label comes out as before.
    EXPECT_EQ(Shown("3", "Label"), "RED");
}

// The document update flushes with 257: the rebuild then saves the records and their
// formatted content, so a reopened project shows the values written back from documents.
TEST_F(TBProjectFieldChangesTest, AFlushWithSaveFlagsKeepsTheWrittenBackValuesThroughAReopen)
{
    ASSERT_TRUE(fProject->UpdateFieldContent(Record("1"), Field("1", "Colour"), PMString("Green")));
    fProject->ClearUpdatedFieldsQueue();
    fProject->AddFieldToUpdatedQueue(PMString("Colour"));
    fProject->FlushUpdatedFieldContentQueue(kFalse, kFalse, TBProject::eRecords | TBProject::eFormattedContent);
    // Flushing builds and saves but does not empty the queue. A caller that wants to start anew
    // has to clear it, as is done above before the name is added.
    EXPECT_EQ(fProject->GetUpdatedFieldsQueue().size(), 1u) << "the queue stays";
    ASSERT_EQ(Reopen(), 0);
    EXPECT_EQ(Field("1", "Colour")->GetContent().GetUTF8String(), "Green");
    EXPECT_EQ(Shown("1", "Label"), "GREEN");
}

TEST_F(TBProjectFieldChangesTest, KeyFieldsAreNamedAndEveryCustomFieldCanGo)
{
    K2Vector<PMString> names;
    names.push_back(PMString("stale"));
    // The result is the number of key fields, and the stale name must be gone, as the list is
    // replaced and not added to.
    EXPECT_EQ(fProject->GetKeyFieldNames(names), 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].GetUTF8String(), "SKU");
    EXPECT_EQ(fProject->RemoveAllCustomFields(), 0);
    EXPECT_FALSE(Definition("Label"));
    // Five fields with Label, so four remain: SKU, Colour, Sizes and Stock.
    EXPECT_EQ(Record("1")->GetNumberOfFields(), 4) << "with their fields";
    EXPECT_EQ(fProject->RemoveAllCustomFields(), 0) << "none left is no failure";
}

TEST_F(TBProjectFieldChangesTest, RenamingACustomFieldRenamesItsColumnsAndSavesOrRefusesATakenName)
{
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    const UIDRef view = utils->NewDSV(PMString("Main"), kTrue, 1);
    ASSERT_TRUE(view.GetDataBase());
    // Hides Stock and sorts by Label, which is column 4 counting from 0. The sort therefore names
    // the field that is about to be renamed.
    ArrangeView(view, "Stock", "Label", 4);
    const std::string before = DescribeViews(fProject);
    ASSERT_NE(before.find("Label@4"), std::string::npos) << before;

    PMString taken("Label"), colour("Colour"), plain("Colour"), hue("Hue");
    // Both refusals have to leave the views and the definitions as they were, so the name is
    // checked before anything is changed.
    EXPECT_EQ(fProject->RenameCustomField(taken, colour), 1);
    EXPECT_EQ(fProject->RenameCustomField(plain, hue), 1) << "not a custom field";
    EXPECT_EQ(DescribeViews(fProject), before);
    EXPECT_TRUE(Definition("Label"));

    PMString from("Label"), to("Tag");
    // One call renames the definition, the column and the sort criterion, which keeps its position
    // 4, and also writes Fields.xml: no save is made here before the file is read.
    ASSERT_EQ(fProject->RenameCustomField(from, to), 0);
    EXPECT_FALSE(Definition("Label"));
    EXPECT_TRUE(Definition("Tag"));
    const std::string after = DescribeViews(fProject);
    EXPECT_EQ(after.find("Label"), std::string::npos) << after;
    EXPECT_NE(after.find("Tag@4"), std::string::npos) << after;
    const std::string fields = ReadBytes(fSandbox / "Workspace/Shop/Data/Fields.xml");
    EXPECT_NE(fields.find("Tag"), std::string::npos);
    EXPECT_EQ(fields.find("Label"), std::string::npos);
}

TEST_F(TBProjectFieldChangesTest, GatheredViewUpdatesReachThisProjectsViewsOnceAtIdleAndWaitWhileUnloaded)
{
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    const UIDRef view = utils->NewDSV(PMString("Main"), kTrue, 1);
    InterfacePtr<ITBProject> other(OpenTestProject("Other"), IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> otherUtils(other, IID_ITBPROJECTUTILS);
    const UIDRef otherView = otherUtils->NewDSV(PMString("Elsewhere"), kTrue, 1);
    // Making the views leaves updates waiting. They are delivered here, before the recorders are
    // attached, so that the single redraw counted below belongs to what follows.
    fHost->RunIdle();
    ASSERT_EQ(ViewRows(view), 3);

    InterfacePtr<ISubject> viewSubject(view, IID_ISUBJECT);
    InterfacePtr<ISubject> otherSubject(otherView, IID_ISUBJECT);
    SubjectRecorder draws(viewSubject, PMIID{0x53500});
    SubjectRecorder otherDraws(otherSubject, PMIID{0x53500});
    // Both records are put in the list to purge but only this one is marked deleted. The purge
    // must go by the status and leave record 1 in place.
    Record("2")->SetSynchroniseStatus(ITBRecord::kDeleted);
    TBRefCountedList<ITBRecord> purged;
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    purged.Append(Record("1"));
    purged.Append(Record("2"));
    TBRefCountedPtr<ITBTabularData> table(Utils<ITBClassFactory>()->NewTabularData(), kTrue);
    fProject->CachePersistentTabularData(PMString("Sizes"), {PMString("1"), PMString("2")}, table.get());
    const fs::path log = fSandbox / "purges.log";
    // The script appends a line each time it runs, so the log shows both that it ran after the
    // purge and that it ran once.
    WriteBytes(fSandbox / "Workspace/Shop/Scripts/PostPurgeDeleted.lua",
               "local f = assert(io.open('" + log.string() + "', 'a'))\nf:write('purged\\n')\nf:close()\n");
    fProject->PurgeDeletedRecords(purged);
    EXPECT_EQ(records->Length(), 2) << "only the deleted record goes";
    EXPECT_FALSE(Record("2"));
    EXPECT_EQ(fProject->CountPersistedTabularData(), 1) << "with its persisted tables";
    EXPECT_TRUE(TBRefCountedPtr<ITBTabularData>(fProject->QueryCachedTabularData(PMString("1"), PMString("Sizes")), kFalse));
    EXPECT_EQ(ReadBytes(log), "purged\n");
    utils->RedrawDSVs(0x20);
    utils->RebuildDSVs();
    // Nothing has been sent yet: the requests are joined as bits, and 0x38 includes the 0x20 asked
    // for above. Several requests before the next idle thus cost each view a single redraw.
    EXPECT_EQ(fProject->GetPendingViewUpdates(), 0x38);
    fHost->RunIdle();
    EXPECT_EQ(fProject->GetPendingViewUpdates(), 0);
    EXPECT_EQ(draws.Immediate().size(), 1u);
    // The other project's view hears nothing, since each project gathers and delivers updates for
    // its own views.
    EXPECT_TRUE(otherDraws.Immediate().empty());
    EXPECT_EQ(ViewRows(view), 2) << "the rows were made again";

    // A purge saved the records once: the snapshot reopens without the deleted record.
    utils.reset();
    // Reopen deletes the project's object from the database, so the interfaces taken from it are
    // released first. utils is fetched again afterwards from the new project.
    records.reset();
    ASSERT_EQ(Reopen(), 0);
    EXPECT_EQ(TestProviderScript().fLoadCalls, 1);
    EXPECT_FALSE(Record("2"));

    // State 0 marks the project as not loaded. A flush then delivers nothing and keeps the
    // request, which a later flush can deliver.
    fProject->SetLoadState(0);
    utils = InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS);
    utils->RedrawDSVs(0x20);
    fProject->FlushPendingUpdates();
    EXPECT_EQ(fProject->GetPendingViewUpdates(), 0x20) << "kept until the project is loaded";
}

// ---- Saved views, presets and the view defaults.

class TBProjectSavedViewTest : public TBProjectDataServicesTest {
protected:
    // Adds one view, Main, to the base project. Tests rearrange it with ArrangeView before loading
    // something, so that a matching description afterwards must be the work of the load.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBProjectDataServicesTest::SetUp());
        InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
        fView = utils->NewDSV(PMString("Main"), kTrue, 1);
        ASSERT_TRUE(fView.GetDataBase());
    }
    // The top-level elements of a view file, in order.
    static std::string Sections(const std::string& xml)
    {
        // A small scan that tracks depth: an opening tag raises it unless it closes itself, and
        // names are taken at depth 0 only. "<tabrova><sort/><group><group/></group></tabrova>"
        // gives "sort group ", as the inner group is met at depth 1. It expects no comments in the
        // file and no angle bracket inside a value.
        std::string names;
        size_t at = xml.find("<tabrova");
        int depth = 0;
        while ((at = xml.find('<', at + 1)) != std::string::npos) {
            if (xml.compare(at, 2, "</") == 0) {
                --depth;
                continue;
            }
            // The name ends at the first space, slash or angle bracket, whichever comes first, so
            // "<sort/>" and "<sort a = ..." both give sort.
            const size_t end = xml.find_first_of(" />", at + 1);
            const size_t close = xml.find('>', at);
            if (depth == 0) names += xml.substr(at + 1, end - at - 1) + " ";
            if (xml[close - 1] != '/') ++depth;
        }
        return names;
    }
    UIDRef fView;
};

TEST_F(TBProjectSavedViewTest, AViewFileHoldsTheSectionsItsFlagsNameAfterTheDeclaration)
{
    const fs::path file = fSandbox / "view.xml";
    const struct {
        // Each low bit asks for one section: 0x0A is 0x02 and 0x08, and gives sort and
        // currentfilter. 0x80 and 0x200 add no section by themselves. The datasource element is
        // written whatever the flags are, as the file must say whose view it holds.
        int32 fFlags;
        const char* fSections;
    } cases[] = {
        {0x23F, "datasource fields sort group currentfilter advancedfilter filters "},
        {0x0, "datasource "},
        {0x80, "datasource "},
        {0x200, "datasource "},
        {0x0A, "datasource sort currentfilter "},
    };
    for (const auto& row : cases) {
        PMString error;
        ASSERT_EQ(fProject->SaveView(fView, IDFile(file), error, row.fFlags), kSuccess) << error.GetUTF8String();
        const std::string xml = ReadBytes(file);
        // The declaration is exactly 55 characters long, and it must be the very start of the
        // file.
        EXPECT_EQ(xml.substr(0, 55), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") << row.fFlags;
        EXPECT_EQ(Sections(xml), row.fSections) << row.fFlags;
        // This runs the xmllint tool, which has to be installed. Its messages are thrown away and
        // only its exit code counts, 0 meaning well formed.
        EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0) << row.fFlags;
        // Any other file whose name starts with view.xml would be a leftover from the writing, so
        // the folder is looked through after each save.
        for (const fs::directory_entry& entry : fs::directory_iterator(fSandbox))
            EXPECT_TRUE(entry.path() == file || entry.path().filename().string().rfind("view.xml", 0) != 0)
                << "left beside it: " << entry.path();
    }
    PMString error;
    // A missing folder is not created: the save fails with a message for the user.
    EXPECT_EQ(fProject->SaveView(fView, IDFile(fSandbox / "no folder/view.xml"), error, 0x23F), kTBMessageErr);
    EXPECT_EQ(error.GetUTF8String(), "Error opening file");

    // A missing file changes nothing.
    const std::string before = DescribeViews(fProject);
    EXPECT_EQ(fProject->LoadView(fView, IDFile(fSandbox / "none.xml"), error, kFalse), kTBFileNotFoundErr);
    EXPECT_EQ(DescribeViews(fProject), before);
}

// A view file fits itself to the view it is loaded onto; its field definitions are no part
// of a view and leave the data source's as they are.
TEST_F(TBProjectSavedViewTest, AViewFileIsFittedToTheViewAndUndoesAsOneStep)
{
    ArrangeView(fView, "Stock", "Colour", 1);
    const fs::path own = fSandbox / "own.xml";
    PMString error;
    ASSERT_EQ(fProject->SaveView(fView, IDFile(own), error, 0x3F | 0x40), kSuccess) << error.GetUTF8String();
    std::string xml = ReadBytes(own);
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        // The text must occur exactly as the file writes it, spaces included. A failed assertion
        // leaves this lambda only and the test runs on, so the message names the text that was not
        // found.
        const size_t at = xml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
    };
    // These edits make a file that does not fit the view: widths beyond both ends of the allowed
    // range, a column and a grouping for a field that does not exist, and no column for Stock.
    replace("<fieldview name = \"SKU\" visible = \"true\" width = \"100\"/>",
            "<fieldview name = \"SKU\" visible = \"true\" width = \"5000\"/>"
            "<fieldview name = \"Gone\" visible = \"true\" width = \"100\"/>");
    replace("<fieldview name = \"Colour\" visible = \"true\" width = \"100\"/>",
            "<fieldview name = \"Colour\" visible = \"true\" width = \"10\"/>");
    replace("<fieldview name = \"Stock\" visible = \"false\" width = \"100\"/>", "");
    replace("<group hidesingleemptygroups = \"false\"/>",
            "<group hidesingleemptygroups = \"false\"><group field = \"Gone\"/><group field = \"Colour\"/></group>");
    WriteBytes(own, xml);
    // The first file has been written by now, so the two differ in nothing but the data source
    // they name.
    replace("<datasource name = \"Shop\"/>", "<datasource name = \"Elsewhere\"/>");
    const fs::path other = fSandbox / "other.xml";
    WriteBytes(other, xml);

    // The project gains a custom field the files do not know, and the view a new arrangement.
    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->Clone(Definition("Colour"));
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    ASSERT_EQ(fProject->AddCustomField(label.get()), 0);
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    // The file says false and the view is set to true, so the check after the load shows which of
    // the two settings wins.
    group->SetHideSingleEmptyGroups(kTrue);
    ArrangeView(fView, "Colour", "SKU", 0);
    const std::string before = DescribeViews(fProject);

    ASSERT_EQ(fProject->LoadView(fView, IDFile(other), error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(Definition("Label"));
    // Gone is dropped. Stock and Label, which the file does not list, are put at the end as hidden
    // columns.
    EXPECT_EQ(DescribeViews(fProject), "Main: SKU Colour Sizes [Stock] [Label] | Colour@1 down\n");
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    // The file's 5000 is brought down to 2000 and Colour's 10 is raised to 40, so widths are kept
    // between limits when a file is loaded.
    EXPECT_EQ(columns->GetByName(PMString("SKU"))->GetWidth(), 2000);
    EXPECT_EQ(columns->GetByName(PMString("Colour"))->GetWidth(), 40);
    ASSERT_EQ(group->GetCriteriaList().Length(), 1);
    EXPECT_EQ(group->GetCriteriaList()[0].fField.GetUTF8String(), "Colour");
    EXPECT_TRUE(group->GetHideSingleEmptyGroups()) << "the view's own setting";

    IDataBase* db = fView.GetDataBase();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    // The view as it was stored: its columns, grouping and sort position (a sort is stored by
    // position, the name filled in when it is next written).
    const std::string undone = DescribeViews(fProject);
    EXPECT_EQ(undone.substr(0, undone.find('|')), before.substr(0, before.find('|'))) << "one undo";
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    // Position 0 is SKU, the sort set just before the load. The file's sort on Colour at 1 and its
    // grouping are both taken back by the single undo.
    ASSERT_EQ(sort->GetCriteriaList().Length(), 1);
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 0);
    EXPECT_EQ(group->GetCriteriaList().Length(), 0);

    ASSERT_EQ(fProject->LoadView(fView, IDFile(own), error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(Definition("Label")) << "not even this data source's own file removes a custom field";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "nothing to ask";
}

// Text tags and pagination travel as the project's: a preset the user agrees to applies
// them, and they are saved at once; a view file does not. A document parsed already is
// applied straight into the view.
TEST_F(TBProjectSavedViewTest, AViewFilesProjectSectionsAreSavedAtOnceAndAParsedOneIsAppliedDirectly)
{
    const fs::path file = fSandbox / "project.xml";
    PMString error;
    ASSERT_EQ(fProject->SaveView(fView, IDFile(file), error, 0x100 | 0x400), kSuccess) << error.GetUTF8String();
    const std::string xml = ReadBytes(file);
    EXPECT_EQ(Sections(xml), "datasource texttags pagination ");
    const fs::path data = fSandbox / "Workspace/Shop/Data";
    // Both files are removed so that finding them later shows a write. The plain load of the view
    // file must not bring them back, and the preset agreed to below must.
    fs::remove(data / "Tags.xml");
    fs::remove(data / "Pagination.xml");
    ASSERT_EQ(fProject->LoadView(fView, IDFile(file), error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_FALSE(fs::exists(data / "Tags.xml"));
    EXPECT_FALSE(fs::exists(data / "Pagination.xml"));
    // A preset is a view file in the Configurations folder whose whole name is the preset's name,
    // without an extension. Writing one by hand is therefore enough to make it available.
    WriteBytes(fSandbox / "Workspace/Shop/Configurations/Tagged", xml);
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(fProject->LoadViewPreset(PMString("Tagged"), fView, error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::is_regular_file(data / "Tags.xml"));
    EXPECT_TRUE(fs::is_regular_file(data / "Pagination.xml"));

    ArrangeView(fView, "Stock", "Colour", 1);
    const std::string arranged = DescribeViews(fProject);
    ASSERT_EQ(fProject->SaveView(fView, IDFile(file), error, 0x3F), kSuccess);
    ArrangeView(fView, "Colour", "SKU", 0);
    InterfacePtr<ITBXMLParser> parser(NewParser());
    ASSERT_TRUE(parser->ParseFile(IDFile(file)));
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    // The step count is taken right before the load. Applying a parsed document goes straight to
    // the view without a command, so the user gets no undo step for it, unlike LoadView, which can
    // be undone.
    const int32 steps = CmdUtils::GetUndoStepCount(fView.GetDataBase());
    ASSERT_EQ(fProject->LoadBBView(utils, parser, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(DescribeViews(fProject), arranged);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fView.GetDataBase()), steps) << "no command";
}

// A view file, a panel file and a package (on a page item, or put by a script) change the
// view and never the data source: a custom field their definitions lack keeps its typed
// contents, and nothing of the data source is written. A preset the user loads names every
// change it would make to the data source and makes them only after a "Yes"; "No" (the
// default) applies the view alone. A file of another data source removes no custom field.
TEST_F(TBProjectSavedViewTest, OnlyAPresetTheUserAgreesToChangesTheDataSourcesDefinitions)
{
    ArrangeView(fView, "Stock", "Colour", 1);
    const fs::path own = fSandbox / "own.xml";
    PMString error;
    ASSERT_EQ(fProject->SaveView(fView, IDFile(own), error, 0x3F | 0x40 | 0x100), kSuccess) << error.GetUTF8String();
    std::string xml = ReadBytes(own);
    const fs::path presets = fSandbox / "Workspace/Shop/Configurations";
    WriteBytes(presets / "Own", xml);
    const size_t name = xml.find("<datasource name = \"Shop\"/>");
    ASSERT_NE(name, std::string::npos);
    WriteBytes(presets / "Other", std::string(xml).replace(name, 28, "<datasource name = \"Elsewhere\"/>"));
    const std::string arranged = DescribeViews(fProject);

    // A custom field the files do not know, its contents typed by the user, then stored.
    TBRefCountedPtr<ITBFieldDefinition> notes(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    notes->Clone(Definition("Colour"));
    notes->SetName(PMString("Notes"));
    notes->SetIsCustomField(kTrue);
    ASSERT_EQ(fProject->AddCustomField(notes.get()), 0);
    ASSERT_TRUE(fProject->UpdateFieldContent(Record("1"), Field("1", "Notes"), PMString("fragile")));
    ASSERT_EQ(fProject->Save(TBProject::eAllParts, error, kTrue), 0) << error.GetUTF8String();
    const fs::path data = fSandbox / "Workspace/Shop";
    // The tree is taken after the presets and the project have been written, since both lie under
    // this folder. From here on any difference in it means that a load wrote something.
    const std::string stored = Tree(data);
    // Checks the three things a load may not touch: the custom field's definition, the text typed
    // into it, and the stored files. The text tells which kind of load failed.
    const auto kept = [&](const char* how) {
        ASSERT_TRUE(Definition("Notes")) << how;
        EXPECT_EQ(Field("1", "Notes")->GetContent().GetUTF8String(), "fragile") << how;
        EXPECT_EQ(Tree(data), stored) << how << ": nothing of the data source written";
    };
    // Cleared so that the alerts counted from here on are those of the loads alone.
    HeadlessUser::Get().ClearRecord();

    ArrangeView(fView, "Colour", "SKU", 0);
    ASSERT_EQ(fProject->LoadView(fView, IDFile(own), error, kFalse), kSuccess) << error.GetUTF8String();
    kept("a view or panel file");
    // The text is compared up to the bar that followed the columns before Notes existed. Notes is
    // now one more column after them, so the full descriptions differ even when the file has been
    // applied correctly.
    EXPECT_EQ(DescribeViews(fProject).substr(0, arranged.find('|')), arranged.substr(0, arranged.find('|')));

    ArrangeView(fView, "Colour", "SKU", 0);
    InterfacePtr<ITBXMLParser> parser(NewParser());
    ASSERT_TRUE(parser->ParseFile(IDFile(own)));
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    ASSERT_EQ(fProject->LoadBBView(utils, parser, error), kSuccess) << error.GetUTF8String();
    kept("a package");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "nothing asked";

    // The whole message is checked word for word, with its lines separated by carriage returns. It
    // must name the field that would be lost and the tags that would be replaced, so that the user
    // knows what a "Yes" costs.
    const std::string question =
        "The view \"Own\" also changes the data source \"Shop\":\rCustom fields removed with their contents: "
        "\"Notes\"\rThe text tags are replaced by the view's.\rChange the data source too? No applies the view "
        "alone.";
    ArrangeView(fView, "Colour", "SKU", 0);
    // No answer is queued, so the alert takes its default, which must be the one that leaves the
    // data source alone.
    ASSERT_EQ(fProject->LoadViewPreset(PMString("Own"), fView, error, kFalse), kSuccess) << error.GetUTF8String();
    kept("a preset declined by default");
    auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), question);
    EXPECT_EQ(DescribeViews(fProject).substr(0, arranged.find('|')), arranged.substr(0, arranged.find('|')))
        << "the view applied alone";

    // Another data source's preset: its definitions remove nothing, so only the tags are named.
    HeadlessUser::Get().ClearRecord();
    // Answer 2 is "No" and answer 1, queued further down, is "Yes".
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(fProject->LoadViewPreset(PMString("Other"), fView, error, kFalse), kSuccess);
    kept("another data source's preset declined");
    alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String().find("Notes"), std::string::npos) << alerts[0].fText.GetUTF8String();

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(fProject->LoadViewPreset(PMString("Own"), fView, error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_FALSE(Definition("Notes")) << "removed once the user agreed";

    // A preset of view sections only, or one whose definitions change nothing, asks nothing.
    HeadlessUser::Get().ClearRecord();
    // Plain also carries the field definitions, which 0x40 adds, and View has the view sections
    // alone. Notes has gone by now, so Plain's definitions are those of the project and loading it
    // would change nothing.
    ASSERT_EQ(fProject->SaveViewPreset(PMString("Plain"), fView, error, 0x3F | 0x40), kSuccess);
    ASSERT_EQ(fProject->SaveViewPreset(PMString("View"), fView, error, 0x3F), kSuccess);
    for (const char* preset : {"Plain", "View"})
        ASSERT_EQ(fProject->LoadViewPreset(PMString(preset), fView, error, kFalse), kSuccess) << preset;
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());

    // A field whose settings the preset would change is named.
    Definition("Colour")->SetStripWhiteSpace(!Definition("Colour")->GetStripWhiteSpace());
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(fProject->LoadViewPreset(PMString("Plain"), fView, error, kFalse), kSuccess);
    alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    // The carriage returns on both sides make this match a whole line, so Colour must be the one
    // field named.
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("\rFields whose settings change: \"Colour\"\r"), std::string::npos)
        << alerts[0].fText.GetUTF8String();
}

TEST_F(TBProjectSavedViewTest, PresetsAreSavedListedLoadedAndNeverNamedOutsideTheirFolder)
{
    ArrangeView(fView, "Stock", "Colour", 1);
    const std::string arranged = DescribeViews(fProject);
    PMString error;
    ASSERT_EQ(fProject->SaveViewPreset(PMString("Over 20"), fView, error, 0x23F), kSuccess) << error.GetUTF8String();
    const fs::path presets = fSandbox / "Workspace/Shop/Configurations";
    const std::string saved = ReadBytes(presets / "Over 20");
    ASSERT_FALSE(saved.empty());

    // Kept when the user says no.
    ArrangeView(fView, "Colour", "SKU", 0);
    // Saving under a name already in use asks first. Answer 2 gives kCancel, which is not an
    // error, and the stored file must keep its bytes.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fProject->SaveViewPreset(PMString("Over 20"), fView, error, 0x23F), kCancel);
    EXPECT_EQ(ReadBytes(presets / "Over 20"), saved);

    // Empty names, the two dot names, hidden names and names with a slash or a colon are refused.
    // Deleting must refuse them as well, or a name could reach files beyond the presets folder.
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "a:b", "../Escape"}) {
        EXPECT_EQ(fProject->SaveViewPreset(PMString(bad), fView, error, 0x23F), kTBMessageErr) << bad;
        EXPECT_EQ(fProject->DeletePreset(PMString(bad), fView), kTBFileNotFoundErr) << bad;
    }
    EXPECT_FALSE(fs::exists(fSandbox / "Workspace/Shop/Escape"));

    WriteBytes(presets / ".hidden", "x");
    // An e followed by a combining accent, as some file systems store it. The list gives the
    // composed letter, which is why the expected text has the bytes C3 A9.
    WriteBytes(presets / "Cafe\xCC\x81", "x");  // decomposed
    fs::create_directories(presets / "Folder");
    K2Vector<PMString> names;
    // The names passed in are kept and sorted together with those found, without regard to case,
    // so zeta and Alpha end up at opposite ends. The hidden file and the folder are left out.
    names.push_back(PMString("zeta"));
    names.push_back(PMString("Alpha"));
    ASSERT_EQ(fProject->GetListOfPresets(names), kSuccess);
    std::string listed;
    for (const PMString& name : names) listed += name.GetUTF8String() + "|";
    EXPECT_EQ(listed, "Alpha|Caf\xC3\xA9|Over 20|zeta|");

    EXPECT_TRUE(fProject->DoesViewPresetExist(PMString("Over 20")));
    ASSERT_EQ(fProject->LoadViewPreset(PMString("Over 20"), fView, error, kFalse), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(DescribeViews(fProject), arranged);
    // The same as a host command, which tells the user when the preset is not there.
    ArrangeView(fView, "Colour", "SKU", 0);
    ASSERT_EQ(fProject->ProcessLoadConfigurationCommand(fView, PMString("Over 20"), error), kSuccess);
    EXPECT_EQ(DescribeViews(fProject), arranged);
    // Earlier alerts are forgotten, so that the one counted below is the message about the missing
    // preset.
    HeadlessUser::Get().ClearRecord();
    error.clear();
    EXPECT_EQ(fProject->ProcessLoadConfigurationCommand(fView, PMString("Missing"), error), kTBFileNotFoundErr);
    EXPECT_NE(error.GetUTF8String().find("Missing"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "told";
    EXPECT_EQ(DescribeViews(fProject), arranged);
    EXPECT_EQ(fProject->DeletePreset(PMString("Over 20"), fView), kSuccess);
    EXPECT_FALSE(fProject->DoesViewPresetExist(PMString("Over 20")));
    EXPECT_EQ(fProject->DeletePreset(PMString("Over 20"), fView), kTBFileNotFoundErr);
}

// A view made with the project's defaults: listed, unlocked, one visible column of width 100
// per field, then the defaults over them; the workspace hears of it, and one undo takes
// the view and its entry away again.
TEST_F(TBProjectSavedViewTest, ANewViewTakesTheStoredDefaultsAndGoesWithOneUndo)
{
    PMString error;
    // This arrangement is what the defaults will hold: Stock hidden and sorted by Colour at
    // position 1. Plain must show none of it and Second all of it.
    ArrangeView(fView, "Stock", "Colour", 1);
    ASSERT_EQ(fProject->SaveViewDefaults(fView, error), kSuccess) << error.GetUTF8String();
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    IDataBase* db = ::GetDataBase(workspace);
    Utils<ITBCommands> commands;
    // The flag decides whether the stored defaults are laid over the new view. The view is read
    // from the command's item list, where the command puts what it has made.
    const auto make = [&](const char* name, bool16 defaults) {
        InterfacePtr<ICommand> command(commands->QueryTBDSVNewBossCmd(::GetUIDRef(fProject), name, defaults, kFalse));
        EXPECT_EQ(commands->ProcessCommand(command.get()), kSuccess);
        return command->GetItemListReference().GetRef(0);
    };

    const UIDRef plain = make("Plain", kFalse);
    InterfacePtr<ITBDSVFieldViewList> columns(plain, IID_ITBDSVFIELDVIEWLIST);
    std::string widths;
    // An h after the width marks a hidden column. Without the defaults the four fields all come
    // out visible and 100 wide, even though the defaults hide Stock.
    for (int32 c = 0; c < columns->Length(); ++c)
        widths += std::to_string(columns->GetByIndex(c)->GetWidth()) +
                  (columns->GetByIndex(c)->GetVisibleFlag() ? " " : "h ");
    EXPECT_EQ(widths, "100 100 100 100 ");

    // Attached after Plain has been made, so the one message expected is that of Second.
    SubjectRecorder heard(subject, IID_ITBDSVBOSSLIST);
    const UIDRef second = make("Second", kTrue);
    EXPECT_EQ(InterfacePtr<IIntData>(second, IID_IINTDATA)->Get(), 0);
    const std::string described = DescribeViews(fProject);
    EXPECT_NE(described.find("Second: SKU Colour Sizes [Stock] | Colour@1 down"), std::string::npos) << described;
    ASSERT_EQ(heard.Immediate().size(), 1u);
    EXPECT_EQ(heard.Immediate()[0].fMessage, MessageID{0x53519});

    const int32 listed = views->Length();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    // Undo must take away both the list entry and the view itself. Redo then brings the view back
    // under the same identifier, so references to it are valid again.
    EXPECT_EQ(views->Length(), listed - 1);
    EXPECT_FALSE(db->IsValidUID(second.GetUID()));
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(views->Length(), listed);
    EXPECT_TRUE(db->IsValidUID(second.GetUID()));
}

// Loading a preset by command keeps the panel's open groups, selected rows and top row and
// tells the panel where to scroll; a preset that fails leaves its loader's code and message,
// restores nothing and still redraws.
TEST_F(TBProjectSavedViewTest, APresetLoadedByCommandKeepsThePanelsPlace)
{
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    ITBDSVGroupOptions::GroupCriteria colour;
    colour.fField = PMString("Colour");
    colour.fDisplay = PMString("Colour");
    group->SetCriteriaList({colour});
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->StartupPanel(kFalse, kFalse, kFalse);
    PMString error;
    ASSERT_EQ(fProject->SaveViewPreset(PMString("Grouped"), fView, error, 0x23F), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    ASSERT_EQ(table->GetNumberOfRows(), 2);
    // The table starts with two closed groups, Blue and then Red. Opening Red at row 1 adds its
    // records 1 and 3, which makes four rows, and row 3, selected next, is the last of them.
    table->Expand(1, 0);  // Red
    ASSERT_EQ(table->GetNumberOfRows(), 4);
    table->SelectRow(3, 0);
    table->SetViewTopRow(1);

    InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
    // Two kinds of message are listened to separately: the one telling the panel where to scroll,
    // and the redraw. The failing load below must send the second without the first.
    SubjectRecorder place(subject, IID_ITBDSVCONFIGURATIONVIEWCACHE);
    SubjectRecorder draws(subject, PMIID{0x53500});
    ASSERT_EQ(fProject->ProcessLoadConfigurationCommand(fView, PMString("Grouped"), error), kSuccess);
    EXPECT_EQ(table->GetNumberOfRows(), 4) << "Red still open";
    EXPECT_EQ(table->GetSelectedRowIndexes(), (K2Vector<int32>{3}));
    EXPECT_EQ(table->GetViewTopRow(), 1);
    ASSERT_EQ(place.Immediate().size(), 1u);
    InterfacePtr<ITBDSVConfigurationViewCache> states(fView, IID_ITBDSVCONFIGURATIONVIEWCACHE);
    EXPECT_EQ(states->GetViewTopRow(), 1);

    // Closing Red makes the table differ from the state kept by the load before. If the failing
    // load restored that state, the table would have four rows again and not two.
    table->Collapse(1, 0);
    HeadlessUser::Get().ClearRecord();
    const size_t drawn = draws.Immediate().size();
    EXPECT_EQ(fProject->ProcessLoadConfigurationCommand(fView, PMString("Missing"), error), kTBFileNotFoundErr);
    EXPECT_NE(error.GetUTF8String().find("Missing"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(place.Immediate().size(), 1u) << "nothing restored";
    EXPECT_EQ(table->GetNumberOfRows(), 2);
    EXPECT_GT(draws.Immediate().size(), drawn);
}

// Saving a view under a file the user picks: a cancelled dialog writes nothing and sends no
// command; a chosen file gets a well-formed view file and becomes the view's panel file,
// one undoable step.
TEST_F(TBProjectSavedViewTest, AViewSavedUnderAChosenFileRemembersIt)
{
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<IFileData> panelFile(fView, IID_IFILEDATA);
    IDataBase* db = fView.GetDataBase();
    // The name of the latest undo step is compared again after the cancelled dialog, which shows
    // that no command was added.
    const PMString stepBefore = CmdUtils::GetUndoStepName(db);
    // The record of files handed over is shared and outlives a single test, so it is emptied
    // before anything is counted.
    FileNameObjects::Clear();
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_FALSE(utils->SaveAs(0x23F));
    EXPECT_EQ(CmdUtils::GetUndoStepName(db), stepBefore);
    EXPECT_TRUE(panelFile->Get().IsEmpty());
    EXPECT_TRUE(FileNameObjects::Handed().empty());

    const fs::path chosen = fSandbox / "Main.tbpanel";
    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(chosen)));
    ASSERT_TRUE(utils->SaveAs(0x23F));
    EXPECT_EQ(std::system(("xmllint --noout '" + chosen.string() + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(panelFile->Get(), IDFile(chosen));
    EXPECT_EQ(FileNameObjects::Handed(), std::vector<IDFile>{IDFile(chosen)});
    const auto chooser = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
    ASSERT_FALSE(chooser.empty());
    EXPECT_NE(chooser.back().ToString().find("Main"), std::string::npos) << chooser.back().ToString();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(panelFile->Get().IsEmpty());
}

TEST_F(TBProjectSavedViewTest, TheRecordViewerTakesTheDefaultsColumnsOnlyOnceTheyAreSaved)
{
    PMString error;
    EXPECT_FALSE(InterfacePtr<ITBDSVFieldViewList>(fProject->QueryRecordViewerFieldViewList(error)));
    // Made by other means, the file is not looked at until the defaults are saved.
    PMString ignored;
    // The file written here has the same name and place as the defaults, yet the next query still
    // gives nothing. The answer found earlier is kept, and only SaveViewDefaults makes the project
    // read the file again.
    ASSERT_EQ(fProject->SaveView(fView, IDFile(fSandbox / "Workspace/Shop/Data/View.xml"), ignored, 0x23F), kSuccess);
    EXPECT_FALSE(InterfacePtr<ITBDSVFieldViewList>(fProject->QueryRecordViewerFieldViewList(error)));

    ArrangeView(fView, "Stock", "Colour", 1);
    ASSERT_EQ(fProject->SaveViewDefaults(fView, error), kSuccess) << error.GetUTF8String();
    TBRefCountedPtr<ITBFieldDefinition> added(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    added->SetName(PMString("Note"));
    added->SetIsCustomField(kTrue);
    ASSERT_EQ(fProject->AddCustomField(added.get()), 0);
    InterfacePtr<ITBDSVFieldViewList> columns(fProject->QueryRecordViewerFieldViewList(error));
    ASSERT_TRUE(columns) << error.GetUTF8String();
    std::string text;
    for (int32 c = 0; c < columns->Length(); ++c)
        text += (columns->GetByIndex(c)->GetVisibleFlag() ? "" : "-") +
                columns->GetByIndex(c)->GetName().GetUTF8String() + " ";
    // Note was added after the defaults were saved and comes last as a visible column. Loading a
    // view file treats such a field the other way and hides it. Stock is hidden because the
    // defaults say so.
    EXPECT_EQ(text, "SKU Colour Sizes -Stock Note ");
}

// The record panel asks for its columns while it redraws: defaults that no longer parse are a
// message and no columns (the record's own field order then), until they are saved again.
TEST_F(TBProjectSavedViewTest, DefaultsThatDoNotParseGiveAMessageAndNoColumns)
{
    PMString error;
    ASSERT_EQ(fProject->SaveViewDefaults(fView, error), kSuccess) << error.GetUTF8String();
    const fs::path file = fSandbox / "Workspace/Shop/Data/View.xml";
    ASSERT_TRUE(fs::exists(file));
    for (const char* broken : {"<tabrova><fields>", "\x01", ""}) {
        // Saved again in each round, because a failed read is remembered and the project would not
        // look at the next broken text otherwise.
        ASSERT_EQ(fProject->SaveViewDefaults(fView, error), kSuccess);
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before the query reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
        PMString message;
        InterfacePtr<ITBDSVFieldViewList> columns;
        EXPECT_NO_THROW(columns = InterfacePtr<ITBDSVFieldViewList>(fProject->QueryRecordViewerFieldViewList(message)))
            << broken;
        EXPECT_FALSE(columns) << broken;
        EXPECT_NE(message.GetUTF8String().find("View.xml"), std::string::npos) << message.GetUTF8String();
        // The file is still broken and the second query still gives no columns, this time without
        // reading it. A panel that redraws often thus does not parse the same bad file each time.
        PMString again;
        EXPECT_FALSE(InterfacePtr<ITBDSVFieldViewList>(fProject->QueryRecordViewerFieldViewList(again)))
            << "not read again until the defaults are saved";
    }
}

}  // namespace
