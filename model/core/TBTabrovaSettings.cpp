#include "TBTabrovaSettings.h"

#include "ITBPreferenceManager.h"
#include "TBUntranslatable.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <optional>

namespace {

constexpr char kScope[] = "Tabrova";
constexpr char kCategory[] = "Security";
constexpr char kXMLAttributeKeySetting[] = "XMLAttributeKey";
constexpr char kDefaultEncryptionKeySetting[] = "DefaultEncryptionKey";
constexpr int32 kXMLAttributeKeyLength = 128;

// The key of encrypted XML attributes in files written without the setting. Any printable
// ASCII works; the value only has to stay the same for reading and writing.
constexpr char kBuiltInXMLAttributeKey[] =
    "{(BCBPj8DG,6<S@]vy3<3oK%(frC~auy,nx0,gVL#wlaAB0#@]H)v=$nuqOhA$<O"
    "ZvFzP^=h?s$fMIl-i0J3_-xD0=BX:</V-7}#O^,AeU8dixizD#J(w$Pm{#=&UXX+";

// The key that files scrambled without a key of their own were written with; files
// already written with it must keep reading back, so it may be moved but not changed.
constexpr char kBuiltInEncryptionKey[] = "Tz4kQ9vLm2Xw7Rb1Nc8Hs5Jd3Fg6Yp0Ue!Ao#Ki$Mt%Vr&Wq*Zx+Cy-Gh=Bl\xC2\xA3";

std::optional<PMString> ReadSetting(const char* key)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return std::nullopt;
    PMString value;
    if (!store->GetKeyValue(Untranslatable(key), value, Untranslatable(kScope))) return std::nullopt;
    return Untranslatable(value);
}

// The mapper's cipher only keeps ASCII text ASCII with an ASCII key, and the URL encoding
// of its attributes expects that.
bool IsXMLAttributeKey(const PMString& key)
{
    if (key.CharCount() != kXMLAttributeKeyLength) return false;
    for (textchar unit : key.Units()) {
        if (unit < 0x20 || unit > 0x7E) return false;
    }
    return true;
}

WideString Wide(const char* utf8)
{
    return WideString(utf8);
}

}  // namespace

PMString TBTabrovaSettings::GetXMLAttributeKey()
{
    const std::optional<PMString> setting = ReadSetting(kXMLAttributeKeySetting);
    if (setting && IsXMLAttributeKey(*setting)) return *setting;
    return Untranslatable(GetBuiltInXMLAttributeKey());
}

PMString TBTabrovaSettings::GetBuiltInXMLAttributeKey()
{
    return PMString(kBuiltInXMLAttributeKey, PMString::kDontTranslateDuringCall);
}

PMString TBTabrovaSettings::GetDefaultEncryptionKey()
{
    // An empty key would store files and values unscrambled under the encrypted marker.
    const std::optional<PMString> setting = ReadSetting(kDefaultEncryptionKeySetting);
    if (setting && !setting->IsEmpty()) return *setting;
    return Untranslatable(PMString(kBuiltInEncryptionKey, PMString::kDontTranslateDuringCall));
}

bool16 TBTabrovaSettings::HoldsKey(const PMString& name)
{
    return name == PMString(kXMLAttributeKeySetting) || name == PMString(kDefaultEncryptionKeySetting) ? kTrue : kFalse;
}

void TBTabrovaSettings::AppendOptions(K2Vector<ITBDataProvider::Option>& options)
{
    options.push_back(ITBDataProvider::Option(
        Wide(kXMLAttributeKeySetting), WideString(GetBuiltInXMLAttributeKey()),
        Wide("Key of encrypted attributes in configuration files: 128 printable ASCII characters. Files written "
             "with another key cannot be read."),
        Wide(kCategory)));
    options.push_back(ITBDataProvider::Option(
        Wide(kDefaultEncryptionKeySetting), WideString(PMString(kBuiltInEncryptionKey)),
        Wide("Default key of encrypted files and values. Files and values encrypted with another key cannot be "
             "read."),
        Wide(kCategory)));
}
