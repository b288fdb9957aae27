// Book-wide runs: the driver's choice, opening, saving and closing of chapters, page numbers
// collected over a whole book, and the rule synchronisation's master.

#include "../LocalHTTPServer.h"
#include "../text/MarkerData.h"
#include "../text/TextProjectFixture.h"

#include "ITBBookUtils.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRuleSetFacade.h"
#include "ITBPreferences.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "TBBookWideRuns.h"
#include "TBError.h"
#include "TBIterateBookContent.h"
#include "TBPreferences.h"
#include "TBProject.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/LayoutWindows.h"
#include "layout/PageCommandUtils.h"
#include "links/IBook.h"
#include "links/IBookContentMgr.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IStoryList.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

namespace {

// Runs book-wide operations over chapters built on disk and checks which chapters are opened,
// saved, closed or left open, what the user is told, and what reaches the records. Small
// subclasses of the driver record the chapters they get or make a save fail; other tests go
// through the tag toolbox. Saves and closes wait for idle time unless a run is told to process at
// once, so tests pump idle time before they look at files or at the number of open documents. File
// write times show whether a chapter was saved.
std::string NameOf(const UIDRef& document)
{
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    return doc ? doc->GetName().GetUTF8String() : std::string();
}

// Records the chapters it is given; adds a page to, and asks to save, the ones named.
class RecordingRun : public TBIterateBookContent {
public:
    // The indices are handed to the base, which visits them in the order given; an empty list
    // stands for the whole book. The set holds file names, not indices.
    RecordingRun(IBook* book, const K2Vector<int32>& indices, std::set<std::string> changed)
        : TBIterateBookContent(book, indices), fChanged(std::move(changed))
    {
    }
    // The return value tells the driver whether the chapter changed: for a chapter the run opened
    // itself, kTrue leads to a save before the close and kFalse to a close without one. The name
    // is noted first, so chapters that are only looked at are recorded too.
    bool16 ProcessDocument(const UIDRef& document) override
    {
        fSeen.push_back(NameOf(document));
        if (!fChanged.count(fSeen.back())) return kFalse;
        // One more page is a change that can be read back from the file: a chapter built with one
        // page has two only if it was saved.
        InterfacePtr<ICommand> page(PageCommandUtils::CreateNewSpreadCmd(document, 1));
        CmdUtils::ProcessCommand(page);
        return kTrue;
    }
    std::vector<std::string> fSeen;
    std::set<std::string> fChanged;
};

// The same, each opened chapter saved or closed before the next one opens.
class ImmediateRun : public RecordingRun {
public:
    using RecordingRun::RecordingRun;
    // Sets a flag of the driver, so it has to come before Process to count for that run.
    void ProcessNowAndThen() { fProcessImmediately = kTrue; }
};

// One data source, Catalogue, with two records, and chapters whose pages carry fields of it. The
// helpers address records by index: 0 is K1, 1 is K2.
class TBBookRunsTest : public TextProjectFixture {
protected:
    TBBookRunsTest() : TextProjectFixture("bookruns") {}

