#pragma once
// A list of languages: the session's (on the session workspace: every language the
// application knows) or a document's (on its workspace: the languages its text may carry,
// each an object of the document that the language attribute names by UID). A document's
// list grows by the add-language command.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ICommand;
class IDataBase;
class ILanguage;

class ILanguageList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILANGUAGELIST;

    virtual int32 CountLanguages() const = 0;
    // One reference for the caller; nil out of range.
    virtual ILanguage* QueryNthLanguage(int32 n) const = 0;
    virtual PMString GetNthLanguageName(int32 n) const = 0;
    // The language of that name (letter case ignored), one reference for the caller; nil
    // when the list has none of that name.
    virtual ILanguage* QueryLanguageByName(const PMString& name) const = 0;
    // A document's language of that name (letter case ignored); kInvalidUID when there is
    // none, and always in the session's list, whose languages belong to no document.
    virtual UID FindLanguageUID(const PMString& name) const = 0;
};

namespace LanguageUtils {
// The session's list (one reference), or nil.
ILanguageList* QueryApplicationLanguageList();
// The document's list (one reference), or nil.
ILanguageList* QueryDocumentLanguageList(IDataBase* db);
// The language the application uses when text names none (one reference), or nil.
ILanguage* QueryDefaultLanguage();
// The user's choice of that language (a name of the session's list); false, and the
// default as it was, for a name the list lacks.
bool16 SetDefaultLanguage(const PMString& name);
// Adds a copy of `language` to the document's list (one reference for the caller); after
// processing the item list holds the new language. A name the list holds fails.
ICommand* CreateAddLanguageCmd(IDataBase* db, const ILanguage* language);
}  // namespace LanguageUtils
