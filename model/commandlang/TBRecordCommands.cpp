/*
 * Answers the commands that read the record being evaluated, look up other records or data
 * sources, or report on the environment. A handler takes its parameters from the call and hands
 * back one text through SetResult; returning without that leaves the command unanswered, and a
 * missing field is mostly raised as a TBError. RequireField is the usual way to a field and also
 * covers the run that collects dependencies. The plain cross references share CrossReference and
 * the grouped ones GroupOf, and both note the fields they depend on while they search.
 */
#include "TBRecordCommands.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"

#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBUserDataProviderData.h"
#include "TBError.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include "ITBDebugUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBRegExUtils.h"
#include "TBDataGrid.h"
#include "TBGroupCommands.h"

#include "TBStringUtils.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

namespace {

// HandleIMAGE serves two commands and tells them apart by this number, which is also its slot in
// the table.
constexpr int32 kGetImageCommand = 156;

// The field of the record being evaluated; the field-not-found error when it has none.
// While dependencies are collected the name is all that counts: a data source without
// records yet has no field to read, and the command answers the empty text (nil here).
ITBField* RequireField(const TBCommandCall& call, const PMString& name)
{
    // A nil return means that the answer has already been set, so callers just return.
    ITBField* field = call.fParser.GetFieldByName(call.fParser.GetProject(), call.fRecord, name);
    if (field) return field;
    if (call.fParser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return nullptr;
    }
    throw TBError(kTBFieldNotFoundErr, name);
}

void HandleFIELDSTR(const TBCommandCall& call)
{
    const PMString& name = call.Param(0);
    if (name.IsEmpty()) {
        call.SetResult(PMString());
        return;
    }
    // This name stands for the record's unique identifier and must be caught before RequireField,
    // which would look for a field so called. Without a record the answer is empty.
    if (name == PMString("{{KEY}}")) {
        call.SetResult(call.fRecord ? call.fRecord->GetUniqueIdentifier() : PMString());
        return;
    }
    if (ITBField* field = RequireField(call, name)) call.SetResult(field->GetFormattedContent());
}

void HandleFIELDVAL(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) {
        call.SetResult(PMString());
        return;
    }
    // Other types answer their formatted content as FIELDSTR does; a numeric field answers its
    // real value, written out anew instead of taken from the formatted text.
    if (definition->GetType() != ITBFieldDefinition::kNumeric) {
        call.SetResult(field->GetFormattedContent());
        return;
    }
    PMString value;
    value.AppendNumber(field->GetContentAsReal(), -1, kFalse, kTrue);
    value.SetTranslatable(kFalse);
    call.SetResult(value);
}

void HandleDOESFIELDEXIST(const TBCommandCall& call)
{
    const PMString& name = call.Param(0);
    if (name.IsEmpty()) {
        call.SetResult(kTBFalse);
        return;
    }
    // A place-holder looked up here must not mark the field being computed as one.
    TBEmbeddedCommandParser& parser = call.fParser;
    const int16 mark = parser.GetPlaceHolderMark();
    // RequireField is not used, because a missing field is an ordinary answer here and no error. A
    // place-holder counts as missing.
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, name);
    call.SetResult(field && !field->IsPlaceHolder() ? kTBTrue : kTBFalse);
    parser.SetPlaceHolderMark(mark);
}

// IMAGE counts its images from 0, GETIMAGE from 1; an index outside the list names none.
void HandleIMAGE(const TBCommandCall& call)
{
    const int32 number = static_cast<int32>(call.Param(0).GetAsNumber());
    // GETIMAGE 1 and IMAGE 0 both lead to images[0]. GETIMAGE 0 becomes -1, which the range check
    // below turns into the empty name.
    const int32 index = call.fCommand == kGetImageCommand ? number - 1 : number;
    // The list comes from the field the parser is working on, not from one named in a parameter.
    ITBField* field = RequireField(call, call.fParser.GetFieldName());
    if (!field) return;
    PMString selected;
    const TBStringUtils::StringList images = TBStringUtils::GetImageList(field->GetFormattedContent(), selected);
    PMString name;
    if (index >= 0 && index < static_cast<int32>(images.size())) name = images[static_cast<size_t>(index)];
    name.SetTranslatable(kFalse);
    if (call.fCommand != kGetImageCommand) {
        Utils<ITBDebugUtils> debug;
        if (debug && debug->IsLogging())
            debug->SuperLog(ITBDebugUtils::kLogNormal, "TBEmbeddedCommandParser::HandleIMAGE returning '%s'\r\n",
                            name.IsEmpty() ? "kNullString" : name.GetPlatformString().c_str());
    }
    call.SetResult(name);
}

