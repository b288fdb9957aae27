// Fields: raw and formatted content against their definitions, number and date formats
// and their reversal, control characters, placed counts, the kinds and their stream forms.

#include "ModelHostTest.h"

#include "ITBUtils.h"
#include "TBAttribute.h"
#include "TBComboCustomField.h"
#include "TBComplexField.h"
#include "TBDataField.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBNumericOptions.h"
#include "TBPlaceHolderField.h"
#include "TBPlugIn.h"
#include "TBRecord.h"
#include "TTBRefCountedObject.h"

#include "base/MemoryStream.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Holds one reference on a field or definition for the length of a test.
template <class T>
class Held {
public:
    // Adds a reference of its own, so an object straight from new and one returned by Duplicate
    // can be held the same way. The object must not be null, since AddRef is called on it without
    // a test.
    explicit Held(T* object) : fObject(object) { fObject->AddRef(); }
    ~Held() { fObject->Release(); }
    // Copying is ruled out because a copied holder would release a second time without having
    // added a reference.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return fObject; }
    T* get() const { return fObject; }

private:
    T* fObject;
};

std::string FieldText(const PMString& text)
{
    return text.GetUTF8String();
}

// A field with a definition of its own, for the fixtures with and without a host.
class FieldUnderTest {
protected:
    // Dates are compared as the C library sees them; the fixtures pin the zone so that
    // local time is UTC whatever the machine says.
    static void PinTimeZoneToUTC()
    {
        // The last argument makes setenv replace a TZ that is already set. The C library reads the
        // variable again in tzset, so the two calls belong together and in this order.
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // The members are initialised in the order they are declared, so the definition exists before
    // the field is given it. They are destroyed in reverse: the field lets go first, while the
    // fixture still holds the definition.
    FieldUnderTest() : fDefinition(new TBFieldDefinition), fField(new TBField)
    {
        fField->SetFieldDefinition(fDefinition.get());
    }

    // Replaces the type and the numeric options and leaves the text options and import separators
    // as they were set. A test that calls this twice therefore has to reset a prefix or a
    // cleansing rule itself.
    void Numeric(const char* mask, TBNumericOptions::eFormatCategory category = TBNumericOptions::kFormatCategoryNumber)
    {
        fDefinition->SetType(ITBFieldDefinition::kNumeric);
        TBNumericOptions options(PMString("test"), PMString(mask), category);
        fDefinition->SetNumericOptions(options);
    }

    // The input format says how raw content is read, the output format how it is shown. An empty
    // input format makes the raw content a count of seconds since 1970.
    void Date(const char* input, const char* output)
    {
        fDefinition->SetType(ITBFieldDefinition::kDateTime);
        fDefinition->SetDateTimeInputFormat(PMString(input));
        fDefinition->SetDateTimeOutputFormat(PMString(output));
    }

    // Setting the raw content does not invalidate text that was built earlier, so the build has to
    // be asked for explicitly. No record is passed, so there is none to stamp. The result comes
    // from GetFormattedContent, which is what readers see, including its fallback to the raw
    // content.
    std::string Build(const char* raw)
    {
        fField->SetContent_Raw(PMString(raw));
        fField->CreateFormattedContent(nullptr);
        return FieldText(fField->GetFormattedContent());
    }

    // Must stay declared before the field, because the constructor's initialisation and the order
    // of release depend on it.
    Held<TBFieldDefinition> fDefinition;
    Held<TBField> fField;
};

class TBFieldTest : public ::testing::Test, protected FieldUnderTest {
protected:
    static void SetUpTestSuite() { PinTimeZoneToUTC(); }
};

}  // namespace

TEST_F(TBFieldTest, ReadersSeeRawContentUntilBuiltAndNothingWhileErroneous)
{
    fDefinition->SetType(ITBFieldDefinition::kAlpha);
    fDefinition->GetTextOptionsPtr()->SetPrefix(PMString("<"));
    // The blanks at both ends are trimmed before the prefix is put in front, giving "<Lamp" and
    // not "<  Lamp ". The raw content keeps its blanks, which is why the next call passes them
    // again to count as the same content.
    EXPECT_EQ(Build("  Lamp "), "<Lamp");
    EXPECT_TRUE(fField->IsFormattedValid());

    // Same content again: nothing is invalidated.
    fField->SetContent(PMString("  Lamp "), ITBField::kContentSourceDefault, nullptr);
    EXPECT_TRUE(fField->IsFormattedValid());
    // Loaders replace the raw content without touching the built text.
    fField->SetContent_Raw(PMString("Desk"));
    EXPECT_EQ(FieldText(fField->GetFormattedContent()), "<Lamp");
    // Any real change invalidates it: readers fall back to the raw content.
    fField->SetContent(PMString("Chair"), ITBField::kContentSourceDefault, nullptr);
    EXPECT_FALSE(fField->IsFormattedValid());
    EXPECT_EQ(FieldText(fField->GetFormattedContent()), "Chair");

    fField->SetFormattedContentAsOK(PMString("shown"));
    // The erroneous state hides the text from readers without discarding it: the same text is back
    // as soon as the state is cleared, with no new build.
    fField->SetErroneous(kTrue);
    EXPECT_EQ(FieldText(fField->GetFormattedContent()), "");
    fField->SetErroneous(kFalse);
    EXPECT_EQ(FieldText(fField->GetFormattedContent()), "shown");

    fField->ForceClearAllContent();
    EXPECT_EQ(FieldText(fField->GetContent()), "");
    EXPECT_FALSE(fField->IsFormattedValid());
    EXPECT_FALSE(fField->IsRealValid());
}

// A built text equal to the content is the content itself until the content changes: then
// the text stays what was built, as any other built text does, until the next build.
TEST_F(TBFieldTest, TextBuiltEqualToTheContentOutlivesAChangeOfTheContent)
{
    fDefinition->SetType(ITBFieldDefinition::kAlpha);
    // Each row changes the content by a different route after a build. fContentAfter is what the
    // content must be then, while the built text must still equal fRaw.
    const struct {
        const char* fWhat;
        const char* fRaw;
        std::function<void(TBField*)> fChange;
        const char* fContentAfter;
    } cases[] = {
        {"raw content", "Lamp", [](TBField* f) { f->SetContent_Raw(PMString("Desk")); }, "Desk"},
        {"new content", "Lamp", [](TBField* f) { f->SetContent(PMString("Desk"), ITBField::kContentSourceDefault, nullptr); }, "Desk"},
        {"custom content", "Lamp", [](TBField* f) { f->SetCustomFieldContent(PMString("Desk")); }, "Desk"},
        {"cleansed content", "La\x01mp", [](TBField* f) { EXPECT_TRUE(f->CleanseContent()); }, "Lamp"},
        {"content read from a stream",
         "Lamp",
         [](TBField* f) {
             // A second field is written to one stream and read into the field under test from
             // another stream over the same bytes. This replaces the content without a call to a
             // content setter.
             Held<TBField> other(new TBField(PMString(), PMString("Desk")));
             MemoryStream out;
             other->ReadWrite(&out);
             MemoryStream in(out.GetBytes());
             f->ReadWrite(&in);
         },
         "Desk"},
    };
    // One field serves for the whole table, so each row starts with a build that brings content
    // and text together again.
    for (const auto& c : cases) {
        EXPECT_EQ(Build(c.fRaw), c.fRaw) << c.fWhat;
        c.fChange(fField.get());
        EXPECT_EQ(FieldText(fField->GetContent()), c.fContentAfter) << c.fWhat;
        // GetFormattedContentText gives the stored text even when it is no longer valid.
        // GetFormattedContent would not do here: after SetContent it falls back to the raw content
        // and would give "Desk" instead of "Lamp".
        EXPECT_EQ(FieldText(fField->GetFormattedContentText()), c.fRaw) << c.fWhat;
        fField->CreateFormattedContent(nullptr);
        EXPECT_EQ(FieldText(fField->GetFormattedContent()), c.fContentAfter) << c.fWhat << ", built again";
    }

    // Shown for a while and given back, as a field content context does: the formatted text
    // that is the content, one kept aside, and other content shown too.
    for (const bool aside : {false, true})
        for (const bool withContent : {false, true}) {
            Build("Lamp");
            // Gives the field a formatted text that differs from its content. Without this step
            // the two are equal, which is the case where one text can stand for both.
            if (aside) fField->SetFormattedContent(PMString("Shown"));
            const std::string formatted = FieldText(fField->GetFormattedContentText());
            TBField::AsideTexts kept;
            const PMString vase("Vase");
            // A null first argument leaves the content alone and changes the formatted text alone;
            // otherwise both show "Vase". What they replace goes into kept, which
            // RestoreContentTexts needs to undo the change.
            fField->ShowContentTexts(withContent ? &vase : nullptr, PMString("Vase"), kept);
            EXPECT_EQ(FieldText(fField->GetFormattedContent()), "Vase");
            EXPECT_EQ(FieldText(fField->GetContent()), withContent ? "Vase" : "Lamp");
            fField->RestoreContentTexts(kept);
            EXPECT_EQ(FieldText(fField->GetContent()), "Lamp") << aside << withContent;
            EXPECT_EQ(FieldText(fField->GetFormattedContentText()), formatted) << aside << withContent;
            // Restoring must bring back two independent texts. If the formatted text merely
            // followed the content after the restore, it would turn into "Desk" here.
            fField->SetContent_Raw(PMString("Desk"));
            EXPECT_EQ(FieldText(fField->GetFormattedContentText()), formatted) << "kept when the content changes";
        }

    // A copy holds its own texts.
    Build("Lamp");
    // The copy is taken while text and content are equal. Both texts of the original are then
    // changed, so a text still shared between the two fields would show up in the copy.
    Held<TBField> copy(static_cast<TBField*>(fField->Duplicate()));
    fField->SetContent_Raw(PMString("Desk"));
    fField->SetFormattedContent(PMString("Shown"));
    EXPECT_EQ(FieldText(copy->GetContent()), "Lamp");
    EXPECT_EQ(FieldText(copy->GetFormattedContent()), "Lamp");
    fField->ForceClearAllContent();
    EXPECT_EQ(FieldText(fField->GetFormattedContentText()), "");
    EXPECT_EQ(FieldText(fField->GetFormattedContent()), "");
}

