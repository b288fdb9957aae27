// The book panel: a book's chapters listed in its book list, chosen by clicks, and read
// back from any widget of the panel.

#include "UITestFixture.h"

#include "layout/DocumentManager.h"
#include "links/IBook.h"
#include "objectmodel/Utils.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"
#include "ui/EventDispatcher.h"
#include "ui/IBookPanelUtils.h"
#include "ui/IEvent.h"
#include "ui/UIDumper.h"
#include "user/ModifierKeys.h"

#include <gtest/gtest.h>

namespace {

// The dialog, 300 x 240, centred on the screen: its top left; the list's rows start 10 below.
const PMPoint kBookDialogOrigin(810, 420);

class BookPanelTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        BookBuilder books(fSandbox);
        for (const char* name : {"Intro.indd", "Tools.indd", "Index.indd"})
            books.Chapter(name, DocumentBuilder().Pages(1).Build());
        fBook = books.Build("Catalogue.indb");
        ASSERT_NE(fBook, nullptr);
        fDialog = MakeDialog(kBookPanelDialogRsrc, IDialog::kModeless);
        ASSERT_NE(fDialog, nullptr);
        ASSERT_TRUE(fDialog->Open());
        fList = FindIn(fDialog, kBookListWidget);
        fUtils->ShowBook(fList, fBook);
    }

    // A click on chapter row `row` of the list.
    static void ClickRow(int32 row, uint32 modifiers = 0)
    {
        HostEvent click =
            HostEvent::Mouse(IEvent::kLButtonDn, kBookDialogOrigin + PMPoint(50, 20 + 20 * row + 5), modifiers);
        EventDispatcher::Dispatch(&click);
    }
    K2Vector<int32> Selected() const { return fUtils->GetSelectedDocuments(FindIn(fDialog, kBookMenuButtonWidget)); }

    // The utility boss comes with the session, after the fixture is made.
    struct UtilsHolder {
        IBookPanelUtils* operator->() const { return Utils<IBookPanelUtils>().get(); }
        explicit operator bool() const { return Utils<IBookPanelUtils>().get() != nullptr; }
    } fUtils;
    IBook* fBook = nullptr;
    IDialog* fDialog = nullptr;
    IControlView* fList = nullptr;
};

TEST_F(BookPanelTest, AnyWidgetOfThePanelFindsItsBookAndTheChaptersClicked)
{
    ASSERT_TRUE(fUtils);
    EXPECT_EQ(UIDumper::DumpWidget(fList),
              "book-list 0x75801 (10,10,290,190) entries [\"Intro.indd\", \"Tools.indd\", \"Index.indd\"]\n");
    IControlView* button = FindIn(fDialog, kBookMenuButtonWidget);
    EXPECT_EQ(fUtils->FindBookList(button), fList);
    EXPECT_EQ(fUtils->GetPanelBook(button), fBook);
    EXPECT_EQ(fUtils->GetPanelBook(fDialog->GetDialogPanel()), fBook);
    EXPECT_TRUE(Selected().empty());

    const struct {
        int32 fRow;
        uint32 fModifiers;
        K2Vector<int32> fSelected;
    } clicks[] = {
        {2, 0, {2}}, {0, ModifierKeys::kShift, {0, 2}}, {2, ModifierKeys::kCommand, {0}}, {1, 0, {1}},
        {3, 0, {1}},  // below the last chapter: nothing changes
    };
    for (const auto& click : clicks) {
        ClickRow(click.fRow, click.fModifiers);
        EXPECT_EQ(Selected(), click.fSelected) << "row " << click.fRow;
    }

    fUtils->SelectDocuments(fList, {2, 7, 0, 2, -1});
    EXPECT_EQ(Selected(), (K2Vector<int32>{0, 2}));
    // Another book shown: its chapters, nothing selected.
    fUtils->ShowBook(fList, nullptr);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(fUtils->GetPanelBook(button), nullptr);
}

TEST_F(BookPanelTest, AWidgetOutsideABookPanelHasNoBook)
{
    IDialog* other = MakeDialog(kTestDialogRsrc, IDialog::kModeless);
    ASSERT_NE(other, nullptr);
    IControlView* name = FindIn(other, kNameEditWidget);
    EXPECT_EQ(fUtils->FindBookList(name), nullptr);
    EXPECT_EQ(fUtils->GetPanelBook(name), nullptr);
    EXPECT_TRUE(fUtils->GetSelectedDocuments(name).empty());
    EXPECT_TRUE(fUtils->GetSelectedDocuments(nullptr).empty());
}

}  // namespace
