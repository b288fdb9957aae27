/*
 * Carries out a paste into a catalogue panel from end to end and reports the results on the given
 * stream. Two prices are first placed in a new document through the panel's selection, then a
 * one-column table is copied to the clipboard and pasted over the same two rows, and the document
 * is updated from the panel. Panel, catalogue and clipboard are shared state, so the order
 * matters: the old prices are read before the paste, and are written back and saved after the
 * document's update has been printed.
 */
#include "PanelPasteDemo.h"

#include "CatalogueProject.h"
#include "ListedView.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "ITBTableUtils.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/IClipboardController.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The panel's row of the record (the panel is not grouped: its rows are its records).
int32 PanelRowOf(ITBDSVUtils* utils, const char* key)
{
    // The position in the list GetRecords fills is the row number later handed to Select; a key
    // that is not listed gives -1.
    TBRefCountedList<ITBRecord> records;
    utils->GetRecords(records);
    for (int32 i = 0; i < records.Length(); ++i)
        if (records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier() == PMString(key)) return i;
    return -1;
}

std::string CataloguePrice(ITBProject* catalogue, const char* key)
{
    // A missing record or field gives "?", so the result can be printed without a check.
    ITBRecord* record = catalogue->FindRecord(PMString(key));
    ITBField* field = record ? record->GetFieldByName(PMString("Price")) : nullptr;
    return field ? field->GetContent().GetUTF8String() : "?";
}

// The story's text, '|' for each marker character and '/' for each paragraph end.
std::string ShownAfterPaste(ITextModel* story)
{
    // The last character, the story's closing paragraph end, is left out, so it adds no '/' at the
    // end.
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    // The marker is U+FEFF, three bytes in UTF-8, and becomes one byte. The search resumes at the
    // replaced position, where '|' cannot match again, so neighbouring markers are each found.
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    for (char& c : text)
        if (c == '\r') c = '/';
    return text;
}

// A table of one column holding `prices`, in a document of its own, copied to the clipboard.
bool CopyPriceTable(const std::vector<const char*>& prices)
{
    // The table gets one row for each price: two prices give a 2 by 1 table anchored at position 0
    // of an empty story.
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Price list").Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "").Build();
    if (document == UIDRef::gNull) return false;
    const UIDRef storyRef = builder.GetStory(0);
    const UIDRef tableRef = TableAnchorUtils::CreateAnchoredTable(storyRef, 0, static_cast<int32>(prices.size()), 1);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    InterfacePtr<IClipboardController> clipboard(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    Utils<ITBTableUtils> tables;
    if (!table || !edits || !clipboard || !tables) return false;
    for (int32 row = 0; row < static_cast<int32>(prices.size()); ++row) {
        // Cell positions are asked for again on each row, because text put into one cell moves the
        // cells after it: once "12.50" is in, the second cell starts five characters later.
        int32 start = 0, length = 0;
        if (!tables->GetCellTextModelStartAndLength(table.get(), GridAddress(row, 0), start, length)) return false;
        InterfacePtr<ICommand> insert(edits->InsertCmd(
            start, boost::make_shared<WideString>(WideString(PMString(prices[static_cast<size_t>(row)])))));
        if (!insert || CmdUtils::ProcessCommand(insert) != kSuccess) return false;
    }
    // The clipboard keeps its copy when the document goes.
    const bool copied = clipboard->CopyTable(tableRef, table->GetTotalArea()) == kSuccess;
    // The references into the document are let go before it is closed.
    table.reset();
    edits.reset();
    story.reset();
    // CloseDocument stands first so that the document is closed even when the copy failed.
    return DocumentManager::Get().CloseDocument(document) == kSuccess && copied;
}

}  // namespace

bool ShowPanelPaste(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    ListedView panel(kCatalogue);
    InterfacePtr<ITBDSVUtils> utils(panel.Part<ITBDSVUtils>());
    InterfacePtr<ITBDSV> view(panel.Part<ITBDSV>());
    Utils<ITBCommands> commands;
    Utils<ISelectionUtils> selections;
    if (!catalogue || !utils || !view || !commands || !selections) {
        out << "The catalogue panel to paste into could not be made.\n";
        return false;
    }
    UIDRef ref = panel.Ref();
    InterfacePtr<ICommand> populate(commands->QueryTBDSVPopulateCmd(ref));
    if (populate) commands->ProcessCommand(populate, kFalse, nullptr);

    // Both prices placed from the panel, one at each caret.
    DocumentBuilder builder;
    const UIDRef document =
        builder.Name("Paste").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "Cushion: \rTray: ").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    PMString price("Price");
    const int32 cushion = PanelRowOf(utils, "TB-200"), tray = PanelRowOf(utils, "TB-400");
    // The rows must be neighbours in this order, since the paste selects the range from cushion to
    // tray and the table's first price has to land on TB-200.
    if (!story || cushion < 0 || tray != cushion + 1) {
        out << "The paste's document could not be built.\n";
        return false;
    }
    // Caret 9 lies just after "Cushion: ", which is nine characters long. -1 stands for the end of
    // the story, worked out inside the loop because placing the first price has made the story
    // longer.
    for (const auto& [row, caret] : {std::pair{cushion, 9}, std::pair{tray, -1}}) {
        selections->SelectText(story->GetUIDRef(), caret >= 0 ? caret : story->TotalLength() - 1, 0);
        PMString errorText;
        if (!view->Select(row, row, &price) || !utils->InsertSelection(errorText)) {
            out << "A price could not be placed from the panel: " << errorText.GetUTF8String() << "\n";
            return false;
        }
    }
    const std::string cushionBefore = CataloguePrice(catalogue, "TB-200"), trayBefore = CataloguePrice(catalogue, "TB-400");

    // The selection covers two rows of the Price column, the same shape as the copied table.
    // CanPaste is asked last, once the clipboard and the selection are both in place.
    if (!CopyPriceTable({"12.50", "19.00"}) || !view->Select(cushion, tray, &price) || !utils->CanPaste()) {
        out << "The price table could not be copied and pasted.\n";
        return false;
    }
    // The paste asks before it changes and saves the two prices: the demo agrees.
    HeadlessUser::Get().QueueAlertAnswer(1);
    utils->PasteSelection();
    // Idle work is run out before the prices are read back, so that anything the paste leaves for
    // idle time is done.
    IdlePump::RunUntilQuiet();
    out << "Pasted a two-row table over TB-200 and TB-400 Price: " << CataloguePrice(catalogue, "TB-200") << " "
        << CataloguePrice(catalogue, "TB-400") << "\n";
    utils->UpdateDocumentWithPanelSelection(document, 0, kDontApplyPaginationRules);
    out << "The document updated from the panel: \"" << ShownAfterPaste(story) << "\"\n\n";

    // The prices as the later steps expect them, saved as the paste saved its own.
    for (const auto& [key, before] : {std::pair{"TB-200", cushionBefore}, std::pair{"TB-400", trayBefore}}) {
        ITBRecord* record = catalogue->FindRecord(PMString(key));
        catalogue->UpdateFieldContent(record, record->GetFieldByName(PMString("Price")), PMString(before.c_str()));
    }
    InterfacePtr<ITBProjectHighLevel> highLevel(catalogue, IID_ITBPROJECTHIGHLEVEL);
    PMString message;
    if (!highLevel || highLevel->DoSave(0x101, message) != kSuccess) {
        out << "The catalogue could not be saved again: " << message.GetUTF8String() << "\n";
        return false;
    }
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}
