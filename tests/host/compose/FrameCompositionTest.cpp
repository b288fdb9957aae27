// Stories composed into their frames: how much text a frame shows follows its size, the
// text's point size and the boxes of inline items, and text that no frame takes is overset.

#include "../StartedHostTest.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "compose/LineComposer.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrameColumn.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryMeasure.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

class FrameCompositionTest : public StartedHostTest {
protected:
    FrameCompositionTest() : StartedHostTest("compose") {}

    static std::string Words(int32 count)
    {
        std::string text;
        for (int32 i = 0; i < count; ++i) text += "word ";
        return text;
    }

    // What each frame of the story's thread shows, "start+span" per frame.
    static std::string Shown(const UIDRef& storyRef, int32 frames)
    {
        // Asks for each frame by its index in the thread. The pairs are joined with single spaces,
        // so one string comparison covers both the starts and the spans.
        InterfacePtr<IFrameListCompanion> companion(storyRef, IID_IFRAMELISTCOMPANION);
        std::string out;
        for (int32 f = 0; f < frames; ++f) {
            int32 start = -1, span = 0;
            companion->GetFrameTextRange(f, &start, &span);
            out += (f ? " " : "") + std::to_string(start) + "+" + std::to_string(span);
        }
        return out;
    }

    // Builds a fresh one-frame document for each call, so results are independent. The span counts
    // the final paragraph mark when everything fits, which makes the largest answer the text's
    // size plus one.
    static int32 ShownBy(const PMRect& bounds, const std::string& text, PMReal pointSize = 12.0)
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, bounds, text.c_str());
        builder.Run(0, static_cast<int32>(text.size()), {TestAttributes::PointSize(pointSize)});
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
        int32 start = -1, span = 0;
        companion->GetFrameTextRange(0, &start, &span);
        return span;
    }
};

}  // namespace

TEST_F(FrameCompositionTest, AFrameShowsWhatFitsAndTheRestIsOverset)
{
    // "word " is 29.4 points at 12 points, a line 14.4 high: three words a line, three lines.
    const std::string text = Words(20);
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 100, 50), text.c_str()).ThreadedFrame(1, PMRect(0, 0, 100, 50));
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    // Three words take 88.2 of 100 points and a fourth would need 117.6, so a line holds 15
    // characters. Three lines take 43.2 of 50 points, which makes 45 characters a frame; the last
    // 10 of the 100 are overset.
    EXPECT_EQ(Shown(builder.GetStory(0), 2), "0+45 45+45");
    InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
    // 44 and 45 are the two sides of the frame boundary, and 90 is the first position after the
    // second frame.
    EXPECT_EQ(companion->GetFrameIndex(44), 0);
    EXPECT_EQ(companion->GetFrameIndex(45), 1);
    EXPECT_EQ(companion->GetFrameIndex(90), -1) << "overset";
    EXPECT_EQ(companion->GetFrameIndex(static_cast<int32>(text.size())), -1) << "the final paragraph mark too";
}

TEST_F(FrameCompositionTest, HorizontalScaleNarrowsTheAdvancesAndIsDumped)
{
    // Four words are 117.6 points wide at 12 points: overset on one 100-point line, 94 at 80 %.
    const std::string text = "word word word word";
    // The frame is 15 points high, room for a single 14.4-point line, so the span tells directly
    // how much fits in one line's width.
    const auto shown = [&](PMReal scale, std::string* dump) {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(0, 0, 100, 15), text.c_str());
        builder.Run(0, static_cast<int32>(text.size()),
                    {TestAttributes::PointSize(12.0), TestAttributes::HorizontalScale(scale)});
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        if (dump) *dump = DocumentDumper::DumpStory(builder.GetStory(0));
        InterfacePtr<IFrameListCompanion> companion(builder.GetStory(0), IID_IFRAMELISTCOMPANION);
        int32 start = -1, span = 0;
        companion->GetFrameTextRange(0, &start, &span);
        return span;
    };
    std::string dump;
    EXPECT_LT(shown(100.0, nullptr), static_cast<int32>(text.size())) << "overset at full width";
    EXPECT_EQ(shown(80.0, &dump), static_cast<int32>(text.size()) + 1) << "all and the final mark";
    EXPECT_NE(dump.find("horizontal scale 80"), std::string::npos) << dump;
    // At 150 % a word with its space takes 44.1 points, so fewer words fit in 100 points than at
    // 29.4 each.
    EXPECT_LT(shown(150.0, nullptr), shown(100.0, nullptr)) << "wider advances show less";
}