void HandleDSSTATUS(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    // The record's status decides first. Only for an updated record is the field itself asked, so
    // a field the synchronisation left alone reads "unchanged" there, while every field of an
    // inserted record reads "inserted".
    switch (call.fRecord->GetSynchroniseStatus()) {
        case ITBRecord::kInserted:
            call.SetResult(PMString("inserted"));
            return;
        case ITBRecord::kDeleted:
            call.SetResult(PMString("deleted"));
            return;
        case ITBRecord::kUpdated:
            call.SetResult(PMString(field->UpdatedBySync() ? "updated" : "unchanged"));
            return;
        default:
            call.SetResult(PMString("unchanged"));
    }
}

void HandleGETFIELDPLACESTATE(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    // This test comes first, so "error" below means a field that is placed but whose document
    // state is anything other than kDocStatePlaced.
    if (!field->IsPlaced()) {
        call.SetResult(PMString("unplaced"));
        return;
    }
    call.SetResult(PMString(field->GetDocState() == ITBField::kDocStatePlaced ? "ok" : "error"));
}

void HandleGETFIELDPLACECOUNT(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    PMString count;
    count.AppendNumber(field->GetPlacedCount());
    call.SetResult(count);
}

void HandleFIELDNAME(const TBCommandCall& call)
{
    call.SetResult(call.fParser.GetFieldName());
}

void HandleGETPARAMETERVALUE(const TBCommandCall& call)
{
    PMString value;
    ITBProject* project = call.fParser.GetProject();
    InterfacePtr<ITBUserDataProviderData> parameters(project, IID_ITBUSERDATAPROVIDERDATA);
    // An unknown parameter answers the empty text, not an error, and clearing drops whatever the
    // failed lookup may have left in `value`.
    if (!parameters || !parameters->GetParameterValueByName(call.Param(0), value)) value.clear();
    call.SetResult(value);
}

void HandleDOESDATASOURCEEXIST(const TBCommandCall& call)
{
    const PMString& name = call.Param(0);
    if (name.IsEmpty()) {
        call.SetResult(kTBFalse);
        return;
    }
    // Asked of the workspace, without loading: loading a large data source to answer, and
    // again for every record when its load fails, is not what the question needs.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    call.SetResult(manager && manager->ProjectExists(name) ? kTBTrue : kTBFalse);
}

