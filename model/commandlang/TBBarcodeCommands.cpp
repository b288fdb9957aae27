#include "TBBarcodeCommands.h"

#include "ITBBarcodeUtils.h"
#include "ITBPreferenceManager.h"
#include "TBError.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

const char* const TBBarcodeCommands::kQRCodeServiceSetting = "QRCodeChartServiceAddress";

namespace {

// The glyph maps of the barcode fonts known by name. An EAN map is five brace groups:
// the left-half digits of set A (L), of set B (G), the right-half digits (R), the leading
// digit printed outside the bars, and the centre, start and end guards. A UPC map holds the
// first digit's glyphs, those of digits 2-6, of digits 7-11, of the check digit and the
// centre guard.
struct BarcodeFontMap {
    const char* fName;
    const char16_t* fMap;
};

constexpr const char16_t* kEanBwrP36Tt = u"{0123456789}{ABCDEFGHIJ}{abcdefghij}{#$%&'()*+,}{-!!}";
constexpr const char16_t* kCarolinaBarUPC = u"{0123456789}{PQWERTYUIO}{;ASDFGHJKL}{/ZXCVBNM,.}{-}";

constexpr std::array<BarcodeFontMap, 5> kBarcodeFontMaps = {{
    {"EANBWRP36TT", kEanBwrP36Tt},
    {"EANT48L", u"{ABCDEFGHIJ}{KLMNOPQRST}{UVWXYZ[\\]^}{0123456789}{=::}"},
    {"EANP30G", u"{ABCDEFGHIJ}{KLMNOPQRST}{UVWXYZ[\\]^}{0123456789}{=::}"},
    {"UPCHEIGHTDREDA", u"{!\"#$%&'()*}{klmnopqrst}{abcdefghij}{          }{=<<}"},
    {"CAROLINABARUPC", kCarolinaBarUPC},
}};

constexpr size_t kEANMapLength = 53;
constexpr size_t kUPCMapLength = 51;

// Where each group of an EAN map starts.
constexpr size_t kLGroup = 1, kGGroup = 13, kRGroup = 25, kLeadingGroup = 37, kGuards = 49;
// Where each group of a UPC map starts.
constexpr size_t kUPCFirst = 1, kUPCLeft = 13, kUPCRight = 25, kUPCCheck = 37, kUPCCentre = 49;

PMString BarcodeText(const std::u16string& units)
{
    PMString text(units);
    text.SetTranslatable(kFalse);
    return text;
}

// The map the call names in its second parameter, else `fallback`.
std::u16string BarcodeMapOf(const TBCommandCall& call, const char16_t* fallback)
{
    return call.Count() >= 2 ? call.Param(1).Units() : std::u16string(fallback);
}

void CheckBarcodeMap(const std::u16string& map, size_t length)
{
    if (map.size() != length || map.front() != u'{') throw TBError(kTBCmdBadBarcodeGlyphMapErr, BarcodeText(map));
}

// The symbologies' check digits, parities and symbol values are the barcode frames' service's:
// font barcodes and drawn ones spell the same data alike.
Utils<ITBBarcodeUtils> Symbologies()
{
    Utils<ITBBarcodeUtils> barcodes;
    if (!barcodes) throw TBError(__FILE__, __LINE__);
    return barcodes;
}

// The digits of `text` when it has `count` - 1 or `count` characters, all of them digits
// (the last, which stands for the check digit, replaced by the one computed); otherwise
// none. The check digit weights the digits at even positions by `evenWeight`.
bool BarcodeDigits(const ITBBarcodeUtils& symbologies, const std::u16string& text, size_t count, int evenWeight,
                   int oddWeight, std::vector<int>& digits)
{
    if (text.size() != count - 1 && text.size() != count) return false;
    digits.clear();
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        digits.push_back(c - u'0');
    }
    digits.resize(count - 1);
    digits.push_back(symbologies.CheckDigit(digits, evenWeight, oddWeight));
    return true;
}

