// Languages applied by field definition and read back, plain text by a range's language,
// character styles by field definition, and the layers of a story's frames.

#include "TextProjectFixture.h"

#include "ITBTextOptions.h"
#include "TBTextUtils.h"

#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/StyleUtils.h"

namespace {

// These tests put a language or style name into a field definition, apply it to a range of the
// story through TBTextUtils and read the result back from the text. SetUp makes a project with one
// field and keeps its definition in fDefinition, which the tests change between calls; the setting
// in force at each call is what counts. Each test then makes its own story. The last test needs no
// definition and asks for the layer of a threaded story.
class TBTextLanguageTest : public TextProjectFixture {
protected:
    TBTextLanguageTest() : TextProjectFixture("language") {}

    void SetUp() override
    {
        // The base fixture must be set up before the project is made. A fatal failure in a helper
        // only leaves that helper, so the macro below stops SetUp as well.
        TextProjectFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"1", "Nut"}}));
        fDefinition = Definition("Name");
        ASSERT_TRUE(fDefinition);
    }
    std::string LanguageAt(int32 start, int32 length) const
    {
        InterfacePtr<ILanguage> language(
            TBTextUtils::QueryLanguage(fStory->GetUIDRef(), start, length));
        return language ? language->GetName().GetUTF8String() : "none";
    }
    int32 DocumentLanguages() const
    {
        InterfacePtr<ILanguageList> languages(LanguageUtils::QueryDocumentLanguageList(DB()));
        // -1 means that the document has no language list, which differs from an empty list, 0.
        return languages ? languages->CountLanguages() : -1;
    }

    ITBFieldDefinition* fDefinition = nullptr;
};

TEST_F(TBTextLanguageTest, ALanguageTheDocumentLacksIsAddedThenApplied)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("Hallo Welt"));
    EXPECT_EQ(LanguageAt(0, 5), "English: USA") << "the application's default";
    // The text already reports a language while the document's own list is empty, so the default
    // is not an entry of that list.
    EXPECT_EQ(DocumentLanguages(), 0);
    const std::string before = Dump();
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    // An empty name, an unknown language and a zero length are each refused. The last row names a
    // valid language, so the unchanged dump shows that the range is checked before German is
    // added.
    const struct {
        const char* fLanguage;
        int32 fStart;
        int32 fLength;
    } refused[] = {{"", 0, 5}, {"Klingon", 0, 5}, {"German", 3, 0}};
    for (const auto& r : refused) {
        fDefinition->SetDocumentLanguage(PMString(r.fLanguage));
        EXPECT_EQ(TBTextUtils::ApplyLanguage(fDefinition, fStory, r.fStart, r.fLength, nullptr), kFailure)
            << r.fLanguage;
    }
    EXPECT_EQ(Dump(), before) << "nothing applied, nothing added";

    fDefinition->SetDocumentLanguage(PMString("German"));
    // 7 is neither of the two answers, so reading 0 afterwards proves that the call wrote the
    // variable.
    int16 same = 7;
    EXPECT_EQ(TBTextUtils::ApplyLanguage(fDefinition, fStory, 0, 5, &same), kSuccess);
    EXPECT_EQ(same, 0);
    EXPECT_EQ(DocumentLanguages(), 1);
    EXPECT_EQ(LanguageAt(0, 5), "German");
    EXPECT_EQ(LanguageAt(6, 4), "English: USA");
    // The range 0 to 1 lies inside the text just set to German, so the flag turns to 1 and the
    // list stays at one entry.
    EXPECT_EQ(TBTextUtils::ApplyLanguage(fDefinition, fStory, 0, 2, &same), kSuccess);
    EXPECT_EQ(same, 1) << "already German";
    EXPECT_EQ(DocumentLanguages(), 1) << "added once";
    const std::string applied = Dump();
    EXPECT_NE(applied.find("language UID"), std::string::npos) << applied;

    while (CmdUtils::GetUndoStepCount(DB()) > steps) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // Undoing back to the saved step count takes away the added language as well as its use in the
    // text.
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(DocumentLanguages(), 0);
}

