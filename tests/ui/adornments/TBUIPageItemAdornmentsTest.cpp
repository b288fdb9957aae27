// The page items' adornments: the document observer gives tagged items their frame tag and
// rule items their rule labels, once each; what the frame tags and rule labels draw, and when.

#include "ITBAppliedRuleSet.h"
#include "ITBFormattingRulesDocData.h"
#include "PageItemAdornmentFixture.h"
#include "TBUIDocObserver.h"
#include "TBUIFormattingRulesPageItemAdornment.h"
#include "ITBRecordList.h"
#include "ITBRecord.h"
#include "ITBField.h"
#include "TBUIFrameTagAdornment.h"
#include "objectmodel/IWideStringData.h"
#include "commands/ErrorUtils.h"
#include "layout/IFrameList.h"
#include "layout/ITransform.h"
#include "text/ITextModel.h"
#include "text/StoryUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The tests change a document through commands (tagging an item, setting its rule data, applying a
// rule set to a story) and then check the result in two ways. They count the adornments attached
// to a page item, or they draw the spread into the fixture's display list and search the paints
// for a text or a fill colour. Label texts, status colours and bounds are also asked of the
// adornment classes directly, without a draw. Commands have to come before the count or draw that
// checks them, and several tests build each step on the state the last one left.
class TBUIPageItemAdornmentsTest : public PageItemAdornmentTest {
protected:
    // The command takes the story as its item list and carries the set's name in string data on
    // its own boss, so the name has to be in place before processing. The result is handed back
    // for the caller to assert.
    ErrorCode ApplyRuleSet(const UIDRef& story, const char* name)
    {
        InterfacePtr<ICommand> command(
            CmdUtils::CreateCommand(kTBFormattingRulesSetAppliedRuleSetCmdBoss, UIDList(story)));
        InterfacePtr<IWideStringData>(command, IID_IWIDESTRINGDATA)->Set(WideString(name));
        return CmdUtils::ProcessCommand(command);
    }
    // The frames of the fixture's story: its one frame and a second threaded after it.
    std::vector<UIDRef> ThreadSecondFrame()
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef page(fDocument.GetDataBase(), pages->GetNthPageUID(0));
        // Passing the story's UID makes the new frame join that story instead of starting one of
        // its own. Each call threads one more frame, so a second call in the same test returns
        // three.
        StoryUtils::CreateTextFrame(page, PMRect(36, 150, 236, 250), fStory.GetUID());
        InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
        InterfacePtr<IFrameList> frames(text->QueryFrameList());
        std::vector<UIDRef> out;
        for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) {
            // The frame list gives the UIDs of items that sit one level below the frames. The
            // adornments are counted on the frames themselves, hence the step up to the parent.
            InterfacePtr<IHierarchy> columns(fDocument.GetDataBase(), frames->GetNthFrameUID(i), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> frame(columns ? columns->QueryParent() : nullptr);
            // An entry whose parent can't be reached is left out, so callers assert the size
            // before they index the result.
            if (frame) out.push_back(::GetUIDRef(frame));
        }
        return out;
    }
};

}  // namespace

TEST_F(TBUIPageItemAdornmentsTest, TaggingGivesTheFrameTagOnceAndUndoAndRedoProcessNothingMore)
{
    IDataBase* db = fDocument.GetDataBase();
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess);
    EXPECT_EQ(CountAdornments(fFrame, kTBUIFrameTagAdornmentBoss), 1);
    // The count already includes the first tagging. If it is 1 here, the second tagging makes it
    // 2, two undos bring it to 0 and one redo brings it back to 1, which is what the last check
    // compares.
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    ASSERT_EQ(Tag(fFrame, "TB-300"), kSuccess);
    EXPECT_EQ(CountAdornments(fFrame, kTBUIFrameTagAdornmentBoss), 1) << "tagged again: still one";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    // The second undo reverts the first tagging. The adornment has to go with it, without an undo
    // of its own.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(CountAdornments(fFrame, kTBUIFrameTagAdornmentBoss), 0) << "the first tagging took its adornment back";
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(CountAdornments(fFrame, kTBUIFrameTagAdornmentBoss), 1) << "the redone tagging brings it back";
    // One redo leaves the second tagging still to be redone, so CanRedo alone is no failure. The
    // check fails only if a redo is left and the step count also differs from the one noted above.
    EXPECT_FALSE(CmdUtils::CanRedo(db) && CmdUtils::GetUndoStepCount(db) != steps) << "no step of its own";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
}

