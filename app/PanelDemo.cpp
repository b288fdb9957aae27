#include "PanelDemo.h"

#include "CatalogueProject.h"
#include "ListedView.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBRefCountedList.h"

#include "base/FileUtils.h"
#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IdlePump.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr char16_t kPanelDemoMarker = 0xFEFF;

// The story's text, '|' for each marker character and '/' for each paragraph end.
std::string ShownForPanelDemo(ITextModel* story)
{
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    for (char& c : text)
        if (c == '\r') c = '/';
    return text;
}

// The panel's rows by record key.
std::string PanelRows(ITBDSVUtils* utils)
{
    TBRefCountedList<ITBRecord> records;
    utils->GetRecords(records);
    std::string rows;
    for (int32 i = 0; i < records.Length(); ++i)
        rows += (rows.empty() ? "" : " ") + records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier().GetUTF8String();
    return rows;
}

// Selects the record's row and the field's column in the panel, as a click there does. The
// panel is not grouped: its rows are its records in order.
bool SelectInPanel(ITBDSVUtils* utils, const char* key, const char* field)
{
    TBRefCountedList<ITBRecord> records;
    utils->GetRecords(records);
    InterfacePtr<ITBDSV> view(utils, IID_ITBDSV);
    PMString column(field);
    for (int32 i = 0; view && i < records.Length(); ++i)
        if (records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier() == PMString(key))
            return view->Select(i, i, &column) != kFalse;
    return false;
}

std::string Price(ITBProject* catalogue, const char* key)
{
    ITBRecord* record = catalogue->FindRecord(PMString(key));
    ITBField* field = record ? record->GetFieldByName(PMString("Price")) : nullptr;
    return field ? field->GetContent().GetUTF8String() : "?";
}

// The panel's formatted price of the record with `key`: what its row shows.
std::string PanelPrice(ITBDSVUtils* utils, const char* key)
{
    TBRefCountedList<ITBRecord> records;
    utils->GetRecords(records);
    for (int32 i = 0; i < records.Length(); ++i) {
        ITBRecord* record = records.GetAt(static_cast<uint32>(i));
        const ITBField* field = record->GetFieldByName(PMString("Price"));
        if (record->GetUniqueIdentifier() == PMString(key) && field) return field->GetFormattedContent().GetUTF8String();
    }
    return "?";
}

// A copy of the products file `from` in which the product `key` costs `price` (the third
// column).
bool WithPrice(const std::filesystem::path& from, const std::filesystem::path& to, const char* key, const char* price)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream file(to, std::ios::binary | std::ios::trunc);
    bool changed = false;
    for (std::string row; std::getline(in, row);) {
        if (row.rfind(std::string(key) + ",", 0) == 0) {
            const size_t first = row.find(',');
            const size_t second = row.find(',', first + 1);
            const size_t third = second == std::string::npos ? second : row.find(',', second + 1);
            if (third != std::string::npos) {
                row.replace(second + 1, third - second - 1, price);
                changed = true;
            }
        }
        file << row << "\n";
    }
    return changed && static_cast<bool>(file);
}

// The content between the first pair of markers after `from`, replaced by `text`.
bool EditFirstFieldAfter(ITextModel* story, size_t from, const char* text)
{
    const std::u16string shown = story->GetText(0, story->TotalLength()).Units();
    const size_t open = shown.find(kPanelDemoMarker, from);
    const size_t close = open == std::u16string::npos ? open : shown.find(kPanelDemoMarker, open + 1);
    InterfacePtr<ITextModelCmds> typing(story, IID_ITEXTMODELCMDS);
    if (close == std::u16string::npos || !typing) return false;
    InterfacePtr<ICommand> edit(typing->ReplaceCmd(static_cast<int32>(open + 1), static_cast<int32>(close - open - 1),
                                                   boost::make_shared<WideString>(text)));
    return edit && CmdUtils::ProcessCommand(edit) == kSuccess;
}

}  // namespace

