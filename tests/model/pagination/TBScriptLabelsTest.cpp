// The script labels of template items: how they are read, which are queued while items are
// populated, the Lua labels run afterwards without access to the system, and the placed
// rules a template updates after its walk.

#include "TemplateProducts.h"

#include "ITBCommands.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductStyle.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProductStyle.h"
#include "TBRuleHandler.h"
#include "TBScriptLabels.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Three text frames stand in for template items: each test writes labels on them and hands them
// over as hierarchies. The catalogue and its one product group give the scripts a product to work
// for.
class TBScriptLabelsTest : public TemplateProductsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TemplateProductsFixture::SetUp());
        MakeCatalogue({"Name", "Price"}, {{"Oak", "10"}, {"Elm", "20"}}, {"Price"});
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 136, 136), "one")
                        .TextFrame(0, PMRect(36, 200, 136, 300), "two")
                        .TextFrame(0, PMRect(36, 400, 136, 500), "three")
                        .Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        // Kept in the order they were added, so index 0 is the frame reading "one" and the index
        // given to Item() picks the frame.
        for (int32 i = 0; i < 3; ++i) fFrames.push_back(builder.GetFrame(i));
        // One group that holds both catalogue rows, so the product has records. The Lua test
        // builds a group without any for contrast.
        fProduct = Groups({{0, 1}})->GetByIndex(0);
    }

    // Writes the label first and then returns the frame's hierarchy, so the call can stand
    // directly as an argument. A second call for the same index replaces the label; what has been
    // queued from the earlier one keeps the values read then.
    InterfacePtr<IHierarchy> Item(int32 index, const char* label)
    {
        InterfacePtr<IScriptLabel>(fFrames[index], IID_ISCRIPTLABEL)
            ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(label));
        return InterfacePtr<IHierarchy>(fFrames[index], IID_IHIERARCHY);
    }

    // The error a call raises, as "<code>: <text>"; "none" when it raises nothing.
    template <class Call>
    static std::string Raised(Call call)
    {
        // Only TBError is turned into text. Any other exception leaves this helper and fails the
        // test by itself instead of passing for "none".
        try {
            call();
            return "none";
        } catch (const TBError& error) {
            return std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        }
    }

    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
    ITBProductGroupWrapper* fProduct = nullptr;
};

TEST_F(TBScriptLabelsTest, LabelsAreTrimmedWithStraightQuotesAndCallParametersEndAtTheFirstParenthesis)
{
    // Covers the trimming and the quote together: blanks at both ends and the line break go, and
    // the curly U+2019 becomes a plain apostrophe, while the text between stays as it is.
    InterfacePtr<IHierarchy> item = Item(0, "  ResizeColumns(a,\u2019b)c')  \n");
    EXPECT_EQ(TBScriptLabels::GetScriptLabel(item).GetUTF8String(), "ResizeColumns(a,'b)c')");
    K2Vector<PMString> parameters;
    ASSERT_TRUE(TBScriptLabels::GetScriptLabelParameters(item, PMString("ResizeColumns("), parameters));
    // The parameters run from the opening parenthesis to the first closing one, here "a,'b", and
    // are split at the comma. The apostrophe does not shield the parenthesis after b, so "c')" is
    // dropped.
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].GetUTF8String(), "a");
    EXPECT_EQ(parameters[1].GetUTF8String(), "'b");
    // The label starts with another name, so the answer is false; the next check gets false for a
    // call whose parenthesis is never closed.
    EXPECT_FALSE(TBScriptLabels::GetScriptLabelParameters(item, PMString("RepeatFor("), parameters));
    EXPECT_FALSE(
        TBScriptLabels::GetScriptLabelParameters(Item(1, "RepeatFor(Colours"), PMString("RepeatFor("), parameters));
    // An empty pair of parentheses is a valid call without parameters. The list is neither emptied
    // nor added to, so it still holds the two entries of the first call: the size alone does not
    // tell what this call found.
    EXPECT_TRUE(TBScriptLabels::GetScriptLabelParameters(Item(2, "RepeatFor()"), PMString("RepeatFor("), parameters));
    EXPECT_EQ(parameters.size(), 2u);
}

