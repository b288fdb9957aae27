// Placed counts change through the increment and decrement commands and follow undo and
// redo through the placed-count cookie of the workspace's database.

#include "ModelHostTest.h"

#include "ITBCommands.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "../project/TBTestProjects.h"
#include "TBPlaceCountInvalCookie.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

namespace {

// Keys, names and values are compared as plain data here, so the string carries the flag that
// keeps it out of translation.
PMString PlacedCountCmdText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

// Project "Cat" with record k1 holding a text field Price and a tabular field Sizes.
class TBPlacedCountCmdTest : public ModelHostTest {
protected:
    TBPlacedCountCmdTest() : ModelHostTest("placed") {}

    // The base set-up has to succeed first, because the project is opened in the session it
    // prepares. The record gets its fields, and Sizes its tabular definition, before the record
    // joins the project.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Cat"), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fRecord = new TBRecord(PlacedCountCmdText("k1"));
        fPrice = new TBField(PlacedCountCmdText("Price"), PlacedCountCmdText("10"));
        fSizes = new TBField(PlacedCountCmdText("Sizes"), PlacedCountCmdText("S,1"));
        fRecord->AddField(fPrice);
        fRecord->AddField(fSizes);
        fTabular = new TBFieldDefinition;
        // The test's own reference, given back in TearDown; it keeps the definition alive even
        // after the test has let go of the project.
        fTabular->AddRef();
        fTabular->SetName(PlacedCountCmdText("Sizes"));
        fTabular->SetType(ITBFieldDefinition::kTabular);
        fSizes->SetFieldDefinition(fTabular);
        dynamic_cast<TBProject*>(fProject.get())->AddRecord(fRecord);
        fDataBase = GetExecutionContextSession()->GetWorkspaceDataBase();
    }

    void TearDown() override
    {
        // The project reference goes before the base class ends the session it was opened in.
        fProject.reset();
        fTabular->Release();
        ModelHostTest::TearDown();
    }

    // One command of the given kind for the field, with the tabular key when given.
    ErrorCode Count(bool increment, ITBField* field, const char* key = nullptr)
    {
        Utils<ITBCommands> commands;
        const UIDRef root(fDataBase, fDataBase->GetRootUID());
        // Lives until the function returns, so the pointer handed to the query stays valid while
        // the command is made and processed. Without a key the query gets nil, not the address of
        // an empty string.
        const PMString tabularKey = key ? PlacedCountCmdText(key) : PMString();
        InterfacePtr<ICommand> command(
            increment ? commands->QueryTBIncrementPlacedCountCmd(root, fProject.get(), fRecord, field, key ? &tabularKey : nullptr)
                      : commands->QueryTBDecrementPlacedCountCmd(root, fProject.get(), fRecord, field, key ? &tabularKey : nullptr));
        return CmdUtils::ProcessCommand(command);
    }

    // Asks the project about one cell of Sizes. The answer is the return value; status is only
    // there because the call needs somewhere to write it.
    bool CellPlaced(const char* key)
    {
        int16 status = 0;
        return fProject->GetTabularFieldPlacedStatus(fRecord, fSizes, PlacedCountCmdText(key), status) != 0;
    }

    InterfacePtr<ITBProject> fProject;
    // Plain pointers that hold no reference of their own, apart from fTabular, for which SetUp
    // adds one.
    TBRecord* fRecord = nullptr;
    TBField* fPrice = nullptr;
    TBField* fSizes = nullptr;
    TBFieldDefinition* fTabular = nullptr;
    IDataBase* fDataBase = nullptr;
};

