// Structure changes of a template's populated items: ungrouping keeps the item list in step,
// a grow-and-flow frame grows to its page's bottom and, once its text fits, frees the frames
// anchored in it, and marked frames anchored inside marked frames are freed as well.

#include "ProductTemplateFixture.h"

#include "TBProductStyle.h"
#include "TBTemplateFrameFitting.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "testing/DocumentBuilder.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/IOwnedItem.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ProductStyleGrowAndFlowA = ITBPaginationPageItemAttributes;

// `count` paragraphs, the first starting with an anchor character.
std::u16string AnchorAndLines(int32 count)
{
    std::u16string text(1, kTextChar_ObjectReplacement);
    for (int32 i = 0; i < count; ++i) text += i ? u"\rline" : u"line";
    return text;
}

class TBProductStyleGrowAndFlowTest : public ProductTemplateFixture {
protected:
    TBProductStyleGrowAndFlowTest() : ProductTemplateFixture("productstylegrowandflow") {}

    void TearDown() override
    {
        fStyle = InterfacePtr<ITBProductStyle>();
        ProductTemplateFixture::TearDown();
    }

    // One text frame (36, 36, 336, 116) on page 0 holding `text`, a small frame anchored at
    // its first character; the page is 792 high with a bottom margin of 36. `second` adds a
    // second text frame holding that text, not anchored.
    void BuildAnchored(const std::u16string& text, const std::u16string& second = u"")
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 116), WideString(text));
        if (!second.empty()) builder.TextFrame(0, PMRect(400, 300, 500, 380), WideString(second));
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fFrames = {builder.GetFrame(0)};
        fStories = {builder.GetStory(0)};
        if (!second.empty()) {
            fFrames.push_back(builder.GetFrame(1));
            fStories.push_back(builder.GetStory(1));
        }
        fAnchored = Anchor(fFrames[0], fStories[0], 0);
        ASSERT_NE(fAnchored, UIDRef::gNull);
        History()->DiscardHistory(fDocument);
    }
    // `item` (else a new small frame beside `frame`) anchored at `at` of the story, which
    // must hold an anchor character there.
    static UIDRef Anchor(const UIDRef& frame, const UIDRef& story, int32 at, UIDRef item = UIDRef::gNull)
    {
        if (item == UIDRef::gNull)
            item = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(frame), PMRect(400, 400, 420, 410));
        if (item == UIDRef::gNull) return item;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(story));
        return CmdUtils::ProcessCommand(command) == kSuccess ? item : UIDRef::gNull;
    }
    static bool IsAnchored(const UIDRef& item)
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(hierarchy->QueryParent());
        InterfacePtr<IOwnedItem> owned(parent, IID_IOWNEDITEM);
        return owned != nullptr;
    }
    static double Height(const UIDRef& frame)
    {
        return ToDouble(Utils<IGeometryFacade>()
                            ->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                            .Height());
    }
    ITBProductStyle* Style(const UIDList& items)
    {
        fStyle = NewStyle();
        fStyle->Initialise(items, Product(0), 1, 0, kTrue, 0);
        return fStyle.get();
    }

    UIDRef fAnchored;
    InterfacePtr<ITBProductStyle> fStyle;
};

TEST_F(TBProductStyleGrowAndFlowTest, UngroupingAListedGroupPutsItsChildrenAtTheListsEnd)
{
    BuildTemplate({"a", "b", "c", "d"});
    const UIDRef listed = GroupFrames({0, 1});
    const UIDRef unlisted = GroupFrames({2, 3});
    UIDList items(DB());
    items.Append(listed.GetUID());
    items.Append(fFrames[3].GetUID());
    ITBProductStyle* style = Style(items);

    style->DoUngroup(listed);
    EXPECT_FALSE(Exists(listed));
    EXPECT_EQ(UIDs(style->GetUIDList()),
              (std::vector<UID>{fFrames[3].GetUID(), fFrames[0].GetUID(), fFrames[1].GetUID()}));

    // A group the list does not hold is still ungrouped; the list stays.
    style->DoUngroup(unlisted);
    EXPECT_FALSE(Exists(unlisted));
    InterfacePtr<IHierarchy> c(fFrames[2], IID_IHIERARCHY);
    EXPECT_NE(c->GetParentUID(), unlisted.GetUID());
    EXPECT_EQ(UIDs(style->GetUIDList()),
              (std::vector<UID>{fFrames[3].GetUID(), fFrames[0].GetUID(), fFrames[1].GetUID()}));
}

