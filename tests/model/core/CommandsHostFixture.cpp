/*
 * Lets a test process a command whose body is a function the test supplies. When the host starts,
 * a small test plug-in is registered whose boss joins the command with a pointer holder. Creating
 * a command stores the script's address in that holder, and processing it reads the address back
 * and calls the script. The address is not owned, so a script has to live until its command has
 * been processed.
 */
#include "CommandsHostFixture.h"

#include "TBPasswordProtection.h"
#include "TBPlugIn.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"

namespace {

constexpr PluginID kTestPlugin{0xFE0100};
constexpr ClassID kScriptedCmdBoss{0xFE0101};
constexpr ImplementationID kScriptedCmdImpl{0xFE0101};

// Runs the CommandScript its IPointerData points to.
class ScriptedCmd : public Command {
public:
    explicit ScriptedCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        InterfacePtr<IPointerData> data(this, IID_IPOINTERDATA);
        // A command without a script does nothing. The script is given the command itself, so it
        // can reach the command's item list and data.
        if (data && data->Get()) (*static_cast<const CommandScript*>(data->Get()))(this);
    }
};

const PlugInResources& TestResources()
{
    // Built once and kept for the life of the process, so each test's host registers the same
    // resources.
    static const PlugInResources resources{
        kTestPlugin,
        "Command tests",
        {{kScriptedCmdBoss, kInvalidClass, {{IID_ICOMMAND, kScriptedCmdImpl}, {IID_IPOINTERDATA, kPointerDataImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

}  // namespace

REGISTER_IMPLEMENTATION(ScriptedCmd, kScriptedCmdImpl)

void CommandsHostFixture::SetUp()
{
    TBPasswordProtection::SetKey("");
    ModelHostTest::SetUp();
}

void CommandsHostFixture::TearDown()
{
    ModelHostTest::TearDown();
    TBPasswordProtection::SetKey("");
}

void CommandsHostFixture::HostStarted()
{
    RegisterPlugInResources(TestResources());
}

InterfacePtr<ITBPreferences> CommandsHostFixture::WorkspacePreferences() const
{
    return InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>());
}

IDataBase* CommandsHostFixture::WorkspaceDataBase() const
{
    return GetExecutionContextSession()->GetWorkspaceDataBase();
}

std::filesystem::path CommandsHostFixture::WorkspaceFile() const
{
    return GetExecutionContextSession()->GetWorkspaceFile();
}

ICommand* CommandsHostFixture::ScriptedCmd(const CommandScript* script) const
{
    ICommand* command = CmdUtils::CreateCommand(kScriptedCmdBoss);
    InterfacePtr<IPointerData> data(command, IID_IPOINTERDATA);
    // The holder takes a non-const pointer; Do() turns it back into a const one before calling.
    if (data) data->Set(const_cast<CommandScript*>(script));
    return command;
}

ICommand* CommandsHostFixture::FailingCmd(ErrorCode code, const char* message)
{
    // Each script has its own allocation, so its address stays valid when the vector grows. The
    // lambda keeps the `message` pointer, not a copy: the text must still exist when the command
    // runs, as a literal does.
    fScripts.push_back(std::make_unique<CommandScript>([code, message](ICommand*) {
        const PMString text(message ? message : "", PMString::kDontTranslateDuringCall);
        ErrorUtils::PMSetGlobalErrorCode(code, message ? &text : nullptr);
    }));
    return ScriptedCmd(fScripts.back().get());
}
