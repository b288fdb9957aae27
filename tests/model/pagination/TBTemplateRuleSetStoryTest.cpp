// A template frame whose story has a rule set applied: the story is populated through the
// set from the frame's wrapper, starting at its first character when the story is empty.

#include "../rules/RuleSetStoryFixture.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductStyle.h"
#include "TBTemplateFrameFitting.h"
#include "TBTemplateStyles.h"

#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "text/StoryUtils.h"

#include <gtest/gtest.h>

namespace {

using TBTemplateRuleSetStoryTest = RuleSetStoryFixture;

TEST_F(TBTemplateRuleSetStoryTest, AnEmptyStoryIsPopulatedThroughItsRuleSetFromTheStart)
{
    ASSERT_EQ(fStory->TotalLength(), 1) << "only the closing return";
    InterfacePtr<IHierarchy> frame(FrameOfStory(), IID_IHIERARCHY);
    ASSERT_TRUE(frame);
    TBTemplateStyles::ProcessHierarchy_ApplyRuleSet(frame, fTop->get());
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    EXPECT_EQ(Text(),
              "<FEFF><FEFF><FEFF><FEFF>Pan<FEFF><FEFF><FEFF><FEFF><FEFF><FEFF>Sofa<FEFF><FEFF><FEFF><FEFF>Lamp"
              "<FEFF><FEFF><FEFF><FEFF><000D>");
}

// A group template's frame with the set applied, its story threaded on into a second frame,
// each frame fitted to the depth of its product's Price: the first shows the Kitchen card (Pan,
// 25), the second the Living cards after it, and takes the first of those (Sofa, 900), not the
// story's first card.
TEST_F(TBTemplateRuleSetStoryTest, AFrameLaterInTheThreadTakesTheRulesOfTheFirstCardItShows)
{
    using Attributes = ITBPaginationPageItemAttributes;
    InterfacePtr<IHierarchy> hierarchy(FrameOfStory(), IID_IHIERARCHY);
    const UIDRef page(DB(), Utils<ILayoutUtils>()->GetOwnerPageUID(hierarchy));
    ASSERT_EQ(Utils<IGeometryFacade>()->ResizeItems(UIDList(FrameOfStory()), Transform::PasteboardCoordinates(),
                                                    Geometry::kPathBounds, Transform::TransformOrigin(),
                                                    Geometry::ResizeValue::To(24, 16)),
              kSuccess);
    const UIDRef second = StoryUtils::CreateTextFrame(page, PMRect(36, 100, 576, 300), fStory->GetUIDRef().GetUID());
    ASSERT_NE(second, UIDRef::gNull);
    for (const UIDRef& frame : {FrameOfStory(), second}) {
        CmdUtils::SequenceContext sequence;
        auto* attributes = PaginationModuleDouble::Of(frame);
        const auto set = [attributes](const char* key, const char* value) {
            attributes->SetAttribute(PMString(key, PMString::kDontTranslateDuringCall),
                                     PMString(value, PMString::kDontTranslateDuringCall));
        };
        set(Attributes::kFittingKey, Attributes::kFittingFrameDepthToFieldDepth);
        set(Attributes::kFittingFieldKey, "Price");
        set(Attributes::kFittingFieldWidthKey, "");
        set(TBTemplateFrameFitting::kAnchorKey, "0x92100kTBTLStringKey");
    }
    UIDList items(FrameOfStory());
    items.Append(second.GetUID());
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    style->Initialise(items, fTop->get(), 1, 0xd, kFalse, 0);
    PMString error;
    ASSERT_EQ(style->PopulateAndApplyPaginationRules(&error), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    const auto height = [](const UIDRef& frame) {
        return ToDouble(Utils<IGeometryFacade>()
                            ->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                            .Height());
    };
    EXPECT_NEAR(height(FrameOfStory()), 25.0, 1e-6) << "TB-300's price";
    EXPECT_NEAR(height(second), 900.0, 1e-6) << "TB-100's price, not the first card's";
}

}  // namespace
