// The update suites as their callers reach them, through the active selection: what is
// forwarded with nothing to forward to, the text, page-item and table-cell updates from the
// data, their summaries, rule sets and rule frames, and the write-back into the data.

#include "ModelHostTest.h"
#include "RuleSnippet.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBUpdateSuite.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRecordSets.h"
#include "TBTextUpdateSuiteCSB.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/IIntegratorTarget.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

const char* const kOneUpdated = "1 field was updated in the document.";

class TBUpdateSuiteTest : public ModelHostTest {
protected:
    TBUpdateSuiteTest() : ModelHostTest("updsuite") {}

    // "Products" with TB-100 and TB-200, each { Name, Price }.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fHost->RunIdle();
        InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        const char* const rows[][3] = {{"TB-100", "Lamp", "9.00"}, {"TB-200", "Cushion", "26.00"}};
        for (const auto& row : rows) {
            auto* record = new TBRecord(PMString(row[0]));
            record->AddField(new TBField(PMString("Name"), PMString(row[1])));
            record->AddField(new TBField(PMString("Price"), PMString(row[2])));
            fProject->AddRecord(record);
        }
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"Name", "Price"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            list->Append(definition);
            for (const char* key : {"TB-100", "TB-200"})
                Field(key, name)->SetFieldDefinition(definition);
        }
        for (const char* key : {"TB-100", "TB-200"}) Record(key)->CreateRegularFieldsFormattedContent();
    }

    void TearDown() override
    {
        fSuite = InterfacePtr<ITBUpdateSuite>();
        ModelHostTest::TearDown();
    }

    ITBRecord* Record(const char* key) const { return fProject->FindRecord(PMString(key)); }
    ITBField* Field(const char* key, const char* name) const { return Record(key)->GetFieldByName(PMString(name)); }

    // The data changes after the placement.
    void Change(const char* key, const char* name, const char* content) const
    {
        Field(key, name)->SetContent(PMString(content), ITBField::kContentSourceDefault, Record(key));
    }

    ITBUpdateSuite* Suite()
    {
        fSuite = InterfacePtr<ITBUpdateSuite>(Utils<ITBTextUtils>()->QueryOvtarUpdateSuite());
        return fSuite.get();
    }

    // Places the field at the end of the story's text.
    void Place(const UIDRef& storyRef, const char* key, const char* name) const
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        const int32 end = story->TotalLength() - 1;
        ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(story, RangeData(end, end), fProject, Record(key),
                                                    Field(key, name)),
                  0);
    }

    // A frame per text, each text followed by the fields given for it.
    void Build(const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>>& frames)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        for (size_t i = 0; i < frames.size(); ++i)
            builder.TextFrame(0, PMRect(36, 36 + 120 * static_cast<int32>(i), 400, 136 + 120 * static_cast<int32>(i)),
                              frames[i].first);
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        for (size_t i = 0; i < frames.size(); ++i) {
            fStories.push_back(builder.GetStory(static_cast<int32>(i)));
            fFrames.push_back(builder.GetFrame(static_cast<int32>(i)));
            for (const auto& [key, name] : frames[i].second) ASSERT_NO_FATAL_FAILURE(Place(fStories[i], key, name));
        }
    }

    // The story as text, '|' for each marker character.
    static std::string Shown(const UIDRef& storyRef)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
        for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
        return text;
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    void Undo() const
    {
        InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->Undo(fDocument);
    }

    ErrorCode Update(eApplyFormattingRulesPrefs rules, bool16 summary)
    {
        HeadlessUser::Get().ClearRecord();
        if (!Suite()) return -1;
        return fSuite->Update(K2Vector<PMString>(), kDontApplyPaginationRules, rules, summary);
    }

    TBProject* fProject = nullptr;  // borrowed from the workspace
    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fFrames;
    InterfacePtr<ITBUpdateSuite> fSuite;
};

