/*
 * Takes a document that already has versions DE and FR through a library drop, a re-sort of the
 * version list, a slot exchange and a script, printing the state after each. The undo count is
 * read before the first change, so the end can take back just the steps made here. The drop, the
 * exchange and the undo are each followed by the same slot listing, so the printed blocks can be
 * compared line by line. The drop, the exchange or the script ends the run with false when it
 * fails.
 */
#include "VersionDropsDemo.h"

#include "DemoText.h"

#include "ITBLUARuns.h"
#include "ITBLayoutUtils.h"
#include "ITBUtils.h"
#include "ITBVersionData.h"
#include "TBVersionContainers.h"

#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"

#include <ostream>
#include <string>

namespace {

// "slot version: overrides, "frame" placed|banked ..." of the first three slots of DE and FR.
std::string DropOverrides(ITBVersionData& versions)
{
    std::string text;
    for (const char* slot : {"1::::1", "1::::2", "2::::1"})
        for (const char* version : {"DE", "FR"}) {
            // Both are declared inside the loops, so each slot and version pair starts with an
            // empty list and a false flag, and nothing carries over from the pair before.
            K2Vector<ContainerData*> containers;
            bool16 overridden = kFalse;
            versions.GetContainersForSlot(VersionSlot(Plain(version), Plain(slot)), containers, &overridden);
            text += std::string("\n    ") + slot + " " + version + ": " + (overridden ? "overrides" : "no overrides");
            for (ContainerData* container : containers)
                text += ", \"" + container->GetFrameName().GetUTF8String() + "\" " +
                        (container->IsPlaceHolder() ? "banked" : "placed");
        }
    return text;
}

std::string DropVersionNames(ITBVersionData& versions)
{
    // The names stay in the order the list holds them, which is how a change of sort direction
    // becomes visible in the output.
    std::string names;
    for (const ITBVersionData::Version& version : versions.GetVersionList())
        names += (names.empty() ? "" : " ") + version.fName.GetUTF8String();
    return names;
}

}  // namespace

bool ShowVersionDrops(const UIDRef& document, std::ostream& out)
{
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    Utils<ITBLayoutUtils> layout;
    Utils<ITBLUARuns> runs;
    if (!versions || !history || !layout || !runs) {
        out << "The version drops could not be shown.\n";
        return false;
    }
    DocumentManager::Get().SetFrontDocument(document);
    layout->SetActiveLayer(document, Plain("DE"));
    // The baseline for the undo at the end. With 5 steps here and 9 after the last change, 4 are
    // undone and the caller's own 5 stay.
    const int32 steps = history->CountUndoSteps(document);

    // The item as a library drop leaves it on the page.
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(0));
    const UIDRef item = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(300, 500, 400, 560));
    Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(item, IID_ISCRIPT), Plain("Sticker"));
    // HandleLibraryDrag is passed the item but no target, so the versions and slots have to be
    // selected before it is called.
    versions->SetSelectedVersionList({Plain("DE"), Plain("FR")});
    versions->SetSelectedSlots({Plain("1::::2"), Plain("2::::1")});
    const ErrorCode dropped = versions->HandleLibraryDrag(UIDList(item), nullptr);
    out << "Dropped \"Sticker\" into slots 1::::2 and 2::::1 of DE and FR ("
        << (dropped == kSuccess ? "done" : "FAILED") << "); overrides per slot:" << DropOverrides(*versions) << "\n";
    if (dropped != kSuccess) return false;

    std::string sorted = DropVersionNames(*versions);
    // Three changes give four orders on the line: the starting one, then one after each change
    // with its direction number.
    for (int i = 0; i < 3; ++i) {
        versions->ChangeSortDirection();
        sorted += " -> " + DropVersionNames(*versions) + " (" + std::to_string(versions->GetSortDirection()) + ")";
    }
    out << "Version order cycled through its sort directions: " << sorted << "\n";

    PMString error;
    const bool exchanged = versions->MoveSlot(Plain("DE"), Plain("1::::1"), Plain("1::::2"), error);
    // The version data is refreshed after the exchange, before the overrides are read again; the
    // undo below is followed by the same refresh.
    versions->RefreshInternalData(kFalse, kTrue);
    out << "DE's slots 1::::1 and 1::::2 exchanged: " << (exchanged ? "done" : "FAILED " + error.GetUTF8String())
        << "; overrides per slot:" << DropOverrides(*versions) << "\n";
    if (!exchanged) return false;

    ITBUtils::Variables variables;
    PMString result;
    // The "or {}" turns a nil from getslotnames into an empty table, since table.concat raises an
    // error on nil.
    const bool ran = runs->RunCommand(Plain("return table.concat(VERSIONS.getslotnames() or {}, ', ')"), variables,
                                      nullptr, nullptr, nullptr, nullptr, &result, TBLUARunValues::kAllCommands);
    out << "A script's VERSIONS.getslotnames(): " << (ran ? "" : "FAILED ") << result.GetUTF8String() << "\n";
    if (!ran) return false;

    history->Undo(document, history->CountUndoSteps(document) - steps);
    versions->RefreshInternalData(kFalse, kTrue);
    out << "Undone: overrides per slot:" << DropOverrides(*versions) << "; versions " << DropVersionNames(*versions)
        << "\n";
    return true;
}
