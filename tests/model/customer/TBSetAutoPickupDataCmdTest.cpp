// The undoable command that stores a document's auto-pickup settings: values equal to the
// stored ones change and dirty nothing, undo and redo give each state back, and a target
// that carries no settings fails with nothing changed.

#include "../pickup/PickupFixture.h"

#include "ITBAutoPickupData.h"
#include "ITBCommands.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"

namespace {

class TBSetAutoPickupDataCmdTest : public PickupFixture {
protected:
    ErrorCode Set(const UIDRef& target, const char* pattern, const char* recordEnd, bool16 addNew)
    {
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBSetAutoPickupDataCmd(const_cast<UIDRef&>(target)));
        if (!command) return -1;
        InterfacePtr<ITBAutoPickupData> carried(command, IID_ITBAUTOPICKUPDATA);
        carried->SetPattern(PMString(pattern));
        carried->SetRecordEnd(PMString(recordEnd));
        carried->SetAddNewRecords(addNew);
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    std::string Stored() const
    {
        InterfacePtr<ITBAutoPickupData> data(fDocument, IID_ITBAUTOPICKUPDATA);
        if (!data) return "<none>";
        return data->GetPattern().GetUTF8String() + "|" + data->GetRecordEnd().GetUTF8String() + "|" +
               (data->GetAddNewRecords() ? "new" : "existing");
    }
    void Redo() const
    {
        InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->Redo(fDocument);
    }
};

TEST_F(TBSetAutoPickupDataCmdTest, ValuesAreStoredUndoneAndRedone)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Lamp"}));
    ASSERT_EQ(Set(fDocument, "[SKU]^t[Price]", "^p", kFalse), kSuccess);
    ASSERT_EQ(Set(fDocument, "REGEX:(?<SKU>\\w+)", "", kTrue), kSuccess);
    EXPECT_EQ(Stored(), "REGEX:(?<SKU>\\w+)||new");
    Undo();
    EXPECT_EQ(Stored(), "[SKU]^t[Price]|^p|existing");
    Redo();
    EXPECT_EQ(Stored(), "REGEX:(?<SKU>\\w+)||new");
    Undo();
    Undo();
    EXPECT_EQ(Stored(), "||new") << "the document's first settings";
}

TEST_F(TBSetAutoPickupDataCmdTest, EqualValuesDirtyNothing)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Lamp"}));
    ASSERT_EQ(Set(fDocument, "[SKU]", "^p", kFalse), kSuccess);
    const IDFile file(fSandbox / "settings.tzd");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_FALSE(fDocument.GetDataBase()->IsModified());
    ASSERT_EQ(Set(fDocument, "[SKU]", "^p", kFalse), kSuccess);
    EXPECT_FALSE(fDocument.GetDataBase()->IsModified()) << "nothing differed, nothing changed";
    EXPECT_EQ(Stored(), "[SKU]|^p|existing");
    ASSERT_EQ(Set(fDocument, "[SKU]", "^p", kTrue), kSuccess);
    EXPECT_TRUE(fDocument.GetDataBase()->IsModified());
}

TEST_F(TBSetAutoPickupDataCmdTest, ATargetWithoutSettingsFailsAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"Lamp"}));
    ASSERT_EQ(Set(fDocument, "[SKU]", "^p", kFalse), kSuccess);
    const int32 steps = UndoSteps();
    EXPECT_EQ(Set(fStories[0], "[Other]", "", kTrue), kFailure) << "a story carries no pickup settings";
    EXPECT_EQ(Stored(), "[SKU]|^p|existing");
    EXPECT_EQ(UndoSteps(), steps);
    UIDRef invalid(fDocument.GetDataBase(), kInvalidUID);
    EXPECT_EQ(Set(invalid, "[Other]", "", kTrue), -1) << "no command for an invalid target";
}

}  // namespace
