#include "TBLUAScriptFile.h"

#include "base/IDFile.h"
#include "base/PMString.h"

#include <fstream>
#include <iterator>
#include <string>

bool16 TBLUAScriptFile::Load(const IDFile& file, PMString& text)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return kFalse;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return kFalse;

    const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const bool littleEndian = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    const bool bigEndian = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    PMString read;
    if (littleEndian || bigEndian) {
        std::u16string units;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(
                static_cast<char16_t>(littleEndian ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1)));
        read = PMString(std::u16string_view(units));
    } else {
        const bool utf8Mark = bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF;
        read.SetUTF8String(std::string_view(bytes).substr(utf8Mark ? 3 : 0));
    }
    read.SetTranslatable(kFalse);
    text = read;
    return kTrue;
}
