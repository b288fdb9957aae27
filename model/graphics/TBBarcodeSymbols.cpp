/*
 * Encodes text as bar and space modules from constant tables. Each encoder first checks its data
 * and sets `problem`, then appends to a Pattern from left to right: start or guard, data, stop or
 * guard. EAN13, EAN8 and UPCA share Digits, which settles the check digit, and PutDigit, which
 * draws seven modules; EAN14 checks with Digits but draws through Code128. The checks must come
 * first, because the table lookups after them take their index straight from the characters.
 */
#include "TBBarcodeSymbols.h"

#include <array>
#include <string>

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
// Thirteen modules against eleven for the other symbols, so it stays outside kCode128 and Code128
// appends it itself.
constexpr const char* kCode128Stop = "1100011101011";
constexpr int kFNC1 = 102;
constexpr int kStartB = 104;
constexpr int kStartC = 105;

// ISO/IEC 15420: set L of the digits; set R is its complement, set G R reversed.
constexpr std::array<std::int8_t, 10> kSetL = {0b0001101, 0b0011001, 0b0010011, 0b0111101, 0b0100011,
                                               0b0110001, 0b0101111, 0b0111011, 0b0110111, 0b0001011};
// For each leading digit of EAN-13, which of the next six digits take set G.
constexpr std::array<const char*, 10> kEAN13Parity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                      "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
// For each EAN-5 checksum, the sets of its five digits.
constexpr std::array<const char*, 10> kEAN5Parity = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                                                     "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};
constexpr std::int8_t kGuard = 0b101;
// Five modules, the leading 0 included, so callers have to pass the length along with the value.
constexpr std::int8_t kCentreGuard = 0b01010;

void Put(Pattern& out, const char* modules)
{
    for (const char* m = modules; *m; ++m) out.push_back(*m == '1' ? 1 : 0);
}

// ASCII digits only: other Unicode digits would break the `c - u'0'` arithmetic that indexes the
// tables.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool AllDigits(const std::u16string& data)
{
    for (char16_t c : data)
        if (!IsDigit(c)) return false;
    return true;
}

// Only set L is tabulated. Digit 0 is 0001101 in L; its complement gives R, 1110010, and R read
// backwards gives G, 0100111. A `set` other than 'L' or 'R' is taken as G.
std::int8_t DigitCode(int digit, char set)
{
    const auto l = static_cast<unsigned>(kSetL[static_cast<size_t>(digit)]);
    const unsigned r = ~l & 0x7Fu;
    if (set == 'L') return static_cast<std::int8_t>(l);
    if (set == 'R') return static_cast<std::int8_t>(r);
    unsigned g = 0;  // set R read backwards
    for (int bit = 0; bit < 7; ++bit)
        if (r & (1u << bit)) g |= 1u << (6 - bit);
    return static_cast<std::int8_t>(g);
}

void PutDigit(Pattern& out, int digit, char set)
{
    OutputBinary(DigitCode(digit, set), 7, out);
}

// The digits of `data`: `count` - 1 of them, completed by their check digit (computed with
// `evenWeight` at even positions and `oddWeight` at odd ones), or `count` whose last is that
// check digit. False, with the problem, otherwise.
bool Digits(const std::u16string& data, size_t count, int evenWeight, int oddWeight, std::vector<int>& digits,
            Problem& problem)
{
    problem = Problem::kNone;
    if (data.size() != count - 1 && data.size() != count) {
        problem = Problem::kInvalidLength;
        return false;
    }
    if (!AllDigits(data)) {
        problem = Problem::kInvalidCharacter;
        return false;
    }
    digits.clear();
    for (char16_t c : data) digits.push_back(c - u'0');
    // -1 marks data that came without a check digit. The resize below drops a given one, so
    // CheckDigit sees the same count - 1 digits either way: for EAN-13, 123456789012 and
    // 1234567890128 both end up with 8.
    const int given = data.size() == count ? digits.back() : -1;
    digits.resize(count - 1);
    digits.push_back(CheckDigit(digits, evenWeight, oddWeight));
    if (given >= 0 && given != digits.back()) {
        problem = Problem::kInvalidCharacter;
        return false;
    }
    return true;
}

