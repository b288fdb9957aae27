/*
 * Runs a small test plug-in, with a counter and four commands, through the real object model and
 * command processing. SetUp registers the implementations first, then the resources that bind them
 * to boss classes, and makes the document last, as its root is one of those classes. The builder
 * methods of the fixture make a command, fill its item list and data and hand it back unprocessed;
 * Process runs it and so reaches the Do methods. A Do reports failure through the global error
 * code, since it returns nothing itself.
 */
#include "CommandsTestSupport.h"

#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/CommandsSetup.h"
#include "commands/ErrorUtils.h"
#include "database/ChangeJournal.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/IdlePump.h"
#include "session/LazyNotifier.h"
#include "session/SessionIDs.h"

namespace {

// Each of these appears twice below, in a class declaration of TestResources and in a registration
// macro; the two places have to name the same implementation.
constexpr ImplementationID kTestCounterImpl{0x7101};
constexpr ImplementationID kSetCounterCmdImpl{0x7110};
constexpr ImplementationID kCreateItemCmdImpl{0x7111};
constexpr ImplementationID kDeleteItemCmdImpl{0x7112};
constexpr ImplementationID kScriptedCmdImpl{0x7113};

class TestCounter : public CPMUnknown<ITestCounter> {
public:
    explicit TestCounter(IPMUnknown* boss) : CPMUnknown<ITestCounter>(boss) {}
    int32 Get() const override { return fValue; }
    // An equal value returns before PreDirty, so it does not count as a change. PreDirty has to
    // run while fValue still holds the old value.
    void Set(int32 value) override
    {
        if (value == fValue) return;
        PreDirty();
        fValue = value;
    }
    // The order of the transfers is the stored format: the version first, then the value.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = 1;
        stream->XferInt16(version);
        stream->XferInt32(fValue);
    }

private:
    int32 fValue = 0;
};

// A command without the interface counts as holding 0.
int32 IntDataOf(const ICommand* command)
{
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    return data ? data->Get() : 0;
}

class SetCounterCmd : public Command {
public:
    explicit SetCounterCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    // Items without a counter are skipped. With the value -5 the counters already hold -5 when
    // error code 5 is set, so the failure comes after a real change.
    void Do() override
    {
        const int32 value = IntDataOf(this);
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITestCounter> counter(items.GetRef(i), ITestCounter::kDefaultIID);
            if (counter) counter->Set(value);
        }
        if (value < 0) ErrorUtils::PMSetGlobalErrorCode(-value);
    }
};

class CreateItemCmd : public Command {
public:
    explicit CreateItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        // The incoming item list serves only to name the database to create in.
        IDataBase* db = GetItemListReference().GetDataBase();
        if (!db) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UID item = db->NewUID(kTestItemBoss);
        InterfacePtr<ITestCounter> counter(db, item, ITestCounter::kDefaultIID);
        counter->Set(IntDataOf(this));
        // Replaces the incoming list, so after processing the caller finds the new item in the
        // command's item list.
        SetItemList(UIDList(UIDRef(db, item)));
    }
};

class DeleteItemCmd : public Command {
public:
    explicit DeleteItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) items.GetDataBase()->DeleteUID(items[i]);
    }
};

class ScriptedCmd : public Command {
public:
    explicit ScriptedCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        // The command passes itself to the script. With no data or a null pointer it does nothing
        // and succeeds.
        InterfacePtr<IPointerData> data(this, IID_IPOINTERDATA);
        if (auto* script = data ? static_cast<const CommandScript*>(data->Get()) : nullptr) (*script)(this);
    }
};

const PlugInResources& TestResources()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid through all tests.
    static const PlugInResources resources{
        kCommandsTestPlugin,
        "Command tests",
        {
            ClassDeclaration{kTestDocBoss,
                             kInvalidClass,
                             {{IID_ISUBJECT, kCSubjectImpl},
                              {ITestCounter::kDefaultIID, kTestCounterImpl},
                              {kTestFlagIID, kPersistBoolDataImpl},
                              {IID_ICOMMANDMGR, kCommandMgrImpl}}},
            ClassDeclaration{kTestItemBoss, kInvalidClass, {{ITestCounter::kDefaultIID, kTestCounterImpl}}},
            ClassDeclaration{kSetCounterCmdBoss, kInvalidClass,
                             {{IID_ICOMMAND, kSetCounterCmdImpl}, {IID_IINTDATA, kIntDataImpl}}},
            ClassDeclaration{kCreateItemCmdBoss, kInvalidClass,
                             {{IID_ICOMMAND, kCreateItemCmdImpl}, {IID_IINTDATA, kIntDataImpl}}},
            ClassDeclaration{kDeleteItemCmdBoss, kInvalidClass, {{IID_ICOMMAND, kDeleteItemCmdImpl}}},
            ClassDeclaration{kScriptedCmdBoss, kInvalidClass,
                             {{IID_ICOMMAND, kScriptedCmdImpl}, {IID_IPOINTERDATA, kPointerDataImpl}}},
        },
        {},
        {},
        {},
    };
    return resources;
}

