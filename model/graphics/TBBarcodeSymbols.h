#pragma once
// Module patterns of linear barcode symbologies: one byte per module from left to right, 1
// for a bar module and 0 for a space, no quiet zones. Pure functions over UTF-16 text; no
// host types, so the encoders can be tested and fuzzed alone.
//
// An encoder that cannot draw the data as given says why and gives no pattern: a symbol that
// silently shows other data (a check digit put in place of a wrong one, a character left
// out) would be read back as something the field never held.

#include <cstdint>
#include <string>
#include <vector>

namespace TBBarcodeSymbols {

using Pattern = std::vector<std::uint8_t>;

// Why data cannot be encoded.
enum class Problem { kNone, kInvalidLength, kInvalidCharacter };

// Appends the low `count` bits of `value`, most significant first, one module per bit
// (count 0 to 8, or 0 to 16 for the wider overload).
void OutputBinary(std::int8_t value, std::int32_t count, Pattern& out);
void OutputBinary(std::int16_t value, std::int32_t count, Pattern& out);

// True for an even number (none included) of the digits 0 to 9: data Code 128 draws in code
// set C.
bool IsEvenLengthAndAllDigits(const std::u16string& data);

// EAN-13 of 12 digits, given their check digit, or of 13 whose last is that check digit: 95
// modules. A wrong 13th digit is an invalid character.
Pattern EAN13(const std::u16string& data, Problem& problem);
// EAN-8 of 7 digits, or 8 whose last is their check digit: 67 modules.
Pattern EAN8(const std::u16string& data, Problem& problem);
// UPC-A of 11 digits, or 12 whose last is their check digit: 95 modules.
Pattern UPCA(const std::u16string& data, Problem& problem);
// The EAN-5 add-on of exactly five digits: 48 modules.
Pattern EAN5(const std::u16string& data, Problem& problem);
// Code 128: code set C for IsEvenLengthAndAllDigits, otherwise code set B, which holds the
// codes 32 to 127 only; FNC1 after the start for GS1-128.
Pattern Code128(const std::u16string& data, bool withFNC1, Problem& problem);
// EAN-14 as GS1-128: 14 digits get the application identifier "01" in front, 16 starting
// with "01" are taken as they are; the 14 digits' last must be their check digit.
Pattern EAN14(const std::u16string& data, Problem& problem);
// Interleaved 2 of 5 of digits, a "0" put in front of an odd number of them (no check digit
// is added): narrow elements one module, wide ones two, start 1010, stop 1101.
Pattern ITF(const std::u16string& data, Problem& problem);
// Code 39 full ASCII (codes 0 to 127), lower-case letters in their full-ASCII form; no check
// character.
Pattern Code39(const std::u16string& data, Problem& problem);

// The modulo-10 check digit of `digits` (each 0 to 9), weighting a digit `evenWeight` at the
// even positions counted from 0 and `oddWeight` at the odd ones.
int CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight);
// The sets of digits 2 to 7 of an EAN-13 symbol whose leading digit is `leading`: six
// letters, each 'L' or 'G'; "" for another value.
const char* EAN13Parity(int leading);
// The symbol values Code128 draws for `data`, in order: the start code, FNC1 when asked,
// the data's values and the check value (the stop code follows them in every symbol); none,
// with `problem` set, for data that code set B cannot hold.
std::vector<int> Code128Values(const std::u16string& data, bool withFNC1, Problem& problem);

// The 11-module pattern of a Code 128 symbol value (0 to 105).
const char* Code128Symbol(int value);

}  // namespace TBBarcodeSymbols
