// Populated template text: fields filled from the end of the range, paragraphs that only
// empty fields made removed and trailing white space stripped as the frame's attributes say,
// frames that show nothing, and the tables met in the text reaching the population their
// label, data and attributes choose.

#include "ProductTemplateFixture.h"

#include "../FailingCommand.h"

#include "ITBDSVFilter.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TBID.h"
#include "TBProductStyle.h"

#include "layout/PageItemUtils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/IItemStrand.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

namespace {

using ProductStyleTextA = ITBPaginationPageItemAttributes;

// SetKeyed stores a frame's answer under these keys; the tests pair each with a value string that
// means yes, and the first also with values that do not.
constexpr const char* kBlankLines = "0x92100kRemoveBlankLinesForEmptyFieldsStringKey";
constexpr const char* kStrip = "0x92100kStripWhiteSpaceStringKey";

// Two kinds of style are used here. Style() keeps one for the whole test, to call single
// operations on text or frames, while RunText() makes a fresh one for each complete run over frame
// 0.
class TBProductStyleTextTest : public ProductTemplateFixture {
protected:
    TBProductStyleTextTest() : ProductTemplateFixture("productstyletext") {}

    // The style's own operations, over the document's items.
    TBProductStyle* Style()
    {
        // Made on first use over an empty item list, since the operations called through it are
        // handed their story or frame. The pointer returned is valid only while fStyle holds the
        // object, so callers must not keep it past the test.
        if (!fStyle) {
            fStyle = NewStyle();
            fStyle->Initialise(UIDList(DB()), 1);
        }
        return static_cast<TBProductStyle*>(fStyle.get());
    }
    void TearDown() override
    {
        // The style is let go before the base class tears down, so that no interface is still held
        // on it while the fixture's own objects are being released.
        fStyle = InterfacePtr<ITBProductStyle>();
        ProductTemplateFixture::TearDown();
    }
    // A table of one cell anchored at the end of story 0's text, with `label`.
    void AddTable(const char* label)
    {
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        // TotalLength() - 1 is the place just before the story's last character, so the table
        // follows all of the template's text, in its last paragraph.
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], story->TotalLength() - 1, 1, 1);
        ASSERT_NE(table, UIDRef::gNull);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        ASSERT_EQ(Utils<ITBTableUtils>()->SetTableScriptLabel(model, PMString(label), PMString("label")), kSuccess);
        History()->DiscardHistory(fDocument);
    }
    // Gives "ok" for a run that succeeds and the error text otherwise, so one comparison checks
    // the result and shows the reason when it fails. It sets the no-expansion flag on the style,
    // which is why it makes its own.
    std::string RunText(ITBProductGroupWrapper* product, bool noExpansion = false)
    {
        InterfacePtr<ITBProductStyle> style(NewStyle());
        style->Initialise(Items({0}), product, 0, 0xd, kFalse, 0);
        style->SetNoExpansion(noExpansion);
        PMString error;
        const ErrorCode result = style->PopulateAndApplyPaginationRules(&error);
        return result == kSuccess ? "ok" : error.GetUTF8String();
    }

    InterfacePtr<ITBProductStyle> fStyle;
};

