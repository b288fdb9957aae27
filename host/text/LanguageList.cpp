// Languages: the session's small fixed list, each handed out as an ILanguage object made
// the first time the list is asked; documents' lists of their own persistent languages;
// and the command that adds a language to a document.

#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/TextIDs.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include "LocaleDataLibrary.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Quotes = std::array<textchar, 4>;

// The locale's typographer's quotes; English ones when ICU has none for it.
Quotes QuotesOf(const PMString& locale)
{
    // The order is single opening, single closing, double opening, double closing. The kinds array
    // below must keep that order, because results are stored by index and the two arrays stand in
    // for each other.
    Quotes quotes{u'\u2018', u'\u2019', u'\u201C', u'\u201D'};
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData* data = LocaleDataLibrary::Open(locale.GetUTF8String().c_str(), &status);
    if (U_FAILURE(status) || !data) return quotes;
    const ULocaleDataDelimiterType kinds[] = {ULOCDATA_ALT_QUOTATION_START, ULOCDATA_ALT_QUOTATION_END,
                                              ULOCDATA_QUOTATION_START, ULOCDATA_QUOTATION_END};
    Quotes found{};
    // All four marks must be found, or none is used: the first that fails ends the loop and the
    // English set is returned whole, so a locale never gets a mixture. A delimiter counts only
    // when it is exactly one UTF-16 unit long, since Quotes has room for no more.
    bool ok = true;
    for (size_t i = 0; i < found.size() && ok; ++i) {
        UChar delimiter[4] = {};
        ok = LocaleDataLibrary::Delimiter(data, kinds[i], delimiter, 4, &status) == 1 && U_SUCCESS(status);
        found[i] = delimiter[0];
    }
    // The loop ends through ok instead of returning, so the locale data is closed whether or not
    // the marks were found.
    LocaleDataLibrary::Close(data);
    return ok ? found : quotes;
}

// What a language is, for both kinds of language object.
struct LanguageData {
    PMString fName;
    PMString fLocale;
    Quotes fQuotes{};
};

// The read side shared by both kinds of language. Each derived class supplies its own Set, because
// only the persistent one has to call PreDirty before fData changes.
template <class Base>
class LanguageOf : public Base {
public:
    explicit LanguageOf(IPMUnknown* boss) : Base(boss) {}
    PMString GetICULocaleName() const override { return fData.fLocale; }
    PMString GetName() const override { return fData.fName; }
    Quotes GetQuotes() const override { return fData.fQuotes; }
    bool16 IsSameLanguage(const ILanguage* other) const override
    {
        // Quotes take no part in the comparison, so a session language and the document language
        // made from it compare as the same. A null other gives kFalse.
        return other && other->GetName() == fData.fName && other->GetICULocaleName() == fData.fLocale ? kTrue
                                                                                                      : kFalse;
    }

protected:
    LanguageData fData;
};

class Language : public LanguageOf<CPMUnknown<ILanguage>> {
public:
    using LanguageOf::LanguageOf;
    void Set(const LanguageData& data) { fData = data; }
};

// A document's language: persistent, so that the language attribute can name it by UID.
class DocLanguage : public LanguageOf<CPMUnknown<ILanguage>> {
public:
    using LanguageOf::LanguageOf;
    void Set(const LanguageData& data)
    {
        // Called while fData still holds its old value; keep it ahead of the assignment.
        PreDirty();
        fData = data;
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // One routine both reads and writes, so the order here is the stored layout: name, locale,
        // then the four quotes. Reordering it would misread documents already saved.
        fData.fName.ReadWrite(stream);
        fData.fLocale.ReadWrite(stream);
        for (textchar& quote : fData.fQuotes) {
            // The unit passes through a local int16: on writing it carries the quote out, on
            // reading XferInt16 replaces it and the cast back stores it. The mark 0x201C, for
            // instance, travels as 8220.
            int16 unit = static_cast<int16>(quote);
            stream->XferInt16(unit);
            quote = static_cast<textchar>(unit);
        }
    }
};

struct LanguageEntry {
    const char* fName;
    const char* fLocale;
};

// A language's position here is its index in the session's list. The order matters: index 0 is the
// starting default, and the earlier of two names sharing a prefix wins a search by that prefix.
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

