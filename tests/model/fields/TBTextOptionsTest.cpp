/*
 * Checks how TBTextOptions parses cleansing settings into pairs, applies them in order, takes them
 * back, and adds a prefix and suffix around field text. Most cases are table rows: ExpectCleansed
 * builds options from a setting string and passes the text through Cleansed or Uncleansed, which
 * return the change flag together with the resulting text. Other tests cover the dirty flag and
 * revision counter, copying and equality, the stream form, commands evaluated against a record,
 * and the length bound. The fixtures derive from ModelHostTest, because commands, expression
 * engines and the workspace preference come from a running host.
 */
#include "ModelHostTest.h"

#include "ITBPreferences.h"
#include "ITBRegExUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPlugIn.h"
#include "TBRecord.h"
#include "TBTextOptions.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes each parsed pair as [key|value] in list order, so one string comparison checks splitting,
// escaping and order together.
std::string Pairs(const ITBTextOptions& options)
{
    std::string out;
    for (auto it = options.BeginStringPairs(); it != options.EndStringPairs(); ++it)
        out += "[" + it->first.GetUTF8String() + "|" + it->second.GetUTF8String() + "]";
    return out;
}

// What cleansing makes of `text`, and whether it reported a change.
std::pair<bool, std::string> Cleansed(const TBTextOptions& options, const char* text)
{
    // The marker shows whether the output was written at all: an unchanged text must leave it in
    // place, not copy the input over it.
    PMString result("untouched");
    const bool changed = options.ApplyCleansing(PMString("Price"), nullptr, PMString(text), result) != kFalse;
    return {changed, result.GetUTF8String()};
}

// What taking the cleansing back makes of `text`, and whether it reported a change.
std::pair<bool, std::string> Uncleansed(const TBTextOptions& options, const char* text)
{
    // The same marker as in Cleansed; here it also proves that a refused reversal writes nothing.
    PMString result("untouched");
    const bool changed = options.UnApplyCleansing(PMString(text), result) != kFalse;
    return {changed, result.GetUTF8String()};
}

// Goes through the setter, so the pairs are parsed exactly as for a setting entered later.
TBTextOptions WithCleansing(const char* cleansing)
{
    TBTextOptions options;
    options.SetCleansingOptions(PMString(cleansing));
    return options;
}

// A cleansing setting, a text, whether cleansing changes it and what it makes of it.
struct CleansingCase {
    const char* fCleansing;
    const char* fText;
    bool fChanged;
    // For a row with fChanged false this has to be "untouched", the marker the helpers put into
    // the result beforehand.
    const char* fExpected;
};

using Cleansing = std::pair<bool, std::string> (*)(const TBTextOptions&, const char*);

// The array is taken by reference so that N is deduced from the table. Passing Uncleansed runs the
// same kind of table in the reverse direction.
template <size_t N>
void ExpectCleansed(const CleansingCase (&cases)[N], Cleansing cleanse = Cleansed)
{
    for (const CleansingCase& c : cases) {
        SCOPED_TRACE(std::string(c.fCleansing) + " on " + c.fText);
        EXPECT_EQ(cleanse(WithCleansing(c.fCleansing), c.fText), std::make_pair(c.fChanged, std::string(c.fExpected)));
    }
}

// The field commands of pairs and decorations run through the command language's service,
// which a running host offers.
class TBTextOptionsTest : public ModelHostTest {
protected:
    TBTextOptionsTest() : ModelHostTest("textoptionsrun") {}
};

TEST_F(TBTextOptionsTest, ParsesTheAcceptancePairsAndAppliesThemInOrder)
{
    // A doubled separator stands for the character itself: ";;" puts a semicolon into the first
    // value and "==" an equals sign into the second key. Only the single "=" splits key from
    // value, and only the single ";" ends a pair.
    EXPECT_EQ(Pairs(WithCleansing("a=b;;c;x==y=z;")), "[a|b;c][x=y|z]");
    const TBTextOptions units = WithCleansing("cm=mm;mm=m;");
    // "5cm" becomes "5mm" through the first pair, and the second pair then turns that into "5m".
    EXPECT_EQ(Cleansed(units, "5cm"), std::make_pair(true, std::string("5m")));
    EXPECT_EQ(Cleansed(units, "5 inch"), std::make_pair(false, std::string("untouched")));
}

