// Questions a project answers about itself without changing anything: where its folders lie,
// what its records hold, which views and provider it has, what its tabular caches keep; and
// the provider's event log, which the project forwards.

#include "TBProject.h"

#include "ITBCommandLanguage.h"
#include "ITBDataProvider.h"
#include "ITBDSVUtils.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBRecord.h"
#include "TBError.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <ctime>
#include <memory>

namespace {

// Shared by the four folder getters below, which differ only in the selector they pass. The path
// stays empty when the session has no project manager, and no error is raised, so callers must be
// ready for an empty string.
PMString FolderOf(const PMString& projectName, ITBProjectManager::eFolderSelector selector)
{
    PMString path;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) manager->GetPathToFolder(projectName, selector, &path, nullptr);
    return path;
}

// The characters of one content of every field, over the records until the first gap.
int64 CountCharacters(const IPMUnknown* project, bool formatted)
{
    InterfacePtr<const ITBRecordList> records(project, IID_ITBRECORDLIST);
    // A project without a record list counts as 0, the same answer as one whose records are all
    // empty.
    if (!records) return 0;
    int64 count = 0;
    for (const ITBRecord* record : *records) {
        if (!record) break;
        // The sum is 64-bit, so many long records do not overflow it; the flag picks which content
        // is measured for both public counters.
        count += TBRecord::ContentUnitsOf(record, formatted);
    }
    return count;
}

}  // namespace

PMString TBProject::GetImageFolderLocation() const
{
    return FolderOf(fName, ITBProjectManager::eImagesFolder);
}

PMString TBProject::GetAssetFolderLocation() const
{
    return FolderOf(fName, ITBProjectManager::eAssetsFolder);
}

PMString TBProject::GetDataFolderLocation() const
{
    return FolderOf(fName, ITBProjectManager::eDataFolder);
}

PMString TBProject::GetLocalDataFolderLocation() const
{
    return FolderOf(fName, ITBProjectManager::eLocalDataFolder);
}

PMString TBProject::GetProjectNamePart() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Without a manager the answer is an empty string, not the full project name.
    return manager ? manager->GetProjectNamePart(fName) : PMString();
}

// Only the first record is asked, so the number says nothing about later records of another
// length. A missing or empty list gives 0.
int32 TBProject::GetFirstRecordNumberOfFields() const
{
    InterfacePtr<const ITBRecordList> records(this, IID_ITBRECORDLIST);
    const ITBRecord* first = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
    return first ? first->GetNumberOfFields() : 0;
}

int64 TBProject::GetUnformattedContentCount() const
{
    return CountCharacters(this, false);
}

int64 TBProject::GetFormattedContentCount() const
{
    return CountCharacters(this, true);
}

// Names are appended to what the caller already holds; clear the vector first for a fresh list. A
// project without the utilities interface throws.
void TBProject::GetDSVNames(K2Vector<PMString>& names) const
{
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) throw TBError(__FILE__, __LINE__);
    for (int32 i = 0; i < utils->CountDSVs(); ++i) {
        InterfacePtr<ITBDSVUtils> view(utils->GetNthDSV(i), IID_ITBDSVUTILS);
        // A view lacking this interface is skipped, so a name's position in the vector need not be
        // its view's index.
        if (view) names.push_back(view->GetName());
    }
}

void TBProject::GetProviderName(PMString& name) const
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) throw TBError(__FILE__, __LINE__);
    // Cleared only once the provider is found: when the call throws, the caller's string is
    // untouched.
    name.clear();
    provider->GetDisplayName(name);
}

// Despite the name, the result is not an ordered field list: it receives only the fields reported
// in circular dependencies. The reordering works on a local list that is dropped on return.
void TBProject::GetFieldsBasedOnDependencies(K2Vector<PMString>& names) const
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBCommandLanguage> language;
    // Unlike the getters above, a missing interface is no error here: the names stay as they were,
    // which looks the same as finding no cycle.
    if (!list || !language) return;
    TBRefCountedList<ITBFieldDefinition> copy;
    for (int32 i = 0; i < list->Length(); ++i) copy.Append(list->GetByIndex(static_cast<uint32>(i)));
    // A collecting parser: it learns what the texts read without running them.
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(
        language->NewParser(const_cast<TBProject*>(this), PMString(), 1));
    ITBFieldDefinitionList::ErrorList errors;
    list->ReorderFieldsBasedOnDependencies(copy, &errors, parser.get());
    // Names are not made unique: a field reported by two errors is added twice.
    for (const ITBFieldDefinitionList::TBCircularDependencyError& error : errors)
        if (error.fFieldDefinition) names.push_back(error.fFieldDefinition->GetName());
}

int32 TBProject::GetTabularDataPersistedCache(std::vector<std::pair<PMString, PMString>>& pairs) const
{
    return fPersistedTabularData.ListEntries(pairs);
}

int32 TBProject::GetTabularDataTransientCache(std::vector<std::pair<PMString, PMString>>& pairs) const
{
    return fTransientTabularData.ListEntries(pairs);
}

ErrorCode TBProject::SetLoggingStatement(const PMString& statement)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    // A project without a provider answers with a failure code instead of throwing, as
    // GetProviderName does.
    return provider ? provider->SetLoggingStatement(statement) : kFailure;
}

PMString TBProject::GetLoggingStatement() const
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    // An empty string can mean either no provider or an empty statement.
    return provider ? provider->GetLoggingStatement() : PMString();
}

bool16 TBProject::IsLogging() const
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    return provider && provider->IsLogging() ? kTrue : kFalse;
}

// Whether logging is on is not asked here; the event goes to the provider unchanged, and its code
// is returned.
ErrorCode TBProject::LogEvent(eEventType type, const PMString& text, ITBProductGroupWrapper* wrapper) const
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    return provider ? provider->LogEvent(type, text, wrapper) : kFailure;
}

// Replaces the string with four numbers, each preceded by a dash: year, month, day and second of
// the day. The time is UTC, so the local time zone has no effect.
void TBProject::GetTimeStampSuffix(PMString& suffix)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    suffix.clear();
    suffix.SetTranslatable(kFalse);
    // The C library counts years from 1900 and months from 0, hence the additions. At 01:02:03 the
    // last part is 3600 + 120 + 3 = 3723.
    for (const int32 part : {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                             utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec}) {
        suffix.Append("-");
        suffix.AppendNumber(part);
    }
}
