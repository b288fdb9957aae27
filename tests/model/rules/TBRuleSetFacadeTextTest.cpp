// One rule put into text through a story's rule-set facade: a snippet rule over a range of
// the story (also from the text selection), a named rule over a range for the rules manager
// and for scripts, and a script rule run into text by the rule script runner.

#include "../text/TextProjectFixture.h"
#include "PaginationModuleDouble.h"
#include "RuleSnippet.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBScriptingModuleUtils.h"
#include "ITBSelectionSuite.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "PaginationUtilsStandIn.h"
#include "TBID.h"
#include "TBLUATextProcessor.h"

#include "base/MemoryStream.h"
#include "base/RangeData.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "scripting/ScriptData.h"
#include "selection/ISelectionUtils.h"
#include "snippets/ISnippetExport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The rule script runner as the tests give it: a script "fail" fails with code 7; any other
// puts the first record's "Name" field in at the position, field markers and all, and counts
// it placed. Each run notes what access it was given and whether the editing hooks counted.
InterfaceFactory*& RunnerFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kRunnerPluginID{0x1915E0};
constexpr ImplementationID kRunnerDoubleImpl{0x1915E1};

struct RunnerCall {
    ITBScriptingModuleUtils::eAccess fAccess;
    bool fCountingSuspended;
    bool operator==(const RunnerCall&) const = default;
};

std::vector<RunnerCall>& RunnerCalls()
{
    static std::vector<RunnerCall> calls;
    return calls;
}

class ScriptRunnerDouble : public CPMUnknown<ITBScriptingModuleUtils> {
public:
    explicit ScriptRunnerDouble(IPMUnknown* boss) : CPMUnknown<ITBScriptingModuleUtils>(boss) {}
    ErrorCode RunScript(const ScriptData&, IScript*, ITBProject*, ITBRecordList*, int32, PMString&) override
    {
        return kFailure;
    }
    ErrorCode RunScriptIntoText(const ScriptData& script, ITextModel* story, int32 position, ITBProject* project,
                                ITBRecordList* records, bool16, eAccess access, PMString& error) override
    {
        RunnerCalls().push_back({access, Utils<ITBTagUtils>()->IsPlaceCountTrackingSuspended() != kFalse});
        if (script.GetPMString() == PMString("fail")) {
            error = PMString("the script failed", PMString::kDontTranslateDuringCall);
            return 7;
        }
        ITBRecord* record = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
        ITBField* field = record ? record->GetFieldByName(PMString("Name")) : nullptr;
        if (!field) return kFailure;
        return Utils<ITBTagUtils>()->InsertField(story, RangeData(position, position), project, record, field, &error);
    }
};

const PlugInResources& RunnerResources()
{
    static const PlugInResources resources{kRunnerPluginID,
                                           "rule-text-runner",
                                           {},
                                           {{kUtilsBoss, {{IID_ITBSCRIPTINGMODULEUTILS, kRunnerDoubleImpl}}}},
                                           {},
                                           {}};
    return resources;
}