void HandleEAN13(const TBCommandCall& call)
{
    const std::u16string map = BarcodeMapOf(call, kEanBwrP36Tt);
    CheckBarcodeMap(map, kEANMapLength);
    const Utils<ITBBarcodeUtils> symbologies = Symbologies();
    std::vector<int> digits;
    if (!BarcodeDigits(*symbologies.get(), call.Param(0).Units(), 13, 1, 3, digits)) {
        call.SetResult(PMString());
        return;
    }
    const char* parity = symbologies->EAN13Parity(digits[0]);
    std::u16string glyphs;
    glyphs += map[kLeadingGroup + static_cast<size_t>(digits[0])];
    glyphs += map[kGuards + 1];
    for (size_t i = 1; i <= 6; ++i)
        glyphs += map[(parity[i - 1] == 'G' ? kGGroup : kLGroup) + static_cast<size_t>(digits[i])];
    glyphs += map[kGuards];
    for (size_t i = 7; i <= 12; ++i) glyphs += map[kRGroup + static_cast<size_t>(digits[i])];
    glyphs += map[kGuards + 2];
    call.SetResult(BarcodeText(glyphs));
}

void HandleEAN8(const TBCommandCall& call)
{
    const std::u16string map = BarcodeMapOf(call, kEanBwrP36Tt);
    CheckBarcodeMap(map, kEANMapLength);
    std::vector<int> digits;
    if (!BarcodeDigits(*Symbologies().get(), call.Param(0).Units(), 8, 3, 1, digits)) {
        call.SetResult(PMString());
        return;
    }
    std::u16string glyphs;
    glyphs += map[kGuards + 1];
    for (size_t i = 0; i < 4; ++i) glyphs += map[kLGroup + static_cast<size_t>(digits[i])];
    glyphs += map[kGuards];
    for (size_t i = 4; i < 8; ++i) glyphs += map[kRGroup + static_cast<size_t>(digits[i])];
    glyphs += map[kGuards + 2];
    call.SetResult(BarcodeText(glyphs));
}

// The first digit's and the check digit's glyphs carry the guards: nothing is added
// around them.
void HandleUPC(const TBCommandCall& call)
{
    const std::u16string map = BarcodeMapOf(call, kCarolinaBarUPC);
    CheckBarcodeMap(map, kUPCMapLength);
    std::vector<int> digits;
    if (!BarcodeDigits(*Symbologies().get(), call.Param(0).Units(), 12, 3, 1, digits)) {
        call.SetResult(PMString());
        return;
    }
    std::u16string glyphs;
    glyphs += map[kUPCFirst + static_cast<size_t>(digits[0])];
    for (size_t i = 1; i <= 5; ++i) glyphs += map[kUPCLeft + static_cast<size_t>(digits[i])];
    glyphs += map[kUPCCentre];
    for (size_t i = 6; i <= 10; ++i) glyphs += map[kUPCRight + static_cast<size_t>(digits[i])];
    glyphs += map[kUPCCheck + static_cast<size_t>(digits[11])];
    call.SetResult(BarcodeText(glyphs));
}

// The character that draws Code 128 symbol value `value` in the fonts the command table names:
// the Windows-1252 character 128 for 0, value + 32 up to 94 and value + 50 above, as Unicode.
char16_t Code128Glyph(int value)
{
    static constexpr std::array<char16_t, 12> kHigh = {u'\u2018', u'\u2019', u'\u201C', u'\u201D',
                                                       u'\u2022', u'\u2013', u'\u2014', u'\u02DC',
                                                       u'\u2122', u'\u0161', u'\u203A', u'\u0153'};
    if (value == 0) return u'\u20AC';
    if (value <= 94) return static_cast<char16_t>(value + 32);
    return kHigh[static_cast<size_t>(value - 95)];
}