TEST_F(TBFieldTest, RecordIsRebuiltAndStampedOnlyWhenSomethingChanged)
{
    fDefinition->SetType(ITBFieldDefinition::kAlpha);
    Held<TBRecord> record(new TBRecord(PMString("A1")));
    record->AddField(fField.get());
    fField->SetContent_Raw(PMString("Lamp"));
    fField->CreateFormattedContent(record.get());

    // The 7 is a marker: as long as the record still reports it, nobody has stamped the record.
    // Building again from unchanged content and setting equal content must both leave it.
    record->SetTimeStamp(7);
    fField->CreateFormattedContent(record.get());
    fField->SetContent(PMString("Lamp"), ITBField::kContentSourceDefault, record.get());
    EXPECT_EQ(record->GetTimeStamp(), 7u);

    // With a record given, SetContent builds the new text at once, so the field is valid straight
    // afterwards. With a null record the same call leaves the field invalid until somebody builds
    // it.
    fField->SetContent(PMString("Desk"), ITBField::kContentSourceDefault, record.get());
    EXPECT_NE(record->GetTimeStamp(), 7u);
    EXPECT_TRUE(fField->IsFormattedValid());
    EXPECT_EQ(FieldText(fField->GetFormattedContent()), "Desk");

    // A rebuild that changes the text stamps the record.
    record->SetTimeStamp(7);
    fField->SetContent_Raw(PMString("Chair"));
    fField->CreateFormattedContent(record.get());
    EXPECT_NE(record->GetTimeStamp(), 7u);
}

TEST_F(TBFieldTest, FieldWithoutDefinitionIsNeverFormatted)
{
    // With no definition there is no type or format to build by, so the build leaves the field
    // invalid and readers get the raw content. Undoing a number format likewise returns the text
    // as it was given.
    Held<TBField> bare(new TBField(PMString("Name"), PMString("raw")));
    bare->CreateFormattedContent(nullptr);
    EXPECT_FALSE(bare->IsFormattedValid());
    EXPECT_EQ(FieldText(bare->GetFormattedContent()), "raw");
    EXPECT_EQ(FieldText(bare->GetName()), "Name");
    EXPECT_FALSE(bare->IsCustom());
    PMString text("1,5");
    bare->UnApplyNumericFormat(text);
    EXPECT_EQ(FieldText(text), "1,5");
}

TEST_F(TBFieldTest, NumbersReadWithImportSeparators)
{
    Numeric("#.##");
    fDefinition->SetImportDecimalSeparator(PMString(","));
    fDefinition->SetImportThousandsSeparator(PMString("."));
    struct Case {
        const char* raw;
        bool converted;
        double real;
    };
    // Must outlive the loop, because one of the cases keeps a pointer into this string. Its 400
    // digits lie far above the largest double, which is about 1.8e308.
    const std::string nines(400, '9');
    // With "." for thousands and "," for decimals, "1.234,5" loses its point and its comma becomes
    // the decimal point, giving 1234.5. Parentheses mean a negative number and blanks at the ends
    // are ignored.
    for (const Case& c : {Case{"1.234,5", true, 1234.5}, Case{"(12)", true, -12.0}, Case{" 7 ", true, 7.0},
                          Case{"abc", false, 0.0}, Case{"", false, 0.0},
                          // Beyond what a number can hold: no number, not infinity.
                          Case{"1e400", false, 0.0}, Case{nines.c_str(), false, 0.0}}) {
        SCOPED_TRACE(c.raw);
        // Starts at a value that none of the cases expects, which shows that a failed conversion
        // sets the number to 0 and does not leave it untouched.
        PMReal real = 99.0;
        EXPECT_EQ(fField->ConvertToReal(PMString(c.raw), real) != 0, c.converted);
        EXPECT_EQ(real, PMReal(c.real));
    }
}

// Plain decimals are read on a shorter way than the rest; both must agree on what is a number.
TEST_F(TBFieldTest, PlainDecimalsReadAsTheFullReadingDoes)
{
    Numeric("#.##");
    struct Case {
        const char* raw;
        bool converted;
        double real;
    };
    for (const char* thousands : {"", ",", "."}) {
        fDefinition->SetImportThousandsSeparator(PMString(thousands));
        // When the point is the thousands separator it is dropped and not read as a decimal point:
        // "12.50" becomes 1250 and "-0.25" becomes -025, which is -25. The last case has 34 digits
        // after its point, so dropping the point turns 0.1 into about 1e33.
        for (const Case& c : {Case{"12.50", true, std::string(thousands) == "." ? 1250.0 : 12.5},
                              Case{"-0.25", true, std::string(thousands) == "." ? -25.0 : -0.25},
                              Case{"007", true, 7.0}, Case{"-", false, 0.0}, Case{".", false, 0.0},
                              Case{"1-2", false, 0.0}, Case{"--1", false, 0.0},
                              Case{"0.1000000000000000055511151231257827", true,
                                   std::string(thousands) == "." ? 1.000000000000000055511151231257827e33 : 0.1}}) {
            SCOPED_TRACE(std::string(c.raw) + " with thousands '" + thousands + "'");
            PMReal real = 99.0;
            EXPECT_EQ(fField->ConvertToReal(PMString(c.raw), real) != 0, c.converted);
            EXPECT_EQ(real, PMReal(c.real));
        }
    }
}

