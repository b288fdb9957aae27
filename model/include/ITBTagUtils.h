#pragma once
// The tag toolbox as a service on the host's utility boss (Utils<ITBTagUtils>): removing,
// exchanging, re-keying, replacing, relinking, reporting and updating the tagged content
// of documents and books. Stateless. Both plug-ins call through this table, so the
// operations keep their order: a new operation goes at the end, never in between.
//
// Every operation that takes a document first checks it: a reference without a database
// or with the invalid UID does nothing and answers its value for nothing done. An
// operation whose family is not in this build yet raises TBError "not available yet".

#include "ITBPageItemData.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IBook;
class IHierarchy;
class ITableModel;
class ITBDSVUtils;
class ITBField;
class ITBFieldDefinition;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITextModel;
class TBCustomRelinkTagData;
class TBFieldContentContext;
class TBUpdateDocumentStats;
template <class T>
class TBRefCountedList;
namespace InDesign {
class TextRange;
}

class ITBTagUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTAGUTILS;

    // Which of a record's pages a page-number or page-position field receives.
    enum eOccuranceType : int32 { kAllOccurrences = 0, kFirstOccurrence = 1, kLastOccurrence = 2 };
    // Which tags a page-number or page-position update counts.
    enum eTagType : int32 { kAnyTag = 0, kTextTag = 1, kFrameTag = 2 };
    // Where page positions are measured from; every value but 2 means the page.
    enum eTagOrigin : int32 { kPageOrigin = 0, kSpreadOrigin = 2 };
    // Which layers a replace-fields run touches; tags on locked layers never change.
    enum eReplaceFieldsLayerType : int32 { kAllLayers = 0, kActiveLayer = 1, kNamedLayer = 2 };

    using Keys = K2Vector<PMString>;
    using Documents = K2Vector<int32>;

    // 1-3: tagging existing content.
    virtual ErrorCode CreateTextTag(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                                    const PMString& fieldName, const PMString& key) = 0;
    virtual bool16 TagPageItem(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                               const PMString& fieldName, const PMString& key) = 0;
    virtual ErrorCode TagPageItems(const UIDList& items, const PMString& projectName, const PMString& fieldName,
                                   const PMString& key) = 0;
    // 4-11: document-wide runs.
    virtual bool16 ExchangeTags(const UIDRef& document, const IDFile& keyLookup, const IDFile& log) = 0;
    virtual bool16 ChangeKeys(const UIDRef& document, const UIDRef& project, const Keys& oldKeyFieldNames,
                              bool16 keepGoing, const IDFile* log = nullptr) = 0;
    virtual bool16 ReportTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) = 0;
    virtual void ReplaceFields(const UIDRef& documentOrItem, ITBProject* project, const Keys& oldFieldNames,
                               const Keys& newFieldNames, eReplaceFieldsLayerType layerType, const PMString& layerName,
                               PMString& info) = 0;
    virtual void ReplaceRecords(const UIDRef& document, ITBProject* project, const Keys& oldKeys, const Keys& newKeys,
                                PMString& info) = 0;
    virtual void DoRemoveFieldMarkers(const UIDRef& document, ITBProductGroupWrapper* wrapper) = 0;
    virtual void DoRemoveFieldMarkers(const UIDRef& documentOrItem, bool16 showResults) = 0;
    virtual void DoRemoveFieldMarkers(ITextModel* story, int32 start, int32 length) = 0;
    // 12-23: furniture, data taken back, page positions and numbers, books.
    virtual void UpdateFurniture(const UIDRef& document, int32 firstPage, int32 lastPage,
                                 const K2Vector<int32>* pages = nullptr, const bool16* removeOverridden = nullptr) = 0;
    virtual void UpdateFromDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper) = 0;
    virtual void UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                     const PMString& xField, const PMString& yField, const PMString& widthField,
                                     const PMString& heightField, eOccuranceType occurrence, eTagType tagType,
                                     const PMString& countedField, eTagOrigin origin) = 0;
    virtual void UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, const Keys& keys,
                                     const PMString& xField, const PMString& yField, const PMString& widthField,
                                     const PMString& heightField, eOccuranceType occurrence, eTagType tagType,
                                     const PMString& countedField, eTagOrigin origin) = 0;
    virtual void UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                            ITBProductGroupWrapper* wrapper, const PMString& xField,
                                            const PMString& yField, const PMString& widthField,
                                            const PMString& heightField, eOccuranceType occurrence, eTagType tagType,
                                            const PMString& countedField, eTagOrigin origin) const = 0;
    virtual void UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                            const Keys& keys, const PMString& xField, const PMString& yField,
                                            const PMString& widthField, const PMString& heightField,
                                            eOccuranceType occurrence, eTagType tagType, const PMString& countedField,
                                            eTagOrigin origin) const = 0;
    virtual void UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                                   ITBProductGroupWrapper* wrapper, const PMString& pageNumberField,
                                   eOccuranceType occurrence, eTagType tagType, const PMString& countedField) = 0;
    virtual void UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                                   const Keys& keys, const PMString& pageNumberField, eOccuranceType occurrence,
                                   eTagType tagType, const PMString& countedField) = 0;
    virtual void UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, IBook* book,
                                           const Documents& documents, ITBProductGroupWrapper* wrapper,
                                           const PMString& pageNumberField, eOccuranceType occurrence, eTagType tagType,
                                           const PMString& countedField) = 0;
    virtual void UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, IBook* book,
                                           const Documents& documents, const Keys& keys,
                                           const PMString& pageNumberField, eOccuranceType occurrence, eTagType tagType,
                                           const PMString& countedField) = 0;
    virtual void UpdateBook(IBook* book, const Documents& documents, PMString& message) = 0;
    virtual void UpdateBookPanelSelection(ITBProductGroupWrapper* wrapper, IBook* book, const Documents& documents,
                                          PMString& message) = 0;
    // 24-30: targeted updates and reports.
    virtual bool16 UpdatePageItems(const UIDList& items) = 0;
    virtual bool16 UpdateStories(const UIDList& items) = 0;
    virtual ErrorCode UpdateTableCell(ITableModel* table, int32 row, int32 column) = 0;
    virtual bool16 UpdatePageItemsAndStories(const UIDList& items) = 0;
    virtual void Paginate(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& reference,
                          PMString& text) = 0;
    // The space usage report of the document (ITBSpaceUsageReport), written and posted;
    // failures are shown as alerts, `text` is left as it is. False when nothing was posted.
    virtual bool16 ReportSpaceUsage(const UIDRef& document, PMString& text) = 0;
    virtual int32 ProcessPageLevelFormattingTagProcessor(ITBProductGroupWrapper* wrapper, const UIDRef& dsv,
                                                         const UIDRef& document) = 0;
    // 31-36: book runs.
    virtual void ReplaceFieldsForBook(IBook* book, ITBProject* project, const Keys& oldFieldNames,
                                      const Keys& newFieldNames, const Documents& documents, PMString& info) = 0;
    virtual void UpdateFurnitureForBook(IBook* book, const Documents& documents,
                                        const bool16* removeOverridden = nullptr) = 0;
    virtual void AdoptForBook(IBook* book, const Documents& documents, ITBProject* project, bool16 first,
                              bool16 second) = 0;
    virtual void ReportForBook(IBook* book) = 0;
    virtual void SpaceUsageReportForBook(IBook* book) = 0;
    virtual void SynchronizeFormattingRules(IBook* book) = 0;
    // 37-44: relinking, formatting-rule fields, XML tags, extents, related items.
    virtual void RelinkRecords(const UIDRef& document, const PMString& projectName,
                               const TBRefCountedList<ITBRecord>& records) = 0;
    virtual bool16 InsertFormattingRuleField(const InDesign::TextRange& range, ITBProject* project,
                                             ITBFieldDefinition* definition, ITBRecord* record, int32& inserted,
                                             PMString& error) = 0;
    virtual bool16 InsertFormattingRuleFieldMarkerData(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                                       ITBProject* project, ITBRecord* record, ITBField* field,
                                                       TBFieldContentContext* context = nullptr) = 0;
    virtual bool16 ShouldUpdateFormattingRuleField(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                                   ITBProject* project, ITBRecord* record, ITBField* field) = 0;
    // Every XML element of the document's stories whose tag names a field of the record
    // takes its content, in one step; a story that fails takes the whole step back, is told
    // to the user and answers its code.
    virtual int32 UpdateXMLTags(const UIDRef& document, ITBProject* project, ITBRecord* record,
                                bool16 deleteUnmatched) = 0;
    // The space each notice takes in the document, written into its field `fieldName` in
    // millimetres (ITBCustomerSpaceAnalysis); 0 done, 2 without document or data source.
    virtual int32 ComputeDURNALExtents(const UIDRef& document, ITBProject* project, const PMString& fieldName) = 0;
    virtual bool16 SelectRelated(const UIDList& items) = 0;
    virtual void UpdateTabularFieldChildField(const UIDRef& document, ITBProject* project, const PMString& fieldName,
                                              const PMString& oldRecordID, const PMString& oldFieldID,
                                              const PMString& newRecordID, const PMString& newFieldID) = 0;
    // 45-54: tabular child IDs, custom relink and reports, field insertion, book panels.
    virtual bool16 GetTabularFieldChildIDs(ITextModel* story, int32 position, PMString& second, PMString& first) = 0;
    virtual bool16 GetTabularFieldChildIDs(const UIDRef& item, PMString& second, PMString& first) = 0;
    virtual void DoCollectCustomRelinkTagData(ITBProject* project, const UIDRef& document,
                                              TBRefCountedList<TBCustomRelinkTagData>& list) = 0;
    virtual void DoCustomRelink(ITBProject* project, const UIDRef& document,
                                TBRefCountedList<TBCustomRelinkTagData>& list, int16 dryRun, const PMString& script,
                                int32 flags) = 0;
    virtual void DoCustomRelinkMenuOption(ITBProject* project, const UIDRef& document, const IDFile& script) = 0;
    virtual int32 InsertField(ITextModel* story, const RangeData& range, ITBProject* project, ITBRecord* record,
                              ITBField* field, PMString* error = nullptr) const = 0;
    virtual void UpdatePanelForBook(IBook* book, const Documents& documents, const UIDRef& reference,
                                    const Keys& projectNames) const = 0;
    virtual bool16 DoCustomRelink(ITBProject* project, const UIDRef& target, const PMString& script,
                                  PMString& error) = 0;
    virtual bool16 DoCustomReportMenuOption(ITBDSVUtils* viewUtilities, const UIDRef& document, const IDFile& script,
                                            PMString& error) = 0;
    virtual void RemoveFieldMarkersForBook(IBook* book, const Documents& documents,
                                           ITBProductGroupWrapper* wrapper) = 0;
    // 55-57: placed-count tracking over the text-command hooks; suspensions nest.
    virtual void SuspendPlaceCountTracking() = 0;
    virtual void ResumePlaceCountTracking() = 0;
    virtual bool16 IsPlaceCountTrackingSuspended() = 0;
    // 58-65: spread items, field updates, tabular fields through formatting rules.
    virtual void ResolveToChildOfSpread(UIDRef& item, bool16 follow) = 0;
    virtual void UpdateDocumentField(const UIDRef& document, const PMString& projectName,
                                     const PMString& fieldName) = 0;
    virtual void UpdateSingleField(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                   int16 downloadImages, eApplyPaginationRulesPrefs prefs, int16 skipRulesPass) = 0;
    virtual void UpdateDocumentWithWrapperContents(const UIDRef& document, const PMString& projectName,
                                                   ITBProductGroupWrapper* wrapper, int16 downloadImages,
                                                   eApplyPaginationRulesPrefs prefs, int16 skipRulesPass) = 0;
    virtual bool16 InsertTabularFieldUsingFormattingRule(const InDesign::TextRange& range, ITBProject* project,
                                                         ITBFieldDefinition* definition, ITBRecord* record,
                                                         int32& inserted, PMString& error,
                                                         TBUpdateDocumentStats* statistics) = 0;
    virtual bool16 InsertFormattingRuleTabularFieldMarkerData(const InDesign::TextRange& range, ITBProject* project,
                                                              ITBRecord* record, ITBField* field, PMString& error) = 0;
    virtual bool16 ShouldUpdateFormattingRuleTabularField(const InDesign::TextRange& range,
                                                          ITBFieldDefinition* definition, ITBProject* project,
                                                          ITBRecord* record, ITBField* field) = 0;
    virtual bool16 GetFieldDependancyString(ITBProject* project, ITBRecord* record, ITBField* field, PMString& value,
                                            PMString& error) = 0;
    // 66-67: whether a page item or a text range holds any field marker or tagged frame.
    virtual bool16 HasAnyTaggedContent(IHierarchy* item) = 0;
    virtual bool16 HasAnyTaggedContent(ITextModel* story, int32 start, int32 length) = 0;
    // 68-75: keyed updates, single tags, links, removal at a place, content for a field.
    virtual void UpdateDocumentFieldByKey(const UIDRef& document, const PMString& projectName,
                                          const PMString& fieldName, const PMString& key) = 0;
    virtual void UpdateSingleFieldByKey(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                        const PMString& key, int16 downloadImages, eApplyPaginationRulesPrefs prefs,
                                        int16 skipRulesPass) = 0;
    virtual bool16 ProcessSingleTextTag(ITextModel* story, int32 start, int32 length) = 0;
    virtual bool16 ProcessSingleFrameTag(const UIDRef& item) = 0;
    virtual void UpdateLink(const UIDRef& item, ITBPageItemData::eType type, const PMString& projectName,
                            const PMString& key, const PMString& fieldName) = 0;
    virtual bool16 ProcessRemoveFieldMakerAt(ITextModel* story, int32 start, int32 length) = 0;
    virtual bool16 ProcessRemoveFieldMakerAt(const UIDRef& item) = 0;
    virtual bool16 InsertContentForField(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                         int32 position, int32 length) = 0;
};