PlugIn* RunnerPlugIn()
{
    static PlugIn plugIn(&RunnerResources, &RunnerFactoryList);
    return &plugIn;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(RunnerFactoryList, ScriptRunnerDouble, kRunnerDoubleImpl, nullptr)

namespace {

// A story "Before old text after" beside a frame "Content"; the rules "Text" (that frame's
// text, put in as text), "NoText" (a graphic frame that cannot go in as text) and the
// Function rule "Pick".
class TBRuleSetFacadeTextTest : public TextProjectFixture {
protected:
    TBRuleSetFacadeTextTest() : TextProjectFixture("ruletext") {}

    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        std::vector<PlugIn*> plugIns{PaginationModuleDouble::GetPlugIn()};
        if (WithRunner()) plugIns.push_back(RunnerPlugIn());
        return plugIns;
    }
    virtual bool WithRunner() const { return true; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        RunnerCalls().clear();
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"TB-100", "Chair"}, {"TB-200", "Lamp"}}));
        DocumentBuilder builder;
        builder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 400, 200), "Before old text after")
            .TextFrame(0, PMRect(36, 300, 400, 400), "Content");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStoryRef = builder.GetStory(0);
        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
        fFacade = InterfacePtr<ITBRuleSetFacade>(fStoryRef, IID_ITBRULESETFACADE);
        ASSERT_TRUE(fStory && fFacade);
        fLayer = PageItemUtils::GetPageItemParent(builder.GetFrame(0));

        MakeRule("Text", SnippetAsContents(builder.GetFrame(1)));
        MakeRule("NoText", SnippetAsContents(PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 20, 20))));
        MakeRule("Pick", "", ITBRuleData::eFunction, "Text");
        MakeRule("Script", "", ITBRuleData::eSnippetJavascript, "names");
    }

    void TearDown() override
    {
        fFacade = InterfacePtr<ITBRuleSetFacade>();
        fSuite = InterfacePtr<ITBSelectionSuite>();
        TextProjectFixture::TearDown();
    }

    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }
    InterfacePtr<ITBRuleData> Rule(const char* name) const
    {
        return InterfacePtr<ITBRuleData>(Rules()->QueryRuleByName(PMString(name), nullptr, nullptr));
    }

    // The item's snippet, put into text as its contents; the item goes again.
    std::string SnippetAsContents(const UIDRef& item)
    {
        {
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble::Of(item)->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                                                  ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        const UIDList items(item);
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        EXPECT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), items), kSuccess);
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(items));
        EXPECT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
        const std::vector<uint8>& bytes = stream->GetBytes();
        return std::string(bytes.begin(), bytes.end());
    }

    void MakeRule(const char* name, const std::string& snippet, ITBRuleData::eRuleType type = ITBRuleData::eSnippet,
                  const char* function = "")
    {
        UIDRef rule;
        ASSERT_EQ(Rules()->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        if (!snippet.empty()) SetRuleSnippet(data.get(), snippet);
        data->SetType(type);
        data->SetFunction(WideString(function));
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    // The first product, "TB-100", below a top-level group (one reference each for `this`).
    ITBProductGroupWrapper* Wrapper()
    {
        Utils<ITBClassFactory> factory;
        ITBProductGroupWrapper* group = factory->NewTopLevelGroupWrapper(fProject);
        group->AddRef();
        fWrapper = std::shared_ptr<ITBProductGroupWrapper>(group, [](ITBProductGroupWrapper* w) { w->Release(); });
        ITBProductGroupWrapper* product = factory->NewProductWrapper(fProject, Record(0), 0);
        product->SetSelected(kTrue);
        group->Append(product);
        return group;
    }

    std::string StoryText() const { return fStory->GetText(0, fStory->TotalLength() - 1).GetUTF8String(); }
    int32 UndoSteps() const { return CmdUtils::GetUndoStepCount(DB()); }
    int32 FieldMarkers() const
    {
        int32 count = 0;
        for (int32 at = 0; at < fStory->TotalLength(); ++at)
            if (Utils<ITBTextMarkers>()->IsAnyMarker(fStory.get(), at)) ++count;
        return count;
    }

    UIDRef fStoryRef;
    UIDRef fLayer;
    InterfacePtr<ITBRuleSetFacade> fFacade;
    InterfacePtr<ITBSelectionSuite> fSuite;
    std::shared_ptr<ITBProductGroupWrapper> fWrapper;
};

// A snippet rule takes the range's place as one undo step; the length it answers is the new
// content's, whatever the old text's was.
TEST_F(TBRuleSetFacadeTextTest, ASnippetRuleReplacesTheRangeAndAnswersTheLengthItTakes)
{
    const struct {
        int32 position;
        int32 length;
        const char* after;
    } cases[] = {{7, 0, "Before Contentold text after"}, {7, 8, "Before Content after"}, {0, 21, "Content"}};
    for (const auto& c : cases) {
        const int32 steps = UndoSteps();
        int32 position = c.position;
        int32 length = c.length;
        PMString error;
        ASSERT_TRUE(fFacade->InsertRuleIntoText(Rule("Text").get(), nullptr, position, length, error))
            << c.after << ": " << error.GetUTF8String();
        EXPECT_EQ(StoryText(), c.after);
        EXPECT_EQ(position, c.position) << c.after;
        EXPECT_EQ(length, 7) << c.after;
        EXPECT_EQ(UndoSteps(), steps + 1) << c.after;
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(StoryText(), "Before old text after") << c.after;
    }
}

// The old text goes only together with the rule arriving: a rule that cannot be placed, or
// that the document does not have, leaves it, with the reason and no undo step.
TEST_F(TBRuleSetFacadeTextTest, ARuleThatCannotBePlacedOverOldTextGivesItBack)
{
    InterfacePtr<ITBRuleData> missing(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    missing->SetName(WideString("Missing"));
    const InterfacePtr<ITBRuleData> noText = Rule("NoText");
    const int32 steps = UndoSteps();
    for (ITBRuleData* rule : {missing.get(), noText.get()}) {
        const std::string name = rule->GetName().GetUTF8String();
        int32 position = 7;
        int32 length = 8;
        PMString error;
        EXPECT_FALSE(fFacade->InsertRuleIntoText(rule, nullptr, position, length, error)) << name;
        EXPECT_FALSE(error.IsEmpty()) << name;
        EXPECT_EQ(StoryText(), "Before old text after") << name;
        EXPECT_EQ(length, 8) << name;
        EXPECT_EQ(UndoSteps(), steps) << name;
    }

    // A Function rule names the rule to place; on its own it places nothing and says nothing.
    int32 position = 7;
    int32 length = 8;
    PMString error;
    EXPECT_FALSE(fFacade->InsertRuleIntoText(Rule("Pick").get(), nullptr, position, length, error));
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
    EXPECT_FALSE(fFacade->InsertRuleIntoText(nullptr, nullptr, position, length, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(StoryText(), "Before old text after");
    EXPECT_EQ(UndoSteps(), steps);
}

// The text selection's way in: the selected words make way for the rule, and come back when
// it cannot be placed.
TEST_F(TBRuleSetFacadeTextTest, ARuleInsertedAtTheTextSelectionKeepsTheSelectedWordsWhenItFails)
{
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStoryRef, 7, 8));
    fSuite = InterfacePtr<ITBSelectionSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
    ASSERT_TRUE(fSuite);
    PMString error;
    EXPECT_NE(fSuite->InsertFormattingRule(Rule("NoText").get(), nullptr, error), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(StoryText(), "Before old text after");

    error.clear();
    ASSERT_EQ(fSuite->InsertFormattingRule(Rule("Text").get(), nullptr, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(StoryText(), "Before Content after");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(StoryText(), "Before old text after");
}

// A named rule over a range of any story: the return that keeps the paragraph apart goes
// again, so the net change is the rule's content; a failure or a document without a rules
// manager leaves the text.
TEST_F(TBRuleSetFacadeTextTest, ANamedRuleReplacesARangeOrLeavesTheTextWhenItCannot)
{
    const struct {
        RangeData range;
        const char* after;
    } cases[] = {{RangeData(7, 7), "Before Contentold text after"}, {RangeData(7, 15), "Before Content after"}};
    for (const auto& c : cases) {
        int32 inserted = -1;
        PMString error;
        ASSERT_EQ(fFacade->InsertFormattingRuleIntoTextRange(nullptr, WideString("Text"), nullptr, fDocument,
                                                             fStory.get(), c.range, &inserted, kFalse, &error),
                  kSuccess)
            << error.GetUTF8String();
        EXPECT_EQ(inserted, 7) << c.after;
        EXPECT_EQ(StoryText(), c.after);
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(StoryText(), "Before old text after");
    }

    const int32 steps = UndoSteps();
    int32 inserted = -1;
    // The story is no document: it has no rules manager.
    EXPECT_EQ(fFacade->InsertFormattingRuleIntoTextRange(nullptr, WideString("Text"), nullptr, fStoryRef, fStory.get(),
                                                         RangeData(7, 15), &inserted, kFalse, nullptr),
              kFailure);
    EXPECT_EQ(inserted, 0);
    PMString error;
    EXPECT_NE(fFacade->InsertFormattingRuleIntoTextRange(nullptr, WideString("NoText"), nullptr, fDocument,
                                                         fStory.get(), RangeData(7, 15), nullptr, kFalse, &error),
              kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(StoryText(), "Before old text after");
    EXPECT_EQ(UndoSteps(), steps);
}

// Scripts name their rule: an unknown name is said as such and changes nothing; a known one
// is placed; one that cannot be placed leaves the text.
TEST_F(TBRuleSetFacadeTextTest, AScriptsRuleIsLookedUpByNameAndAnUnknownOneChangesNothing)
{
    PMString error;
    EXPECT_EQ(
        fFacade->Lua_InsertFormattingRule(WideString("X"), nullptr, fDocument, fStory.get(), RangeData(7, 15), error),
        kFailure);
    EXPECT_EQ(error.GetUTF8String(), "does not exist - X");
    EXPECT_EQ(StoryText(), "Before old text after");

    error.clear();
    EXPECT_NE(fFacade->Lua_InsertFormattingRule(WideString("NoText"), nullptr, fDocument, fStory.get(),
                                                RangeData(7, 15), error),
              kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(StoryText(), "Before old text after");

    error.clear();
    ASSERT_EQ(fFacade->Lua_InsertFormattingRule(WideString("Text"), nullptr, fDocument, fStory.get(), RangeData(7, 15),
                                                error),
              kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(StoryText(), "Before Content after");
}

// The Lua text processor puts a rule set in at its insertion point through the pagination
// module: the set's rules its pagination rules allow, in order; the first that fails stops
// with its reason, what went in before it staying.
TEST_F(TBRuleSetFacadeTextTest, TheLuaTextProcessorInsertsARuleSetThroughThePaginationModule)
{
    ITBProductGroupWrapper* wrapper = Wrapper();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> members;
    members.push_back(WideString("Text"));
    members.push_back(WideString("NoText"));
    PMString error;
    ASSERT_EQ(sets->AddRuleSet(WideString("Both"), members, error), kSuccess) << error.GetUTF8String();
    TBLUATextProcessor processor(wrapper, fStory.get(), 7, 0, 0);

    EXPECT_EQ(processor.InsertFormattingRuleSet(wrapper, fProject.get(), WideString("Unknown"), error), 1);
    EXPECT_EQ(error.GetUTF8String(), "Rule Set does not exist");
    EXPECT_EQ(StoryText(), "Before old text after");

    PaginationUtilsStandIn::AllowRules("Both", {"Text"});
    error.clear();
    EXPECT_EQ(processor.InsertFormattingRuleSet(wrapper, fProject.get(), WideString("Both"), error), 0)
        << error.GetUTF8String();
    PaginationUtilsStandIn::ClearRules();
    EXPECT_EQ(StoryText(), "Before Contentold text after");
    EXPECT_EQ(processor.GetInsertionIndex(), 14);

    error.clear();
    EXPECT_NE(processor.InsertFormattingRuleSet(wrapper, fProject.get(), WideString("Both"), error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(StoryText(), "Before ContentContentold text after");
    EXPECT_EQ(processor.GetInsertionIndex(), 21);
}

// A script's TEXT.insertruleset goes the same way: the allowed rules take the command's
// place; a set the document lacks is named and leaves the story's text.
TEST_F(TBRuleSetFacadeTextTest, AScriptInsertsARuleSetWhereItsCommandStood)
{
    ITBProductGroupWrapper* wrapper = Wrapper();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> members;
    members.push_back(WideString("Text"));
    members.push_back(WideString("NoText"));
    PMString error;
    ASSERT_EQ(sets->AddRuleSet(WideString("Both"), members, error), kSuccess) << error.GetUTF8String();
    PaginationUtilsStandIn::AllowRules("Both", {"Text"});
    const struct {
        const char* command;
        const char* text;
        const char* error;
    } cases[] = {
        {"[[ TEXT.insertruleset('Both') ]]", "Before Contentold text after", ""},
        {"[[ TEXT.insertruleset('Neither') ]]", nullptr, "Rule Set does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto* command = new WideString(c.command);
        InterfacePtr<ICommand> insert(Utils<ITBCommands>()->QueryInsertTextCmd(fStory.get(), 7, command));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        const std::string before = StoryText();
        TBLUATextProcessor processor(wrapper, fStory.get(), 0, fStory->TotalLength() - 1, 0);
        int32 delta = 0;
        error.clear();
        const int32 result = processor.ProcessText(delta, error);
        if (c.text) {
            EXPECT_EQ(result, 0) << error.GetUTF8String();
            EXPECT_EQ(StoryText(), c.text);
        } else {
            EXPECT_NE(result, 0);
            EXPECT_NE(error.GetUTF8String().find(c.error), std::string::npos) << error.GetUTF8String();
            EXPECT_EQ(StoryText(), before);
        }
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        if (c.text) {
            ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        }
        EXPECT_EQ(StoryText(), "Before old text after");
    }
    PaginationUtilsStandIn::ClearRules();
}

// A script rule runs through the rule script runner without system access. With markers
// removed its output carries none, and the editing hooks count nothing meanwhile: the
// placed count is the one the runner's own placing left.
TEST_F(TBRuleSetFacadeTextTest, AScriptRuleRunsIntoTheTextWithoutSystemAccess)
{
    ITBProductGroupWrapper* wrapper = Wrapper();
    PMString error;
    ASSERT_EQ(fFacade->InsertScriptRule(Rule("Script").get(), wrapper, fStory.get(), 7, kTrue, error), kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(StoryText(), "Before Chairold text after");
    EXPECT_EQ(FieldMarkers(), 0);
    EXPECT_EQ(Placed(0, "Name"), 1) << "taking the markers off took no placement back";
    EXPECT_FALSE(Utils<ITBTagUtils>()->IsPlaceCountTrackingSuspended());

    ASSERT_EQ(fFacade->InsertScriptRule(Rule("Script").get(), wrapper, fStory.get(), 0, kFalse, error), kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(FieldMarkers(), 2) << "kept when not asked to remove them";
    EXPECT_EQ(Placed(0, "Name"), 2);
    constexpr auto kWithout = ITBScriptingModuleUtils::kWithoutSystemAccess;
    EXPECT_EQ(RunnerCalls(), (std::vector<RunnerCall>{{kWithout, true}, {kWithout, false}}));

    // A failing script: the runner's code and message.
    MakeRule("Failing", "", ITBRuleData::eSnippetJavascript, "fail");
    const std::string before = StoryText();
    error.clear();
    EXPECT_EQ(fFacade->InsertScriptRule(Rule("Failing").get(), wrapper, fStory.get(), 7, kTrue, error), 7);
    EXPECT_EQ(error.GetUTF8String(), "the script failed");
    EXPECT_EQ(StoryText(), before);
}

class TBRuleSetFacadeTextWithoutRunnerTest : public TBRuleSetFacadeTextTest {
protected:
    bool WithRunner() const override { return false; }
};

TEST_F(TBRuleSetFacadeTextWithoutRunnerTest, WithoutTheRuleScriptRunnerAScriptRulePlacesNothing)
{
    PMString error;
    EXPECT_EQ(fFacade->InsertScriptRule(Rule("Script").get(), Wrapper(), fStory.get(), 7, kTrue, error), kFailure);
    EXPECT_EQ(StoryText(), "Before old text after");
}

}  // namespace