// "English" alone names the first English language.
template <class NameAt>
int32 FindByName(int32 count, const PMString& name, const NameAt& nameAt)
{
    // Full names are tried over the whole list first, so an exact match further down beats a
    // prefix match nearer the top.
    for (int32 n = 0; n < count; ++n)
        if (nameAt(n).Compare(kFalse, name) == 0) return n;
    // Only the listed name is cut at its colon, never the one asked for. "English" matches entry
    // 0, since "English: USA" is cut to "English", while "English: Canada" matches nothing and
    // gives -1.
    for (int32 n = 0; n < count; ++n) {
        PMString own = nameAt(n);
        const auto colon = own.Units().find(u':');
        if (colon == std::u16string::npos) continue;
        own.Units().resize(colon);
        if (own.Compare(kFalse, name) == 0) return n;
    }
    return -1;
}

class LanguageList : public CPMUnknown<ILanguageList> {
public:
    explicit LanguageList(IPMUnknown* boss) : CPMUnknown<ILanguageList>(boss) {}

    int32 CountLanguages() const override { return static_cast<int32>(kLanguages.size()); }

    ILanguage* QueryNthLanguage(int32 n) const override
    {
        // This check also serves QueryLanguageByName, which passes on the -1 of a failed search
        // and so returns null.
        if (n < 0 || n >= CountLanguages()) return nullptr;
        MakeLanguages();
        ILanguage* language = fLanguages[static_cast<size_t>(n)].get();
        // The list keeps its own reference, so the caller gets an extra one to release.
        if (language) language->AddRef();
        return language;
    }

    PMString GetNthLanguageName(int32 n) const override
    {
        return n >= 0 && n < CountLanguages() ? PMString(kLanguages[static_cast<size_t>(n)].fName) : PMString();
    }

    ILanguage* QueryLanguageByName(const PMString& name) const override
    {
        return QueryNthLanguage(FindByName(CountLanguages(), name, [this](int32 n) { return GetNthLanguageName(n); }));
    }

    // Session languages have no UID to give; only a document's list can answer this.
    UID FindLanguageUID(const PMString&) const override { return kInvalidUID; }

    // The language text takes when it names none: the first of the list until the user
    // chooses another.
    int32 fDefault = 0;

private:
    void MakeLanguages() const
    {
        // An empty vector means not made yet. The loop below fills it in one go, so later calls
        // return here and the ICU lookups are not repeated.
        if (!fLanguages.empty()) return;
        for (const LanguageEntry& entry : kLanguages) {
            InterfacePtr<ILanguage> language(static_cast<ILanguage*>(CreateObject(kLanguageBoss, IID_ILANGUAGE)));
            if (auto* own = dynamic_cast<Language*>(language.get()))
                own->Set({PMString(entry.fName), PMString(entry.fLocale), QuotesOf(PMString(entry.fLocale))});
            // Pushed even when creation gave null, so that indexes keep matching kLanguages.
            fLanguages.push_back(std::move(language));
        }
    }

    mutable std::vector<InterfacePtr<ILanguage>> fLanguages;
};

// Keeps only UIDs; names and objects are fetched from the database at each request, so a search by
// name opens the languages it passes.
class DocLanguageList : public CPMUnknown<ILanguageList> {
public:
    explicit DocLanguageList(IPMUnknown* boss) : CPMUnknown<ILanguageList>(boss) {}

    int32 CountLanguages() const override { return static_cast<int32>(fLanguages.size()); }
    ILanguage* QueryNthLanguage(int32 n) const override
    {
        if (n < 0 || n >= CountLanguages()) return nullptr;
        InterfacePtr<ILanguage> language(::GetDataBase(this), fLanguages[static_cast<size_t>(n)], IID_ILANGUAGE);
        return language.forget();
    }
    PMString GetNthLanguageName(int32 n) const override
    {
        InterfacePtr<ILanguage> language(QueryNthLanguage(n));
        return language ? language->GetName() : PMString();
    }
    ILanguage* QueryLanguageByName(const PMString& name) const override
    {
        return QueryNthLanguage(FindByName(CountLanguages(), name, [this](int32 n) { return GetNthLanguageName(n); }));
    }
    UID FindLanguageUID(const PMString& name) const override
    {
        // The prefix rule holds here too: with "English: UK" in the document, "English" finds its
        // UID.
        const int32 n = FindByName(CountLanguages(), name, [this](int32 i) { return GetNthLanguageName(i); });
        return n >= 0 ? fLanguages[static_cast<size_t>(n)] : kInvalidUID;
    }

