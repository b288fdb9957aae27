#pragma once
// What the session knows of the user and the system: the user's name, the operating
// system's version, the number separators of the user's settings, the feature set of the
// host's locale and the application's version. Read from the system when the session
// starts; tests set them.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class ISessionEnvironment : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISESSIONENVIRONMENT;
    // The feature sets of the host's locale.
    enum FeatureSet : int32 { kDesktopFeatureSet = 0x100, kEditorFeatureSet = 0x200, kServerFeatureSet = 0x400 };

    virtual PMString GetUserName() const = 0;
    virtual void GetOSVersion(int32& major, int32& minor) const = 0;
    virtual PMString GetDecimalSeparator() const = 0;
    virtual PMString GetThousandsSeparator() const = 0;
    virtual int32 GetLocaleFeatureSet() const = 0;
    virtual PMString GetApplicationVersion() const = 0;

    virtual void SetUserName(const PMString& name) = 0;
    virtual void SetOSVersion(int32 major, int32 minor) = 0;
    virtual void SetSeparators(const PMString& decimal, const PMString& thousands) = 0;
    virtual void SetLocaleFeatureSet(int32 features) = 0;
    virtual void SetApplicationVersion(const PMString& version) = 0;

    // The code of the user interface's language, the locale's second code (1 by default).
    virtual int16 GetUserInterfaceLanguage() const = 0;
    virtual void SetUserInterfaceLanguage(int16 language) = 0;
};