TEST_F(FrameCompositionTest, BiggerFramesAndSmallerTextShowMore)
{
    const std::string text = Words(40);
    const int32 small = ShownBy(PMRect(0, 0, 100, 50), text);
    // Twice the height gives six lines instead of three, as 86.4 points fit in 100 and 100.8 do
    // not: 90 characters against 45.
    const int32 taller = ShownBy(PMRect(0, 0, 100, 100), text);
    const int32 wider = ShownBy(PMRect(0, 0, 200, 50), text);
    const int32 larger = ShownBy(PMRect(0, 0, 100, 50), text, 24.0);
    EXPECT_LT(small, taller);
    EXPECT_LT(small, wider);
    EXPECT_LT(larger, small);
    // The text has 200 characters, so a frame with room to spare shows 201.
    EXPECT_EQ(ShownBy(PMRect(0, 0, 600, 600), text), static_cast<int32>(text.size()) + 1) << "all and the final mark";
}

namespace {

// The story's lines as the companion tells them, and as composing the whole story from its
// frames' columns gives them: "start+span@column:top" each.
std::string ComposedLines(const UIDRef& storyRef)
{
    InterfacePtr<IFrameListCompanion> companion(storyRef, IID_IFRAMELISTCOMPANION);
    std::string out;
    // This string is compared whole with the one from WholeComposition, so both must keep the same
    // order, separators and number format. std::to_string prints six decimals, which hides smaller
    // rounding differences in the tops.
    for (const IFrameListCompanion::ComposedLine& line : companion->GetComposedLines(-1))
        out += std::to_string(line.fStart) + "+" + std::to_string(line.fSpan) + "@" +
               std::to_string(line.fColumn.Get()) + ":" + std::to_string(ToDouble(line.fInnerBounds.Top())) + " ";
    return out;
}

std::string WholeComposition(const UIDRef& storyRef)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    std::vector<LineComposer::Column> columns;
    // Runs parallel to columns: entry n of both describes the same column, since a line names its
    // column only by index.
    std::vector<std::pair<UID, PMRect>> slots;
    for (int32 f = 0; f < frames->GetFrameCount(); ++f) {
        InterfacePtr<IHierarchy> frame(storyRef.GetDataBase(), frames->GetNthFrameUID(f), IID_IHIERARCHY);
        // Columns are gathered in thread order, frame by frame, because text flows through them in
        // the order given. Each child of a threaded frame must be a text column here.
        for (int32 c = 0; c < frame->GetChildCount(); ++c) {
            InterfacePtr<ITextFrameColumn> column(storyRef.GetDataBase(), frame->GetChildUID(c), IID_ITEXTFRAMECOLUMN);
            const PMRect box = column->GetColumnBounds();
            columns.push_back(LineComposer::Column{f, ToDouble(box.Width()), ToDouble(box.Height())});
            slots.emplace_back(frame->GetChildUID(c), box);
        }
    }
    // Measures the full thread, final paragraph mark included, and composes it in one go, without
    // using any lines composed earlier.
    const LineComposer::Result result =
        LineComposer::Compose(MeasureStoryRange(story, 0, story->GetPrimaryStoryThreadSpan()), columns);
    std::string out;
    for (const LineComposer::Line& line : result.fLines) {
        const auto& [column, box] = slots[static_cast<size_t>(line.fColumn)];
        // The composer gives a line's top relative to its column, so the column's own top is added
        // to match the bounds the companion reports.
        out += std::to_string(line.fStart) + "+" + std::to_string(line.fSpan) + "@" + std::to_string(column.Get()) +
               ":" + std::to_string(ToDouble(box.Top()) + line.fTop) + " ";
    }
    return out;
}