TEST_F(TBTextOptionsTest, PlainPairsTakeTheTextLiterally)
{
    // Spaces and line breaks belong to the key and value: "a = b;" looks for "a " and inserts "
    // b", so "ab" does not match. An empty key matches only an empty text. Lower-case "regex:" is
    // ordinary text, not a prefix. Replaced text is not searched again by the same pair, so "aaaa"
    // yields "aa" and not "a".
    const CleansingCase cases[] = {
        {"a = b;", "ab", false, "untouched"},
        {"a = b;", "a x", true, " bx"},
        {"x=y;\nb=c;", "b\nb", true, "bc"},
        {"=N/A;", "", true, "N/A"},
        {"=N/A;", "12", false, "untouched"},
        {"regex:a=b;", "regex:a", true, "b"},
        {"aa=a;", "aaaa", true, "aa"},
        {"^t=;", "a\tb", true, "ab"},
    };
    ExpectCleansed(cases);
}

// Each pair works on the output of the ones before, whichever kind changed it first, and a
// text no pair changes leaves the result alone.
TEST_F(TBTextOptionsTest, PairsOfEveryKindWorkOnTheOutputOfTheOnesBefore)
{
    // In the first two rows the order makes no difference: "cm" becomes "mm", the comma goes, and
    // 25 turns into the two characters standing for raised 2 and 5. In the third row the
    // expression finds no comma, yet the plain pair after it must still run. In the fifth, the
    // empty text first becomes "N/A", which the next pair then finds.
    const CleansingCase cases[] = {
        {"cm=mm;REGEX:SUPERSCRIPTDECIMALS=;", "5cm,25", true, "5mm\u201D%"},
        {"REGEX:SUPERSCRIPTDECIMALS=;cm=mm;", "5cm,25", true, "5mm\u201D%"},
        {"REGEX:SUPERSCRIPTDECIMALS=;cm=mm;", "5cm", true, "5mm"},
        {"REGEX:SUPERSCRIPTDECIMALS=;cm=mm;", "5", false, "untouched"},
        {"=N/A;N/A=n. a.;", "", true, "n. a."},
        {"x=y;cm=mm;mm=m;", "1cm 2mm", true, "1m 2m"},
        {"x=y;z=w;", "1cm", false, "untouched"},
    };
    ExpectCleansed(cases);
}

TEST_F(TBTextOptionsTest, SuperscriptDecimalsRaisesTheDigitsAfterTheComma)
{
    struct Case {
        const char* fText;
        bool fChanged;
        std::u16string fExpected;
    };
    // Each digit after the comma is swapped for a substitute character and the comma is dropped:
    // in "12,50" the 5 becomes % and the 0 becomes =. A comma with nothing behind it still counts
    // as a change. With two commas only the part between them is raised and the rest is lost, so
    // "1,2,3" keeps just the 1 and the raised 2.
    const Case cases[] = {
        {"12,50", true, u"12%="},
        {"0,99", true, u"0))"},
        {"1,2345", true, u"1\u201D#\u00A4%"},
        {"3,678", true, u"3&/("},
        {"12", false, u"untouched"},
        {"12,", true, u"12"},
        {"1,2,3", true, u"1\u201D"},
    };
    // Both prefixes must give the same results, and the right side "unused" must not show up in
    // any of them.
    for (const char* prefix : {"REGEX:", "REGEXV2:"}) {
        const TBTextOptions options = WithCleansing((std::string(prefix) + "SUPERSCRIPTDECIMALS=unused;").c_str());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefix) + " " + c.fText);
            PMString result("untouched");
            EXPECT_EQ(options.ApplyCleansing(PMString(), nullptr, PMString(c.fText), result) != kFalse, c.fChanged);
            EXPECT_EQ(result.Units(), c.fExpected);
        }
    }
}

