#pragma once
// The general utility service. Operations of a family are carried out by that family's
// class (TBEncryption, TBScripts, ...); this class only forwards, and answers the few
// operations too small for a family of their own. A family whose work lies in a later
// subsystem (tag processor runs, document fields, field commands, graphic frames, ...) is
// reached through its interface on the utility boss, queried once per call; without it
// the call fails as an internal error. An operation whose family is not part of the
// plug-in yet throws a TBError that says so.

#include "ITBUtils.h"

#include "objectmodel/CPMUnknown.h"

class TBUtils : public CPMUnknown<ITBUtils> {
public:
    explicit TBUtils(IPMUnknown* boss);

    ITBDSV* QueryNonPersistentDSV_Versions(const UIDRef& item, ITBProject* project, TBError& error,
                                                        ITBRecordSetsPersistData* recordSets) const override;
    bool16 WantUndoSupport() const override;
    void DiscardCommandHistory(const UIDRef& document) const override;
    void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                  StringList& examples, int16 kind) const override;
    void ConvertFromUI(PMString& text) const override;
    void ConvertToUI(PMString& text) const override;
    ErrorCode ExportPageItemsToFile(const UIDList& items, const INXOptions& options) const override;
    PMPoint ExportPageItemsToFile(const IDFile& file, const UIDList& items, const INXOptions& options) const override;
    int32 ExportGroups(const UIDList& items) const override;
    UID FindStyleByName(IStyleGroupManager* manager, const PMString& name) const override;
    bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                         int16 showProgress) const override;
    bool16 OverrideItems(const UIDRef& page, UIDList masterItems, UIDList& overrides) const override;
    bool16 OverrideItem(const UIDRef& page, const UIDRef& masterItem, UIDRef& override) const override;
    void GetTextModels(const UIDList& frames, UIDList& stories) const override;
    ITBDSV* QueryNonPersistentDSV(const UIDRef& item, TBError& error,
                                               ITBRecordSetsPersistData* recordSets) const override;
    ITBDSV* QueryNonPersistentDSV2(ITBProject* project, TBError& error) const override;
    WideString GetBlackBoxDataSource(const UIDRef& item) const override;
    void ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& commands,
                         PMString& result) const override;
    TBScriptEventResult RunScript(const IDFile& script,
                                  const K2Vector<TBScriptArg, K2Allocator<TBScriptArg>>* arguments,
                                  int16 showErrorAlert, int16 invokeDebugger) const override;
    void ReapplyFitting(const UIDRef& frame) const override;
    void OpenFileInBrowser(const PMString& path) const override;
    void OpenFileInBrowser(const IDFile& file) const override;
    void EncodeEntities(PMString& text) const override;
    bool16 IsEncypted(unsigned char* bytes, int length, int& markerLength) const override;
    bool16 Encrypt(unsigned char* bytes, int length, PMString* key) const override;
    bool16 Decrypt(unsigned char* bytes, int length, PMString* key) const override;
    bool16 GetIsFileEncypted(const IDFile& file, int16& encrypted) const override;
    bool16 EncyptedFile(const IDFile& file) const override;
    bool16 DecryptFile(const IDFile& file) const override;
    bool16 GetEncryptionKey(PMString& text, PMString& key) const override;
    bool16 CalculateEntireBounds(const UIDList& items, PMRect& bounds, K2Vector<PMRect>* rects) const override;
    bool16 GetRectsForCollisionDetection(const UIDList& items, K2Vector<PMRect>* rects) const override;
    void CleanUpHTML(PMString& text) const override;
    bool16 ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                                             const PMString& fieldName, const PMString& text, PMString& result,
                                             PMString* error, PMString& row) const override;
    bool16 ParseForTABLE(const WideString& html, int& columns, int& rows) const override;
    std::string SHA1Encode(std::string& data, int16 hex) const override;
    std::string SHA256Encode(const std::string& data) const override;
    bool16 SHA1Encode(WideString& digest, const char* bytes, int length, int16 hex) const override;
    void DecodeEntities(PMString& text) const override;
    ErrorCode GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields, ITextModel* story,
                                                 const RangeData& range) const override;
    void GetOutermostGroup(UIDRef& item) const override;
    bool16 ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds, ITBProject* project,
                                             ITBRecord* record, const PMString& fieldName, const PMString& text,
                                             PMString& result, PMString* error) const override;
    int16 RunLUACommand(const IDFile& script, Variables& variables, ITBProject* project, ITBRecord* record,
                        ITBField* field, PMString* result, Availability availability) const override;
    int16 RunLUACommand(const PMString& script, Variables& variables, ITBProject* project, ITBRecord* record,
                        ITBField* field, PMString* result, Availability availability,
                        ITBLUAExecutionContext* context) const override;
    int16 RunLUACommand(const IDFile& script, Variables& variables, ITBProductGroupWrapper* wrapper, PMString* result,
                        Availability availability) const override;
    int16 RunLUACommand(const PMString& script, Variables& variables, ITBProductGroupWrapper* wrapper, PMString* result,
                        Availability availability) const override;
    int16 RunLUAMethod(lua_State* state, PMString& name, int reference, Variables& variables, PMString& error,
                       Variables* tableEntries, int16 asGlobals) const override;
    int16 ExecuteLUAMethod(const PMString& script, const PMString& name, std::string& resultText,
                           PMString& error) const override;
    int16 RunLUACommand(const PMString& script, Variables& variables, ITBRecordList* records,
                        ITBFieldDefinitionList* definitions, PMString* result,
                        Availability availability) const override;
    int16 RunLUACommand(const IDFile& script, Variables& variables, ITBRecordList* records,
                        ITBFieldDefinitionList* definitions, PMString* result,
                        Availability availability) const override;
    ITBHTMLTable* QueryLUATable(const PMString& script, ITBProject* project, ITBRecord* record, ITBField* field,
                                PMString* result, Variables* variables, Availability availability) const override;
    ITBHTMLTable* QueryLUATableBasic(const PMString& script, PMString* result, Variables* variables,
                                     Availability availability) const override;
    void ClearComputedFieldComamnd(const UIDRef& item) const override;
    void SetComputedFieldCommand(const UIDRef& item, const PMString& command) const override;
    int16 GetComputedFieldCommand(const UIDRef& item, PMString& command) const override;
    ErrorCode InsertComputedFieldImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                       ITBRecord* record, ITBField* field, const PMString& command) const override;
    void ReportLUA() const override;
    ErrorCode RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef& document, const PMString& dataSourceName,
                                                           int32& count, bool16 countOnly) const override;
    ErrorCode ResizeToPageitems(const UIDRef& item, const PMReal& width, const PMReal& height,
                                bool16 scale) const override;
    std::string EncryptDecrypt(const std::string& data, const std::string& key) const override;
    bool16 PageHasTaggedContent(const UIDRef& document, int32 pageIndex) const override;
    void UpdateContentCreationCustomFields(ITBProductGroupWrapper* wrapper) const override;
    bool16 OverrideAndDeleteItems(const UIDRef& page, UIDList items) const override;
    std::string ConvertJSONtoXML(const std::string& json) const override;
    K2Vector<PMString> GetFieldNamesInDocument(IDocument* document) const override;
    K2Vector<PMString> GetFieldNamesInDocument(IDocument* document,
                                               const K2Vector<PMString>& projectNames) const override;
    void PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content) const override;
    bool16 PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field, PMString& content) const override;
    ErrorCode DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const override;
    void DoTagProcessor(IDocument* document, TBTagProcessor* processor) const override;
    int16 PreprocessRecordsLUA(const PMString& script, ITBFieldDefinitionList* definitions, ITBRecordList* records,
                               PMString& result, Availability availability) const override;
    bool16 GetAspectRatio(IDFile& file, PMReal& ratio) const override;
    ErrorCode SetScriptLabel(InterfacePtr<IScript> script, const PMString& key, const PMString& value) const override;
    ErrorCode SetScriptLabel(InterfacePtr<IScript> script, const PMString& value) const override;
    ErrorCode CopyTextToClipboard(const PMString& text) const override;
    int32 GetScriptUserInteractionLevel() const override;
    char* strptime(const char* text, const char* format, tm* time) const override;
    size_t strftime(PMString& out, const char* format, const tm* time) const override;
    PMString GetMostUsedDataSourceOnSpread(ISpread* spread) const override;
    PMReal RoundHeightForFittingUsingMultiple(const PMReal& height, const PMReal& multiple) const override;
    bool16 ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& commands, PMString& result,
                           PMString* error) const override;
    int LinguisticCompare(const PMString& a, const PMString& b, ILanguage* language) const override;
    bool16 ExpandScriptDocumentationProcess(PMString& indexPath) const override;
    bool16 TextDiffhelper(int oldLength, const unsigned short* oldText, int newLength, const unsigned short* newText,
                          K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>&
                              replacements) const override;
    bool16 ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error) const override;
    bool16 DecryptDataInline(std::string& text, PMString* key, bool16* wrongKey) const override;
    bool16 DecryptDataInline(PMString& text, PMString* key, bool16* wrongKey) const override;
    bool16 EncryptDataInline(PMString& text, PMString& key) const override;
    bool16 IsEncryptedData(PMString& text) const override;
    bool16 IsEncryptedData(std::string& text) const override;
    void PMStringToIDFile(const PMString& path, IDFile& file) const override;
    IDFile PMStringToSysFile(const PMString* path) const override;
    const char* GetApplicationLocale() const override;
    bool16 DownloadURLBasedImage(ITBProject* project, ITBRecord* record, ITBField* field,
                                 PMString* content) const override;
    void UpdateDocumentSelection(ITBProject* project, const UIDRef& document,
                                 eApplyFormattingRulesPrefs formattingRules, eApplyPaginationRulesPrefs paginationRules,
                                 bool16 updateFlag, bool16 unused, bool16 downloadImages) const override;
    void AutoCheckForErrorsIfNeeded(const UIDRef& document) const override;
    int16 LoadLuaFile(const IDFile& script, PMString& text) const override;
    void ExecuteAllScriptsInFolder(IDFile& folder) const override;
    bool16 RemoveIllegalFieldNameChars(PMString& name) const override;
    bool16 GetGraphicPath(const UIDRef& frame, PMString& path) const override;
    bool16 GetContentUIDRef(const UIDRef& frame, UIDRef& content) const override;
    bool16 UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName, const PMString& fieldName,
                                   const PMString& recordKey) const override;
    bool16 ApplyCharAttributeHelper(ITextModel* story, int32 index, int32 markerType, const PMString& first,
                                    const PMString& second, const PMString& third, bool16 firstFlag,
                                    bool16 secondFlag) const override;
    bool16 SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 flag) const override;
    bool16 GetComputedContent(ITextModel* story, int32 index, PMString& command) const override;
    bool16 SetComputedContent(ITextModel* story, int32 index, const PMString& command) const override;
    void DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const override;
    ErrorCode DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const override;
    bool16 FileExists(const PMString& path) const override;
    int32 GetBuildNumber() const override;
    ErrorCode RunScriptTest(ITBProject* project, UIDRef& item) const override;
};
