// One template item standing for several: a frame repeating its text once per entry of a list
// field, its field given its content back however the repetition ends, and the items a
// product needs, chosen without changing the document.

#include "ProductTemplateFixture.h"

#include "../FailingCommand.h"

#include "TBProductStyle.h"

#include "scripting/IScriptLabel.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

namespace {

class TBProductStyleRepeatTest : public ProductTemplateFixture {
protected:
    TBProductStyleRepeatTest() : ProductTemplateFixture("productstylerepeat") {}

    static void SetLabel(const UIDRef& item, const char* label)
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
        ASSERT_TRUE(labels);
        labels->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(label));
    }
    void BuildColours()
    {
        BuildTemplate({"<<Colours>>;", "<<Colours>>"});
        SetLabel(fFrames[0], "RepeatFor(Colours,',')");
        History()->DiscardHistory(fDocument);
    }
    std::string Colours(int32 record) const
    {
        return Record(record)->GetFieldByName(PMString("Colours"))->GetContent().GetUTF8String();
    }
};

TEST_F(TBProductStyleRepeatTest, AFrameRepeatsItsTextOncePerEntryOfTheListAndTheFieldKeepsItsContent)
{
    BuildColours();
    std::string error;
    ASSERT_EQ(Run(Items({0, 1}), Product(0), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[red];[green];[blue];");
    EXPECT_EQ(Colours(0), "red, green,blue");
    // Frames populated after the repetition see the whole list.
    EXPECT_EQ(Drawn(1), "[red, green,blue]");
}

TEST_F(TBProductStyleRepeatTest, AnEmptyFieldLeavesNeitherTheTemplateNorCopies)
{
    BuildColours();
    std::string error;
    ASSERT_EQ(Run(Items({0}), Product(1), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "");
}

// The repetition is all or nothing: a copy failing midway fails the run, which takes back what
// it did, the template included, and says where the copy could not go.
TEST_F(TBProductStyleRepeatTest, ACopyFailingMidwayFailsTheRunWithTheTemplateKeptAndTheFieldBack)
{
    BuildColours();
    const std::string before = Dump();
    std::string error;
    {
        FailingCommand refuse(kPasteTextCmdBoss, 2);
        EXPECT_EQ(Run(Items({0}), Product(0), 0, 0xd, &error), kTBTextPasteErr);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Colours(0), "red, green,blue");
}

TEST_F(TBProductStyleRepeatTest, ATemplateThatCannotBeDeletedFailsTheRunWithTheFieldBack)
{
    BuildColours();
    int32 deletes = 0;
    {
        FailingCommand count(kDeleteTextCmdBoss, 0);
        std::string error;
        ASSERT_EQ(Run(Items({0}), Product(0), 0, 0xd, &error), kSuccess) << error;
        deletes = count.Seen();
    }
    ASSERT_GT(deletes, 0);
    BuildColours();
    const std::string before = Dump();
    std::string error;
    {
        // The template's deletion is the run's last.
        FailingCommand refuse(kDeleteTextCmdBoss, deletes);
        EXPECT_EQ(Run(Items({0}), Product(0), 0, 0xd, &error), kTBMessageErr);
    }
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Colours(0), "red, green,blue");
}

TEST_F(TBProductStyleRepeatTest, BoxesToCopyLeaveOutWhatTheProductDoesNotNeedAndChangeNothing)
{
    BuildTemplate({"<<Name>>", "<<Name>>", "<<Name>>", "<<Name>>", "<<Name>>", "<<Name>>"});
    const UIDRef inner = GroupFrames({1, 2, 3});
    UIDList outerItems(DB());
    outerItems.Append(fFrames[0].GetUID());
    outerItems.Append(inner.GetUID());
    InterfacePtr<ICommand> grouping(PageItemCommandUtils::CreateGroupCmd(outerItems));
    ASSERT_EQ(CmdUtils::ProcessCommand(grouping), kSuccess);
    const UIDRef outer = grouping->GetItemList()->GetRef(0);
    for (const int32 out : {0, 3, 4}) Attributes(fFrames[static_cast<size_t>(out)])->fShowHide["TB-100"] = {5, 2};
    SetPositionCode(fFrames[5], "7");
    History()->DiscardHistory(fDocument);
    const std::string before = Dump();

    InterfacePtr<ITBProductStyle> style(NewStyle());
    UIDList items(DB());
    for (const UIDRef& item : {outer, fFrames[4], fFrames[5]}) items.Append(item.GetUID());
    style->Initialise(items, Group({0}), 1, 0xd, kFalse, 0);
    UIDList boxes;
    style->GetBoxesToCopy(Product(0), boxes);
    // The inner group gives two of its three; the outer group's two children give two: whole.
    EXPECT_EQ(UIDs(boxes), UIDs(UIDList(outer)));
    EXPECT_EQ(Dump(), before);

    UIDList forOther;
    style->GetBoxesToCopy(Product(1), forOther);
    // Nothing is left out for another product; a position code choosing nothing gives nothing.
    EXPECT_EQ(UIDs(forOther), (std::vector<UID>{outer.GetUID(), fFrames[4].GetUID()}));
}

}  // namespace
