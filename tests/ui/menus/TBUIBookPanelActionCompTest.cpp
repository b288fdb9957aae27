// The system's items in the host's book panel menu: states from the panel's book (nothing
// but the book option without documents), the warning that only the selected documents are
// processed (one or "~1" of them; not again once ticked), the update run over only those
// documents, the error without a data source view to work with, and the book option that
// flips in one undo step.

#include "ITBUIPanelUtilities.h"
#include "MenuActionsFixture.h"
#include "links/IBook.h"
#include "objectmodel/Boss.h"
#include "testing/BookBuilder.h"
#include "ui/IBookPanelUtils.h"
#include "ui/IPanelMgr.h"
#include "session/IdlePump.h"
#include "user/CAlert.h"

namespace {

// Drives the action component of the book panel's boss directly, with the panel passed as the
// widget, so that states and effects come from the book shown there. SetUp creates the component
// and shows the panel; a test then calls ShowBook for its chapters and selection and goes through
// BookState and BookPerform. Outcomes are read from the state list, the recorded alerts and the
// dump of the book. An alert's answer has to be queued before the action that asks, and the record
// is cleared between steps so that a check doesn't see alerts of an earlier one.
class TBUIBookPanelActionCompTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base class returns only from its own SetUp; the wrapper stops
        // this one too, before it uses a host that isn't there.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        fBookComponent.reset(
            static_cast<IActionComponent*>(CreateObject(kTBUIBookPanelActionBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fBookComponent);
        Utils<ITBUIPanelUtilities> panels;
        InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->ShowPanelByWidgetID(kBookPanelWidgetID, kTrue), kSuccess);
        fBookPanel = manager->GetPanelFromWidgetID(kBookPanelWidgetID);
        ASSERT_TRUE(fBookPanel);
    }
    void TearDown() override
    {
        // The component is let go before the base class's TearDown runs.
        fBookComponent.reset();
        MenuActionsTest::TearDown();
    }
    // A book of `count` one-page chapters shown in the book panel, those at `selected` selected.
    IBook* ShowBook(int32 count, const K2Vector<int32>& selected = {})
    {
        BookBuilder books(fSandbox);
        // File names count from 1 while `selected` counts from 0: a selection of {1} is
        // Chapter2.indd.
        for (int32 i = 0; i < count; ++i)
            books.Chapter("Chapter" + std::to_string(i + 1) + ".indd", DocumentBuilder().Pages(1).Build());
        IBook* book = books.Build("Catalogue.indb");
        Utils<IBookPanelUtils> utils;
        IControlView* list = utils->FindBookList(fBookPanel);
        utils->ShowBook(list, book);
        // Positions refer to the rows of the book just shown, so the selection comes after
        // ShowBook.
        utils->SelectDocuments(list, selected);
        return book;
    }
    // The state of one action as a number in text: "0" is off, "1" enabled, "3" enabled and
    // checked.
    std::string BookState(uint32 action)
    {
        IActionStateList list({ActionID(action)});
        fBookComponent->UpdateActionStates(nullptr, &list, kNoMousePoint, fBookPanel);
        return std::to_string(list.GetNthActionState(0));
    }
    void BookPerform(uint32 action) { fBookComponent->DoAction(nullptr, ActionID(action), kNoMousePoint, fBookPanel); }
    // The chapters the last run opened, as "1 3".
    static std::string OpenChapters(IBook* book)
    {
        std::istringstream dump(DumpBook(book));
        std::string line, opened;
        // Counting starts at -1 to pass over the dump's first line. The line after it has n = 0
        // and gives "1", so a book with its first and third chapters open gives "1 3".
        for (int32 n = -1; std::getline(dump, line); ++n)
            if (line.find(" open") != std::string::npos) opened += (opened.empty() ? "" : " ") + std::to_string(n + 1);
        return opened;
    }

    InterfacePtr<IActionComponent> fBookComponent;
    IControlView* fBookPanel = nullptr;
};