// Runs a newly created command and holds it until it is done. The result is read before the global
// error code is reset, so the caller learns of a failure but the next step does not inherit it. A
// null command gives kFailure.
ErrorCode RunCommand(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

// After every kind of change a story meets (text put in and taken out at its start, middle
// and end, attributes, items anchored, resized and freed, undo and redo), what the story's
// frames show is what composing the whole story gives.
TEST_F(FrameCompositionTest, ComposingAgainAfterEachChangeGivesTheWholeComposition)
{
    std::u16string text;
    // Every fourth piece carries a replacement character. A group of four is 22 characters long,
    // so the 15 placeholders stand at 20, 42, 64 and so on up to 328, in a text of 330.
    for (int32 i = 0; i < 60; ++i) text += i % 4 == 3 ? u"word \uFFFC " : u"word ";
    DocumentBuilder builder;
    // Frames 0 and 1 share one thread with different widths, so a line that moves across must
    // break anew. Frame 2 holds an empty story of its own until a later step threads it on.
    builder.Pages(3)
        .TextFrame(0, PMRect(0, 0, 150, 120), WideString(text))
        .ThreadedFrame(1, PMRect(0, 0, 90, 200))
        .TextFrame(2, PMRect(0, 0, 70, 60), "");
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    const UIDRef storyRef = builder.GetStory(0);
    IDataBase* db = storyRef.GetDataBase();
    InterfacePtr<ITextModelCmds> commands(storyRef, IID_ITEXTMODELCMDS);
    const UIDRef parent = PageItemUtils::GetPageItemParent(builder.GetFrame(0));
    std::vector<UIDRef> anchored;
    // Makes a frame on the page and ties it to the character at the given position, which must
    // already be a replacement character. The items are kept in order of anchoring, so later steps
    // can name them by index.
    const auto anchor = [&](int32 at, const PMRect& box) {
        const UIDRef item = FrameUtils::CreateSpline(parent, box);
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss);
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        // The range and the item must be in the command before it is run; the story goes in the
        // item list, the frame in the IUIDData.
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(storyRef));
        anchored.push_back(item);
        return RunCommand(command);
    };
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != kTextChar_ObjectReplacement) continue;
        ASSERT_EQ(anchor(static_cast<int32>(at), PMRect(0, 0, 20, 10)), kSuccess);
    }
    // Checks the starting state, so a difference found after a step can be put down to that step.
    ASSERT_EQ(ComposedLines(storyRef), WholeComposition(storyRef));

    const auto insert = [&](int32 at, const char16_t* words) {
        return RunCommand(commands->InsertCmd(at, boost::make_shared<WideString>(std::u16string_view(words))));
    };
    // Point size goes to the character strand, while leading below goes to the paragraph strand;
    // the strand given must match the kind of attribute.
    const auto size = [&](int32 at, int32 length, PMReal points) {
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(TestAttributes::PointSize(points));
        return RunCommand(commands->ApplyCmd(at, length, list, kCharAttrStrandBoss));
    };
    const auto lead = [&](int32 at, int32 length, PMReal points) {
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(TestAttributes::Leading(points));
        return RunCommand(commands->ApplyCmd(at, length, list, kParaAttrStrandBoss));
    };
    // Unlike the two helpers above, this names no strand. The attribute in the list tells what to
    // clear, and a range without it must still succeed.
    const auto clear = [&](int32 at, int32 length, const InterfacePtr<IPMUnknown>& attribute) {
        auto classes = boost::make_shared<AttributeBossList>();
        classes->ApplyAttribute(attribute);
        return RunCommand(commands->ClearOverridesCmd(at, length, classes));
    };
    // Sets an absolute width and height. The anchored frames start at 20 by 10, so 40 by 60 grows
    // one and 5 by 5 shrinks another.
    const auto resize = [&](size_t n, PMReal width, PMReal height) {
        return Utils<IGeometryFacade>()->ResizeItems(UIDList(anchored[n]), Transform::InnerCoordinates(),
                                                     Geometry::kPathBounds, Transform::TransformOrigin(),
                                                     Geometry::ResizeValue::To(width, height));
    };
    // Takes the item, not the story, as its target. The indexes used must still be anchored: the
    // deletion of 40 to 69 takes out item 1, whose character moved from 42 to 48 when "First "
    // went in, but not item 2, which then stands at 70.
    const auto release = [&](size_t n) {
        InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kRemoveFromHierarchyCmdBoss, UIDList(anchored[n])));
        return CmdUtils::ProcessCommand(remove);
    };
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    // Works out the position before the final paragraph mark anew at each call, since nearly every
    // step changes the length. Inserting there keeps the mark last.
    const auto end = [&] { return story->GetPrimaryStoryThreadSpan() - 1; };
    // The steps build on one another, so their order and their offsets belong together. The larger
    // text covers 60 to 99 and clearing takes 70 to 79, leaving stretches on both sides; clearing
    // 5 to 14 finds no size at all. Adding, removing or moving a step shifts what the later
    // offsets hit.
    const struct Step {
        const char* name;
        // The functions capture by reference and run only in the loop at the end, so end() and the
        // anchored list are read as they stand at that step.
        std::function<ErrorCode()> run;
    } steps[] = {
        {"words at the end", [&] { return insert(end(), u"more words at the end "); }},
        {"words at the start", [&] { return insert(0, u"First "); }},
        {"a paragraph in the middle", [&] { return insert(100, u"\rnew paragraph\r"); }},
        {"text taken out of the middle", [&] { return RunCommand(commands->DeleteCmd(40, 30)); }},
        {"a long word", [&] { return insert(7, u"abcdefghijklmnopqrstuvwxyzabcdefghij"); }},
        {"larger text in a range", [&] { return size(60, 40, 20.0); }},
        {"smaller text at the end", [&] { return size(end() - 30, 30, 6.0); }},
        {"a paragraph's own leading", [&] { return lead(100, 5, 30.0); }},
        // Clearing reaches the paragraphs its range touches: only the stretches that lose an
        // attribute compose again.
        {"the leading cleared from a word of that paragraph", [&] { return clear(104, 3, TestAttributes::Leading(30.0)); }},
        {"the size cleared from part of the larger text", [&] { return clear(70, 10, TestAttributes::PointSize(20.0)); }},
        {"a size cleared where the text has none", [&] { return clear(5, 10, TestAttributes::PointSize(20.0)); }},
        {"an anchored frame grows", [&] { return resize(3, 40, 60); }},
        {"an anchored frame shrinks", [&] { return resize(10, 5, 5); }},
        {"an anchored frame freed", [&] { return release(7); }},
        {"a frame anchored at a new character", [&] {
             // The character must be in the text before a frame can be anchored to it. Position 20
             // lies inside the long word put in at 7, so the inline frame lands in the middle of
             // that word. A failed insertion is returned at once and nothing is anchored.
             const ErrorCode inserted = insert(20, u"\uFFFC");
             return inserted != kSuccess ? inserted : anchor(20, PMRect(0, 0, 30, 30));
         }},
        {"a column break", [&] { return insert(50, u"\u001C"); }},
        {"the first frame narrows", [&] {
             // Only the width changes, from 150 to 110, so the lines must break anew though no
             // text did. The two undo steps further on take back the words inserted next and then
             // this narrowing; the redo brings the narrowing back.
             return Utils<IGeometryFacade>()->ResizeItems(UIDList(builder.GetFrame(0)), Transform::InnerCoordinates(),
                                                          Geometry::kPathBounds, Transform::TransformOrigin(),
                                                          Geometry::ResizeValue::To(110, 120));
         }},
        {"words in the narrowed frame", [&] { return insert(30, u"after the resize "); }},
        {"undo", [&] { return CmdUtils::Undo(db); }},
        {"undo again", [&] { return CmdUtils::Undo(db); }},
        {"redo", [&] { return CmdUtils::Redo(db); }},
        {"all but the last paragraph mark taken out", [&] { return RunCommand(commands->DeleteCmd(0, end())); }},
        {"undo of that", [&] { return CmdUtils::Undo(db); }},
        // A frame threaded after the last takes what the last could not; and gives it back.
        {"more words than the frames take", [&] {
             // Adds 560 characters, more than the thread can show, so there is overset text for
             // the next frame to take.
             std::u16string more;
             for (int32 i = 0; i < 80; ++i) more += u"and on ";
             return insert(end(), more.c_str());
         }},
        {"a frame threaded after the last", [&] {
             UIDList linked(db);
             // Lists the text content of frame 1, the thread's last, before that of the empty
             // frame 2, the order in which they are to be linked. The text flows on from the first
             // into the second.
             for (int32 f : {1, 2}) linked.Append(InterfacePtr<IGraphicFrameData>(builder.GetFrame(f), IID_IGRAPHICFRAMEDATA)->GetTextContentUID());
             return RunCommand(CmdUtils::CreateCommand(kTextLinkCmdBoss, linked));
         }},
        {"words in the frame threaded", [&] { return insert(end(), u"still more "); }},
        {"undo of the words", [&] { return CmdUtils::Undo(db); }},
        {"undo of the threading", [&] { return CmdUtils::Undo(db); }},
    };
    for (const Step& step : steps) {
        // Stops at the first step that fails, since the later ones depend on the state it should
        // have left; the step's name goes into the message.
        ASSERT_EQ(step.run(), kSuccess) << step.name;
        // Compares every line's start, span, column and top after each step, so a line left over
        // from before the change shows up even if the amount of text shown is right.
        ASSERT_EQ(ComposedLines(storyRef), WholeComposition(storyRef)) << step.name;
    }
}