void HandleENV(const TBCommandCall& call)
{
    PMString key = call.Param(0);
    // Keys match in any case. The three data source keys also need a project; without one they run
    // on to the last branch and raise the same error as an unknown key.
    key.ToLower();
    const std::u16string& k = key.Units();
    ITBProject* project = call.fParser.GetProject();
    PMString value;
    if (k == u"date") {
        std::time_t now = std::time(nullptr);
        // The optional second parameter shifts the date by whole days of 86400 seconds, so -1
        // gives yesterday. The date is taken in UTC, not local time.
        if (call.Count() > 1) now += static_cast<std::time_t>(call.Param(1).GetAsNumber()) * 86400;
        std::tm utc{};
        gmtime_r(&now, &utc);
        value.AppendNumber(utc.tm_mday);
        value.Append("/");
        // tm_mon counts from 0 and tm_year from 1900, so 0 is written as 1 and 99 as 1999. The
        // parts get no leading zeros.
        value.AppendNumber(utc.tm_mon + 1);
        value.Append("/");
        value.AppendNumber(utc.tm_year + 1900);
    } else if (k == u"version") {
        value = PMString("17.0.0");
    } else if (k == u"buildno") {
        value = PMString("20211027(24841)");
    } else if (k == u"platform") {
        value = PMString("Macintosh");
    } else if (k == u"datasourcename" && project) {
        value = project->GetProjectName();
    } else if (k == u"datasourcespecifier" && project) {
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        if (provider) value = provider->GetSpecifier();
    } else if (k == u"datasourcelastsynctime" && project) {
        value = project->GetLastSynchroniseTimeAsString();
    } else if (k == u"workspacefolder") {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (preferences) value = preferences->GetProjectHome();
    } else if (k == u"username" || k == u"osversion" || k == u"decimalpt" || k == u"thousandssep" ||
               k == u"applicationname" || k == u"applicationversion") {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<ISessionEnvironment> environment(session, IID_ISESSIONENVIRONMENT);
        // Without the environment these keys stay unanswered, unlike the workspace folder, which
        // answers the empty text when its preferences are missing.
        if (!environment) return;
        if (k == u"username") {
            value = environment->GetUserName();
        } else if (k == u"osversion") {
            int32 major = 0;
            int32 minor = 0;
            environment->GetOSVersion(major, minor);
            // Two ints of up to 11 characters, the point and the closing null need 24 bytes at
            // most.
            char text[32];
            std::snprintf(text, sizeof text, "%d.%d", static_cast<int>(major), static_cast<int>(minor));
            value = PMString(text);
        } else if (k == u"decimalpt") {
            value = environment->GetDecimalSeparator();
        } else if (k == u"thousandssep") {
            value = environment->GetThousandsSeparator();
        } else if (k == u"applicationversion") {
            value = environment->GetApplicationVersion();
        } else {
            const int32 features = environment->GetLocaleFeatureSet();
            if (features == ISessionEnvironment::kDesktopFeatureSet) {
                value = PMString("InDesign");
            } else if (features == ISessionEnvironment::kEditorFeatureSet) {
                value = PMString("InCopy");
            } else if (features == ISessionEnvironment::kServerFeatureSet) {
                value = PMString("InDesign Server");
            } else {
                // No product to name: the command stays pending.
                return;
            }
        }
    } else {
        throw TBError(kTBFieldNotFoundErr, call.Param(0));
    }
    value.SetTranslatable(kFalse);
    call.SetResult(value);
}

void HandleFINDFIELDCONTAINING(const TBCommandCall& call)
{
    Utils<ITBRegExUtils> regex;
    // A pattern that does not compile is treated like a missing record: the answer is empty and no
    // error is raised.
    if (!call.fParser.GetProject() || !call.fRecord || !regex || !regex->Compile(call.Param(0))) {
        call.SetResult(PMString());
        return;
    }
    // Fields are tried in the record's order and the first match wins. The pattern compiled above
    // stays in the utility object, so nothing may compile another one before the loop ends.
    for (ITBField* field : *call.fRecord) {
        if (!field || !regex->Match(field->GetFormattedContent())) continue;
        const ITBFieldDefinition* definition = field->GetFieldDefinition();
        call.SetResult(definition ? definition->GetName() : PMString());
        return;
    }
    call.SetResult(PMString());
}

// ---- Cross references ----------------------------------------------------------------------

const PMString& KeyContent(ITBRecord* record, int32 index, const PMString& keyField)
{
    // A record without the key field ends the whole cross reference with an error; it is not
    // passed over.
    ITBField* field = record->GetFieldByIndex(static_cast<int16>(index));
    if (!field) throw TBError(kTBFieldNotFoundErr, keyField);
    return field->GetFormattedContent();
}

enum class KeyMatch { kEqual, kContains, kEndsWith, kStartsWith };

bool KeyMatches(KeyMatch mode, const PMString& key, const PMString& wanted)
{
    const std::u16string& k = key.Units();
    const std::u16string& w = wanted.Units();
    switch (mode) {
        case KeyMatch::kEqual:
            return k == w;
        case KeyMatch::kContains:
            return k.find(w) != std::u16string::npos;
        case KeyMatch::kEndsWith:
            // The length test must come first, because the subtraction would wrap round for a key
            // shorter than the wanted text. An empty wanted text matches every key in all modes
            // but kEqual.
            return k.size() >= w.size() && k.compare(k.size() - w.size(), w.size(), w) == 0;
        case KeyMatch::kStartsWith:
            return k.size() >= w.size() && k.compare(0, w.size(), w) == 0;
    }
    return false;
}

