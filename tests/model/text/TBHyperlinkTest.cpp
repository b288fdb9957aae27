// Hyperlinks, page links and bookmarks from field content.

#include "TextProjectFixture.h"

#include "TBHyperlinkUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/PageCommandUtils.h"
#include "links/IBook.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentDumper.h"

#include <filesystem>

#include "commands/ErrorUtils.h"
#include "objectmodel/Utils.h"
#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkTable.h"
#include "text/IHyperlinkUtils.h"

namespace {

class TBHyperlinkTest : public TextProjectFixture {
protected:
    TBHyperlinkTest() : TextProjectFixture("hyperlinks") {}

    // "start-end url" per source of the story, in text order.
    std::string Links() const
    {
        const UIDList sources =
            Utils<IHyperlinkUtils>()->GetSourcesInRange(fStory->GetUIDRef(), 0, fStory->TotalLength());
        std::string out;
        for (int32 i = 0; i < sources.Length(); ++i) {
            InterfacePtr<IHyperlinkObject> source(DB(), sources[i], IID_IHYPERLINKOBJECT);
            out += (out.empty() ? "" : ", ") + std::to_string(source->GetStart()) + "-" +
                   std::to_string(source->GetEnd()) + " " + source->GetName().GetUTF8String();
        }
        return out;
    }
    bool16 Insert(int32 start, int32 length, const char* url)
    {
        return TBTextUtils::InsertHyperlink(fStory, start, length, PMString(url));
    }
};

TEST_F(TBHyperlinkTest, APageListLinksEachNumberToItsPage)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("see 3, 7-9 and 12", 9));
    EXPECT_TRUE(Insert(4, 6, "TBPAGE://3, 7-9"));
    EXPECT_EQ(Links(), "4-5 TBPAGE://3, 7-8 TBPAGE://7, 9-10 TBPAGE://9");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()) > 0, true);
    EXPECT_TRUE(Insert(0, 3, "TBPAGE://3, 7-9")) << "another length: one link";
    EXPECT_EQ(Links(), "0-3 TBPAGE://3, 7-9, 4-5 TBPAGE://3, 7-8 TBPAGE://7, 9-10 TBPAGE://9");
    EXPECT_FALSE(Insert(11, 3, "TBPAGE://3@x")) << "another document, and this one is in no book";
    const std::string dump = Dump();
    EXPECT_NE(dump.find("\"TBPAGE://7\" page uid"), std::string::npos) << dump;
}

TEST_F(TBHyperlinkTest, AFailingStepLeavesDocumentAndUndoHistoryAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("pages 1-12", 3));
    const std::string before = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    EXPECT_FALSE(Insert(0, 99, "https://example.org")) << "a range past the story, after the destination was made";
    EXPECT_FALSE(Insert(6, 0, "TBPAGE://1-12"));
    EXPECT_FALSE(Insert(0, 3, ""));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBHyperlinkTest, ALinkAgainOnTheSameTextChangesItsDestinationOrNothing)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("example"));
    ASSERT_TRUE(Insert(0, 7, "https://example.org"));
    const std::string once = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    EXPECT_TRUE(Insert(0, 7, "https://example.org")) << "the same destination: nothing to do";
    EXPECT_EQ(Dump(), once);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
    EXPECT_TRUE(Insert(0, 7, "https://example.com"));
    const std::string changed = Dump();
    EXPECT_NE(changed.find("\"https://example.org\" source"), std::string::npos) << "the hyperlink keeps its name";
    IDataBase* db = DB();
    InterfacePtr<IHyperlinkTable> table(db, db->GetRootUID(), IID_IHYPERLINKTABLE);
    ASSERT_EQ(table->Count(IHyperlinkTable::kHyperlinks), 1);
    InterfacePtr<IHyperlinkObject> link(db, table->GetNth(IHyperlinkTable::kHyperlinks, 0), IID_IHYPERLINKOBJECT);
    InterfacePtr<IHyperlinkObject> destination(db, link->GetDestinationUID(), IID_IHYPERLINKOBJECT);
    EXPECT_EQ(destination->GetURL().GetUTF8String(), "https://example.com");
}

