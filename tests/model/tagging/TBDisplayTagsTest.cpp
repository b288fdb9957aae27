// Each document remembers whether its field markers are shown; the set-tags-viewing
// command changes that as a named, undoable step that survives save and reopen.

#include "ModelHostTest.h"

#include "ITBCommands.h"
#include "ITBDisplayTagsData.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

// Runs the set-tags-viewing command on a fresh one-page document and reads the result back from
// the model. Each test changes the option through Show, which obtains and processes the command,
// and checks it through Shown, which looks up the option on the document's workspace. The tests
// rely on a new document starting with its markers shown. Undo, redo, step names and step counts
// are read from the document's database, and the last test follows the option through a file on
// disk.
class TBDisplayTagsTest : public ModelHostTest {
protected:
    TBDisplayTagsTest() : ModelHostTest("displaytags") {}

    // A fatal failure inside the base SetUp only leaves that function, so the macro is needed to
    // stop here before a document is built on a host that did not start.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = fBuilder.Pages(1).Build();
        ASSERT_NE(fDocument.GetDataBase(), nullptr);
    }

    // The option belongs to the document's workspace and not to the document object, hence the
    // detour through IDocument.
    InterfacePtr<ITBDisplayTagsData> Shown(const UIDRef& document) const
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        return InterfacePtr<ITBDisplayTagsData>(doc ? doc->GetDocWorkSpace() : UIDRef(), IID_ITBDISPLAYTAGSDATA);
    }

    // kFailure stands for both cases: no command was handed out, or processing it failed.
    ErrorCode Show(ITBDisplayTagsData::eDisplayOptions option, const UIDRef& target)
    {
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBSetTagsViewingPrefsCmd(option, target));
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The result is taken first, then the global error is cleared, so that an expected failure
        // does not carry over into the next command of the test.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(TBDisplayTagsTest, HidingIsANamedStepThatUndoesAndRedoes)
{
    IDataBase* db = fDocument.GetDataBase();
    ASSERT_TRUE(Shown(fDocument));
    EXPECT_EQ(Shown(fDocument)->Get(), ITBDisplayTagsData::kMarkersShown);

    ASSERT_EQ(Show(ITBDisplayTagsData::kMarkersHidden, fDocument), kSuccess);
    EXPECT_EQ(Shown(fDocument)->Get(), ITBDisplayTagsData::kMarkersHidden);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "0x53500kTBHideMarkersMenuNameKey");

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Shown(fDocument)->Get(), ITBDisplayTagsData::kMarkersShown);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(Shown(fDocument)->Get(), ITBDisplayTagsData::kMarkersHidden);

    // Showing the markers again by command is a new step with its own name, unlike the undo above,
    // which only took the hiding back.
    ASSERT_EQ(Show(ITBDisplayTagsData::kMarkersShown, fDocument), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "0x53500kTBShowMarkersMenuNameKey");
}

TEST_F(TBDisplayTagsTest, SettingThePresentOptionLeavesTheDocumentClean)
{
    // The count is compared with its value before the command, so steps left by building the
    // document do not matter.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    ASSERT_EQ(Show(ITBDisplayTagsData::kMarkersShown, fDocument), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps);
}

TEST_F(TBDisplayTagsTest, ATargetThatIsNoDocumentFails)
{
    IDataBase* session = GetExecutionContextSession()->GetWorkspaceDataBase();
    // One target refers to nothing at all. The other is a real object, the root of the session's
    // workspace database, that is no document.
    for (const UIDRef& target : {UIDRef(), UIDRef(session, session->GetRootUID())})
        EXPECT_EQ(Show(ITBDisplayTagsData::kMarkersHidden, target), kFailure);
    EXPECT_EQ(Shown(fDocument)->Get(), ITBDisplayTagsData::kMarkersShown);
}

TEST_F(TBDisplayTagsTest, HiddenMarkersStayHiddenAfterSaveAndReopen)
{
    ASSERT_EQ(Show(ITBDisplayTagsData::kMarkersHidden, fDocument), kSuccess);
    const IDFile file(fSandbox / "markers.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    // The reference to the closed document is not used again: the option is read through the one
    // OpenDocument fills in.
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    ASSERT_TRUE(Shown(reopened));
    EXPECT_EQ(Shown(reopened)->Get(), ITBDisplayTagsData::kMarkersHidden);
}

}  // namespace