TEST_F(TBUIPageItemAdornmentsTest, RuleDataGivesTheRuleLabelToOneItemOnlyAndARuleSetToEveryFrameOfItsStory)
{
    ASSERT_EQ(SetRuleData(UIDList(fFrame), "Kitchen Card"), kSuccess);
    EXPECT_EQ(CountAdornments(fFrame, kTBUIFormattingRulesPageItemAdornmentBoss), 1);
    const UIDRef other = FrameUtils::CreateSpline(fLayer, PMRect(300, 300, 400, 380));
    UIDList both(fFrame);
    both.Append(other.GetUID());
    // The frame already has its label from the call for one item, so only the other item can show
    // whether a call for two items adds any.
    ASSERT_EQ(SetRuleData(both, "Kitchen Card"), kSuccess);
    EXPECT_EQ(CountAdornments(other, kTBUIFormattingRulesPageItemAdornmentBoss), 0) << "many items: none";

    // A rule set on the story: its frame; a frame threaded on later gets it as well.
    const std::vector<UIDRef> none = ThreadSecondFrame();
    // The list holds both frames of the story, neither with a rule set yet. It is used again for
    // the checks after each ApplyRuleSet.
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(CountAdornments(none[1], kTBUIFormattingRulesStoryAdornmentBoss), 0) << "no rule set yet";
    ASSERT_EQ(ApplyRuleSet(fStory, "Cards"), kSuccess);
    for (const UIDRef& frame : none) EXPECT_EQ(CountAdornments(frame, kTBUIFormattingRulesStoryAdornmentBoss), 1);
    // Applying the same set again must find the adornments already there; a second one on either
    // frame would make the count 2.
    ASSERT_EQ(ApplyRuleSet(fStory, "Cards"), kSuccess);
    for (const UIDRef& frame : none) EXPECT_EQ(CountAdornments(frame, kTBUIFormattingRulesStoryAdornmentBoss), 1);
    // No rule set is applied after this call, so the third frame can get its adornment only from
    // being threaded into a story that has a set.
    const std::vector<UIDRef> three = ThreadSecondFrame();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(CountAdornments(three[2], kTBUIFormattingRulesStoryAdornmentBoss), 1);
}

TEST_F(TBUIPageItemAdornmentsTest, TheFrameTagSaysWhatImageFrameLabelAsks)
{
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess);
    InterfacePtr<IPMUnknown> shape(fFrame, IID_IBOSS);
    // Each row pairs a label setting with the text expected for the item tagged TB-100. An empty
    // setting falls back to the key, NONE gives no text, FieldName gives the name of the tagged
    // field, and an expression is worked out from the record's fields.
    const struct {
        const char* fFrameLabel;
        const char* fText;
    } cases[] = {
        {"", "TB-100"},
        {"NONE", ""},
        {"FieldName", "Picture"},
        {"CONCAT(FIELDSTR(Name),' ',FIELDSTR(Price))", "Oak Desk Lamp 49.90"},
    };
    for (const auto& c : cases) {
        PMString text;
        // The setting is passed in as an argument, so the cases need neither a stored setting nor
        // a draw.
        TBUIFrameTagAdornment::GetLabelText(shape, LayoutText(c.fFrameLabel), text);
        EXPECT_EQ(text.GetUTF8String(), c.fText) << c.fFrameLabel;
    }
    PMString failing;
    TBUIFrameTagAdornment::GetLabelText(shape, LayoutText("NOSUCHCOMMAND(Name)"), failing);
    // The wording of the error is left open. The text only has to be there and differ from the
    // key, so that a failing command can't pass for the plain fallback.
    EXPECT_FALSE(failing.empty());
    EXPECT_NE(failing.GetUTF8String(), "TB-100") << "the commands' error text";

    // No such record: the key.
    ASSERT_EQ(Tag(fFrame, "TB-999"), kSuccess);
    PMString missing;
    TBUIFrameTagAdornment::GetLabelText(shape, LayoutText("CONCAT(FIELDSTR(Name),' ',FIELDSTR(Price))"), missing);
    EXPECT_EQ(missing.GetUTF8String(), "TB-999");
}

