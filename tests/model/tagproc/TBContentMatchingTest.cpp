// Whether document text shows a field's content: quotes, zero-width no-break spaces and
// ignorable white space, over a story and over a string alike.

#include "ModelHostTest.h"

#include "ITBTextUtils.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "base/UnicodeClass.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "base/GridAddress.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/ITextModel.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds small documents and field contents to the tag processor's matcher and compares the verdict
// with a hand-written one. A table of cases goes through both the string overload and the story
// overload, so the two must agree on each row. The other tests cover a missing language, the
// spelling of an anchored table, and the character predicate that ignoring relies on. Stories come
// from DocumentBuilder, which has to build before a story can be fetched from it.
class TBContentMatchingTest : public ModelHostTest {
protected:
    TBContentMatchingTest() : ModelHostTest("matching") {}
};

// "'" and "\"" in a row's document text stand for the language's opening single and
// double quotes, "`" and "~" for its closing ones.
std::u16string Typographic(const std::u16string& text, const std::array<textchar, 4>& quotes)
{
    // Each unit is replaced by exactly one unit, so the length stays that of the input. The array
    // order is opening single, closing single, opening double, closing double.
    std::u16string out;
    for (char16_t c : text) {
        switch (c) {
        case u'\'': out.push_back(quotes[0]); break;
        case u'`': out.push_back(quotes[1]); break;
        case u'"': out.push_back(quotes[2]); break;
        case u'~': out.push_back(quotes[3]); break;
        default: out.push_back(c);
        }
    }
    return out;
}

TEST_F(TBContentMatchingTest, CasesMatchOverAStoryAndOverAString)
{
    struct Case {
        const char* fName;
        std::u16string fDocument;  // quotes made typographic when fTypographicDocument
        bool fTypographicDocument;
        std::u16string fContent;
        bool fTypographicContent;
        // Zero turns ignoring off and 1 turns it on; fIgnoreChars has an effect only in the second
        // case.
        int16 fIgnore;
        const char* fIgnoreChars;
        bool fMatches;
    };
    // Rows come in contrasting pairs. U+FEFF is skipped even with ignoring off, while U+200B
    // between "a" and "b" then breaks the match. Likewise "a  b" equals "ab" when the space is
    // listed and differs when the list is empty, although ignoring is on in both.
    const Case cases[] = {
        {"typographic apostrophe in the document", u"It`s 'a'", true, u"It's 'a'", false, 0, "", true},
        {"typographic double quotes in the content", u"say \"hi\"", false, u"say \"hi~", true, 0, "", true},
        {"a quote is not any character", u"It`s", true, u"Its", false, 0, "", false},
        {"interleaved U+FEFF, ignoring off", u"a\uFEFFb\uFEFFc", false, u"abc", false, 0, "", true},
        {"interleaved U+FEFF, ignoring on", u"a\uFEFFbc", false, u"a\uFEFFb\uFEFFc", false, 1, "", true},
        {"listed space ignored", u"a  b", false, u"ab", false, 1, " ", true},
        {"unlisted space counts", u"a  b", false, u"ab", false, 1, "", false},
        {"extra space without ignoring", u"a b", false, u"ab", false, 0, " ", false},
        {"U+E02C and U+0018 are ignorable", u"a\uE02Cb\u0018", false, u"ab", false, 1, "", true},
        {"U+200B and U+FFFC are ignorable", u"\u200Bab\uFFFC", false, u"ab", false, 1, "", true},
        {"ignorables count without ignoring", u"a\u200Bb", false, u"ab", false, 0, "", false},
        {"trailing listed characters on either side", u"ab  ", false, u"ab\t", false, 1, " \t", true},
        {"different text", u"abc", false, u"abd", false, 1, " ", false},
        {"empty matches empty", u"", false, u"", false, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        InterfacePtr<ILanguage> language(LanguageUtils::QueryDefaultLanguage());
        ASSERT_TRUE(language);
        const auto quotes = language->GetQuotes();
        // With straight quotes in the language, Typographic would return plain quotes and the
        // quote rows would compare identical text, proving nothing.
        ASSERT_NE(quotes[1], u'\'') << "the default language sets typographic quotes";
        ASSERT_NE(quotes[2], u'"');
        const WideString document(c.fTypographicDocument ? Typographic(c.fDocument, quotes) : c.fDocument);
        PMString content;
        content.Units() = c.fTypographicContent ? Typographic(c.fContent, quotes) : c.fContent;
        // The list is literal characters, so it must not be looked up as a translatable string
        // key.
        const PMString ignoreChars(c.fIgnoreChars, PMString::kDontTranslateDuringCall);

        EXPECT_EQ(bool(TBTagProcessor::_ContentMatches(language, document, content, c.fIgnore, ignoreChars)),
                  c.fMatches);

        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 300), document);
        ASSERT_TRUE(builder.Build().GetDataBase());
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // The range counts UTF-16 units and stops before the story's closing paragraph return,
        // which would otherwise be an extra character to match. For the empty row it has length
        // zero.
        const InDesign::TextRange range(story, 0, static_cast<int32>(document.Units().size()));
        EXPECT_EQ(bool(TBTagProcessor::ContentMatches(range, content, c.fIgnore, ignoreChars)), c.fMatches);
    }
}

