/*
 * Runs the command from QueryTBSetRecordsFlagsCmd through the host and checks what becomes of the
 * records' flags, the project's saved field definitions and the undo history. SetUp opens a
 * project in a sandbox and makes three records; Command hands that project and those records to a
 * command, and Flags reads the same list back after processing, undo or redo. The three records
 * start with different flags, so a restored state can be told from one value given to them all.
 * DirtyDefinitions gives the project something to save, which lets a test see the save happen or
 * make it fail.
 */
#include "ModelHostTest.h"

#include "RecordFixture.h"

#include "ITBCommands.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "../project/TBTestProjects.h"
#include "TBPlugIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

class TBSetRecordsLibraryStatusCmdTest : public ModelHostTest {
protected:
    TBSetRecordsLibraryStatusCmdTest() : ModelHostTest("libstatus") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function only; the macro makes this
        // one return too, before it uses the sandbox.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        const std::filesystem::path workspace = fSandbox / "Workspace";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fProjectRef = OpenTestProject("A");
        fProject = InterfacePtr<ITBProject>(fProjectRef, IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        // Flags 0, 3 and 6: the second already has the status the tests give.
        for (int16 flags : {int16{0}, int16{3}, int16{6}}) {
            ITBRecord* record = fFixture.Record("K", {{"A", "1"}});
            record->SetProductStateFlags(flags);
            fRecords.Append(record);
        }
    }

    void TearDown() override
    {
        // The members outlive TearDown, as they are destroyed with the fixture object, so the
        // project and the records are let go here while the host is still up.
        fProject = InterfacePtr<ITBProject>();
        fRecords.EmptyList();
        ModelHostTest::TearDown();
    }

    InterfacePtr<ICommand> Command(int16 flags)
    {
        // The query hands over a reference, which the InterfacePtr takes and later releases.
        return InterfacePtr<ICommand>(Utils<ITBCommands>()->QueryTBSetRecordsFlagsCmd(fProject.get(), fRecords, flags));
    }

    // Gives the project field definitions that need saving; answers the file they go to.
    IDFile DirtyDefinitions()
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        // An empty IDFile tells the caller that the setup failed; the tests assert on its path
        // before they go on.
        if (!definitions || !manager) return file;
        definitions->Append(fFixture.Definition({"A", ""}));
        definitions->SetDirty(kTrue, kFalse);
        manager->GetPathToFile(fProject->GetProjectName(), ITBProjectManager::eFieldsFile, nullptr, &file);
        return file;
    }

    std::vector<int16> Flags() const
    {
        std::vector<int16> flags;
        for (int32 i = 0; i < fRecords.Length(); ++i) flags.push_back(fRecords.GetAt(i)->GetProductStateFlags());
        return flags;
    }

    RecordFixture fFixture;
    // Kept beside fProject for its database, which undo and redo are asked of and which the
    // invalid item list is built with.
    UIDRef fProjectRef;
    InterfacePtr<ITBProject> fProject;
    TBRefCountedList<ITBRecord> fRecords;
};

TEST_F(TBSetRecordsLibraryStatusCmdTest, EveryRecordGetsTheWholeFlagWordAndTheProjectIsSaved)
{
    const IDFile saved = DirtyDefinitions();
    ASSERT_FALSE(saved.GetPath().empty());
    InterfacePtr<ICommand> command(Command(3));
    ASSERT_TRUE(command);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    // The value replaces the flags and is not merged into them: 6 becomes 3, where or-ing would
    // give 7.
    EXPECT_EQ(Flags(), (std::vector<int16>{3, 3, 3}));
    EXPECT_TRUE(fRecords.GetAt(0)->HasGeometry());
    EXPECT_TRUE(std::filesystem::is_regular_file(saved.GetPath()));
}

TEST_F(TBSetRecordsLibraryStatusCmdTest, AStatusBeyondInt16KeepsItsLowBits)
{
    InterfacePtr<ICommand> command(Command(0));
    InterfacePtr<IIntData> value(command, IID_IINTDATA);
    // Command takes an int16, so the wider value is put into the command's int data before
    // processing; 0x12345 loses its top digit and leaves 0x2345.
    value->Set(0x12345);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{0x2345, 0x2345, 0x2345}));
}

TEST_F(TBSetRecordsLibraryStatusCmdTest, UndoRestoresTheOldFlagsAndRedoTheNew)
{
    IDataBase* db = fProjectRef.GetDataBase();
    InterfacePtr<ICommand> command(Command(1));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    ASSERT_TRUE(CmdUtils::CanUndo(db));
    EXPECT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{0, 3, 6}));
    EXPECT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{1, 1, 1}));

    // Two steps undo one at a time.
    InterfacePtr<ICommand> second(Command(8));
    ASSERT_EQ(CmdUtils::ProcessCommand(second), kSuccess);
    // The second command found 1 in the records, so its undo gives 1 back, and only the next undo
    // reaches 0, 3 and 6.
    EXPECT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{1, 1, 1}));
    EXPECT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{0, 3, 6}));
}

TEST_F(TBSetRecordsLibraryStatusCmdTest, AnEmptyListStillSucceeds)
{
    // Emptied before the command is made, so the command is given no records but still a valid
    // project.
    fRecords.EmptyList();
    InterfacePtr<ICommand> command(Command(1));
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
}

TEST_F(TBSetRecordsLibraryStatusCmdTest, WithoutAProjectNothingChanges)
{
    InterfacePtr<ICommand> command(Command(1));
    // Replaces the project the command was made with by an invalid UID in a real database; the
    // second command below has no item at all.
    command->SetItemList(UIDList(UIDRef(fProjectRef.GetDataBase(), kInvalidUID)));
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
    // A failed command leaves the global error code set, which would carry over into the next
    // command and the teardown.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{0, 3, 6}));

    InterfacePtr<ICommand> empty(Command(1));
    empty->SetItemList(UIDList());
    EXPECT_EQ(CmdUtils::ProcessCommand(empty), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Flags(), (std::vector<int16>{0, 3, 6}));
}

TEST_F(TBSetRecordsLibraryStatusCmdTest, ASaveErrorFailsTheCommandAndKeepsTheFlags)
{
    // The field definitions need saving, and a folder stands where their file goes.
    const IDFile file = DirtyDefinitions();
    ASSERT_FALSE(file.GetPath().empty());
    // With a directory at that very path, no regular file can be written there, so the save fails
    // although the path itself is valid.
    std::filesystem::create_directories(file.GetPath());

    InterfacePtr<ICommand> command(Command(1));
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    EXPECT_NE(result, kSuccess);
    EXPECT_EQ(result, kTBErrorWritingStorageErr);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // Holds whether the flags were never set or were put back after the error; the test does not
    // tell the two apart.
    EXPECT_EQ(Flags(), (std::vector<int16>{0, 3, 6}));
}

}  // namespace
