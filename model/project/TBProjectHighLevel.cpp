#include "TBProjectHighLevel.h"

#include "ITBDSVCache.h"
#include "ITBDSVUtils.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageURLCaching.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBRegExUtils.h"
#include "ITBUIDataProvider.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBProject.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "base/WideString.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBProjectHighLevel, kTBProjectHighLevelImpl)

namespace {

PMString HighLevelTranslated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

void AppendCount(PMString& report, uint32 count, const char* singular, const char* plural, bool& first)
{
    if (count == 0) return;
    if (!first) report.Append("\r");
    first = false;
    report.AppendNumber(static_cast<int32>(count));
    report.Append(" ");
    report.Append(HighLevelTranslated(count == 1 ? singular : plural));
}

// A provider's write failed: its code, and a message naming the data source.
ErrorCode WriteFailure(int32 code, ITBDataProvider* provider, PMString& error)
{
    PMString message("0x53500kTBUpdateDataSourceErrTextKey");
    message.Translate();
    TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall),
                           provider ? provider->GetSpecifier() : PMString());
    error = Untranslatable(message);
    return code;
}

}  // namespace

TBProjectHighLevel::TBProjectHighLevel(IPMUnknown* boss) : CPMUnknown<ITBProjectHighLevel>(boss) {}

ITBProject* TBProjectHighLevel::QueryParentProject()
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!project || !manager) return nullptr;
    return manager->QueryParentProject(project);
}

ErrorCode TBProjectHighLevel::DoCommandSynchronizeWithDataSource(PMString& error, ITBProject::eSynchronizeType type,
                                                                 bool16 showReport)
{
    try {
        InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
        InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
        if (!project || !utils) throw TBError(__FILE__, __LINE__);
        int16 fieldsChanged = 0;
        uint32 unchanged = 0, newCount = 0, updated = 0, deleted = 0;
        PMString text;
        const int32 result =
            project->DoSynchronize(fieldsChanged, unchanged, newCount, updated, deleted, text, type, 1);
        if (result != kSuccess) throw TBError(result, text, kTrue);
        if (showReport != 1) return kSuccess;
        const bool16 filtered = (newCount || updated || deleted) ? AnyPanelsAreFiltered() : kFalse;
        CAlert::InformationAlert(BuildSynchroniseReport(fieldsChanged, newCount, updated, deleted, filtered));
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

PMString TBProjectHighLevel::BuildSynchroniseReport(int16 fieldsChanged, uint32 newCount, uint32 updated,
                                                    uint32 deleted, bool16 panelsFiltered)
{
    // The key's capital K is the spelling the string tables have always used.
    PMString report = HighLevelTranslated("0x53500KTBSynchronizeCompleteTextKey");
    report.Append("\r\r");
    const bool none = newCount == 0 && updated == 0 && deleted == 0;
    if (none) {
        if (fieldsChanged != 1) report.Append(HighLevelTranslated("0x53500kTBNoUpdatesFoundTextKey"));
        return Untranslatable(report);
    }
    bool first = true;
    AppendCount(report, newCount, "0x53500kTBNewRecordTextKey", "0x53500kTBNewRecordsTextKey", first);
    AppendCount(report, updated, "0x53500kTBUpdatedRecordTextKey", "0x53500kTBUpdatedRecordsTextKey", first);
    AppendCount(report, deleted, "0x53500kTBDeletedRecordTextKey", "0x53500kTBDeletedRecordsTextKey", first);
    if (panelsFiltered) {
        report.Append("\r\r");
        report.Append(HighLevelTranslated("0x53500kTBSomePanelsAreFilteredTextKey"));
    }
    return Untranslatable(report);
}

bool16 TBProjectHighLevel::AnyPanelsAreFiltered() const
{
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) return kFalse;
    for (int32 i = 0; i < utils->CountDSVs(); ++i) {
        const UIDRef view = utils->GetNthDSV(i);
        InterfacePtr<ITBDSVUtils> viewUtils(view, IID_ITBDSVUTILS);
        if (!viewUtils) continue;
        if (viewUtils->IsFiltered()) return kTrue;
        // A locked or trimmed view hides every record outside its cache as well.
        InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
        if (cache && cache->GetState() == 1) return kTrue;
    }
    return kFalse;
}

ErrorCode TBProjectHighLevel::DoCommandPurgeDeleted(PMString& error, bool16& purged)
{
    purged = kFalse;
    try {
        InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
        InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
        auto* own = dynamic_cast<TBProject*>(project.get());
        if (!own || !utils) throw TBError(__FILE__, __LINE__);
        PMString text;
        const int32 result = own->PurgeDeleted(text);
        if (result != kSuccess) throw TBError(result, text, kTrue);
        purged = kTrue;
        utils->RedrawDSVs(64);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectHighLevel::DoCommandUpdateDataSource(bool16 allowProviderInterface, PMString& error)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!project || !utils || !provider || !records) return kFailure;
    InterfacePtr<ITBUIDataProvider> ui(this, IID_ITBUIDATAPROVIDER);

    const PMString providerName(provider->GetName());
    const bool asFile = IsShiftKeyPressed() && IsOptionAltKeyPressed() && !(providerName == PMString("File"));
    const bool asSpreadsheet = IsShiftKeyPressed() && IsCommandKeyPressed() && !(providerName == PMString("Excel"));
    if (asFile || asSpreadsheet) {
        const ErrorCode saved = SaveAsFileDataSource(asFile ? "File" : "Excel", error);
        if (saved != kSuccess) return saved;
    } else {
        // A write that failed must not be followed by a snapshot that pretends it worked.
        const int32 written = (allowProviderInterface == 1 && ui) ? ui->SaveRecordsWithUI(records)
                                                                  : provider->SaveRecords(records, ITBDataProvider::kSaveDefault);
        if (written != kSuccess) return WriteFailure(written, provider, error);
    }
    utils->RedrawDSVs(32);
    return project->Save(1, error, kFalse);
}

ErrorCode TBProjectHighLevel::SaveAsFileDataSource(const char* providerName, PMString& error)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ClassID providerClass = kInvalidClass;
    if (!manager || !manager->GetDataProviderClassID(PMString(providerName, PMString::kDontTranslateDuringCall),
                                                     providerClass))
        return WriteFailure(kFailure, nullptr, error);
    InterfacePtr<ITBDataProvider> target(static_cast<ITBDataProvider*>(CreateObject(providerClass, IID_ITBDATAPROVIDER)));
    if (!target) return WriteFailure(kFailure, nullptr, error);
    target->SetOption(WideString("format"), WideString("UTF-8"));
    InterfacePtr<ITBFieldDefinitionList> from(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBFieldDefinitionList> to(target, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!from || !to || !records) return WriteFailure(kFailure, target, error);
    to->Clone(from);
    InterfacePtr<ITBUIDataProvider> ui(target, IID_ITBUIDATAPROVIDER);
    const int32 written =
        ui ? ui->SaveRecordsWithUI(records) : target->SaveRecords(records, ITBDataProvider::kSaveDefault);
    return written == kSuccess ? kSuccess : WriteFailure(written, target, error);
}

ErrorCode TBProjectHighLevel::DoSave(int32 flags, PMString& error)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!project) return kFailure;
    return project->Save(flags, error, kFalse);
}

