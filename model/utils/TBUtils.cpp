#include "TBUtils.h"

#include "ITBComputedFieldImage.h"
#include "ITBDocumentFieldUtils.h"
#include "ITBField.h"
#include "ITBFieldCommands.h"
#include "ITBGraphicFrameUtils.h"
#include "ITBGraphicUtils.h"
#include "ITBHTMLTextParsing.h"
#include "ITBLUARuns.h"
#include "ITBLUAScriptLoader.h"
#include "ITBPreferences.h"
#include "ITBTagProcessorRuns.h"
#include "ITBTextMarkers.h"
#include "ITBTextStyler.h"
#include "TBComputedContent.h"
#include "TBDeletedRecordItems.h"
#include "TBDocumentUpdate.h"
#include "TBEncryption.h"
#include "TBError.h"
#include "TBID.h"
#include "TBMasterOverrides.h"
#include "TBNonPersistentDSV.h"
#include "TBPageItemGeometry.h"
#include "TBPageItemIteration.h"
#include "TBPageTaggedContent.h"
#include "TBPictureImport.h"
#include "TBScripts.h"
#include "TBSnippetExport.h"
#include "TBStylesAndFiles.h"
#include "TBTextConversions.h"
#include "TBTextServices.h"

#include "base/IDFile.h"
#include "base/RangeData.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "text/ITextModel.h"

namespace {

// Operations whose family is not part of the plug-in yet fail loudly: a caller must
// never take a made-up answer for a real one.
[[noreturn]] void NotAvailable(const char* operation)
{
    PMString message("ITBUtils::");
    message.Append(operation);
    message.Append(" is not available yet.");
    throw TBError(kTBUnexpectedErr, message, kTrue);
}

// A family whose work lies in a later subsystem, on the utility boss. Its absence is a
// broken installation: it fails as an internal error instead of answering for the family.
template <class Family>
Utils<Family> Service()
{
    Utils<Family> family;
    if (!family) throw TBError(__FILE__, __LINE__);
    return family;
}

}  // namespace

TBUtils::TBUtils(IPMUnknown* boss) : CPMUnknown<ITBUtils>(boss) {}

bool16 TBUtils::WantUndoSupport() const
{
    ISession* session = GetExecutionContextSession();
    if (!session) return kFalse;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return kFalse;
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences) return kFalse;
    return preferences->GetPaginationUndoSupport() ? kTrue : kFalse;
}

void TBUtils::DiscardCommandHistory(const UIDRef& document) const
{
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<ICommandHistory> history(session, IID_ICOMMANDHISTORY);
    if (!history) return;
    history->DiscardHistory(document);
}

bool16 TBUtils::GetAspectRatio(IDFile& file, PMReal& ratio) const
{
    return Service<ITBGraphicFrameUtils>()->GetAspectRatio(file, ratio);
}

ErrorCode TBUtils::DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const
{
    return Service<ITBTagProcessorRuns>()->DoTagProcessor(items, processor, cleanUpTags);
}

void TBUtils::DoTagProcessor(IDocument* document, TBTagProcessor* processor) const
{
    Service<ITBTagProcessorRuns>()->DoTagProcessor(document, processor);
}

void TBUtils::DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const
{
    Service<ITBTagProcessorRuns>()->DoTagProcessor(story, range, processor);
}

ErrorCode TBUtils::DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const
{
    return Service<ITBTagProcessorRuns>()->DoTagProcessorTableTarget(target, processor);
}

ITBDSV* TBUtils::QueryNonPersistentDSV_Versions(const UIDRef& item, ITBProject* project, TBError& error,
                                                ITBRecordSetsPersistData* recordSets) const
{
    return TBNonPersistentDSV::QueryNonPersistentDSV_Versions(item, project, error, recordSets);
}

void TBUtils::GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                       StringList& examples, int16 kind) const
{
    Service<ITBFieldCommands>()->GetAvailableFunctionList(names, descriptions, parameters, examples, kind);
}

void TBUtils::ConvertFromUI(PMString& text) const
{
    TBTextConversions::ConvertFromUI(text);
}

void TBUtils::ConvertToUI(PMString& text) const
{
    TBTextConversions::ConvertToUI(text);
}

