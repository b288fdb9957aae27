// A template frame repeated once per record or group of the product, and once per item of a
// field holding several values: the separators, the field commands of repeated pictures, the
// copies in walk order, and the field's content given back however the repetition ends.

#include "ProductTemplateFixture.h"

#include "../FailingCommand.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "TBProductStyle.h"
#include "TBRuleFieldData.h"

#include "layout/FrameUtils.h"
#include "objectmodel/Boss.h"
#include "scripting/IScriptLabel.h"
#include "text/IItemStrand.h"

#include "text/TextIDs.h"

#include <gtest/gtest.h>

namespace {

// The helpers read and write the Colours field in both forms it keeps, content and formatted
// content, because a repetition has to leave both as it found them. Tests that check the drawn
// text compare Drawn(0) with one run of text per copy, where each field's value stands in square
// brackets.
class TBProductStyleRepeatRecordsTest : public ProductTemplateFixture {
protected:
    TBProductStyleRepeatRecordsTest() : ProductTemplateFixture("productstylerepeatrecords") {}

    // The formatted content as given: the record's own formatting would trim it.
    void SetColours(int32 record, const char* content)
    {
        ITBField* field = Record(record)->GetFieldByName(PMString("Colours"));
        field->SetContent_Raw(PMString(content));
        field->SetFormattedContent(PMString(content));
    }
    std::string Colours(int32 record) const
    {
        return Record(record)->GetFieldByName(PMString("Colours"))->GetContent().GetUTF8String();
    }
    std::string FormattedColours(int32 record) const
    {
        return Record(record)->GetFieldByName(PMString("Colours"))->GetFormattedContent().GetUTF8String();
    }
};

TEST_F(TBProductStyleRepeatRecordsTest, TheSeparatorIsTheFirstLineBreakKindFoundAndTheCommandPicksAnItem)
{
    // The first row holds all three kinds of line break, and the pair \r\n wins although a lone \r
    // and a lone \n also occur. A comma is no line break, so the last row expects both an empty
    // separator and an empty escape.
    const struct {
        const char* content;
        const char* separator;
        const char* escape;
    } cases[] = {{"a\r\nb\rc\n", "\r\n", "^p^n"}, {"a\rb\r", "\r", "^p"}, {"a\nb", "\n", "^n"}, {"a, b", "", ""}};
    for (const auto& c : cases) {
        // Starting from a value that no case expects shows that the escape is written even when no
        // separator is found: for "a, b" it must become empty, not stay "unset".
        PMString escape("unset");
        EXPECT_EQ(TBProductStyle::RepearForEachRecord_DetermineDelim(PMString(c.content), &escape).GetUTF8String(),
                  c.separator);
        EXPECT_EQ(escape.GetUTF8String(), c.escape);
    }
    // The item number stands unquoted between the quoted field name and the quoted separator, and
    // the separator is given in its ^ form, not as raw line break characters. Item 0 is the first
    // one.
    EXPECT_EQ(TBProductStyle::RepearForEachRecord_BuildPARTSTRCommand(PMString("Colour"), 0, PMString("^p^n"))
                  .GetUTF8String(),
              "PARTSTR('Colour',0,'^p^n')");
    EXPECT_EQ(
        TBProductStyle::RepearForEachRecord_BuildPARTSTRCommand(PMString("Colour"), 2, PMString("^p")).GetUTF8String(),
        "PARTSTR('Colour',2,'^p')");
}

TEST_F(TBProductStyleRepeatRecordsTest, EveryRecordGetsACopyAndAListFieldOnePerItemTheEmptyOneToo)
{
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>;"}));
    SetPositionCode(fFrames[0], "ALL");
    History()->DiscardHistory(fDocument);
    std::string error;
    ASSERT_EQ(Run(Items({0}), Group({0, 1, 2}), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp];[Desk];[Chair];");

    SetColours(0, "a\rb\r");
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>=<<Colours>>;"}));
    SetPositionCode(fFrames[0], "ALL[Colours]");
    History()->DiscardHistory(fDocument);
    ASSERT_EQ(Run(Items({0}), Group({0, 1}), 1, 0xd, &error), kSuccess) << error;
    // The trailing \r makes a third, empty item, so "a\rb\r" gives Lamp three copies: a, b and
    // nothing. Desk has no colours to split and still gets one copy, with its field empty.
    EXPECT_EQ(Drawn(0), "[Lamp]=[a];[Lamp]=[b];[Lamp]=[];[Desk]=[];");
    EXPECT_EQ(Colours(0), "a\rb\r");
    EXPECT_EQ(FormattedColours(0), "a\rb\r");
}

TEST_F(TBProductStyleRepeatRecordsTest, AScriptLabelAsksForACopyPerRecordOfTheProduct)
{
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>;"}));
    {
        CmdUtils::SequenceContext sequence;
        // No position code is set here: the tag in the default script label alone has to give the
        // same three copies as the code ALL does in the test above.
        InterfacePtr<IScriptLabel>(fFrames[0], IID_ISCRIPTLABEL)
            ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey),
                     PMString("<tbscript><repeatforeachrecord/></tbscript>"));
    }
    History()->DiscardHistory(fDocument);
    std::string error;
    ASSERT_EQ(Run(Items({0}), Group({0, 1, 2}), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp];[Desk];[Chair];");
}

TEST_F(TBProductStyleRepeatRecordsTest, AGroupInsideAGroupOfTheSameNameGetsItsOwnCopyAfterItsParent)
{
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>;"}));
    SetPositionCode(fFrames[0], "ALL(Range)");
    History()->DiscardHistory(fDocument);
    // The tree is top > outer "Range" > Lamp, inner "Range" > Desk, and an empty "Brand" group.
    // ALL(Range) asks for copies by group name, so outer and inner give one each, parent first,
    // and "Brand" gives none. Each copy shows the name of its group's first record.
    ITBProductGroupWrapper* top = Group({});
    ITBProductGroupWrapper* outer = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    outer->SetGroupName(PMString("Range"));
    ITBProductGroupWrapper* first = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(0), 0);
    first->SetIndexInParent(0);
    outer->Append(first);
    outer->SetIndexInParent(0);
    top->Append(outer);
    ITBProductGroupWrapper* inner = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    inner->SetGroupName(PMString("Range"));
    ITBProductGroupWrapper* record = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(1), 0);
    record->SetIndexInParent(0);
    inner->Append(record);
    // The index is read before the append, so it equals the place the group is about to take: 1
    // here, after the record at 0, and 2 for "Brand" below.
    inner->SetIndexInParent(outer->Length());
    outer->Append(inner);
    ITBProductGroupWrapper* other = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    other->SetGroupName(PMString("Brand"));
    other->SetIndexInParent(outer->Length());
    outer->Append(other);
    std::string error;
    ASSERT_EQ(Run(Items({0}), top, 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp];[Desk];");
}