TEST_F(TBScriptLabelsTest, ThePageItemAnchoredAtAStoryPositionGivesItsLabelAndAttributes)
{
    DocumentBuilder builder;
    // The three escaped bytes are U+FFFC, the character an anchored object sits on. The story
    // therefore has "a" at 0, the anchor character at 1 and a space at 2, which are the positions
    // asked about below.
    ASSERT_NE(builder.Pages(1)
                  .TextFrame(0, PMRect(36, 36, 336, 136), "a\xEF\xBF\xBC b")
                  .TextFrame(0, PMRect(36, 300, 136, 400), "inline")
                  .Build(),
              UIDRef::gNull);
    const UIDRef inlined = builder.GetFrame(1);
    InterfacePtr<IScriptLabel>(inlined, IID_ISCRIPTLABEL)
        ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(" RepeatFor(Colours) "));
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // Attaches the second frame to the anchor character already in the text at position 1. Until
    // this command has run, that character has no page item behind it.
    InterfacePtr<ICommand> anchor(Utils<ITBCommands>()->QueryChangeToILGCommand(inlined, story, 1));
    ASSERT_TRUE(anchor);
    ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);

    EXPECT_EQ(TBScriptLabels::GetScriptLabel(story, 1).GetUTF8String(), "RepeatFor(Colours)");
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(TBScriptLabels::QueryPaginationAttributes(story, 1));
    // Compares addresses, not contents: the query has to hand out the frame's own attributes and
    // not a copy. The cast brings the double's pointer to the interface type so that the two can
    // be compared.
    EXPECT_EQ(attributes.get(), static_cast<ITBPaginationPageItemAttributes*>(PaginationModuleDouble::Of(inlined)));
    // Position 0 is plain text, which gives an empty label, and position 2 gives a null attributes
    // pointer. Neither is an error, so a caller can ask about any character here without testing
    // it first.
    EXPECT_TRUE(TBScriptLabels::GetScriptLabel(story, 0).IsEmpty());
    EXPECT_EQ(TBScriptLabels::QueryPaginationAttributes(story, 2), nullptr);
}

TEST_F(TBScriptLabelsTest, TheWalkQueuesNamedAndDeferredScriptsAndLuaLabels)
{
    TBScriptLabels labels;
    // Starts as true so that the first script, which has a bind command, can be seen to clear it.
    bool16 widthOnly = kTrue;
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, "<tbscript name='price' processingorder='5'><bind/></tbscript>"),
                                       fProduct, widthOnly);
    EXPECT_FALSE(widthOnly);
    // Neither topleft nor update is put off until later, so this script is queued for its name
    // alone: below it has fActive 0 and, with no processingorder given, the order 1.
    labels.ProcessTBScript_SCRIPTLABEL(Item(1, "<tbscript name='card'><topleft/><update/></tbscript>"), fProduct,
                                       widthOnly);
    // "frame:" anywhere makes a Lua label; its XML is not read.
    labels.ProcessTBScript_SCRIPTLABEL(Item(2, "<tbscript a='frame:'><delete/></tbscript>"), fProduct, widthOnly);
    // Nothing is queued for a script with neither name nor deferred command, nor without a product.
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, "<tbscript><topleft/></tbscript>"), fProduct, widthOnly);
    // Named, but without a product, so it is left out. The label after it has "<tbscript" only
    // inside an XML comment, and its root element is another one, so finding the text is not
    // enough to make a script.
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, "<tbscript name='x'/>"), nullptr, widthOnly);
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, "<other><!-- <tbscript --></other>"), fProduct, widthOnly);

    const auto& queued = labels.GetScriptLabelPostProcesses();
    // Two of the six labels are queued here. Frame 0 has been given other labels since, yet its
    // entry still reads "price": name and order are taken when the label is processed, not when
    // the queue is worked off.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].fName.GetUTF8String(), "price");
    EXPECT_EQ(queued[0].fItem, fFrames[0].GetUID());
    EXPECT_EQ(queued[0].fActive, 1);
    EXPECT_EQ(queued[0].fProcessingOrder, 5);
    EXPECT_EQ(queued[1].fName.GetUTF8String(), "card");
    EXPECT_EQ(queued[1].fActive, 0);
    EXPECT_EQ(queued[1].fProcessingOrder, 1);
    ASSERT_EQ(labels.GetLuaScriptLabels().size(), 1u);
    EXPECT_EQ(labels.GetLuaScriptLabels()[0].fItem, fFrames[2].GetUID());
    EXPECT_EQ(labels.GetLuaScriptLabels()[0].fProduct, fProduct);
    EXPECT_EQ(labels.PostProcess_FindByName(PMString("card")), fFrames[1].GetUID());

    // Marking overwrites the UID in the entry and leaves the entry in its place, so indexes into
    // the lists stay valid. It reaches both queues: frame 2 is in the Lua list and frame 0 in the
    // script list, where a search for "price" now gives the invalid UID.
    labels.PostProcess_MarkAsInvalid(fFrames[2].GetUID());
    labels.PostProcess_MarkAsInvalid(fFrames[0].GetUID());
    EXPECT_EQ(labels.GetLuaScriptLabels()[0].fItem, kInvalidUID);
    EXPECT_EQ(labels.PostProcess_FindByName(PMString("price")), kInvalidUID);
}