// Short plain decimals are read by a quicker way than long ones: both give the correctly
// rounded number, to the last bit, on either side of the bound (15 digits, 22 decimals).
TEST_F(TBFieldTest, PlainDecimalsOfEveryLengthReadAsTheNearestNumber)
{
    Numeric("#.##");
    // The seed is fixed and the standard defines this engine's sequence, so the same texts are
    // tried on every run and a failure can be repeated.
    std::mt19937_64 random(15);
    // Chosen edge cases. 9007199254740993 is 2^53 + 1, which no double can hold, so it has to be
    // rounded; "999999999999999" has exactly 15 digits, and "123456789012345.6" one more. "-0" has
    // to keep its sign, and "5e-324" is the smallest positive double.
    std::vector<std::string> texts = {"0", "-0", "9007199254740993", "999999999999999", "0.1", "-0.0000000000000000000001",
                                      "1.0000000000000000000000001", "123456789012345.6", "5e-324"};
    for (int i = 0; i < 3000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        // The second remainder keeps the decimals between 0 and the number of digits, so the point
        // falls inside the digits or right in front of them. With 18 digits at most, these texts
        // lie on both sides of the 15-digit bound but do not reach 22 decimals; longer fractions
        // come from the fixed list.
        const int decimals = static_cast<int>(random() % 25) % (digits + 1);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            // The point goes in before the first decimal. Three digits with one decimal give
            // "12.3"; three digits with three decimals put the point before the first digit, so a
            // zero is written ahead of it, as in "0.123".
            if (d == digits - decimals && decimals > 0) text += d == 0 ? "0." : ".";
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        PMReal real = 99.0;
        ASSERT_TRUE(fField->ConvertToReal(PMString(text), real)) << text;
        // A double holds whole numbers of 15 digits and powers of ten up to 10^22 exactly, so a
        // single division of the two rounds just once. Beyond that bound the same shortcut could
        // be off in the last bit, which is why the comparison with strtod is exact and has no
        // tolerance.
        EXPECT_EQ(ToDouble(real), std::strtod(text.c_str(), nullptr)) << text;
        // Minus zero compares equal to zero, so the comparison above cannot tell whether "-0" lost
        // its sign.
        EXPECT_EQ(std::signbit(ToDouble(real)), std::signbit(std::strtod(text.c_str(), nullptr))) << text;
    }
}

// Data writes a number with a sign at either end, in parentheses, with currency signs
// and blanks; anything else around or between the digits makes it no number, which must
// neither be shown formatted nor sorted or filtered by a made-up value.
TEST_F(TBFieldTest, NumbersKeepTheirSignAndOtherTextIsNoNumber)
{
    // The part after the semicolon is the form for negative numbers. "12-" is read as -12 and
    // shown as "-$12.00", wherever the sign stood in the data.
    Numeric("$###,###.##;-$###,###.##", TBNumericOptions::kFormatCategoryCurrency);
    struct Case {
        const char* raw;
        const char* shown;
        bool converted;
        double real;
    };
    // The accepted rows show that one sign mark at one end is enough, and that currency signs,
    // currency codes and no-break spaces may stand around the digits. Two marks at once ("-12-",
    // "(-12)"), half a pair of parentheses, a sign between digits or a unit such as "kg" make the
    // text no number. Such text is shown as it stands, and its number is 0 and not valid.
    for (const Case& c : {Case{"1.50-", "-$1.50", true, -1.5},
                          Case{"12-", "-$12.00", true, -12.0},
                          Case{"-12", "-$12.00", true, -12.0},
                          Case{"+12", "$12.00", true, 12.0},
                          Case{"12+", "$12.00", true, 12.0},
                          Case{"(12)", "-$12.00", true, -12.0},
                          Case{"$1.50-", "-$1.50", true, -1.5},
                          Case{"($1,234.50)", "-$1,234.50", true, -1234.5},
                          Case{"-$ 3", "-$3.00", true, -3.0},
                          Case{"\u20AC\u00A01,234.50", "$1,234.50", true, 1234.5},
                          Case{"1 234.5 \u00A3", "$1,234.50", true, 1234.5},
                          Case{"USD 4", "$4.00", true, 4.0},
                          Case{"4 GBP", "$4.00", true, 4.0},
                          Case{"1USD2", "1USD2", false, 0.0},
                          Case{"10-20", "10-20", false, 0.0},
                          Case{"1/2", "1/2", false, 0.0},
                          Case{"1.2.3", "1.2.3", false, 0.0},
                          Case{"12%", "12%", false, 0.0},
                          Case{"12 kg", "12 kg", false, 0.0},
                          Case{"-12-", "-12-", false, 0.0},
                          Case{"(-12)", "(-12)", false, 0.0},
                          Case{"(12", "(12", false, 0.0},
                          Case{"12)", "12)", false, 0.0},
                          Case{"--12", "--12", false, 0.0},
                          Case{"$", "$", false, 0.0},
                          Case{"-", "-", false, 0.0},
                          Case{"1e3", "$1,000.00", true, 1000.0}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Build(c.raw), c.shown);
        EXPECT_EQ(fField->IsRealValid() != 0, c.converted);
        EXPECT_EQ(fField->GetContentAsReal(), PMReal(c.real));
    }
}

TEST_F(TBFieldTest, NumberThatIsNoNumberKeepsCleansedTextWithoutPrefix)
{
    Numeric("#,##0.00");
    fDefinition->GetTextOptionsPtr()->SetPrefix(PMString("EUR "));
    // "n/a" has no digits, while "1e400" is well formed but out of range. Both end the same way:
    // the text is shown without "EUR ", counts as built, and has no valid number.
    for (const char* raw : {"n/a", "1e400"}) {
        EXPECT_EQ(Build(raw), raw);
        EXPECT_TRUE(fField->IsFormattedValid());
        EXPECT_FALSE(fField->IsRealValid());
        EXPECT_EQ(fField->GetContentAsReal(), PMReal(0.0));
    }

    // The number goes to the mask; prefix and suffix come after.
    PMString formatted;
    // Applies the mask on its own to get the expected number text, so the next line checks just
    // that the prefix is put in front of it and does not depend on how the mask writes 1234.5.
    fDefinition->GetNumericOptions()._Apply(1234.5, formatted, nullptr, nullptr);
    EXPECT_EQ(Build("1234.5"), "EUR " + FieldText(formatted));
    EXPECT_TRUE(fField->IsRealValid());
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(1234.5));
}

TEST_F(TBFieldTest, RawMaskAndPercentage)
{
    Numeric("$$$");
    // The rule replaces 1 by 9. This mask shows the raw "12", while the number is taken from the
    // cleansed "92", so the text shown and the value used for sorting can differ.
    fDefinition->GetTextOptionsPtr()->SetCleansingOptions(PMString("1=9;"));
    EXPECT_EQ(Build("12"), "12");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(92.0));

    // Numeric leaves the text options alone, so the rule from the first half has to be taken away
    // here.
    fDefinition->GetTextOptionsPtr()->SetCleansingOptions(PMString());
    Numeric("#.##", TBNumericOptions::kFormatCategoryPercentage);
    Build("0.25");
    // For percentages the number kept is the one shown: 0.25 in the data counts as 25.
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(25.0));
}

TEST_F(TBFieldTest, NumbersBackToDataSourceNotation)
{
    Numeric("#,##0.00");
    fDefinition->SetImportDecimalSeparator(PMString(","));
    fDefinition->SetImportThousandsSeparator(PMString("'"));
    // Text from the document uses the mask's separators and the data source has its own. In "EUR
    // (1,234.50)" the currency code goes, the parentheses become a leading minus, the comma turns
    // into an apostrophe and the point into a comma, giving "-1'234,50".
    PMString text("EUR (1,234.50)");
    fField->UnApplyNumericFormat(text);
    EXPECT_EQ(FieldText(text), "-1'234,50");

    Numeric("#.#", TBNumericOptions::kFormatCategoryPercentage);
    struct Case {
        const char* importDecimal;
        const char* given;
        const char* expected;
    };
    // An empty import separator must not glue decimals onto the integer part.
    for (const Case& c : {Case{".", "12.5", "0.125"}, Case{".", "5", "0.05"}, Case{",", "12.5", "0,125"},
                          Case{"", "12.5", "0.125"},
                          Case{".", "-5", "-0.05"}, Case{".", "(12.5)", "-0.125"}, Case{".", "-250", "-2.50"},
                          Case{",", "-1.5", "-0,015"}, Case{".", "", ""}, Case{".", "n/a", ""}}) {
        fDefinition->SetImportDecimalSeparator(PMString(c.importDecimal));
        PMString percentage(c.given);
        fField->UnApplyNumericFormat(percentage);
        EXPECT_EQ(FieldText(percentage), c.expected) << c.given << " with '" << c.importDecimal << "'";
    }
}