    void HostStarted() override
    {
        // The first idle slice closes the data sources no view shows, as after a launch: it
        // runs before the test's own opens, so that book runs may idle between steps.
        IdlePump::RunUntilQuiet();
        // The rows give key, Name and Pages; X and Y get no value. Pages starts as "old", which is
        // the text K1's field shows once Name is replaced by Pages.
        MakeProject({"Name", "Pages", "X", "Y"}, {{"K1", "Lamp", "old"}, {"K2", "Desk", "old"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        // These two settings are static and outlive the test, so their values are kept here and
        // put back in TearDown.
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
    }
    void TearDown() override
    {
        TBPreferences::fIsTagging = fTagging;
        TBPreferences::fIsTracking = fTracking;
        TextProjectFixture::TearDown();
    }

    // A chapter of `pages` pages, each with a frame of its own story, numbered from `first`;
    // K<record+1>'s Name placed on the pages listed.
    UIDRef Chapter(int32 pages, int32 first, std::initializer_list<std::pair<int32, int32>> placed = {})
    {
        DocumentBuilder builder;
        builder.Pages(pages);
        // The frame's left edge is at 36 and its top at 72, the numbers the page position test
        // expects back. A field placed at 0 comes before "ab".
        for (int32 page = 0; page < pages; ++page) builder.TextFrame(page, PMRect(36, 72, 336, 372), "ab");
        const UIDRef document = builder.Build();
        // Numbering starts at 1 anyway, so a section is made only for another start. It begins on
        // the first page: with two pages and a start of 6, the pages are 6 and 7.
        if (first != 1) {
            InterfacePtr<IPageList> list(document, IID_IPAGELIST);
            InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(
                UIDList(UIDRef(document.GetDataBase(), list->GetNthPageUID(0))), SectionNumbering{PMString(), first}));
            EXPECT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
        }
        // Each pair is page index and record index, both from zero: {1, 0} puts K1's Name on the
        // second page.
        for (const auto& [page, record] : placed) {
            InterfacePtr<ITextModel> story(builder.GetStory(page), IID_ITEXTMODEL);
            InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
                story, 0, fProject.get(), Record(record), Record(record)->GetFieldByName(PMString("Name")),
                ITBPlaceFieldCmdData::kPlacedFlagNone));
            EXPECT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        }
        return document;
    }
    std::string Pages(int32 record) const
    {
        return Record(record)->GetFieldByName(PMString("Pages"))->GetContent().GetUTF8String();
    }
    // Leaves the chapter open, so a caller that goes on to count open documents has to close it. A
    // chapter that gives no page list comes out as -1.
    int32 CountPages(IBook* book, int32 chapter) const
    {
        InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
        UIDRef document;
        Utils<ITBBookUtils>()->OpenAndConvertBookDocument(book, contents->GetNthContent(chapter), document);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        return pages ? pages->GetPageCount() : -1;
    }

    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};

// Chapter 1 is open before the run, chapters 2 and 3 are not, and only 3 and 1 are chosen, in that
// order. The driver may save and close only what it opened itself, so chapter 1 keeps its change
// unsaved in memory.
TEST_F(TBBookRunsTest, TheDriverProcessesTheChosenChaptersInOrderAndSavesOnlyWhatItOpenedAndChanged)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1), BookBuilder::kKeepOpen)
                      .Chapter("Chapter2.indd", Chapter(1, 1))
                      .Chapter("Chapter3.indd", Chapter(1, 1))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    RecordingRun run(book, K2Vector<int32>{2, 0}, {"Chapter1.indd", "Chapter3.indd"});
    run.Process();
    EXPECT_EQ(run.fSeen, (std::vector<std::string>{"Chapter3.indd", "Chapter1.indd"}));
    EXPECT_EQ(DumpBook(book),
              "book Book convert=0 master=0\n"
              "  0 Chapter1.indd open windows=0 modified pages=1,2\n"
              "  1 Chapter2.indd closed\n"
              "  2 Chapter3.indd open windows=0 modified pages=1,2\n")
        << "the save and close waits for the next idle slice";

    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DumpBook(book),
              "book Book convert=0 master=0\n"
              "  0 Chapter1.indd open windows=0 modified pages=1,2\n"
              "  1 Chapter2.indd closed\n"
              "  2 Chapter3.indd closed\n");
    // The chapter is opened again from its file, so two pages mean that the added page was saved.
    EXPECT_EQ(CountPages(book, 2), 2) << "saved before it closed";
    // The count above left a second document open; without this close the count of 1 below would
    // not hold.
    DocumentManager::Get().CloseDocument(DocumentManager::Get().GetFrontDocument());

    ImmediateRun now(book, K2Vector<int32>{1, 2}, {"Chapter2.indd"});
    now.ProcessNowAndThen();
    now.Process();
    // The one document left was open before this run; no idle time has been pumped since the run,
    // so its own chapters were closed by the run itself.
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1) << "nothing waits for the idle slice";
    EXPECT_EQ(CountPages(book, 1), 2);
}

// Two ways to fail are covered, a file that is gone and one whose content is no document. Both end
// up in one alert, in book order, and the first failure does not keep the run from trying the next
// chapter.
TEST_F(TBBookRunsTest, AChapterThatCannotBeOpenedIsSkippedAndTheRunGoesOn)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1))
                      .Chapter("Chapter2.indd", Chapter(1, 1))
                      .Chapter("Chapter3.indd", Chapter(1, 1))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    std::filesystem::remove(fSandbox / "Chapter2.indd");
    std::ofstream(fSandbox / "Chapter3.indd", std::ios::trunc) << "not a document";
    HeadlessUser::Get().ClearRecord();
    RecordingRun run(book, K2Vector<int32>{}, {});
    run.Process();
    EXPECT_EQ(run.fSeen, (std::vector<std::string>{"Chapter1.indd"}));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << "one alert for the run";
    EXPECT_EQ(alerts[0].fText.GetUTF8String(),
              "These chapters could not be opened and were left as they are: Chapter2.indd, Chapter3.indd.");
}

