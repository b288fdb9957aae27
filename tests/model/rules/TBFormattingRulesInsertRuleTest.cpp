// A rule inserted for a field of a record: staged, populated with that record's data through
// the product template and copied into the story as text.

#include "../text/TextProjectFixture.h"
#include "PaginationModuleDouble.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBFormattingRulesMgr.h"
#include "TBRefCountedPtr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/ObjectModel.h"
#include "snippets/ISnippetExport.h"

namespace {

class TBFormattingRulesInsertRuleTest : public TextProjectFixture {
protected:
    TBFormattingRulesInsertRuleTest() : TextProjectFixture("ruleinsert") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // The rule "Card": a text frame showing the first record's Name, copied into text.
    void MakeCardRule()
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), "");
        ASSERT_NE(builder.Build(), UIDRef::gNull);
        const UIDRef frame = builder.GetFrame(0);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, 0, fProject.get(), Record(0), Record(0)->GetFieldByName(PMString("Name")),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        {
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble::Of(frame)->SetStringAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                                                  ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(bytes.get(), UIDList(frame)), kSuccess);

        InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Card"), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        data->SetSnippet(std::string(bytes->GetBytes().begin(), bytes->GetBytes().end()));
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    // The text of a placed text frame.
    std::string FrameText(const UIDRef& frame) const
    {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IMultiColumnTextFrame> columns(DB(), data ? data->GetTextContentUID() : kInvalidUID,
                                                    IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(DB(), columns ? columns->GetTextModelUID() : kInvalidUID, IID_ITEXTMODEL);
        return story ? DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1)) : "(no story)";
    }
};

TEST_F(TBFormattingRulesInsertRuleTest, ARulePlacedForAViewsProductIsFilledAndRefilledFromItsStoredRecords)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    TBError failure(0);
    InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, failure));
    ASSERT_TRUE(view) << failure.GetErrorText().GetUTF8String();
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    ASSERT_TRUE(factory);
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory->QueryWrapperForAll(), kFalse);
    ASSERT_TRUE(all);
    ITBProductGroupWrapper* table = nullptr;
    for (int32 i = 0; i < all->Length(); ++i)
        if (all->GetByIndex(i)->GetRecordForFieldByIndex(0) == Record(1)) table = all->GetByIndex(i);
    ASSERT_TRUE(table);

    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<IHierarchy> page(DB(), pages->GetNthPageUID(0), IID_IHIERARCHY);
    PMReal x(8.98846567431158e307);
    PMReal y(8.98846567431158e307);
    UIDRef placed;
    PMString error;
    ASSERT_EQ(rules->PlaceRuleOnSpread(WideString("Card"), table, UIDRef(DB(), page->GetSpreadUID()), x, y,
                                       PMRect::kTopLeft, placed, error, kTrue),
              kSuccess)
        << error.GetUTF8String();
    ASSERT_NE(placed, UIDRef::gNull);
    EXPECT_EQ(FrameText(placed), "<FEFF>Table<FEFF>");
    InterfacePtr<ITBRecordSetsPersistData> stored(placed, IID_ITBRECORDSETSPERSISTDATA);
    ASSERT_TRUE(stored && stored->HasRecordSetsData());
    EXPECT_EQ(stored->GetNumberOfRecords(), 1);

    // The records come back from what the item stores, as they now read.
    Record(1)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString("Desk"));
    Record(1)->CreateRegularFieldsFormattedContent();
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString("Card"), nullptr, nullptr));
    UIDList results(DB());
    ASSERT_EQ(static_cast<TBFormattingRulesMgr*>(rules.get())
                  ->PopulateVirginFormattingRuleWithData(placed, results, rule, error, nullptr),
              kSuccess)
        << error.GetUTF8String();
    ASSERT_EQ(results.Length(), 1);
    EXPECT_EQ(FrameText(results.GetRef(0)), "<FEFF>Desk<FEFF>");
}

TEST_F(TBFormattingRulesInsertRuleTest, TheRuleIsFilledForTheRecordAndItsTextGoesIntoTheStory)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    int32 inserted = 0;
    PMString error;
    ASSERT_EQ(rules->InsertRule(Definition("Name"), fProject, Record(1), PMString("Card"), fStory, 0, inserted, 1, 0,
                                error, 0),
              kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(Text(), "<FEFF>Table<FEFF>End<000D>") << "the field shows the second record's name";
    EXPECT_EQ(inserted, 7);
    EXPECT_EQ(Dump().find("SnippetImport"), std::string::npos);
}

}  // namespace
