#pragma once
// The number format of a numeric field: a display name, a mask and a category. A
// polymorphic value class: a field definition holds one by value, the field format list
// keeps copies, and a free-standing one belongs to whoever made it.
//
// Masks come in two kinds. A plain mask is a positive part, optionally ";" and a negative
// part, of "#" digit positions, one decimal separator and literal text
// ("$###,###.##;-$###,###.##"). A mask that begins with "[" is an advanced set of keyword
// groups ("[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=EUR]"), each optionally
// conditional on the number's size ("[PREFIX(>=1000)=L]").
//
// Only the name, the mask and the category are state. SetupInternals splits the mask
// once into the part masks, separators and precisions that _Apply uses for every field of
// every record; whoever changes the mask calls it afterwards. An advanced set's groups are
// read once when the mask is set, since every number formatted by it walks them.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"

#include <string>
#include <vector>

class IPMStream;
class ITBField;
class ITBFieldDefinition;
class ITBRecord;

class TBNumericOptions {
public:
    enum eFormatCategory : int32 {
        kFormatCategoryNumber = 0,
        kFormatCategoryCurrency = 1,
        kFormatCategoryCustom = 2,
        kFormatCategoryPercentage = 3,
    };

    // A digit in a plain mask is a literal, written as it stands: beside a digit position
    // ("#"), or across the mask's separators from one, it gives numbers digits they do not
    // have ("#,##0.00" writes 24.95 as "250.00"). True when the mask has such a digit.
    static bool HasDigitBesideDigitPosition(const std::string& mask)
    {
        if (mask.empty() || mask[0] == '[' || mask[0] == '<') return false;
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        for (size_t i = 0; i < mask.size(); ++i) {
            if (!isDigit(mask[i])) continue;
            for (size_t at = i + 1; at < mask.size() && (mask[at] == ',' || mask[at] == '.' || mask[at] == '#' || isDigit(mask[at])); ++at)
                if (mask[at] == '#') return true;
            for (size_t at = i; at-- > 0 && (mask[at] == ',' || mask[at] == '.' || mask[at] == '#' || isDigit(mask[at]));)
                if (mask[at] == '#') return true;
        }
        return false;
    }

    // The built-in whole-number format ("#.;-#."), not marked as modified.
    TBNumericOptions();
    TBNumericOptions(const PMString& name, const PMString& mask, eFormatCategory category);
    // The copy goes through the setters, so it counts its own revisions.
    TBNumericOptions(const TBNumericOptions& other);
    virtual ~TBNumericOptions();

    // For built-in formats the name is a string-table key.
    virtual const PMString& GetName() const { return fName; }
    virtual void SetName(const PMString& name);
    // The separators that SetupInternals found in the mask.
    virtual char GetDecimalSeparator() const { return fDecimalSeparator; }
    virtual char GetThousandsSeparator() const { return fThousandsSeparator; }
    virtual const PMString& GetMask() const { return fMask; }
    // Does not run SetupInternals: callers do, once the mask is set.
    virtual void SetMask(const PMString& mask);
    virtual eFormatCategory GetCategory() const { return fCategory; }
    virtual void SetCategory(eFormatCategory category);
    // Writes `number` formatted by the mask to `result`. `record` and `field` may be nil;
    // they serve the field-based keywords and the textual rounding of advanced sets.
    virtual void _Apply(const PMReal& number, PMString& result, const ITBRecord* record, const ITBField* field) const;
    // The same for a value without a field object: the definition and raw content the
    // field would have.
    void _Apply(const PMReal& number, PMString& result, const ITBRecord* record, const ITBFieldDefinition* definition,
                const PMString& content) const;

    // Category, mask and name through the setters, then SetupInternals.
    TBNumericOptions& operator=(const TBNumericOptions& other);
    // Equal name, mask and category; the derived members and change state do not count.
    bool16 operator==(const TBNumericOptions& other) const;

    bool16 IsDirty() const { return fDirty; }
    // Marking dirty adds 1 to the revision number, which is never reset.
    void SetDirty(bool16 dirty);
    int32 GetRevisionNumber() const { return fRevisionNumber; }

    void SetupInternals();
    void SetupInternals_Custom();
    // The mask is an advanced set: it begins with "[".
    bool16 IsCustom() const;
    // The mask is a list of sets chosen by the field itself: it begins with "<".
    bool16 IsCustomSet() const;
    // The texts an advanced set writes before and after the number (its PREFIX and SUFFIX
    // groups), each once, in the mask's order; none for another mask.
    void GetAdvancedAffixes(std::vector<PMString>& prefixes, std::vector<PMString>& suffixes) const;

