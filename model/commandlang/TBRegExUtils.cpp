#include "TBRegExUtils.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBID.h"

#include "base/UnicodeUtils.h"
#include "objectmodel/InterfaceFactory.h"

#include "TBRegexLibrary.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace {

// Code points of `text`; an unpaired surrogate stands for itself so that nothing is lost.
void ToCodePoints(const PMString& text, std::wstring& out)
{
    const std::u16string& units = text.Units();
    out.clear();
    out.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t used = 1;
        out.push_back(static_cast<wchar_t>(UnicodeUtils::CodePointAt(units, i, &used)));
        i += used;
    }
}

void AppendCodePoints(std::u16string& out, std::wstring_view points)
{
    for (wchar_t c : points) UnicodeUtils::AppendCodePoint(out, static_cast<UTF32TextChar>(c));
}

PMString FromCodePoints(std::wstring_view points)
{
    std::u16string units;
    AppendCodePoints(units, points);
    PMString text{std::u16string_view(units)};
    text.SetTranslatable(kFalse);
    return text;
}

// One wide character per UTF-16 code unit, as the second generation has always read text.
std::wstring ToWide(const PMString& text)
{
    const std::u16string& units = text.Units();
    return std::wstring(units.begin(), units.end());
}

PMString FromWide(const std::wstring& wide)
{
    std::u16string units;
    units.reserve(wide.size());
    for (wchar_t c : wide) units.push_back(static_cast<char16_t>(c));
    PMString text{std::u16string_view(units)};
    text.SetTranslatable(kFalse);
    return text;
}

bool HasBackslash(const PMString& text)
{
    return text.Units().find(u'\\') != std::u16string::npos;
}

// How long a replacement may make a text of `length` units.
size_t LengthLimit(size_t length)
{
    return std::max<size_t>(ITBRegExUtils::kMaxReplacedLength, length);
}

// How many characters one replacement may read, counted over all its searches: Boost bounds
// each search on its own, and a text of many matches, each found only after backtracking
// over the rest of the text, would take as many of those searches as it has matches. The
// bound grows with the text, so that the work of a replacement stays linear in its length.
std::ptrdiff_t ReadLimit(size_t length)
{
    return (std::ptrdiff_t{1} << 24) + 16 * static_cast<std::ptrdiff_t>(length);
}

}  // namespace

TBRegExUtils::TBRegExUtils(IPMUnknown* boss) : CPMUnknown<ITBRegExUtils>(boss) {}

bool16 TBRegExUtils::Compile(const PMString& pattern)
{
    ToCodePoints(pattern, fPattern);
    fCompiled = fEngine.Compile(fPattern);
    return fCompiled ? kTrue : kFalse;
}

bool16 TBRegExUtils::CompileIgnoringCase(const PMString& pattern)
{
    ToCodePoints(pattern, fPattern);
    fCompiled = fEngine.Compile(fPattern, true);
    return fCompiled ? kTrue : kFalse;
}

bool16 TBRegExUtils::Match(const PMString& text)
{
    ToCodePoints(text, fText);
    if (fCompiled && fEngine.Match(fText)) {
        fMatchStart = fEngine.GetMatchStart();
        fMatchEnd = fEngine.GetMatchEnd();
        return kTrue;
    }
    fMatchStart = -1;
    fMatchEnd = -1;
    return kFalse;
}

int32 TBRegExUtils::ParseTokenizedString(ITBRecord* record, const PMString& source, PMString& output)
{
    if (!record) return kTokenNoRecord;
    output = source;
    int32 scan = 0;
    for (int32 open = output.IndexOfWChar(u'{', 0); open >= 0; open = output.IndexOfWChar(u'{', scan)) {
        const int32 close = output.IndexOfWChar(u'}', open + 1);
        if (close < 0 || close == open + 1) return kTokenMalformed;
        const PMString token = output.Substring(open + 1, close - open - 1);
        const int32 equals = token.IndexOfWChar(u'=');
        if (equals <= 0) return kTokenMalformed;
        PMString fieldName = token.Substring(0, equals);
        fieldName.SetTranslatable(kFalse);
        ITBField* field = record->GetFieldByName(fieldName);
        if (!field) return kTokenMalformed;
        const PMString& content = field->GetFormattedContent();
        if (!Compile(token.Substring(equals + 1)) || !Match(content)) return kTokenNotMatched;
        // Positions count code points of the content, which Match left in fText.
        const PMString matched = FromCodePoints(std::wstring_view(fText).substr(
            static_cast<size_t>(fMatchStart), static_cast<size_t>(fMatchEnd - fMatchStart)));
        output.Remove(open, close - open + 1);
        output.Insert(matched, open);
        // On right after the inserted text: a token next to this one is still found, and
        // braces inside the field's content are never read as tokens.
        scan = open + matched.CharCount();
    }
    return kTokensDone;
}

