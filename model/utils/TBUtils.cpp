#include "TBUtils.h"

#include "ITBPreferences.h"
#include "TBEncryption.h"
#include "TBError.h"
#include "TBGraphicUtils.h"
#include "TBID.h"
#include "TBScripts.h"
#include "TBSnippetExport.h"
#include "TBTagProcessor.h"
#include "TBTagProcessorRuns.h"
#include "TBTextConversions.h"
#include "TBTextServices.h"

#include "commands/ICommandHistory.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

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
    return TBGraphicUtils::GetAspectRatio(file, ratio);
}

ErrorCode TBUtils::DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const
{
    return TBTagProcessorRuns::RunOverItems(items, processor, cleanUpTags);
}

void TBUtils::DoTagProcessor(IDocument* document, TBTagProcessor* processor) const
{
    TBTagProcessorRuns::RunOverDocument(document, processor);
}

void TBUtils::DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const
{
    TBTagProcessorRuns::RunOverRange(story, range, processor);
}

ErrorCode TBUtils::DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const
{
    return TBTagProcessorRuns::RunOverTableTarget(target, processor);
}

ITBNonPersistentDSV* TBUtils::QueryNonPersistentDSV_Versions(const UIDRef&, ITBProject*, TBError&,
                                                             ITBRecordSetsPersistData*) const
{
    NotAvailable("QueryNonPersistentDSV_Versions");
}