// An advanced set's prefix and suffix are the mask's: their digits stay out of the number
// typed back, which is the value the mask showed.
TEST_F(TBFieldTest, NumbersTypedBackThroughAnAdvancedSetAreTheValueItShowed)
{
    struct Case {
        const char* fMask;
        // A null pointer skips the build, so that row tests just the way back from typed text.
        const char* fRaw;  // the content that shows as fShown; nil for text typed in
        const char* fShown;
        const char* fBack;
    };
    // In the first row the suffix " / 100 g" is taken off before the digits are read, and
    // "1.234,50" is rewritten from the set's separators to the data source's, giving "1,234.50".
    // In the third row the later of the two prefixes counts: taking off just "EUR" would leave the
    // 24 in the number. A suffix with no number before it gives empty text.
    const Case cases[] = {
        {"[THOUSANDS=.][DECIMAL=,][PRECISION=2][SUFFIX= / 100 g]", "1234.5", "1.234,50 / 100 g", "1,234.50"},
        {"[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=2x ][SUFFIX= m2]", "-7.25", "2x -7,25 m2", "-7.25"},
        {"[PREFIX=EUR][PREFIX=EUR 24 ][PRECISION=0]", nullptr, "EUR 24 3", "3"},
        {"[SUFFIX=kg]", nullptr, "kg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fMask);
        Numeric(c.fMask, TBNumericOptions::kFormatCategoryCustom);
        if (c.fRaw) { EXPECT_EQ(Build(c.fRaw), c.fShown); }
        PMString text(c.fShown);
        fField->UnApplyNumericFormat(text);
        EXPECT_EQ(FieldText(text), c.fBack);
    }
}

TEST_F(TBFieldTest, DateWithoutInputFormatIsSecondsSince1970)
{
    Date("", "%d %b %Y %H:%M");
    fDefinition->GetTextOptionsPtr()->SetPrefix(PMString("on "));
    // 86400 seconds are exactly one day, so the date is the second of January at midnight. The
    // prefix is added after the date has been written.
    EXPECT_EQ(Build("86400"), "on 02 Jan 1970 00:00");
    EXPECT_TRUE(fField->IsRealValid());
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(86400.0));
    // The fraction is cut off towards zero, so -86399.9 becomes -86399, one second after the
    // midnight that begins 31 December 1969. The output format has no seconds, so 00:00 is shown.
    EXPECT_EQ(Build("-86399.9"), "on 31 Dec 1969 00:00");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(-86399.0));
    // Text that is no number of seconds is no date: shown as it stands, never as 1970.
    for (const char* raw : {"soon", "n/a", "2020-01-05", "12 s"}) {
        EXPECT_EQ(Build(raw), raw);
        EXPECT_TRUE(fField->IsFormattedValid());
        EXPECT_FALSE(fField->IsRealValid());
        EXPECT_EQ(fField->GetContentAsReal(), PMReal(0.0));
    }
    // Empty content is valid and 0.
    EXPECT_EQ(Build(""), "");
    EXPECT_TRUE(fField->IsFormattedValid());
    EXPECT_TRUE(fField->IsRealValid());
    // Numbers no time can hold are no date.
    for (const char* raw : {"1e300", "-1e19", "1e400"}) {
        // These texts are numbers, unlike "soon" above, but too large for a time. They therefore
        // get the placeholder together with the prefix, where text that is no number is shown
        // bare.
        EXPECT_EQ(Build(raw), "on ???") << raw;
        EXPECT_EQ(fField->GetContentAsReal(), PMReal(0.0));
    }
}

TEST_F(TBFieldTest, DateWithoutYearFallsInto2000)
{
    Date("%d.%m.", "%d %B");
    // The input format reads day and month alone, so the missing year is filled in. Using one
    // fixed year lets such dates be sorted among themselves by day and month.
    EXPECT_EQ(Build("24.12."), "24 December");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(977616000.0));  // 2000-12-24 00:00 UTC
}

TEST_F(TBFieldTest, DateThatDoesNotMatchShowsPlaceholder)
{
    Date("%Y-%m-%d", "%d.%m.%Y");
    EXPECT_EQ(Build("next week"), "???");
    EXPECT_TRUE(fField->IsFormattedValid());
    // A date that does not match its input format still counts as having a valid number, namely 0.
    // This differs from content without an input format, where text that is no number leaves the
    // number invalid.
    EXPECT_TRUE(fField->IsRealValid());
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(0.0));
}

TEST_F(TBFieldTest, DateBackToDataSourceNotationNeverWritesPlaceholder)
{
    Date("%Y-%m-%d", "%d.%m.%Y");
    fField->SetContent_Raw(PMString("2024-03-01"));
    PMString text("24.12.2000");
    // The text is read by the output format and written by the input format, so "24.12.2000"
    // becomes "2000-12-24". The raw content set before plays no part unless the reading fails.
    fField->UnApplyDateTimeFormat(text);
    EXPECT_EQ(FieldText(text), "2000-12-24");

    // Document text that is no date leaves the data as it was.
    PMString broken("tomorrow");
    fField->UnApplyDateTimeFormat(broken);
    EXPECT_EQ(FieldText(broken), "2024-03-01");

    // Without an input format there is no notation to write back to.
    Date("", "%d.%m.%Y");
    fField->SetContent_Raw(PMString("86400"));
    PMString seconds("02.01.1970");
    fField->UnApplyDateTimeFormat(seconds);
    EXPECT_EQ(FieldText(seconds), "86400");
}

// A date read once is found again the next time the same text comes under the same formats:
// it must come out exactly as read the first time, through a change of the application's
// language too, and whatever was read in between.
TEST_F(TBFieldTest, ADateReadAgainComesOutAsItDidTheFirstTime)
{
    struct Case {
        const char* fInput;
        const char* fOutput;
        const char* fRaw;
    };
    // The same raw text returns under several format pairs, so a result looked up by the text
    // alone would come out wrong. Other rows cover text that does not match its format, text left
    // over after the date, a missing year, a language named inside a format, and seconds as input.
    const Case cases[] = {
        {"%Y-%m-%d", "%d.%m.%Y", "2031-07-04"},      {"%Y-%m-%d", "%d %B %Y", "2031-07-04"},
        {"%d.%m.%Y", "%Y-%m-%d", "2031-07-04"},      {"%Y-%m-%d", "%d.%m.%Y", "2031-07-04 and more"},
        {"%Y-%m-%d", "%d.%m.%Y", "not a date"},      {"%d.%m.", "%d %B", "17.11."},
        {"[de_DE]%d %B %Y", "%A %d.%m.", "4 Juli 2031"}, {"%Y-%m-%d", "[fr_FR]%A %d %B", "2031-07-04"},
        {"%s", "%d.%m.%Y %H:%M", "1941000000"},      {"%Y-%m-%d", "%d.%m.%Y %Z", "2031-07-04"},
    };
    // Holds the text together with both validity flags and the number, so a date found again has
    // to agree in its whole outcome and not just in what is shown.
    struct Outcome {
        std::string fText;
        bool fValid;
        bool fRealValid;
        double fReal;
        bool operator==(const Outcome&) const = default;
    };
    const auto read = [&](const Case& c) {
        Date(c.fInput, c.fOutput);
        const std::string text = Build(c.fRaw);
        return Outcome{text, fField->IsFormattedValid() != kFalse, fField->IsRealValid() != kFalse,
                       ToDouble(fField->GetContentAsReal())};
    };
    // The locale belongs to the object model that other tests use too, so it is remembered here
    // and put back by the last statement.
    const std::string host = ObjectModel::Get().GetLocale();
    for (const char* language : {"en_US", "de_DE"}) {
        SCOPED_TRACE(language);
        ObjectModel::Get().SetLocale(language);
        std::vector<Outcome> first;
        for (const Case& c : cases) first.push_back(read(c));
        // Reading in reverse order means that most cases come up again after others with different
        // formats have been read in between.
        for (size_t i = std::size(cases); i-- > 0;)
            EXPECT_EQ(read(cases[i]), first[i]) << cases[i].fInput << " " << cases[i].fOutput << " " << cases[i].fRaw;
    }
    // More dates than are kept: the ones pushed out are read again, all alike.
    Date("%Y-%m-%d", "%d.%m.%Y");
    std::vector<std::string> many;
    for (int day = 0; day < 6000; ++day) {
        char raw[40];
        // Days run from 1 to 28, which exist in every month, and 12 months of 28 days make the 336
        // that moves on the year. Each value of day thus gives a different, real date, from
        // 2000-01-01 to 2017-11-08 for the last one, 5999.
        std::snprintf(raw, sizeof raw, "%04d-%02d-%02d", 2000 + day / 336, 1 + day / 28 % 12, 1 + day % 28);
        many.push_back(raw);
    }
    std::vector<std::string> written;
    for (const std::string& raw : many) written.push_back(Build(raw.c_str()));
    // Going backwards starts with the dates read last and ends with the oldest, so both those
    // still kept and those pushed out are read again.
    for (size_t i = many.size(); i-- > 0;) {
        const std::string raw = many[i];
        ASSERT_EQ(Build(raw.c_str()), written[i]) << raw;
        // Builds the expected text by cutting the raw date apart, so "2000-01-01" gives
        // "01.01.2000". This check does not rest on an earlier reading, which could have been
        // wrong both times.
        ASSERT_EQ(written[i], raw.substr(8, 2) + "." + raw.substr(5, 2) + "." + raw.substr(0, 4));
    }
    // The language's month names, not the ones read before it changed.
    Date("%Y-%m-%d", "%d %B %Y");
    ObjectModel::Get().SetLocale("de_DE");
    // Raw text and formats are the same in this line and in the one after the switch to English.
    // The language alone differs, so it has to count when a date is looked up again.
    EXPECT_EQ(Build("2031-07-04"), "04 Juli 2031");
    ObjectModel::Get().SetLocale("en_US");
    EXPECT_EQ(Build("2031-07-04"), "04 July 2031");
    EXPECT_EQ(Build("not a date"), "???");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(0.0));
    ObjectModel::Get().SetLocale(host);
}

