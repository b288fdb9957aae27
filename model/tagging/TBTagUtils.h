/*
 * Declares the toolbox as one class without fields, whose operations work on what the caller
 * passes in: a document or item reference, a text range, a list or a book. The book operations do
 * nothing without a book and otherwise hand the job to a framework service. Custom relinking goes
 * through passes, with one list carrying the links from pass to pass. Failures come back in
 * different ways, as a thrown TBError, a text argument or a result, so look at the method before
 * testing its outcome.
 */
#pragma once
// The tag toolbox on the utility boss. The operations live in files by topic
// (TBTagUtils<Topic>.cpp).

#include "ITBTagUtils.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/Utils.h"

#include <functional>

// Only named in return types below, so a declaration is enough here. A source file that calls
// through one of these services has to include its header, as TBTagUtilsBook.cpp does with
// ITBBookRuns.h.
class ITBBookRuns;
class ITBDocumentRuns;
class ITBTagProcessorFactory;

// CPMUnknown supplies the reference counting and the interface queries, and the registration in
// TBTagUtils.cpp lets the object model create the object. As there are no fields, nothing a call
// learns stays in the object for the next one; what must last goes through arguments or lives
// elsewhere.
class TBTagUtils : public CPMUnknown<ITBTagUtils> {
public:
    explicit TBTagUtils(IPMUnknown* boss);