// Without a document there is no concrete suite; with one and nothing selected there is none
// of the update kind either: tests answer false and actions 1, and nothing changes.
TEST_F(TBUpdateSuiteTest, WithNothingToForwardToTestsAreFalseAndActionsFail)
{
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "no document" : "nothing selected");
        if (pass == 1) {
            ASSERT_NO_FATAL_FAILURE(Build({{"Price ", {{"TB-100", "Price"}}}}));
            Change("TB-100", "Price", "11.00");
            Utils<ISelectionUtils>()->DeselectAll();
        }
        ASSERT_TRUE(Suite());
        EXPECT_FALSE(fSuite->CanUpdate());
        EXPECT_FALSE(fSuite->CanUpdatePanel());
        EXPECT_FALSE(fSuite->CanDoVessamarkUpdate());
        EXPECT_FALSE(fSuite->CanDoCellSelectionPickup());
        K2Vector<PMString> names;
        const std::pair<const char*, ErrorCode> actions[] = {
            {"Update", fSuite->Update(names, kDontApplyPaginationRules, kDontApplyFormattingRules, kTrue)},
            {"UpdatePanel", fSuite->UpdatePanel(names)},
            {"DoVessamarkPriceUpdate", fSuite->DoVessamarkPriceUpdate()},
            {"DoTorvickPickup", fSuite->DoTorvickPickup(PMString(), PMString())},
            {"DoCellSelectionPickup", fSuite->DoCellSelectionPickup(fProject, PMString(), PMString(), kFalse,
                                                                    PMString(), PMString(),
                                                                    ITBUpdateSuite::kAffectRows)},
            {"DownloadImages", fSuite->DownloadImages(0)},
        };
        for (const auto& [name, result] : actions) EXPECT_EQ(result, 1) << name;
        EXPECT_TRUE(Alerts().empty());
    }
    EXPECT_EQ(Shown(fStories[0]), "Price |9.00|");
}

// A caret inside TB-200's Price: exactly that field is updated, with one summary alert, as
// one step that undo takes back. The suite of a text selection offers no table operation:
// it fails first, and its failure is the global error code.
TEST_F(TBUpdateSuiteTest, TheTextSuiteUpdatesTheFieldAtTheCaret)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"", {{"TB-200", "Name"}, {"TB-200", "Price"}}}}));
    ASSERT_EQ(Shown(fStories[0]), "|Cushion||26.00|");
    Change("TB-200", "Name", "Pillow");
    Change("TB-200", "Price", "30.00");

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStories[0], 12, 0));
    const std::string before = DocumentDumper::Dump(fDocument);
    ASSERT_TRUE(Suite());
    EXPECT_TRUE(fSuite->CanUpdate());
    {
        CmdUtils::SequenceContext step;
        ASSERT_EQ(Update(kDontApplyFormattingRules, kTrue), kSuccess);
    }
    EXPECT_EQ(Shown(fStories[0]), "|Cushion||30.00|");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kOneUpdated}));
    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    EXPECT_FALSE(fSuite->CanDoCellSelectionPickup());
    EXPECT_EQ(fSuite->DoTorvickPickup(PMString(), PMString()), 1);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 1);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// The range a text selection works on: a position inside a marker widens to the whole
// marker, a caret takes the character before it, and so does one selected character.
TEST_F(TBUpdateSuiteTest, TheSelectedRangeWidensToWholeFields)
{
    // "ab|Cushion|cd": markers at 2 and 10.
    ASSERT_NO_FATAL_FAILURE(Build({{"ab", {{"TB-200", "Name"}}}}));
    {
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        ASSERT_TRUE(TBTextUtils::InsertText(story, PMString("cd"), 11));
    }
    ASSERT_EQ(Shown(fStories[0]), "ab|Cushion|cd");
    struct Case {
        int32 fStart, fLength, fFirst, fLast;
    };
    const Case cases[] = {
        {0, 0, 0, 0},    // caret at the start
        {1, 0, 0, 1},    // caret: the character before it too
        {5, 0, 2, 10},   // caret inside the field: the whole field
        {1, 1, 0, 1},    // one character: the one before it too
        {11, 2, 11, 12}, // two characters after the field
        {0, 4, 0, 10},   // into the field: to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fStart) + "+" + std::to_string(c.fLength));
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStories[0], c.fStart, c.fLength));
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        InterfacePtr<IIntegratorTarget> integrator(selection, IID_IINTEGRATORTARGET);
        const auto suites = integrator->GetConcreteSuites(IID_ITBUPDATESUITE);
        ASSERT_EQ(suites.size(), 1u);
        auto* text = dynamic_cast<TBTextUpdateSuiteCSB*>(static_cast<ITBUpdateSuite*>(suites[0].get()));
        ASSERT_TRUE(text);
        int32 first = -1, last = -1;
        ASSERT_TRUE(text->GetSelectionRange(first, last));
        EXPECT_EQ(first, c.fFirst);
        EXPECT_EQ(last, c.fLast);
    }
}

