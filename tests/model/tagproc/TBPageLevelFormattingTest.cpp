// Page-level price formatting: the overrides a page keeps and the command that sets them.

#include "../selection/SelectionSuiteFixture.h"

#include "ITBPageLevelFormattingData.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"

namespace {

using TBPageLevelFormattingTest = TBSelectionSuiteTest;

// Version 1 and the two texts, whole-number codes first; what is written reads back equal.
TEST_F(TBPageLevelFormattingTest, PageDataStreamsItsVersionAndBothTexts)
{
    BuildDocument(u"Text");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<ITBPageLevelFormattingData> data(fDocument.GetDataBase(), pages->GetNthPageUID(0),
                                                  IID_ITBPAGELEVELFORMATTINGDATA);
    ASSERT_TRUE(data);
    for (const auto& [whole, two] : {std::pair{"A1,B2", ""}, {"", " X , ,"}}) {
        data->SetWholeNumberOverrides(PMString(whole));
        data->SetTwoDecimalOverrides(PMString(two));
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        data->ReadWrite(out.get(), kTBPageLevelFormattingDataImpl);
        const std::vector<uint8> bytes = out->GetBytes();
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0] * 256 + bytes[1], 1);
        InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(bytes));
        InterfacePtr<ITBPageLevelFormattingData> copy(
            static_cast<ITBPageLevelFormattingData*>(CreateObject(kTBSetPageLevelFormattingCmdBoss,
                                                                  IID_ITBPAGELEVELFORMATTINGDATA)));
        copy->ReadWrite(in.get(), kTBPageLevelFormattingDataImpl);
        EXPECT_EQ(copy->GetWholeNumberOverrides().GetUTF8String(), whole);
        EXPECT_EQ(copy->GetTwoDecimalOverrides().GetUTF8String(), two);
    }
}

// A frame stands for its page; one undo gives the page back; an item without a page makes
// the command change nothing and fail.
TEST_F(TBPageLevelFormattingTest, TheCommandSetsThePagesOfItsItemsOrNone)
{
    BuildDocument(u"Text");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<ITBPageLevelFormattingData> page(fDocument.GetDataBase(), pages->GetNthPageUID(0),
                                                  IID_ITBPAGELEVELFORMATTINGDATA);
    const auto run = [&](const UIDList& items) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetPageLevelFormattingCmdBoss));
        InterfacePtr<ITBPageLevelFormattingData> data(command, IID_ITBPAGELEVELFORMATTINGDATA);
        data->SetWholeNumberOverrides(PMString("K1"));
        data->SetTwoDecimalOverrides(PMString("K2,K3"));
        command->SetItemList(items);
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    };
    UIDList bad(fDocument.GetDataBase());
    bad.Append(fTextFrame.GetUID());
    bad.Append(fStory.GetUID());  // a story is on no page
    EXPECT_NE(run(bad), kSuccess);
    EXPECT_TRUE(page->GetWholeNumberOverrides().IsEmpty());

    EXPECT_EQ(run(UIDList(fTextFrame)), kSuccess);
    EXPECT_EQ(page->GetWholeNumberOverrides().GetUTF8String(), "K1");
    EXPECT_EQ(page->GetTwoDecimalOverrides().GetUTF8String(), "K2,K3");
    Undo();
    EXPECT_TRUE(page->GetWholeNumberOverrides().IsEmpty());
    EXPECT_TRUE(page->GetTwoDecimalOverrides().IsEmpty());
}

}  // namespace
