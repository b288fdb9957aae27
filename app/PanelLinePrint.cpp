/*
 * Writes a snapshot of live state as indented text: the front document's stories, the changed
 * fields of a data source's records, or the clipboards' text, picked by a word the caller passes.
 * Each printer queries its objects afresh on every call and keeps nothing between calls, so the
 * output shows the state at that moment. An object that can't be reached gives a one-line message
 * under the same two-space indent, and no error goes back to the caller.
 */
#include "PanelLinePrint.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "TBRefCountedPtr.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/IClipboardController.h"
#include "session/ISession.h"
#include "testing/DocumentDumper.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "user/ExternalClipboard.h"

#include <ostream>
#include <sstream>

namespace {

// Splits at newlines only; a last line without one is still printed, a trailing newline adds no
// blank line, and empty text prints nothing.
void PanelLinePrintIndented(const std::string& text, std::ostream& out)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
}

void PanelLinePrintDocument(std::ostream& out)
{
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    InterfacePtr<IStoryList> stories(front, IID_ISTORYLIST);
    if (!stories) {
        out << "  document: none in front\n";
        return;
    }
    out << "  document:\n";
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i)
        PanelLinePrintIndented(DocumentDumper::DumpStory(stories->GetNthUserAccessibleStoryUID(i)), out);
}

void PanelLinePrintData(const PMString& dataSource, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // A null at any step of this chain carries through to `records`, so a missing manager, project
    // or record list all end in the one "not open" message.
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(dataSource, 0) : nullptr);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) {
        out << "  data: the data source " << dataSource.GetUTF8String() << " is not open\n";
        return;
    }
    out << "  data:\n";
    for (ITBRecord* record : *records) {
        if (!record) continue;
        std::string changed;
        for (ITBField* field : *record) {
            if (!field || (!field->UpdatedByUser() && !field->UpdatedBySync())) continue;
            // The user's mark wins when both flags are set. Each entry brings its own leading
            // space, so a record 7 with one edited field prints as 7: Price="12" (by the user).
            changed += " " + field->GetName().GetUTF8String() + "=\"" + field->GetContent().GetUTF8String() + "\"" +
                       (field->UpdatedByUser() ? " (by the user)" : " (synchronised)");
        }
        out << "    " << record->GetUniqueIdentifier().GetUTF8String() << ":" << (changed.empty() ? " unchanged" : changed)
            << "\n";
    }
}

// The host's clipboard: its text flavour's text, or the cells of the table it holds, and the
// system clipboard's text when there is any.
void PanelLinePrintClipboard(std::ostream& out)
{
    InterfacePtr<IClipboardController> clipboard(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    InterfacePtr<IClipboardScrapHandler> handler(clipboard ? clipboard->QueryHandler(kPMTextFlavor) : nullptr);
    InterfacePtr<ITextScrapData> data(handler, IID_ITEXTSCRAPDATA);
    // Without text data or a database behind its story, an empty reference leaves `story` null, so
    // a clipboard lacking the text flavour also prints as empty.
    InterfacePtr<ITextModel> story(data && data->GetStoryRef().GetDataBase() ? data->GetStoryRef() : UIDRef(),
                                   IID_ITEXTMODEL);
    Utils<ITBTableUtils> tables;
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBHTMLTable> table(factory ? factory->NewHTMLTable() : nullptr, kTrue);
    if (!story) {
        out << "  clipboard: empty\n";
    } else if (tables && table && tables->ExtractTableFromClipboard(story, RangeData(0, story->TotalLength()), *table) == 0) {
        // A result of 0 means the story's whole range was read into `table`; any other result
        // falls to the plain text branch.
        out << "  clipboard: text flavour, a table of " << table->GetRowCount() << " rows\n";
        for (int32 row = 0; row < table->GetRowCount(); ++row) {
            out << "   ";
            // GetCell takes the column before the row.
            for (int32 column = 0; column < table->GetColCount(); ++column)
                out << (column ? " | " : " ") << table->GetCell(column, row).fText.GetUTF8String();
            out << "\n";
        }
    } else {
        // Only line ends at the tail are dropped; those inside the text stay.
        std::string text = PMString(std::u16string_view(story->GetText(0, story->TotalLength()).Units())).GetUTF8String();
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        out << "  clipboard: text flavour, \"" << text << "\"\n";
    }
    const PMString external = ExternalClipboard::GetText();
    if (!external.IsEmpty()) out << "  system clipboard: \"" << external.GetUTF8String() << "\"\n";
}

}  // namespace

// An unknown or empty word prints nothing; `dataSource` matters only for "data".
void PrintAfterPanelLine(const std::string& what, const PMString& dataSource, std::ostream& out)
{
    if (what == "document")
        PanelLinePrintDocument(out);
    else if (what == "data")
        PanelLinePrintData(dataSource, out);
    else if (what == "clipboard")
        PanelLinePrintClipboard(out);
}