// A label the user's commands work out is worked out again when its record changes, not
// for every command done on the document.
TEST_F(TBUIPageItemAdornmentsTest, AFrameTagsCommandsRunAgainOnlyWhenItsRecordChanged)
{
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess);
    InterfacePtr<IPMUnknown> shape(fFrame, IID_IBOSS);
    // The random number shows whether the commands ran: two runs would agree about once in a
    // billion, so an equal text means the earlier result was used again.
    const PMString label = LayoutText("CONCAT(FIELDSTR(Name),' ',RANDOM(1,1000000000))");
    PMString first, afterCommand, afterChange;
    TBUIFrameTagAdornment::GetLabelText(shape, label, first);
    ASSERT_NE(first.GetUTF8String().find("Oak Desk Lamp "), std::string::npos) << first.GetUTF8String();
    // Tagging with the same key is a command on the document that leaves the record's fields as
    // they were.
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess) << "a command done on the document";
    TBUIFrameTagAdornment::GetLabelText(shape, label, afterCommand);
    EXPECT_EQ(afterCommand, first) << "the same record: the label as it was, its commands not run again";

    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* record = records->GetByUniqueIdentifier(PMString("TB-100"));
    ASSERT_TRUE(record);
    record->GetFieldByName(PMString("Name"))->SetContent(PMString("Brass Lamp"), ITBField::kContentSourceDefault, record);
    TBUIFrameTagAdornment::GetLabelText(shape, label, afterChange);
    // Only the part before the random number is compared, as a fresh run draws a new number.
    EXPECT_NE(afterChange.GetUTF8String().find("Brass Lamp "), std::string::npos) << afterChange.GetUTF8String();
}

TEST_F(TBUIPageItemAdornmentsTest, TheFrameTagHangsBelowTheFrameInItsColourAndOnlyWhereAsked)
{
    ASSERT_TRUE(Texts().empty() || TextPaint(Draw(), "TB-100") == nullptr);
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess);
    std::vector<IDisplayList::Paint> paints = Draw();
    const IDisplayList::Paint* label = TextPaint(paints, "TB-100");
    ASSERT_TRUE(label) << InterfacePtr<IDisplayList>(fPort, IID_IDISPLAYLIST)->Dump();
    EXPECT_EQ(CountFills(paints, 0, 1, 0), 1) << "the green brackets, one fill";
    InterfacePtr<IPMUnknown> shape(fFrame, IID_IBOSS);
    // The path box is in the frame's own coordinates and the label's position in those of its
    // paint. Both are taken through their matrices so that they can be compared in one space.
    const PMRect bounds = InnerToPasteboardMatrix(shape).Transform(InterfacePtr<IGeometry>(fFrame, IID_IGEOMETRY)->GetPathBoundingBox());
    const PMPoint origin = label->fMatrix.Transform(PMPoint(label->fX, label->fY));
    // The text starts 2 points to the right of the frame's left edge. Y grows downwards, so a
    // larger Y in the next check means lower on the page.
    EXPECT_NEAR(ToDouble(origin.X()), ToDouble(bounds.Left()) + 2, 0.01) << "flush with the left edge";
    EXPECT_GT(ToDouble(origin.Y()), ToDouble(bounds.Bottom())) << "below the frame";

    // The painted bounds reach the label; printed and proxy passes show none.
    TBUIFrameTagAdornment adornment(shape);
    const PMRect box = InterfacePtr<IGeometry>(fFrame, IID_IGEOMETRY)->GetPathBoundingBox();
    // With an identity matrix the result stays in the frame's own coordinates and can be held
    // against its box. The bounds may grow only downwards here: the top stays and the bottom moves
    // by more than 5 points.
    const PMRect painted = adornment.GetPaintedAdornmentBounds(shape, kAdornmentAfterShape, box, PMMatrix());
    EXPECT_GT(ToDouble(painted.Bottom()), ToDouble(box.Bottom()) + 5);
    EXPECT_EQ(ToDouble(painted.Top()), ToDouble(box.Top()));
    EXPECT_EQ(TextPaint(Draw(kDrawForPrint), "TB-100"), nullptr);
    SetSetting("PrintFieldMarkers", "yes");
    EXPECT_NE(TextPaint(Draw(kDrawForPrint), "TB-100"), nullptr);
    // The print setting is still on at this point, and the proxy pass shows no tag all the same.
    EXPECT_EQ(TextPaint(Draw(kDrawProxy), "TB-100"), nullptr);

    // Scaled 200 %: the label keeps its size.
    InterfacePtr<ITransform> transform(fFrame, IID_ITRANSFORM);
    PMMatrix scaled = transform->GetInnerToParentMatrix();
    // The label's scale is read before the frame's matrix changes. A label that simply followed
    // its frame would come out at twice this value.
    const double before = ToDouble(TextPaint(Draw(), "TB-100")->fMatrix.GetXScale());
    scaled.Scale(2, 2);
    transform->SetInnerToParentMatrix(scaled);
    const IDisplayList::Paint* big = TextPaint(Draw(), "TB-100");
    ASSERT_TRUE(big);
    EXPECT_NEAR(ToDouble(big->fMatrix.GetXScale()), before, 1e-6);

    // A text frame is no frame for a tag; the document's markers hidden: none either.
    ASSERT_EQ(Tag(Items().GetRef(0), "TB-300"), kSuccess);
    EXPECT_EQ(TextPaint(Draw(), "TB-300"), nullptr);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> hide(commands->QueryTBSetTagsViewingPrefsCmd(ITBDisplayTagsData::kMarkersHidden, fDocument));
    ASSERT_TRUE(hide);
    ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
    EXPECT_EQ(TextPaint(Draw(), "TB-100"), nullptr);
}