    // The range is a start and a length, not an end: start 10 with length 5 covers positions 10 to
    // 14. An ErrorCode is kSuccess, which is 0, when all went well, so compare it with kSuccess
    // instead of testing it for truth.
    ErrorCode CreateTextTag(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                            const PMString& fieldName, const PMString& key) override;
    bool16 TagPageItem(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                       const PMString& fieldName, const PMString& key) override;
    // A UIDList holds UIDs of a single database, so items from two documents take two calls.
    ErrorCode TagPageItems(const UIDList& items, const PMString& projectName, const PMString& fieldName,
                           const PMString& key) override;
    bool16 ExchangeTags(const UIDRef& document, const IDFile& keyLookup, const IDFile& log) override;
    bool16 ChangeKeys(const UIDRef& document, const UIDRef& project, const Keys& oldKeyFieldNames, bool16 keepGoing,
                      const IDFile* log) override;
    bool16 ReportTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) override;
    // Old names come before new ones and both lists are Keys, so swapped lists compile and ask for
    // the reverse replacement.
    void ReplaceFields(const UIDRef& documentOrItem, ITBProject* project, const Keys& oldFieldNames,
                       const Keys& newFieldNames, eReplaceFieldsLayerType layerType, const PMString& layerName,
                       PMString& info) override;
    void ReplaceRecords(const UIDRef& document, ITBProject* project, const Keys& oldKeys, const Keys& newKeys,
                        PMString& info) override;
    // The second argument picks between this overload and the next: a wrapper pointer, nullptr
    // included, comes here, while kTrue or kFalse goes to the one that takes showResults.
    void DoRemoveFieldMarkers(const UIDRef& document, ITBProductGroupWrapper* wrapper) override;
    void DoRemoveFieldMarkers(const UIDRef& documentOrItem, bool16 showResults) override;
    void DoRemoveFieldMarkers(ITextModel* story, int32 start, int32 length) override;
    void UpdateFurniture(const UIDRef& document, int32 firstPage, int32 lastPage, const K2Vector<int32>* pages,
                         const bool16* removeOverridden) override;
    void UpdateFromDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper) override;
    // The arguments dsv and document are both UIDRef, with dsv first, and the four field names are
    // all PMString, in the order x, y, width, height. The compiler catches no mix-up within either
    // group.
    void UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, ITBProductGroupWrapper* wrapper,
                             const PMString& xField, const PMString& yField, const PMString& widthField,
                             const PMString& heightField, eOccuranceType occurrence, eTagType tagType,
                             const PMString& countedField, eTagOrigin origin) override;
    // Differs from the overload above only in its third argument, which is a list of keys in place
    // of the wrapper.
    void UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, const Keys& keys, const PMString& xField,
                             const PMString& yField, const PMString& widthField, const PMString& heightField,
                             eOccuranceType occurrence, eTagType tagType, const PMString& countedField,
                             eTagOrigin origin) override;
    // Unlike the single-document form, this takes the documents before dsv. It is const, and can
    // still reach the book service because BookRuns() is static.
    void UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                    ITBProductGroupWrapper* wrapper, const PMString& xField, const PMString& yField,
                                    const PMString& widthField, const PMString& heightField, eOccuranceType occurrence,
                                    eTagType tagType, const PMString& countedField, eTagOrigin origin) const override;
    void UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv, const Keys& keys,
                                    const PMString& xField, const PMString& yField, const PMString& widthField,
                                    const PMString& heightField, eOccuranceType occurrence, eTagType tagType,
                                    const PMString& countedField, eTagOrigin origin) const override;
    // Two bool16 values lead the list, allowEmpty and then collate, so a swap goes unnoticed by
    // the compiler.
    void UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                           ITBProductGroupWrapper* wrapper, const PMString& pageNumberField, eOccuranceType occurrence,
                           eTagType tagType, const PMString& countedField) override;
    void UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                           const Keys& keys, const PMString& pageNumberField, eOccuranceType occurrence,
                           eTagType tagType, const PMString& countedField) override;
    // This overload makes no use of dsv: the book run gets an empty UIDRef in its place. The
    // overload with keys does pass dsv on.
    void UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, IBook* book,
                                   const Documents& documents, ITBProductGroupWrapper* wrapper,
                                   const PMString& pageNumberField, eOccuranceType occurrence, eTagType tagType,
                                   const PMString& countedField) override;
    void UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, IBook* book,
                                   const Documents& documents, const Keys& keys, const PMString& pageNumberField,
                                   eOccuranceType occurrence, eTagType tagType, const PMString& countedField) override;
    // Whatever message held is gone afterwards, even when book is null, so an empty message does
    // not prove that a run took place.
    void UpdateBook(IBook* book, const Documents& documents, PMString& message) override;
    // Clears message in the same way as UpdateBook, but passes the wrapper to the run where
    // UpdateBook passes the book's rule set option.
    void UpdateBookPanelSelection(ITBProductGroupWrapper* wrapper, IBook* book, const Documents& documents,
                                  PMString& message) override;
    bool16 UpdatePageItems(const UIDList& items) override;
    bool16 UpdateStories(const UIDList& items) override;
    ErrorCode UpdateTableCell(ITableModel* table, int32 row, int32 column) override;
    bool16 UpdatePageItemsAndStories(const UIDList& items) override;
    void Paginate(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& reference,
                  PMString& text) override;
    bool16 ReportSpaceUsage(const UIDRef& document, PMString& text) override;
    int32 ProcessPageLevelFormattingTagProcessor(ITBProductGroupWrapper* wrapper, const UIDRef& dsv,
                                                 const UIDRef& document) override;
    // Here info is written only once the run has returned its text. With a null book, or when the
    // service is missing and TBError is thrown, the caller's old text stays.
    void ReplaceFieldsForBook(IBook* book, ITBProject* project, const Keys& oldFieldNames, const Keys& newFieldNames,
                              const Documents& documents, PMString& info) override;
    // The pointer removeOverridden goes on to the run just as it came, so null stays distinct from
    // a pointer to kFalse.
    void UpdateFurnitureForBook(IBook* book, const Documents& documents, const bool16* removeOverridden) override;
    void AdoptForBook(IBook* book, const Documents& documents, ITBProject* project, bool16 first,
                      bool16 second) override;
    // Writes nothing back to the caller, but does more than report: afterwards it also refreshes
    // placed statuses for the front document and rebuilds the views.
    void ReportForBook(IBook* book) override;
    void SpaceUsageReportForBook(IBook* book) override;
    void SynchronizeFormattingRules(IBook* book) override;
    void RelinkRecords(const UIDRef& document, const PMString& projectName,
                       const TBRefCountedList<ITBRecord>& records) override;
    bool16 InsertFormattingRuleField(const InDesign::TextRange& range, ITBProject* project,
                                     ITBFieldDefinition* definition, ITBRecord* record, int32& inserted,
                                     PMString& error) override;
    bool16 InsertFormattingRuleFieldMarkerData(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                               ITBProject* project, ITBRecord* record, ITBField* field,
                                               TBFieldContentContext* context) override;
    bool16 ShouldUpdateFormattingRuleField(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                           ITBProject* project, ITBRecord* record, ITBField* field) override;
    int32 UpdateXMLTags(const UIDRef& document, ITBProject* project, ITBRecord* record,
                        bool16 deleteUnmatched) override;
    int32 ComputeDURNALExtents(const UIDRef& document, ITBProject* project, const PMString& fieldName) override;
    bool16 SelectRelated(const UIDList& items) override;
    void UpdateTabularFieldChildField(const UIDRef& document, ITBProject* project, const PMString& fieldName,
                                      const PMString& oldRecordID, const PMString& oldFieldID,
                                      const PMString& newRecordID, const PMString& newFieldID) override;
    // The results come in the order second, then first. Both are PMString, so a call written the
    // other way round compiles and gets the two IDs swapped.
    bool16 GetTabularFieldChildIDs(ITextModel* story, int32 position, PMString& second, PMString& first) override;
    bool16 GetTabularFieldChildIDs(const UIDRef& item, PMString& second, PMString& first) override;
    // The collecting pass: list goes in as the pass's input and is then replaced by what the pass
    // returns. A document without a database or a valid UID leaves it as it was, and so does a
    // missing relink service, which is shown in an alert.
    void DoCollectCustomRelinkTagData(ITBProject* project, const UIDRef& document,
                                      TBRefCountedList<TBCustomRelinkTagData>& list) override;
    // A non-zero dryRun only works the changes out, and 0 applies them. Either way list is the
    // input and is replaced by the result, so the links of a dry run can be handed straight to the
    // applying call. The last argument goes on to the pass unchanged, and the pass's error text is
    // not handed back.
    void DoCustomRelink(ITBProject* project, const UIDRef& document, TBRefCountedList<TBCustomRelinkTagData>& list,
                        int16 dryRun, const PMString& script, int32 flags) override;
    // Loads the script, does a dry run, and applies with the very links that dry run returned.
    // Both passes need the same script text and document, or the links would not belong to what is
    // applied.
    void DoCustomRelinkMenuOption(ITBProject* project, const UIDRef& document, const IDFile& script) override;
    int32 InsertField(ITextModel* story, const RangeData& range, ITBProject* project, ITBRecord* record,
                      ITBField* field, PMString* error) const override;
    // The reference argument is not used. After the book run, the open data sources are brought in
    // step with the front document, which need not be one of the documents passed in.
    void UpdatePanelForBook(IBook* book, const Documents& documents, const UIDRef& reference,
                            const Keys& projectNames) const override;
    // The result tells of failure, not success: kTrue means that nothing was applied and error
    // says why, kFalse that the applying pass was run. On kFalse error is not touched, so old text
    // in it means nothing. The target may be a whole document, given by its database's root UID,
    // or a single item or story.
    bool16 DoCustomRelink(ITBProject* project, const UIDRef& target, const PMString& script, PMString& error) override;
    bool16 DoCustomReportMenuOption(ITBDSVUtils* viewUtilities, const UIDRef& document, const IDFile& script,
                                    PMString& error) override;
    void RemoveFieldMarkersForBook(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper) override;
    // Suspending, resuming and asking are separate calls, yet the class has no field for the
    // state, so it is kept outside this object and does not belong to one caller.
    void SuspendPlaceCountTracking() override;
    void ResumePlaceCountTracking() override;
    bool16 IsPlaceCountTrackingSuspended() override;
    // The item is taken by non-const reference and may be changed in place; keep a copy if the
    // original reference is still needed.
    void ResolveToChildOfSpread(UIDRef& item, bool16 follow) override;
    void UpdateDocumentField(const UIDRef& document, const PMString& projectName, const PMString& fieldName) override;
    void UpdateSingleField(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                           int16 downloadImages, eApplyPaginationRulesPrefs prefs, int16 skipRulesPass) override;
    void UpdateDocumentWithWrapperContents(const UIDRef& document, const PMString& projectName,
                                           ITBProductGroupWrapper* wrapper, int16 downloadImages,
                                           eApplyPaginationRulesPrefs prefs, int16 skipRulesPass) override;
    bool16 InsertTabularFieldUsingFormattingRule(const InDesign::TextRange& range, ITBProject* project,
                                                 ITBFieldDefinition* definition, ITBRecord* record, int32& inserted,
                                                 PMString& error, TBUpdateDocumentStats* statistics) override;
    bool16 InsertFormattingRuleTabularFieldMarkerData(const InDesign::TextRange& range, ITBProject* project,
                                                      ITBRecord* record, ITBField* field, PMString& error) override;
    bool16 ShouldUpdateFormattingRuleTabularField(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                                  ITBProject* project, ITBRecord* record, ITBField* field) override;
    bool16 GetFieldDependancyString(ITBProject* project, ITBRecord* record, ITBField* field, PMString& value,
                                    PMString& error) override;
    bool16 HasAnyTaggedContent(IHierarchy* item) override;
    bool16 HasAnyTaggedContent(ITextModel* story, int32 start, int32 length) override;
    void UpdateDocumentFieldByKey(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                  const PMString& key) override;
    void UpdateSingleFieldByKey(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                const PMString& key, int16 downloadImages, eApplyPaginationRulesPrefs prefs,
                                int16 skipRulesPass) override;
    bool16 ProcessSingleTextTag(ITextModel* story, int32 start, int32 length) override;
    bool16 ProcessSingleFrameTag(const UIDRef& item) override;
    // The key comes before the field name here, the reverse of CreateTextTag and
    // UpdateDocumentFieldByKey. Both are PMString, so the wrong order compiles.
    void UpdateLink(const UIDRef& item, ITBPageItemData::eType type, const PMString& projectName, const PMString& key,
                    const PMString& fieldName) override;
    bool16 ProcessRemoveFieldMakerAt(ITextModel* story, int32 start, int32 length) override;
    bool16 ProcessRemoveFieldMakerAt(const UIDRef& item) override;
    bool16 InsertContentForField(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                 int32 position, int32 length) override;

    // The passes of the update entry points, for the project of that name (nothing without it
    // or without its utilities): `passes` runs images first, then formatting rules when it is
    // told to (unless skipped or not wanted by the project), then the update. Opens no command
    // sequence.
    using UpdatePasses = std::function<void(bool16 runRules)>;
    // The runRules value handed to the callable already takes account of skipRulesPass and the
    // project's wish, so the callable need not ask again. Callers that want a single undo step go
    // through UpdateInOneStep or open a sequence of their own.
    void UpdateDocumentWithTagProcessors(const PMString& projectName, int16 skipRulesPass, const UpdatePasses& passes);

    // Every open data source brought in step with the document, and its views redrawn.
    static void DoSynchroniseAllProjects(const UIDRef& document);

    // Whether `document` may be worked on: a database and a valid UID.
    static bool IsUsableDocument(const UIDRef& document);
    // The tag processor framework's services on the utility boss; an operation that finds
    // one missing fails with an internal error instead of doing nothing.
    static Utils<ITBDocumentRuns> DocumentRuns();
    // The result can be used with -> at once, because a missing service ends in TBError and not in
    // an empty Utils.
    static Utils<ITBTagProcessorFactory> TagProcessors();
    // Book operations call this after their test for a null book, so a call without a book returns
    // quietly even where the service is missing.
    static Utils<ITBBookRuns> BookRuns();

    // UpdateDocumentWithTagProcessors and the error check as one undo step named for the
    // update, then the run's statistics shown. A pass that throws takes the whole step back
    // before the exception goes on.
    void UpdateInOneStep(const UIDRef& document, const PMString& projectName, int16 skipRulesPass,
                         const UpdatePasses& passes, const TBUpdateDocumentStats& stats);
};
