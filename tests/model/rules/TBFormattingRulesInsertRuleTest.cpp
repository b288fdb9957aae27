// A rule inserted for a field of a record: staged, populated with that record's data through
// the product template and copied into the story as text.

#include "../text/TextProjectFixture.h"
#include "PaginationModuleDouble.h"

#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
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
};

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