TEST_F(TBProductStyleGrowAndFlowTest, AFrameWhoseTextFitsAfterGrowingReleasesItsMarkedFrames)
{
    // 10 lines fit in the 720 points down to the bottom margin; 100 do not.
    for (const bool fitting : {true, false}) {
        SCOPED_TRACE(fitting ? "fitting" : "overset");
        ASSERT_NO_FATAL_FAILURE(BuildAnchored(AnchorAndLines(fitting ? 10 : 100)));
        // The value's letter case does not matter.
        SetKeyed(fFrames[0], ProductStyleGrowAndFlowA::kReleaseAnchoredObjectsKey, "0x92100kreleaseanchoredobjesctsyesstringkey");
        ITBProductStyle* style = Style(Items({0}));
        bool16 overset = 7, empty = 7;
        PMString error;
        EXPECT_TRUE(style->ProcessGrowAndFlow(fFrames[0], overset, empty, 0, error, Product(0)));
        EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
        EXPECT_EQ(empty, kFalse);
        if (fitting) {
            EXPECT_EQ(overset, kFalse);
            EXPECT_GT(Height(fFrames[0]), 80.0);
            EXPECT_LT(Height(fFrames[0]), 720.0);
            EXPECT_FALSE(IsAnchored(fAnchored));
            EXPECT_EQ(UIDs(style->GetUIDList()), (std::vector<UID>{fFrames[0].GetUID(), fAnchored.GetUID()}));
        } else {
            EXPECT_EQ(overset, kTrue);
            EXPECT_NEAR(Height(fFrames[0]), 720.0, 1e-6);
            EXPECT_TRUE(IsAnchored(fAnchored));
            EXPECT_EQ(UIDs(style->GetUIDList()), (std::vector<UID>{fFrames[0].GetUID()}));
        }
    }
}

TEST_F(TBProductStyleGrowAndFlowTest, WithMergeTypeOneAFittingFrameIsFittedAgainWithoutItsMultiple)
{
    // 10 lines rounded to a multiple of 100 points take 200; fitted again, they take less.
    for (const int32 mergeType : {0, 1}) {
        SCOPED_TRACE(mergeType);
        ASSERT_NO_FATAL_FAILURE(BuildAnchored(AnchorAndLines(10)));
        {
            CmdUtils::SequenceContext sequence;
            Attributes(fFrames[0])->SetIndexedAttribute(TBTemplateFrameFitting::kFittingMultiple, "100");
        }
        ITBProductStyle* style = Style(Items({0}));
        bool16 overset = 7, empty = 7;
        PMString error;
        style->ProcessGrowAndFlow(fFrames[0], overset, empty, mergeType, error, Product(0));
        EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
        EXPECT_EQ(overset, kFalse);
        if (mergeType == 0)
            EXPECT_NEAR(Height(fFrames[0]), 200.0, 1e-6);
        else
            EXPECT_LT(Height(fFrames[0]), 199.0);
    }
}

TEST_F(TBProductStyleGrowAndFlowTest, MarkedFramesAnchoredInMarkedFramesAreReleasedOnceEach)
{
    // Frame 0's story holds the small frame at 0 and, at 1, a marked text frame that holds
    // a small frame of its own.
    std::u16string text = AnchorAndLines(2);
    text.insert(1, 1, kTextChar_ObjectReplacement);
    ASSERT_NO_FATAL_FAILURE(BuildAnchored(text, std::u16string(1, kTextChar_ObjectReplacement)));
    const UIDRef nested = fFrames[1];
    const UIDRef deepest = Anchor(nested, fStories[1], 0);
    ASSERT_NE(deepest, UIDRef::gNull);
    ASSERT_NE(Anchor(fFrames[0], fStories[0], 1, nested), UIDRef::gNull);
    ASSERT_TRUE(IsAnchored(nested));
    for (const UIDRef& item : {fFrames[0], nested})
        SetKeyed(item, ProductStyleGrowAndFlowA::kReleaseAnchoredObjectsKey, ProductStyleGrowAndFlowA::kReleaseAnchoredObjectsYes);
    History()->DiscardHistory(fDocument);

    UIDList items(DB());
    items.Append(fFrames[0].GetUID());
    items.Append(fAnchored.GetUID());  // already listed: not added again
    ITBProductStyle* style = Style(items);
    InterfacePtr<IHierarchy> top(fFrames[0], IID_IHIERARCHY);
    style->ReleaseAnchorsWalkHierarchy(top);

    EXPECT_FALSE(IsAnchored(fAnchored));
    EXPECT_FALSE(IsAnchored(nested));
    EXPECT_FALSE(IsAnchored(deepest));
    const std::vector<UID> listed = UIDs(style->GetUIDList());
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), fAnchored.GetUID()), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), nested.GetUID()), 1);
    EXPECT_EQ(listed.back(), deepest.GetUID());
}

}  // namespace