TEST_F(TBProductStyleTextTest, FieldsAreFilledFromTheEndSoThatEarlierOnesKeepTheirPlace)
{
    // Filling Price first leaves the positions of Name and Notes as they were found. Going
    // forwards, the three letters of "oak" would push both later fields along, and their recorded
    // places would be wrong.
    BuildTemplate({"<<Notes>> then <<Name>> and <<Price>>"});
    std::string error;
    ASSERT_EQ(Run(Items({0}), Product(2), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[oak] then [Chair] and [20.00]");
}

TEST_F(TBProductStyleTextTest, ParagraphsOnlyEmptyFieldsMadeGoWhenTheFrameSaysYes)
{
    // Lamp has no notes, so the second and fifth paragraphs hold nothing but an empty field.
    // "Notes:" stays in every row because its text is the template's own. Both spellings of the
    // yes value count as yes, while a value that is not known, such as "maybe", leaves the
    // paragraphs in place just as no does.
    const struct {
        const char* fValue;
        const char* fExpected;
    } cases[] = {
        {"0x92100kRemoveBlankLinesForEmptyFieldsYesStringKey", "[Lamp]|Notes:|[49.90]"},
        {"0x92100kREMOVEBlankLinesForEmptyFieldsYesStringKey", "[Lamp]|Notes:|[49.90]"},
        {"0x92100kRemoveBlankLinesForEmptyFieldsNoStringKey", "[Lamp]|[]|Notes:|[49.90]|[]"},
        {"maybe", "[Lamp]|[]|Notes:|[49.90]|[]"},
    };
    for (const auto& row : cases) {
        BuildTemplate({"<<Name>>\r<<Notes>>\rNotes:\r<<Price>>\r<<Notes>>"});
        SetKeyed(fFrames[0], kBlankLines, row.fValue);
        std::string error;
        ASSERT_EQ(Run(Items({0}), Product(0), 1, 0xd, &error), kSuccess) << error;
        EXPECT_EQ(Drawn(0), row.fExpected) << row.fValue;
    }
}

TEST_F(TBProductStyleTextTest, AParagraphHoldingATableStaysWhateverItsFields)
{
    BuildTemplate({"<<Name>>\r<<Notes>>"});
    // The table lands in the second paragraph, next to the Notes field that Lamp leaves empty.
    // Without the table the yes setting would remove that paragraph, and the table would go with
    // it.
    ASSERT_NO_FATAL_FAILURE(AddTable("plain"));
    SetKeyed(fFrames[0], kBlankLines, "0x92100kRemoveBlankLinesForEmptyFieldsYesStringKey");
    SetKeyed(fFrames[0], "0x92100kTBTablePopOptionStringKey", "as it stands");
    EXPECT_EQ(RunText(Product(0)), "ok");
    const std::string drawn = Drawn(0);
    // Nine characters cover "[Lamp]", the paragraph break and the empty "[]", and leave out
    // whatever the table itself adds to the drawn text.
    EXPECT_EQ(drawn.substr(0, 9), "[Lamp]|[]") << drawn;
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    EXPECT_EQ(owned->GetOwnedItemCount(), 1);
}

TEST_F(TBProductStyleTextTest, TrailingWhiteSpaceGoesInOneCommandWhenTheFrameSaysSo)
{
    BuildTemplate({"<<Name>> \t", "ab   \t", "ab"});
    SetKeyed(fFrames[0], kStrip, "0x92100kStripWhiteSpaceYesStringKey");
    std::string error;
    ASSERT_EQ(Run(Items({0}), Product(0), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp]");

    InterfacePtr<ITextModel> story(fStories[1], IID_ITEXTMODEL);
    {
        // One command for the four characters: refusing it leaves all of them.
        FailingCommand refuse(kDeleteTextCmdBoss, 1);
        // The range of six is two letters followed by four characters of white space. A refused
        // deletion has to come back as false, with the text untouched.
        EXPECT_FALSE(Style()->StripWhiteSpace(story, 0, 6));
        EXPECT_EQ(Drawn(1), "ab   \t");
    }
    EXPECT_TRUE(Style()->StripWhiteSpace(story, 0, 6));
    EXPECT_EQ(Drawn(1), "ab");
    InterfacePtr<ITextModel> letters(fStories[2], IID_ITEXTMODEL);
    // Having nothing to strip is a success, both for text that ends in a letter and for a range of
    // length zero.
    EXPECT_TRUE(Style()->StripWhiteSpace(letters, 0, 2));
    EXPECT_TRUE(Style()->StripWhiteSpace(letters, 0, 0));
    EXPECT_EQ(Drawn(2), "ab");
}

TEST_F(TBProductStyleTextTest, ALoneStartMarkerAndAnEndMarkerWithoutItsStartAreSkipped)
{
    BuildTemplate({"xy <<Price>>"});
    // Only a start marker is inserted, so the Name field never ends. The story then reads x at 0,
    // the lone start at 1, y and a space, and Price's start and end at 4 and 5.
    ASSERT_TRUE(
        Utils<ITBTextMarkers>()->InsertFieldMarker(fStory, 1, ITBTagBoundsAttrData::eSpecifierStart, PMString("Name")));
    ASSERT_EQ(Drawn(0), "x[y []");
    InterfacePtr<ITBProductStyle> style(NewStyle());
    style->Initialise(Items({0}), Product(0), 1, 0xd, kFalse, 0);
    PMString error;
    // A range that ends before the second field's end, and one holding only its end marker.
    ASSERT_TRUE(style->PopulateTextRange(fStory, 0, 5, &error)) << error.GetUTF8String();
    EXPECT_EQ(Drawn(0), "x[y []");
    ASSERT_TRUE(style->PopulateTextRange(fStory, 5, 1, &error)) << error.GetUTF8String();
    EXPECT_EQ(Drawn(0), "x[y []");
    // With six characters the range holds both markers of Price, which is filled. The lone Name
    // start before it is passed over without an error and stays in the text.
    ASSERT_TRUE(style->PopulateTextRange(fStory, 0, 6, &error)) << error.GetUTF8String();
    EXPECT_EQ(Drawn(0), "x[y [49.90]");
}

TEST_F(TBProductStyleTextTest, AFrameIsEmptyWhenItShowsNothing)
{
    const std::u16string anchored(1, kTextChar_ObjectReplacement);
    // The second argument gives the last story one more frame, threaded after the frame of "x"; it
    // is fFrames[4] below.
    BuildTemplate({" \t\r ", "", "text", "x"}, true);
    InterfacePtr<ITextModelCmds> commands(InterfacePtr<ITextModel>(fStories[1], IID_ITEXTMODEL), IID_ITEXTMODELCMDS);
    // The second story receives the object replacement character and nothing else. That character
    // is enough for its frame to count as showing something, unlike the spaces, tab and paragraph
    // break in the first.
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, boost::shared_ptr<WideString>(new WideString(anchored))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    InterfacePtr<IHierarchy> spaces(fFrames[0], IID_IHIERARCHY), anchor(fFrames[1], IID_IHIERARCHY),
        text(fFrames[2], IID_IHIERARCHY), threaded(fFrames[4], IID_IHIERARCHY);
    EXPECT_TRUE(Style()->IsSplineEmpty(spaces));
    EXPECT_FALSE(Style()->IsSplineEmpty(anchor));
    EXPECT_FALSE(Style()->IsSplineEmpty(text));
    // The frame threaded after "x" shows nothing of its own, but its story is not empty.
    EXPECT_FALSE(Style()->IsSplineEmpty(threaded));

    InterfacePtr<IHierarchy> parent(spaces->QueryParent());
    // A graphic frame without any content counts as empty too.
    const UIDRef graphic = PageItemUtils::CreateSplineItem(::GetUIDRef(parent.get()), PMRect(400, 400, 500, 500));
    InterfacePtr<IHierarchy> empty(graphic, IID_IHIERARCHY);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(Style()->IsSplineEmpty(empty));
    // One of the two grouped frames is empty and the other has text. A group is empty only if
    // nothing in it shows, so a single filled member decides.
    const UIDRef group = GroupFrames({0, 2});
    InterfacePtr<IHierarchy> grouped(group, IID_IHIERARCHY);
    EXPECT_FALSE(Style()->IsSplineEmpty(grouped));
}

TEST_F(TBProductStyleTextTest, AnEmptyFrameAskingToGoWhenEmptyIsDeletedAfterTheWalk)
{
    BuildTemplate({"<<Notes>>", "<<Notes>>"});
    for (const UIDRef& frame : fFrames) {
        SetKeyed(frame, ProductStyleTextA::kReleaseAnchoredObjectsKey, ProductStyleTextA::kReleaseAnchoredObjectsYes);
        CmdUtils::SequenceContext sequence;
        Attributes(frame)->SetIndexedAttribute(ProductStyleTextA::kEmptyFrameAction, ProductStyleTextA::kWhenBoxIsEmptyDelete);
    }
    UIDList populated;
    std::string error;
    // Context 2 releases no anchored frames; the empty frame still goes, the other stays.
    ASSERT_EQ(Run(Items({0, 1}), Product(2), 2, 0xd, &error, &populated), kSuccess) << error;
    EXPECT_TRUE(Exists(fFrames[0]));
    EXPECT_TRUE(Exists(fFrames[1]));
    ASSERT_EQ(Run(Items({0, 1}), Product(0), 2, 0xd, &error, &populated), kSuccess) << error;
    EXPECT_FALSE(Exists(fFrames[0]));
    EXPECT_FALSE(Exists(fFrames[1]));
    // Deleted frames must not be reported as populated, or a caller would be handed UIDs that no
    // longer exist.
    EXPECT_TRUE(UIDs(populated).empty());
}

TEST_F(TBProductStyleTextTest, ATableInTheTextReachesThePopulationItsLabelAndAttributesChoose)
{
    // The rows reach the table by its label alone, by its attribute, and by an attribute together
    // with the no-expansion flag. What is checked is that each run ends without an error, not what
    // the table then holds.
    const struct {
        const char* fLabel;
        const char* fPopulation;  // the table attribute, or nil for none
        bool fNoExpansion;
        const char* fExpected;
    } cases[] = {
        {" <matrixtable/>", nullptr, false, "ok"},
        {"plain", "as it stands", false, "ok"},
        {"plain", "0x92100kTBTablePopOptionHStringKey", true, "ok"},
    };
    for (const auto& row : cases) {
        BuildTemplate({"Sizes: "});
        ASSERT_NO_FATAL_FAILURE(AddTable(row.fLabel));
        if (row.fPopulation) SetKeyed(fFrames[0], "0x92100kTBTablePopOptionStringKey", row.fPopulation);
        EXPECT_EQ(RunText(Product(0), row.fNoExpansion), row.fExpected) << row.fLabel;
    }
}

TEST_F(TBProductStyleTextTest, ARecordTableItsFilterLeavesNoRecordForIsDeleted)
{
    // The product is Lamp, so a filter asking for the name "Nobody" leaves no record and the table
    // has to go, while the filter "Lamp" keeps the record and the table with it.
    for (const char* name : {"Nobody", "Lamp"}) {
        BuildTemplate({"Sizes: "});
        ASSERT_NO_FATAL_FAILURE(AddTable("plain"));
        SetKeyed(fFrames[0], "0x92100kTBTablePopOptionStringKey", "as it stands");
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        InterfacePtr<IItemStrand> owned(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        // The anchored table is reached through the objects its story owns: the collected item is
        // a table frame, and the frame leads to the model that takes the filter.
        owned->CollectOwnedItems(0, story->TotalLength(), &items);
        ASSERT_EQ(items.size(), 1u);
        InterfacePtr<ITableFrame> frame(DB(), items[0].fUID, IID_ITABLEFRAME);
        InterfacePtr<ITableModel> table(frame->QueryModel());
        InterfacePtr<ITBDSVFilter> filter(
            static_cast<ITBDSVFilter*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBDSVFILTER)));
        filter->SetMatchAll(kTrue);
        filter->SetParameterCount(1);
        filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString(name));
        ASSERT_EQ(Utils<ITBTableAttributeUtils>()->SetTableFilter(table, filter), kSuccess);
        History()->DiscardHistory(fDocument);

        EXPECT_EQ(RunText(Product(0)), "ok") << name;
        // Collected into a new list, so the count covers only what the story still owns after the
        // run.
        OwnedItemDataList after;
        owned->CollectOwnedItems(0, story->TotalLength(), &after);
        EXPECT_EQ(after.size(), std::string(name) == "Lamp" ? 1u : 0u) << name;
    }
}

}  // namespace
