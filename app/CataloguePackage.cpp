/*
 * Carries the catalogue from one workspace to another by way of a package folder. A panel with a
 * descending sort is opened first, so that the package has something besides records to bring
 * along. Every change of workspace follows the same order: close the project's panels, release the
 * interface pointers to it, close all open projects, then name the new folder. The imported copy
 * is read back for its record count, panels and sort, and the run ends with the session on the
 * first workspace again.
 */
#include "CataloguePackage.h"

#include "CatalogueProject.h"

#include "ITBCommands.h"
#include "ITBDSVSortOptions.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <ostream>
#include <string>

namespace {


// Asked of the session's preferences at the time of the call; the result may be null and is tested
// by the caller.
InterfacePtr<ITBProjectManager> Manager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
}

// Closes every panel of the project; the panels of a project name it, so none may outlive
// the workspace it came from.
void ClosePanels(ITBProject* project)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    Utils<ITBCommands> commands;
    if (!utils || !commands) return;
    // Takes the last panel each time and counts again, so the indexes of those still open do not
    // shift: with three panels it deletes 2, then 1, then 0.
    while (utils->CountDSVs() > 0) {
        UIDRef view = utils->GetNthDSV(utils->CountDSVs() - 1);
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
        // A delete that fails leaves the count as it was, so returning here is what keeps the loop
        // from running for ever.
        if (!remove || commands->ProcessCommand(remove, kFalse, nullptr) != kSuccess) return;
    }
}

// One criterion on Name with fAscending false gives "sorted by Name descending"; several are
// joined with commas in list order. A view without sort options is treated as having an empty list
// and reads "unsorted".
std::string SortText(const UIDRef& view)
{
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    std::string text;
    for (const ITBDSVSortOptions::SortCriteria& criterion : sort ? sort->GetCriteriaList()
                                                                  : K2Vector<ITBDSVSortOptions::SortCriteria>())
        text += (text.empty() ? "" : ", ") + criterion.fName.GetUTF8String() +
                (criterion.fAscending ? " ascending" : " descending");
    return text.empty() ? "unsorted" : "sorted by " + text;
}

}  // namespace

bool ShowCataloguePackage(const std::filesystem::path& workspace, const std::filesystem::path& sandbox,
                          std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager = Manager();
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // Both pointers come from the project, and the project from the manager, so this one test also
    // covers a missing manager or catalogue.
    if (!utils || !definitions) {
        out << "The catalogue could not be opened for packaging.\n";
        return false;
    }
    const UIDRef panel = utils->NewDSV(PMString("Lamps first"), kFalse, 1);
    InterfacePtr<ITBDSVSortOptions> sort(panel, IID_ITBDSVSORTOPTIONS);
    if (!sort) {
        out << "The catalogue's panel could not be opened.\n";
        return false;
    }
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria(1);
    // The criterion holds the field both by name and by index, and the index is looked up from the
    // same name so that the two agree.
    criteria[0].fName = PMString("Name");
    criteria[0].fIndex = definitions->GetIndexByName(PMString("Name"));
    criteria[0].fAscending = kFalse;
    sort->SetCriteriaList(criteria);

    const std::filesystem::path package = sandbox / "Catalogue package";
    std::error_code error;
    // A package left by an earlier run is cleared away first; removing a folder that does not
    // exist counts as no error.
    std::filesystem::remove_all(package, error);
    std::filesystem::create_directories(package, error);
    // The result is only kept here and tested after the clean-up, so a failed package still leaves
    // no panel or project open.
    const bool packaged =
        !error && manager->Package(kCatalogue, FileUtils::SysFileToPMString(IDFile(package)), kFalse) == 0;
    ClosePanels(project);
    project.reset();
    utils.reset();
    manager->CloseAllOpenProjects();
    if (!packaged) {
        out << "The catalogue could not be packaged.\n";
        return false;
    }
    out << "Packaged \"Catalogue\" with its open panel \"Lamps first\" into \"" << package.filename().string()
        << "\".\n";

    const std::filesystem::path second = sandbox / "Second workspace";
    // Emptied so that the import meets no catalogue from an earlier run; UseWorkspace creates the
    // folder again.
    std::filesystem::remove_all(second, error);
    if (!UseWorkspace(second, out)) return false;
    PMString importError;
    const int32 imported = manager->ImportFromPackage(IDFile(package), importError);
    // The copy is looked up only after a successful import. Otherwise it stays null, its parts are
    // null too, and the test below reports the import's error.
    InterfacePtr<ITBProject> copy(imported == kSuccess ? manager->QueryProjectByName(kCatalogue, 0) : nullptr);
    InterfacePtr<ITBProjectUtils> copyUtils(copy, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBRecordList> records(copy, IID_ITBRECORDLIST);
    if (!copyUtils || !records) {
        out << "The package could not be imported: " << importError.GetUTF8String() << "\n";
        return false;
    }
    out << "Imported into an empty workspace: " << records->Length() << " records, " << copyUtils->CountDSVs()
        << " panel(s) open:\n";
    for (int32 i = 0; i < copyUtils->CountDSVs(); ++i) {
        const UIDRef view = copyUtils->GetNthDSV(i);
        InterfacePtr<IStringData> name(view, IID_ISTRINGDATA);
        out << "  \"" << (name ? name->Get().GetUTF8String() : std::string()) << "\", " << SortText(view) << "\n";
    }
    out << "\n";
    // The copy is let go in the same order as the original before the session returns to the first
    // workspace, whose outcome becomes the result.
    ClosePanels(copy);
    copy.reset();
    copyUtils.reset();
    records.reset();
    manager->CloseAllOpenProjects();
    return UseWorkspace(workspace, out);
}
