/*
 * Turns values and record keys into names for files and folders, marked as not translatable.
 * Current names and earlier group names share the same coding of separators and differ in how they
 * shorten a long result; earlier record names only swap separators for dashes and have no length
 * limit. Stored entries are found by these names, so a changed code, limit or hash would no longer
 * lead to what is already on disk.
 */
#include "TBGeometryNames.h"

#include <cstdio>
#include <string>

namespace {

constexpr size_t kMaximumName = 128;

// FNV-1a over the UTF-16 units: stable across runs and platforms, unlike std::hash.
uint32 Digest(const std::u16string& text)
{
    uint32 hash = 2166136261u;
    for (const char16_t unit : text) {
        hash ^= static_cast<uint32>(unit);
        hash *= 16777619u;
    }
    return hash;
}

std::u16string Coded(const std::u16string& value)
{
    std::u16string coded;
    for (const char16_t unit : value) {
        if (unit == u':')
            coded += u"[cn]";
        else if (unit == u'\\')
            coded += u"[bs]";
        else if (unit == u'/')
            coded += u"[fs]";
        else
            coded += unit;
    }
    // A coded separator brings brackets with it, so only a value made wholly of dots matches: ".."
    // becomes "[dt][dt]", while "a.b" stays as it is.
    if (!coded.empty() && coded.find_first_not_of(u'.') == std::u16string::npos) {
        std::u16string dots;
        for (size_t i = 0; i < coded.size(); ++i) dots += u"[dt]";
        coded = dots;
    }
    return coded;
}

// Not inside a surrogate pair.
size_t CutBefore(const std::u16string& units, size_t cut)
{
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
    return cut;
}

PMString Untranslatable(const std::u16string& units)
{
    PMString text(std::u16string_view{units});
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

PMString TBGeometryNames::Name(const PMString& value)
{
    std::u16string units = Coded(value.Units());
    // The length counts after coding: 40 colons make 160 units and are shortened.
    if (units.size() > kMaximumName) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "~%08x", static_cast<unsigned>(Digest(units)));
        // The suffix takes 9 units, so 119 stay, or 118 where the cut would split a surrogate
        // pair. The digest is taken before this, while the tail is still there.
        units.resize(CutBefore(units, kMaximumName - 9));
        for (const char* at = suffix; *at; ++at) units += static_cast<char16_t>(*at);
    }
    return Untranslatable(units);
}

PMString TBGeometryNames::EarlierGroupName(const PMString& value)
{
    std::u16string units = Coded(value.Units());
    if (units.size() > kMaximumName) units.resize(CutBefore(units, kMaximumName));
    return Untranslatable(units);
}

PMString TBGeometryNames::EarlierRecordName(const PMString& key)
{
    std::u16string units = key.Units();
    for (char16_t& unit : units)
        if (unit == u':' || unit == u'\\' || unit == u'/') unit = u'-';
    return Untranslatable(units);
}