// Taking cleansing back must never change text the user left alone: a pair is undone only
// where every target in the text can have come from its key alone.
TEST_F(TBTextOptionsTest, UnApplyReversesOnlyPairsWhoseTargetsCanComeFromNothingElse)
{
    // For "a=ab;b=bc;" the text "abc" goes back to "ab" and then to "a". In the last rows a later
    // pair stays applied: "pct=%%" may itself have produced the "%%", so the earlier escaping pair
    // must stay too. "colour=color" has no percent sign on either side, so "%%" can still be
    // undone before it.
    const CleansingCase cases[] = {
        // Escaping: a target that begins with its key is rewritten wherever it stood before.
        {"%=%%;", "a 100%% b", true, "a 100% b"},
        {"%=%%;", "%%%%", true, "%%"},
        {"%=%%;", "100%", false, "untouched"},
        // Undone last pair first: "a" was cleansed into "ab", then into "abc".
        {"a=ab;b=bc;", "abc", true, "a"},
        // "color" may have stood in the data already.
        {"colour=color;", "color chart (color edition)", false, "untouched"},
        {"colour=color;colr=color;", "color", false, "untouched"},
        {"cm=mm;", "5mm", false, "untouched"},
        // Nothing tells where a deleted text stood, nor whether "N/A" was the data's own.
        {" cm=;", "", false, "untouched"},
        {" cm=;", "5", false, "untouched"},
        {"=N/A;", "N/A", false, "untouched"},
        // Expressions are not reversed.
        {"REGEX:[0-9]+=#;REGEXV2:x=y;REGEX:SUPERSCRIPTDECIMALS=;", "y#", false, "untouched"},
        {"REGEX:[0-9]+=#;REGEXV2:x=y;REGEX:SUPERSCRIPTDECIMALS=;", "12%=", false, "untouched"},
        // A pair before one that is left applied is undone only when that one cannot make or
        // break its targets.
        {"REGEX:[0-9]+=#;%=%%;", "#%%", true, "#%"},
        {"%=%%;colour=color;", "color %%", true, "color %"},
        {"%=%%;pct=%%;", "%%", false, "untouched"},
        {"%=%%;REGEXV2:x=%%;", "%%", false, "untouched"},
        {"%=%%;x=;", "%%", false, "untouched"},
    };
    ExpectCleansed(cases, Uncleansed);
}

TEST_F(TBTextOptionsTest, ApplyPutsConvertedPrefixAndSuffixAroundNonEmptyText)
{
    TBTextOptions options;
    // Unlike ApplyCleansing, Apply writes its result even when there is nothing to add, so "old"
    // must be gone afterwards.
    PMString result("old");
    options.Apply(nullptr, PMString("12"), result, PMString("Price"));
    EXPECT_EQ(result.GetUTF8String(), "12");
    EXPECT_FALSE(options.IsFormatted());

    // The code ^s is converted when the prefix is applied or set, and appears in the output as
    // U+2008.
    options.SetPrefix(PMString("EUR^s"));
    options.SetSuffix(PMString(",-"));
    EXPECT_TRUE(options.IsFormatted());
    PMString text("12");
    // Input and output are the same object here, so Apply may not overwrite the result before it
    // has finished reading the content.
    options.Apply(nullptr, text, text, PMString("Price"));
    EXPECT_EQ(text.Units(), u"EUR\u200812,-") << "the result may be the text itself";
    options.Apply(nullptr, PMString(), result, PMString("Price"));
    EXPECT_TRUE(result.IsEmpty()) << "no prefix or suffix around empty content";
    // Without a record, commands are text.
    options.SetPrefix(PMString("UPPER(Name) "));
    options.Apply(nullptr, PMString("x"), result, PMString("Price"));
    EXPECT_EQ(result.GetUTF8String(), "UPPER(Name) x,-");
}