TEST_F(TBTextLanguageTest, PlainTextStraightensTheQuotesOfTheRangesLanguage)
{
    // German opens with a low double quote and closes with a high one.
    ASSERT_NO_FATAL_FAILURE(MakeStory("\xE2\x80\x9E" "a" "\xE2\x80\x9C \xE2\x80\x9C" "b" "\xE2\x80\x9D"));
    fDefinition->SetDocumentLanguage(PMString("German"));
    // Only 0 to 2 becomes German; 4 to 6 keeps the default. The same high quote character closes
    // at 2 and opens at 4, so each range must be read by its own language.
    ASSERT_EQ(TBTextUtils::ApplyLanguage(fDefinition, fStory, 0, 3, nullptr), kSuccess);
    PMString german, english, kept("kept:");
    EXPECT_EQ(TBTextUtils::GetTextContent(fStory, 0, 3, 1, german), kSuccess);
    EXPECT_EQ(TBTextUtils::GetTextContent(fStory, 4, 3, 1, english), kSuccess);
    EXPECT_EQ(TBTextUtils::GetTextContent(fStory, 0, 3, 0, kept), kSuccess);
    EXPECT_EQ(german.GetUTF8String(), "\"a\"");
    EXPECT_EQ(english.GetUTF8String(), "\"b\"");
    EXPECT_EQ(kept.GetUTF8String(), "kept:\xE2\x80\x9E" "a" "\xE2\x80\x9C") << "appended, quotes kept";
    // A zero length succeeds and leaves the output string as it was.
    PMString none("x");
    EXPECT_EQ(TBTextUtils::GetTextContent(fStory, 2, 0, 1, none), kSuccess);
    EXPECT_EQ(none.GetUTF8String(), "x");
}

TEST_F(TBTextLanguageTest, AFieldsCharacterStyleIsFoundByGroupAndName)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("Nut and bolt"));
    const PMString name("Bold", PMString::kDontTranslateDuringCall);
    const UID group = StyleUtils::CreateStyleGroup(DB(), IStyleInfo::kCharacterStyle, PMString("Group"));
    const UID grouped = StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle, name, group);
    ASSERT_TRUE(grouped.IsValid());
    fDefinition->GetTextOptionsPtr()->SetCharacterStyle(PMString("Group:Bold"));
    // The name comes from the definition's text options and uses the same "Group:Name" path as a
    // direct style call.
    EXPECT_TRUE(TBTextUtils::ApplyCharacterStyleSheet(fDefinition, fStory, 0, 3));
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 2), grouped);
    const std::string styled = Dump();
    fDefinition->GetTextOptionsPtr()->SetCharacterStyle(PMString("Missing"));
    EXPECT_TRUE(TBTextUtils::ApplyCharacterStyleSheet(fDefinition, fStory, 4, 3)) << "a missing style is no error";
    // "Missing" is still set here, so a negative length fails even when there is no style to
    // apply.
    EXPECT_FALSE(TBTextUtils::ApplyCharacterStyleSheet(fDefinition, fStory, 4, -1));
    EXPECT_EQ(Dump(), styled);
}

TEST_F(TBTextLanguageTest, TheLayerOfARangeIsThatOfTheFrameShowingItsEnd)
{
    DocumentBuilder builder;
    // One story runs through two frames on two pages.
    builder.Pages(2).TextFrame(0, PMRect(36, 36, 120, 60), "one two three four five six seven eight nine ten")
        .ThreadedFrame(1, PMRect(36, 36, 120, 60));
    fDocument = builder.Build();
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    ASSERT_TRUE(fStory);
    EXPECT_EQ(TBTextUtils::GetLayerName(fStory, 0, 1).GetUTF8String(), "Layer 1");
    const UID layer = TBTextUtils::GetLayerForTextModel(fStory);
    EXPECT_TRUE(layer.IsValid());
    // A null story gives an invalid UID and not an error.
    EXPECT_EQ(TBTextUtils::GetLayerForTextModel(nullptr), kInvalidUID);
}

}  // namespace