void TBRegExUtils::ProcessBackReference(int32 n, const PMString& group, PMString& replacement)
{
    std::u16string& units = replacement.Units();
    const std::u16string reference{u'\\', static_cast<char16_t>(u'0' + n)};
    for (size_t at = units.find(reference); at != std::u16string::npos;) {
        units.erase(at, 2);
        std::u16string inserted = group.Units();
        if (at >= 2 && units[at - 2] == u'\\' && (units[at - 1] == u'L' || units[at - 1] == u'U')) {
            inserted = units[at - 1] == u'L' ? UnicodeUtils::ToLower(inserted) : UnicodeUtils::ToUpper(inserted);
            at -= 2;
            units.erase(at, 2);
        }
        units.insert(at, inserted);
        at = units.find(reference, at + inserted.size());
    }
}

bool16 TBRegExUtils::ProcessRegExReplacement_OLD(const PMString& pattern, const PMString& replacement,
                                                 PMString& text)
{
    fLastReplacementTooLong = false;
    if (pattern.IsEmpty()) return kFalse;
    // An engine of its own: a caller between Compile and Match keeps its pattern.
    CSRegEx engine;
    std::wstring points;
    ToCodePoints(pattern, points);
    if (!engine.Compile(points)) return kFalse;
    ToCodePoints(text, points);

    const size_t limit = LengthLimit(text.Units().size());
    std::u16string out;
    size_t search = 0;
    bool replaced = false;
    for (;;) {
        // Each search sees the rest of the text as a text of its own.
        const std::wstring_view rest = std::wstring_view(points).substr(search);
        if (!engine.Match(rest)) break;
        PMString built = replacement;
        for (int32 n = 1; n <= CSRegEx::kMaxGroups && HasBackslash(built); ++n) {
            const auto start = static_cast<size_t>(engine.GetGroupStart(n));
            const auto end = static_cast<size_t>(engine.GetGroupEnd(n));
            ProcessBackReference(n, FromCodePoints(rest.substr(start, end - start)), built);
        }
        const auto matchStart = static_cast<size_t>(engine.GetMatchStart());
        const auto matchEnd = static_cast<size_t>(engine.GetMatchEnd());
        // An empty match would find itself again for ever.
        if (matchEnd == matchStart) break;
        AppendCodePoints(out, rest.substr(0, matchStart));
        out += built.Units();
        search += matchEnd;
        replaced = true;
        if (out.size() > limit) break;
        if (pattern[0] == u'^') break;
    }
    if (!replaced) return kFalse;
    AppendCodePoints(out, std::wstring_view(points).substr(search));
    if (out.size() > limit) {
        fLastReplacementTooLong = true;
        return kFalse;
    }
    text.Units() = std::move(out);
    return kTrue;
}

bool16 TBRegExUtils::ProcessRegExReplacement_NEW(const PMString& pattern, const PMString& replacement,
                                                 PMString& text)
{
    fLastReplacementTooLong = false;
    if (pattern.IsEmpty()) return kFalse;
    // A pattern Boost rejects, or a search it gives up on, leaves the text as it was.
    std::string error;
    const TBRegexLibrary::Expression expression = TBRegexLibrary::Compile(ToWide(pattern), error);
    if (!expression) return kFalse;
    const std::wstring before = ToWide(text);
    std::wstring after;
    // Empty matches count ("^", "$", look-aheads): a few pairs that each insert at every
    // position grow a text geometrically, which the bound stops.
    switch (TBRegexLibrary::Replace(*expression, before, ToWide(replacement), LengthLimit(before.size()),
                                    ReadLimit(before.size()), after)) {
    case TBRegexReplaced::kTooLong:
        fLastReplacementTooLong = true;
        return kFalse;
    case TBRegexReplaced::kFailed:
        return kFalse;
    case TBRegexReplaced::kReplaced:
        break;
    }
    if (after == before) return kFalse;
    const bool16 translatable = text.GetTranslatable();
    text = FromWide(after);
    text.SetTranslatable(translatable);
    return kTrue;
}

bool16 TBRegExUtils::RegexSearch_NEW(const PMString& pattern, const PMString& text)
{
    if (pattern.IsEmpty()) return kFalse;
    std::string error;
    const TBRegexLibrary::Expression expression = TBRegexLibrary::Compile(ToWide(pattern), error);
    std::vector<TBRegexGroup> groups;
    return expression && TBRegexLibrary::Search(*expression, ToWide(text), groups) ? kTrue : kFalse;
}

bool16 TBRegExUtils::CheckPattern(const PMString& pattern, int32 generation, PMString& message)
{
    message = PMString();
    message.SetTranslatable(kFalse);
    if (pattern.IsEmpty()) return kTrue;
    if (generation != 2) {
        // An engine of its own, so that a caller's compiled pattern stays.
        CSRegEx engine;
        std::wstring points;
        ToCodePoints(pattern, points);
        if (engine.Compile(points)) return kTrue;
        message = PMString(engine.GetErrorMessage(), PMString::kDontTranslateDuringCall);
        return kFalse;
    }
    // Compiled exactly as the replacement compiles it.
    std::string error;
    if (TBRegexLibrary::Compile(ToWide(pattern), error)) return kTrue;
    message = PMString(error.c_str(), PMString::kDontTranslateDuringCall);
    return kFalse;
}

REGISTER_IMPLEMENTATION(TBRegExUtils, kTBRegExUtilsImpl)
