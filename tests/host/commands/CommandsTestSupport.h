#pragma once
// What the command tests build on: a document database whose root carries a subject, a
// persistent counter and flag and the command manager; items with a counter; and commands declared
// here as a plug-in would declare them.
//   kSetCounterCmdBoss  sets the counter of every item to its IIntData value; a negative
//                       value is set and then reported as a failure (code -value).
//   kCreateItemCmdBoss  makes a new item with its IIntData value and lists it as its item.
//   kDeleteItemCmdBoss  deletes its items.
//   kScriptedCmdBoss    runs the std::function<void(ICommand*)> its IPointerData points to.

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IPMUnknown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ITestCounter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7101};
    virtual int32 Get() const = 0;
    virtual void Set(int32 value) = 0;
};

// A persistent flag of the document's root, as the set-boolean command sets it.
constexpr PMIID kTestFlagIID{0x7102};

constexpr PluginID kCommandsTestPlugin{0x7100};
constexpr ClassID kTestDocBoss{0x7100};
constexpr ClassID kTestItemBoss{0x7101};
constexpr ClassID kSetCounterCmdBoss{0x7110};
constexpr ClassID kCreateItemCmdBoss{0x7111};
constexpr ClassID kDeleteItemCmdBoss{0x7112};
constexpr ClassID kScriptedCmdBoss{0x7113};

using CommandScript = std::function<void(ICommand*)>;

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    IDataBase* Doc() const { return fDoc.get(); }
    UIDRef Root() const { return UIDRef(fDoc.get(), fDoc->GetRootUID()); }
    // A new item of the document with `value`, made outside any command (no undo step).
    UIDRef NewItem(int32 value);
    int32 CounterOf(const UIDRef& ref) const;

    // New commands with one reference (released by the caller or an InterfacePtr).
    ICommand* SetCounterCmd(const UIDRef& item, int32 value, const std::string& name = "Set Counter");
    ICommand* CreateItemCmd(int32 value);
    ICommand* DeleteItemCmd(const UIDRef& item);
    // The script must outlive the command's processing.
    ICommand* ScriptedCmd(const CommandScript* script, const std::string& name = "Scripted");

    // Processes, releases, answers the result.
    ErrorCode Process(ICommand* command);

    std::unique_ptr<IDataBase> fDoc;
};
