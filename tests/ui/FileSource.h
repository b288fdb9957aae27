#pragma once
// A File data source made in the running host from CSV text in the sandbox, saved under a
// name, and a data source view over it as a panel's.

#include "ITBCommands.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The project, or the null reference after a failed assertion.
inline UIDRef MakeFileSource(const std::filesystem::path& folder, const char* name, const std::string& csv)
{
    const auto file = folder / (std::string(name) + ".csv");
    std::ofstream(file) << csv;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef project = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(file)));
    EXPECT_TRUE(project.GetDataBase()) << name;
    if (!project.GetDataBase()) return UIDRef();
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
    EXPECT_TRUE(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess) << name;
    return project;
}

// The path of one of the configuration files of the data source saved as `name`.
inline std::filesystem::path ConfigurationFile(const char* name, ITBProjectManager::eFileSelector selector)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile file;
    manager->GetPathToFile(PMString(name), selector, nullptr, &file);
    return file.GetPath();
}

// A data source view of the project named `name`, made by the new-view command; with
// `openPanel` the view list gives it its floating panel, as a view the user makes gets one.
inline UIDRef MakeView(const UIDRef& project, const char* name, bool openPanel = false)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> make(
        commands->QueryTBDSVNewBossCmd(project, PMString(name), kFalse, openPanel ? kTrue : kFalse));
    if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) return UIDRef();
    return make->GetItemListReference().GetRef(0);
}