TEST_F(TBFieldTest, DatesComparedByOutputFormat)
{
    Date("", "%d.%m.");
    // Reads text as the output format would have written it, with the year again taken as 2000.
    // That makes a filter value typed as "05.03." comparable with the numbers of the fields.
    EXPECT_EQ(fField->ConvertFormattedTimeToReal(PMString("05.03.")), PMReal(952214400.0));  // 2000-03-05 UTC
}

// Dates are numbers for sorting and filtering: the same in every zone, and a time the
// local clock skips is still the time the data says.
TEST_F(TBFieldTest, DatesAreTheSameNumbersOutsideUTC)
{
    // Sets the zone for the length of the test. The destructor puts UTC back however the test
    // ends, which the tests that run later rely on.
    struct Zone {
        Zone()
        {
            setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
            tzset();
        }
        ~Zone() { PinTimeZoneToUTC(); }
    } central;

    Date("", "%Y-%m-%d %H:%M");
    // Local time here is an hour ahead of UTC, so going through the local clock would show 01:00.
    EXPECT_EQ(Build("86400"), "1970-01-02 00:00");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(86400.0));

    Date("%Y-%m-%d %H:%M", "%d.%m.%Y %H:%M");
    // In this zone the clocks jump from 02:00 to 03:00 on 28 March 2021, so 02:30 does not exist
    // locally. A conversion through local time would move it by an hour; here text and number both
    // stay at 02:30 as if in UTC.
    EXPECT_EQ(Build("2021-03-28 02:30"), "28.03.2021 02:30");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(1616898600.0));
    EXPECT_EQ(fField->ConvertFormattedTimeToReal(PMString("28.03.2021 02:30")), PMReal(1616898600.0));
    EXPECT_EQ(Build("2020-01-05 00:00"), "05.01.2020 00:00");
    EXPECT_EQ(fField->GetContentAsReal(), PMReal(1578182400.0));
}

TEST_F(TBFieldTest, ControlCharactersAreRemovedAndVerticalTabsKept)
{
    const std::u16string withIllegal{u'A', 0x0B, u'B', 0x01, u'C', 0x09};
    fField->SetContent_Raw(PMString(std::u16string_view(withIllegal)));
    EXPECT_TRUE(fField->CleanseContent());
    // The vertical tab 0x0B comes out as a carriage return 0x0D, 0x01 is removed, and the tab 0x09
    // stays.
    EXPECT_EQ(fField->GetContent().Units(), (std::u16string{u'A', 0x0D, u'B', u'C', 0x09}));

    fField->SetContent_Raw(PMString(std::u16string_view(std::u16string{u'A', 0x0B, u'B'})));
    // The result tells whether illegal characters were removed. Turning a vertical tab into a
    // carriage return changes the content but does not count, so a caller cannot take false to
    // mean that the content is unchanged.
    EXPECT_FALSE(fField->CleanseContent());
    EXPECT_EQ(fField->GetContent().Units(), (std::u16string{u'A', 0x0D, u'B'}));
}

TEST_F(TBFieldTest, WhiteSpaceOnlyContent)
{
    for (auto [raw, only] : {std::pair{"", true}, std::pair{" \t\r\n", true}, std::pair{" x ", false}}) {
        fField->SetContent_Raw(PMString(raw));
        EXPECT_EQ(fField->ContainsOnlyWhitespace() != 0, only) << raw;
    }
}

TEST_F(TBFieldTest, PlacedCountsNestTheirDisabling)
{
    fField->SetDocState(ITBField::kDocStatePlaced);
    EXPECT_EQ(fField->IncrementPlacedCount(), 1);
    EXPECT_TRUE(fField->IsPlaced());
    // When the count falls back to 0 the field also gives up its placed state, without a call to
    // SetDocState.
    EXPECT_EQ(fField->DecrementPlacedCount(), 0);
    EXPECT_EQ(fField->GetDocState(), ITBField::kDocStateNotPlaced);

    // The switch is static and counts its calls, so it acts on fields in general and two calls to
    // disable need two to enable. After the first enable an increment still has no effect and
    // returns 0. A pair left open would carry over into later tests.
    TBField::DisablePlaceCountUpdate();
    TBField::DisablePlaceCountUpdate();
    TBField::EnablePlaceCountUpdate();
    EXPECT_EQ(fField->IncrementPlacedCount(), 0);
    TBField::EnablePlaceCountUpdate();
    EXPECT_EQ(fField->IncrementPlacedCount(), 1);

    // Without a tabular definition the project-aware forms count the field itself.
    fField->IncrementPlacedCount(nullptr, nullptr, PMString("cell"), 0);
    EXPECT_EQ(fField->GetPlacedCount(), 2);
    fField->DecrementPlacedCount(nullptr, nullptr, PMString("cell"));
    EXPECT_EQ(fField->GetPlacedCount(), 1);
    fField->SetDocState(ITBField::kDocStateContentDiffers);
    // Resetting clears the count and the document state together, even from a state other than
    // placed.
    fField->ResetPlacedStatus();
    EXPECT_EQ(fField->GetPlacedCount(), 0);
    EXPECT_EQ(fField->GetDocState(), ITBField::kDocStateNotPlaced);
}

TEST_F(TBFieldTest, StreamFormDropsBuiltStateAndPlacedCount)
{
    fDefinition->SetType(ITBFieldDefinition::kAlpha);
    Build("Lamp");
    fField->SetUpdatedByUser(kTrue);
    fField->SetDocState(ITBField::kDocStateContentDiffers);
    fField->IncrementPlacedCount();

    MemoryStream out;
    // The stream holds what belongs to the data: the content, the document state and the mark that
    // the user changed it. The built text and the placed count do not come back, so a field that
    // was loaded has to be built again.
    fField->ReadWrite(&out);
    MemoryStream in(out.GetBytes());
    Held<TBField> copy(new TBField);
    copy->ReadWrite(&in);

    EXPECT_EQ(FieldText(copy->GetContent()), "Lamp");
    EXPECT_EQ(copy->GetDocState(), ITBField::kDocStateContentDiffers);
    EXPECT_TRUE(copy->UpdatedByUser());
    EXPECT_FALSE(copy->IsFormattedValid());
    EXPECT_EQ(copy->GetFlags() & ITBField::kFormattedBuilt, 0);
    EXPECT_EQ(copy->GetPlacedCount(), 0);
}