// The return field's content of the records whose key field matches `value`: the first only
// when `list` is nil.
void CrossReference(const TBCommandCall& call, const PMString& keyField, const PMString& value,
                    const PMString& returnField, const PMString& dataSource, TBStringUtils::StringList* list,
                    PMString* first)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    ITBProject* own = parser.GetProject();
    ITBProject* source = own;
    // Naming the parser's own project counts as naming none, so such a call keeps the dependency
    // tracking, the wider patterns and the sorted lookup that other sources do not get.
    const bool other = !dataSource.IsEmpty() && !(own && own->GetProjectName() == dataSource);
    if (other) {
        source = parser.CacheDataSource(dataSource);
        // Another data source that cannot be had ends the search without a match, whereas a
        // missing own project raises an error.
        if (!source) return;
    }
    if (!source) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBRecordList> records(source, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(source, IID_ITBFIELDDEFINITIONLIST);
    if (!records) {
        if (other) return;
        throw TBError(__FILE__, __LINE__);
    }
    if (!definitions) return;
    const int32 keyIndex = definitions->GetIndexByName(keyField);
    if (keyIndex < 0) throw TBError(kTBFieldNotFoundErr, keyField);
    // Only fields of the own project are noted; a key field of another data source is not one of
    // its fields.
    if (!other) parser.AddFieldToDependencyList(keyField);

    const std::u16string& v = value.Units();
    KeyMatch mode = KeyMatch::kEqual;
    PMString wanted = value;
    const bool starts = !v.empty() && v.front() == u'%';
    const bool ends = !v.empty() && v.back() == u'%';
    // In another data source only the form "%ab%" is a pattern; "ab%" and "%ab" are compared as
    // they stand, percent sign included.
    if (other) {
        if (v.size() >= 3 && starts && ends) {
            mode = KeyMatch::kContains;
            wanted = PMString(v.substr(1, v.size() - 2));
        }
    } else if (v.size() >= 2 && (starts || ends)) {
        // On the own project "%ab%" means contains, "%ab" ends with and "ab%" starts with. A
        // single "%" is too short to be a pattern and is compared literally.
        if (starts && ends && v.size() > 2) {
            mode = KeyMatch::kContains;
            wanted = PMString(v.substr(1, v.size() - 2));
        } else if (starts) {
            mode = KeyMatch::kEndsWith;
            // "%%" arrives here because nothing stands between its signs. It becomes "ends with
            // the empty text", which every key does.
            wanted = PMString(v == u"%%" ? std::u16string() : v.substr(1));
        } else {
            mode = KeyMatch::kStartsWith;
            wanted = PMString(v.substr(0, v.size() - 1));
        }
    }

    // Takes the return field of one matching record and tells the loops whether to go on. With a
    // list every match is collected; with `first` the search stops after one.
    auto take = [&](ITBRecord* record) {
        // On the own project the field is fetched through the parser, as RequireField does; the
        // parser's lookup is not used for records of another source.
        ITBField* field = other ? record->GetFieldByName(returnField)
                                : parser.GetFieldByName(own, record, returnField);
        if (!field) throw TBError(kTBFieldNotFoundErr, returnField);
        if (list) list->push_back(field->GetFormattedContent());
        if (first) *first = field->GetFormattedContent();
        return list != nullptr;  // go on only when every match is wanted
    };

    if (!other && mode == KeyMatch::kEqual && records->Length() > 0) {
        // A plain value on the own project: the records sorted by the key once per parser, then
        // halving instead of scanning for every record that asks.
        TBRecordListCache::GroupList groups;
        InterfacePtr<ITBRecordList> sorted(
            parser.GetRecordListCache().QueryGroupedRecordListFromCache(kTBQuickSortGroupPath, keyField, groups));
        if (sorted) {
            // The halving works only if this order agrees with the one the cached list was sorted
            // by: empty keys first, then by code units. Whoever changes one must change the other.
            const auto less = [&](ITBRecord* record, const PMString& wantedKey) {
                const PMString& key = KeyContent(record, keyIndex, keyField);
                if (key.IsEmpty() != wantedKey.IsEmpty()) return key.IsEmpty();
                return key.Units() < wantedKey.Units();
            };
            // Equal keys stand side by side. With the keys "", "a", "b", "b" and "b" wanted, the
            // search lands on index 2 and the loop runs to the end; an absent key fails the test
            // at once.
            for (ITBRecord* const* at = std::lower_bound(sorted->begin(), sorted->end(), wanted, less);
                 at != sorted->end() && KeyContent(*at, keyIndex, keyField).Units() == wanted.Units(); ++at)
                if (!take(*at)) return;
            return;
        }
    }
    // Patterns, other data sources and an own project for which no sorted list came back are
    // scanned record by record, in list order.
    for (ITBRecord* record : *records)
        if (KeyMatches(mode, KeyContent(record, keyIndex, keyField), wanted) && !take(record)) return;
}

