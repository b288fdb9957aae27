/*
 * Holds the user's parameters and switches for a data source and moves them to and from XML.
 * Parameters stand for placeholders such as "{{city:Rome}}": GetParametersFromString finds them in
 * a text, AdoptTheseParameters takes over a new list without losing values already set, and
 * PopulateWithParameters puts the values in place of the placeholders. Lookups by name go through
 * GetParameterByName, which ignores case, while comparing or adopting whole lists uses the == of
 * PMString. Two getters also consult the workspace preferences, and one of them lets a preference
 * override the stored switch.
 */
#include "TBUserDataProviderData.h"

#include "ITBPreferenceManager.h"
#include "ITBXMLClassMapper.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <algorithm>

namespace {

// A placeholder yields at most this many parameters from one text.
constexpr size_t kMaxParametersPerText = 4;

// The false argument turns off case sensitivity, so "City" and "city" count as one name.
bool SameName(const PMString& a, const PMString& b)
{
    return a.IsEqual(b, false);
}

// The text of `text` before the first ":" and the text between it and the next ":".
void SplitAtColons(const PMString& text, PMString& first, PMString& second)
{
    // For "a:b:c" the colon is at 1, so first is "a", rest is "b:c" and second is "b"; whatever
    // follows the second colon is dropped. A text without a colon goes to first as a whole and
    // leaves second empty.
    const int32 colon = text.IndexOfString(":");
    if (colon < 0) {
        first = text;
        second.clear();
        return;
    }
    first = text.Substring(0, colon);
    PMString rest = text.Substring(colon + 1, text.CharCount() - colon - 1);
    const int32 next = rest.IndexOfString(":");
    second = next < 0 ? rest : rest.Substring(0, next);
}

// Every occurrence of `what`, left to right, without looking into inserted text again.
void ReplaceAll(PMString& text, const PMString& what, const PMString& with)
{
    if (what.IsEmpty()) return;
    int32 from = 0;
    for (;;) {
        const int32 at = text.IndexOfString(what, from);
        if (at < 0) return;
        text.Remove(at, what.CharCount());
        text.Insert(with, at);
        // Going on behind the inserted text ends the loop even when the value contains the
        // placeholder itself; searching from the same place would find it again forever.
        from = at + with.CharCount();
    }
}

}  // namespace

TBUserDataProviderData::TBUserDataProviderData(IPMUnknown* boss) : CPMUnknown<ITBUserDataProviderData>(boss) {}

void TBUserDataProviderData::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    // The timestamp is not part of what is read or written here.
    if (!mapper || !mapper->GetNode()) return;
    const PMString kParameters = Untranslatable("parameters");
    const PMString kParameter = Untranslatable("parameter");
    const PMString kName = Untranslatable("name");
    const PMString kValue = Untranslatable("value");
    const PMString kOriginal = Untranslatable("original_value");
    if (mapper->IsWriting()) {
        // An empty list writes no "parameters" node at all.
        if (!fParameters.empty()) {
            TBRefCountedPtr<ITBXMLClassMapper> list(mapper->GetChildNodeMapper(kParameters, kFalse), kFalse);
            for (Parameter& parameter : fParameters) {
                TBRefCountedPtr<ITBXMLClassMapper> item(list->CreateChildNodeMapper(kParameter), kFalse);
                item->ReadWriteAttribute(kName, parameter.fName, kFalse);
                item->ReadWriteAttribute(kValue, parameter.fValue, kFalse);
                item->ReadWriteAttribute(kOriginal, parameter.fOriginalValue, kFalse);
            }
        }
    } else if (mapper->IsReading()) {
        // The XML replaces the list instead of adding to it, so reading twice does not double the
        // parameters.
        fParameters.clear();
        TBRefCountedList<ITBXMLClassMapper> items;
        mapper->ReadCollectionOf(items, kParameters, kParameter, kFalse, 0, 2147483647);
        for (int32 i = 0; i < items.Length(); ++i) {
            Parameter parameter;
            ITBXMLClassMapper* item = items.GetAt(static_cast<uint32>(i));
            item->ReadWriteAttribute(kName, parameter.fName, kFalse);
            item->ReadWriteAttribute(kValue, parameter.fValue, kFalse);
            item->ReadWriteAttribute(kOriginal, parameter.fOriginalValue, kFalse);
            fParameters.push_back(parameter);
        }
    } else {
        // A mapper that neither writes nor reads leaves every setting alone.
        return;
    }

    // Reading leaves a switch the file does not mention as it was.
    const bool writing = mapper->IsWriting();
    // Writing creates each node on the path, reading only looks it up. A null parent gives a null
    // child, so a chain of nodes can be built without a test at each level and is tested once at
    // its end.
    auto child = [writing](ITBXMLClassMapper* parent, const char* name) {
        if (!parent) return TBRefCountedPtr<ITBXMLClassMapper>(nullptr, kFalse);
        return TBRefCountedPtr<ITBXMLClassMapper>(writing ? parent->CreateChildNodeMapper(Untranslatable(name))
                                                          : parent->GetChildNodeMapper(Untranslatable(name), kFalse),
                                                  kFalse);
    };
    auto rules = child(mapper, "formattingrules");
    auto update = child(rules.get(), "update");
    auto onUpdate = child(update.get(), "onupdatedocument");
    // When reading, a gap anywhere on the path formattingrules/update/onupdatedocument ends in a
    // null mapper here, and the switch keeps its value.
    if (onUpdate) onUpdate->ReadWriteAttribute(kValue, fFormattingRulesOnUpdate, kFalse);
    auto images = child(mapper, "images");
    // Without this node the four switches below keep their current values.
    if (!images) return;
    images->ReadWriteAttribute(Untranslatable("alwaysdownloadlatest"), fAlwaysDownloadLatest, kFalse);
    images->ReadWriteAttribute(Untranslatable("deleteonsynchronize"), fDeleteOnSynchronize, kFalse);
    images->ReadWriteAttribute(Untranslatable("preventdownload"), fPreventDownload, kFalse);
    images->ReadWriteAttribute(Untranslatable("updatetablesstructurefortabularfields"), fUpdateTablesStructure,
                               kFalse);
}

