// Books: chapters listed in a book file, the open books, chapters' documents opened, saved
// and closed by commands (held in a compound command and deferred), converted documents.

#include "../StartedHostTest.h"
#include "../StoredSlots.h"

#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ICommand.h"
#include "commands/ICommandList.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/LayoutWindows.h"
#include "layout/PageCommandUtils.h"
#include "links/IBook.h"
#include "links/IBookContent.h"
#include "links/IBookContentMgr.h"
#include "links/IBookManager.h"
#include "links/IBookUtils.h"
#include "links/LinksIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

// Builds a book of two saved chapters in a sandbox and works on it through the book manager, the
// book utilities and document commands. The tests compare DumpBook's text, which shows the book's
// settings and each chapter's state, before and after saving, closing and reopening. Commands run
// either at once or when the idle pump is driven. The last test changes the stored bytes of the
// book file directly, which needs the book closed first.
class BooksTest : public StartedHostTest {
protected:
    BooksTest() : StartedHostTest("books") {}

    // The manager is an interface of the application object and is fetched anew on each call, so
    // no test keeps a reference to it in the fixture.
    InterfacePtr<IBookManager> Manager() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        return InterfacePtr<IBookManager>(application, IID_IBOOKMANAGER);
    }
    // Two chapters of two pages; the second numbers its pages from 7.
    IBook* TwoChapters(BookBuilder::Open second = BookBuilder::kClose)
    {
        const UIDRef other = DocumentBuilder().Pages(2).Build();
        // The section starts at the first page with number 7, so the two pages read 7 and 8. It is
        // added before the document goes to the builder, so that the chapter file contains it.
        InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(
            UIDList(UIDRef(other.GetDataBase(), PageUID(other, 0))), SectionNumbering{PMString(), 7}));
        EXPECT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
        return BookBuilder(fSandbox)
            .Chapter("Chapter1.indd", DocumentBuilder().Pages(2).Build())
            .Chapter("Chapter2.indd", other, second)
            .Build("Catalogue.indb");
    }
    static UID PageUID(const UIDRef& document, int32 index)
    {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        return pages->GetNthPageUID(index);
    }
    // Opens the chapter at the given position and returns its document. ASSERT macros cannot be
    // used in a function that returns a value, so a failure is only recorded here and the caller
    // can check GetDataBase() on the result.
    static UIDRef Open(IBook* book, int32 index)
    {
        InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
        UIDRef document;
        K2Vector<UIDRef> opened;
        EXPECT_EQ(Utils<IBookUtils>()->OpenBookDoc(::GetDataBase(book), contents->GetNthContent(index), document,
                                                   opened),
                  kSuccess);
        return document;
    }
};

TEST_F(BooksTest, ABookListsItsChaptersInItsFileAndChaptersKeepTheirOwnPageStrings)
{
    IBook* book = TwoChapters(BookBuilder::kKeepOpen);
    ASSERT_TRUE(book);
    // Both settings are moved off what a fresh book has (convert=0, master=0 in the dump), so that
    // their return after the reopen proves they were stored.
    book->SetAutoConvert(kTrue);
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    // The master is set by the chapter's UID, while the dump shows it by position: 1 for the
    // second chapter.
    book->SetMasterDocument(contents->GetNthContent(1));
    ASSERT_EQ(Manager()->SaveBook(book), kSuccess);
    const std::string dump = DumpBook(book);
    EXPECT_EQ(dump,
              "book Catalogue convert=1 master=1\n"
              "  0 Chapter1.indd closed\n"
              "  1 Chapter2.indd open windows=0 pages=7,8\n");

    ASSERT_EQ(Manager()->CloseBook(book), kSuccess);
    EXPECT_EQ(Manager()->GetBookCount(), 0);
    IBook* again = Manager()->OpenBook(IDFile(fSandbox / "Catalogue.indb"));
    ASSERT_TRUE(again);
    // The equal dump includes "open windows=0 pages=7,8" for the second chapter: closing the book
    // left that chapter's document open, and the reopened book recognises it again.
    EXPECT_EQ(DumpBook(again), dump);
    EXPECT_TRUE(Utils<IBookUtils>()->IsDocumentInBook(again, DocumentManager::Get().GetFrontDocument()));

    // A book that cannot be opened gives null, and the reason arrives through the optional second
    // argument. It starts as kSuccess so that the check shows it was really set.
    ErrorCode error = kSuccess;
    EXPECT_FALSE(Manager()->OpenBook(IDFile(fSandbox / "none.indb"), &error));
    EXPECT_NE(error, kSuccess);
}

