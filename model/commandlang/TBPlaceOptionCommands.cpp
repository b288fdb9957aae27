/*
 * Stores the options for placing PDF files and documents in the preferences of the session's
 * workspace. Each handler converts its parameter and hands SetPlaceOption two lambdas, one that
 * tells whether the preferences already hold the value and one that writes it. SetPlaceOption
 * makes the change through a host command, and AnswerPlaceOption turns its success into the empty
 * answer.
 */
#include "TBPlaceOptionCommands.h"

#include "TBEmbeddedCommandParser.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "links/IDocumentPlacePrefs.h"
#include "links/IPDFPlacePrefs.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <optional>

namespace {

// Without a session or a workspace database the reference is null, which SetPlaceOption recognises
// by its missing database.
UIDRef PlaceOptionWorkspace()
{
    ISession* session = GetExecutionContextSession();
    IDataBase* workspace = session ? session->GetWorkspaceDataBase() : nullptr;
    return workspace ? UIDRef(workspace, workspace->GetRootUID()) : UIDRef();
}

// Sets one value of the workspace's place preferences through the host's command, unless the
// workspace already holds it. True when the preferences hold the value afterwards.
template <class Prefs, class Get, class Set>
bool SetPlaceOption(ClassID commandClass, PMIID iid, bool workspaceAsItem, Get get, Set set)
{
    const UIDRef workspace = PlaceOptionWorkspace();
    if (!workspace.GetDataBase()) return false;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
    InterfacePtr<Prefs> current(workspace, iid);
    InterfacePtr<Prefs> wanted(command, iid);
    if (!command || !current || !wanted) return false;
    // The command starts from a copy of the current preferences, so only the one value that `set`
    // writes differs and the other options go through as they stand.
    wanted->CopyPrefs(current.get());
    if (get(current.get())) return true;
    set(wanted.get());
    // The PDF page and crop commands are processed without an item list; the transparency and
    // document page commands get the workspace as their item.
    if (workspaceAsItem) command->SetItemList(UIDList(workspace));
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        // The false return reports the failure, so the host's global error code is not left set
        // for whatever runs next.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return false;
    }
    return true;
}

template <class Get, class Set>
bool SetPDFPlaceOption(bool workspaceAsItem, Get holds, Set set)
{
    return SetPlaceOption<IPDFPlacePrefs>(kSetPDFPlacePrefsCmdBoss, IID_IPDFPLACEPREFS, workspaceAsItem, holds, set);
}

void AnswerPlaceOption(const TBCommandCall& call, bool stored)
{
    if (stored) call.SetResult(PMString());
}

void HandlePDFIMPORTPAGE(const TBCommandCall& call)
{
    // Collecting dependencies must not change the user's preferences, so the handler answers
    // before it touches them. The other handlers here do the same.
    if (call.fParser.IsCollectingDependencies()) return call.SetResult(PMString());
    const int32 page = call.Param(0).GetAsNumber();
    AnswerPlaceOption(call, SetPDFPlaceOption(
                                false, [page](const IPDFPlacePrefs* prefs) { return prefs->GetPageNumber() == page; },
                                [page](IPDFPlacePrefs* prefs) { prefs->SetPageNumber(page); }));
}

std::optional<int32> PDFCropValueOf(const PMString& keyword)
{
    static const struct {
        const char* fName;
        int32 fValue;
    } kCrops[] = {
        {"CONTENTVISIBLEONLY", IPDFPlacePrefs::kCropContentVisibleOnly},
        {"ART", IPDFPlacePrefs::kCropToArtBox},
        {"PAGE", IPDFPlacePrefs::kCropToPage},
        {"TRIM", IPDFPlacePrefs::kCropToTrimBox},
        {"BLEED", IPDFPlacePrefs::kCropToBleedBox},
        {"MEDIA", IPDFPlacePrefs::kCropToMediaBox},
        {"CONTENTALLLAYERS", IPDFPlacePrefs::kCropContentAllLayers},
    };
    // Case and white space do not count, so "Trim " finds TRIM.
    PMString name = keyword;
    name.ToUpper();
    name.StripWhiteSpace();
    for (const auto& crop : kCrops)
        if (name == PMString(crop.fName)) return crop.fValue;
    return std::nullopt;
}

void HandlePDFCROPTO(const TBCommandCall& call)
{
    if (call.fParser.IsCollectingDependencies()) return call.SetResult(PMString());
    const std::optional<int32> crop = PDFCropValueOf(call.Param(0));
    // An unknown keyword leaves the preferences untouched and the command unanswered.
    if (!crop) return;
    AnswerPlaceOption(call, SetPDFPlaceOption(
                                false, [crop](const IPDFPlacePrefs* prefs) { return prefs->GetCrop() == *crop; },
                                [crop](IPDFPlacePrefs* prefs) { prefs->SetCrop(*crop); }));
}

void HandlePDFTRANSPARENTBACKGROUND(const TBCommandCall& call)
{
    if (call.fParser.IsCollectingDependencies()) return call.SetResult(PMString());
    PMString answer = call.Param(0);
    answer.ToUpper();
    // Only TRUE, in any case, turns transparency on; any other text, such as "yes" or the empty
    // one, turns it off.
    const bool16 transparent = answer == PMString("TRUE") ? kTrue : kFalse;
    AnswerPlaceOption(
        call,
        SetPDFPlaceOption(
            true,
            [transparent](const IPDFPlacePrefs* prefs) { return prefs->GetTransparentBackground() == transparent; },
            [transparent](IPDFPlacePrefs* prefs) { prefs->SetTransparentBackground(transparent); }));
}

void HandleDOCUMENTIMPORTPAGE(const TBCommandCall& call)
{
    if (call.fParser.IsCollectingDependencies()) return call.SetResult(PMString());
    const int32 page = call.Param(0).GetAsNumber();
    // The parameter counts pages from 1 and the preferences from 0, so page 3 is stored as index
    // 2. A page below 1 would become a negative index and is left unanswered.
    if (page < 1) return;
    AnswerPlaceOption(call, SetPlaceOption<IDocumentPlacePrefs>(
                                kSetDocumentPlacePrefsCmdBoss, IID_IDOCUMENTPLACEPREFS, true,
                                [page](const IDocumentPlacePrefs* prefs) { return prefs->GetPageIndex() + 1 == page; },
                                [page](IDocumentPlacePrefs* prefs) { prefs->SetPageIndex(page - 1); }));
}

}  // namespace

// Indices are command numbers, so the table must reach at least to 120.
void TBPlaceOptionCommands::Register(TBCommandHandler* table)
{
    table[115] = &HandlePDFIMPORTPAGE;
    table[116] = &HandlePDFCROPTO;
    table[117] = &HandlePDFTRANSPARENTBACKGROUND;
    table[120] = &HandleDOCUMENTIMPORTPAGE;
}
