#pragma once
// Recognises a value that reads as a price: an optional sign and an optional currency
// symbol, before or after the number, and digits with an optional decimal part ("$3",
// "12.50", "1.50-", "USD 4"). Works on the value's bytes in the platform's 8-bit encoding.

#include "base/BaseTypes.h"

class PriceField {
public:
    // Kinds of element ProcessField reads (bit values).
    enum { kNone = 0, kCurrency = 1, kWholeNumber = 2, kSign = 4, kDecimalPoint = 8, kDecimalNumber = 10 };

    // The symbols tried in this order; ended by an empty entry.
    static const char* const fCurrencySymbols[];

    PriceField() = default;

    // 2 when the text (NUL-terminated) reads as a price, 0 otherwise.
    int32 IsPrice(const char* text);
    // The symbol met in the text last given to IsPrice, or the empty text.
    const char* GetCurrencySymbol() const { return fCurrencySymbol ? fCurrencySymbol : ""; }
    // The number read by the last ProcessPrice.
    double GetValue() const { return fValue; }

    void SetInternals(const char* text);
    void SkipPastWhiteSpace();
    int32 ProcessField();
    int32 ProcessSign();
    int32 ProcessCurrency();
    int32 ProcessPrice();
    bool16 IsEndOfPrice() const { return fPos >= fEnd; }
    void AdvanceBufferPos(int32 count) { fPos += count; }

private:
    const char* fPos = nullptr;
    const char* fEnd = nullptr;
    char fSign = 0;
    const char* fLastCurrency = nullptr;
    double fValue = 0.0;
    const char* fCurrencySymbol = nullptr;
};