// Without the summary nothing is counted or shown. With formatting rules, a story naming a
// rule set the document does not hold fails, updates nothing, and the summary (shown after
// the failure too) names the rule set; without rules the standard update runs.
TEST_F(TBUpdateSuiteTest, RuleSetStoriesAndTheSummaryFlag)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"", {{"TB-100", "Price"}}}}));
    Change("TB-100", "Price", "11.00");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStories[0], 0, 3));
    InterfacePtr<ITBRuleSetFacade> ruleSet(fStories[0], IID_ITBRULESETFACADE);
    ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);

    EXPECT_EQ(Update(kApplyFormattingRules, kTrue), kFailure);
    EXPECT_EQ(Shown(fStories[0]), "|9.00|");
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("These rule sets do not exist: Shelf"), std::string::npos) << alerts[0];

    EXPECT_EQ(Update(kApplyFormattingRules, kFalse), kFailure);
    EXPECT_TRUE(Alerts().empty());
    // The failure stays the global error code for the caller's sequence.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    EXPECT_EQ(Update(kDontApplyFormattingRules, kFalse), kSuccess);
    EXPECT_EQ(Shown(fStories[0]), "|11.00|");
    EXPECT_TRUE(Alerts().empty());
}

// A selected group holding a rule frame and a text frame: with formatting rules the rule
// frame, found below the group, is offered to the rules manager once (a locked rule is
// counted once), then every field of the group is updated; without, the manager is never
// asked.
TEST_F(TBUpdateSuiteTest, APageItemSelectionOffersEachRuleFrameOnceThenUpdatesTheFields)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"Rule ", {{"TB-100", "Name"}}}, {"Text ", {{"TB-200", "Price"}}}}));
    InterfacePtr<ITBRulePersistData> rule(fFrames[0], IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(rule);
    rule->SetRuleName(WideString("Shelf label"));
    rule->Lock();
    UIDList both(fFrames[0]);
    both.Append(fFrames[1].GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(both));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDList grouped = group->GetItemListReference();
    ASSERT_EQ(grouped.Length(), 1);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(grouped));

    Change("TB-200", "Price", "30.00");
    ASSERT_EQ(Update(kApplyFormattingRules, kTrue), kSuccess);
    EXPECT_EQ(Shown(fStories[1]), "Text |30.00|");
    std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("1 formatting rule is locked and was not updated."), std::string::npos) << alerts[0];

    Change("TB-200", "Price", "31.00");
    ASSERT_EQ(Update(kDontApplyFormattingRules, kTrue), kSuccess);
    EXPECT_EQ(Shown(fStories[1]), "Text |31.00|");
    alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], kOneUpdated);
}

