/*
 * Converts names, messages and paths between the host's string classes and the standard library's
 * types. Names take a short route when every unit is ASCII and otherwise go through ICU or the
 * host's UTF-8 conversion, so both kinds of name work rest on the same test. The functions keep no
 * state, and the host texts built here leave marked as not translatable.
 */
#include "TBRuleFolderText.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

namespace {

// True for an empty name too, so callers take the short route and have nothing to convert.
bool IsAscii(const std::u16string& units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; });
}

}  // namespace

std::u16string TBRuleFolderText::Lowered(const WideString& name)
{
    std::u16string lowered;
    LowerInto(name, lowered);
    return lowered;
}

void TBRuleFolderText::LowerInto(const WideString& name, std::u16string& lowered)
{
    // Most names are plain ASCII, which needs no case tables; every lookup of the rule cache
    // lowers its name.
    const std::u16string& units = name.Units();
    if (IsAscii(units)) {
        lowered.assign(units);
        for (char16_t& unit : lowered)
            if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        return;
    }
    icu::UnicodeString text(units.data(), name.Length());
    text.toLower();
    // Lowering can change the length: U+0130 can become two units, i and U+0307, so the count is
    // taken from the result and not from the name.
    lowered.assign(text.getBuffer(), static_cast<size_t>(text.length()));
}

void TBRuleFolderText::AppendUTF8(const WideString& name, std::string& text)
{
    const std::u16string& units = name.Units();
    if (!IsAscii(units)) {
        text.append(name.GetUTF8String());
        return;
    }
    for (const char16_t unit : units) text.push_back(static_cast<char>(unit));
}

PMString TBRuleFolderText::Message(const char* key, const PMString& first, const PMString& second)
{
    PMString message(key);
    message.Translate();
    std::u16string units = message.Units();
    // Replaces the first occurrence of each mark; a mark that the translation leaves out is
    // skipped. The 2 is the mark's length in units.
    for (const auto& [mark, value] : {std::pair{u"~1", &first}, std::pair{u"~2", &second}})
        if (const size_t at = units.find(mark); at != std::u16string::npos) units.replace(at, 2, value->Units());
    PMString text{WideString(std::u16string_view(units))};
    text.SetTranslatable(kFalse);
    return text;
}

std::filesystem::path TBRuleFolderText::PathOf(const PMString& text)
{
    IDFile file;
    return FileUtils::PMStringToIDFile(text, file) ? file.GetPath() : std::filesystem::path();
}

PMString TBRuleFolderText::TextOf(const std::filesystem::path& path)
{
    PMString text = FileUtils::SysFileToPMString(IDFile(path));
    text.SetTranslatable(kFalse);
    return text;
}