    void Add(UID language)
    {
        PreDirty();
        fLanguages.push_back(language);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = CountLanguages();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            // The count comes from the stream, so it is checked before it sizes the vector. A
            // negative one becomes zero, and the loop below then fills each slot.
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fLanguages.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& uid : fLanguages) stream->XferReference(uid);
    }

private:
    std::vector<UID> fLanguages;
};

// Item list: the document's workspace; the language to add is set by LanguageUtils.
class AddLanguageCmd : public Command {
public:
    explicit AddLanguageCmd(IPMUnknown* boss) : Command(boss) {}
    LanguageData fLanguage;

protected:
    PMString CreateName() override { return PMString("Add Language", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList* items = GetItemList();
        IDataBase* db = items && items->Length() == 1 ? items->GetDataBase() : nullptr;
        InterfacePtr<ILanguageList> list(db, items ? items->GetRef(0).GetUID() : kInvalidUID, IID_ILANGUAGELIST);
        auto* own = dynamic_cast<DocLanguageList*>(list.get());
        // These refusals come before NewUID, so nothing has been created when the list is absent,
        // the name is empty or FindLanguageUID already finds it.
        if (!own || fLanguage.fName.IsEmpty() || own->FindLanguageUID(fLanguage.fName).IsValid())
            return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UID uid = db->NewUID(kDocLanguageBoss);
        InterfacePtr<ILanguage> language(db, uid, IID_ILANGUAGE);
        auto* made = dynamic_cast<DocLanguage*>(language.get());
        if (!made) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        made->Set(fLanguage);
        own->Add(uid);
        // The item list now names the new language instead of the workspace, which is how a caller
        // learns its UID.
        SetItemList(UIDList(UIDRef(db, uid)));
    }
};

UIDRef LanguageListWorkspace(IDataBase* db)
{
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return document ? document->GetDocWorkSpace() : UIDRef::gNull;
}

}  // namespace

namespace LanguageUtils {

ILanguageList* QueryApplicationLanguageList()
{
    return QuerySessionPreferences<ILanguageList>();
}

ILanguageList* QueryDocumentLanguageList(IDataBase* db)
{
    const UIDRef workspace = LanguageListWorkspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<ILanguageList> list(workspace, IID_ILANGUAGELIST);
    return list.forget();
}

ILanguage* QueryDefaultLanguage()
{
    InterfacePtr<ILanguageList> languages(QueryApplicationLanguageList());
    auto* own = dynamic_cast<LanguageList*>(languages.get());
    // With a list of another class there is no stored default to read, so its first language is
    // used.
    return languages ? languages->QueryNthLanguage(own ? own->fDefault : 0) : nullptr;
}

bool16 SetDefaultLanguage(const PMString& name)
{
    InterfacePtr<ILanguageList> languages(QueryApplicationLanguageList());
    auto* own = dynamic_cast<LanguageList*>(languages.get());
    // Names resolve as in every other search: "Dutch" sets 7 and "English" sets 0. An unknown name
    // returns kFalse and leaves the default as it was.
    const int32 n = own ? FindByName(own->CountLanguages(), name, [own](int32 i) { return own->GetNthLanguageName(i); })
                        : -1;
    if (n < 0) return kFalse;
    own->fDefault = n;
    return kTrue;
}

ICommand* CreateAddLanguageCmd(IDataBase* db, const ILanguage* language)
{
    const UIDRef workspace = LanguageListWorkspace(db);
    if (!workspace.GetDataBase() || !language) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddLanguageCmdBoss));
    auto* own = dynamic_cast<AddLanguageCmd*>(command.get());
    if (!own) return nullptr;
    // The values are copied, so the command does not need the language object to stay alive until
    // it runs. They follow the field order of LanguageData; name and locale share a type, so
    // swapping them would still compile.
    own->fLanguage = {language->GetName(), language->GetICULocaleName(), language->GetQuotes()};
    command->SetItemList(UIDList(workspace));
    return command.forget();
}

}  // namespace LanguageUtils

// The two classes with a ReadWrite are registered as persistent, the others are not.
REGISTER_HOST_IMPLEMENTATION(Language, kLanguageImpl)
REGISTER_HOST_IMPLEMENTATION(LanguageList, kLanguageListImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DocLanguage, kDocLanguageImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DocLanguageList, kDocLanguageListImpl)
REGISTER_HOST_IMPLEMENTATION(AddLanguageCmd, kAddLanguageCmdImpl)