void TBProjectHighLevel::PostUpdateFieldDefinition(ITBFieldDefinition* definition, bool16 afterLoad)
{
    PostUpdateFieldDefinitions(definition ? K2Vector<ITBFieldDefinition*>{definition} : K2Vector<ITBFieldDefinition*>{},
                               afterLoad);
}

// No definitions stands for all of them.
void TBProjectHighLevel::PostUpdateFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions,
                                                    bool16 afterLoad)
{
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    // The panels' cells of the fields draw with the definitions' new commands.
    if (utils) {
        if (definitions.empty()) utils->UpdateTableController_DrawCommands(nullptr);
        for (ITBFieldDefinition* definition : definitions) utils->UpdateTableController_DrawCommands(definition);
    }
    InterfacePtr<ITBProject> parent(QueryParentProject());
    InterfacePtr<ITBProjectHighLevel> parentHighLevel(parent, IID_ITBPROJECTHIGHLEVEL);
    if (parentHighLevel) {
        parentHighLevel->PostUpdateFieldDefinitions(definitions, afterLoad);
        return;
    }
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!project) return;
    K2Vector<PMString> names;
    for (ITBFieldDefinition* definition : definitions)
        if (definition) names.push_back(definition->GetName());
    if (!names.empty()) {
        // Several definitions changed at once go through the project's queue of changed
        // options, so that the fields computed from them are built once.
        project->ClearUpdatedFieldsQueue();
        for (const PMString& name : names) project->AddFieldToUpdatedQueue(name);
        project->FlushUpdatedFieldOptionsQueue(kFalse, kFalse, 0);
        project->ClearUpdatedFieldsQueue();
    } else {
        project->RecreateFormattedContent(kFalse);
    }
    PMString text;
    if (project->Save(0x10D, text, kFalse) != kSuccess) CAlert::ErrorAlert(text);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!utils || !manager) return;
    manager->ProjectChange(project, ClassID{kTBFieldDefinitionsAdoptedMessage.Get()});
    // An update of the front document may check it for errors after the change.
    Utils<ILayoutUIUtils> layoutUI;
    InterfacePtr<IDocument> front(layoutUI ? layoutUI->QueryFrontDocument() : nullptr);
    Utils<ITBUtils> utilities;
    if (front && utilities) utilities->AutoCheckForErrorsIfNeeded(::GetUIDRef(front));
    utils->RedrawDSVs(afterLoad ? 8 : 32);
}