ErrorCode TBUtils::ExportPageItemsToFile(const UIDList& items, const INXOptions& options) const
{
    return TBSnippetExport::ExportPageItemsToFile(items, options);
}

PMPoint TBUtils::ExportPageItemsToFile(const IDFile& file, const UIDList& items, const INXOptions& options) const
{
    return TBSnippetExport::ExportPageItemsToFile(file, items, options);
}

int32 TBUtils::ExportGroups(const UIDList& items) const
{
    return TBSnippetExport::ExportGroups(items);
}

UID TBUtils::FindStyleByName(IStyleGroupManager* manager, const PMString& name) const
{
    return TBStylesAndFiles::FindStyleByName(manager, name);
}

bool16 TBUtils::ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                              int16 showProgress) const
{
    return TBPictureImport::ImportPicture(frame, project, record, field, showProgress);
}

bool16 TBUtils::OverrideItems(const UIDRef& page, UIDList masterItems, UIDList& overrides) const
{
    return TBMasterOverrides::OverrideItems(page, masterItems, overrides);
}

bool16 TBUtils::OverrideItem(const UIDRef& page, const UIDRef& masterItem, UIDRef& override) const
{
    return TBMasterOverrides::OverrideItem(page, masterItem, override);
}

void TBUtils::GetTextModels(const UIDList& frames, UIDList& stories) const
{
    TBPageItemIteration::GetTextModels(frames, stories);
}

ITBDSV* TBUtils::QueryNonPersistentDSV(const UIDRef& item, TBError& error,
                                       ITBRecordSetsPersistData* recordSets) const
{
    return TBNonPersistentDSV::QueryNonPersistentDSV(item, error, recordSets);
}

ITBDSV* TBUtils::QueryNonPersistentDSV2(ITBProject* project, TBError& error) const
{
    return TBNonPersistentDSV::QueryNonPersistentDSV2(project, error);
}

WideString TBUtils::GetBlackBoxDataSource(const UIDRef& item) const
{
    return TBNonPersistentDSV::GetBlackBoxDataSource(item);
}

void TBUtils::ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& commands,
                              PMString& result) const
{
    Service<ITBFieldCommands>()->ProcessCommands(project, record, commands, result);
}

TBScriptEventResult TBUtils::RunScript(const IDFile& script,
                                       const K2Vector<TBScriptArg, K2Allocator<TBScriptArg>>* arguments,
                                       int16 showErrorAlert, int16 invokeDebugger) const
{
    return TBScripts::RunScript(script, arguments, showErrorAlert, invokeDebugger);
}

void TBUtils::ReapplyFitting(const UIDRef& frame) const
{
    Service<ITBDocumentFieldUtils>()->ReapplyFitting(frame);
}

void TBUtils::OpenFileInBrowser(const PMString& path) const
{
    TBStylesAndFiles::OpenFileInBrowser(path);
}

void TBUtils::OpenFileInBrowser(const IDFile& file) const
{
    TBStylesAndFiles::OpenFileInBrowser(file);
}

void TBUtils::EncodeEntities(PMString& text) const
{
    // A styler of its own: the service's styler may be in the middle of an insertion.
    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    if (styler) styler->EncodeEntities(text);
}

bool16 TBUtils::IsEncypted(unsigned char* bytes, int length, int& markerLength) const
{
    return TBEncryption::IsEncypted(bytes, length, markerLength);
}

bool16 TBUtils::Encrypt(unsigned char* bytes, int length, PMString* key) const
{
    return TBEncryption::Encrypt(bytes, length, key);
}

bool16 TBUtils::Decrypt(unsigned char* bytes, int length, PMString* key) const
{
    return TBEncryption::Decrypt(bytes, length, key);
}

bool16 TBUtils::GetIsFileEncypted(const IDFile& file, int16& encrypted) const
{
    return TBEncryption::GetIsFileEncypted(file, encrypted);
}

bool16 TBUtils::EncyptedFile(const IDFile& file) const
{
    return TBEncryption::EncyptedFile(file);
}

bool16 TBUtils::DecryptFile(const IDFile& file) const
{
    return TBEncryption::DecryptFile(file);
}

bool16 TBUtils::GetEncryptionKey(PMString& text, PMString& key) const
{
    return TBEncryption::GetEncryptionKey(text, key);
}