// Puts a folder where a chapter's file was, once the run has changed the chapter: its save
// then fails as a full or read-only disk would make it fail.
class BreakingRun : public ImmediateRun {
public:
    BreakingRun(IBook* book, std::filesystem::path broken, std::set<std::string> changed)
        : ImmediateRun(book, K2Vector<int32>{}, std::move(changed)), fBroken(std::move(broken))
    {
    }
    bool16 ProcessDocument(const UIDRef& document) override
    {
        // The page is added first, while the file is still whole; the returned value is passed on
        // unaltered, so the driver goes on to try the save that fails.
        const bool16 changed = ImmediateRun::ProcessDocument(document);
        if (NameOf(document) == fBroken.filename().string()) {
            std::filesystem::remove(fBroken);
            // The folder is given one of its own, since a folder that is not empty cannot be
            // cleared away by a plain remove or replaced by a file.
            std::filesystem::create_directories(fBroken / "inside");
        }
        return changed;
    }

private:
    std::filesystem::path fBroken;
};

// A chapter whose save fails stays open with its changes, in a window, and is named; the
// chapters saved beside it keep their results. The same whether the saves wait for idle
// time or not.
TEST_F(TBBookRunsTest, AChapterThatCannotBeSavedStaysOpenInAWindowAndIsNamed)
{
    for (const bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "at once" : "at idle time");
        // Each round has its own folder, because the first leaves a directory standing where its
        // Chapter2.indd was.
        const std::filesystem::path folder = fSandbox / (immediately ? "now" : "idle");
        std::filesystem::create_directories(folder);
        IBook* book = BookBuilder(folder)
                          .Chapter("Chapter1.indd", Chapter(1, 1))
                          .Chapter("Chapter2.indd", Chapter(1, 1))
                          .Chapter("Chapter3.indd", Chapter(1, 1))
                          .Build("Book.indb");
        ASSERT_TRUE(book);
        HeadlessUser::Get().ClearRecord();
        // Chapter 1 is unchanged, chapter 2 fails to save, and chapter 3 comes after the failure,
        // so its saved page shows that the remaining chapters are still dealt with.
        BreakingRun run(book, folder / "Chapter2.indd", {"Chapter2.indd", "Chapter3.indd"});
        if (immediately) run.ProcessNowAndThen();
        run.Process();
        IdlePump::RunUntilQuiet();
        // windows=1 sets the failed chapter apart from the windows=0 a run opens its chapters
        // with: the user gets to see the document that needs saving.
        EXPECT_EQ(DumpBook(book),
                  "book Book convert=0 master=0\n"
                  "  0 Chapter1.indd closed\n"
                  "  1 Chapter2.indd open windows=1 modified pages=1,2\n"
                  "  2 Chapter3.indd closed\n");
        EXPECT_EQ(CountPages(book, 2), 2) << "saved";
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].fText.GetUTF8String(),
                  "These chapters could not be saved and stay open, with their changes, for you to save: "
                  "Chapter2.indd.");
        // The failed chapter and the one opened by CountPages are still open here, and the next
        // round must not find them in memory.
        DocumentManager::Get().Reset();
    }
}

