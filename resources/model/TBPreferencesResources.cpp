// The application preferences: persistent on the session workspace, and carried by the
// set-preferences command together with its notify flag.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddPreferencesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kWorkspaceBoss, {{IID_ITBPREFERENCES, kTBPreferencesImpl}}});
    r.fClasses.push_back({kTBSetPreferencesCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetPreferencesCmdImpl},
                           {IID_ITBPREFERENCES, kTBPreferencesImpl},
                           {IID_IBOOLDATA, kBoolDataImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBPasswordsNotOpenedKey",
                         "The stored passwords of the HTTP and proxy servers cannot be opened with this user's "
                         "password key and are not used. They are kept until new passwords are set."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddPreferencesResources)
