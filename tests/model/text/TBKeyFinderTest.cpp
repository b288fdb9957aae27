// The key finder: record keys found in untagged text become fields of their records.

#include "TextProjectFixture.h"

#include "ITBTagBoundsAttrData.h"
#include "TBKeyFinderSearch.h"
#include "TBTextUtils.h"

#include "commands/ICommandSequence.h"

#include <random>

namespace {

// The passes as the key finder's description gives them: key by key, each finding its
// first occurrence in the text blanked so far.
std::vector<TBKeyFinderSearch::Find> ReplayPasses(std::u16string text, const std::vector<std::u16string>& keys)
{
    std::vector<TBKeyFinderSearch::Find> finds;
    for (bool found = true; found;) {
        found = false;
        for (size_t q = 0; q < keys.size(); ++q) {
            const std::u16string& key = keys[q];
            if (key.find_first_not_of(u' ') == std::u16string::npos) continue;
            const size_t at = text.find(key);
            if (at == std::u16string::npos) continue;
            found = true;
            finds.push_back({static_cast<int32>(at), static_cast<int32>(q)});
            text.replace(at, key.size(), key.size(), u' ');
        }
    }
    return finds;
}

TEST(TBKeyFinderSearch, OnePassOverAllKeysFindsWhatSearchingKeyByKeyFinds)
{
    const struct {
        std::u16string fText;
        std::vector<std::u16string> fKeys;
    } cases[] = {
        {u"A123 and 12", {u"123", u"12"}},    // the longer key takes its text first
        {u"12 12 12", {u"12"}},               // one find per pass, three passes
        {u"ab", {u"", u"  ", u"b"}},          // empty and blank keys never match
        {u"x a b y", {u"a", u"  b"}},         // a blank in a key can match blanked text
        {u"aaaa", {u"aa", u"a"}},             // overlapping occurrences
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBKeyFinderSearch::Run(c.fText, c.fKeys), ReplayPasses(c.fText, c.fKeys));

    std::mt19937 random(20);
    const std::u16string alphabet = u"ab ";
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        for (int i = random() % 24; i > 0; --i) text += alphabet[random() % alphabet.size()];
        std::vector<std::u16string> keys(1 + random() % 4);
        for (std::u16string& key : keys)
            for (int i = random() % 4; i > 0; --i) key += alphabet[random() % alphabet.size()];
        ASSERT_EQ(TBKeyFinderSearch::Run(text, keys), ReplayPasses(text, keys))
            << std::string(text.begin(), text.end());
    }
}

class TBKeyFinderTest : public TextProjectFixture {
protected:
    TBKeyFinderTest() : TextProjectFixture("keyfinder") {}
};

TEST_F(TBKeyFinderTest, KeysBecomeFieldsBetweenTheMetaStringsOnceEachAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"12", "Nut"}, {"123", "Bolt"}, {"", "Nothing"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("A123 and 12."));
    const std::string before = Dump();

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EXPECT_EQ(TBTextUtils::DoKeyFinder(UIDRef(DB(), DB()->GetRootUID()), fProject, PMString("[Name] ("),
                                       PMString(")")),
              kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Text(), "A<FEFF>Bolt<FEFF> (<FEFF>123<FEFF>) and <FEFF>Nut<FEFF> (<FEFF>12<FEFF>).<000D>");
    for (int32 record : {0, 1}) {
        EXPECT_EQ(Placed(record, "SKU"), 1) << record;
        EXPECT_EQ(Placed(record, "Name"), 1) << record;
    }
    EXPECT_EQ(Placed(2, "SKU"), 0) << "an empty key never matches";
    int32 start = 0, end = 0;
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(fStory, 1));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetFieldName().GetUTF8String(), "Name");
    EXPECT_TRUE(TBTextUtils::FindMarker(fStory, start, end, marker));
    EXPECT_EQ(end, 6);

    // Keys already inside fields are left alone.
    const std::string tagged = Dump();
    EXPECT_EQ(TBTextUtils::DoKeyFinder(UIDRef(DB(), DB()->GetRootUID()), fProject, PMString(), PMString()),
              kSuccess);
    EXPECT_EQ(Dump(), tagged);
    EXPECT_EQ(Placed(1, "SKU"), 1);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(TBTextUtils::DoKeyFinder(UIDRef::gNull, fProject, PMString(), PMString()), 2);
}

TEST_F(TBKeyFinderTest, MetaStringsPlaceLiteralTextAndTheRecordsFields)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"7", "Cog"}}));
    const struct {
        const char* fMeta;
        const char* fText;
    } cases[] = {
        {"plain ", "plain <FEFF>7<FEFF><000D>"},
        {"[Name]", "<FEFF>Cog<FEFF><FEFF>7<FEFF><000D>"},
        {"[Unknown]-", "-<FEFF>7<FEFF><000D>"},      // a name the record lacks places nothing
        {"a[b[Name]", "ab<FEFF>Cog<FEFF><FEFF>7<FEFF><000D>"},  // a second "[" ends the first as text
        {"x[Name", "x<FEFF>7<FEFF><000D>"},           // an open reference at the end is dropped
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(MakeStory("7"));
        TBTextUtils::DoKeyFinderTextModel(fProject, fStory, PMString(c.fMeta), PMString());
        EXPECT_EQ(Text(), c.fText) << c.fMeta;
    }
}

}  // namespace