// A chapter that cannot be opened leaves its records' page numbers as they were, and the
// run says which chapter it was; the records of the other chapters get their new pages.
// Limited to a selection too, whose records the run would otherwise empty first.
TEST_F(TBBookRunsTest, PageNumbersOfAChapterThatCannotBeOpenedAreKept)
{
    // K1 stands on the second page of a chapter that starts at 1, so on page 2; K2 on the second
    // page of one that starts at 6, so on page 7.
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(2, 1, {{1, 0}}))
                      .Chapter("Chapter2.indd", Chapter(2, 6, {{1, 1}}))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    const K2Vector<PMString> names{PMString("Catalogue")};
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    // Covers the second record only, the one whose chapter will fail to open.
    InterfacePtr<ITBProductGroupWrapper> desk(
        factory->QueryWrapperForRecordAndField(Record(1), Record(1)->GetFieldByName(PMString("Pages"))));
    ASSERT_TRUE(desk);
    Utils<ITBTagUtils> tags;
    const auto byNames = [&] {
        tags->UpdatePageNumbersFromBook(kFalse, kFalse, UIDRef::gNull, book, K2Vector<int32>(), names,
                                        PMString("Pages"), ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag,
                                        PMString());
    };
    const auto bySelection = [&] {
        tags->UpdatePageNumbersFromBook(kFalse, kFalse, UIDRef::gNull, book, K2Vector<int32>(), desk.get(),
                                        PMString("Pages"), ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag,
                                        PMString());
    };
    byNames();
    ASSERT_EQ(Pages(0), "2");
    ASSERT_EQ(Pages(1), "7");

    std::ofstream(fSandbox / "Chapter2.indd", std::ios::trunc) << "damaged";
    // fFirst is what K1's Pages must read afterwards: by names K1 is covered and goes back to "2",
    // while the selection holds only K2, so K1 is not touched and stays "stale".
    const struct {
        const char* fName;
        std::function<void()> fRun;
        const char* fFirst;
    } runs[] = {{"by names", byNames, "2"}, {"the selection of the second record", bySelection, "stale"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.fName);
        // Set again before each run, since K1 already reads "2" from an earlier run and a
        // recomputation could not be told from no run at all.
        Record(0)
            ->GetFieldByName(PMString("Pages"))
            ->SetContent(PMString("stale"), ITBField::kContentSourceRelatedFields, Record(0));
        HeadlessUser::Get().ClearRecord();
        run.fRun();
        EXPECT_EQ(Pages(0), run.fFirst) << "recomputed from the chapter that opened, where the run covers it";
        EXPECT_EQ(Pages(1), "7") << "kept: it may stand in the chapter that did not open";
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].fText.GetUTF8String(),
                  "These chapters could not be opened and were left as they are: Chapter2.indd. Records placed in "
                  "no other chapter keep the page numbers they had.");
    }
}

// Records where it would import from instead of importing.
class RecordingSync : public TBSynchronizeFormattingRulesInBook {
public:
    using TBSynchronizeFormattingRulesInBook::TBSynchronizeFormattingRulesInBook;
    std::vector<std::string> fImported;

protected:
    // Stands in for the import and reports success, so the run's choices can be followed without
    // any rules. An entry reads "target<master"; the target's document is found through the root
    // of its database.
    ErrorCode ImportFromMaster(ITBFormattingRuleSetMgr* target) override
    {
        fImported.push_back(NameOf(UIDRef(::GetDataBase(target), ::GetDataBase(target)->GetRootUID())) + "<" +
                            NameOf(fMasterDocument));
        return kSuccess;
    }
};

TEST_F(TBBookRunsTest, RuleSyncSkipsTheMasterClosesItUnsavedAndStopsWithoutIt)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1))
                      .Chapter("Chapter2.indd", Chapter(1, 1))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    book->SetMasterDocument(contents->GetNthContent(1));
    const auto master = std::filesystem::last_write_time(fSandbox / "Chapter2.indd");
    {
        RecordingSync run(book);
        run.Process();
        // The master is the source and is left out as a target, so a book of two chapters gives
        // one entry.
        EXPECT_EQ(run.fImported, (std::vector<std::string>{"Chapter1.indd<Chapter2.indd"}));
    }
    // The master was opened by the run as well, so after idle time no document may be left, and
    // the master's file must keep its old write time.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(fSandbox / "Chapter2.indd"), master) << "the master closed unsaved";

    // Through the tag toolbox the rules model's own import runs: a master without rules has
    // nothing to replace, so nobody is asked and every chapter closes again.
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->SynchronizeFormattingRules(book);
    IdlePump::RunUntilQuiet();
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);

    // With its file gone the master cannot be opened. The run must end before it touches a
    // chapter: no import, one alert and no other event, no document open.
    std::filesystem::remove(fSandbox / "Chapter2.indd");
    HeadlessUser::Get().ClearRecord();
    RecordingSync run(book);
    run.Process();
    EXPECT_TRUE(run.fImported.empty());
    ASSERT_EQ(HeadlessUser::Get().GetRecord().size(), 1u);
    EXPECT_EQ(HeadlessUser::Get().GetRecord()[0].fKind, UserEventKind::kAlert);
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0) << "no chapter was opened";
}

