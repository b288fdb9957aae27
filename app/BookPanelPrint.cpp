/*
 * Builds a book of three one-page chapters in a folder under the user's documents, hands it to the
 * host's book panel and prints what the panel then holds. Printing asks the panel for its book
 * afresh on each call, so it reports the panel's present state and not the book that was built.
 * Both functions reach the panel's list through one lookup that gives null when a link in the
 * chain is missing.
 */
#include "BookPanelPrint.h"

#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "links/IBook.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"
#include "ui/IBookPanelUtils.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/UIIDs.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Each step runs only when the one before it gave something, so a missing manager, panel or
// utility ends in null for the caller to test.
IControlView* BookPanelList()
{
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
    Utils<IBookPanelUtils> books;
    IControlView* panel = manager ? manager->GetPanelFromWidgetID(kBookPanelWidgetID) : nullptr;
    return panel && books ? books->FindBookList(panel) : nullptr;
}

}  // namespace

bool ShowBookInBookPanel(std::ostream& out)
{
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
    IDFile documents;
    // The tests run left to right: the documents folder is known before the panel is shown, and
    // without a manager neither is tried.
    if (!manager || !FileUtils::GetDocumentsFolder(documents) ||
        manager->ShowPanelByWidgetID(kBookPanelWidgetID, kTrue) != kSuccess) {
        out << "The book panel cannot be shown.\n";
        return false;
    }
    const std::filesystem::path folder = documents.GetPath() / "Catalogue Chapters";
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    BookBuilder books(folder);
    for (const char* name : {"Lamps.indd", "Cushions.indd", "Mugs.indd"})
        books.Chapter(name, DocumentBuilder().Pages(1).Build());
    IBook* book = books.Build("Catalogue.indb");
    IControlView* list = BookPanelList();
    if (!book || !list) {
        out << "The book of three chapters cannot be made.\n";
        return false;
    }
    Utils<IBookPanelUtils>()->ShowBook(list, book);
    out << "The book panel shows \"" << book->GetBookTitleName().GetUTF8String() << "\" (flyout \""
        << kBookPanelMenuName << "\"):\n";
    PrintBookPanel(out);
    return true;
}

void PrintBookPanel(std::ostream& out)
{
    IControlView* list = BookPanelList();
    Utils<IBookPanelUtils> books;
    IBook* book = list && books ? books->GetPanelBook(list) : nullptr;
    if (!book) {
        out << "  book panel: no book\n";
        return;
    }
    out << "  book panel: " << DumpBook(book);
    out << "  selected chapters:";
    const K2Vector<int32> selected = books->GetSelectedDocuments(list);
    if (selected.empty()) out << " none";
    // Positions count from zero and are printed from one, so a selection of 0 and 2 reads "1 3".
    for (int32 position : selected) out << " " << position + 1;
    out << "\n";
    // The flag is kept on the book itself; a book without this interface prints "no".
    InterfacePtr<IIntData> ruleSets(book, IID_ITBBOOKUPDATERULESETS);
    out << "  the update applies rule sets: " << (ruleSets && ruleSets->Get() ? "yes" : "no") << "\n";
}