TEST_F(TBFieldTest, ComplexFieldRoundTripsChildrenAndAttributes)
{
    Held<TBComplexField> root(new TBComplexField);
    root->SetName(PMString("item"));
    root->AddAttribute(PMString("id"), PMString("7"));
    root->AddAttribute(PMString("lang"), PMString("de"));
    // A second attribute of the same name is added beside the first and does not replace it, so
    // there are three attributes at this point.
    root->AddAttribute(PMString("lang"), PMString("fr"));
    root->SetAttributeValue(PMString("id"), PMString("8"));
    // Setting a value changes existing attributes and does not create new ones, so "missing" adds
    // nothing. Removing "lang" then takes just the first of the two, leaving id=8 and lang=fr,
    // which are the two attributes expected after reading.
    root->SetAttributeValue(PMString("missing"), PMString("x"));
    root->RemoveAttribute(PMString("lang"));
    auto* child = new TBComplexField;
    child->SetName(PMString("part"));
    child->SetContent_Raw(PMString("bolt"));
    child->AddAttribute(PMString("n"), PMString("2"));
    root->AddChild(child);

    MemoryStream out;
    root->ReadWrite(&out);
    // The common field data and the complex part are separate in the stream. Name, attributes and
    // children need this second call, and the reader has to make both calls in the same order.
    root->ReadWrite_ComplexFieldData(&out);
    MemoryStream in(out.GetBytes());
    Held<TBComplexField> copy(new TBComplexField);
    copy->ReadWrite(&in);
    copy->ReadWrite_ComplexFieldData(&in);

    EXPECT_EQ(FieldText(copy->GetName()), "item");
    ASSERT_EQ(copy->GetAttributeCount(), 2);
    EXPECT_EQ(FieldText(copy->GetAttribute(0)->GetValue()), "8");
    EXPECT_EQ(FieldText(copy->GetAttribute(1)->GetValue()), "fr");
    ASSERT_EQ(copy->GetChildCount(), 1);
    ITBField* readChild = copy->GetChild(0);
    EXPECT_EQ(FieldText(readChild->GetName()), "part");
    EXPECT_EQ(FieldText(readChild->GetContent()), "bolt");
    EXPECT_TRUE(readChild->IsComplexField());
    EXPECT_EQ(readChild->GetAttributeCount(), 1);
    EXPECT_TRUE(copy->ContentIsSame(root.get()));
}

TEST_F(TBFieldTest, ComplexFieldDataNestedBeyondReasonIsADamagedStream)
{
    // Every level of a stored child of a child... costs the reader a call; a damaged or hostile
    // stream must not be able to exhaust the stack with a few megabytes.
    MemoryStream out;
    PMString empty;
    int32 one = 1;
    // Writes the root's name and a child count of one. Each turn of the loop then writes the
    // common data of one child, followed by that child's own name and count, so each level
    // announces a further one.
    empty.ReadWrite(&out);
    out.XferInt32(one);
    for (int32 level = 0; level < 200000; ++level) {
        int16 version = 2;
        uchar flags = 0;
        int32 state = 0;
        out.XferInt16(version);
        out.XferByte(flags);
        out.XferInt32(state);
        empty.ReadWrite(&out);  // raw content
        empty.ReadWrite(&out);  // name
        out.XferInt32(one);
    }
    MemoryStream in(out.GetBytes());
    Held<TBComplexField> root(new TBComplexField);
    root->ReadWrite_ComplexFieldData(&in);
    // The reader has to report the damage through the state of the stream, since the call itself
    // returns nothing that is checked here.
    EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateFailure);
    int32 depth = 0;
    // Goes down the chain in a loop and not by recursion, so measuring the depth does not itself
    // use up the stack. Fewer levels than were written shows that the reader stopped early.
    for (ITBField* level = root.get(); level->GetChildCount() > 0; level = level->GetChild(0)) ++depth;
    EXPECT_LT(depth, 200000);
}

TEST_F(TBFieldTest, DuplicatesKeepTheirKind)
{
    Held<TBComplexField> complex(new TBComplexField);
    complex->SetName(PMString("item"));
    complex->SetContent_Raw(PMString("x"));
    complex->AddAttribute(PMString("a"), PMString("b"));
    Held<ITBField> plain(complex->Duplicate());
    // The duplicate of a complex field is not a TBComplexField object, although it still reports
    // itself as complex. It carries the content but no attributes, so callers must not cast on the
    // strength of IsComplexField.
    EXPECT_EQ(dynamic_cast<TBComplexField*>(plain.get()), nullptr);
    EXPECT_TRUE(plain->IsComplexField());
    EXPECT_EQ(FieldText(plain->GetContent()), "x");
    EXPECT_EQ(plain->GetAttributeCount(), 0);

    Held<TBComboCustomField> combo(new TBComboCustomField);
    combo->SetPlaceHolder(1);
    Held<ITBField> comboCopy(combo->Duplicate());
    EXPECT_TRUE(comboCopy->IsComboCustomField());
    EXPECT_TRUE(comboCopy->IsPlaceHolder());
    // IsPlaceHolder follows the mark set on the field, while IsPlaceHolderField asks for the kind
    // of field. A combo field can therefore be a placeholder without being a placeholder field.
    EXPECT_FALSE(comboCopy->IsPlaceHolderField());

    Held<TBDataField> data(new TBDataField);
    // The length is given because the data contains a zero byte; built from the literal alone, the
    // string would end after its first byte. The seven bytes are the two control bytes and
    // "table".
    data->SetTabularDataStream(std::string("\x01\x00table", 7));
    data->SetTabularDataExtra(5);
    Held<ITBField> dataCopy(data->Duplicate());
    EXPECT_TRUE(dataCopy->IsDataField());
    EXPECT_TRUE(dataCopy->ContentIsSame(data.get()));
    EXPECT_EQ(dynamic_cast<TBDataField*>(dataCopy.get())->GetTabularDataExtra(), 5);
    // Data fields only ever compare with data fields.
    EXPECT_FALSE(data->ContentIsSame(fField.get()));
}

TEST_F(TBFieldTest, DataFieldStreamIsBoundedByTheBytesPresent)
{
    Held<TBDataField> data(new TBDataField);
    data->SetTabularDataFormat(0);
    data->SetTabularDataStream(std::string(100, 'x'));
    MemoryStream out;
    data->ReadWrite(&out);
    MemoryStream in(out.GetBytes());
    Held<TBDataField> copy(new TBDataField);
    copy->ReadWrite(&in);
    EXPECT_EQ(copy->GetTabularDataStream(), std::string(100, 'x'));

    // A count far beyond what the stream holds reads what is there and stops.
    MemoryStream damaged;
    // Writes the head of a data field by hand: format, extra value and then a length of almost 2
    // GB, with three bytes following it. Reserving memory by the stated length would cost that
    // much before the shortage is noticed.
    int32 format = 0, extra = 0, length = 0x7FFFFFF0;
    damaged.XferInt32(format);
    damaged.XferInt32(extra);
    damaged.XferInt32(length);
    // The same call serves for reading and writing and so takes a pointer that is not const. This
    // stream is writing, so the literal is just read.
    damaged.XferBytes(const_cast<char*>("abc"), 3);
    MemoryStream damagedIn(damaged.GetBytes());
    Held<TBDataField> partial(new TBDataField);
    partial->ReadWrite(&damagedIn);
    EXPECT_EQ(partial->GetTabularDataStream(), "abc");
}

TEST_F(TBFieldTest, PlaceHolderHasNoFormattedContent)
{
    Held<TBPlaceHolderField> holder(new TBPlaceHolderField);
    holder->SetFieldDefinition(fDefinition.get());
    holder->SetContent_Raw(PMString("12"));
    // Each of these setters would give an ordinary field a shown text or a number. A placeholder
    // field takes none of it on: the text stays empty, and the number is the fixed -99999, neither
    // the 12 of the content nor the 5 set here.
    holder->SetFormattedContentAsOK(PMString("shown"));
    holder->CreateFormattedContent(nullptr);
    holder->SetFormattedRealContent(5.0);
    holder->SetFormattedContentValid();
    EXPECT_TRUE(holder->IsPlaceHolder());
    EXPECT_TRUE(holder->IsPlaceHolderField());
    EXPECT_EQ(FieldText(holder->GetFormattedContent()), "");
    EXPECT_EQ(holder->GetContentAsReal(), PMReal(-99999.0));
}