TEST_F(TBBookRunsTest, UpdateBookUpdatesTheChangedChapterSavesItAndClosesAnUnchangedOneUnsaved)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(1, 1, {{0, 1}}))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    const auto unchanged = std::filesystem::last_write_time(fSandbox / "Chapter2.indd");
    // Only the record changes; chapter 1 still shows "Lamp" and is out of date, while chapter 2
    // agrees with its record and has nothing to update.
    Record(0)->GetFieldByName(PMString("Name"))->SetContent(PMString("Lantern"), ITBField::kContentSourceRelatedFields,
                                                            Record(0));
    // A text the call has to overwrite; if it were still there afterwards, the message was not
    // written.
    PMString message("stale");
    Utils<ITBTagUtils>()->UpdateBook(book, K2Vector<int32>(), message);
    EXPECT_EQ(message.GetUTF8String(), "1 field was updated in the book.");
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(fSandbox / "Chapter2.indd"), unchanged);

    UIDRef chapter;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(IDFile(fSandbox / "Chapter1.indd"), &chapter), kSuccess);
    EXPECT_NE(DocumentDumper::Dump(chapter.GetDataBase()).find("Lantern"), std::string::npos) << "saved updated";

    DocumentManager::Get().CloseDocument(chapter);

    message = PMString("stale");
    Utils<ITBTagUtils>()->UpdateBook(nullptr, K2Vector<int32>(), message);
    EXPECT_TRUE(message.empty()) << "no book: an empty message";

    // The panel's selection limits the update to its records.
    Record(0)->GetFieldByName(PMString("Name"))->SetContent(PMString("Lamp"), ITBField::kContentSourceRelatedFields,
                                                            Record(0));
    // Both chapters are out of date now: chapter 1 shows "Lantern" against "Lamp", chapter 2
    // "Desk" against "Bureau". Only K2 is in the selection, so the message must speak of one
    // field, not two.
    Record(1)->GetFieldByName(PMString("Name"))->SetContent(PMString("Bureau"), ITBField::kContentSourceRelatedFields,
                                                            Record(1));
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> desk(
        factory->QueryWrapperForRecordAndField(Record(1), Record(1)->GetFieldByName(PMString("Name"))));
    Utils<ITBTagUtils>()->UpdateBookPanelSelection(desk, book, K2Vector<int32>(), message);
    EXPECT_EQ(message.GetUTF8String(), "1 field was updated in the book.");
    IdlePump::RunUntilQuiet();
}

// A chapter whose story names a rule set the chapter does not hold: only an update of the
// whole book, on the book's own choice, goes to the rule set (and finds it missing); the
// panel selection's never does.
TEST_F(TBBookRunsTest, OnlyTheWholeBookUpdateOnTheBooksChoiceUpdatesRuleSets)
{
    const UIDRef chapter = Chapter(1, 1, {{0, 0}});
    {
        PMString error;
        InterfacePtr<ITBFormattingRuleSetMgr> sets(chapter, IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(sets);
        // The chapter does hold a rule set, but not the one its story names, so an update that
        // goes to the rule set can be told by what the message says about it.
        ASSERT_EQ(sets->AddRuleSet(WideString("Shelf"), K2Vector<WideString>(), error), kSuccess)
            << error.GetUTF8String();
        InterfacePtr<IStoryList> stories(chapter, IID_ISTORYLIST);
        InterfacePtr<ITBRuleSetFacade> ruleSet(stories->GetNthUserAccessibleStoryUID(0), IID_ITBRULESETFACADE);
        ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString("Gone")), kSuccess);
    }
    IBook* book = BookBuilder(fSandbox).Chapter("Chapter1.indd", chapter).Build("Book.indb");
    ASSERT_TRUE(book);
    // The book's choice is a number stored on the book itself; 1 turns the rule set update on, 0
    // off.
    InterfacePtr<IIntData> option(book, IID_ITBBOOKUPDATERULESETS);
    ASSERT_TRUE(option);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> lamp(
        factory->QueryWrapperForRecordAndField(Record(0), Record(0)->GetFieldByName(PMString("Name"))));
    ASSERT_TRUE(lamp);

    struct Case {
        int32 fOption;
        bool fPanelSelection;
        bool fRuleSetsUpdated;
    };
    // The placed text starts as "Lamp". Each name differs from the one before, so every round
    // finds exactly one field out of date; a repeated name would leave nothing to update.
    const char* const names[] = {"Lantern", "Lamp", "Lantern"};
    int32 at = 0;
    for (const Case& c : {Case{1, true, false}, Case{0, false, false}, Case{1, false, true}}) {
        option->Set(c.fOption);
        Record(0)->GetFieldByName(PMString("Name"))->SetContent(PMString(names[at++]),
                                                                ITBField::kContentSourceRelatedFields, Record(0));
        PMString message;
        if (c.fPanelSelection)
            Utils<ITBTagUtils>()->UpdateBookPanelSelection(lamp, book, K2Vector<int32>(), message);
        else
            Utils<ITBTagUtils>()->UpdateBook(book, K2Vector<int32>(), message);
        IdlePump::RunUntilQuiet();
        const std::string text = message.GetUTF8String();
        // rfind from position 0 matches at the start only, so text about the rule set may follow
        // but not come first.
        EXPECT_EQ(text.rfind("1 field was updated in the book.", 0), 0u) << text;
        EXPECT_EQ(text.find("rule set") != std::string::npos, c.fRuleSetsUpdated)
            << c.fOption << " " << c.fPanelSelection << ": " << text;
    }
}