    // _EvaluateAdvancedExpressionSet on the mask.
    bool16 EvaluateAdvancedExpressions(const PMReal& number, PMString& result, const ITBRecord* record,
                                       const ITBField* field) const;
    // Formats `number` by the groups of `set`; false, with `result` untouched, when the
    // set is malformed.
    bool16 _EvaluateAdvancedExpressionSet(const PMString& set, const PMReal& number, PMString& result,
                                          const ITBRecord* record, const ITBField* field) const;

    // Splits a group "KEYWORD(condition)=value" into its parts; false when the group is
    // empty or has no keyword before its first "=".
    bool16 Tokenize(const PMString& group, PMString& keyword, PMString& condition, PMString& value) const;
    // Takes a "(" ... ")" span out of `text` and gives its trimmed inside as `condition`.
    void ExtractExpression(PMString& text, PMString& condition) const;
    // ">=n", "<=n", ">n", "<n" or "=n" against `number`, with the real tolerance; an
    // empty condition holds, any other one does not.
    bool16 Evaluate(const PMString& condition, const PMReal& number) const;
    // Decimals of a plain mask part; -1 for "all of them".
    int32 GetPrecision(const PMString& maskPart) const;
    void GetIntegerMask(const PMString& maskPart, PMString& out) const;
    void GetDecimalMask(const PMString& maskPart, PMString& out) const;
    // Plain decimal text with "." as point, rounded to `precision` decimals; -1 writes up
    // to 10 significant digits.
    void RealToString(const PMReal& number, PMString& out, int32 precision) const;

    // Version, name, mask and category; SetupInternals runs after reading.
    void ReadWrite(IPMStream* stream);

private:
    // One "KEYWORD(condition)=value" group of an advanced set, read once.
    struct AdvancedGroup {
        int32 fKeyword = 0;     // what the group sets; 0 for a keyword that sets nothing
        int32 fComparison = 0;  // how the condition compares (0: there is none, it holds)
        double fLimit = 0;
        int32 fNumber = 0;      // the value read as a whole number
        PMString fValue;
    };
    // The groups of `set`; false when a group is malformed.
    bool ReadAdvancedGroups(const PMString& set, std::vector<AdvancedGroup>& groups) const;
    // `content` is nil where no field's text is known.
    bool16 ApplyAdvancedGroups(const std::vector<AdvancedGroup>& groups, const PMReal& number, PMString& result,
                               const ITBRecord* record, const ITBFieldDefinition* definition,
                               const PMString* content) const;
    void ApplyPlain(const PMReal& number, PMString& result) const;
    // How one sign's plain part writes a number: the text before the first digit position,
    // the digit positions and literals after it (a whole grouping pattern widened to any
    // length), and the decimal part's positions.
    struct PlainLayout {
        std::u16string fPrefix;
        std::u16string fDigits;
        std::u16string fDecimals;
        bool fDashForZeroDecimals = false;  // the decimal part is "-": ",-" for no decimals
    };
    static void SetUpLayout(const PMString& integerMask, const PMString& decimalMask, PlainLayout& layout);
    // Position of the last decimal separator in a plain mask part, or -1.
    int32 LastDecimalSeparator(const PMString& maskPart) const;

    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    PMString fName;
    PMString fMask;
    eFormatCategory fCategory = kFormatCategoryNumber;
    PMString fPositiveMask;
    int32 fPositivePrecision = 0;
    PMString fNegativeMask;
    int32 fNegativePrecision = 0;
    // The mask has a negative part, which writes the sign itself; otherwise the positive
    // part serves both and a negative number gets a "-" in front.
    bool16 fHasNegativePart = kFalse;
    char fDecimalSeparator = '.';
    char fThousandsSeparator = ',';
    PMString fPositiveIntegerMask;
    PMString fPositiveDecimalMask;
    PMString fNegativeIntegerMask;
    PMString fNegativeDecimalMask;
    PlainLayout fPositiveLayout;
    PlainLayout fNegativeLayout;
    // The mask's groups when it is an advanced set, read when the mask is set.
    std::vector<AdvancedGroup> fAdvancedGroups;
    bool fAdvancedMalformed = false;
};