// Interleaved 2 of 5, each digit's five elements: 'N' narrow, 'W' wide.
constexpr std::array<const char*, 10> kITFDigits = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                                    "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

// ISO/IEC 16388: the nine elements (bar, space, ..., bar) of each Code 39 character, '1'
// wide (three modules) and '0' narrow (one).
struct Code39Character {
    char fCharacter;
    const char* fElements;
};
constexpr std::array<Code39Character, 44> kCode39 = {{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
}};

// The full-ASCII table: the one or two Code 39 characters that stand for each code 0 to 127.
std::array<std::string, 128> MakeCode39FullASCII()
{
    std::array<std::string, 128> table;
    const auto pair = [](char shift, int letter) { return std::string{shift, static_cast<char>(letter)}; };
    table[0] = "%U";
    // Each loop maps a run of codes to consecutive letters after a shift character: 1 is "$A", 26
    // is "$Z", and further down 'a' is "+A".
    for (int c = 1; c <= 26; ++c) table[c] = pair('$', 'A' + c - 1);
    for (int c = 27; c <= 31; ++c) table[c] = pair('%', 'A' + c - 27);
    // '*' falls in this run and becomes "/J", so an asterisk in the data cannot be mistaken for
    // the start and stop character.
    for (int c = '!'; c <= ','; ++c) table[c] = pair('/', 'A' + c - '!');
    table['/'] = "/O";
    table[':'] = "/Z";
    for (int c = ';'; c <= '?'; ++c) table[c] = pair('%', 'F' + c - ';');
    table['@'] = "%V";
    for (int c = '['; c <= '_'; ++c) table[c] = pair('%', 'K' + c - '[');
    table['`'] = "%W";
    for (int c = 'a'; c <= 'z'; ++c) table[c] = pair('+', 'A' + c - 'a');
    for (int c = '{'; c <= 127; ++c) table[c] = pair('%', 'P' + c - '{');
    // Space, "-", ".", the digits and the capitals stand for themselves.
    for (const char* c = " -.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"; *c; ++c) table[static_cast<size_t>(*c)] = std::string(1, *c);
    return table;
}
// Filled during static initialisation, so static initialisers elsewhere must not count on Code39
// being ready.
const std::array<std::string, 128> kCode39FullASCII = MakeCode39FullASCII();

void PutCode39(Pattern& out, char character)
{
    for (const Code39Character& entry : kCode39) {
        if (entry.fCharacter != character) continue;
        for (int element = 0; element < 9; ++element) {
            // Even elements are bars, odd ones spaces. With three wide elements of nine, a
            // character takes 3 * 3 + 6 = 15 modules: 'A', 100001001, becomes 111010100010111.
            const int width = entry.fElements[element] == '1' ? 3 : 1;
            out.insert(out.end(), static_cast<size_t>(width), element % 2 == 0 ? 1 : 0);
        }
        return;
    }
}

}  // namespace

// Position 0 is the leftmost digit, so the weights depend on the length: callers pass them so that
// the last data digit weighs 3. That is the odd weight for the 12 digits of EAN-13 and the even
// one for the 7, 11 and 13 of EAN-8, UPC-A and EAN-14.
int CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight)
{
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) sum += digits[i] * (i % 2 == 0 ? evenWeight : oddWeight);
    // The outer modulo turns 10 into 0: a sum of 92 gives 8, a sum of 90 gives 0.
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

void OutputBinary(std::int8_t value, std::int32_t count, Pattern& out)
{
    // Going through uint8 keeps a set top bit from being spread as a sign; the int16 cast selects
    // the wider overload.
    OutputBinary(static_cast<std::int16_t>(static_cast<std::uint8_t>(value)), count > 8 ? 8 : count, out);
}