bool16 TBUtils::CalculateEntireBounds(const UIDList& items, PMRect& bounds, K2Vector<PMRect>* rects) const
{
    return TBPageItemGeometry::CalculateEntireBounds(items, bounds, rects);
}

bool16 TBUtils::GetRectsForCollisionDetection(const UIDList& items, K2Vector<PMRect>* rects) const
{
    return TBPageItemGeometry::GetRectsForCollisionDetection(items, rects);
}

void TBUtils::CleanUpHTML(PMString& text) const
{
    Service<ITBHTMLTextParsing>()->CleanUpHTML(text);
}

bool16 TBUtils::ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                                                  const PMString& fieldName, const PMString& text, PMString& result,
                                                  PMString* error, PMString& row) const
{
    return Service<ITBFieldCommands>()->ParseAndExecuteRecordOnlyCommands(range, project, record, fieldName, text,
                                                                          result, error, row);
}

bool16 TBUtils::ParseForTABLE(const WideString& html, int& columns, int& rows) const
{
    return Service<ITBHTMLTextParsing>()->ParseForTABLE(html, columns, rows);
}

std::string TBUtils::SHA1Encode(std::string& data, int16 hex) const
{
    return TBTextServices::SHA1Encode(data, hex);
}

std::string TBUtils::SHA256Encode(const std::string& data) const
{
    return TBTextServices::SHA256Encode(data);
}

bool16 TBUtils::SHA1Encode(WideString& digest, const char* bytes, int length, int16 hex) const
{
    return TBTextServices::SHA1Encode(digest, bytes, length, hex);
}

void TBUtils::DecodeEntities(PMString& text) const
{
    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    if (styler) styler->DecodeEntities(text);
}

ErrorCode TBUtils::GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                      ITextModel* story, const RangeData& range) const
{
    return Service<ITBDocumentFieldUtils>()->GetSelectedFieldsFromTextSelection(fields, story, range);
}

void TBUtils::GetOutermostGroup(UIDRef& item) const
{
    TBPageItemIteration::GetOutermostGroup(item);
}

bool16 TBUtils::ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds, ITBProject* project,
                                                  ITBRecord* record, const PMString& fieldName, const PMString& text,
                                                  PMString& result, PMString* error) const
{
    return Service<ITBFieldCommands>()->ParseAndExecuteRecordOnlyCommands(port, bounds, project, record, fieldName,
                                                                          text, result, error);
}

namespace {

// A script file's text through the service on the boss (a replacement reads files too);
// false, with `result` (nil accepted) saying which file, when it cannot be read.
bool16 ReadScriptFile(const ITBUtils& utils, const IDFile& script, PMString& text, PMString* result)
{
    if (utils.LoadLuaFile(script, text)) return kTrue;
    if (result) {
        *result = PMString("The script file could not be read: ", PMString::kDontTranslateDuringCall);
        result->Append(PMString(script.GetPathString().c_str(), PMString::kDontTranslateDuringCall));
    }
    return kFalse;
}

}  // namespace

int16 TBUtils::RunLUACommand(const IDFile& script, Variables& variables, ITBProject* project, ITBRecord* record,
                             ITBField* field, PMString* result, Availability availability) const
{
    Utils<ITBUtils> utils;
    PMString text;
    if (!ReadScriptFile(*utils.get(), script, text, result)) return kFalse;
    return utils->RunLUACommand(text, variables, project, record, field, result, availability, nullptr);
}

int16 TBUtils::RunLUACommand(const PMString& script, Variables& variables, ITBProject* project, ITBRecord* record,
                             ITBField* field, PMString* result, Availability availability,
                             ITBLUAExecutionContext* context) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("RunLUACommand");
    return runs->RunCommand(script, variables, project, record, field, context, result, availability,
                            ITBLUARuns::kSystemAccess);
}

int16 TBUtils::RunLUACommand(const IDFile& script, Variables& variables, ITBProductGroupWrapper* wrapper,
                             PMString* result, Availability availability) const
{
    Utils<ITBUtils> utils;
    PMString text;
    if (!ReadScriptFile(*utils.get(), script, text, result)) return kFalse;
    return utils->RunLUACommand(text, variables, wrapper, result, availability);
}

