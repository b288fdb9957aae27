/*
 * Gives callers one abstract interface to a wide set of page-item, text, encryption and scripting
 * helpers. Every operation is pure virtual and const, and works on what its arguments name: a
 * UIDRef, a story with a range, or a project with its record and field. Results come back partly
 * as the return value and partly through reference or pointer parameters, which often serve as
 * input too. Return conventions differ: an ErrorCode of 0 means success, while a bool16 of 0 means
 * false, so one kind of test cannot serve both. Page-item, text and record data reach the script
 * and command runners as arguments, and computed text returns through `result`.
 */
#pragma once
// The general utility service, on the host's utility boss: page-item walks and
// geometry, snippet export, tag-processor runs, field and marker utilities, text
// conversions, digests, encryption, scripts, command-language and Lua entry points,
// temporary data source views, master overrides and picture import. It keeps no state.
// Both plug-ins reach it with Utils<ITBUtils>() and share this order of operations.

#include "TBLUARunValues.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <ctime>
#include <string>

// Names are enough here because these types appear below only behind pointers or references, as
// template arguments, or as a declared return type. Code that calls or implements a method needs
// the full headers of the types it touches.
class IDocument;
class IGraphicsPort;
class ILanguage;
class INXOptions;
class IScript;
class ISpread;
class IStyleGroupManager;
class ITableTarget;
class ITBField;
class ITBFieldDefinitionList;
class ITBHTMLTable;
class ITBLUAExecutionContext;
class ITBDSV;
class ITBPageItemData;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class ITBRecordSetsPersistData;
class TBError;
class TBProjectProductFieldString;
class TBScriptArg;
// RunScript returns this type by value. Declaring that with an incomplete type is legal, but
// calling or defining the method is not, so both sides must include the full definition.
class TBScriptEventResult;
class TBTagProcessor;
struct lua_State;
namespace InDesign {
// Has to be declared inside its namespace: a global `class TextRange` would be a different type,
// and the InDesign::TextRange parameter below would not compile.
class TextRange;
}

// Calls go through the virtual table by slot, so inserting, removing or moving a method, or
// changing a signature, means rebuilding the implementation and every caller together. A caller
// built against another order would reach the wrong method without any message.
class ITBUtils : public IPMUnknown {
public:
    // Lets Utils and InterfacePtr find the interface from its type alone, so it must be the ID
    // under which the implementation is registered on the boss.
    static constexpr PMIID kDefaultIID = IID_ITBUTILS;

    using StringList = K2Vector<PMString, K2Allocator<PMString>>;
    using Variables = K2Vector<TBLUARunValues::Variable>;
    using Availability = TBLUARunValues::eCommandAvailability;

