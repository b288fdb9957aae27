/*
 * Holds a user interaction level in memory and answers fixed values for the name format and the
 * locale.
 */
#include "scripting/IScriptPreferences.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class ScriptPreferences : public CPMUnknown<IScriptPreferences> {
public:
    explicit ScriptPreferences(IPMUnknown* boss) : CPMUnknown<IScriptPreferences>(boss) {}

    int32 GetUserInteractionLevel() const override { return fLevel; }
    // The level lives as long as this object: it is not streamed, and a new object starts at
    // kInteractWithAll.
    void SetUserInteractionLevel(int32 level) override { fLevel = level; }
    uint32 GetFormatIdentifier() const override { return kJavaScriptNameFormat; }
    PMString GetLocale() const override { return PMString("en_US", PMString::kDontTranslateDuringCall); }

private:
    int32 fLevel = kInteractWithAll;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScriptPreferences, kScriptPreferencesImpl)