TEST_F(TBUIBookPanelActionCompTest, ABookWithoutDocumentsLeavesOnlyTheBookOptionOn)
{
    // Asked before ShowBook, when the panel has no book at all; an empty book, below, already
    // turns the option on.
    EXPECT_EQ(BookState(0x8cc45), "0") << "no book";
    EXPECT_EQ(BookState(0x146ceb), "0") << "no book: no option to switch";
    ShowBook(0);
    for (uint32 action : {0x8cc45u, 0x8cc57u, 0x146c0bu, 0x146c4au, 0x146cffu}) EXPECT_EQ(BookState(action), "0");
    EXPECT_EQ(BookState(0x146ceb), "1");
}

TEST_F(TBUIBookPanelActionCompTest, TheSelectedDocumentsAloneAreUpdatedAfterTheWarningThatSaysHowMany)
{
    IBook* book = ShowBook(3, {1});
    ASSERT_TRUE(book);
    EXPECT_EQ(BookState(0x8cc45), "1");
    // Answer 1 goes on with the update. Answer 2, queued further down, stops it with no chapter
    // opened.
    HeadlessUser::Get().QueueAlertAnswer(1);
    BookPerform(0x8cc45);
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().front(), "Only the selected document of the book is processed.");
    EXPECT_EQ(OpenChapters(book), "2") << DumpBook(book);
    // Idle work runs to its end here, because the next check expects no chapter open unless its
    // own run opened it.
    IdlePump::RunUntilQuiet();

    HeadlessUser::Get().ClearRecord();
    // Positions 0 and 2 are chapters 1 and 3; with two selected, the warning changes to its form
    // with a number.
    Utils<IBookPanelUtils>()->SelectDocuments(Utils<IBookPanelUtils>()->FindBookList(fBookPanel), {0, 2});
    HeadlessUser::Get().QueueAlertAnswer(2);
    BookPerform(0x8cc45);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Only the 2 selected documents of the book are processed."});
    EXPECT_EQ(OpenChapters(book), "") << "stopped at the warning";

    HeadlessUser::Get().ClearRecord();
    // The second argument ticks the alert's box along with answer 1, which is what the run after
    // this one depends on.
    HeadlessUser::Get().QueueAlertAnswer(1, true);
    BookPerform(0x8cc45);
    EXPECT_EQ(OpenChapters(book), "1 3");
    IdlePump::RunUntilQuiet();
    HeadlessUser::Get().ClearRecord();
    BookPerform(0x8cc45);
    // A ticked warning may still be in the record, but then it has to be marked as not shown.
    // Other alerts of the run are passed over.
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        if (event.fText.GetUTF8String().find("Only the") != std::string::npos) {
            EXPECT_NE(event.ToString().find("not shown"), std::string::npos) << "ticked: not again";
        }
    IdlePump::RunUntilQuiet();

    HeadlessUser::Get().ClearRecord();
    // An empty selection stands for the whole book, so all three chapters open.
    Utils<IBookPanelUtils>()->SelectDocuments(Utils<IBookPanelUtils>()->FindBookList(fBookPanel), {});
    BookPerform(0x8cc45);
    EXPECT_EQ(OpenChapters(book), "1 2 3") << "none selected: the whole book, no warning";
}

TEST_F(TBUIBookPanelActionCompTest, WithoutAViewToWorkWithTheActionsThatNeedOneSaySo)
{
    ShowBook(2);
    // Two data source panels are opened and the test selects no record in either, so the action
    // answers with the request to select some.
    ASSERT_TRUE(Panel(Source("Lamps", "SKU,Name\nTB-1,Lamp\n"), "Lamps"));
    ASSERT_TRUE(Panel(Source("Desks", "SKU,Name\nTB-2,Desk\n"), "Desks"));
    HeadlessUser::Get().ClearRecord();
    BookPerform(0x146c92);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please select records in a data source panel first."});
}

TEST_F(TBUIBookPanelActionCompTest, TheBookOptionFlipsCheckedAndBackInOneUndoStep)
{
    IBook* book = ShowBook(1);
    ASSERT_TRUE(book);
    EXPECT_EQ(BookState(0x146ceb), "1");
    BookPerform(0x146ceb);
    EXPECT_EQ(BookState(0x146ceb), "3");
    // Undo is called once: a flip spread over several steps would not be wholly taken back by it.
    ASSERT_EQ(CmdUtils::Undo(::GetDataBase(book)), kSuccess);
    EXPECT_EQ(BookState(0x146ceb), "1");
}

}  // namespace
