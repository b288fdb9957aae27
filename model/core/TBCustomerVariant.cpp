#include "TBCustomerVariant.h"

#include "ITBPreferenceManager.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace TBCustomerVariant {

namespace {

constexpr Entry kEntries[] = {
    {"Kestrelby", kKestrelby, kAutoPickupOfTextAndLayout, kTBKestrelbyAutoPickupBoss},
    {"Lumivar", kLumivar, kTablePickupAction, kInvalidClass},
    {"Marlowfen", kMarlowfen, kTableHeaderPickup, kInvalidClass},
    {"Wexmoor", kWexmoor, kFolderScanImport, kInvalidClass},
    {"HARTOWE", kHartowe, kSpaceUsageReport, kInvalidClass},
    {"ZELK", kZelk, kSpaceUsageReport, kInvalidClass},
};

const PMString& Scope()
{
    static const PMString scope("Tabrova", PMString::kDontTranslateDuringCall);
    return scope;
}

// The older boolean that also turns on the variant of `service`, or null.
const char* BooleanSetting(eService service)
{
    switch (service) {
        case kAutoPickupOfTextAndLayout:
            return "UseKestrelbyAutoPickup";
        case kTableHeaderPickup:
            return "MarlowfenTableHeaderPickup";
        default:
            return nullptr;
    }
}

}  // namespace

const Entry* Table(int32& count)
{
    count = static_cast<int32>(sizeof(kEntries) / sizeof(kEntries[0]));
    return kEntries;
}

eVariant FromText(const PMString& text)
{
    for (const Entry& entry : kEntries)
        if (text == PMString(entry.fName, PMString::kDontTranslateDuringCall)) return entry.fVariant;
    return kStandard;
}

eVariant Current()
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    PMString value;
    if (!settings ||
        !settings->GetKeyValue(PMString("CustomerVariant", PMString::kDontTranslateDuringCall), value, Scope()))
        return kStandard;
    return FromText(value);
}

bool16 IsChosen(eService service)
{
    if (service == kNoService) return kFalse;
    const eVariant current = Current();
    for (const Entry& entry : kEntries)
        if (entry.fVariant == current && entry.fService == service) return kTrue;
    const char* boolean = BooleanSetting(service);
    if (!boolean) return kFalse;
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 on = kFalse;
    if (settings) settings->GetKeyValueAsBool(PMString(boolean, PMString::kDontTranslateDuringCall), on, Scope());
    return on;
}

ClassID AutoPickupBoss(bool16 defaultSelection)
{
    if (!defaultSelection && IsChosen(kAutoPickupOfTextAndLayout)) return kTBKestrelbyAutoPickupBoss;
    return kTBAutoPickupBoss;
}

}  // namespace TBCustomerVariant