void TBUserDataProviderData::CopyParametersFrom(const ITBUserDataProviderData* other)
{
    // A null source leaves the current parameters in place; it does not clear them.
    if (other) SetParameters(other->GetParameters());
}

void TBUserDataProviderData::GetParameter(int32 index, Parameter& parameter) const
{
    // An index out of range leaves the caller's parameter untouched, so the caller must check the
    // count if it needs to tell the cases apart.
    if (index >= 0 && index < GetParameterCount()) parameter = fParameters[static_cast<size_t>(index)];
}

void TBUserDataProviderData::SetParameter(int32 index, const Parameter& parameter)
{
    if (index >= 0 && index < GetParameterCount()) fParameters[static_cast<size_t>(index)] = parameter;
}

const ITBUserDataProviderData::Parameter* TBUserDataProviderData::GetParameterByName(const PMString& name) const
{
    // With duplicate names the first one wins. The pointer leads into fParameters and is good only
    // until the list is next changed.
    for (const Parameter& parameter : fParameters)
        if (SameName(parameter.fName, name)) return &parameter;
    return nullptr;
}

bool16 TBUserDataProviderData::CompareParameterNames(const ParameterList& parameters) const
{
    // Only names count here, not values or order: lists with "a", "b" and "b", "a" compare as
    // equal.
    if (parameters.size() != fParameters.size()) return kFalse;
    for (const Parameter& own : fParameters)
        if (std::none_of(parameters.begin(), parameters.end(),
                         [&own](const Parameter& other) { return other.fName == own.fName; }))
            return kFalse;
    return kTrue;
}

void TBUserDataProviderData::AdoptTheseParameters(const ParameterList& parameters)
{
    // Names, order and original values come from the new list, and parameters it lacks are
    // dropped. With own a=5, b=6 and new a=1, c=2 the result is a=5, c=2. Working on a copy keeps
    // the own values readable until the last line.
    ParameterList adopted(parameters);
    for (Parameter& parameter : adopted) {
        const auto kept = std::find_if(fParameters.begin(), fParameters.end(),
                                       [&parameter](const Parameter& own) { return own.fName == parameter.fName; });
        if (kept != fParameters.end()) parameter.fValue = kept->fValue;
    }
    fParameters = adopted;
}

void TBUserDataProviderData::CopyParameterValues(ParameterList& parameters) const
{
    // Works the other way round from AdoptTheseParameters: the own values go into the caller's
    // list, and entries without an own parameter of that name keep theirs.
    for (Parameter& parameter : parameters)
        if (const Parameter* own = GetParameterByName(parameter.fName)) parameter.fValue = own->fValue;
}

bool16 TBUserDataProviderData::SetParameterValueByName(const PMString& name, const PMString& value)
{
    // The cast only lifts the const that the shared lookup adds; the list itself is not const in
    // this method.
    auto* found = const_cast<Parameter*>(GetParameterByName(name));
    if (!found) return kFalse;
    found->fValue = value;
    return kTrue;
}

bool16 TBUserDataProviderData::GetParameterValueByName(const PMString& name, PMString& value) const
{
    const Parameter* found = GetParameterByName(name);
    // An unknown name leaves value as the caller passed it.
    if (!found) return kFalse;
    value = found->fValue;
    return kTrue;
}