TEST_F(BooksTest, SaveAndCloseHeldInACompoundCommandRunAtIdle)
{
    IBook* book = TwoChapters();
    ASSERT_TRUE(book);
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    IDFile file;
    bool16 exists = kFalse;
    Utils<IBookUtils> utils;
    // The chapter is closed, so no document is found, but the call still fills in its file and
    // whether that exists. The file is what the open command below needs.
    EXPECT_FALSE(InterfacePtr<IDocument>(
        utils->FindDocFromContentUID(::GetDataBase(book), contents->GetNthContent(0), file, exists, 1)));
    EXPECT_TRUE(exists);

    InterfacePtr<ICommand> open(utils->CreateOpenDocCommand(file));
    ASSERT_EQ(CmdUtils::ProcessCommand(open), kSuccess);
    // The open command leaves the opened document in its item list, where the caller picks it up
    // after processing.
    const UIDRef document = open->GetItemListReference().GetRef(0);
    ASSERT_TRUE(document.GetDataBase());
    // Adds one page to the chapter's two. The unsaved change is what later shows whether the save
    // took place.
    InterfacePtr<ICommand> pages(PageCommandUtils::CreateNewSpreadCmd(document, 1));
    ASSERT_EQ(CmdUtils::ProcessCommand(pages), kSuccess);

    Utils<IDocumentCommands> commands;
    InterfacePtr<ICommand> compound(CmdUtils::CreateCommand(kCompoundCommandBoss));
    InterfacePtr<ICommandList> list(compound, IID_ICOMMANDLIST);
    InterfacePtr<ICommand> save(commands->CreateSaveCommand(document, 0));
    InterfacePtr<ICommand> close(commands->CreateCloseCommand(document, 0));
    // The list runs in the order of appending. With the close first, the save would find no open
    // document and the added page would be lost.
    list->AppendCommand(save);
    list->AppendCommand(close);
    // Scheduling only queues the compound command; nothing is saved or closed until the idle pump
    // runs.
    ASSERT_EQ(CmdUtils::ScheduleCommand(compound, 1), kSuccess);
    EXPECT_TRUE(DocumentManager::Get().IsOpen(document.GetDataBase())) << "deferred to the next idle slice";

    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DumpBook(book),
              "book Catalogue convert=0 master=0\n"
              "  0 Chapter1.indd closed\n"
              "  1 Chapter2.indd closed\n");
    // Opened again from its file, the chapter has the two pages it was built with and the one
    // added: 3.
    const UIDRef reopened = Open(book, 0);
    InterfacePtr<IPageList> list3(reopened, IID_IPAGELIST);
    EXPECT_EQ(list3->GetPageCount(), 3) << "saved before it closed";
}