TEST(TBUIFormattingRulesPageItemAdornmentColours, TheStatusBoxTellsTheRulesState)
{
    using A = TBUIFormattingRulesPageItemAdornment;
    EXPECT_EQ(A::GetStatusColour(true, 0), (A::StatusColour{0, 1, 0}));
    EXPECT_EQ(A::GetStatusColour(true, 0x8000), (A::StatusColour{1, 0.5, 0}));
    // 0x8002 is 0x8000 and 0x2 together. 0x8000 alone gives orange and 0x2 alone gives red, so red
    // wins when both are set.
    EXPECT_EQ(A::GetStatusColour(true, 0x8002), (A::StatusColour{1, 0, 0}));
    EXPECT_EQ(A::GetStatusColour(true, 0x2), (A::StatusColour{1, 0, 0}));
    EXPECT_EQ(A::GetStatusColour(false, 0), (A::StatusColour{1, 1, 0}));
}

TEST_F(TBUIPageItemAdornmentsTest, TheRuleLabelHangsBelowTheBottomRightAndTheRuleSetLabelStaysWhenLabelsAreHidden)
{
    ASSERT_EQ(SetRuleData(UIDList(fFrame), "Kitchen Card"), kSuccess);
    // The story now has two frames, so the rule set below reaches both.
    ThreadSecondFrame();
    ASSERT_EQ(ApplyRuleSet(fStory, "Cards"), kSuccess);
    std::vector<IDisplayList::Paint> paints = Draw();
    const IDisplayList::Paint* rule = TextPaint(paints, "Kitchen Card");
    const IDisplayList::Paint* set = TextPaint(paints, "Cards");
    ASSERT_TRUE(rule && set) << InterfacePtr<IDisplayList>(fPort, IID_IDISPLAYLIST)->Dump();
    EXPECT_TRUE(IsColour(*set, 1, 1, 1)) << "white on black";
    EXPECT_EQ(CountFills(paints, 0.85, 0.85, 0.85), 1) << "the grey tag";
    // Yellow is what GetStatusColour gives for false, whereas a true with no flags would be green.
    EXPECT_EQ(CountFills(paints, 1, 1, 0), 1) << "no record sets: a yellow box";
    InterfacePtr<IPMUnknown> shape(fFrame, IID_IBOSS);
    TBUIFormattingRulesPageItemAdornment adornment(shape);
    // These bounds are from before the lock and serve again below as the width to compare with.
    const PMRect label = adornment.GetLabelBounds(shape);
    const PMRect box = InterfacePtr<IGeometry>(fFrame, IID_IGEOMETRY)->GetPathBoundingBox();
    EXPECT_NEAR(ToDouble(label.Right()), ToDouble(box.Right()), 0.01) << "flush with the frame's right edge";
    EXPECT_NEAR(ToDouble(label.Top()), ToDouble(box.Bottom()), 0.01) << "under its bottom";
    // The whole list of drawn texts is compared, so any label in the print pass would fail the
    // check, not just the two looked for above.
    EXPECT_EQ(Texts(kDrawForPrint), std::vector<std::string>{"Hello world"}) << "no labels in print";

    // Locked: 6 points wider.
    ASSERT_EQ(SetRuleData(UIDList(fFrame), "Kitchen Card", true), kSuccess);
    EXPECT_NEAR(ToDouble(adornment.GetLabelBounds(shape).Width() - label.Width()), 6, 0.01);

    // Hidden labels: the rule's goes, the rule set's stays.
    InterfacePtr<ITBFormattingRulesDocData> rules(fDocument, IID_ITBFORMATTINGRULESDOCDATA);
    ASSERT_TRUE(rules);
    ASSERT_EQ(rules->ProcessSetAdornmentDisplayCmd(ITBFormattingRulesDocData::kRuleLabelsHidden), kSuccess);
    paints = Draw();
    EXPECT_EQ(TextPaint(paints, "Kitchen Card"), nullptr);
    EXPECT_NE(TextPaint(paints, "Cards"), nullptr);

    // An empty rule name draws nothing, yet its bounds hold a 14-point-wide label.
    ASSERT_EQ(SetRuleData(UIDList(fFrame), ""), kSuccess);
    // Labels are still hidden here; the bounds are asked for directly and don't depend on that.
    EXPECT_NEAR(ToDouble(adornment.GetLabelBounds(shape).Width()), 14, 0.01);
}

