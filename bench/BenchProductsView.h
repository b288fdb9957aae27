#pragma once
// A File data source of the bench's product file, saved as a project under a name, and a
// data source view of it under the same name, made in a host already started.

#include "ITBCommands.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>
#include <string>

// The view (and its `project`), or an empty reference with `error` saying what failed.
inline UIDRef MakeProductsView(const std::filesystem::path& csv, const PMString& name, std::string& error,
                               UIDRef* project = nullptr)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBCommands> commands;
    if (!settings || !manager || !commands) {
        error = "the model plug-in is missing";
        return UIDRef();
    }
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
    UIDRef made = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
    if (project) *project = made;
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(made, name, kTrue));
    InterfacePtr<ICommand> make(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess
                                    ? commands->QueryTBDSVNewBossCmd(made, name, kFalse, kFalse)
                                    : nullptr);
    if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) {
        error = "the products' view could not be made";
        return UIDRef();
    }
    return make->GetItemListReference().GetRef(0);
}