void HandleCODE128(const TBCommandCall& call)
{
    const std::u16string& content = call.Param(0).Units();
    // Code set B holds only these; anything else would draw a symbol no reader gives back.
    for (char16_t c : content) {
        if (c >= 0x20 && c <= 0x7E) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        PMString message("CODE128 cannot encode the character ", PMString::kDontTranslateDuringCall);
        message.Append(PMString(std::u16string(1, c)));
        message.Append(PMString(std::string(" (") + code + ")", PMString::kDontTranslateDuringCall));
        throw TBError(1, message, kTrue);
    }
    std::u16string glyphs;
    for (int value : Symbologies()->Code128Values(content, kFalse)) glyphs += Code128Glyph(value);
    glyphs += Code128Glyph(106);
    call.SetResult(BarcodeText(glyphs));
}

void HandleI2OF5(const TBCommandCall& call)
{
    static constexpr std::array<const char*, 10> kDigitElements = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                                                   "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};
    const std::u16string& text = call.Param(0).Units();
    std::vector<int> digits;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') throw TBError(kTBCmdInterleavedNotDigitsErr, call.Param(0));
        digits.push_back(c - u'0');
    }
    if (digits.size() % 2 == 1) digits.push_back(Symbologies()->CheckDigit(digits, 3, 1));
    std::u16string glyphs = u"NnNn";
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = kDigitElements[static_cast<size_t>(digits[i])];
        const char* spaces = kDigitElements[static_cast<size_t>(digits[i + 1])];
        for (int element = 0; element < 5; ++element) {
            glyphs += static_cast<char16_t>(bars[element]);
            glyphs += static_cast<char16_t>(spaces[element] == 'W' ? u'w' : u'n');
        }
    }
    glyphs += u"WnN";
    call.SetResult(BarcodeText(glyphs));
}

void HandleGETBARCODEGLYPHS(const TBCommandCall& call)
{
    PMString name(call.Param(0));
    name.ToUpper();
    const std::string wanted = name.GetUTF8String();
    for (const BarcodeFontMap& font : kBarcodeFontMaps) {
        if (wanted != font.fName) continue;
        call.SetResult(BarcodeText(font.fMap));
        return;
    }
    throw TBError(kTBCmdUnknownBarcodeFontErr, name);
}

// The chart service is a setting: the command table's description names a public service,
// and where a user's data is sent is the user's choice, never a built-in address.
void HandleQRCODEURL(const TBCommandCall& call)
{
    const PMString setting(TBBarcodeCommands::kQRCodeServiceSetting, PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    PMString base;
    if (store) store->GetKeyValue(setting, base, PMString("Tabrova"));
    std::u16string address = base.Units();
    while (!address.empty() && (address.back() == u'/' || address.back() == u' ')) address.pop_back();
    if (address.empty()) {
        PMString message("No QR-code chart service is set: the setting ", PMString::kDontTranslateDuringCall);
        message.Append(setting);
        message.Append(PMString(" (scope Tabrova) is empty", PMString::kDontTranslateDuringCall));
        throw TBError(1, message, kTrue);
    }
    PMString url(address + u"/chart?chs=");
    url.Append(call.Param(0));
    url.Append(PMString("x", PMString::kDontTranslateDuringCall));
    url.Append(call.Param(1));
    url.Append(PMString("&cht=qr&chl=", PMString::kDontTranslateDuringCall));
    url.Append(FileUtils::PMStringToURL(call.Param(2)));
    url.SetTranslatable(kFalse);
    call.SetResult(url);
}

}  // namespace

void TBBarcodeCommands::Register(TBCommandHandler* table)
{
    table[8] = &HandleEAN13;
    table[9] = &HandleEAN8;
    table[49] = &HandleGETBARCODEGLYPHS;
    table[58] = &HandleUPC;
    table[69] = &HandleQRCODEURL;
    table[75] = &HandleCODE128;
    table[83] = &HandleI2OF5;
}