    // A view of `project` set up from the view package of `item`; null with `error` set.
    virtual ITBDSV* QueryNonPersistentDSV_Versions(const UIDRef& item, ITBProject* project, TBError& error,
                                                                ITBRecordSetsPersistData* recordSets) const = 0;
    // Whether pagination keeps undo steps (the application preference); false without one.
    virtual bool16 WantUndoSupport() const = 0;
    // Empties the undo history of the document `document` names; runs no command.
    virtual void DiscardCommandHistory(const UIDRef& document) const = 0;
    virtual void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                          StringList& examples, int16 kind) const = 0;
    // Caret codes ("^t") to characters and back.
    virtual void ConvertFromUI(PMString& text) const = 0;
    // Rewrites the caller's string, a tab becoming "^t" for example. Keep a copy if the raw
    // characters are still needed.
    virtual void ConvertToUI(PMString& text) const = 0;
    // A UIDList carries one database for all its UIDs, so the items of one call come from a single
    // document. This form takes no file and answers with an error code.
    virtual ErrorCode ExportPageItemsToFile(const UIDList& items, const INXOptions& options) const = 0;
    // Unlike the form without a file, this returns a point, so a comparison with 0 or kSuccess
    // does not carry over when switching between the two.
    virtual PMPoint ExportPageItemsToFile(const IDFile& file, const UIDList& items,
                                          const INXOptions& options) const = 0;
    virtual int32 ExportGroups(const UIDList& items) const = 0;
    // A UID means nothing without its database; pair the result with the database of `manager`
    // before using it as a UIDRef.
    virtual UID FindStyleByName(IStyleGroupManager* manager, const PMString& name) const = 0;
    virtual bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                 int16 showProgress) const = 0;
    // `masterItems` is taken by value, so changes made to the list during the call do not reach
    // the caller's copy; the new items come back in `overrides`.
    virtual bool16 OverrideItems(const UIDRef& page, UIDList masterItems, UIDList& overrides) const = 0;
    virtual bool16 OverrideItem(const UIDRef& page, const UIDRef& masterItem, UIDRef& override) const = 0;
    // Threaded frames share one story, so do not pair `frames` and `stories` by index.
    virtual void GetTextModels(const UIDList& frames, UIDList& stories) const = 0;
    // Starts from the page item alone. The `_Versions` form takes a project as well, and
    // QueryNonPersistentDSV2 takes only the project and no record sets.
    virtual ITBDSV* QueryNonPersistentDSV(const UIDRef& item, TBError& error,
                                                       ITBRecordSetsPersistData* recordSets) const = 0;
    virtual ITBDSV* QueryNonPersistentDSV2(ITBProject* project, TBError& error) const = 0;
    virtual WideString GetBlackBoxDataSource(const UIDRef& item) const = 0;
    // Reports nothing but `result`. ExecuteCommands takes the same inputs and adds a bool16 answer
    // and an error text, for callers that must notice a failure.
    virtual void ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& commands,
                                 PMString& result) const = 0;
    virtual TBScriptEventResult RunScript(const IDFile& script,
                                          const K2Vector<TBScriptArg, K2Allocator<TBScriptArg>>* arguments,
                                          int16 showErrorAlert, int16 invokeDebugger) const = 0;
    virtual void ReapplyFitting(const UIDRef& frame) const = 0;
    virtual void OpenFileInBrowser(const PMString& path) const = 0;
    virtual void OpenFileInBrowser(const IDFile& file) const = 0;
    virtual void EncodeEntities(PMString& text) const = 0;
    virtual bool16 IsEncypted(unsigned char* bytes, int length, int& markerLength) const = 0;
    // Works on the caller's buffer. `length` is passed by value, so a call has no way to report a
    // different size afterwards.
    virtual bool16 Encrypt(unsigned char* bytes, int length, PMString* key) const = 0;
    virtual bool16 Decrypt(unsigned char* bytes, int length, PMString* key) const = 0;
    // The answer is in `encrypted`; the return value is a separate result and must not be read as
    // "the file is encrypted".
    virtual bool16 GetIsFileEncypted(const IDFile& file, int16& encrypted) const = 0;
    // The const covers only the IDFile object, which names the file; it gives no promise about the
    // file's contents.
    virtual bool16 EncyptedFile(const IDFile& file) const = 0;
    virtual bool16 DecryptFile(const IDFile& file) const = 0;
    // Inline encryption of single values: the key a value in the inline form was made with.
    virtual bool16 GetEncryptionKey(PMString& text, PMString& key) const = 0;
    virtual bool16 CalculateEntireBounds(const UIDList& items, PMRect& bounds, K2Vector<PMRect>* rects) const = 0;
    virtual bool16 GetRectsForCollisionDetection(const UIDList& items, K2Vector<PMRect>* rects) const = 0;
    virtual void CleanUpHTML(PMString& text) const = 0;
    // `range` is a non-const reference and may differ after the call, so do not reuse offsets
    // taken from it earlier.
    virtual bool16 ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                                                     const PMString& fieldName, const PMString& text, PMString& result,
                                                     PMString* error, PMString& row) const = 0;
    // Columns come before rows. Both are int references, so swapped arguments compile without a
    // warning.
    virtual bool16 ParseForTABLE(const WideString& html, int& columns, int& rows) const = 0;
    // A SHA-1 digest is 20 bytes, or 40 characters as hex digits. Raw bytes may include zeros, so
    // measure the result with size(), not as a C string. `data` is a non-const reference and
    // cannot take a literal or a temporary.
    virtual std::string SHA1Encode(std::string& data, int16 hex) const = 0;
    // There is no switch for the form here, unlike SHA1Encode. A SHA-256 digest is 32 bytes, which
    // makes 64 hex digits.
    virtual std::string SHA256Encode(const std::string& data) const = 0;
    // Here the output comes first and the input is a pointer with a length, the reverse of the
    // std::string overload, which returns its digest.
    virtual bool16 SHA1Encode(WideString& digest, const char* bytes, int length, int16 hex) const = 0;
    virtual void DecodeEntities(PMString& text) const = 0;
    virtual ErrorCode GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                         ITextModel* story, const RangeData& range) const = 0;
    // `item` is both input and output, so keep a copy of the UIDRef if the starting item is needed
    // later.
    virtual void GetOutermostGroup(UIDRef& item) const = 0;
    // The drawing counterpart of the text-range overload: it takes a port and bounds in place of
    // the range, and has no `row` output.
    virtual bool16 ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds, ITBProject* project,
                                                     ITBRecord* record, const PMString& fieldName, const PMString& text,
                                                     PMString& result, PMString* error) const = 0;

    // Lua entry points.
    virtual int16 RunLUACommand(const IDFile& script, Variables& variables, ITBProject* project, ITBRecord* record,
                                ITBField* field, PMString* result, Availability availability) const = 0;
    // A path held in a PMString selects this script-text overload, not the file one; convert it
    // with PMStringToIDFile first. Default arguments of virtual methods follow the static type, so
    // calls through this interface get a null `context` whatever default an override declares.
    virtual int16 RunLUACommand(const PMString& script, Variables& variables, ITBProject* project, ITBRecord* record,
                                ITBField* field, PMString* result, Availability availability,
                                ITBLUAExecutionContext* context = nullptr) const = 0;
    // The families differ in argument count: five with a product group wrapper, six with a record
    // list, seven or eight with a record and field. Null arguments therefore cannot select the
    // wrong family.
    virtual int16 RunLUACommand(const IDFile& script, Variables& variables, ITBProductGroupWrapper* wrapper,
                                PMString* result, Availability availability) const = 0;
    virtual int16 RunLUACommand(const PMString& script, Variables& variables, ITBProductGroupWrapper* wrapper,
                                PMString* result, Availability availability) const = 0;
    // Runs in a Lua state the caller already holds, where the RunLUACommand forms take a script;
    // that state must stay open throughout the call.
    virtual int16 RunLUAMethod(lua_State* state, PMString& name, int reference, Variables& variables, PMString& error,
                               Variables* tableEntries, int16 asGlobals) const = 0;
    virtual int16 ExecuteLUAMethod(const PMString& script, const PMString& name, std::string& resultText,
                                   PMString& error) const = 0;
    virtual int16 RunLUACommand(const PMString& script, Variables& variables, ITBRecordList* records,
                                ITBFieldDefinitionList* definitions, PMString* result,
                                Availability availability) const = 0;
    virtual int16 RunLUACommand(const IDFile& script, Variables& variables, ITBRecordList* records,
                                ITBFieldDefinitionList* definitions, PMString* result,
                                Availability availability) const = 0;
    // `result` precedes `variables` here, and `variables` is a pointer, the other way round from
    // RunLUACommand.
    virtual ITBHTMLTable* QueryLUATable(const PMString& script, ITBProject* project, ITBRecord* record, ITBField* field,
                                        PMString* result, Variables* variables, Availability availability) const = 0;
    virtual ITBHTMLTable* QueryLUATableBasic(const PMString& script, PMString* result, Variables* variables,
                                             Availability availability) const = 0;
    // The clear, set and get methods for computed fields address a page item; GetComputedContent
    // and SetComputedContent address a position in a story.
    virtual void ClearComputedFieldComamnd(const UIDRef& item) const = 0;
    virtual void SetComputedFieldCommand(const UIDRef& item, const PMString& command) const = 0;
    virtual int16 GetComputedFieldCommand(const UIDRef& item, PMString& command) const = 0;
    virtual ErrorCode InsertComputedFieldImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                               ITBRecord* record, ITBField* field, const PMString& command) const = 0;
    virtual void ReportLUA() const = 0;

    virtual ErrorCode RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef& document,
                                                                   const PMString& dataSourceName, int32& count,
                                                                   bool16 countOnly) const = 0;
    virtual ErrorCode ResizeToPageitems(const UIDRef& item, const PMReal& width, const PMReal& height,
                                        bool16 scale) const = 0;
    // Takes no direction flag and reports no error. Both strings carry their own size, so use
    // size() rather than looking for a terminating zero.
    virtual std::string EncryptDecrypt(const std::string& data, const std::string& key) const = 0;
    virtual bool16 PageHasTaggedContent(const UIDRef& document, int32 pageIndex) const = 0;
    virtual void UpdateContentCreationCustomFields(ITBProductGroupWrapper* wrapper) const = 0;
    virtual bool16 OverrideAndDeleteItems(const UIDRef& page, UIDList items) const = 0;
    virtual std::string ConvertJSONtoXML(const std::string& json) const = 0;
    virtual K2Vector<PMString> GetFieldNamesInDocument(IDocument* document) const = 0;
    virtual K2Vector<PMString> GetFieldNamesInDocument(IDocument* document,
                                                       const K2Vector<PMString>& fieldNames) const = 0;
    // Edits `content` in place and gives no verdict on it. For text going back into a numeric
    // field use PrepareDocContentForWriteBack, whose answer tells whether it is a number.
    virtual void PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content) const = 0;

    // Tag-processor runs: 0 on success, 1 on failure (null processor, broken frame).
    virtual ErrorCode DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const = 0;
    // Returns nothing, unlike the UIDList form, so whatever the run found has to be read from
    // `processor`, which the caller keeps.
    virtual void DoTagProcessor(IDocument* document, TBTagProcessor* processor) const = 0;

    // Definitions come before records here, while RunLUACommand takes the records first.
    virtual int16 PreprocessRecordsLUA(const PMString& script, ITBFieldDefinitionList* definitions,
                                       ITBRecordList* records, PMString& result, Availability availability) const = 0;
    // Width over height of an image file, from its header; false when it cannot be told.
    virtual bool16 GetAspectRatio(IDFile& file, PMReal& ratio) const = 0;
    // `key` and `value` have the same type, so swapping them compiles. The InterfacePtr is passed
    // by value and holds its own reference to the script during the call.
    virtual ErrorCode SetScriptLabel(InterfacePtr<IScript> script, const PMString& key,
                                     const PMString& value) const = 0;
    virtual ErrorCode SetScriptLabel(InterfacePtr<IScript> script, const PMString& value) const = 0;
    virtual ErrorCode CopyTextToClipboard(const PMString& text) const = 0;
    virtual int32 GetScriptUserInteractionLevel() const = 0;
    // The parameters are those of the POSIX function. In a tm, months count from 0 and years from
    // 1900: "2024-03-05" read with "%Y-%m-%d" means tm_year 124, tm_mon 2, tm_mday 5. Clear the
    // struct beforehand, since a format need not set every field.
    virtual char* strptime(const char* text, const char* format, tm* time) const = 0;
    // Writes to a PMString, so there is no buffer size to pass. Inside an implementing class the
    // plain name finds this member, so the C function must be called as ::strftime or
    // std::strftime.
    virtual size_t strftime(PMString& out, const char* format, const tm* time) const = 0;
    virtual PMString GetMostUsedDataSourceOnSpread(ISpread* spread) const = 0;
    virtual PMReal RoundHeightForFittingUsingMultiple(const PMReal& height, const PMReal& multiple) const = 0;
    virtual bool16 ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& commands, PMString& result,
                                   PMString* error) const = 0;
    virtual int LinguisticCompare(const PMString& a, const PMString& b, ILanguage* language) const = 0;
    virtual bool16 ExpandScriptDocumentationProcess(PMString& indexPath) const = 0;
    // Lengths count 16-bit units, not characters: one outside the basic plane counts as 2. The
    // replacement type is nested in ITextModel, which is why that header is included rather than
    // the class merely declared.
    virtual bool16 TextDiffhelper(int oldLength, const unsigned short* oldText, int newLength,
                                  const unsigned short* newText,
                                  K2Vector<ITextModel::SingleReplacementInfo,
                                           K2Allocator<ITextModel::SingleReplacementInfo>>& replacements) const = 0;
    virtual bool16 ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error) const = 0;

    // Inline encryption of single values (the form, key material and marker are the
    // encryption family's): decrypting, encrypting and testing a value.
    virtual bool16 DecryptDataInline(std::string& text, PMString* key, bool16* wrongKey) const = 0;
    // Replaces `text` itself; `wrongKey` reports a key mismatch apart from the return value.
    virtual bool16 DecryptDataInline(PMString& text, PMString* key, bool16* wrongKey) const = 0;
    // The key is a reference here, so one must be supplied, whereas DecryptDataInline takes a
    // pointer.
    virtual bool16 EncryptDataInline(PMString& text, PMString& key) const = 0;
    virtual bool16 IsEncryptedData(PMString& text) const = 0;
    virtual bool16 IsEncryptedData(std::string& text) const = 0;

    virtual void PMStringToIDFile(const PMString& path, IDFile& file) const = 0;
    virtual IDFile PMStringToSysFile(const PMString* path) const = 0;
    virtual const char* GetApplicationLocale() const = 0;
    virtual bool16 DownloadURLBasedImage(ITBProject* project, ITBRecord* record, ITBField* field,
                                         PMString* content) const = 0;
    // The formatting preference precedes the pagination one, the reverse of
    // ITBUpdateSuite::Update; the distinct enum types make the compiler catch a swap. The three
    // bool16 values at the end have no such protection.
    virtual void UpdateDocumentSelection(ITBProject* project, const UIDRef& document,
                                         eApplyFormattingRulesPrefs formattingRules,
                                         eApplyPaginationRulesPrefs paginationRules, bool16 updateFlag, bool16 unused,
                                         bool16 downloadImages) const = 0;
    virtual void AutoCheckForErrorsIfNeeded(const UIDRef& document) const = 0;
    // Delivers the script's source in `text`, the form the PMString overloads of RunLUACommand
    // accept.
    virtual int16 LoadLuaFile(const IDFile& script, PMString& text) const = 0;
    virtual void ExecuteAllScriptsInFolder(IDFile& folder) const = 0;
    // Edits the name in place. Dropping characters can make two different names equal, so test for
    // duplicates after this call, not before.
    virtual bool16 RemoveIllegalFieldNameChars(PMString& name) const = 0;
    virtual bool16 GetGraphicPath(const UIDRef& frame, PMString& path) const = 0;
    // In the host a frame and the graphic inside it are separate page items with their own UIDs;
    // use `content` only when the answer is true.
    virtual bool16 GetContentUIDRef(const UIDRef& frame, UIDRef& content) const = 0;
    // Three strings of one type in a row: data source, field, record key, the same order as in
    // ITBThirdPartyUtils::FieldInstance. A mix-up compiles.
    virtual bool16 UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName,
                                           const PMString& fieldName, const PMString& recordKey) const = 0;
    virtual bool16 ApplyCharAttributeHelper(ITextModel* story, int32 index, int32 markerType, const PMString& first,
                                            const PMString& second, const PMString& third, bool16 firstFlag,
                                            bool16 secondFlag) const = 0;
    virtual bool16 SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 flag) const = 0;
    virtual bool16 GetComputedContent(ITextModel* story, int32 index, PMString& command) const = 0;
    virtual bool16 SetComputedContent(ITextModel* story, int32 index, const PMString& command) const = 0;
    virtual void DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const = 0;
    virtual ErrorCode DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const = 0;
    // The answer describes the moment of the call; the file can appear or vanish before it is
    // opened, so opening it still needs its own error check.
    virtual bool16 FileExists(const PMString& path) const = 0;
    virtual int32 GetBuildNumber() const = 0;
    virtual ErrorCode RunScriptTest(ITBProject* project, UIDRef& item) const = 0;
    // PrepareDocContentForFieldUpdate for text written back into the data source, which a
    // numeric field only takes when it is a number: false for numeric text that is no
    // number (`content` then as it was read, its decoration taken off).
    virtual bool16 PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field, PMString& content) const = 0;
};