// Two increments in one sequence give 2, and a single undo goes straight to 0, not to 1. The
// decrement afterwards is a step of its own, so undoing it leads from 1 back to 2 and leaves the
// first step alone.
TEST_F(TBPlacedCountCmdTest, CountsOfOneStepFollowUndoAndRedo)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(Count(true, fPrice), kSuccess);
    ASSERT_EQ(Count(true, fPrice), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(fPrice->GetPlacedCount(), 2);

    ASSERT_EQ(CmdUtils::Undo(fDataBase), kSuccess);
    EXPECT_EQ(fPrice->GetPlacedCount(), 0);
    ASSERT_EQ(CmdUtils::Redo(fDataBase), kSuccess);
    EXPECT_EQ(fPrice->GetPlacedCount(), 2);

    // A decrement of its own step is undone by an increment.
    ICommandSequence* lower = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(Count(false, fPrice), kSuccess);
    CmdUtils::EndCommandSequence(lower);
    EXPECT_EQ(fPrice->GetPlacedCount(), 1);
    ASSERT_EQ(CmdUtils::Undo(fDataBase), kSuccess);
    EXPECT_EQ(fPrice->GetPlacedCount(), 2);
}

// A tabular field keeps a status for each cell key besides its total count. Both are checked after
// undo and after redo, because a redo that forgot the key could restore the total of 1 and still
// leave the cell unplaced.
TEST_F(TBPlacedCountCmdTest, TabularCellsFollowRedoAsTheyFollowUndo)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(Count(true, fSizes, "TABLESTR('0','0')"), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_TRUE(CellPlaced("TABLESTR('0','0')"));
    ASSERT_EQ(CmdUtils::Undo(fDataBase), kSuccess);
    EXPECT_FALSE(CellPlaced("TABLESTR('0','0')"));
    EXPECT_EQ(fSizes->GetPlacedCount(), 0);
    ASSERT_EQ(CmdUtils::Redo(fDataBase), kSuccess);
    EXPECT_TRUE(CellPlaced("TABLESTR('0','0')"));
    EXPECT_EQ(fSizes->GetPlacedCount(), 1);
}

// A command given only the database root names no field, so it has nothing to count. It succeeds
// all the same, and even the sequence around it adds no undo step.
TEST_F(TBPlacedCountCmdTest, AnEmptyCommandLeavesNoStep)
{
    const int32 steps = CmdUtils::GetUndoStepCount(fDataBase);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands->QueryTBIncrementPlacedCountCmd(UIDRef(fDataBase, fDataBase->GetRootUID())));
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDataBase), steps);
}

TEST_F(TBPlacedCountCmdTest, MergedCookiesKeepEveryChangeAndEachProjectOnce)
{
    auto* first = new TBPlaceCountInvalCookie;
    // The same field and value are added again to the second cookie. Each entry stands for one
    // change, so merging must keep both; the project, named by both cookies, is listed once.
    first->AddNewCookieCrumb(fProject.get(), fRecord, fPrice, PMString(), 1);
    first->AddNewCookieCrumb(fProject.get());
    auto* second = new TBPlaceCountInvalCookie;
    second->AddNewCookieCrumb(fProject.get(), fRecord, fPrice, PMString(), 1);
    second->AddNewCookieCrumb(fProject.get(), fRecord, fSizes, PlacedCountCmdText("k"), 0);
    second->AddNewCookieCrumb(fProject.get());
    first->Merge(second);
    // The merged entries must not depend on the second cookie, which is deleted before they are
    // read.
    delete second;
    ASSERT_EQ(first->GetFieldList().size(), 3u);
    // Merging appends: the first cookie's one entry is followed by the second's two, so Sizes
    // comes last, at index 2.
    EXPECT_EQ(first->GetFieldList()[2].fField.GetField(), fSizes);
    EXPECT_EQ(first->GetProjectList().size(), 1u);

    // The cookie holds what it names: the record outlives the project's hold on it.
    const int32 held = fRecord->GetRefCount();
    // Three entries name the record and each holds a reference to it, and there is at least one
    // more from outside the cookie. Deleting the cookie must therefore lower the count by exactly
    // 3.
    EXPECT_GE(held, 4);
    delete first;
    EXPECT_EQ(fRecord->GetRefCount(), held - 3);
}
