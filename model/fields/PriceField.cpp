/*
 * Reads a text from left to right, one element at a time, and accepts it when the elements make up
 * a single price. IsPrice sets up the buffer, then lets ProcessField take a sign, a symbol or a
 * number and strikes each kind off a mask of those still allowed. The steps share the cursor fPos,
 * so SetInternals must run before them.
 */
#include "PriceField.h"

#include "base/PMString.h"

#include <cctype>
#include <cstring>
#include <string>

// The pound and euro bytes are those of the recogniser's 8-bit form (see ColumnDataAnalysis):
// 0xA3 the pound sign, 0xDB and 0x80 the two euro bytes met in stored data.
const char* const PriceField::fCurrencySymbols[] = {"$", "\xA3", "USD", "GBP", "\xDB", "\x80", ""};

int32 PriceField::IsPrice(const char* text)
{
    SetInternals(text);
    SkipPastWhiteSpace();
    int32 allowed = kCurrency | kWholeNumber | kSign | kDecimalPoint;
    int32 seen = kNone;
    // In "1.50-" the number is kDecimalNumber (10), which takes the mask from 15 to 5, so the
    // minus (4) still fits. In "12-" the whole number leaves 9 and the minus is refused.
    do {
        const int32 kind = ProcessField();
        if (kind == kNone || (kind & allowed) != kind) return 0;
        // "12-" would read as a range or a typo rather than a negative whole number.
        if (kind == kWholeNumber) allowed &= ~kSign;
        allowed &= ~kind;
        seen |= kind;
    } while (!IsEndOfPrice());
    // A lone "$" ends here with seen at 1 and gives 0; kDecimalNumber contains the whole-number
    // bit and so passes.
    return (seen & kWholeNumber) ? 2 : 0;
}

void PriceField::SetInternals(const char* text)
{
    // The text is not copied and must stay alive while it is being read.
    fPos = text ? text : "";
    fEnd = fPos + std::strlen(fPos);
    fSign = 0;
    fValue = 0.0;
    fCurrencySymbol = nullptr;
}

void PriceField::SkipPastWhiteSpace()
{
    while (fPos < fEnd && std::isspace(static_cast<unsigned char>(*fPos))) ++fPos;
}

int32 PriceField::ProcessField()
{
    SkipPastWhiteSpace();
    if (int32 kind = ProcessSign()) return kind;
    if (int32 kind = ProcessCurrency()) return kind;
    return ProcessPrice();
}

int32 PriceField::ProcessSign()
{
    if (fPos >= fEnd || (*fPos != '+' && *fPos != '-')) return kNone;
    fSign = *fPos;
    AdvanceBufferPos(1);
    return kSign;
}

int32 PriceField::ProcessCurrency()
{
    const size_t left = static_cast<size_t>(fEnd - fPos);
    // The empty entry ends the loop and must stay last in the table. Checking the length first
    // keeps memcmp inside the text.
    for (const char* const* symbol = fCurrencySymbols; **symbol; ++symbol) {
        const size_t length = std::strlen(*symbol);
        if (length > left || std::memcmp(fPos, *symbol, length) != 0) continue;
        fCurrencySymbol = *symbol;
        fLastCurrency = *symbol;
        AdvanceBufferPos(static_cast<int32>(length));
        return kCurrency;
    }
    return kNone;
}

// Grouping is not read: in "1,000" the number ends after the 1, and the comma is then refused as
// an unknown element. A point needs a digit after it, so "5." gives kNone.
int32 PriceField::ProcessPrice()
{
    const char* start = fPos;
    bool point = false;
    int32 digitsAfterPoint = 0;
    int32 digits = 0;
    for (; fPos < fEnd; ++fPos) {
        if (*fPos == '.') {
            if (point) return kNone;
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(*fPos))) break;
        ++digits;
        if (point) ++digitsAfterPoint;
    }
    bool conversionError = false;
    fValue = PMString(std::string(start, fPos)).GetAsDouble(&conversionError);
    if (conversionError) return kNone;
    if (point) return digitsAfterPoint > 0 ? kDecimalNumber : kNone;
    return digits > 0 ? kWholeNumber : kNone;
}
