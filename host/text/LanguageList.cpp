// The session's languages: a small fixed list of names with their ICU locales, each
// handed out as an ILanguage object made the first time the list is asked.

#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/LanguageIDs.h"
#include "text/TextIDs.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <array>
#include <vector>

namespace {

class Language : public CPMUnknown<ILanguage> {
public:
    explicit Language(IPMUnknown* boss) : CPMUnknown<ILanguage>(boss) {}
    PMString GetICULocaleName() const override { return fLocale; }
    void SetICULocaleName(const PMString& locale) { fLocale = locale; }

private:
    PMString fLocale;
};

struct LanguageEntry {
    const char* fName;
    const char* fLocale;
};

constexpr std::array<LanguageEntry, 9> kLanguages{{
    {"English: USA", "en_US"},
    {"English: UK", "en_GB"},
    {"German", "de_DE"},
    {"French", "fr_FR"},
    {"Swedish", "sv_SE"},
    {"Spanish", "es_ES"},
    {"Italian", "it_IT"},
    {"Dutch", "nl_NL"},
    {"Danish", "da_DK"},
}};

class LanguageList : public CPMUnknown<ILanguageList> {
public:
    explicit LanguageList(IPMUnknown* boss) : CPMUnknown<ILanguageList>(boss) {}

    int32 CountLanguages() const override { return static_cast<int32>(kLanguages.size()); }

    ILanguage* QueryNthLanguage(int32 n) const override
    {
        if (n < 0 || n >= CountLanguages()) return nullptr;
        MakeLanguages();
        ILanguage* language = fLanguages[static_cast<size_t>(n)].get();
        if (language) language->AddRef();
        return language;
    }

    PMString GetNthLanguageName(int32 n) const override
    {
        return n >= 0 && n < CountLanguages() ? PMString(kLanguages[static_cast<size_t>(n)].fName) : PMString();
    }

    // "English" alone names the first English language.
    ILanguage* QueryLanguageByName(const PMString& name) const override
    {
        for (int32 n = 0; n < CountLanguages(); ++n) {
            const PMString own(kLanguages[static_cast<size_t>(n)].fName);
            if (own.Compare(kFalse, name) == 0) return QueryNthLanguage(n);
        }
        for (int32 n = 0; n < CountLanguages(); ++n) {
            PMString own(kLanguages[static_cast<size_t>(n)].fName);
            const auto colon = own.Units().find(u':');
            if (colon == std::u16string::npos) continue;
            own.Units().resize(colon);
            if (own.Compare(kFalse, name) == 0) return QueryNthLanguage(n);
        }
        return nullptr;
    }

private:
    void MakeLanguages() const
    {
        if (!fLanguages.empty()) return;
        for (const LanguageEntry& entry : kLanguages) {
            InterfacePtr<ILanguage> language(static_cast<ILanguage*>(CreateObject(kLanguageBoss, IID_ILANGUAGE)));
            if (auto* own = dynamic_cast<Language*>(language.get())) own->SetICULocaleName(PMString(entry.fLocale));
            fLanguages.push_back(std::move(language));
        }
    }

    mutable std::vector<InterfacePtr<ILanguage>> fLanguages;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(Language, kLanguageImpl)
REGISTER_HOST_IMPLEMENTATION(LanguageList, kLanguageListImpl)