// Passes null through, and answers its argument so that builders can end with it.
ICommand* Named(ICommand* command, const std::string& name)
{
    if (command) command->SetName(PMString(name));
    return command;
}

void SetIntData(ICommand* command, int32 value)
{
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    data->Set(value);
}

}  // namespace

DEFINE_PLUGIN_FACTORY_LIST()
REGISTER_PERSISTENT_IMPLEMENTATION(TestCounter, kTestCounterImpl)
REGISTER_IMPLEMENTATION(SetCounterCmd, kSetCounterCmdImpl)
REGISTER_IMPLEMENTATION(CreateItemCmd, kCreateItemCmdImpl)
REGISTER_IMPLEMENTATION(DeleteItemCmd, kDeleteItemCmdImpl)
REGISTER_IMPLEMENTATION(ScriptedCmd, kScriptedCmdImpl)

void CommandsTest::SetUp()
{
    StartObjectModel();
    ObjectModel::Get().RegisterFactories(kCommandsTestPlugin, PlugInFactoryList());
    RegisterPlugInResources(TestResources());
    fDoc = DataBaseFactory::CreateDataBase("Untitled-1");
    // Root() reads this UID, and the builders below list the root when a command needs only a
    // database.
    fDoc->SetRootUID(fDoc->NewUID(kTestDocBoss));
}

void CommandsTest::TearDown()
{
    // The document goes while the object model still runs, since its objects come from
    // implementations registered there.
    CommandsSetup::Reset();
    fDoc.reset();
    IdlePump::DiscardPosts();
    LazyNotifier::Clear();
    StopObjectModel();
}

UIDRef CommandsTest::NewItem(int32 value)
{
    const UID item = fDoc->NewUID(kTestItemBoss);
    InterfacePtr<ITestCounter> counter(fDoc.get(), item, ITestCounter::kDefaultIID);
    counter->Set(value);
    return UIDRef(fDoc.get(), item);
}

int32 CommandsTest::CounterOf(const UIDRef& ref) const
{
    InterfacePtr<ITestCounter> counter(ref, ITestCounter::kDefaultIID);
    // -1 stands for an object that is gone or has no counter, unlike the 0 of a counter never set.
    return counter ? counter->Get() : -1;
}

ICommand* CommandsTest::SetCounterCmd(const UIDRef& item, int32 value, const std::string& name)
{
    ICommand* command = CmdUtils::CreateCommand(kSetCounterCmdBoss);
    command->SetItemList(UIDList(item));
    SetIntData(command, value);
    return Named(command, name);
}

ICommand* CommandsTest::CreateItemCmd(int32 value)
{
    ICommand* command = CmdUtils::CreateCommand(kCreateItemCmdBoss);
    command->SetItemList(UIDList(Root()));
    SetIntData(command, value);
    return Named(command, "Create Item");
}

ICommand* CommandsTest::DeleteItemCmd(const UIDRef& item)
{
    ICommand* command = CmdUtils::CreateCommand(kDeleteItemCmdBoss);
    command->SetItemList(UIDList(item));
    return Named(command, "Delete Item");
}

ICommand* CommandsTest::ScriptedCmd(const CommandScript* script, const std::string& name)
{
    ICommand* command = CmdUtils::CreateCommand(kScriptedCmdBoss);
    InterfacePtr<IPointerData> data(command, IID_IPOINTERDATA);
    // The cast only fits the non-const pointer interface; Do reads the script back as const.
    data->Set(const_cast<CommandScript*>(script));
    command->SetItemList(UIDList(Root()));
    return Named(command, name);
}

ErrorCode CommandsTest::Process(ICommand* command)
{
    // Takes over the caller's reference, so the command may be gone on return. A test that looks
    // at it afterwards has to hold a reference of its own.
    InterfacePtr<ICommand> held(command);
    return CmdUtils::ProcessCommand(command);
}