void TBUserDataProviderData::GetParametersFromString(const PMString& text, ParameterList& parameters) const
{
    parameters.clear();
    int32 from = 0;
    // The limit counts repeated placeholders too, as one text is not checked for duplicates here.
    // A fifth placeholder is not returned.
    while (parameters.size() < kMaxParametersPerText) {
        const int32 open = text.IndexOfString("{{", from);
        if (open < 0) return;
        from = open + 2;
        const int32 close = text.IndexOfString("}}", from);
        // The search has already moved past this "{{", so the loop still advances and ends when no
        // further one is found.
        if (close < 0) continue;
        const PMString inner = text.Substring(from, close - from);
        // The next search starts at the "}}" itself, which cannot be taken for an opening "{{".
        from = close;
        if (inner.IsEmpty()) continue;
        PMString name, fallback;
        SplitAtColons(inner, name, fallback);
        Parameter parameter;
        // "{{city:Rome}}" gives the name "city" with "Rome" as both value and original value. When
        // nothing stands before the colon, the whole inner text becomes the name, so a parameter
        // never ends up without one.
        parameter.fName = name.IsEmpty() ? inner : name;
        parameter.fValue = fallback;
        parameter.fOriginalValue = fallback;
        parameters.push_back(parameter);
    }
}

void TBUserDataProviderData::GetParametersFromStrings(const K2Vector<PMString>& texts, ParameterList& parameters) const
{
    parameters.clear();
    for (const PMString& text : texts) {
        ParameterList found;
        GetParametersFromString(text, found);
        for (const Parameter& parameter : found) {
            bool known = false;
            // The first text that uses a name decides its default; later ones that differ only in
            // case or default are skipped.
            for (const Parameter& have : parameters) known = known || SameName(have.fName, parameter.fName);
            if (!known) parameters.push_back(parameter);
        }
    }
}

bool16 TBUserDataProviderData::PopulateWithParameters(PMString& text) const
{
    ParameterList placeholders;
    // The text is parsed again because the exact placeholder depends on the default written in it,
    // not on the one stored with the parameter.
    GetParametersFromString(text, placeholders);
    for (const Parameter& parameter : fParameters) {
        PMString placeholder("{{");
        placeholder.Append(parameter.fName);
        for (const Parameter& found : placeholders) {
            // With the value "Paris" for "city" and the text "{{city:Rome}}", the default is added
            // to the search text, which becomes "{{city:Rome}}" and is replaced by "Paris".
            // Without a default the search text stays "{{city}}".
            if (found.fName == parameter.fName && !found.fOriginalValue.IsEmpty()) {
                placeholder.Append(":");
                placeholder.Append(found.fOriginalValue);
                break;
            }
        }
        placeholder.Append("}}");
        ReplaceAll(text, placeholder, parameter.fValue);
    }
    // The result says whether there are parameters at all, not whether the text was changed.
    return fParameters.empty() ? kFalse : kTrue;
}

bool16 TBUserDataProviderData::GetUpdateTablesStructureForTabularFields() const
{
    ISession* session = GetExecutionContextSession();
    // Without a session the workspace is null, the preferences are too, and the stored switch
    // decides.
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferenceManager> preferences(workspace, IID_ITBPREFERENCEMANAGER);
    PMString value;
    if (preferences && preferences->GetKeyValue(Untranslatable("UpdateTabularFieldStructure"), value,
                                                Untranslatable("Tabrova"))) {
        // The preference wins over the project: a stored kFalse still gives kTrue under "always".
        // Any other value falls through to the stored switch.
        if (value == "always") return kTrue;
        if (value == "never") return kFalse;
    }
    return fUpdateTablesStructure;
}

bool16 TBUserDataProviderData::GetReportFormat(PMString& format) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferenceManager> preferences(workspace, IID_ITBPREFERENCEMANAGER);
    PMString value;
    // On failure format is left as the caller passed it.
    if (!preferences || !preferences->GetKeyValue(Untranslatable("ReportFormat"), value, Untranslatable("Tabrova")))
        return kFalse;
    format = value;
    return kTrue;
}

REGISTER_IMPLEMENTATION(TBUserDataProviderData, kTBUserDataProviderDataImpl)

bool16 TBUserDataProviderData::ExtractQueryElement(PMString& query, const PMString& text) const
{
    // Cleared before text is read, so the two arguments must be different objects.
    query = PMString();
    // The search runs on UTF-8 bytes. The brackets are ASCII, which never occurs inside a longer
    // character, so the cut cannot split one.
    const std::string utf8 = text.GetUTF8String();
    const size_t open = utf8.find("[[");
    if (open == std::string::npos) return kFalse;
    const size_t close = utf8.find("]]", open + 2);
    // "x[[ab]]" has open at 1 and close at 5, which yields the two bytes from 3, "ab". An empty
    // "[[]]" counts as no query, and only the first "[[" is considered.
    if (close == std::string::npos || close == open + 2) return kFalse;
    query = PMString(utf8.substr(open + 2, close - open - 2).c_str(), PMString::kDontTranslateDuringCall);
    return kTrue;
}
