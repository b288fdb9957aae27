// Page-level price formatting: the overrides a page keeps and the command that sets them.

#include "../selection/SelectionSuiteFixture.h"

#include "ITBPageLevelFormattingData.h"
#include "ITBTagUtils.h"
#include "TBPreferences.h"

#include "session/IActiveContext.h"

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

// Prices of one group on a page: whole numbers lose their decimals, one price with cents
// gives them all two, zero shows as nothing; an override forces a code; one undo.
TEST_F(TBPageLevelFormattingTest, PricesOfAPageLookAlikeAndUndoAsOneStep)
{
    AddProduct("TB-400", "Stool");
    AddProduct("TB-500", "Bench");
    ITBFieldDefinition* price = Field("TB-100", "Price")->GetFieldDefinition();
    price->SetType(ITBFieldDefinition::kNumeric);
    price->SetUsesPageLevelFormattingRules(kTrue);
    for (const auto& [key, value] : {std::pair{"TB-100", "10"}, {"TB-200", "12"}, {"TB-300", "0"}, {"TB-400", "15"},
                                     {"TB-500", "9.95"}}) {
        Field(key, "Price")->SetContent(PMString(value), ITBField::kContentSourceDefault, Record(key));
        Record(key)->CreateRegularFieldsFormattedContent();
    }
    BuildDocument(u"A:  B:  C:  D: ");
    for (const auto& [at, key] : {std::pair{15, "TB-400"}, {11, "TB-300"}, {7, "TB-200"}, {3, "TB-100"}})
        Place(fStory, at, key, "Price");
    const std::string placed = Shown(fStory);
    const UIDRef view = NewTestView(PMString("Products"));
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    context->SetContextDocument(fDocument);
    const auto run = [&] { Utils<ITBTagUtils>()->ProcessPageLevelFormattingTagProcessor(nullptr, view, fDocument); };

    run();
    EXPECT_EQ(Shown(fStory), "A: |10| B: |12| C: || D: |15|");
    Undo();
    EXPECT_EQ(Shown(fStory), placed);

    Place(fStory, static_cast<int32>(Shown(fStory).size()), "TB-500", "Price");
    run();
    EXPECT_EQ(Shown(fStory), "A: |10.00| B: |12.00| C: || D: |15.00||9.95|");
    EXPECT_EQ(Field("TB-100", "Price")->GetFormattedContent().GetUTF8String(), "10") << "the record keeps its text";

    // TB-500 forced whole: rounded, and no longer counted, so the rest lose their cents.
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<ITBPageLevelFormattingData> page(fDocument.GetDataBase(), pages->GetNthPageUID(0),
                                                  IID_ITBPAGELEVELFORMATTINGDATA);
    page->SetWholeNumberOverrides(PMString("TB-500"));
    run();
    EXPECT_EQ(Shown(fStory), "A: |10| B: |12| C: || D: |15||10|");
    context->SetContextDocument(UIDRef());
}

}  // namespace