namespace {

// The pagination module fills a template and grows and flows its grow-and-flow frame: the text
// the first page cannot take goes on in a frame of a page added after it, threaded after the
// first, and a frame's swatch attribute is applied; the template's run is one undo step.
// A group template of two frames, each showing a product of the group by its position code,
// each fitted to the depth its product's Price gives: each takes its own product's depth.
TEST_F(TBProductStyleGrowAndFlowTest, AGroupTemplatesFramesTakeTheRulesOfTheProductEachShows)
{
    BuildTemplate({"<<Name>>", "<<Name>>"});
    for (int32 i = 0; i < 2; ++i) {
        SetKeyed(fFrames[i], "0x92100kTypeAttributeStringKey", "");
        SetPositionCode(fFrames[i], i == 0 ? "1" : "2");
        SetKeyed(fFrames[i], ProductStyleGrowAndFlowA::kFittingKey, ProductStyleGrowAndFlowA::kFittingFrameDepthToFieldDepth);
        SetKeyed(fFrames[i], ProductStyleGrowAndFlowA::kFittingFieldKey, "Price");
        SetKeyed(fFrames[i], ProductStyleGrowAndFlowA::kFittingFieldWidthKey, "");
        SetKeyed(fFrames[i], TBTemplateFrameFitting::kAnchorKey, "0x92100kTBTLStringKey");
    }
    History()->DiscardHistory(fDocument);
    std::string error;
    ASSERT_EQ(Run(Items({0, 1}), Group({0, 1}), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(fStories[0]), "[Lamp]");
    EXPECT_EQ(Drawn(fStories[1]), "[Desk]");
    EXPECT_NEAR(Height(fFrames[0]), 49.9, 1e-6) << "TB-100's price";
    EXPECT_NEAR(Height(fFrames[1]), 99.0, 1e-6) << "TB-200's price, not the first product's";
}

TEST_F(TBProductStyleGrowAndFlowTest, TheModuleFlowsTheTextLeftOverOntoANewPageInTheTemplatesOneStep)
{
    ASSERT_NO_FATAL_FAILURE(BuildAnchored(AnchorAndLines(100)));
    {
        CmdUtils::SequenceContext sequence;
        SetKeyed(fFrames[0], ProductStyleGrowAndFlowA::kFittingKey, ProductStyleGrowAndFlowA::kFittingPageFlow);
    }
    History()->DiscardHistory(fDocument);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<IFrameList> thread(fStories[0], IID_IFRAMELIST);
    ASSERT_TRUE(pages && thread);
    ASSERT_EQ(pages->GetPageCount(), 1);

    fStyle = NewStyle();
    fStyle->Initialise(UIDList(fFrames[0]), Product(0), 0, 0, kFalse, 0);
    PMString error;
    ASSERT_EQ(fStyle->PopulateAndApplyPaginationRules(&error), kSuccess) << error.GetUTF8String();
    EXPECT_NEAR(Height(fFrames[0]), 720.0, 1e-6) << "grown to its page's bottom margin";
    EXPECT_EQ(pages->GetPageCount(), 2);
    ASSERT_EQ(thread->GetFrameCount(), 2);
    InterfacePtr<IFrameListCompanion> shown(fStories[0], IID_IFRAMELISTCOMPANION);
    ASSERT_TRUE(shown);
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    EXPECT_EQ(shown->GetFrameIndex(story->TotalLength() - 2), 1) << "the last line shows in the second frame";

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(pages->GetPageCount(), 1);
    EXPECT_EQ(thread->GetFrameCount(), 1);
    EXPECT_NEAR(Height(fFrames[0]), 80.0, 1e-6);
}

}  // namespace
