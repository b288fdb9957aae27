#pragma once
// A running host with the model plug-in linked in, in a fresh sandbox per test, plus a
// test command that runs whatever the test gives it, so that commands can change
// documents and fail in chosen ways.

#include "ModelHostTest.h"

#include "ITBCommands.h"
#include "ITBPreferences.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using CommandScript = std::function<void(ICommand*)>;

class CommandsHostFixture : public ModelHostTest {
protected:
    CommandsHostFixture() : ModelHostTest("commands") {}

    void SetUp() override;
    void TearDown() override;
    void HostStarted() override;

    Utils<ITBCommands> Commands() const { return Utils<ITBCommands>(); }
    InterfacePtr<ITBPreferences> WorkspacePreferences() const;
    IDataBase* WorkspaceDataBase() const;
    std::filesystem::path WorkspaceFile() const;

    // A new command (one reference) that runs `script` when processed; `script` must
    // outlive the processing.
    ICommand* ScriptedCmd(const CommandScript* script) const;
    // The same, failing with `code` and, when given, `message` (the script is kept here).
    ICommand* FailingCmd(ErrorCode code, const char* message = nullptr);

    std::vector<UserEvent> Alerts() const { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }

private:
    std::vector<std::unique_ptr<CommandScript>> fScripts;
};
