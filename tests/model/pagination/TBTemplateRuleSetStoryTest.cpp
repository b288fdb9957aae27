// A template frame whose story has a rule set applied: the story is populated through the
// set from the frame's wrapper, starting at its first character when the story is empty.

#include "../rules/RuleSetStoryFixture.h"

#include "TBTemplateStyles.h"

#include "layout/IHierarchy.h"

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

}  // namespace
