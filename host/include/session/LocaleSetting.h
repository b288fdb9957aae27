#pragma once
// The host's current locale: two 16-bit codes, the feature set of the product and the
// language of the user interface, as the session's environment holds them.

#include "base/BaseTypes.h"

class PMLocaleId {
public:
    constexpr PMLocaleId() = default;
    constexpr PMLocaleId(int16 productFeatureSet, int16 userInterfaceLanguage)
        : fProduct(productFeatureSet), fLanguage(userInterfaceLanguage)
    {
    }
    constexpr int16 GetProductFS() const { return fProduct; }
    constexpr int16 GetUserInterfaceId() const { return fLanguage; }

private:
    int16 fProduct = 0;
    int16 fLanguage = 0;
};

class LocaleSetting {
public:
    // The session's locale; both codes 0 without a session.
    static PMLocaleId GetLocale();
};