int16 TBUtils::RunLUACommand(const PMString& script, Variables& variables, ITBProductGroupWrapper* wrapper,
                             PMString* result, Availability availability) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("RunLUACommand");
    return runs->RunCommandForWrapper(script, variables, wrapper, result, availability);
}

int16 TBUtils::RunLUAMethod(lua_State* state, PMString& name, int reference, Variables& variables, PMString& error,
                            Variables* tableEntries, int16 asGlobals) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("RunLUAMethod");
    return runs->RunMethod(state, name, reference, variables, error, tableEntries, asGlobals);
}

int16 TBUtils::ExecuteLUAMethod(const PMString& script, const PMString& name, std::string& resultText,
                                PMString& error) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("ExecuteLUAMethod");
    return runs->ExecuteMethod(script, name, resultText, error);
}

int16 TBUtils::RunLUACommand(const PMString& script, Variables& variables, ITBRecordList* records,
                             ITBFieldDefinitionList* definitions, PMString* result, Availability availability) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("RunLUACommand");
    return runs->RunCommandForRecords(script, variables, records, definitions, result, availability);
}

int16 TBUtils::RunLUACommand(const IDFile& script, Variables& variables, ITBRecordList* records,
                             ITBFieldDefinitionList* definitions, PMString* result, Availability availability) const
{
    Utils<ITBUtils> utils;
    PMString text;
    if (!ReadScriptFile(*utils.get(), script, text, result)) return kFalse;
    return utils->RunLUACommand(text, variables, records, definitions, result, availability);
}

ITBHTMLTable* TBUtils::QueryLUATable(const PMString& script, ITBProject* project, ITBRecord* record, ITBField* field,
                                     PMString* error, Variables* variables, Availability availability) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("QueryLUATable");
    Variables none;
    return runs->QueryTable(script, variables ? *variables : none, project, record, field, error, availability);
}

ITBHTMLTable* TBUtils::QueryLUATableBasic(const PMString& script, PMString* result, Variables* variables,
                                          Availability availability) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("QueryLUATableBasic");
    Variables none;
    return runs->QueryTableBasic(script, variables ? *variables : none, result, availability);
}

void TBUtils::ClearComputedFieldComamnd(const UIDRef& item) const
{
    // An empty command is no command: the item shows its field as it stands again.
    TBComputedContent::SetComputedFieldCommand(item, PMString());
}

void TBUtils::SetComputedFieldCommand(const UIDRef& item, const PMString& command) const
{
    TBComputedContent::SetComputedFieldCommand(item, command);
}

int16 TBUtils::GetComputedFieldCommand(const UIDRef& item, PMString& command) const
{
    return TBComputedContent::GetComputedFieldCommand(item, command);
}

ErrorCode TBUtils::InsertComputedFieldImage(ITextModel* model, const RangeData& range, ITBProject* project,
                                            ITBRecord* record, ITBField* field, const PMString& command) const
{
    return Service<ITBComputedFieldImage>()->InsertComputedFieldImage(model, range, project, record, field, command);
}

void TBUtils::ReportLUA() const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("ReportLUA");
    runs->ReportLUA();
}

ErrorCode TBUtils::RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef& document, const PMString& dataSourceName,
                                                                int32& count, bool16 countOnly) const
{
    return TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords(document, dataSourceName, count,
                                                                              countOnly);
}

ErrorCode TBUtils::ResizeToPageitems(const UIDRef& item, const PMReal& width, const PMReal& height,
                                     bool16 scale) const
{
    return TBPageItemGeometry::ResizeToPageitems(item, width, height, scale);
}

std::string TBUtils::EncryptDecrypt(const std::string& data, const std::string& key) const
{
    return TBEncryption::EncryptDecrypt(data, key);
}

bool16 TBUtils::PageHasTaggedContent(const UIDRef& document, int32 pageIndex) const
{
    return TBPageTaggedContent::PageHasTaggedContent(document, pageIndex);
}

void TBUtils::UpdateContentCreationCustomFields(ITBProductGroupWrapper* wrapper) const
{
    TBDocumentUpdate::UpdateContentCreationCustomFields(wrapper);
}

