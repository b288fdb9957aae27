// Encrypting a project's Lua files and the script texts of its field definitions with a
// key a script gives, and opening them again; another key is told apart by name.

#include "FilesHostFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBTestDataProvider.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

// Each test starts from a project saved as Shop in a sandbox workspace, whose provider offers the
// columns SKU and Name. The tests put scripts in two places, as files under the project's Scripts
// folder and as texts on a field definition, then encrypt and decrypt them with keys. Calls
// through ITBProject cover both places, while the ScriptFiles calls on TBProject cover the files
// alone. Results are read back from disk and from the definitions, and the message names what a
// key could not open.
class TBProjectScriptEncryptionTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base only returns from the base's own function; this wrapper
        // ends the set-up here as well.
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        RegisterTestDataProviders({"Test"});
        // The header row has to be in place before the project is created: it names the fields, so
        // index 1 is Name, the field the messages below mention.
        TestProviderScript().fTable = {{"SKU", "Name"}, {"1", "Lamp"}};
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        ASSERT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        fRef = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider> provider(fRef, IID_ITBDATAPROVIDER);
        provider->SetSpecifier(PMString("shop.test"));
        // Saving under this name gives the project its folder, which Scripts() and the Fields.xml
        // path rely on.
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(fRef, PMString("Shop"), kTrue));
        ASSERT_EQ(commands->ProcessCommand(save, kFalse, nullptr), kSuccess);
        fProject.reset(InterfacePtr<ITBProject>(fRef, IID_ITBPROJECT).forget());
        ASSERT_TRUE(fProject);
    }
    void TearDown() override
    {
        // The project's reference is released while the host still runs, before the base takes it
        // down.
        fProject.reset();
        FilesHostFixture::TearDown();
    }
    fs::path Scripts() const { return fSandbox / "Workspace/Shop/Scripts"; }
    TBProject* Project() const { return dynamic_cast<TBProject*>(fProject.get()); }
    ITBFieldDefinition* Definition(int32 index) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fRef, IID_ITBFIELDDEFINITIONLIST);
        return definitions->GetByIndex(index);
    }

    UIDRef fRef;
    InterfacePtr<ITBProject> fProject;
};

TEST_F(TBProjectScriptEncryptionTest, LuaFilesAndFieldScriptsAreEncryptedAndOpenedOnlyWithTheirKey)
{
    // Four cases for the file search: a plain script, one in a subfolder with an upper-case
    // extension, a dot file and another file type. The first two are encrypted, the last two keep
    // their bytes.
    WriteBytes(Scripts() / "a.lua", "print('a')");
    WriteBytes(Scripts() / "sub/B.LUA", "print('b')");
    WriteBytes(Scripts() / ".hidden.lua", "print('hidden')");
    WriteBytes(Scripts() / "notes.txt", "notes");
    Definition(1)->SetDrawCommands(PMString("draw it"));
    Definition(1)->SetCustomFieldContent(PMString("custom"));

    PMString empty, message;
    bool16 other = kFalse;
    // An empty key is refused with false and no message, so a caller cannot count on a text to
    // show.
    EXPECT_FALSE(fProject->LUAScriptEncryption(empty, message, other));
    EXPECT_TRUE(message.IsEmpty());

    PMString first("first key"), second("second key");
    ASSERT_TRUE(fProject->LUAScriptEncryption(first, message, other)) << message.GetUTF8String();
    EXPECT_FALSE(other);
    for (const char* file : {"a.lua", "sub/B.LUA"})
        EXPECT_EQ(ReadBytes(Scripts() / file).find("print"), std::string::npos) << file;
    EXPECT_EQ(ReadBytes(Scripts() / ".hidden.lua"), "print('hidden')");
    EXPECT_EQ(ReadBytes(Scripts() / "notes.txt"), "notes");
    EXPECT_EQ(Definition(1)->GetDrawCommands().GetUTF8String().find("draw"), std::string::npos);
    // The test makes no save of its own, so the encryption run itself must have written
    // Fields.xml.
    EXPECT_EQ(ReadBytes(fSandbox / "Workspace/Shop/Data/Fields.xml").find("draw it"), std::string::npos)
        << "the field definitions were saved";

    // Another key: the run succeeds and names what is already encrypted differently.
    other = kFalse;
    // The files are checked alone first, because in the whole run below the message left at the
    // end is the field's and the file's would go unseen.
    EXPECT_TRUE(Project()->ScriptFilesEncryptionLUA(second, message, other));
    EXPECT_TRUE(other);
    EXPECT_EQ(message.GetUTF8String(), "Script file 'B.LUA' is already encrypted with a different key.");
    EXPECT_TRUE(fProject->LUAScriptEncryption(second, message, other));
    EXPECT_EQ(message.GetUTF8String(),
              "Field 'Name' contains draw commands that are already encrypted with a different key.");

    // Unlike encryption, decryption with another key fails.
    EXPECT_FALSE(fProject->LUAScriptDecryption(second, message));
    EXPECT_EQ(message.GetUTF8String(), "Decryption failed due to invalid key, field 'Name' contains draw commands "
                                       "that are encrypted with a different key.");
    EXPECT_FALSE(Project()->ScriptFilesDecryptionLUA(second, message, nullptr));
    EXPECT_EQ(message.GetUTF8String(),
              "Decryption failed due to invalid key, script file 'B.LUA' is encrypted with a different key.");

    message.clear();
    ASSERT_TRUE(fProject->LUAScriptDecryption(first, message)) << message.GetUTF8String();
    // The original bytes return after the runs with the second key, which shows that those neither
    // encrypted a second time nor changed anything.
    EXPECT_EQ(ReadBytes(Scripts() / "a.lua"), "print('a')");
    EXPECT_EQ(ReadBytes(Scripts() / "sub/B.LUA"), "print('b')");
    EXPECT_EQ(Definition(1)->GetDrawCommands().GetUTF8String(), "draw it");
    EXPECT_EQ(Definition(1)->GetCustomFieldContent().GetUTF8String(), "custom");
}

// With a usable key but no scripts, both directions succeed and leave the message empty.
TEST_F(TBProjectScriptEncryptionTest, NothingToEncryptIsNoFailure)
{
    PMString key("key"), message;
    bool16 other = kFalse;
    EXPECT_TRUE(fProject->LUAScriptEncryption(key, message, other)) << message.GetUTF8String();
    EXPECT_TRUE(fProject->LUAScriptDecryption(key, message)) << message.GetUTF8String();
    EXPECT_TRUE(message.IsEmpty());
}

}  // namespace