TEST_F(TBBookRunsTest, ThePanelRefreshForABookWritesEveryChaptersEditedValuesBack)
{
    // A chapter whose text shows `shown` for record `key`'s Name, as if the user edited it.
    const auto edited = [](const char* key, const char* shown) {
        const std::u16string value = WideString(shown).Units();
        // U+FEFF is the character a marker sits on. For "Lantern", seven units long, the start
        // marker is at 0, the value at 1 to 7 and the end marker at 8.
        std::u16string text = u"\uFEFF" + value + u"\uFEFF";
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 72, 336, 372), WideString(text));
        builder.Run(0, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Name"), PMString(key),
                                          PMString("Catalogue"))});
        builder.Run(static_cast<int32>(value.size()) + 1, 1,
                    {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Name"), PMString(key),
                                    PMString("Catalogue"))});
        return builder.Build();
    };
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", edited("K1", "Lantern"))
                      .Chapter("Chapter2.indd", edited("K2", "Table"))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    // The flow is from text to record here, the reverse of an update: the records hold "Lamp" and
    // "Desk" until the refresh has read the chapters.
    Utils<ITBTagUtils>()->UpdatePanelForBook(book, K2Vector<int32>(), UIDRef(), K2Vector<PMString>{PMString("Catalogue")});
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(Record(0)->GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(), "Lantern");
    EXPECT_EQ(Record(1)->GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(), "Table");
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
}

TEST_F(TBBookRunsTest, RemovingMarkersFromABookSavesTheChaptersItChangedAndReportsOnceForTheBook)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(1, 1, {{0, 1}}))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    const auto untouched = std::filesystem::last_write_time(fSandbox / "Chapter2.indd");
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    // The selection is K1's Name, which stands in chapter 1 only, so chapter 2 has nothing to lose
    // and is closed without a save.
    InterfacePtr<ITBProductGroupWrapper> lamp(
        factory->QueryWrapperForRecordAndField(Record(0), Record(0)->GetFieldByName(PMString("Name"))));
    ASSERT_TRUE(lamp);
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->RemoveFieldMarkersForBook(book, K2Vector<int32>(), lamp);
    IdlePump::RunUntilQuiet();
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "One field marker was removed from the book.");
    EXPECT_EQ(std::filesystem::last_write_time(fSandbox / "Chapter2.indd"), untouched) << "unchanged: closed unsaved";
    // Reads the saved file and not what the run had in memory. <FEFF> is how the dump writes the
    // marker character, so it is absent once the last marker is gone.
    const auto shown = [&](const char* chapter) {
        UIDRef document;
        EXPECT_EQ(DocumentManager::Get().OpenDocument(IDFile(fSandbox / chapter), &document), kSuccess);
        const std::string dump = DocumentDumper::Dump(document.GetDataBase());
        DocumentManager::Get().CloseDocument(document);
        return dump.find("<FEFF>") != std::string::npos;
    };
    EXPECT_FALSE(shown("Chapter1.indd"));
    EXPECT_TRUE(shown("Chapter2.indd"));
}