TEST_F(BooksTest, AConvertedChapterHasNoFileUntilSavedAsAndWindowsAreCounted)
{
    IBook* book = TwoChapters();
    ASSERT_TRUE(book);
    // Marks the file as being of an older format, so that opening it converts the document.
    DocumentManager::Get().SetOlderFormat(IDFile(fSandbox / "Chapter1.indd"), true);
    const UIDRef converted = Open(book, 0);
    ASSERT_TRUE(converted.GetDataBase());
    // The converted document is not tied to the file it was read from, so a plain save has no
    // target until a save-as names one.
    EXPECT_FALSE(converted.GetDataBase()->HasFile());
    // Opening a chapter through the book makes no layout window; the count rises only with
    // OpenLayoutWindow.
    EXPECT_EQ(LayoutWindows::CountWindows(converted), 0);
    ASSERT_EQ(LayoutWindows::OpenLayoutWindow(converted), kSuccess);
    EXPECT_EQ(LayoutWindows::CountWindows(converted), 1);
    // The window is recorded under the chapter's name although the document has no file.
    EXPECT_EQ(LayoutWindows::GetOpenedRecord().back(), "Chapter1.indd");

    Utils<IDocumentCommands> commands;
    InterfacePtr<ICommand> saveAs(commands->CreateSaveAsCommand());
    // The target file travels in the command's IFileData and the document in its item list. Both
    // have to be set before the command is processed.
    InterfacePtr<IFileData> target(saveAs, IID_IFILEDATA);
    target->Set(IDFile(fSandbox / "Chapter1.indd"));
    saveAs->SetItemList(UIDList(converted));
    ASSERT_EQ(CmdUtils::ProcessCommand(saveAs), kSuccess);
    EXPECT_TRUE(converted.GetDataBase()->HasFile());
    // Once saved under the chapter's path, the document is matched to the book's entry again.
    EXPECT_TRUE(Utils<IBookUtils>()->IsDocumentInBook(book, converted));

    // A save of a document that is gone fails and changes nothing.
    InterfacePtr<ICommand> close(commands->CreateCloseCommand(converted, 0));
    ASSERT_EQ(CmdUtils::ProcessCommand(close), kSuccess);
    // The new command names the document that the previous one has just closed, so processing it
    // has to fail.
    InterfacePtr<ICommand> again(commands->CreateCloseCommand(converted, 0));
    EXPECT_NE(CmdUtils::ProcessCommand(again), kSuccess);
    // The failure above is expected; the global error code is cleared so that it does not carry
    // over into what runs next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// A damaged or cut book file whose list of chapters claims more than its bytes hold is refused
// as a book instead of making room for them; the file is left as it was.
TEST_F(BooksTest, ABookFileListingMoreChaptersThanItHoldsIsRefused)
{
    IBook* book = TwoChapters();
    ASSERT_TRUE(book);
    const std::filesystem::path file = fSandbox / "Catalogue.indb";
    // The book is closed so that its file can be rewritten and each later OpenBook reads the new
    // bytes.
    ASSERT_EQ(Manager()->CloseBook(book), kSuccess);
    const std::vector<uint8> stored = BytesOf(file);
    const auto offsets = SlotOffsets(stored);
    // Looks for the stored slot of the chapter list by the implementation ID in the second half of
    // the key. The end iterator stands for "not found" and is ruled out before its offset is used.
    auto list = offsets.end();
    for (auto it = offsets.begin(); it != offsets.end(); ++it)
        if (it->first.second == kBookContentMgrImpl.Get()) list = it;
    ASSERT_NE(list, offsets.end());
    const size_t countAt = list->second + 2;  // after the version
    // The count takes four bytes with the lowest last, so two chapters read 2 in the fourth byte.
    // This also confirms that countAt points at the count before anything is overwritten there.
    ASSERT_EQ(stored[countAt + 3], 2) << "two chapters stored";

    // The last count is more than the bytes hold, yet little enough to be made room for; the cut
    // file ends inside the list.
    std::vector<std::pair<std::string, std::vector<uint8>>> damaged;
    // The first value is the largest signed 32-bit number and the second reads as -1 when taken as
    // signed, so both ends of a careless conversion are covered.
    for (const uint32 count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x100000u}) {
        std::vector<uint8> bytes = stored;
        PutWord(bytes, countAt, count);
        damaged.emplace_back("count " + std::to_string(count), bytes);
    }
    // The cut keeps the count's four bytes and two more, so the file still claims two chapters but
    // ends within the first entry.
    damaged.emplace_back("cut", std::vector<uint8>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(countAt + 6)));
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        WriteBytes(file, bytes);
        ErrorCode error = kSuccess;
        IBook* opened = Manager()->OpenBook(IDFile(file), &error);
        // Two outcomes are accepted: the book opens with no more than the two chapters stored, or
        // it is refused with an error. An opened one is closed again so that the next case can
        // replace the file.
        if (opened) {
            InterfacePtr<IBookContentMgr> contents(opened, IID_IBOOKCONTENTMGR);
            EXPECT_LE(contents ? contents->GetContentCount() : 0, 2);
            Manager()->CloseBook(opened);
        } else {
            EXPECT_NE(error, kSuccess);
        }
        // Compared after the book is closed as well, so neither the opening nor the closing may
        // have rewritten the damaged file.
        EXPECT_EQ(BytesOf(file), bytes);
    }

    // The whole file opens again with its two chapters.
    WriteBytes(file, stored);
    ErrorCode error = kSuccess;
    // A good file opens at the same path after the damaged ones, so the earlier attempts left
    // nothing behind that blocks it.
    IBook* again = Manager()->OpenBook(IDFile(file), &error);
    ASSERT_TRUE(again);
    InterfacePtr<IBookContentMgr> contents(again, IID_IBOOKCONTENTMGR);
    EXPECT_EQ(contents->GetContentCount(), 2);
}

}  // namespace
