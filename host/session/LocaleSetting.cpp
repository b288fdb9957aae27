/*
 * Builds the current locale from the feature set and user-interface language of the session's
 * environment, or a default PMLocaleId when there is no environment.
 */
#include "session/LocaleSetting.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

PMLocaleId LocaleSetting::GetLocale()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISessionEnvironment> environment(session, IID_ISESSIONENVIRONMENT);
    if (!environment) return PMLocaleId();
    return PMLocaleId(static_cast<int16>(environment->GetLocaleFeatureSet()), environment->GetUserInterfaceLanguage());
}