// Each chapter's fields are replaced in its stories and the chapter saved; the text sums up
// the whole book. A chapter open before the run is replaced in place, in one undo step.
TEST_F(TBBookRunsTest, ReplacingFieldsInABookRepointsEveryChaptersFieldsAndCountsThemOnce)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(1, 1, {{0, 1}}))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    // K1's Pages is still "old" and K2's becomes "7", so the text tells which record each replaced
    // field took its value from.
    Record(1)->GetFieldByName(PMString("Pages"))->SetContent(PMString("7"), ITBField::kContentSourceRelatedFields,
                                                             Record(1));
    PMString info("stale");
    // The first list names the fields to find, the second what takes their place: Name becomes
    // Pages. The empty index list takes in every chapter.
    Utils<ITBTagUtils>()->ReplaceFieldsForBook(book, fProject.get(), K2Vector<PMString>{PMString("Name")},
                                               K2Vector<PMString>{PMString("Pages")}, K2Vector<int32>(), info);
    EXPECT_EQ(info.GetUTF8String(), "2 fields were replaced in the document.");
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    const auto dump = [&](const char* chapter) {
        UIDRef document;
        EXPECT_EQ(DocumentManager::Get().OpenDocument(IDFile(fSandbox / chapter), &document), kSuccess);
        const std::string dumped = DocumentDumper::Dump(document.GetDataBase());
        DocumentManager::Get().CloseDocument(document);
        return dumped;
    };
    const std::string first = dump("Chapter1.indd");
    // The new value stands between the markers and the frame's own "ab" after them is untouched.
    // The marker itself has to name Pages too, not only show its value.
    EXPECT_NE(first.find("text \"<FEFF>old<FEFF>ab"), std::string::npos) << first;
    EXPECT_NE(first.find("key \"K1\" field \"Pages\""), std::string::npos) << first;
    const std::string second = dump("Chapter2.indd");
    EXPECT_NE(second.find("text \"<FEFF>7<FEFF>ab"), std::string::npos) << second;

    const auto untouched = std::filesystem::last_write_time(fSandbox / "Chapter1.indd");
    UIDRef open;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(IDFile(fSandbox / "Chapter2.indd"), &open), kSuccess);
    Utils<ITBTagUtils>()->ReplaceFieldsForBook(book, fProject.get(), K2Vector<PMString>{PMString("Pages")},
                                               K2Vector<PMString>{PMString("Name")}, K2Vector<int32>{1}, info);
    EXPECT_EQ(info.GetUTF8String(), "One field was replaced in the document.");
    IdlePump::RunUntilQuiet();
    EXPECT_NE(DocumentDumper::Dump(open.GetDataBase()).find("text \"<FEFF>Desk<FEFF>ab"), std::string::npos);
    EXPECT_EQ(CmdUtils::GetUndoStepName(open.GetDataBase()), PMString("0x53500kTBSearchReplaceDialogTitleText"));
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1) << "an open chapter stays open";
    DocumentManager::Get().CloseDocument(open);
    EXPECT_EQ(std::filesystem::last_write_time(fSandbox / "Chapter1.indd"), untouched) << "not chosen";
}

// The book's space report: each chapter's report is written and posted in turn, with its own
// start page, and no chapter is left open or saved.
TEST_F(TBBookRunsTest, TheBooksSpaceReportIsPostedOncePerChapterAndLeavesNoChapterOpen)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/space", "thanks"}});
    const std::filesystem::path workspace = fSandbox / "workspace";
    const std::filesystem::path reports = workspace / "Tabrova Zodi Reports";
    std::filesystem::create_directories(reports);
    // The destination of the reports is read from this file in the reports folder, so it has to
    // exist before the run; here it points to the local server.
    std::ofstream(reports / "Space Usage Preferences.xml")
        << "<spaceusagereport><destination url=\"" << server.URL("/space") << "\"/></spaceusagereport>";
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(2, 5))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    const auto before = std::filesystem::last_write_time(fSandbox / "Chapter1.indd");
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->SpaceUsageReportForBook(book);
    IdlePump::RunUntilQuiet();

    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << HeadlessUser::Get().Dump();
    const auto requests = server.Requests();
    // One request for each chapter, in book order. Chapter 2 was built with first page 5, so its
    // start page is 5 and not 2, the number it would have if it simply followed chapter 1.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_NE(requests[0].fBody.find("Chapter1.indd\" numberofpages = \"1\" startpage = \"1\""), std::string::npos)
        << requests[0].fBody;
    EXPECT_NE(requests[0].fBody.find("<field name = \"Name\"/>"), std::string::npos) << requests[0].fBody;
    EXPECT_NE(requests[1].fBody.find("Chapter2.indd\" numberofpages = \"2\" startpage = \"5\""), std::string::npos)
        << requests[1].fBody;
    // The file is overwritten for each chapter, so what is left is the report posted last. Binary
    // mode keeps line ends as they are for the exact comparison.
    std::ifstream last(reports / "Space Usage Report.xml", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>()),
              requests[1].fBody);
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(fSandbox / "Chapter1.indd"), before);
}

TEST_F(TBBookRunsTest, AnAdoptRunSavesEveryChapterItOpenedChangedOrNot)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(1, 1))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    const auto before = std::filesystem::last_write_time(fSandbox / "Chapter2.indd");
    Utils<ITBTagUtils>()->AdoptForBook(book, K2Vector<int32>(), fProject.get(), kFalse, kFalse);
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
    // Unlike an update, an adopt run saves chapter 2 although no field was placed in it: its write
    // time must differ.
    EXPECT_NE(std::filesystem::last_write_time(fSandbox / "Chapter2.indd"), before);
}