void HandleXREFFIELD(const TBCommandCall& call)
{
    PMString result;
    // `result` stays empty when nothing matches, so the command answers the empty text in that
    // case.
    CrossReference(call, call.Param(0), call.Param(1), call.Param(2), call.Param(3), nullptr, &result);
    call.SetResult(result);
}

PMString SeparatorOr(const TBCommandCall& call, int32 index)
{
    // The count tells a separator left out from one given as empty: the first becomes a comma, the
    // second stays empty.
    return call.Count() > index ? call.Param(index) : PMString(",");
}

void HandleXREFFIELDLIST(const TBCommandCall& call)
{
    TBStringUtils::StringList matches;
    // The data source is the seventh parameter here, behind the three separators, and not the
    // fourth as in XREFFIELD.
    CrossReference(call, call.Param(0), call.Param(1), call.Param(2), call.Param(6), &matches, nullptr);
    call.SetResult(
        TBGroupCommands::CreateSeparatedList(matches, SeparatorOr(call, 3), SeparatorOr(call, 4), SeparatorOr(call, 5)));
}

// The group of the record being evaluated, found through the grouped list of the texts.
const TBRecordListGroup* GroupOf(const TBCommandCall& call, ITBRecordList*& records, int32& searchIndex,
                                 int32& returnIndex)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    TBRecordListCache& cache = parser.GetRecordListCache();
    // Noted before the first return or throw, so the dependencies are complete even when the
    // project has no records or a field is missing.
    cache.AddGroupFieldsToDependencyList(call.Param(0));
    cache.AddSortFieldsToDependencyList(call.Param(1));
    parser.AddFieldToDependencyList(call.Param(2));
    parser.AddFieldToDependencyList(call.Param(4));
    ITBProject* project = parser.GetProject();
    InterfacePtr<ITBRecordList> all(project, IID_ITBRECORDLIST);
    if (!all) throw TBError(__FILE__, __LINE__);
    // `records` is still nil on this way out, which lets a caller tell an empty project from a
    // record for which no group was found.
    if (all->Length() == 0) return nullptr;
    ITBRecord* first = all->GetAt(0);
    // The indices are read from the first record and then used on every record of the group, so
    // all records must keep their fields in the same order.
    searchIndex = first->GetFieldIndexByName(call.Param(2));
    if (searchIndex < 0) throw TBError(kTBFieldNotFoundErr, call.Param(2));
    returnIndex = first->GetFieldIndexByName(call.Param(4));
    if (returnIndex < 0) throw TBError(kTBFieldNotFoundErr, call.Param(4));
    records = all.get();
    return cache.FindGroupOfRecordFromCache(call.Param(0), call.Param(1), call.fRecord);
}

PMString ContentAt(ITBRecord* record, int32 index)
{
    ITBField* field = record->GetFieldByIndex(static_cast<int16>(index));
    return field ? field->GetFormattedContent() : PMString();
}