void OutputBinary(std::int16_t value, std::int32_t count, Pattern& out)
{
    const auto bits = static_cast<std::uint16_t>(value);
    // Leading zeros are part of the pattern: 0b01010 with count 5 gives 0, 1, 0, 1, 0. A count of
    // 0 or less adds nothing.
    for (std::int32_t bit = (count > 16 ? 16 : count) - 1; bit >= 0; --bit) out.push_back((bits >> bit) & 1u);
}

bool IsEvenLengthAndAllDigits(const std::u16string& data)
{
    return data.size() % 2 == 0 && AllDigits(data);
}

Pattern EAN13(const std::u16string& data, Problem& problem)
{
    std::vector<int> digits;
    if (!Digits(data, 13, 1, 3, digits, problem)) return {};
    Pattern out;
    OutputBinary(kGuard, 3, out);
    // The leading digit has no modules of its own; a reader gets it back from the mix of sets in
    // the left half. A leading 1 gives LLGLGG. The total is 3 + 42 + 5 + 42 + 3 = 95 modules.
    const char* parity = kEAN13Parity[static_cast<size_t>(digits[0])];
    for (size_t i = 1; i <= 6; ++i) PutDigit(out, digits[i], parity[i - 1]);
    OutputBinary(kCentreGuard, 5, out);
    for (size_t i = 7; i <= 12; ++i) PutDigit(out, digits[i], 'R');
    OutputBinary(kGuard, 3, out);
    return out;
}

Pattern EAN8(const std::u16string& data, Problem& problem)
{
    std::vector<int> digits;
    if (!Digits(data, 8, 3, 1, digits, problem)) return {};
    Pattern out;
    OutputBinary(kGuard, 3, out);
    for (size_t i = 0; i < 4; ++i) PutDigit(out, digits[i], 'L');
    OutputBinary(kCentreGuard, 5, out);
    for (size_t i = 4; i < 8; ++i) PutDigit(out, digits[i], 'R');
    OutputBinary(kGuard, 3, out);
    return out;
}

Pattern UPCA(const std::u16string& data, Problem& problem)
{
    std::vector<int> digits;
    // Gives the same modules as EAN13 with a 0 in front, since a leading 0 selects LLLLLL and adds
    // nothing to the check sum.
    if (!Digits(data, 12, 3, 1, digits, problem)) return {};
    Pattern out;
    OutputBinary(kGuard, 3, out);
    for (size_t i = 0; i < 6; ++i) PutDigit(out, digits[i], 'L');
    OutputBinary(kCentreGuard, 5, out);
    for (size_t i = 6; i < 12; ++i) PutDigit(out, digits[i], 'R');
    OutputBinary(kGuard, 3, out);
    return out;
}

Pattern EAN5(const std::u16string& data, Problem& problem)
{
    problem = data.size() != 5 ? Problem::kInvalidLength : !AllDigits(data) ? Problem::kInvalidCharacter : Problem::kNone;
    if (problem != Problem::kNone) return {};
    const auto digit = [&](size_t i) { return data[i] - u'0'; };
    // The checksum is not drawn as a digit; it picks the sets. 12345 gives 3 * (1 + 3 + 5) + 9 *
    // (2 + 4) = 81, so 1 and GLGLL.
    const int checksum = (3 * (digit(0) + digit(2) + digit(4)) + 9 * (digit(1) + digit(3))) % 10;
    const char* parity = kEAN5Parity[static_cast<size_t>(checksum)];
    Pattern out;
    OutputBinary(static_cast<std::int8_t>(0b01011), 5, out);
    for (size_t i = 0; i < 5; ++i) {
        // A separator stands between digits only, which makes 5 + 5 * 7 + 4 * 2 = 48 modules.
        if (i > 0) OutputBinary(static_cast<std::int8_t>(0b01), 2, out);
        PutDigit(out, digit(i), parity[i]);
    }
    return out;
}