TEST_F(TBBookRunsTest, PagePositionsAreMeasuredInEachChapter)
{
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(1, 1, {{0, 1}}))
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    // Both frames sit at 36, 72 on the first page of their chapter; measured from the page origin,
    // each record gets the same pair, whatever chapter comes before.
    Utils<ITBTagUtils>()->UpdatePagePositionsForBook(
        book, K2Vector<int32>(), UIDRef::gNull, K2Vector<PMString>{PMString("Catalogue")}, PMString("X"), PMString("Y"),
        PMString(), PMString(), ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag, PMString(),
        ITBTagUtils::kPageOrigin);
    IdlePump::RunUntilQuiet();
    for (int32 record : {0, 1}) {
        EXPECT_EQ(Record(record)->GetFieldByName(PMString("X"))->GetContent().GetUTF8String(), "36 pt");
        EXPECT_EQ(Record(record)->GetFieldByName(PMString("Y"))->GetContent().GetUTF8String(), "72 pt");
    }
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
}

TEST_F(TBBookRunsTest, TheBookReportNamesEachEntrysChapterAndIsWellFormedXML)
{
    const std::filesystem::path workspace = fSandbox / "Workspace";
    std::filesystem::create_directories(workspace);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    // The report takes its name from the book file, Catalogue.indb giving Catalogue.xml. K2 stands
    // on the second page of a chapter that starts at 1, so its entry must say page 2.
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter(1, 1, {{0, 0}}))
                      .Chapter("Chapter2.indd", Chapter(2, 1, {{1, 1}}))
                      .Build("Catalogue.indb");
    ASSERT_TRUE(book);
    // Shown only where the host is not the server edition, as the headless host is at first.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->ReportForBook(book);
    IdlePump::RunUntilQuiet();

    const std::filesystem::path report = workspace / "Tabrova Zodi Reports" / "Catalogue.xml";
    ASSERT_TRUE(std::filesystem::exists(report));
    // xmllint must be on the machine; with --noout it prints no document, and it exits with 0 only
    // if the XML is well formed.
    EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "'").c_str()), 0);
    // Through the stylesheet the report names itself, as the browser shows it.
    ASSERT_TRUE(std::filesystem::exists(workspace / "Tabrova Zodi Reports" / "xslt.xml"));
    const std::filesystem::path page = fSandbox / "report.html";
    // No stylesheet is given, so xsltproc takes the one the report refers to in its own processing
    // instruction; xslt.xml has to lie beside the report for that.
    ASSERT_EQ(std::system(("xsltproc -o '" + page.string() + "' '" + report.string() + "'").c_str()), 0);
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each table row's text, its tags left out, and the rows of the two entries.
    std::vector<std::string> rows;
    // [\s\S] also matches line breaks, which a dot does not, and the lazy *? stops at the first
    // closing tag, so each match is one row.
    const std::regex row(R"(<tr>([\s\S]*?)</tr>)");
    // Tags and runs of white space both become a space, so the texts of neighbouring cells cannot
    // run together.
    const std::regex tag(R"(<[^>]*>|\s+)");
    for (std::sregex_iterator r(html.begin(), html.end(), row), end; r != end; ++r)
        rows.push_back(std::regex_replace((*r)[1].str(), tag, " "));
    ASSERT_EQ(rows.size(), 3u) << html;
    const struct {
        const char *document, *page, *key;
    } entries[] = {{"Chapter1.indd", "1", "K1"}, {"Chapter2.indd", "2", "K2"}};
    for (size_t i = 0; i < 2; ++i) {
        // Row 0 is the heading, so entry i is in row i + 1.
        const std::string& text = rows[i + 1];
        // The page is looked for with a space on either side; a bare "1" would already be found in
        // "K1" or "Chapter1.indd".
        for (const std::string& value : {std::string(" ") + entries[i].page + " ", std::string(entries[i].key),
                                         std::string("Name"), std::string(entries[i].document)})
            EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
        EXPECT_LT(text.find(entries[i].key), text.find(entries[i].document)) << "the document is named last";
    }

    bool opened = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord())
        opened = opened ||
                 (event.fAction == "open-url" && event.fText.GetUTF8String().find("/Catalogue.") != std::string::npos);
    EXPECT_TRUE(opened) << "the report is shown";
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0);
}

}  // namespace
