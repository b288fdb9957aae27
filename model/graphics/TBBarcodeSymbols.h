#pragma once
// Module patterns of linear barcode symbologies: one byte per module from left to right, 1
// for a bar module and 0 for a space, no quiet zones. Pure functions over UTF-16 text; no
// host types, so the encoders can be tested and fuzzed alone.

#include <cstdint>
#include <string>
#include <vector>

namespace TBBarcodeSymbols {

using Pattern = std::vector<std::uint8_t>;

// Why data cannot be encoded.
enum class Problem { kNone, kInvalidLength, kInvalidCharacter };

// EAN-13 of 12 digits, or 13 whose last is replaced by the computed check digit: 95 modules.
Pattern EAN13(const std::u16string& data, Problem& problem);
// EAN-8 of 7 digits, or 8 whose last is replaced by the check digit: 67 modules.
Pattern EAN8(const std::u16string& data, Problem& problem);
// UPC-A of 11 digits, or 12 whose last is replaced by the check digit: 95 modules.
Pattern UPCA(const std::u16string& data, Problem& problem);
// Code 128: code set C for an even number of digits (none included), otherwise code set B,
// leaving out characters outside codes 32 to 127; FNC1 after the start for GS1-128. Never
// fails.
Pattern Code128(const std::u16string& data, bool withFNC1);
// EAN-14 as GS1-128: 14 characters get the application identifier "01" in front, 16
// starting with "01" are taken as they are; any other data gives no pattern.
Pattern EAN14(const std::u16string& data);
// Interleaved 2 of 5 of an even number of digits, taken as they are (no check digit is
// added): narrow elements one module, wide ones two, start 1010, stop 1101.
Pattern ITF(const std::u16string& data, Problem& problem);

// The modulo-10 check digit of `digits` (each 0 to 9), weighting a digit `evenWeight` at the
// even positions counted from 0 and `oddWeight` at the odd ones.
int CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight);
// The sets of digits 2 to 7 of an EAN-13 symbol whose leading digit is `leading`: six
// letters, each 'L' or 'G'; "" for another value.
const char* EAN13Parity(int leading);
// The symbol values Code128 draws for `data`, in order: the start code, FNC1 when asked,
// the data's values and the check value. The stop code follows them in every symbol.
std::vector<int> Code128Values(const std::u16string& data, bool withFNC1);

// The 11-module pattern of a Code 128 symbol value (0 to 105).
const char* Code128Symbol(int value);

}  // namespace TBBarcodeSymbols
