// Where the text setter cuts text so that emoji are set apart from the words beside them: an
// emoji whole, with what modifies it or joins it to the next, never a piece of a word.

#include "TextSetter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* fWhat;
    const char* fText;
    std::vector<std::string> fPieces;
};

TEST(TextSetterTest, EmojiArePiecesOfTheirOwnWithEverythingThatMakesThemOne)
{
    const Case cases[] = {
        {"no emoji", "Green tea, 12 jars #1", {"Green tea, 12 jars #1"}},
        {"one between words", "Tea 🍵 mint", {"Tea ", "🍵", " mint"}},
        {"two side by side are one piece", "🍵🍋!", {"🍵🍋", "!"}},
        {"a text symbol asked to be an emoji", "I ❤️ tea", {"I ", "❤️", " tea"}},
        {"a text symbol left as it is", "I ❤ tea", {"I ❤ tea"}},
        {"a skin tone", "👍🏽 ok", {"👍🏽", " ok"}},
        {"a family joined by zero-width joiners", "a👩‍👧‍👦b", {"a", "👩‍👧‍👦", "b"}},
        {"a flag", "Made in 🇩🇪.", {"Made in ", "🇩🇪", "."}},
        {"a keycap", "Step 1️⃣", {"Step ", "1️⃣"}},
        {"Hebrew beside one", "תה 🍵", {"תה ", "🍵"}},
        {"broken UTF-8 kept", "ab\xF0\x9F", {"ab\xF0\x9F"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        for (std::string_view piece : TextSetter::Pieces(c.fText)) pieces.emplace_back(piece);
        EXPECT_EQ(pieces, c.fPieces) << c.fWhat;
    }
}

}  // namespace