std::vector<int> Code128Values(const std::u16string& data, bool withFNC1, Problem& problem)
{
    problem = Problem::kNone;
    const bool setC = IsEvenLengthAndAllDigits(data);
    // The start code is chosen once for the whole text and the set is not switched inside a
    // symbol, so "123" is drawn in set B.
    std::vector<int> values{setC ? kStartC : kStartB};
    if (withFNC1) values.push_back(kFNC1);
    if (setC) {
        for (size_t i = 0; i + 1 < data.size(); i += 2) values.push_back((data[i] - u'0') * 10 + (data[i + 1] - u'0'));
    } else {
        for (char16_t c : data) {
            if (c < 32 || c > 127) {
                problem = Problem::kInvalidCharacter;
                return {};
            }
            values.push_back(c - 32);
        }
    }
    // The start code and the first value after it both weigh 1, and FNC1 takes a position like any
    // other value. "1234" gives 105 + 12 * 1 + 34 * 2 = 185 and check value 82; with FNC1 it is
    // 105 + 102 * 1 + 12 * 2 + 34 * 3 = 333 and 24.
    int checksum = values.front();
    for (size_t i = 1; i < values.size(); ++i) checksum += values[i] * static_cast<int>(i);
    values.push_back(checksum % 103);
    return values;
}

Pattern Code128(const std::u16string& data, bool withFNC1, Problem& problem)
{
    const std::vector<int> values = Code128Values(data, withFNC1, problem);
    if (values.empty()) return {};
    Pattern out;
    for (int value : values) Put(out, kCode128[static_cast<size_t>(value)]);
    Put(out, kCode128Stop);
    return out;
}

Pattern EAN14(const std::u16string& data, Problem& problem)
{
    const bool withIdentifier = data.size() == 16 && data.compare(0, 2, u"01") == 0;
    if (data.size() != 14 && !withIdentifier) {
        problem = Problem::kInvalidLength;
        return {};
    }
    std::vector<int> digits;
    // Only the verdict of Digits is used; the text itself is drawn. The length is already fixed,
    // so the 13-digit form that Digits would complete cannot arrive here.
    if (!Digits(withIdentifier ? data.substr(2) : data, 14, 3, 1, digits, problem)) return {};
    // Sixteen digits, so Code128 picks set C: 11 values of 11 modules and the stop make 134.
    return Code128(withIdentifier ? data : u"01" + data, true, problem);
}

Pattern ITF(const std::u16string& data, Problem& problem)
{
    if (!AllDigits(data)) {
        problem = Problem::kInvalidCharacter;
        return {};
    }
    problem = Problem::kNone;
    const std::u16string digits = data.size() % 2 ? u"0" + data : data;
    Pattern out;
    OutputBinary(static_cast<std::int8_t>(0b1010), 4, out);
    // A pair's first digit gives the bars, its second the spaces between them.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        // "123" becomes 0123, pairs 01 and 23. Each digit has two wide elements and so 7 modules;
        // a pair takes 14 and this symbol 4 + 28 + 4 = 36.
        const char* bars = kITFDigits[static_cast<size_t>(digits[i] - u'0')];
        const char* spaces = kITFDigits[static_cast<size_t>(digits[i + 1] - u'0')];
        for (int element = 0; element < 5; ++element) {
            Put(out, bars[element] == 'W' ? "11" : "1");
            Put(out, spaces[element] == 'W' ? "00" : "0");
        }
    }
    OutputBinary(static_cast<std::int8_t>(0b1101), 4, out);
    return out;
}

Pattern Code39(const std::u16string& data, Problem& problem)
{
    problem = Problem::kNone;
    for (char16_t c : data) {
        if (c > 127) {
            problem = Problem::kInvalidCharacter;
            return {};
        }
    }
    Pattern out;
    PutCode39(out, '*');
    // Characters begin and end with a bar, so without this gap two neighbours would merge. The
    // last '*' needs none: "a", drawn as *+A*, takes 4 * 15 + 3 = 63 modules.
    out.push_back(0);
    for (char16_t c : data) {
        for (char character : kCode39FullASCII[c]) {
            PutCode39(out, character);
            out.push_back(0);
        }
    }
    PutCode39(out, '*');
    return out;
}

}  // namespace TBBarcodeSymbols