TEST_F(TBHyperlinkTest, BookmarksNameATextAnchor)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("chapter"));
    int32 length = 7;
    EXPECT_TRUE(TBTextUtils::InsertHyperlink(fStory, 0, length, PMString("BOOKMARK:Start")));
    EXPECT_EQ(length, 7) << "the anchor takes no character here";
    EXPECT_NE(Dump().find("bookmark uid"), std::string::npos);
    const std::string once = Dump();
    EXPECT_FALSE(TBTextUtils::InsertHyperlink(fStory, 2, length, PMString("BOOKMARK:Start"))) << "the name is taken";
    EXPECT_EQ(Dump(), once);
}

TEST_F(TBHyperlinkTest, AComponentFillsThePatternWithTheRecordsFields)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Page"}, {{"A-7", "Nut & bolt", "4"}}));
    ITBRecord* record = Record(0);
    ITBField* name = record->GetFieldByName(PMString("Name"));
    PMString result;
    bool16 markup = kTrue;
    TBTextUtils::BuildHyperlinkComponent(record, nullptr, PMString("https://x/{sku}"), result, markup);
    EXPECT_EQ(result.GetUTF8String(), "https://x/{sku}");
    EXPECT_EQ(markup, kFalse);
    TBTextUtils::BuildHyperlinkComponent(record, name, PMString("https://x/{sku}?q={value}&p={PAGE}"), result, markup);
    EXPECT_EQ(result.GetUTF8String(), "https://x/A-7?q=Nut & bolt&p=4");
    EXPECT_EQ(markup, kFalse);
    TBTextUtils::BuildHyperlinkComponent(record, name, PMString("<a href=\"{SKU}\">"), result, markup);
    EXPECT_EQ(markup, kTrue);
}

}  // namespace

namespace {

// The story's document is the first chapter of a book; two more chapters are closed.
class TBChapterLinkTest : public TBHyperlinkTest {
protected:
    void MakeBook()
    {
        ASSERT_NO_FATAL_FAILURE(MakeStory("see page 3", 1));
        fBook = BookBuilder(fSandbox)
                    .Chapter("Chapter1.indd", fDocument, BookBuilder::kKeepOpen)
                    .Chapter("Chapter2.indd", DocumentBuilder().Pages(3).Build())
                    .Chapter("Chapter3.indd", DocumentBuilder().Pages(2).Build())
                    .Build("Book.indb");
        ASSERT_TRUE(fBook);
    }
    std::string ChapterDump(const char* name)
    {
        UIDRef document;
        EXPECT_EQ(DocumentManager::Get().OpenDocument(IDFile(fSandbox / name), &document), kSuccess);
        const std::string dump = DocumentDumper::Dump(document.GetDataBase());
        DocumentManager::Get().CloseDocument(document);
        return dump;
    }
    // This document's pages numbered from `first` on.
    void NumberPagesFrom(int32 first)
    {
        InterfacePtr<IPageList> pages(DB(), DB()->GetRootUID(), IID_IPAGELIST);
        ASSERT_TRUE(pages);
        SectionNumbering numbering;
        numbering.fStartNumber = first;
        UIDList firstPage(DB());
        firstPage.Append(pages->GetNthPageUID(0));
        InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(firstPage, numbering));
        ASSERT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
    }
    // The page string of the page a link's destination names, "" for no destination.
    static std::string PageStringOf(const UIDRef& destination)
    {
        InterfacePtr<IHyperlinkObject> object(destination, IID_IHYPERLINKOBJECT);
        if (!object) return "";
        IDataBase* db = destination.GetDataBase();
        InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
        PMString name;
        pages->GetPageString(object->GetPageUID(), &name);
        return name.GetUTF8String();
    }
    IBook* fBook = nullptr;
};

