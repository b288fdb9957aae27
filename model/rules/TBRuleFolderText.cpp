#include "TBRuleFolderText.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

std::u16string TBRuleFolderText::Lowered(const WideString& name)
{
    // Most names are plain ASCII, which needs no case tables; every lookup of the rule cache
    // lowers its name.
    const std::u16string& units = name.Units();
    if (std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; })) {
        std::u16string lowered(units);
        for (char16_t& unit : lowered)
            if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        return lowered;
    }
    icu::UnicodeString text(name.Units().data(), name.Length());
    text.toLower();
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

PMString TBRuleFolderText::Message(const char* key, const PMString& first, const PMString& second)
{
    PMString message(key);
    message.Translate();
    std::u16string units = message.Units();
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