// The user's label runs its field commands once for all redraws; a command done on the
// document has it worked out afresh.
TEST_F(TBUIPageItemAdornmentsTest, ALabelOfTheUsersFollowsItsRecordAndOutlivesOtherCommands)
{
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess);
    // Here the label comes from the stored setting and is checked through a full draw, while the
    // tests above hand it to GetLabelText.
    SetSetting("ImageFrameLabel", "CONCAT(FIELDSTR(Name),'!')");
    ASSERT_NE(TextPaint(Draw(), "Oak Desk Lamp!"), nullptr);
    // Changed behind the document's back: the next redraw shows the record as it is.
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBField* name = project->FindRecord(LayoutText("TB-100"))->GetFieldByName(LayoutText("Name"));
    name->SetContent_Raw(LayoutText("Brass Lamp"));
    // Raw and formatted content get the same text, so the label reads "Brass Lamp!" whichever of
    // the two its command takes.
    name->SetFormattedContent(LayoutText("Brass Lamp"));
    for (int i = 0; i < 100; ++i) ASSERT_NE(TextPaint(Draw(), "Brass Lamp!"), nullptr) << i;
    // A command done on the document that leaves the record alone leaves the label so.
    const UIDRef other = FrameUtils::CreateSpline(fLayer, PMRect(300, 300, 400, 380));
    ASSERT_TRUE(other.GetDataBase());
    EXPECT_NE(TextPaint(Draw(), "Brass Lamp!"), nullptr) << InterfacePtr<IDisplayList>(fPort, IID_IDISPLAYLIST)->Dump();
}

// The frame tag as the user reads it: a picture of the spread, read back by OCR.
TEST_F(TBUIPageItemAdornmentsTest, APictureOfTheSpreadShowsTheFrameTagLegibly)
{
    // A machine without the OCR program skips the test instead of failing it.
    if (std::system("tesseract --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no tesseract";
    ASSERT_EQ(Tag(fFrame, "TB-100"), kSuccess);
    LayoutDrawing::DrawSession session;
    std::string error;
    const auto written = LayoutDrawing::WriteSpreadPNGs(fDocument, fSandbox / "png", 6.0, session, error);
    ASSERT_EQ(written.size(), 1u) << error;
    // One thread: OpenMP's threads of pictures read side by side spin against each other for minutes.
    const std::string command = "OMP_THREAD_LIMIT=1 tesseract '" + written[0].string() + "' stdout --psm 11 2>/dev/null";
    std::string read;
    // If the pipe can't be opened, the text stays empty and the last check fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) read += buffer;
        pclose(pipe);
    }
    // Mode 11 looks for scattered text in no particular order, so the key is searched for anywhere
    // in the output.
    EXPECT_NE(read.find("TB-100"), std::string::npos) << read;
}