TEST_F(TBContentMatchingTest, WithoutALanguageNothingMatches)
{
    // The texts are equal, so only the null language can explain the refusal.
    EXPECT_FALSE(TBTagProcessor::_ContentMatches(nullptr, WideString("ab"), PMString("ab"), 0, PMString()));
    EXPECT_FALSE(TBTagProcessor::ContentMatches(InDesign::TextRange(), PMString(), 0, PMString()));
}

// The document side of a formatted field holding a table spells the table as the styler does.
TEST_F(TBContentMatchingTest, TablesAreSpelledCellByCell)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 300), "xy");
    ASSERT_TRUE(builder.Build().GetDataBase());
    // The anchor takes index 1, between "x" and "y", so the main text becomes three characters:
    // "x", the anchor, "y".
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 1, 3);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    // Filled from the last cell, so that the earlier cells' places stay where they were.
    const char* cells[] = {"a\xEF\xBB\xBF" "1", "", "b"};
    for (int32 col = 2; col >= 0; --col) {
        int32 start = 0;
        int32 length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, col), model, start, length));
        // The empty middle cell gets no insertion, which leaves a cell without text to spell.
        if (*cells[col]) { ASSERT_EQ(Utils<ITBTextUtils>()->InsertText(story, WideString(cells[col]), start), kSuccess); }
    }
    WideString spelled;
    // Cell text is stored behind the main text, so the range 0 to 3 still covers just "x", the
    // anchor and "y" after the cells are filled.
    TBTagProcessor::GetContent_TABLE(story, InDesign::TextRange(story, 0, 3), spelled);
    // Each cell is followed by "|||", the last one too: "a1|||", then "|||" for the empty cell,
    // then "b|||". The U+FEFF typed between "a" and "1" is dropped.
    EXPECT_EQ(PMString(spelled).GetUTF8String(), "xa1||||||b|||y");
}

// The host's ignorable characters are Unicode's Default_Ignorable_Code_Point, every one.
TEST_F(TBContentMatchingTest, IgnoredCharactersAreUnicodesDefaultIgnorables)
{
    std::ifstream file("/usr/share/unicode/DerivedCoreProperties.txt");
    ASSERT_TRUE(file) << "the unicode-data package provides the character database";
    // One flag per code point, indexed by its value; what the file does not list stays false.
    std::vector<bool> ignorable(0x110000, false);
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("; Default_Ignorable_Code_Point") == std::string::npos) continue;
        const size_t dots = line.find("..");
        const unsigned long first = std::stoul(line.substr(0, line.find_first_of(". ")), nullptr, 16);
        // A line holds either one code point or an inclusive range: "180B..180D" gives first
        // 0x180B and last 0x180D. Dots count only before the semicolon, because the trailing
        // remark may contain them as well. Parsing stops by itself at the first character that is
        // not a hex digit.
        const unsigned long last = dots != std::string::npos && dots < line.find(';')
                                       ? std::stoul(line.substr(dots + 2), nullptr, 16)
                                       : first;
        for (unsigned long c = first; c <= last; ++c) ignorable[c] = true;
    }
    int mismatches = 0;
    // U+0018, U+E02C and U+FFFC lack this property, so the table rows that ignore them depend on
    // the matcher adding them to what this predicate accepts.
    for (UTF32TextChar c = 0; c < 0x110000; ++c) {
        // The counter advances only on a difference, so all mismatches are counted but just the
        // first five are printed.
        if (bool(UnicodeClass::IsIgnoredCharacter(c)) != ignorable[c] && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << "U+" << static_cast<uint32_t>(c);
    }
    EXPECT_EQ(mismatches, 0);
    // The space is listed in the white-space meta list: it counts only when a field lists it.
    EXPECT_FALSE(TBTagProcessor::IsIgnoreWhitespaceChar(u' ', PMString()));
    EXPECT_TRUE(TBTagProcessor::IsIgnoreWhitespaceChar(0x00AD, PMString())) << "soft hyphen";
}

}  // namespace