TEST_F(TBProductStyleRepeatRecordsTest, ARepetitionThatFailsGivesTheFieldItsContentBack)
{
    SetColours(0, "a\r\nb\r\nc");
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Colours>>;"}));
    SetPositionCode(fFrames[0], "ALL[Colours]");
    History()->DiscardHistory(fDocument);
    const std::string before = Dump();
    std::string error;
    {
        // Three items need three copies, so refusing the second paste stops the repetition when
        // part of the work is done. The inner scope ends the refusal before the field and the
        // document are compared with their state before the run.
        FailingCommand refuse(kPasteTextCmdBoss, 2);
        EXPECT_NE(Run(Items({0}), Group({0}), 0, 0xd, &error), kSuccess);
    }
    EXPECT_EQ(Colours(0), "a\r\nb\r\nc");
    EXPECT_EQ(FormattedColours(0), "a\r\nb\r\nc");
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBProductStyleRepeatRecordsTest, AnAnchoredPictureOfAListFieldIsCopiedOncePerItemEachBoundToItsItem)
{
    SetColours(0, "red\rgreen");
    // The three escaped bytes are U+FFFC in UTF-8, the character that stands for an anchored
    // object. It sits at index 1, the position handed to the anchoring command below.
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"x\xEF\xBF\xBCy"}));
    const UIDRef picture = FrameUtils::CreateSpline(
        UIDRef(DB(), InterfacePtr<IHierarchy>(fFrames[0], IID_IHIERARCHY)->GetParentUID()), PMRect(360, 36, 400, 76));
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<ITBPageItemData> tag(picture, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(tag);
        tag->SetFieldName(PMString("Colours"));
        tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
    }
    InterfacePtr<ICommand> anchor(Utils<ITBCommands>()->QueryChangeToILGCommand(picture, fStory, 1));
    ASSERT_TRUE(anchor);
    ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);

    InterfacePtr<ITBProductStyle> style(NewStyle());
    style->Initialise(Items({0}), Product(0), 1, 0xd, kFalse, 0);
    InterfacePtr<IHierarchy> frame(picture, IID_IHIERARCHY);
    // The repetition is called directly, not through a run, so the two anchors and their labels
    // are its work alone.
    static_cast<TBProductStyle*>(style.get())
        ->RepeatForEachRecord_SCRIPTLABEL(frame, Product(0), PMString(), PMString());
    // The last character of the story is left out of the comparison. What remains is one anchor
    // per item of "red\rgreen", side by side between the x and the y; the picture they were copied
    // from is gone.
    EXPECT_EQ(fStory->GetText(0, fStory->TotalLength() - 1).Units(), std::u16string(u"x\uFFFC\uFFFCy"));
    EXPECT_FALSE(Exists(picture));
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    for (const int32 n : {0, 1}) {
        // The copies' anchors stand at indexes 1 and 2. The strand gives the object owned at each,
        // and the copied picture carrying the label is that object's first child.
        InterfacePtr<IHierarchy> owned(DB(), strand->GetOwnedUID(1 + n), IID_IHIERARCHY);
        ASSERT_TRUE(owned);
        InterfacePtr<IScriptLabel> label(DB(), owned->GetChildUID(0), IID_ISCRIPTLABEL);
        ASSERT_TRUE(label);
        TBRuleFieldData rule;
        ASSERT_TRUE(rule.SetFromString(label->GetTag(PMString("TBRuleFieldDataKey"))));
        // The rule kept in each copy's label picks one item by number. The field is separated by
        // \r, so the first copy has to hold PARTSTR('Colours',0,'^p') and the second the same with
        // 1.
        EXPECT_EQ(PMString(rule.GetCommand()).GetUTF8String(), "PARTSTR('Colours'," + std::to_string(n) + ",'^p')");
    }
    EXPECT_EQ(Colours(0), "red\rgreen");
}

}  // namespace
