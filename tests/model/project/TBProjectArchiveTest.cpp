// Project archives: written after a synchronise into the project's "Data" folder, read back
// into a free-standing project with the same definitions and records, and applied over a
// project whose data has moved on.

#include "FilesHostFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBTestDataProvider.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

// The definitions' names, then every record's identifier and field contents.
std::string Dump(ITBProject* project)
{
    // The text follows list order, so a change of order counts as a difference as well as a change
    // of content. A record with identifier 2 and the contents 2, Mug and 4.50 becomes "2: 2 Mug
    // 4.50".
    std::string text;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (int32 i = 0; i < definitions->Length(); ++i)
        text += definitions->GetByIndex(i)->GetName().GetUTF8String() + ";";
    text += "\n";
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        text += record->GetUniqueIdentifier().GetUTF8String() + ":";
        for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
            text += " " + record->GetFieldAt(static_cast<int16>(f))->GetContent().GetUTF8String();
        text += "\n";
    }
    return text;
}

// Each test starts from a project made and saved by command under the name Shop. No test
// synchronises before its first archive: the first one checks that the synchronise count is
// already above zero.
class TBProjectArchiveTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        RegisterTestDataProviders({"Test"});
        // The table is filled before the project is made and saved, because the tests use its
        // records without synchronising first.
        TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"2", "Mug", "4.50"}, {"1", "Lamp", "30"}};
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        ASSERT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        fRef = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider> provider(fRef, IID_ITBDATAPROVIDER);
        provider->SetSpecifier(PMString("shop.test"));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(fRef, PMString("Shop"), kTrue));
        ASSERT_EQ(commands->ProcessCommand(save, kFalse, nullptr), kSuccess);
        // fHeld takes over the reference that forget() gives up, and fProject is a plain pointer
        // to the same object, good only while fHeld holds it.
        fHeld.reset(InterfacePtr<ITBProject>(fRef, IID_ITBPROJECT).forget());
        fProject = dynamic_cast<TBProject*>(fHeld.get());
        ASSERT_TRUE(fProject);
    }
    void TearDown() override
    {
        // The project is let go before the base class takes the host down.
        fHeld.reset();
        FilesHostFixture::TearDown();
    }
    int32 Synchronise()
    {
        int16 fieldsChanged = 0;
        uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
        PMString error;
        return fProject->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error,
                                       ITBProject::eForceRefresh, 0);
    }
    // The path is asked of the project at each call and changes with a synchronise. A test that
    // needs the earlier file must keep the returned path, as the first test does.
    fs::path ArchiveFile() const
    {
        IDFile file;
        FileUtils::PMStringToIDFile(fProject->GetArchivePath(), file);
        return file.GetPath();
    }

    UIDRef fRef;
    InterfacePtr<ITBProject> fHeld;
    TBProject* fProject = nullptr;
};

TEST_F(TBProjectArchiveTest, AnArchiveReadsBackAsTheDataOfItsSynchroniseAndAppliesOverLaterData)
{
    const std::string archived = Dump(fProject);
    ASSERT_NE(fProject->GetSynchroniseCount(), 0u);
    fProject->_SaveArchiveIfNeeded();
    const fs::path file = ArchiveFile();
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(file.parent_path().filename(), "Data");
    EXPECT_EQ(file.filename().string().rfind("Archive (", 0), 0u) << file;

    // Saving again after the same synchronise replaces the one file.
    fProject->_SaveArchiveIfNeeded();
    // rfind with position 0 matches only at the start of a name, so each name beginning with
    // "Archive (" adds one.
    size_t archives = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        archives += entry.path().filename().string().rfind("Archive (", 0) == 0;
    EXPECT_EQ(archives, 1u);

    InterfacePtr<ITBProject> read(fProject->_QueryArchive(fProject->GetArchivePath()));
    ASSERT_TRUE(read);
    EXPECT_EQ(Dump(read), archived);
    EXPECT_EQ(dynamic_cast<TBProject*>(read.get())->GetSynchroniseCount(), fProject->GetSynchroniseCount());

    // The source moves on; applying the archive brings its data back, the counters stay.
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"2", "Mug", "5"}, {"3", "Jug", "9"}};
    ASSERT_EQ(Synchronise(), kSuccess);
    const uint32 count = fProject->GetSynchroniseCount();
    ASSERT_NE(Dump(fProject), archived);
    // The path comes from the file kept before the second synchronise, since GetArchivePath now
    // names an archive that has not been written.
    fProject->_ApplyArchive(PMString(FileUtils::SysFileToPMString(IDFile(file))));
    EXPECT_EQ(Dump(fProject), archived);
    EXPECT_EQ(fProject->GetSynchroniseCount(), count);
    EXPECT_EQ(fs::exists(ArchiveFile()), false) << "the later synchronise has no archive yet";
}

TEST_F(TBProjectArchiveTest, ADamagedArchiveFailsWithoutTouchingTheProject)
{
    fProject->_SaveArchiveIfNeeded();
    const fs::path file = ArchiveFile();
    const std::string whole = ReadBytes(file);
    const std::string before = Dump(fProject);
    const PMString path = fProject->GetArchivePath();
    // "</tabrova>" is 10 characters long, so this is the offset just after the XML. If the tag is
    // missing, npos + 10 wraps round to 9, which is why the next line compares with npos + 10 and
    // not with npos.
    const size_t snapshot = whole.find("</tabrova>") + 10;
    ASSERT_NE(snapshot, std::string::npos + 10);
    // Cut in the header, in the definitions' XML and in the record snapshot.
    for (size_t keep : {size_t{3}, size_t{30}, snapshot + 10}) {
        // Each round cuts the intact bytes read at the start, not the file left by the round
        // before. The project must equal its first dump after every failure, so an archive has to
        // be read whole before it changes anything.
        WriteBytes(file, whole.substr(0, keep));
        EXPECT_THROW(fProject->_ApplyArchive(path), TBError) << keep << " bytes";
        EXPECT_EQ(Dump(fProject), before) << keep << " bytes";
    }
    fs::remove(file);
    EXPECT_THROW(fProject->_ApplyArchive(path), TBError);
}

TEST_F(TBProjectArchiveTest, AProjectNeverSynchronisedHasNoArchive)
{
    InterfacePtr<ITBProject> held(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
    auto* never = dynamic_cast<TBProject*>(held.get());
    ASSERT_TRUE(never);
    never->SetProjectName(PMString("Shop"));
    // fProject has the same project name and may have left the folder behind. Removing it first
    // means that finding it afterwards could only be the work of the save under test.
    fs::remove_all(ArchiveFile().parent_path());
    never->_SaveArchiveIfNeeded();
    EXPECT_FALSE(fs::exists(ArchiveFile().parent_path()));
}

}  // namespace
