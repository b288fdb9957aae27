// Masters from the data: each populated page gets the master that the first record of its
// first slot names, through the companion pagination module; slot names read back as page
// and position; and the module's own page operations.

#include "VersionRecordsFixture.h"

#include "ITBPaginationHelperUtils.h"
#include "ITBPaginationUtils.h"
#include "PaginationUtilsStandIn.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpread.h"
#include "layout/PageCommandUtils.h"

namespace {

// The masters are made here and the records name them, so a test has only to call Refresh() and
// read Masters() back. The document has two pages, and one record deliberately asks for a page
// beyond them.
class MastersTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        // Both master spreads must exist before a refresh, since the records refer to them by
        // name. They come out as "B-Master" and "C-Master".
        for (const char* prefix : {"B", "C"}) {
            InterfacePtr<ICommand> master(
                PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString(prefix), PMString("Master")));
            ASSERT_EQ(CmdUtils::ProcessCommand(master), kSuccess);
        }
        Data()->SetMasterField(PMString("Name"));
        // The columns are key, master, version, page and position. The master is written both
        // ways, in full as "B-Master" and by its prefix as "C", and either must find the spread.
        Add({{"DE1", "B-Master", "DE", "1", "1"},
             {"FR1", "C", "FR", "1", "1"},
             {"FR2", "C", "FR", "2", "2"},
             {"DE2", "B", "DE", "2", "3"},
             {"FR9", "C", "FR", "9", "1"}});
    }
    // The master of each document page, "-" for none.
    std::string Masters() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        std::string names;
        for (int32 i = 0; i < pages->GetPageCount(); ++i) {
            InterfacePtr<IMasterPage> page(fDocument.GetDataBase(), pages->GetNthPageUID(i), IID_IMASTERPAGE);
            // A page that cannot be read gives kInvalidUID, which yields no master and so "-".
            // Every name is followed by a space, and the tests below cut the string at those
            // spaces.
            InterfacePtr<IMasterSpread> master(fDocument.GetDataBase(), page ? page->GetMasterSpreadUID() : kInvalidUID,
                                               IID_IMASTERSPREAD);
            names += (master ? master->GetName().GetUTF8String() : "-") + " ";
        }
        return names;
    }
};

TEST_F(MastersTest, EachPopulatedPageGetsTheMasterOfItsFirstSlot)
{
    Refresh();
    ASSERT_EQ(Error(), "");
    // Page 1: slot 1::::1 of DE (the version met first) comes first. Page 2: slot 2::::2 of FR
    // comes before 2::::3 of DE. Page 9 is not in the document.
    EXPECT_EQ(Masters(), "B-Master C-Master ");

    int32 page = 0, position = 0;
    PMString pageText, positionText;
    EXPECT_TRUE(Data()->GetPageAndPositionIndexForSlot(PMString("12::::3"), page, position, &pageText, &positionText));
    EXPECT_EQ(page, 12);
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(Data()->GetPageAndPositionIndexForSlot(PMString("x::::3"), page, position, &pageText, nullptr));
    EXPECT_EQ(Text(pageText), "x") << "the texts are given before they are read";
    EXPECT_EQ(page, -1);
    EXPECT_FALSE(Data()->GetPageAndPositionIndexForSlot(PMString("4"), page, position, nullptr, nullptr));

    // Page numbers in the data count from 1 and document pages from 0, so 2 becomes 1. Page 5 has
    // no counterpart here and gives -1, just as its UID is invalid.
    EXPECT_EQ(Data()->ConvertPageIndexToActualPageIndex(2), 1);
    EXPECT_EQ(Data()->ConvertPageIndexToActualPageIndex(5), -1);
    EXPECT_EQ(Data()->GetPageUID(5), kInvalidUID);
}

TEST_F(MastersTest, WithoutAMasterFieldOrAnUnknownMasterNothingIsApplied)
{
    const std::string before = Masters();
    Data()->SetMasterField(PMString());
    Refresh();
    EXPECT_EQ(Masters(), before);
    EXPECT_FALSE(Data()->ApplyMasterToPage(1, PMString("Z-Master")));
    EXPECT_FALSE(Data()->ApplyMasterToPage(7, PMString("B-Master")));
    EXPECT_TRUE(Data()->ApplyMasterToPage(2, PMString("B")));
    // The text up to the first space is page 1's master, which neither failed call may change. The
    // offset taken from the old string therefore still fits the new one, and what remains is page
    // 2.
    EXPECT_EQ(Masters().substr(before.find(' ') + 1), "B-Master ");
}

TEST_F(MastersTest, TheModuleAddsAPageWithTheLastPagesMasterAndPaginatesNothing)
{
    // The last page gets a master chosen by the test, so the inserted page can be seen to copy it.
    ASSERT_TRUE(Data()->ApplyMasterToPage(2, PMString("C-Master")));
    Utils<ITBPaginationUtils> module;
    ASSERT_TRUE(module);
    const int32 steps = Steps();
    ASSERT_EQ(module->InsertPage(fDocument), kSuccess);
    EXPECT_EQ(Steps(), steps + 1);
    // The search starts at size - 2 to step over the closing space. For "B-Master C-Master
    // C-Master ", 27 characters long, it starts at 25, finds the space at 17 and cuts from 18, the
    // last page's name.
    EXPECT_EQ(Masters().substr(Masters().rfind(' ', Masters().size() - 2) + 1), "C-Master ");
    Undo();
    EXPECT_EQ(InterfacePtr<IPageList>(fDocument, IID_IPAGELIST)->GetPageCount(), 2);

    PMString error;
    EXPECT_NE(Utils<ITBPaginationHelperUtils>()->Paginate(fDocument, nullptr, nullptr, nullptr, error, -1), kSuccess);
    EXPECT_NE(Text(error).find("nothing was paginated"), std::string::npos) << Text(error);
}

class MastersWithoutModuleTest : public MastersTest {
protected:
    // With no extra plug-ins the pagination module is not loaded, while the masters and records of
    // SetUp() are still there. The refresh must then finish without an error and leave the pages
    // as they were.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {}; }
};

TEST_F(MastersWithoutModuleTest, NoMasterIsApplied)
{
    const std::string before = Masters();
    Refresh();
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Masters(), before);
    EXPECT_FALSE(Data()->ApplyMasterToPage(1, PMString("B-Master")));
}

}  // namespace