void TBProjectHighLevel::GetProjectNameList(K2Vector<PMString>& names)
{
    names.clear();
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (project) names.push_back(project->GetProjectName());
}

bool TBProjectHighLevel::GetDistinctFieldNameListSortProc(const PMString& a, const PMString& b)
{
    return a.Compare(kFalse, b) < 0;
}

int32 TBProjectHighLevel::GetDistinctFieldNameList(K2Vector<PMString>& names, bool16 sort, PMString&) const
{
    names.clear();
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return 1;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition) return 1;
        const PMString name = Untranslatable(definition->GetName());
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (sort == 1 && !names.empty()) std::sort(names.begin(), names.end(), GetDistinctFieldNameListSortProc);
    return 0;
}

void TBProjectHighLevel::GetFieldGroupNameList(K2Vector<PMString>& names, K2Vector<PMString>& matches, bool16 sort)
{
    names.clear();
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition) return;
        const PMString& group = definition->GetFieldGroupName();
        if (group.IsEmpty() || definition->GetFieldGroupMatch().IsEmpty()) continue;
        if (std::find(names.begin(), names.end(), group) != names.end()) continue;
        names.push_back(Untranslatable(group));
        matches.push_back(Untranslatable(definition->GetFieldGroupMatch()));
    }
    if (sort && !names.empty()) std::sort(names.begin(), names.end(), GetDistinctFieldNameListSortProc);
}

void TBProjectHighLevel::GetFieldsInGroup(const PMString& group, TBRefCountedList<ITBFieldDefinition>& fields,
                                          K2Vector<PMString>& parts)
{
    fields.EmptyList();
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition || !(definition->GetFieldGroupName() == group)) continue;
        fields.Append(definition);
        parts.push_back(GetMatchingPartOfFieldName(definition));
    }
}

PMString TBProjectHighLevel::GetMatchingPartOfFieldName(ITBFieldDefinition* definition)
{
    Utils<ITBRegExUtils> regex;
    if (!definition || !regex || !regex->Compile(definition->GetFieldGroupMatch())) return PMString();
    PMString name = Untranslatable(definition->GetName());
    if (!regex->Match(name)) return PMString();
    const int32 start = regex->GetMatchStart();
    const int32 end = regex->GetMatchEnd();
    if (start < 0 || end < start) return PMString();
    name.Remove(start, end - start);
    return name;
}

int32 TBProjectHighLevel::GetFieldGroupPairs(const PMString& first, const PMString& second,
                                             K2Vector<PMString>& firstNames, K2Vector<PMString>& secondNames)
{
    K2Vector<PMString> groups;
    K2Vector<PMString> matches;
    GetFieldGroupNameList(groups, matches, kTrue);
    const auto known = [&groups](const PMString& name) {
        return std::find(groups.begin(), groups.end(), name) != groups.end();
    };
    if (first == second || !known(first) || !known(second)) return 1;
    TBRefCountedList<ITBFieldDefinition> firstFields;
    TBRefCountedList<ITBFieldDefinition> secondFields;
    K2Vector<PMString> firstParts;
    K2Vector<PMString> secondParts;
    GetFieldsInGroup(first, firstFields, firstParts);
    GetFieldsInGroup(second, secondFields, secondParts);
    for (int32 i = 0; i < firstFields.Length(); ++i) {
        const PMString& a = firstFields.GetAt(static_cast<uint32>(i))->GetName();
        for (int32 j = 0; j < secondFields.Length(); ++j) {
            const PMString& b = secondFields.GetAt(static_cast<uint32>(j))->GetName();
            if (firstParts[static_cast<size_t>(i)].Compare(kFalse, secondParts[static_cast<size_t>(j)]) != 0) continue;
            if (std::find(firstNames.begin(), firstNames.end(), a) != firstNames.end()) continue;
            if (std::find(secondNames.begin(), secondNames.end(), b) != secondNames.end()) continue;
            firstNames.push_back(Untranslatable(a));
            secondNames.push_back(Untranslatable(b));
        }
    }
    return 0;
}

void TBProjectHighLevel::DownloadAllImages(bool16 option) const
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    Utils<ITBImageURLCaching> cache;
    if (!project || !cache) return;
    cache->BeginSession();
    cache->BuildListOfUniqueImageURLs(project);
    cache->DownloadImages(option);
    cache->EndSession(kTrue, kTrue);
}

bool16 TBProjectHighLevel::HasURLBasedImageContent() const
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return kFalse;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->HasImageURL()) return kTrue;
    }
    return kFalse;
}

ITBFieldDefinition* TBProjectHighLevel::FindFirstFieldWithName(const PMString& name) const
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    return list ? list->GetByName(name) : nullptr;
}

uint32 TBProjectHighLevel::GetMaximumTimeStamp() const
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    return records ? records->GetMaximumTimeStamp() : 0;
}