bool ShowCataloguePanel(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    ListedView panel(kCatalogue);
    // Named apart: of two views named alike only the later would come back after a restart.
    ListedView locked(kCatalogue, PMString("Catalogue 2"));
    InterfacePtr<ITBDSVUtils> utils(panel.Part<ITBDSVUtils>());
    InterfacePtr<ITBDSVUtils> lockedUtils(locked.Part<ITBDSVUtils>());
    Utils<ITBCommands> commands;
    Utils<ISelectionUtils> selections;
    if (!catalogue || !utils || !lockedUtils || !commands || !selections) {
        out << "The catalogue panel could not be made.\n";
        return false;
    }
    // Filled by the populate command, as a panel opening fills its view.
    for (const ListedView* view : {&panel, &locked}) {
        UIDRef ref = view->Ref();
        InterfacePtr<ICommand> populate(commands->QueryTBDSVPopulateCmd(ref));
        if (populate) commands->ProcessCommand(populate, kFalse, nullptr);
    }
    out << "Catalogue panel " << utils->GetName().GetUTF8String() << ": " << PanelRows(utils) << "\n";

    // The second panel loses TB-400 by hand and is locked to what it kept.
    if (!SelectInPanel(lockedUtils, "TB-400", "Price")) {
        out << "TB-400 is not in the second panel.\n";
        return false;
    }
    lockedUtils->RemoveSelection(0);
    lockedUtils->SetLock(1);
    out << "Second panel, locked after TB-400 was taken out: " << PanelRows(lockedUtils) << "\n";

    DocumentBuilder builder;
    const UIDRef document =
        builder.Name("Panel").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "Cushion: \rTray: ").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!story) {
        out << "The panel's document could not be built.\n";
        return false;
    }
    // Each price goes where the caret stands, from the row and column selected in the panel.
    const std::pair<const char*, int32> places[] = {{"TB-200", 9}, {"TB-400", -1}};
    for (const auto& [key, caret] : places) {
        const int32 at = caret >= 0 ? caret : story->TotalLength() - 1;
        selections->SelectText(story->GetUIDRef(), at, 0);
        PMString errorText;
        if (!SelectInPanel(utils, key, "Price") || !utils->InsertSelection(errorText)) {
            out << key << "'s price could not be placed from the panel: " << errorText.GetUTF8String() << "\n";
            return false;
        }
    }
    out << "Placed from the panel at two carets: \"" << ShownForPanelDemo(story) << "\"\n";

    // A new price for TB-200 comes in by a synchronisation; the panel's update at idle shows
    // it, then the panel brings it into the document.
    const std::string before = Price(catalogue, "TB-200");
    InterfacePtr<ITBDataProvider> provider(catalogue, IID_ITBDATAPROVIDER);
    const std::filesystem::path current =
        provider ? FileUtils::PMStringToSysFile(provider->GetSpecifier()).GetPath() : std::filesystem::path();
    const std::filesystem::path repriced = current.parent_path() / "products-panel.csv";
    SynchroniseCounts counts;
    if (!WithPrice(current, repriced, "TB-200", "31.00") || !SynchroniseCatalogueWith(repriced, counts, out)) {
        out << "TB-200 could not be repriced by a synchronisation.\n";
        return false;
    }
    IdlePump::RunUntilQuiet();
    out << "Synchronised with " << repriced.filename().string() << ": " << counts.fUpdated
        << " updated; the panel shows TB-200 at " << PanelPrice(utils, "TB-200") << "\n";
    SelectInPanel(utils, "TB-200", "Price");
    utils->UpdateDocumentWithPanelSelection(document, 0, kDontApplyPaginationRules);
    out << "Updated from the panel: \"" << ShownForPanelDemo(story) << "\" ("
        << CmdUtils::GetUndoStepName(document.GetDataBase()).GetUTF8String() << ")\n";
    CmdUtils::Undo(document.GetDataBase());
    out << "After one undo: \"" << ShownForPanelDemo(story) << "\"\n";

    // TB-400's price edited in the document goes back into its record.
    const std::string trayBefore = Price(catalogue, "TB-400");
    const size_t tray = story->GetText(0, story->TotalLength()).Units().find(u"Tray");
    if (tray == std::u16string::npos || !EditFirstFieldAfter(story, tray, "$15.00")) {
        out << "TB-400's placed price could not be edited.\n";
        return false;
    }
    SelectInPanel(utils, "TB-400", "Price");
    utils->UpdateSelectionFromDocument(document);
    out << "Edited in the document and written back: TB-400 Price \"" << Price(catalogue, "TB-400") << "\"\n\n";

    // The data as the later steps expect it.
    ITBRecord* cushion = catalogue->FindRecord(PMString("TB-200"));
    catalogue->UpdateFieldContent(cushion, cushion->GetFieldByName(PMString("Price")), PMString(before.c_str()));
    ITBRecord* trayRecord = catalogue->FindRecord(PMString("TB-400"));
    catalogue->UpdateFieldContent(trayRecord, trayRecord->GetFieldByName(PMString("Price")),
                                  PMString(trayBefore.c_str()));
    // Both panels stay open, so that they are there after the next restart.
    panel.Keep();
    locked.Keep();
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}

bool ShowCataloguePanelsAfterRestart(std::ostream& out)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    Utils<ITBCommands> commands;
    std::vector<UIDRef> panels;
    for (int32 i = 0; views && i < views->Length(); ++i) {
        InterfacePtr<ITBDSVData> data(views->GetByIndex(i), IID_ITBDSVDATA);
        if (data && data->GetProjectName() == kCatalogue) panels.push_back(views->GetByIndex(i));
    }
    if (panels.size() != 2 || !commands) {
        out << "After the restart the workspace lists " << panels.size() << " catalogue panels, not 2.\n";
        return false;
    }
    out << "After the restart:";
    for (const UIDRef& view : panels) {
        InterfacePtr<ICommand> populate(commands->QueryTBDSVPopulateCmd(const_cast<UIDRef&>(view)));
        if (populate) commands->ProcessCommand(populate, kFalse, nullptr);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (!utils) return false;
        out << " panel " << utils->GetName().GetUTF8String() << (utils->IsLocked() ? " (locked)" : "") << ": "
            << PanelRows(utils) << ";";
    }
    out << "\n\n";
    // The panels close, as the user closes them.
    for (UIDRef view : panels) {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        utils->SetLock(0);
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
        if (!remove || commands->ProcessCommand(remove, kFalse, nullptr) != kSuccess) return false;
    }
    return true;
}
