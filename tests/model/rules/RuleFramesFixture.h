/*
 * Builds a one-page document with two text frames before each test and offers helpers that add
 * labelled frames, pictures, groups and inline objects to it. SetUp fills fDocument first and
 * fLayer from it, and the helpers need both: DB() comes from the document, and new frames are put
 * under the layer. Failed checks in the helpers are reported without ending the test, so a later
 * error may follow from an earlier one.
 */
#pragma once
// A placed rule for the arranger's tests: a document of one page whose rule item is a
// group of frames with script labels, and helpers to make, label, anchor and read frames.

#include "ModelHostTest.h"

#include "TBFormattingRuleManipulator.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/TextIDs.h"

#include <string>
#include <vector>

class RuleFramesFixture : public ModelHostTest {
protected:
    explicit RuleFramesFixture(const char* prefix) : ModelHostTest(prefix) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The story starts with the character an inline object takes.
        fBuilder.Pages(1)
            .TextFrame(0, PMRect(0, 0, 100, 40), WideString(std::u16string(u"\uFFFCTitle text")))
            .TextFrame(0, PMRect(0, 50, 100, 90), "Price");
        fDocument = fBuilder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<IHierarchy> text(fBuilder.GetFrame(0), IID_IHIERARCHY);
        // The layer is taken as the parent of the first text frame, which makes the frames added
        // later its siblings.
        fLayer = UIDRef(DB(), text->GetParentUID());
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // An empty frame on the spread layer, `bounds` in pasteboard coordinates.
    UIDRef Frame(const PMRect& bounds, const char* label)
    {
        const UIDRef frame = FrameUtils::CreateSpline(fLayer, bounds);
        EXPECT_NE(frame, UIDRef::gNull);
        Label(frame, label);
        // Reads the bounds back the way the tests do, so a frame placed in other coordinates is
        // noticed here and not in a layout's result.
        EXPECT_EQ(TBFormattingRuleManipulator::GetItemBounds(frame), bounds) << label;
        return frame;
    }
    // A frame holding a picture.
    UIDRef Picture(const PMRect& bounds, const char* label)
    {
        const UIDRef frame = Frame(bounds, label);
        // The image item is made on its own first; the command then puts it into the frame. The
        // frame is returned, so label and bounds are asked of it and not of the picture.
        const UIDRef image = FrameUtils::CreateImageItem(DB(), 20, 10);
        InterfacePtr<ICommand> place(FrameUtils::CreatePlaceItemInFrameCmd(image, frame));
        EXPECT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        return frame;
    }
    static void Label(const UIDRef& item, const char* label)
    {
        // A null label leaves the item untagged, which lets a test make frames without one.
        if (!label) return;
        InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
        ASSERT_TRUE(labels);
        labels->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(label));
    }
    UIDRef Group(std::initializer_list<UIDRef> members, const char* label)
    {
        UIDList list(DB());
        for (const UIDRef& member : members) list.Append(member.GetUID());
        InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(list));
        EXPECT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
        // The command's item list names the new group only once the command has been processed, so
        // it is read after that.
        const UIDRef made = group->GetItemList()->GetRef(0);
        Label(made, label);
        return made;
    }
    // `item` becomes the inline object of the story's object character at `at`.
    void Anchor(const UIDRef& story, const UIDRef& item, int32 at)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        // Start and end are both the character's own index: 0 means the U+FFFC that SetUp puts at
        // the front of the title story.
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(story));
        EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }

    static std::string LabelOf(const UIDRef& item)
    {
        InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
        // An item without the label interface gives an empty text here, whereas Label() fails the
        // test for it.
        return labels ? labels->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String() : "";
    }
    // The list's labels, "a b c".
    static std::string Labels(const FormattingRuleGroupManipulator& list)
    {
        std::string labels;
        // Follows the list's own order, so the text shows how the frames were sorted as well as
        // which ones are there.
        for (int32 i = 0; i < list.GetFrameCount(); ++i)
            labels += (i ? " " : "") + std::string(list.GetFrame(i)->fLabel.GetUTF8String());
        return labels;
    }
    static PMRect Bounds(const UIDRef& item) { return TBFormattingRuleManipulator::GetItemBounds(item); }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }
    int32 Steps() const { return CmdUtils::GetUndoStepCount(DB()); }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fLayer;
};