void TBUtils::GetAvailableFunctionList(StringList&, StringList&, StringList&, StringList&, int16) const
{
    NotAvailable("GetAvailableFunctionList");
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

UID TBUtils::FindStyleByName(IStyleGroupManager*, const PMString&) const
{
    NotAvailable("FindStyleByName");
}

bool16 TBUtils::ImportPicture(const UIDRef&, ITBProject*, ITBRecord*, ITBField*, int16) const
{
    NotAvailable("ImportPicture");
}

bool16 TBUtils::OverrideItems(const UIDRef&, UIDList, UIDList&) const
{
    NotAvailable("OverrideItems");
}

bool16 TBUtils::OverrideItem(const UIDRef&, const UIDRef&, UIDRef&) const
{
    NotAvailable("OverrideItem");
}

void TBUtils::GetTextModels(const UIDList&, UIDList&) const
{
    NotAvailable("GetTextModels");
}

ITBNonPersistentDSV* TBUtils::QueryNonPersistentDSV(const UIDRef&, TBError&, ITBRecordSetsPersistData*) const
{
    NotAvailable("QueryNonPersistentDSV");
}

ITBNonPersistentDSV* TBUtils::QueryNonPersistentDSV2(ITBProject*, TBError&) const
{
    NotAvailable("QueryNonPersistentDSV2");
}

WideString TBUtils::GetBlackBoxDataSource(const UIDRef&) const
{
    NotAvailable("GetBlackBoxDataSource");
}

void TBUtils::ProcessCommands(ITBProject*, ITBRecord*, const PMString&, PMString&) const
{
    NotAvailable("ProcessCommands");
}

TBScriptEventResult TBUtils::RunScript(const IDFile& script,
                                       const K2Vector<TBScriptArg, K2Allocator<TBScriptArg>>* arguments,
                                       int16 showErrorAlert, int16 invokeDebugger) const
{
    return TBScripts::RunScript(script, arguments, showErrorAlert, invokeDebugger);
}

void TBUtils::ReapplyFitting(const UIDRef&) const
{
    NotAvailable("ReapplyFitting");
}

void TBUtils::OpenFileInBrowser(const PMString&) const
{
    NotAvailable("OpenFileInBrowser");
}

void TBUtils::OpenFileInBrowser(const IDFile&) const
{
    NotAvailable("OpenFileInBrowser");
}

void TBUtils::EncodeEntities(PMString& text) const
{
    TBTextConversions::EncodeEntities(text);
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

bool16 TBUtils::CalculateEntireBounds(const UIDList&, PMRect&, K2Vector<PMRect>*) const
{
    NotAvailable("CalculateEntireBounds");
}

bool16 TBUtils::GetRectsForCollisionDetection(const UIDList&, K2Vector<PMRect>*) const
{
    NotAvailable("GetRectsForCollisionDetection");
}

void TBUtils::CleanUpHTML(PMString& text) const
{
    TBTextConversions::CleanUpHTML(text);
}

bool16 TBUtils::ParseAndExecuteRecordOnlyCommands(Selection::TextRange&, ITBProject*, ITBRecord*, const PMString&,
                                                  const PMString&, PMString&, PMString*, PMString&) const
{
    NotAvailable("ParseAndExecuteRecordOnlyCommands");
}

bool16 TBUtils::ParseForTABLE(const WideString&, int&, int&) const
{
    NotAvailable("ParseForTABLE");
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
    TBTextConversions::DecodeEntities(text);
}

ErrorCode TBUtils::GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>&, ITextModel*,
                                                      const RangeData&) const
{
    NotAvailable("GetSelectedFieldsFromTextSelection");
}

void TBUtils::GetOutermostGroup(UIDRef&) const
{
    NotAvailable("GetOutermostGroup");
}

bool16 TBUtils::ParseAndExecuteRecordOnlyCommands(IGraphicsPort*, const PMRect&, ITBProject*, ITBRecord*,
                                                  const PMString&, const PMString&, PMString&, PMString*) const
{
    NotAvailable("ParseAndExecuteRecordOnlyCommands");
}

int16 TBUtils::RunLUACommand(const IDFile&, Variables&, ITBProject*, ITBRecord*, ITBField*, PMString*,
                             Availability) const
{
    NotAvailable("RunLUACommand");
}

int16 TBUtils::RunLUACommand(const PMString&, Variables&, ITBProject*, ITBRecord*, ITBField*, PMString*, Availability,
                             ITBLUAExecutionContext*) const
{
    NotAvailable("RunLUACommand");
}

int16 TBUtils::RunLUACommand(const IDFile&, Variables&, ITBProductGroupWrapper*, PMString*, Availability) const
{
    NotAvailable("RunLUACommand");
}

int16 TBUtils::RunLUACommand(const PMString&, Variables&, ITBProductGroupWrapper*, PMString*, Availability) const
{
    NotAvailable("RunLUACommand");
}

int16 TBUtils::RunLUAMethod(lua_State*, PMString&, int, Variables&, PMString&, Variables*, int16) const
{
    NotAvailable("RunLUAMethod");
}

int16 TBUtils::ExecuteLUAMethod(const PMString&, const PMString&, std::string&, PMString&) const
{
    NotAvailable("ExecuteLUAMethod");
}

int16 TBUtils::RunLUACommand(const PMString&, Variables&, ITBRecordList*, ITBFieldDefinitionList*, PMString*,
                             Availability) const
{
    NotAvailable("RunLUACommand");
}

int16 TBUtils::RunLUACommand(const IDFile&, Variables&, ITBRecordList*, ITBFieldDefinitionList*, PMString*,
                             Availability) const
{
    NotAvailable("RunLUACommand");
}

ITBHTMLTable* TBUtils::QueryLUATable(const PMString&, ITBProject*, ITBRecord*, ITBField*, PMString*, Variables*,
                                     Availability) const
{
    NotAvailable("QueryLUATable");
}

ITBHTMLTable* TBUtils::QueryLUATableBasic(const PMString&, PMString*, Variables*, Availability) const
{
    NotAvailable("QueryLUATableBasic");
}

void TBUtils::ClearComputedFieldComamnd(const UIDRef&) const
{
    NotAvailable("ClearComputedFieldComamnd");
}

void TBUtils::SetComputedFieldCommand(const UIDRef&, const PMString&) const
{
    NotAvailable("SetComputedFieldCommand");
}

int16 TBUtils::GetComputedFieldCommand(const UIDRef&, PMString&) const
{
    NotAvailable("GetComputedFieldCommand");
}

ErrorCode TBUtils::InsertComputedFieldImage(ITextModel*, const RangeData&, ITBProject*, ITBRecord*, ITBField*,
                                            const PMString&) const
{
    NotAvailable("InsertComputedFieldImage");
}

void TBUtils::ReportLUA() const
{
    NotAvailable("ReportLUA");
}

ErrorCode TBUtils::RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef&, const PMString&, int32&, bool16) const
{
    NotAvailable("RemovePageItemsThatContainOnlyDeletedRecords");
}

ErrorCode TBUtils::ResizeToPageitems(const UIDRef&, const PMReal&, const PMReal&, bool16) const
{
    NotAvailable("ResizeToPageitems");
}

std::string TBUtils::EncryptDecrypt(const std::string& data, const std::string& key) const
{
    return TBEncryption::EncryptDecrypt(data, key);
}

bool16 TBUtils::PageHasTaggedContent(const UIDRef&, int32) const
{
    NotAvailable("PageHasTaggedContent");
}

void TBUtils::UpdateContentCreationCustomFields(ITBProductGroupWrapper*) const
{
    NotAvailable("UpdateContentCreationCustomFields");
}

bool16 TBUtils::OverrideAndDeleteItems(const UIDRef&, UIDList) const
{
    NotAvailable("OverrideAndDeleteItems");
}

std::string TBUtils::ConvertJSONtoXML(const std::string& json) const
{
    return TBTextConversions::ConvertJSONtoXML(json);
}

K2Vector<PMString> TBUtils::GetFieldNamesInDocument(IDocument*) const
{
    NotAvailable("GetFieldNamesInDocument");
}

K2Vector<PMString> TBUtils::GetFieldNamesInDocument(IDocument*, const K2Vector<PMString>&) const
{
    NotAvailable("GetFieldNamesInDocument");
}