TEST_F(TBFieldTest, CloneCopiesStateAndDefinition)
{
    fDefinition->SetType(ITBFieldDefinition::kAlpha);
    Build("Lamp");
    fField->IncrementPlacedCount();
    fField->SetUpdatedBySync(kTrue);
    Held<TBField> target(new TBField);
    fField->Clone(target.get());
    EXPECT_EQ(target->GetFieldDefinition(), fDefinition.get());
    // One reference each is held by the fixture, the original field and the clone. A clone that
    // copied the pointer without adding a reference would leave the count at 2.
    EXPECT_EQ(fDefinition->GetRefCount(), 3);
    // Cloning keeps the placed count and the built text, both of which the stream form drops.
    EXPECT_EQ(target->GetPlacedCount(), 1);
    EXPECT_EQ(target->GetFlags(), fField->GetFlags());
    EXPECT_EQ(FieldText(target->GetFormattedContent()), "Lamp");
    EXPECT_TRUE(target->ContentIsSame(fField.get()));
}

namespace {

// Custom number sets and preprocessing reach the plug-in's utilities through a running
// host.
class TBFieldHostTest : public ModelHostTest, protected FieldUnderTest {
protected:
    static void SetUpTestSuite() { PinTimeZoneToUTC(); }

    TBFieldHostTest() : ModelHostTest("field") {}

    // With the flags at 0 a program that fails leaves an empty text. With 4 the error message is
    // shown in its place, which is how the tests below tell why a program failed.
    void Preprocess(ITBFieldDefinition::ePreprocessMethod method, const char* program, int32 flags = 0)
    {
        fDefinition->SetType(ITBFieldDefinition::kAlpha);
        fDefinition->SetPreprocessMethod(method);
        fDefinition->SetPreprocess(PMString(program));
        fDefinition->SetPreprocessFlags(flags);
    }
};

}  // namespace

TEST_F(TBFieldHostTest, CustomSetsChooseByRawContent)
{
    // A set is chosen by the pattern in angle brackets before it, and empty brackets mark the
    // default set.
    Numeric("<^A.*>[PRECISION=1]<>[PRECISION=3]", TBNumericOptions::kFormatCategoryCustom);
    // The sets match the raw content; the number is read from the cleansed text.
    fDefinition->GetTextOptionsPtr()->SetCleansingOptions(PMString("A=;B=;"));
    // The raw "A12" matches the first pattern and gets one decimal, though cleansing has removed
    // the A before the number is read. Matching against the cleansed "12" would pick the default
    // set and give "12.000".
    EXPECT_EQ(Build("A12"), "12.0");
    EXPECT_EQ(Build("B12"), "12.000");
    // No default set and no match: an empty format text.
    Numeric("<^A.*>[PRECISION=1]", TBNumericOptions::kFormatCategoryCustom);
    Build("B12");
    EXPECT_TRUE(fField->IsFormattedValid());
}

TEST_F(TBFieldHostTest, LuaPreprocessorSeesTheRawContent)
{
    Preprocess(ITBFieldDefinition::kPreprocessLua, "return string.upper(content) .. '!'");
    EXPECT_EQ(Build("lamp"), "LAMP!");
    // The program runs for empty content too and may make text out of nothing, unlike the JSON
    // preprocessors.
    EXPECT_EQ(Build(""), "!");

    Preprocess(ITBFieldDefinition::kPreprocessLua, "error('no luck')");
    EXPECT_EQ(Build("lamp"), "");
    Preprocess(ITBFieldDefinition::kPreprocessLua, "error('no luck')", 4);
    EXPECT_NE(Build("lamp").find("no luck"), std::string::npos);
}

// The program comes with the data source's field settings: it reaches nothing of the system
// and is stopped at the bounds of a confined run, failing as any program does (its error kept
// with keep-on-failure), and the next field runs with a whole budget. Neither a message
// handler nor one long library call runs past the bound.
TEST_F(TBFieldHostTest, LuaPreprocessorRunsWithinTheBoundsOfAConfinedRun)
{
    constexpr const char* kStopped = "the code was stopped after 20000000 instructions";
    const struct {
        const char* fProgram;
        const char* fError;
    } rows[] = {
        {"while true do end", kStopped},
        {"local s = content while true do s = s .. s end", "not enough memory (the code may use 32 MB)"},
        {"xpcall(function() while true do end end, function() while true do end end)", kStopped},
        {"xpcall(error, function() while true do end end)", kStopped},
        {"while true do pcall(xpcall, function() while true do end end, function() while true do end end) end",
         kStopped},
        {"local n = 0 while true do n = n + #('ab'):rep(4e6) end", kStopped},
        {"return #table.move({}, 1, 2^50, 2)", kStopped},
        {"return ('b'):rep(1e5):find('[' .. ('a'):rep(1e6) .. ']c')", kStopped},
        {"return ('a'):rep(1e6):find('(a*)' .. ('%1'):rep(30) .. 'b')", kStopped},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fProgram);
        // Each program runs first without and then with the error kept. The second run also shows
        // that the budget spent by the first one is not carried over.
        Preprocess(ITBFieldDefinition::kPreprocessLua, row.fProgram);
        EXPECT_EQ(Build("lamp"), "");
        Preprocess(ITBFieldDefinition::kPreprocessLua, row.fProgram, 4);
        EXPECT_NE(Build("lamp").find(row.fError), std::string::npos) << Build("lamp");
    }
    Preprocess(ITBFieldDefinition::kPreprocessLua, "return #string.rep('', 2^60) .. ' ' .. content");
    EXPECT_EQ(Build("lamp"), "0 lamp");
    // The content is read back after the run, round a metamethod the program gave the globals.
    Preprocess(ITBFieldDefinition::kPreprocessLua,
               "content = nil setmetatable(_G, {__index = function() while true do end end}) return 'read'");
    EXPECT_EQ(Build("lamp"), "read");
}

// Comparing two long texts is one instruction of Lua's, which the count cannot charge by its
// length: the run is charged by its time as well, and ends within what its budget could take.
TEST_F(TBFieldHostTest, LuaPreprocessorComparingLongTextsEndsWithinTheBound)
{
    // The two strings have the same length and the same bytes but are built differently, so they
    // are separate objects. Lua has to compare them to the last byte, four million per comparison,
    // while its instruction count hardly moves.
    Preprocess(ITBFieldDefinition::kPreprocessLua,
               "local a, b, n = ('x'):rep(4e6), ('x'):rep(4e6 - 1) .. 'x', 0 "
               "while true do if a == b then n = n + 1 end end",
               4);
    const std::string shown = Build("lamp");
    EXPECT_NE(shown.find("the code was stopped after 20000000 instructions"), std::string::npos) << shown;
}

// A program of the field settings has the text-content profile: no io, os.execute, package,
// require, dofile, loadfile or debug, and the host's methods that write files or reach the
// host's scripting refuse.
TEST_F(TBFieldHostTest, LuaPreprocessorReachesNothingOfTheSystem)
{
    Preprocess(ITBFieldDefinition::kPreprocessLua,
               "local names = {} for _, name in ipairs({'io', 'package', 'require', 'dofile', 'loadfile', 'debug'}) do "
               "names[#names + 1] = name .. '=' .. type(_G[name]) end "
               "return table.concat(names, ' ') .. ' os.execute=' .. type(os.execute) .. ' ' .. content");
    EXPECT_EQ(Build("lamp"), "io=nil package=nil require=nil dofile=nil loadfile=nil debug=nil os.execute=nil lamp");
    // pcall catches the refusal, so the program itself succeeds and returns the message as its
    // text. The check is that the message names the method that refused.
    Preprocess(ITBFieldDefinition::kPreprocessLua, "return select(2, pcall(getdom))", 4);
    EXPECT_NE(Build("lamp").find("getdom"), std::string::npos) << Build("lamp");
}