TEST_F(TBScriptLabelsTest, ScriptsThatAreNoXMLFailAndCommandsOfNoKnownNameChangeNothing)
{
    TBScriptLabels labels;
    bool16 widthOnly = kFalse;
    // Two root elements make the label ill-formed XML, so it fails as a whole and its bind command
    // is not queued.
    const std::string parse = Raised(
        [&] { labels.ProcessTBScript_SCRIPTLABEL(Item(0, "<tbscript><bind/></tbscript><x/>"), fProduct, widthOnly); });
    // rfind with start 0 can match only at the very beginning, so this tests that the text starts
    // with the code; the parser's own wording is left open.
    EXPECT_EQ(parse.rfind(std::to_string(kTBTableLabelParseErr) + ": ", 0), 0u) << parse;
    EXPECT_TRUE(labels.GetScriptLabelPostProcesses().empty());
    const std::string before = DocumentDumper::Dump(fDocument);
    // Unknown element names are passed over in silence, and topleft and update without attributes
    // change nothing either. The label itself is written after the first dump, so the comparison
    // counts on labels not showing in a dump.
    EXPECT_EQ(Raised([&] {
                  labels.ProcessTBScript_SCRIPTLABEL(
                      Item(1, "<tbscript><Move/><nosuch a='1'/><topleft/><update/></tbscript>"), fProduct, widthOnly);
              }),
              "none");
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // A deferred command without its attributes does nothing, in either pass.
    labels.ProcessTBScript_SCRIPTLABEL(Item(2, "<tbscript name='n'><topleft/></tbscript>"), fProduct, widthOnly);
    // Has no name, but bind is a deferred command and that is enough to be queued. With the orders
    // -1 and 3 and the default 1 of the script before, the queue holds orders on both sides of
    // zero.
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, "<tbscript processingorder='-1'><bind/></tbscript>"), fProduct,
                                       widthOnly);
    labels.ProcessTBScript_SCRIPTLABEL(Item(1, "<tbscript processingorder='3'><delete/></tbscript>"), fProduct,
                                       widthOnly);
    EXPECT_EQ(Raised([&] { labels.PostProcessScriptLabels(fDocument.GetDataBase()); }), "none");
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBScriptLabelsTest, LuaLabelsRunForAProductWithARecordWithoutReachingTheSystem)
{
    // The probe reports through error(), since its message is what reaches the test; level 0 keeps
    // Lua from putting a position in front. The first line is a Lua comment, which makes the label
    // count as Lua without upsetting the code. Indexing os works only while os is still a table,
    // so the table is there and just the three functions asked about are gone.
    const char* probe =
        "-- frame:\n"
        "error('ran ' .. type(frame) .. ' ' .. type(io) .. ' ' .. type(package) .. ' ' .. type(require) .. ' ' .."
        " type(os.execute) .. ' ' .. type(os.getenv) .. ' ' .. type(os.remove), 0)";
    TBScriptLabels labels;
    bool16 widthOnly = kFalse;
    // A group without records: its label is queued but not run.
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, probe), Groups(std::vector<std::vector<int32>>(1))->GetByIndex(0),
                                       widthOnly);
    // The probe raises an error whenever it runs, so "none" proves that it did not run for the
    // group without records.
    EXPECT_EQ(Raised([&] { labels.PostProcessLUAScriptLabels(fDocument.GetDataBase()); }), "none");

    labels.ProcessTBScript_SCRIPTLABEL(Item(1, probe), fProduct, widthOnly);
    EXPECT_EQ(Raised([&] { labels.PostProcessLUAScriptLabels(fDocument.GetDataBase()); }),
              "1: Script Tag:\n\nran userdata nil nil nil nil nil nil");
}

