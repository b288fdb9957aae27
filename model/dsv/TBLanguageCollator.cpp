/*
 * Goes from language name to session language to ICU locale to collator, returning null at the
 * first step that fails.
 */
#include "TBLanguageCollator.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

std::unique_ptr<icu::Collator> TBLanguageCollator::Create(const PMString& languageName)
{
    if (languageName.IsEmpty()) return nullptr;
    InterfacePtr<ILanguageList> languages(QuerySessionPreferences<ILanguageList>());
    InterfacePtr<ILanguage> language(languages ? languages->QueryLanguageByName(languageName) : nullptr);
    if (!language) return nullptr;
    const icu::Locale locale(language->GetICULocaleName().GetUTF8String().c_str());
    if (locale.isBogus()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    // ICU warnings do not count as failures, so a collator that fell back to a more general locale
    // is still returned.
    if (U_FAILURE(status)) return nullptr;
    return collator;
}
