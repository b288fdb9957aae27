// With "ProcessTextContent" false before the first logic parser of the process is made, the
// Lua step never runs: Lua code in the text stays as it is.

#include "LogicParserFixture.h"

#include "ITBPreferenceManager.h"

namespace {

class LogicParserSettingTest : public LogicParserFixture {};

TEST_F(LogicParserSettingTest, ProcessTextContentFalseLeavesLuaCodeAlone)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("ProcessTextContent"), PMString("FALSE"), PMString("Tabrova"), kFalse);
    const std::string text = "Sum [[ TEXT.insert(1+1) ]]";
    MakeStory(text);
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper = Wrapper(0);
    TBLogicParser parser(wrapper.get(), fStory.get(), 0, TextLength(), wrapper.get());
    int16 processed = kTrue;
    EXPECT_EQ(parser.ParseLUA(processed), 0);
    EXPECT_FALSE(processed);
    EXPECT_EQ(StoryText(), text);
}

}  // namespace