TEST_F(TBFieldHostTest, JSONPreprocessors)
{
    Preprocess(ITBFieldDefinition::kPreprocessMustache, "Item {{name}}");
    EXPECT_EQ(Build("{\"name\":\"Lamp\"}"), "Item Lamp");
    // Content that is not JSON fails the preprocessing, and without the flag for keeping the error
    // the text is empty.
    EXPECT_EQ(Build("not json"), "");
    // Empty content is not preprocessed.
    EXPECT_EQ(Build(""), "");

    Preprocess(ITBFieldDefinition::kPreprocessJMESPath, "price");
    EXPECT_EQ(Build("{\"price\":12}"), "12");
    // An expression that doubles what it makes at every step fails at the engine's bound.
    std::string inflating = "@";
    // Each step pairs the result with itself, so 45 steps would make 2^45 copies of the input from
    // an expression of a few hundred characters. The bound therefore has to apply to the values
    // made and not to the length of the expression.
    for (int i = 0; i < 45; ++i) inflating += "|[@,@]";
    Preprocess(ITBFieldDefinition::kPreprocessJMESPath, inflating.c_str());
    EXPECT_EQ(Build("{\"a\":1}"), "");
    Preprocess(ITBFieldDefinition::kPreprocessJMESPath, inflating.c_str(), 4);
    EXPECT_EQ(Build("{\"a\":1}"), "limit: the search made values of more than 64 MB");

    // Without the XML data provider XPath does not run: the raw content stays.
    Preprocess(ITBFieldDefinition::kPreprocessXPath, "/a");
    EXPECT_EQ(Build("<a>x</a>"), "<a>x</a>");
}

TEST_F(TBFieldHostTest, ComplexFieldWritesItsStructureAsXML)
{
    Held<TBComplexField> item(new TBComplexField);
    item->SetName(PMString("Item"));
    item->AddAttribute(PMString("id"), PMString("7"));
    auto* colour = new TBComplexField;
    colour->SetName(PMString("Colour"));
    colour->SetContent_Raw(PMString("Red & blue"));
    item->AddChild(colour);

    PMString xml;
    // Returns 1 when XML was written. The name and attributes of the field become an element, its
    // children become nested elements, and the ampersand in the content is escaped.
    ASSERT_EQ(item->CreateStructureAsXML(xml), 1);
    const std::string text = FieldText(xml);
    EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Item id = \"7\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Colour>Red &amp; blue</Colour>"), std::string::npos) << text;

    // Plain fields have no structure.
    PMString none;
    EXPECT_EQ(fField->CreateStructureAsXML(none), 0);
}

TEST_F(TBFieldHostTest, LuaRunnerGivesResultAndReadsVariablesBack)
{
    Utils<ITBUtils> utils;
    // The utilities are there just with a running host, so the test ends here if they cannot be
    // had, before the pointer is used.
    ASSERT_TRUE(utils);
    ITBUtils::Variables variables;
    TBLUARunValues::Variable text;
    text.fName = PMString("name");
    text.fType = TBLUARunValues::kVariableText;
    text.fText = PMString("lamp");
    variables.push_back(text);
    variables.push_back(TBLUARunValues::Variable(PMString("price"), PMReal(2.5)));

    PMString result("kept");
    // The variables go in as globals of the program, and their values are written back to the same
    // entries after the run: "lamp" becomes "lamps" and 2.5 becomes 5. The returned value arrives
    // separately in result, as text.
    EXPECT_EQ(utils->RunLUACommand(PMString("name = name .. 's'; price = price * 2; return 42"), variables, nullptr,
                                   nullptr, nullptr, &result, TBLUARunValues::kAllCommands, nullptr),
              1);
    EXPECT_EQ(FieldText(result), "42");
    EXPECT_EQ(FieldText(variables[0].fText), "lamps");
    EXPECT_EQ(variables[1].fReal, PMReal(5.0));

    result = PMString("kept");
    // A table has no text form to hand back, so the run succeeds and result keeps what it held
    // before. A caller that has to notice this must set result to a known value first, as is done
    // here.
    EXPECT_EQ(utils->RunLUACommand(PMString("return {}"), variables, nullptr, nullptr, nullptr, &result,
                                   TBLUARunValues::kAllCommands, nullptr),
              1);
    EXPECT_EQ(FieldText(result), "kept");
    EXPECT_EQ(utils->RunLUACommand(PMString("this is not lua"), variables, nullptr, nullptr, nullptr, &result,
                                   TBLUARunValues::kAllCommands, nullptr),
              0);
    // When the run fails the return value is 0 and result carries the error message, so the return
    // value has to be looked at before result is used as a value.
    EXPECT_NE(FieldText(result).find("syntax error"), std::string::npos) << FieldText(result);
}

TEST_F(TBFieldHostTest, SeveralImagesInOneContent)
{
    fDefinition->SetType(ITBFieldDefinition::kAlpha);
    // The images stand on lines of their own, and braces mark the selected one. The list and the
    // selection are returned without the braces.
    Build("A.jpg\r\n{B.jpg}\r\nC.jpg");
    K2Vector<PMString> images;
    PMString selected;
    EXPECT_EQ(fField->GetImageList(images, selected), 3);
    EXPECT_EQ(FieldText(selected), "B.jpg");
    EXPECT_TRUE(fField->HasSelectedImage());
    EXPECT_EQ(FieldText(fField->GetSelectedImage()), "B.jpg");
    // GetImageByIndex hands the caller a string to delete, hence the unique_ptr. Indexes start at
    // 0, so 2 is the third image, and an index outside the list gives a null pointer.
    std::unique_ptr<PMString> last(fField->GetImageByIndex(2));
    ASSERT_TRUE(last);
    EXPECT_EQ(FieldText(*last), "C.jpg");
    EXPECT_EQ(std::unique_ptr<PMString>(fField->GetImageByIndex(3)), nullptr);
    EXPECT_EQ(std::unique_ptr<PMString>(fField->GetImageByIndex(-1)), nullptr);

    // Choosing another image rewrites the content itself: the braces move from B.jpg to C.jpg and
    // the field counts as changed by the user.
    fField->SetSelectedImage(PMString("C.jpg"), nullptr);
    EXPECT_EQ(FieldText(fField->GetContent()), "A.jpg\r\nB.jpg\r\n{C.jpg}");
    EXPECT_TRUE(fField->UpdatedByUser());
    EXPECT_EQ(FieldText(fField->GetSelectedImage()), "C.jpg");

    // One image: nothing to choose.
    Build("D.jpg");
    fField->SetUpdatedByUser(kFalse);
    // With a single image the call does nothing, even when the name given differs from the
    // content, and the field is not marked as changed.
    fField->SetSelectedImage(PMString("E.jpg"), nullptr);
    EXPECT_EQ(FieldText(fField->GetContent()), "D.jpg");
    EXPECT_FALSE(fField->UpdatedByUser());
}

TEST_F(TBFieldTest, GroupPathNamesFieldsOfTheRecord)
{
    fDefinition->SetType(ITBFieldDefinition::kTabular);
    TBTabularFieldOptions options;
    // The path lists field names separated by colons. Names and values come back in the order of
    // the path, the values read from the fields of the record.
    options.SetGroupPath(PMString("Family:Size"));
    fDefinition->SetTabularFieldOptions(options);
    Held<TBRecord> record(new TBRecord(PMString("A1")));
    record->AddField(new TBField(PMString("Family"), PMString("Desk")));
    record->AddField(new TBField(PMString("Size"), PMString("L")));

    K2Vector<PMString> names;
    K2Vector<PMString> values;
    PMString error;
    ASSERT_TRUE(fField->GetGroupPathCriteria(record.get(), &names, &values, error)) << FieldText(error);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(FieldText(names[1]), "Size");
    EXPECT_EQ(FieldText(values[0]), "Desk");
    PMString key;
    ASSERT_TRUE(fField->GetGroupPathCriteriaKey(record.get(), key, error));
    // The key puts two section signs, written here as UTF-8 bytes, in front of each value. The
    // literals are split because a hexadecimal escape takes in as many hex digits as follow it, so
    // the D and e of "Desk" would otherwise become part of the escape.
    EXPECT_EQ(FieldText(key), "\xC2\xA7\xC2\xA7" "Desk" "\xC2\xA7\xC2\xA7" "L");

    options.SetGroupPath(PMString("Family:Colour"));
    fDefinition->SetTabularFieldOptions(options);
    PMString partial;
    // The record has no field "Colour", so the call fails, but the part of the path already
    // resolved stays in the key. The return value, and not an empty key, tells whether the key is
    // complete.
    EXPECT_FALSE(fField->GetGroupPathCriteriaKey(record.get(), partial, error));
    EXPECT_EQ(FieldText(partial), "\xC2\xA7\xC2\xA7" "Desk");
}
