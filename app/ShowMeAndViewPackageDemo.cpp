/*
 * Exercises two features of data source views in turn, each checked by printing what the view
 * itself reports. The first part opens a panel, finds it again by name in the workspace's list,
 * fills it through a command and deletes it. The second sets a sort and a filter on one view,
 * stores them on a page frame and loads them into another view. The parts share only the open
 * catalogue, and the second runs only if the first succeeded.
 */
#include "ShowMeAndViewPackageDemo.h"

#include "CatalogueProject.h"
#include "ListedView.h"

#include "ITBCommands.h"
#include "ITBDSVBlackBox.h"
#include "ITBDSVBossList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"

#include "base/PMRect.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"

#include <ostream>
#include <string>

namespace {

// Reads the records from the view, not from the project, so the result reflects what the view was
// filled with. Identifiers are joined by single spaces, and an empty view gives "(none)".
std::string Keys(ITBDSVUtils* utils)
{
    TBRefCountedList<ITBRecord> records;
    utils->GetRecords(records);
    std::string keys;
    for (int32 i = 0; i < records.Length(); ++i)
        keys += (keys.empty() ? "" : " ") + records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier().GetUTF8String();
    return keys.empty() ? "(none)" : keys;
}

// The view's sort and current filter, as the panel's header tells them.
std::string Options(const UIDRef& view)
{
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
    std::string text = "sorted by";
    // A view without sort options is treated as one with an empty list, which leaves just "sorted
    // by".
    for (const auto& criterion : sort ? sort->GetCriteriaList() : K2Vector<ITBDSVSortOptions::SortCriteria>())
        text += " " + criterion.fName.GetUTF8String() + (criterion.fAscending ? " ascending" : " descending");
    PMString field, value;
    ITBDSVFilter::eOperand operand = ITBDSVFilter::kEquals;
    // Describes only the first filter parameter. The equals sign is fixed text, which fits the
    // single kEquals filter set in this demo.
    if (filter && filter->GetParameterCount() > 0 && filter->GetParameter(0, field, operand, value))
        text += ", filtered to " + field.GetUTF8String() + " = " + value.GetUTF8String();
    return text;
}

// Opens, fills, prints and removes the panel, so a successful run leaves no extra view in the
// workspace's list.
bool ShowUpdatedRecordsPanel(ITBProject* catalogue, std::ostream& out)
{
    Utils<ITBDSVUtilities> views;
    Utils<ITBCommands> commands;
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
    if (!views || !commands || !list) return false;
    // The string is a key, so it is translated before a unique name is built from it; the panel is
    // later looked up under that final name.
    PMString kind("0x53500kTBShowMeUpdatedPanelNameKey");
    kind.Translate();
    // The name has to be settled before the panel is opened, because the new panel is then found
    // in the list by this name and not through a result of ShowMe.
    const PMString name = views->GetUniqueDSVName(kind);
    views->ShowMe(catalogue, 2, 0, 0);
    UIDRef panel = list->GetByName(name);
    // A panel that was not found has no database, so no command is made and the test below reports
    // it together with a failed populate.
    InterfacePtr<ICommand> populate(panel.GetDataBase() ? commands->QueryTBDSVPopulateCmd(panel) : nullptr);
    if (!populate || commands->ProcessCommand(populate, kFalse, nullptr) != kSuccess) {
        out << "The Show Me panel of the updated records could not be opened.\n";
        return false;
    }
    // The records are read after the populate command has run and before the delete command takes
    // the view away.
    InterfacePtr<ITBDSVUtils> utils(panel, IID_ITBDSVUTILS);
    out << "Show Me panel \"" << name.GetUTF8String() << "\" after the synchronisation: " << Keys(utils) << "\n";
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(panel));
    return remove && commands->ProcessCommand(remove, kFalse, nullptr) == kSuccess;
}

bool ShowViewPackage(std::ostream& out)
{
    // Both views show the same catalogue, but the sort and filter are set on the first alone.
    // Whatever matching options the second prints at the end must therefore have travelled through
    // the frame.
    ListedView catalogueView(kCatalogue);
    ListedView fresh(kCatalogue);
    if (!catalogueView.Ref().GetDataBase() || !fresh.Ref().GetDataBase()) return false;
    InterfacePtr<ITBDSVSortOptions> sort(catalogueView.Part<ITBDSVSortOptions>());
    InterfacePtr<ITBDSVFilter> filter(catalogueView.Part<ITBDSVFilter>());
    if (!sort || !filter) return false;
    ITBDSVSortOptions::SortCriteria byName;
    byName.fIndex = 1;
    byName.fName = PMString("Name");
    byName.fAscending = kFalse;
    // Replaces the whole list of criteria with this one, which Options shows as "sorted by Name
    // descending".
    sort->SetCriteriaList({byName});
    // The count is set first so that parameter 0 exists when it is filled in. Options then adds ",
    // filtered to Category = Kitchen".
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Category"), ITBDSVFilter::kEquals, PMString("Kitchen"));

    DocumentBuilder builder;
    const UIDRef document = builder.Name("Package").Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), "Rules").Build();
    // Each packaging interface belongs to its own view: one writes that view's settings to the
    // frame, the other reads them from it.
    InterfacePtr<ITBDSVBlackBox> packaging(catalogueView.Part<ITBDSVBlackBox>());
    InterfacePtr<ITBDSVBlackBox> unpackaging(fresh.Part<ITBDSVBlackBox>());
    PMString error;
    // The order of the operands matters: the frame has to carry a package before the second view
    // can unpack it. A failure stops the chain, so the error text comes from the call that failed.
    if (!packaging || !unpackaging || packaging->Package(builder.GetFrame(0), error) != kSuccess ||
        unpackaging->Unpackage(builder.GetFrame(0), error) != kSuccess) {
        out << "The catalogue view could not be packaged onto a frame and back: " << error.GetUTF8String() << "\n";
        return false;
    }
    out << "Catalogue view packaged onto a frame: " << Options(catalogueView.Ref()) << "\n";
    out << "Unpackaged into a fresh view: " << Options(fresh.Ref()) << "\n\n";
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}

}  // namespace

// Checks the shared precondition, an open catalogue, once for both parts.
bool ShowShowMeAndViewPackage(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    if (!catalogue) {
        out << "The catalogue is not open.\n";
        return false;
    }
    return ShowUpdatedRecordsPanel(catalogue, out) && ShowViewPackage(out);
}
