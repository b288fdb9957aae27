#pragma once
// The host's string: UTF-16 code units with a "translatable" flag. A translatable
// string holds a string-table key until it is shown; Translate() replaces the key by
// its text in the user's language and clears the flag. Positions count code units.

#include "base/BaseTypes.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class IPMStream;
class PMReal;
class WideString;

class PMString {
public:
    enum TranslateFlag { kTranslateDuringCall, kDontTranslateDuringCall };
    // What StripWhiteSpace removes; white space is every character with the Unicode
    // White_Space property (space, tab, CR, LF, no-break space, ...).
    enum StripType { kLeadingWhiteSpace = 0, kTrailingWhiteSpace = 1, kLeadingAndTrailingWhiteSpace = 2, kAllWhiteSpace = 3 };
    // Rule by which a key finds its text; installed by the object model's string tables.
    using Translator = std::function<bool(const std::u16string& key, std::u16string& text)>;

    PMString() = default;
    PMString(const char* utf8);  // NOLINT: the host converts literals implicitly
    PMString(const char* utf8, TranslateFlag flag);
    PMString(const std::string& utf8);  // NOLINT
    PMString(const std::string& utf8, TranslateFlag flag);
    PMString(std::u16string_view units);  // NOLINT
    PMString(const char16_t* units);  // NOLINT
    PMString(const WideString& text);  // NOLINT

    // Size and access.
    int32 CharCount() const { return static_cast<int32>(fUnits.size()); }
    int32 NumUTF16TextChars() const { return CharCount(); }
    bool IsEmpty() const { return fUnits.empty(); }
    bool empty() const { return fUnits.empty(); }
    void clear() { fUnits.clear(); }
    void Clear() { fUnits.clear(); }
    textchar operator[](int32 index) const { return fUnits[static_cast<size_t>(index)]; }
    const std::u16string& Units() const { return fUnits; }
    std::u16string& Units() { return fUnits; }

    // Building.
    PMString& Append(const PMString& text);
    PMString& Append(const char* utf8);
    PMString& AppendW(textchar unit);
    PMString& AppendW(UTF32TextChar codePoint);
    // Numbers are written locale-free with "." and a leading "-" when negative, never
    // as "-0". Reals:
    //  - precision -1 (the host default): up to 15 significant digits, trailing zeros
    //    dropped, an exponent ("1e+20") only where printf's %g would use one;
    //  - precision p >= 0: at most p decimals, from the shortest decimal text that reads
    //    back as the value; `round` rounds the last kept decimal half away from zero,
    //    otherwise the rest is cut off. `trailingZeros` pads to exactly p decimals,
    //    otherwise trailing zeros and a bare point are dropped.
    //  So (2.345, 2, kTrue, kTrue) is "2.35", (2.345, 2, kFalse, kFalse) "2.34",
    //  (2.5, 3, kTrue, kFalse) "2.500", (2.5, 3, kFalse, kFalse) "2.5".
    PMString& AppendNumber(int32 value);
    PMString& AppendNumber(int64 value);
    PMString& AppendNumber(double value, int32 precision = -1, bool16 trailingZeros = kFalse, bool16 round = kFalse);
    PMString& AppendNumber(const PMReal& value, int32 precision = -1, bool16 trailingZeros = kFalse, bool16 round = kFalse);
    // The same as new, untranslatable strings.
    static PMString AsNumber(int32 value);
    static PMString AsNumber(double value, int32 precision = -1, bool16 trailingZeros = kFalse, bool16 round = kFalse);
    static PMString AsNumber(const PMReal& value, int32 precision = -1, bool16 trailingZeros = kFalse, bool16 round = kFalse);
    void Insert(const PMString& text, int32 position);
    void Remove(int32 position, int32 count = 1);
    // Removes `count` code units from the end.
    void Truncate(int32 count = 1);
    void SetCString(const char* utf8);
    void SetXString(const textchar* units, int32 count);
    void SetUTF8String(std::string_view utf8);

    // Queries. Indices are code units; -1 when absent.
    PMString Substring(int32 position, int32 count = -1) const;
    int32 IndexOfString(const PMString& what, int32 start = 0) const;
    int32 LastIndexOfString(const PMString& what) const;
    int32 IndexOfWChar(textchar unit, int32 start = 0) const;
    bool Contains(const PMString& what, int32 start = 0) const { return IndexOfString(what, start) >= 0; }
    bool StartsWith(const PMString& prefix, bool caseSensitive = true) const;
    bool EndsWith(const PMString& suffix, bool caseSensitive = true) const;
    // <0, 0, >0 like strcmp; case-insensitive compares fold simple Unicode case.
    int32 Compare(bool16 caseSensitive, const PMString& other) const;
    bool IsEqual(const PMString& other, bool caseSensitive = true) const { return Compare(caseSensitive, other) == 0; }

    // Editing in place.
    void ToLower();
    void ToUpper();
    void StripWhiteSpace(StripType type = kLeadingAndTrailingWhiteSpace);

    // Reading numbers: leading white space is skipped, then the longest number is read
    // and whatever follows it is ignored ("12.5mm" is 12.5). When no digit can be read the
    // answer is 0 and the error flag is set; otherwise it is cleared.
    //  - GetAsNumber: optional sign and decimal digits ("12.7" is 12, "1e3" is 1);
    //    beyond the int32 range it answers the nearest limit.
    //  - GetAsDouble: optional sign, digits with at most one "." (digits on either side,
    //    ".5" and "5." both read), then an exponent only when digits follow the "e".
    //    The point is always ".", whatever the locale; too large gives +-infinity.
    int32 GetAsNumber(bool* conversionError = nullptr) const;
    double GetAsDouble(bool* conversionError = nullptr) const;

    // Conversions.
    std::string GetUTF8String() const;
    std::string GetPlatformString() const { return GetUTF8String(); }
    std::string GrabCString() const { return GetUTF8String(); }

    // Translation.
    void SetTranslatable(bool16 translatable) { fTranslatable = translatable != 0; }
    bool16 GetTranslatable() const { return fTranslatable ? kTrue : kFalse; }
    bool IsTranslatable() const { return fTranslatable; }
    void Translate();
    static void SetTranslator(Translator translator);

    // Length (int32) then the code units, in the stream's byte order.
    void ReadWrite(IPMStream* stream);

    PMString& operator+=(const PMString& text) { return Append(text); }
    PMString& operator+=(const char* utf8) { return Append(utf8); }
    friend PMString operator+(PMString a, const PMString& b) { return a.Append(b); }
    friend bool operator==(const PMString& a, const PMString& b) { return a.fUnits == b.fUnits; }
    friend bool operator<(const PMString& a, const PMString& b) { return a.fUnits < b.fUnits; }
    friend std::ostream& operator<<(std::ostream& os, const PMString& s);

private:
    std::u16string fUnits;
    bool fTranslatable = true;
};

template <>
struct std::hash<PMString> {
    size_t operator()(const PMString& s) const noexcept { return std::hash<std::u16string>()(s.Units()); }
};