// Write-back from selected frames: an empty name list writes every field met, a list of
// other data sources none. A story with a rule set is written back too (by the walk over
// the selection's stories), however many of its frames are selected.
TEST_F(TBUpdateSuiteTest, UpdatePanelWritesTheSelectedFramesTextBack)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"A ", {{"TB-100", "Price"}}}, {"B ", {{"TB-200", "Name"}}}}));
    {
        InterfacePtr<ITextModel> first(fStories[0], IID_ITEXTMODEL);
        ASSERT_TRUE(TBTextUtils::ReplaceText(first, boost::make_shared<WideString>("12.50"), 3, 4));
        InterfacePtr<ITextModel> second(fStories[1], IID_ITEXTMODEL);
        ASSERT_TRUE(TBTextUtils::ReplaceText(second, boost::make_shared<WideString>("Sofa"), 3, 7));
    }
    ASSERT_EQ(Shown(fStories[0]), "A |12.50|");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(fFrames[0])));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanUpdatePanel());

    K2Vector<PMString> others{PMString("Elsewhere")};
    EXPECT_EQ(fSuite->UpdatePanel(others), kSuccess);
    EXPECT_EQ(Field("TB-100", "Price")->GetContent().GetUTF8String(), "9.00");

    K2Vector<PMString> every;
    EXPECT_EQ(fSuite->UpdatePanel(every), kSuccess);
    EXPECT_EQ(Field("TB-100", "Price")->GetContent().GetUTF8String(), "12.50");
    EXPECT_EQ(Field("TB-200", "Name")->GetContent().GetUTF8String(), "Cushion") << "not selected";

    InterfacePtr<ITBRuleSetFacade> ruleSet(fStories[1], IID_ITBRULESETFACADE);
    ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(fFrames[1])));
    ASSERT_TRUE(Suite());
    // The story is its rule set's: re-applied (it holds no placed records), not written back.
    EXPECT_EQ(fSuite->UpdatePanel(every), kSuccess);
    EXPECT_EQ(Field("TB-200", "Name")->GetContent().GetUTF8String(), "Sofa");
}

// Selected cells: only their fields are updated. A table in a rule-set story, with rules,
// is its rule set's: nothing updated, no summary. The cell-selection pickup is offered
// exactly for selected cells and fails visibly, changing nothing.
TEST_F(TBUpdateSuiteTest, TheTableSuiteWorksOnTheSelectedCellsOnly)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"Text", {}}, {"Cells", {}}}));
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[1], 0, 2, 1);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
    const char* const keys[] = {"TB-100", "TB-200"};
    for (int32 row = 1; row >= 0; --row) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, 0), model, start, length));
        ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(cells, RangeData(start, start), fProject, Record(keys[row]),
                                                    Field(keys[row], "Price")),
                  0);
    }
    const std::string placed = Shown(fStories[1]);
    Change("TB-100", "Price", "11.00");
    Change("TB-200", "Price", "30.00");

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStories[0], 0, 0));
    ASSERT_TRUE(Suite());
    EXPECT_FALSE(fSuite->CanDoCellSelectionPickup()) << "a text selection";
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(1, 0, 2, 1)));
    ASSERT_TRUE(Suite());
    EXPECT_TRUE(fSuite->CanUpdate());
    EXPECT_TRUE(fSuite->CanDoCellSelectionPickup());

    InterfacePtr<ITBRuleSetFacade> ruleSet(fStories[1], IID_ITBRULESETFACADE);
    ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);
    EXPECT_EQ(Update(kApplyFormattingRules, kTrue), kSuccess);
    EXPECT_EQ(Shown(fStories[1]), placed);
    EXPECT_TRUE(Alerts().empty());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString()), kSuccess);

    EXPECT_EQ(Update(kApplyFormattingRules, kTrue), kSuccess);
    const std::string shown = Shown(fStories[1]);
    EXPECT_NE(shown.find("|9.00|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("|30.00|"), std::string::npos) << shown;
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kOneUpdated}));

    // The cells hold their fields already: the pickup finds their records and marks nothing again.
    const std::string before = Shown(fStories[1]);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(fSuite->DoCellSelectionPickup(fProject, PMString("Price"), PMString("Name"), kFalse, PMString(),
                                            PMString(), ITBUpdateSuite::kAffectRows),
              kSuccess);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Shown(fStories[1]), before);
}