void HandleGROUPXREFFIELD(const TBCommandCall& call)
{
    ITBRecordList* records = nullptr;
    int32 searchIndex = -1;
    int32 returnIndex = -1;
    const TBRecordListGroup* group = GroupOf(call, records, searchIndex, returnIndex);
    // Without a group the command stays unanswered; the default in the sixth parameter is meant
    // for a group without a usable match.
    if (!group) return;
    for (ITBRecord* const* at = group->fBegin; at != group->fEnd; ++at) {
        ITBField* search = (*at)->GetFieldByIndex(static_cast<int16>(searchIndex));
        if (!search || !search->GetFormattedContent().IsEqual(call.Param(3), true)) continue;
        const PMString content = ContentAt(*at, returnIndex);
        // A match whose return field is empty does not end the search. If two records match with
        // "" and "x", the answer is "x".
        if (content.IsEmpty()) continue;
        call.SetResult(content);
        return;
    }
    call.SetResult(call.Param(5));
}

void HandleGROUPXREFFIELDLIST(const TBCommandCall& call)
{
    // The pattern lets the call end after three parameters, but the value and the return
    // field are the fourth and fifth.
    if (call.Count() < 5) throw TBError(kTBCmdTooFewParametersErr, call.Name());
    // GroupOf would raise an error for a field the records lack, so this run only notes the
    // dependencies and leaves the command unanswered. The four calls mirror those at the start of
    // GroupOf and must be kept in step with them.
    if (call.fParser.IsCollectingDependencies()) {
        TBRecordListCache& cache = call.fParser.GetRecordListCache();
        cache.AddGroupFieldsToDependencyList(call.Param(0));
        cache.AddSortFieldsToDependencyList(call.Param(1));
        call.fParser.AddFieldToDependencyList(call.Param(2));
        call.fParser.AddFieldToDependencyList(call.Param(4));
        return;
    }
    ITBRecordList* records = nullptr;
    int32 searchIndex = -1;
    int32 returnIndex = -1;
    const TBRecordListGroup* group = GroupOf(call, records, searchIndex, returnIndex);
    // An empty project leaves the command unanswered, while a missing group goes on and answers
    // the list made of no matches.
    if (!records) return;
    TBStringUtils::StringList matches;
    if (group) {
        for (ITBRecord* const* at = group->fBegin; at != group->fEnd; ++at) {
            ITBField* search = (*at)->GetFieldByIndex(static_cast<int16>(searchIndex));
            if (!search || search->GetFormattedContent().Compare(kTrue, call.Param(3)) != 0) continue;
            const PMString content = ContentAt(*at, returnIndex);
            // Empty contents are left out, so they do not show up as gaps between separators.
            if (!content.IsEmpty()) matches.push_back(content);
        }
    }
    call.SetResult(
        TBGroupCommands::CreateSeparatedList(matches, SeparatorOr(call, 5), SeparatorOr(call, 6), SeparatorOr(call, 7)));
}

void HandleLOOKUP(const TBCommandCall& call)
{
    const TBStringUtils::StringList returnFields = TBStringUtils::GetItems(call.Param(2), PMString(","));
    TBEmbeddedCommandParser& parser = call.fParser;
    ITBProject* project =
        call.Count() < 4 || call.Param(3).IsEmpty() ? parser.GetProject() : parser.CacheDataSource(call.Param(3));
    if (!project) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) throw TBError(__FILE__, __LINE__);
    // Checked against the definitions first, so a wrong search field is reported even when there
    // are no records to search.
    if (definitions->GetIndexByName(call.Param(1)) < 0) throw TBError(kTBFieldNotFoundErr, call.Param(1));
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    TBDataGrid grid;
    int32 row = 0;
    if (records) {
        for (ITBRecord* record : *records) {
            ITBField* search = record->GetFieldByName(call.Param(1));
            if (!search) throw TBError(kTBFieldNotFoundErr, call.Param(1));
            if (!(search->GetFormattedContent() == call.Param(0))) continue;
            for (size_t column = 0; column < returnFields.size(); ++column) {
                ITBField* field = record->GetFieldByName(returnFields[column]);
                if (!field) throw TBError(kTBFieldNotFoundErr, returnFields[column]);
                // Each match fills a row and each return field a column, so two fields and three
                // matches make a grid two wide and three high.
                grid.Cell(static_cast<int32>(column), row) = field->GetFormattedContent();
            }
            ++row;
        }
    }
    HTMLWriter writer;
    PMString html;
    // Without a match the grid is still empty and is serialized all the same; no error is raised.
    grid.Serialize(html, &writer);
    call.SetResult(html);
}