TEST_F(TBTextOptionsTest, SettersMarkDirtyOnlyOnChangeAndKeepListsConverted)
{
    TBTextOptions options;
    EXPECT_FALSE(options.GetDirty());
    EXPECT_EQ(options.GetRevisionNumber(), 0);
    EXPECT_EQ(options.GetWhiteSpaceMetaList(), TBTextOptions::GetDefaultWhiteSpaceMetaList());
    EXPECT_EQ(options.GetStripOnUpdateDataSourceChars().Units(),
              u"\u2003\u2013\u2002\u2001\u200A\u2008\u2009\u00AD\u2011\u200B");
    EXPECT_EQ(options.GetUpdateIgnoreWhitespaceChars(), options.GetIgnoreWhitespaceChars());

    // These three calls set the values a new object already has, so none of them may mark it
    // dirty.
    options.SetTagged(kTrue);
    options.SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    options.SetCleansingOptions(PMString());
    EXPECT_FALSE(options.GetDirty());

    options.SetUpdateWhiteSpaceMetaList(PMString("^t^p"));
    options.SetEmbedTagsInContent(kTrue);
    // Any nonzero value counts as true. 7 after kTrue is therefore no change, and the revision
    // stays at 2: one for the list, one for the first call.
    options.SetEmbedTagsInContent(7);
    EXPECT_TRUE(options.GetDirty());
    EXPECT_EQ(options.GetRevisionNumber(), 2);
    // The getter returns the converted characters, tab for ^t and carriage return for ^p, not the
    // codes that were set.
    EXPECT_EQ(options.GetUpdateIgnoreWhitespaceChars().Units(), u"\t\r");
    options.SetDirty(kFalse);
    EXPECT_EQ(options.GetRevisionNumber(), 2) << "clearing never counts";
}