// The feature table update needs the records the rule box around the table was placed
// from: a box whose records cannot be had is refused with a message, and the table keeps
// what it shows.
TEST_F(TBUpdateSuiteTest, TheFeatureTableUpdateRefusesATableWithoutItsRecords)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"Cells", {}}}));
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], 0, 2, 2);
    ASSERT_NE(table, UIDRef::gNull);
    {
        TBRecordSet product;
        product.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString("TB-100")));
        TBRecordSets sets;
        sets.AddRecordSet(product);
        InterfacePtr<ITBRecordSetsPersistData> stored(fFrames[0], IID_ITBRECORDSETSPERSISTDATA);
        ASSERT_TRUE(stored);
        CmdUtils::SequenceContext step;
        stored->SetRecordSetsData(&sets);
    }
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(0, 0, 2, 2)));
    ASSERT_TRUE(Suite());
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(fSuite->DoTorvickPickup(PMString("EN"), PMString("NL")), kFailure);
    EXPECT_EQ(
        Alerts(),
        (std::vector<std::string>{"The table was placed from no records: there are no features to update it from."}));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// A table in a frame holding an applied formatting rule: with formatting rules the rule is
// offered to the rules manager first; when the manager fails with a text, the text is shown,
// its code answered and no cell updated.
TEST_F(TBUpdateSuiteTest, ATableInARuleFrameStopsAtTheRulesManagersFailure)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"Cells", {}}}));
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], 0, 1, 1);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, 0), model, start, length));
    ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(cells, RangeData(start, start), fProject, Record("TB-100"),
                                                Field("TB-100", "Price")),
              0);
    {
        // A rule of the document, edited since it was placed, whose content cannot be placed.
        InterfacePtr<ITBFormattingRulesMgr> rules(fFrames[0].GetDataBase(), fFrames[0].GetDataBase()->GetRootUID(),
                                                  IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Shelf label"), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        SetRuleSnippet(data.get(), "not a snippet");
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        InterfacePtr<ITBRulePersistData>(fFrames[0], IID_ITBRULEPERSISTDATA)->SetRuleName(WideString("Shelf label"));
        InterfacePtr<ITBRulePersistData>(fFrames[0], IID_ITBRULEPERSISTDATA)->SetRuleName(WideString("Shelf label"));
        CmdUtils::EndCommandSequence(sequence);
    }
    const std::string placed = Shown(fStories[0]);
    Change("TB-100", "Price", "11.00");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(0, 0, 1, 1)));

    const ErrorCode result = Update(kApplyFormattingRules, kTrue);
    EXPECT_NE(result, kSuccess);
    EXPECT_EQ(Shown(fStories[0]), placed);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << "the manager's text, no summary";
    EXPECT_EQ(alerts[0].find("updated"), std::string::npos) << alerts[0];
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    EXPECT_EQ(Update(kDontApplyFormattingRules, kFalse), kSuccess);
    EXPECT_NE(Shown(fStories[0]).find("|11.00|"), std::string::npos) << "without rules the cell is updated";
}

// The key-cell price update: a price typed in a cell goes to the record that the key field
// in its row names, not to the one its own marker names.
TEST_F(TBUpdateSuiteTest, APriceTypedBesideAKeyCellGoesToTheKeysRecord)
{
    ASSERT_NO_FATAL_FAILURE(Build({{"Cells", {}}}));
    Field("TB-100", "Name")->GetFieldDefinition()->SetKeyField(kTrue);
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], 0, 1, 2);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
    const std::pair<const char*, const char*> placed[] = {{"TB-200", "Name"}, {"TB-100", "Price"}};
    for (int32 column = 1; column >= 0; --column) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, column), model, start, length));
        const auto& [key, name] = placed[column];
        ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(cells, RangeData(start, start), fProject, Record(key),
                                                    Field(key, name)),
                  0);
    }
    // The price typed over what the cell shows.
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, 1), model, start, length));
    ASSERT_TRUE(TBTextUtils::ReplaceText(cells, boost::make_shared<WideString>("77.00"), start + 1, 4));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanDoVessamarkUpdate());
    EXPECT_EQ(fSuite->DoVessamarkPriceUpdate(), kSuccess);
    EXPECT_EQ(Field("TB-200", "Price")->GetContent().GetUTF8String(), "77.00");
    EXPECT_EQ(Field("TB-100", "Price")->GetContent().GetUTF8String(), "9.00");
}

}  // namespace