void HandleRESOLVEGROUPING(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    ITBProject* own = parser.GetProject();
    ITBProject* source = own && own->GetProjectName().Compare(kFalse, call.Param(1)) == 0
                             ? own
                             : parser.CacheDataSource(call.Param(1));
    InterfacePtr<ITBFieldDefinitionList> definitions(source, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(source, IID_ITBRECORDLIST);
    // A data source that cannot be had, or that lacks definitions or records, answers the empty
    // text; only missing fields raise errors.
    if (!source || !definitions || !records) {
        call.SetResult(PMString());
        return;
    }
    const int32 idIndex = definitions->GetIndexByName(call.Param(3));
    if (idIndex < 0) throw TBError(kTBFieldNotFoundErr, call.Param(3));
    PMString path;
    PMString id = call.Param(0);
    // Parent ids come from the data: a chain that leads back to an id already seen is cut
    // there instead of being followed for ever.
    std::set<std::u16string> seen;
    // Each round climbs one level: it finds the first record with this id, puts its name in front
    // of the path and goes on with its parent id.
    while (seen.insert(id.Units()).second) {
        ITBRecord* found = nullptr;
        for (ITBRecord* record : *records) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(idIndex));
            if (field && field->GetFormattedContent() == id) {
                found = record;
                break;
            }
        }
        // The usual end of the chain: the topmost record's parent id belongs to no record.
        if (!found) break;
        ITBField* name = found->GetFieldByName(call.Param(2));
        if (!name) throw TBError(kTBFieldNotFoundErr, call.Param(2));
        ITBField* parent = found->GetFieldByName(call.Param(4));
        if (!parent) throw TBError(kTBFieldNotFoundErr, call.Param(4));
        // The separator goes in before the name, as both are put at the front. Climbing from C
        // through B to A gives "C>>", "B>>C>>" and then "A>>B>>C>>".
        path.Insert(PMString(">>"), 0);
        path.Insert(name->GetFormattedContent(), 0);
        id = parent->GetFormattedContent();
    }
    // Removes the ">>" left at the end, so the example becomes "A>>B>>C". The test spares a path
    // that is empty because the first id was not found.
    if (path.CharCount() > 1) path.Truncate(2);
    call.SetResult(path);
}

}  // namespace

// Each index is a command number and the highest is 161, so the table must reach at least that
// far.
void TBRecordCommands::Register(TBCommandHandler* table)
{
    table[4] = &HandleFIELDSTR;
    table[5] = &HandleFIELDVAL;
    table[90] = &HandleDSSTATUS;
    table[101] = &HandleFIELDNAME;
    table[139] = &HandleDOESFIELDEXIST;
    table[112] = &HandleIMAGE;
    table[kGetImageCommand] = &HandleIMAGE;
    table[150] = &HandleGETFIELDPLACESTATE;
    table[151] = &HandleGETFIELDPLACECOUNT;
    table[161] = &HandleGETPARAMETERVALUE;
    table[54] = &HandleXREFFIELD;
    table[55] = &HandleGROUPXREFFIELD;
    table[100] = &HandleENV;
    table[128] = &HandleFINDFIELDCONTAINING;
    table[129] = &HandleRESOLVEGROUPING;
    table[131] = &HandleLOOKUP;
    table[147] = &HandleXREFFIELDLIST;
    table[152] = &HandleGROUPXREFFIELDLIST;
    table[158] = &HandleDOESDATASOURCEEXIST;
}