TEST_F(TBChapterLinkTest, APageOfANamedChapterOpensItMakesTheDestinationAndSavesItAfterTheSequence)
{
    ASSERT_NO_FATAL_FAILURE(MakeBook());
    for (const char* link : {"TBPAGE://3@Chapter2", "TBPAGE://3@Chapter2.indd"}) {
        EXPECT_TRUE(Insert(4, 6, link)) << link;
        EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 2) << "open until the next idle slice";
        IdlePump::RunUntilQuiet();
        EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1);
    }
    EXPECT_NE(ChapterDump("Chapter2.indd").find("\"TBPAGE://3\" page"), std::string::npos)
        << "made once in the chapter, and saved there";
    const std::string own = Dump();
    EXPECT_NE(own.find("\"TBPAGE://3@Chapter2\" external \"" + (fSandbox / "Chapter2.indd").string() +
                       "#TBPAGE://3\""),
              std::string::npos)
        << own;
}

TEST_F(TBChapterLinkTest, APageInNoChapterListsEveryClosedChapterAndClosesThemUnsaved)
{
    ASSERT_NO_FATAL_FAILURE(MakeBook());
    const auto before = std::filesystem::last_write_time(fSandbox / "Chapter2.indd");
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    K2Vector<IDFileUIDRefPair> opened;
    EXPECT_EQ(TBHyperlinkUtils::CreateHyperlinkDestination(document, PMString("TBPAGE://9"), opened, nullptr),
              UIDRef::gNull);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 3) << "nothing scheduled yet";

    TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(opened);
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1);
    EXPECT_EQ(std::filesystem::last_write_time(fSandbox / "Chapter2.indd"), before) << "given no destination: unsaved";

    // A page the second chapter has: that chapter alone is opened, and given the destination.
    opened.clear();
    const UIDRef found =
        TBHyperlinkUtils::CreateHyperlinkDestination(document, PMString("TBPAGE://2"), opened, nullptr);
    EXPECT_NE(found, UIDRef::gNull);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].fGivenDestination);
    TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(opened);
    IdlePump::RunUntilQuiet();
}

// This document's three pages are numbered 5 to 7: "3" names the third page of the second
// chapter, and a page string that the named chapter lacks resolves to nothing.
TEST_F(TBChapterLinkTest, APageIsFoundByItsPageStringNeverByItsPosition)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("see page 3", 3));
    ASSERT_NO_FATAL_FAILURE(NumberPagesFrom(5));
    fBook = BookBuilder(fSandbox)
                .Chapter("Chapter1.indd", fDocument, BookBuilder::kKeepOpen)
                .Chapter("Chapter2.indd", DocumentBuilder().Pages(3).Build())
                .Chapter("Chapter3.indd", DocumentBuilder().Pages(2).Build())
                .Build("Book.indb");
    ASSERT_TRUE(fBook);
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    const std::string own = document->GetName().GetUTF8String();
    const struct {
        std::string fLink;
        IDataBase* fIn;  // null: in a chapter other than this document
        const char* fPage;
    } cases[] = {
        {"TBPAGE://7", DB(), "7"},
        {"TBPAGE://6@" + own, DB(), "6"},
        {"TBPAGE://3@" + own, nullptr, ""},
        {"TBPAGE://3@Chapter3", nullptr, ""},
        {"TBPAGE://9@Chapter2", nullptr, ""},
        {"TBPAGE://3", nullptr, "3"},
    };
    for (const auto& c : cases) {
        K2Vector<IDFileUIDRefPair> opened;
        const std::string before = Dump();
        const UIDRef found =
            TBHyperlinkUtils::CreateHyperlinkDestination(document, PMString(c.fLink.c_str()), opened, nullptr);
        EXPECT_EQ(PageStringOf(found), c.fPage) << c.fLink;
        if (*c.fPage == 0) {
            EXPECT_EQ(found, UIDRef::gNull) << c.fLink;
            EXPECT_EQ(Dump(), before) << c.fLink << ": nothing made in this document";
        } else {
            EXPECT_EQ(found.GetDataBase() == DB(), c.fIn == DB()) << c.fLink;
        }
        TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(opened);
        IdlePump::RunUntilQuiet();
    }
}

}  // namespace