bool16 TBUtils::OverrideAndDeleteItems(const UIDRef& page, UIDList items) const
{
    return TBMasterOverrides::OverrideAndDeleteItems(page, items);
}

std::string TBUtils::ConvertJSONtoXML(const std::string& json) const
{
    return TBTextConversions::ConvertJSONtoXML(json);
}

K2Vector<PMString> TBUtils::GetFieldNamesInDocument(IDocument* document) const
{
    return Service<ITBDocumentFieldUtils>()->GetFieldNamesInDocument(document);
}

K2Vector<PMString> TBUtils::GetFieldNamesInDocument(IDocument* document, const K2Vector<PMString>& projectNames) const
{
    return Service<ITBDocumentFieldUtils>()->GetFieldNamesInDocument(document, projectNames);
}

void TBUtils::PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content) const
{
    Service<ITBDocumentFieldUtils>()->PrepareDocContentForFieldUpdate(record, field, content);
}

bool16 TBUtils::PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field, PMString& content) const
{
    return Service<ITBDocumentFieldUtils>()->PrepareDocContentForWriteBack(record, field, content);
}

int16 TBUtils::PreprocessRecordsLUA(const PMString& script, ITBFieldDefinitionList* definitions, ITBRecordList* records,
                                    PMString& result, Availability availability) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("PreprocessRecordsLUA");
    return runs->PreprocessRecords(script, definitions, records, result, availability);
}

ErrorCode TBUtils::SetScriptLabel(InterfacePtr<IScript> script, const PMString& key, const PMString& value) const
{
    return TBScripts::SetScriptLabel(script, key, value);
}

ErrorCode TBUtils::SetScriptLabel(InterfacePtr<IScript> script, const PMString& value) const
{
    return TBScripts::SetScriptLabel(script, value);
}

ErrorCode TBUtils::CopyTextToClipboard(const PMString& text) const
{
    return TBTextServices::CopyTextToClipboard(text);
}

int32 TBUtils::GetScriptUserInteractionLevel() const
{
    return TBScripts::GetScriptUserInteractionLevel();
}

char* TBUtils::strptime(const char* text, const char* format, tm* time) const
{
    return TBTextServices::strptime(text, format, time);
}

size_t TBUtils::strftime(PMString& out, const char* format, const tm* time) const
{
    return TBTextServices::strftime(out, format, time);
}

PMString TBUtils::GetMostUsedDataSourceOnSpread(ISpread* spread) const
{
    return TBDocumentUpdate::GetMostUsedDataSourceOnSpread(spread);
}

PMReal TBUtils::RoundHeightForFittingUsingMultiple(const PMReal& height, const PMReal& multiple) const
{
    return TBPageItemGeometry::RoundHeightForFittingUsingMultiple(height, multiple);
}

bool16 TBUtils::ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& commands, PMString& result,
                                PMString* error) const
{
    return Service<ITBFieldCommands>()->ExecuteCommands(project, record, commands, result, error);
}

int TBUtils::LinguisticCompare(const PMString& a, const PMString& b, ILanguage* language) const
{
    return TBTextServices::LinguisticCompare(a, b, language);
}

bool16 TBUtils::ExpandScriptDocumentationProcess(PMString& indexPath) const
{
    Utils<ITBLUARuns> runs;
    if (!runs) NotAvailable("ExpandScriptDocumentationProcess");
    return runs->ExpandScriptDocumentation(indexPath);
}

bool16 TBUtils::TextDiffhelper(
    int oldLength, const unsigned short* oldText, int newLength, const unsigned short* newText,
    K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>& replacements) const
{
    return TBTextServices::TextDiff(oldLength, oldText, newLength, newText, replacements);
}

bool16 TBUtils::ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error) const
{
    return TBPictureImport::ImportDataMatrix(data, frame, error);
}

bool16 TBUtils::DecryptDataInline(std::string& text, PMString* key, bool16* wrongKey) const
{
    return TBEncryption::DecryptDataInline(text, key, wrongKey);
}

bool16 TBUtils::DecryptDataInline(PMString& text, PMString* key, bool16* wrongKey) const
{
    return TBEncryption::DecryptDataInline(text, key, wrongKey);
}