// A label comes with the template: one that runs away or grows without end is stopped, and
// the population fails with its error (its JMESPath searches too).
TEST_F(TBScriptLabelsTest, ALuaLabelIsHeldToTheLimitsOfAConfinedRun)
{
    // The second case doubles the string each round, 1, 2, 4 bytes and so on, past a gigabyte
    // after 30 rounds, so memory runs out long before the instruction count does. In the third,
    // each "|[@,@]" doubles the result: 45 of them make 2^45 copies of the object from an
    // expression of 271 characters.
    const std::pair<const char*, const char*> cases[] = {
        {"-- frame:\nwhile true do end", "the code was stopped after 20000000 instructions"},
        {"-- frame:\nlocal s = 'x' while true do s = s .. s end", "not enough memory"},
        // A search that doubles what it makes from a few bytes stops at the engine's bound.
        {"-- frame:\nreturn processjson('jmespath', '{\"a\":1}', '@' .. ('|[@,@]'):rep(45))",
         "limit: the search made values of more than 64 MB"},
    };
    // Each case gets its own TBScriptLabels, because a label left in the queue from the case
    // before could fail first and hide the one under test.
    for (const auto& [label, expected] : cases) {
        SCOPED_TRACE(label);
        TBScriptLabels labels;
        bool16 widthOnly = kFalse;
        labels.ProcessTBScript_SCRIPTLABEL(Item(0, label), fProduct, widthOnly);
        const std::string raised = Raised([&] { labels.PostProcessLUAScriptLabels(fDocument.GetDataBase()); });
        EXPECT_EQ(raised.rfind("1: Script Tag:\n\n", 0), 0u) << raised;
        EXPECT_NE(raised.find(expected), std::string::npos) << raised;
    }
}

TEST_F(TBScriptLabelsTest, ALuaLabelThatFailsStopsTheLabelsAfterIt)
{
    TBScriptLabels labels;
    bool16 widthOnly = kFalse;
    // Holds "frame:" and so counts as Lua, but does not parse. Lua's syntax errors name the spot
    // with "near", which is what the check below looks for.
    labels.ProcessTBScript_SCRIPTLABEL(Item(0, "frame:("), fProduct, widthOnly);
    labels.ProcessTBScript_SCRIPTLABEL(Item(1, "-- frame:\nerror('second ran', 0)"), fProduct, widthOnly);
    const std::string raised = Raised([&] { labels.PostProcessLUAScriptLabels(fDocument.GetDataBase()); });
    EXPECT_EQ(raised.rfind("1: Script Tag:\n\n", 0), 0u) << raised;
    EXPECT_NE(raised.find("near"), std::string::npos) << raised;
    // The second label is valid and would raise its own text, so the missing text shows that the
    // run ended at the first failure.
    EXPECT_EQ(raised.find("second ran"), std::string::npos) << raised;
}

TEST_F(TBScriptLabelsTest, TheRuleHandlerUpdatesRegisteredRulesAndFailsForAnItemThatIsNoPlacedRule)
{
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    ASSERT_TRUE(style);
    UIDList items(fFrames[0]);
    items.Append(fFrames[1]);
    style->Initialise(items, fProduct, 1, 0x10, kFalse, 0);
    // The handler is reached through the concrete class and held by reference, so the style has to
    // stay alive for as long as it is used here.
    TBRuleHandler& handler = static_cast<TBProductStyle*>(style.get())->GetRuleHandler();

    InterfacePtr<IHierarchy> frame(fFrames[0], IID_IHIERARCHY);
    EXPECT_FALSE(TBRuleHandler::CanAdd(frame));
    PMString error;
    // With nothing registered there is nothing to update: that is a success, and the style's items
    // stay as they were given.
    EXPECT_TRUE(handler.Process(error));
    EXPECT_EQ(style->GetUIDList(), items);

    // Add takes the frame although CanAdd has just refused it, so the failure comes later, from
    // Process. Even then the style's list of items is left unchanged.
    handler.Add(frame, fProduct);
    ASSERT_EQ(handler.GetPositions().size(), 1u);
    EXPECT_EQ(handler.GetPositions()[0].fProduct, fProduct);
    EXPECT_FALSE(handler.Process(error));
    EXPECT_EQ(style->GetUIDList(), items);
}

}  // namespace