void TBUtils::PrepareDocContentForFieldUpdate(ITBRecord*, ITBField*, PMString&) const
{
    NotAvailable("PrepareDocContentForFieldUpdate");
}

int16 TBUtils::PreprocessRecordsLUA(const PMString&, ITBFieldDefinitionList*, ITBRecordList*, PMString&,
                                    Availability) const
{
    NotAvailable("PreprocessRecordsLUA");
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

PMString TBUtils::GetMostUsedDataSourceOnSpread(ISpread*) const
{
    NotAvailable("GetMostUsedDataSourceOnSpread");
}

PMReal TBUtils::RoundHeightForFittingUsingMultiple(const PMReal&, const PMReal&) const
{
    NotAvailable("RoundHeightForFittingUsingMultiple");
}

bool16 TBUtils::ExecuteCommands(ITBProject*, ITBRecord*, const PMString&, PMString&, PMString*) const
{
    NotAvailable("ExecuteCommands");
}

int TBUtils::LinguisticCompare(const PMString& a, const PMString& b, ILanguage* language) const
{
    return TBTextServices::LinguisticCompare(a, b, language);
}

bool16 TBUtils::ExpandScriptDocumentationProcess(PMString&) const
{
    NotAvailable("ExpandScriptDocumentationProcess");
}

bool16 TBUtils::TextDiffhelper(
    int oldLength, const unsigned short* oldText, int newLength, const unsigned short* newText,
    K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>& replacements) const
{
    return TBTextServices::TextDiff(oldLength, oldText, newLength, newText, replacements);
}

bool16 TBUtils::ImportDataMatrix(std::string&, const UIDRef&, std::string&) const
{
    NotAvailable("ImportDataMatrix");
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

void TBUtils::PMStringToIDFile(const PMString&, IDFile&) const
{
    NotAvailable("PMStringToIDFile");
}

IDFile TBUtils::PMStringToSysFile(const PMString*) const
{
    NotAvailable("PMStringToSysFile");
}

const char* TBUtils::GetApplicationLocale() const
{
    return TBTextServices::GetApplicationLocale();
}

bool16 TBUtils::DownloadURLBasedImage(ITBProject*, ITBRecord*, ITBField*, PMString*) const
{
    NotAvailable("DownloadURLBasedImage");
}

void TBUtils::UpdateDocumentSelection(ITBProject*, const UIDRef&, eApplyFormattingRulesPrefs,
                                      eApplyPaginationRulesPrefs, bool16, bool16, bool16) const
{
    NotAvailable("UpdateDocumentSelection");
}

void TBUtils::AutoCheckForErrorsIfNeeded(const UIDRef&) const
{
    NotAvailable("AutoCheckForErrorsIfNeeded");
}

int16 TBUtils::LoadLuaFile(const IDFile&, PMString&) const
{
    NotAvailable("LoadLuaFile");
}

void TBUtils::ExecuteAllScriptsInFolder(IDFile& folder) const
{
    TBScripts::ExecuteAllScriptsInFolder(folder);
}

bool16 TBUtils::RemoveIllegalFieldNameChars(PMString& name) const
{
    return TBTextConversions::RemoveIllegalFieldNameChars(name);
}

bool16 TBUtils::GetGraphicPath(const UIDRef&, PMString&) const
{
    NotAvailable("GetGraphicPath");
}

bool16 TBUtils::GetContentUIDRef(const UIDRef&, UIDRef&) const
{
    NotAvailable("GetContentUIDRef");
}

bool16 TBUtils::UpdateFieldFromDocument(const UIDRef&, const PMString&, const PMString&, const PMString&) const
{
    NotAvailable("UpdateFieldFromDocument");
}

bool16 TBUtils::ApplyCharAttributeHelper(ITextModel*, int32, int32, const PMString&, const PMString&, const PMString&,
                                         bool16, bool16) const
{
    NotAvailable("ApplyCharAttributeHelper");
}

bool16 TBUtils::SetPageItemHelper(const UIDRef&, ITBPageItemData*, bool16) const
{
    NotAvailable("SetPageItemHelper");
}

bool16 TBUtils::GetComputedContent(ITextModel*, int32, PMString&) const
{
    NotAvailable("GetComputedContent");
}

bool16 TBUtils::SetComputedContent(ITextModel*, int32, const PMString&) const
{
    NotAvailable("SetComputedContent");
}

bool16 TBUtils::FileExists(const PMString&) const
{
    NotAvailable("FileExists");
}

int32 TBUtils::GetBuildNumber() const
{
    NotAvailable("GetBuildNumber");
}

ErrorCode TBUtils::RunScriptTest(ITBProject* project, UIDRef& item) const
{
    return TBScripts::RunScriptTest(project, item);
}

REGISTER_IMPLEMENTATION(TBUtils, kTBUtilsImpl)
