#include "TBBarcodeSymbols.h"

#include <array>

namespace TBBarcodeSymbols {

namespace {

// ISO/IEC 15417, symbol values 0 to 105 (103 to 105 are the start codes A, B and C).
constexpr std::array<const char*, 106> kCode128 = {
    "11011001100", "11001101100", "11001100110", "10010011000", "10010001100", "10001001100", "10011001000",
    "10011000100", "10001100100", "11001001000", "11001000100", "11000100100", "10110011100", "10011011100",
    "10011001110", "10111001100", "10011101100", "10011100110", "11001110010", "11001011100", "11001001110",
    "11011100100", "11001110100", "11101101110", "11101001100", "11100101100", "11100100110", "11101100100",
    "11100110100", "11100110010", "11011011000", "11011000110", "11000110110", "10100011000", "10001011000",
    "10001000110", "10110001000", "10001101000", "10001100010", "11010001000", "11000101000", "11000100010",
    "10110111000", "10110001110", "10001101110", "10111011000", "10111000110", "10001110110", "11101110110",
    "11010001110", "11000101110", "11011101000", "11011100010", "11011101110", "11101011000", "11101000110",
    "11100010110", "11101101000", "11101100010", "11100011010", "11101111010", "11001000010", "11110001010",
    "10100110000", "10100001100", "10010110000", "10010000110", "10000101100", "10000100110", "10110010000",
    "10110000100", "10011010000", "10011000010", "10000110100", "10000110010", "11000010010", "11001010000",
    "11110111010", "11000010100", "10001111010", "10100111100", "10010111100", "10010011110", "10111100100",
    "10011110100", "10011110010", "11110100100", "11110010100", "11110010010", "11011011110", "11011110110",
    "11110110110", "10101111000", "10100011110", "10001011110", "10111101000", "10111100010", "11110101000",
    "11110100010", "10111011110", "10111101110", "11101011110", "11110101110", "11010000100", "11010010000",
    "11010011100"};
constexpr const char* kCode128Stop = "1100011101011";
constexpr int kFNC1 = 102;
constexpr int kStartB = 104;
constexpr int kStartC = 105;

// ISO/IEC 15420: set L of the digits; set R is its complement, set G R reversed.
constexpr std::array<const char*, 10> kSetL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// For each leading digit of EAN-13, which of the next six digits take set G.
constexpr std::array<const char*, 10> kEAN13Parity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                      "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
constexpr const char* kGuard = "101";
constexpr const char* kCentreGuard = "01010";

void Put(Pattern& out, const char* modules)
{
    for (const char* m = modules; *m; ++m) out.push_back(*m == '1' ? 1 : 0);
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

void PutDigit(Pattern& out, int digit, char set)
{
    const char* l = kSetL[static_cast<size_t>(digit)];
    std::string code(l);
    if (set != 'L') {
        for (char& m : code) m = m == '1' ? '0' : '1';  // set R
        if (set == 'G') code.assign(code.rbegin(), code.rend());
    }
    Put(out, code.c_str());
}

// The digits of `data` (`count` of them, the last replaced by the check digit computed with
// `evenWeight` at even positions and `oddWeight` at odd ones), or a problem.
bool Digits(const std::u16string& data, size_t count, int evenWeight, int oddWeight, std::vector<int>& digits,
            Problem& problem)
{
    if (data.size() != count - 1 && data.size() != count) {
        problem = Problem::kInvalidLength;
        return false;
    }
    digits.clear();
    for (char16_t c : data) {
        if (!IsDigit(c)) {
            problem = Problem::kInvalidCharacter;
            return false;
        }
        digits.push_back(c - u'0');
    }
    digits.resize(count - 1);
    digits.push_back(CheckDigit(digits, evenWeight, oddWeight));
    problem = Problem::kNone;
    return true;
}

// Interleaved 2 of 5, each digit's five elements: 'N' narrow, 'W' wide.
constexpr std::array<const char*, 10> kITFDigits = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                                    "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

}  // namespace

int CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight)
{
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) sum += digits[i] * (i % 2 == 0 ? evenWeight : oddWeight);
    return (10 - sum % 10) % 10;
}

