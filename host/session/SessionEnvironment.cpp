/*
 * Answers questions about the user, the operating system, the number separators, the locale and
 * the application version. The values are set once, at construction, from the system or from fixed
 * defaults, and the getters return these stored copies, so later changes in the system go
 * unnoticed. The setters replace the stored values only and leave the system as it is.
 */
#include "session/ISessionEnvironment.h"

#include "base/FileUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <sys/utsname.h>

#include <clocale>
#include <cstdio>

namespace {

void ReadSystemOSVersion(int32& major, int32& minor)
{
    struct utsname name {};
    // Zeroed first because sscanf leaves alone what it cannot read. A release of
    // "5.15.0-91-generic" gives 5 and 15; one that starts with "6-" gives 6 and 0.
    major = 0;
    minor = 0;
    if (::uname(&name) == 0) std::sscanf(name.release, "%d.%d", &major, &minor);
}

// The separators of the process's numeric locale; "." and "," when it gives none.
void ReadSystemSeparators(PMString& decimal, PMString& thousands)
{
    // The result points to storage that a later localeconv or setlocale call may overwrite, so the
    // strings are copied into PMStrings before returning. In the "C" locale the thousands
    // separator is empty, and the comma is used.
    const lconv* conventions = std::localeconv();
    const char* point =
        conventions && conventions->decimal_point && *conventions->decimal_point ? conventions->decimal_point : ".";
    const char* group =
        conventions && conventions->thousands_sep && *conventions->thousands_sep ? conventions->thousands_sep : ",";
    decimal = PMString(point, PMString::kDontTranslateDuringCall);
    thousands = PMString(group, PMString::kDontTranslateDuringCall);
}

class SessionEnvironment : public CPMUnknown<ISessionEnvironment> {
public:
    explicit SessionEnvironment(IPMUnknown* boss) : CPMUnknown<ISessionEnvironment>(boss)
    {
        fUserName = FileUtils::GetUserName();
        ReadSystemOSVersion(fMajor, fMinor);
        ReadSystemSeparators(fDecimal, fThousands);
    }

    PMString GetUserName() const override { return fUserName; }
    void GetOSVersion(int32& major, int32& minor) const override
    {
        major = fMajor;
        minor = fMinor;
    }
    PMString GetDecimalSeparator() const override { return fDecimal; }
    PMString GetThousandsSeparator() const override { return fThousands; }
    int32 GetLocaleFeatureSet() const override { return fFeatures; }
    PMString GetApplicationVersion() const override { return fVersion; }

    void SetUserName(const PMString& name) override { fUserName = name; }
    void SetOSVersion(int32 major, int32 minor) override
    {
        fMajor = major;
        fMinor = minor;
    }
    void SetSeparators(const PMString& decimal, const PMString& thousands) override
    {
        fDecimal = decimal;
        fThousands = thousands;
    }
    // LocaleSetting::GetLocale narrows this value to int16, so it should fit in 16 bits.
    void SetLocaleFeatureSet(int32 features) override { fFeatures = features; }
    void SetApplicationVersion(const PMString& version) override { fVersion = version; }
    int16 GetUserInterfaceLanguage() const override { return fLanguage; }
    void SetUserInterfaceLanguage(int16 language) override { fLanguage = language; }

private:
    PMString fUserName;
    // Both numbers stay 0 when the system's release cannot be read.
    int32 fMajor = 0;
    int32 fMinor = 0;
    PMString fDecimal;
    PMString fThousands;
    // The headless host is a server product.
    int32 fFeatures = kServerFeatureSet;
    // Separate from Application::GetVersionName, which has its own constant: SetApplicationVersion
    // changes only this one.
    PMString fVersion{"17.0", PMString::kDontTranslateDuringCall};
    int16 fLanguage = 1;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SessionEnvironment, kSessionEnvironmentImpl)
