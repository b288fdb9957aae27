// The set-boolean command: a flag of an object set in an undoable step, or a clear failure
// for an object without that flag.

#include "CommandsTestSupport.h"

#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ISetBoolCmdData.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"

namespace {

using SetBoolCmdTest = CommandsTest;

// The target, flag and value must be set before ProcessCommand, which is what carries out the
// change. A command without ISetBoolCmdData gives kFailure and is never processed.
ErrorCode SetFlag(const UIDRef& target, PMIID flag, bool16 value)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoolCmdBoss));
    InterfacePtr<ISetBoolCmdData> data(command, IID_ISETBOOLCMDDATA);
    if (!data) return kFailure;
    data->Set(target, flag, value);
    return CmdUtils::ProcessCommand(command);
}

bool16 FlagOf(const UIDRef& target)
{
    InterfacePtr<IBoolData> flag(target, kTestFlagIID);
    // An object without the flag reads as false, the same as a flag that is off, so FlagOf alone
    // cannot tell the two apart.
    return flag && flag->Get();
}

TEST_F(SetBoolCmdTest, TheFlagIsSetInOneStepThatUndoes)
{
    ASSERT_EQ(SetFlag(Root(), kTestFlagIID, kTrue), kSuccess);
    EXPECT_TRUE(FlagOf(Root()));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_FALSE(FlagOf(Root()));
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_TRUE(FlagOf(Root()));
    // Redo has just left the flag on, so setting kFalse is a real change here.
    ASSERT_EQ(SetFlag(Root(), kTestFlagIID, kFalse), kSuccess);
    EXPECT_FALSE(FlagOf(Root()));
}

TEST_F(SetBoolCmdTest, AnObjectWithoutTheFlagFailsAndNothingChanges)
{
    const UIDRef item = NewItem(5);
    EXPECT_EQ(SetFlag(item, kTestFlagIID, kTrue), kFailure);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), "The object has no flag 0x7102 to set.");
    // Resets the error the failed command left, so the call with a null reference starts from
    // kSuccess.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(SetFlag(UIDRef(), kTestFlagIID, kTrue), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(CounterOf(item), 5);
    // NewItem leaves no undo step itself, so a step recorded by either failed command would show
    // here.
    EXPECT_FALSE(CmdUtils::CanUndo(Doc()));
}

}  // namespace