const char* EAN13Parity(int leading)
{
    return leading >= 0 && leading <= 9 ? kEAN13Parity[static_cast<size_t>(leading)] : "";
}

const char* Code128Symbol(int value)
{
    return value >= 0 && value < static_cast<int>(kCode128.size()) ? kCode128[static_cast<size_t>(value)] : "";
}

Pattern EAN13(const std::u16string& data, Problem& problem)
{
    std::vector<int> digits;
    if (!Digits(data, 13, 1, 3, digits, problem)) return {};
    Pattern out;
    Put(out, kGuard);
    const char* parity = kEAN13Parity[static_cast<size_t>(digits[0])];
    for (size_t i = 1; i <= 6; ++i) PutDigit(out, digits[i], parity[i - 1]);
    Put(out, kCentreGuard);
    for (size_t i = 7; i <= 12; ++i) PutDigit(out, digits[i], 'R');
    Put(out, kGuard);
    return out;
}

Pattern EAN8(const std::u16string& data, Problem& problem)
{
    std::vector<int> digits;
    if (!Digits(data, 8, 3, 1, digits, problem)) return {};
    Pattern out;
    Put(out, kGuard);
    for (size_t i = 0; i < 4; ++i) PutDigit(out, digits[i], 'L');
    Put(out, kCentreGuard);
    for (size_t i = 4; i < 8; ++i) PutDigit(out, digits[i], 'R');
    Put(out, kGuard);
    return out;
}

Pattern UPCA(const std::u16string& data, Problem& problem)
{
    std::vector<int> digits;
    if (!Digits(data, 12, 3, 1, digits, problem)) return {};
    Pattern out;
    Put(out, kGuard);
    for (size_t i = 0; i < 6; ++i) PutDigit(out, digits[i], 'L');
    Put(out, kCentreGuard);
    for (size_t i = 6; i < 12; ++i) PutDigit(out, digits[i], 'R');
    Put(out, kGuard);
    return out;
}

std::vector<int> Code128Values(const std::u16string& data, bool withFNC1)
{
    bool setC = data.size() % 2 == 0;
    for (char16_t c : data) setC = setC && IsDigit(c);
    std::vector<int> values{setC ? kStartC : kStartB};
    if (withFNC1) values.push_back(kFNC1);
    if (setC) {
        for (size_t i = 0; i + 1 < data.size(); i += 2) values.push_back((data[i] - u'0') * 10 + (data[i + 1] - u'0'));
    } else {
        for (char16_t c : data)
            if (c >= 32 && c <= 127) values.push_back(c - 32);
    }
    int checksum = values.front();
    for (size_t i = 1; i < values.size(); ++i) checksum += values[i] * static_cast<int>(i);
    values.push_back(checksum % 103);
    return values;
}

Pattern Code128(const std::u16string& data, bool withFNC1)
{
    Pattern out;
    for (int value : Code128Values(data, withFNC1)) Put(out, kCode128[static_cast<size_t>(value)]);
    Put(out, kCode128Stop);
    return out;
}

Pattern EAN14(const std::u16string& data)
{
    if (data.size() == 14) return Code128(u"01" + data, true);
    if (data.size() == 16 && data.compare(0, 2, u"01") == 0) return Code128(data, true);
    return {};
}

Pattern ITF(const std::u16string& data, Problem& problem)
{
    if (data.size() % 2 != 0) {
        problem = Problem::kInvalidLength;
        return {};
    }
    for (char16_t c : data) {
        if (!IsDigit(c)) {
            problem = Problem::kInvalidCharacter;
            return {};
        }
    }
    problem = Problem::kNone;
    Pattern out;
    Put(out, "1010");
    // A pair's first digit gives the bars, its second the spaces between them.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const char* bars = kITFDigits[static_cast<size_t>(data[i] - u'0')];
        const char* spaces = kITFDigits[static_cast<size_t>(data[i + 1] - u'0')];
        for (int element = 0; element < 5; ++element) {
            Put(out, bars[element] == 'W' ? "11" : "1");
            Put(out, spaces[element] == 'W' ? "00" : "0");
        }
    }
    Put(out, "1101");
    return out;
}

}  // namespace TBBarcodeSymbols