bool16 TBUtils::EncryptDataInline(PMString& text, PMString& key) const
{
    return TBEncryption::EncryptDataInline(text, key);
}

bool16 TBUtils::IsEncryptedData(PMString& text) const
{
    return TBEncryption::IsEncryptedData(text);
}

bool16 TBUtils::IsEncryptedData(std::string& text) const
{
    return TBEncryption::IsEncryptedData(text);
}

void TBUtils::PMStringToIDFile(const PMString& path, IDFile& file) const
{
    file = PMStringToSysFile(&path);
}

IDFile TBUtils::PMStringToSysFile(const PMString* path) const
{
    return TBStylesAndFiles::PMStringToSysFile(path);
}

const char* TBUtils::GetApplicationLocale() const
{
    return TBTextServices::GetApplicationLocale();
}

bool16 TBUtils::DownloadURLBasedImage(ITBProject* project, ITBRecord* record, ITBField* field,
                                      PMString* content) const
{
    return TBPictureImport::DownloadURLBasedImage(project, record, field, content);
}

void TBUtils::UpdateDocumentSelection(ITBProject* project, const UIDRef& document,
                                      eApplyFormattingRulesPrefs formattingRules,
                                      eApplyPaginationRulesPrefs paginationRules, bool16 updateFlag, bool16,
                                      bool16 downloadImages) const
{
    TBDocumentUpdate::UpdateDocumentSelection(project, document, formattingRules, paginationRules, updateFlag,
                                              downloadImages);
}

void TBUtils::AutoCheckForErrorsIfNeeded(const UIDRef& document) const
{
    TBDocumentUpdate::AutoCheckForErrorsIfNeeded(document);
}

int16 TBUtils::LoadLuaFile(const IDFile& script, PMString& text) const
{
    return Service<ITBLUAScriptLoader>()->LoadLuaFile(script, text);
}

void TBUtils::ExecuteAllScriptsInFolder(IDFile& folder) const
{
    TBScripts::ExecuteAllScriptsInFolder(folder);
}

bool16 TBUtils::RemoveIllegalFieldNameChars(PMString& name) const
{
    return TBTextConversions::RemoveIllegalFieldNameChars(name);
}

bool16 TBUtils::GetGraphicPath(const UIDRef& frame, PMString& path) const
{
    return Service<ITBGraphicUtils>()->GetGraphicPath(frame, path);
}

bool16 TBUtils::GetContentUIDRef(const UIDRef& frame, UIDRef& content) const
{
    return Service<ITBGraphicUtils>()->GetContentUIDRef(frame, content);
}

bool16 TBUtils::UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName,
                                        const PMString& fieldName, const PMString& recordKey) const
{
    return Service<ITBDocumentFieldUtils>()->UpdateFieldFromDocument(document, dataSourceName, fieldName, recordKey);
}

bool16 TBUtils::ApplyCharAttributeHelper(ITextModel* story, int32 index, int32 markerType, const PMString& projectName,
                                         const PMString& key, const PMString& fieldName, bool16 error,
                                         bool16 apply) const
{
    return Utils<ITBTextMarkers>()->ApplyCharAttribute(story, index, static_cast<ITBTagBoundsAttrData::eBoundsType>(markerType), projectName, key, fieldName, error, apply);
}

bool16 TBUtils::SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 locked) const
{
    return Service<ITBDocumentFieldUtils>()->SetPageItemHelper(item, data, locked);
}

bool16 TBUtils::GetComputedContent(ITextModel* story, int32 index, PMString& command) const
{
    return TBComputedContent::GetComputedContent(story, index, command);
}

bool16 TBUtils::SetComputedContent(ITextModel* story, int32 index, const PMString& command) const
{
    return TBComputedContent::SetComputedContent(story, index, command);
}

bool16 TBUtils::FileExists(const PMString& path) const
{
    return TBStylesAndFiles::FileExists(path);
}

int32 TBUtils::GetBuildNumber() const
{
    return TBStylesAndFiles::GetBuildNumber();
}

ErrorCode TBUtils::RunScriptTest(ITBProject* project, UIDRef& item) const
{
    return TBScripts::RunScriptTest(project, item);
}

REGISTER_IMPLEMENTATION(TBUtils, kTBUtilsImpl)