TEST_F(TBTextOptionsTest, CopiesCompareEqualAndOnlyRealChangesCount)
{
    TBTextOptions source;
    // Ten settings are moved away from their defaults here; the revision check on the copy depends
    // on that number.
    source.SetCleansingOptions(PMString("a=b;"));
    source.SetPrefix(PMString("<"));
    source.SetLanguage(PMString("German"));
    source.SetContentHasStyleTags(kTrue);
    source.SetPreserveLocalFormattingOnUpdate(kTrue);
    source.SetUpdatesPreserveWhitespace(kTrue);
    source.SetStripOnUpdateDataSource(kTrue);
    source.SetStripOnUpdateDataSourceMetaList(PMString("^m"));
    source.SetHTMLType(ITBTextOptions::kHTMLTypeENWS);
    source.SetHTMLFlags(1);

    TBTextOptions target;
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(Pairs(target), "[a|b]") << "the copy rebuilt its pairs";
    // The character list has to follow the copied code list: ^m gives U+2003.
    EXPECT_EQ(target.GetStripOnUpdateDataSourceChars().Units(), u"\u2003");
    // Assignment counts one revision for each setting that differs, ten in this case. A setting
    // added to the source above raises this number.
    EXPECT_EQ(target.GetRevisionNumber(), 10);
    target.SetDirty(kFalse);
    target.Copy(&source);
    EXPECT_FALSE(target.GetDirty()) << "copying equal settings changes nothing";

    const TBTextOptions constructed(source);
    EXPECT_TRUE(constructed == source);
    // A copy-constructed object is dirty when its source differs from the defaults, even though
    // nobody called a setter on it.
    EXPECT_TRUE(constructed.GetDirty());

    // Each entry changes one setting to a value the source does not hold, so a setting left out of
    // operator== fails under its own index. A new entry must differ from the source as well, or
    // the check fails for the wrong reason.
    const std::vector<void (*)(TBTextOptions&)> changes = {
        [](TBTextOptions& o) { o.SetSuffix(PMString(">")); },
        [](TBTextOptions& o) { o.SetCharacterStyle(PMString("Bold")); },
        [](TBTextOptions& o) { o.SetTagged(kFalse); },
        [](TBTextOptions& o) { o.SetContentHasHTMLTags(kFalse); },
        [](TBTextOptions& o) { o.SetIgnoreWhiteSpaceChanges(kTrue); },
        [](TBTextOptions& o) { o.SetWhiteSpaceMetaList(PMString(" ")); },
        [](TBTextOptions& o) { o.SetUpdateWhiteSpaceMetaList(PMString(" ")); },
        [](TBTextOptions& o) { o.SetEmbedTagsInContent(kTrue); },
        [](TBTextOptions& o) { o.SetHTMLFlags(3); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        TBTextOptions changed(source);
        changes[i](changed);
        EXPECT_FALSE(changed == source) << "change " << i;
    }
}

TEST_F(TBTextOptionsTest, StreamFormRoundTripsAndOldVersionsClearTheWhiteSpaceFlag)
{
    TBTextOptions source;
    source.SetCharacterStyle(PMString("Bold"));
    source.SetCleansingOptions(PMString("cm=mm;"));
    source.SetPrefix(PMString("<"));
    source.SetSuffix(PMString(">"));
    source.SetLanguage(PMString("German"));
    source.SetTagged(kFalse);
    source.SetContentHasStyleTags(kTrue);
    source.SetIgnoreWhiteSpaceChanges(kTrue);
    source.SetEmbedTagsInContent(kTrue);  // not in the stream form

    MemoryStream out;
    // ReadWrite serves both directions: it writes to the empty stream here and reads from the one
    // built over the bytes below.
    source.ReadWrite(&out);
    MemoryStream in(out.GetBytes());
    TBTextOptions read;
    read.ReadWrite(&in);
    EXPECT_EQ(read.GetCharacterStyle().GetUTF8String(), "Bold");
    EXPECT_EQ(read.GetSuffix().GetUTF8String(), ">");
    EXPECT_EQ(read.GetLanguage().GetUTF8String(), "German");
    EXPECT_FALSE(read.GetTagged());
    EXPECT_TRUE(read.GetContentHasStyleTags());
    EXPECT_TRUE(read.GetIgnoreWhiteSpaceChanges());
    EXPECT_FALSE(read.GetEmbedTagsInContent());
    EXPECT_EQ(Pairs(read), "[cm|mm]") << "reading rebuilds the pairs";

    // A version 2 stream ends after the language.
    MemoryStream old;
    // XferInt16 takes its argument by reference, as it can also read into it, so the version needs
    // a variable.
    int16 version = 2;
    old.XferInt16(version);
    // The strings must follow the stream's order, with the cleansing setting second and the
    // language fifth.
    for (const char* text : {"Italic", "a=b;", "", "", "French"}) {
        PMString value(text);
        value.ReadWrite(&old);
    }
    MemoryStream oldIn(old.GetBytes());
    TBTextOptions fromOld;
    // Set beforehand so that the check below proves reading an old stream clears the flag, rather
    // than finding it at its default.
    fromOld.SetIgnoreWhiteSpaceChanges(kTrue);
    fromOld.ReadWrite(&oldIn);
    EXPECT_EQ(fromOld.GetLanguage().GetUTF8String(), "French");
    EXPECT_TRUE(fromOld.GetTagged()) << "left at its value";
    EXPECT_FALSE(fromOld.GetIgnoreWhiteSpaceChanges());
    EXPECT_EQ(Pairs(fromOld), "[a|b]");
}

TEST_F(TBTextOptionsTest, FieldCommandsRunForTheRecordAndFailingOnesAreKeptOrDropped)
{
    TBRecord* record = new TBRecord(PMString("A1"));
    record->AddRef();
    TBField* name = new TBField(PMString("Name"), PMString("lamp"));
    name->AddRef();
    record->AddField(name);
    // The test gives up its own reference; from here on the record keeps the field alive for the
    // commands that read Name.
    name->Release();

    // UPPER(Name) gives "LAMP". SUBSTR fails because z is no number, and its source text is
    // inserted instead.
    const TBTextOptions options = WithCleansing("x=UPPER(Name);y=SUBSTR(Name,z,1);");
    PMString result;
    ASSERT_TRUE(options.ApplyCleansing(PMString("Price"), record, PMString("x-y"), result));
    EXPECT_EQ(result.GetUTF8String(), "LAMP-SUBSTR(Name,z,1)") << "a failing right side is used as written";
    ASSERT_TRUE(options.ApplyCleansing(PMString("Price"), nullptr, PMString("x"), result));
    EXPECT_EQ(result.GetUTF8String(), "UPPER(Name)") << "without a record nothing runs";

    TBTextOptions decorated;
    decorated.SetPrefix(PMString("UPPER(Name)^t"));
    // The same failing command as above, but a decoration drops it, so the result ends with "12"
    // and not with the command's text.
    decorated.SetSuffix(PMString(" SUBSTR(Name,z,1)"));
    decorated.Apply(record, PMString("12"), result, PMString("Price"));
    EXPECT_EQ(result.GetUTF8String(), "LAMP\t12") << "a failing suffix contributes nothing";
    record->Release();
}

// The regular-expression pairs reach their engines through the utility boss of a running host.
class TBTextOptionsHostTest : public ModelHostTest {
protected:
    TBTextOptionsHostTest() : ModelHostTest("textoptions") {}
};

TEST_F(TBTextOptionsHostTest, RegularExpressionPairsUseTheirGeneration)
{
    // The generations differ in syntax: the first refers to groups as \1 and reads \d as the
    // letter d, the second uses $1 and reads \d as a digit. So on "1d" one replaces the d and the
    // other the 1. An expression its engine rejects leaves the text as it is. The last row feeds
    // an expression's output into a plain pair.
    const CleansingCase cases[] = {
        {"REGEX:([0-9]+)cm=\\1 mm;", "5cm and 12cm", true, "5 mm and 12 mm"},
        {"REGEX:^a=b;", "aaa", true, "baa"},
        {"REGEX:\\d=#;", "1d", true, "1#"},
        {"REGEXV2:\\d=#;", "1d", true, "#d"},
        {"REGEXV2:(a)(b)=$2$1;", "xabyab", true, "xbayba"},
        {"REGEXV2:(=x;", "(a", false, "untouched"},
        {"REGEX:[aa]=x;", "aa", false, "untouched"},
        {"REGEX:x=y;y=z;", "x", true, "z"},
    };
    ExpectCleansed(cases);
}

TEST_F(TBTextOptionsHostTest, TheFirstPairWhoseExpressionItsEngineRejectsIsFoundWithTheEnginesReason)
{
    struct Case {
        const char* fOptions;
        int32 fInvalid;
    };
    // The index is zero-based and counts plain pairs too, so the bad expression in the fifth row
    // is 2. A plain key such as "(" is never checked as an expression. Lower-case "regex:" and
    // "REGEX" without a colon make plain pairs, hence -1 in the last row.
    const Case cases[] = {
        {"", -1},
        {"a=b;REGEX:x+=y;REGEXV2:(\\d+) x=z;REGEX:SUPERSCRIPTDECIMALS=;", -1},
        {"(=x;REGEXV2:(x=y;", 1},
        {"REGEX:[aa]=x;REGEXV2:[a-=y;", 0},
        {"a=b;REGEX:ok=y;REGEXV2:[a-=y;", 2},
        {"regex:(=x;REGEX=y;REGEXV2=z;", -1},
    };
    for (const Case& c : cases) {
        TBTextOptions options;
        options.SetCleansingOptions(PMString(c.fOptions));
        PMString message;
        EXPECT_EQ(options.FindInvalidPair(message), c.fInvalid) << c.fOptions;
        EXPECT_EQ(message.IsEmpty(), c.fInvalid < 0) << c.fOptions;
    }
    TBTextOptions options;
    PMString message;
    options.SetCleansingOptions(PMString("REGEX:[a-=y;"));
    ASSERT_EQ(options.FindInvalidPair(message), 0);
    EXPECT_EQ(message.GetUTF8String(), "Missing end square bracket.");
    options.SetCleansingOptions(PMString("x=y;REGEXV2:(\\d+=y;"));
    ASSERT_EQ(options.FindInvalidPair(message), 1);
    // Only a fragment is compared, so this engine's message may vary in its other words.
    EXPECT_NE(message.GetUTF8String().find("parenthes"), std::string::npos) << message.GetUTF8String();
}

TEST_F(TBTextOptionsHostTest, EmptyMatchesOfSecondGenerationPairsAreReplaced)
{
    // Empty matches count at the start, at the end and between characters. For "x*" on "axxb" they
    // are the start, "xx", the empty place before b, and the end, which gives "-a--b-".
    const CleansingCase cases[] = {
        {"REGEXV2:^=> ;", "abc", true, "> abc"},
        {"REGEXV2:$= cm;", "12", true, "12 cm"},
        {"REGEXV2:\\b=|;", "ab cd", true, "|ab| |cd|"},
        {"REGEXV2:x*=-;", "axxb", true, "-a--b-"},
    };
    ExpectCleansed(cases);
    // Each pair that matches the empty text grows "abc" elevenfold: the bound stops it.
    std::string sevenPairs;
    // A text of n characters has n+1 empty matches and grows to 11n+10: 3, 43, 483 and so on.
    // Seven pairs would reach 77,948,683 characters.
    for (int i = 0; i < 7; ++i) sevenPairs += "REGEXV2:()=XXXXXXXXXX;";
    const std::pair<bool, std::string> grown = Cleansed(WithCleansing(sevenPairs.c_str()), "abc");
    EXPECT_TRUE(grown.first);
    // On failure only the size is printed, since the text itself could be huge.
    EXPECT_NE(grown.second.find("would make the text longer than"), std::string::npos) << grown.second.size();
}

// Cleansing that would make a text longer than the bound stops there, and the text it
// leaves says why instead of growing on.
TEST_F(TBTextOptionsHostTest, CleansingThatGrowsATextBeyondTheBoundLeavesAnError)
{
    // The field name is the "Price" that Cleansed passes in, and the number is taken from the
    // constant so that the text follows a changed bound.
    const std::string error = "The cleansing of the field \"Price\" was stopped: it would make the text longer than " +
                              std::to_string(ITBRegExUtils::kMaxReplacedLength) + " characters.";
    std::string plain;
    std::string regex;
    std::string regexV2;
    // Each pair makes every "a" ten, so eight pairs would end at 100,000,000 characters. The three
    // strings do the same through the plain, first and second generation paths.
    for (int i = 0; i < 8; ++i) {
        plain += "a=aaaaaaaaaa;";
        regex += "REGEX:(a)=\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1;";
        regexV2 += "REGEXV2:a=aaaaaaaaaa;";
    }
    for (const std::string& cleansing : {plain, regex, regexV2}) {
        SCOPED_TRACE(cleansing);
        // A stopped cleansing still reports a change, because the error text replaces the content.
        EXPECT_EQ(Cleansed(WithCleansing(cleansing.c_str()), "a"), std::make_pair(true, error));
    }
    // A text that was longer before may stay as long.
    const std::string longer(ITBRegExUtils::kMaxReplacedLength + 1, 'a');
    const std::pair<bool, std::string> same = Cleansed(WithCleansing("a=b;"), longer.c_str());
    EXPECT_TRUE(same.first);
    EXPECT_EQ(same.second, std::string(longer.size(), 'b'));
}

TEST_F(TBTextOptionsHostTest, NewOptionsTakeTheApplicationsWhiteSpacePreference)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    ASSERT_TRUE(preferences);
    preferences->SetIgnoreWhiteSpaceChanges(kTrue);
    // The preference is read when an object is constructed, so a fresh temporary is needed after
    // each switch.
    EXPECT_TRUE(TBTextOptions().GetIgnoreWhiteSpaceChanges());
    preferences->SetIgnoreWhiteSpaceChanges(kFalse);
    EXPECT_FALSE(TBTextOptions().GetIgnoreWhiteSpaceChanges());
}

}  // namespace
