#pragma once
// The tag processor framework's runs over documents, page items and text, for the code
// below the framework (Utils<ITBDocumentRuns>): each builds its processor from the
// arguments its constructor takes, walks what the run walks, and gives back what the
// caller reads of it. Stateless. The runs open no command sequence unless they say so and
// show nothing unless they say so; exceptions of a walk pass through to the caller, as they
// do from the walks themselves.

#include "ITBTagProcessor.h"
#include "ITBTagUtils.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <functional>

class IDFile;
class ITBDSV;
class ITBField;
class ITBPageItemData;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBTabularData;
class ITBTagBoundsAttrData;
class ITextModel;
class TBFieldContentContext;
class TBUpdateDocumentStats;
template <class T>
class TBRefCountedList;
namespace InDesign {
class TextRange;
}

class ITBDocumentRuns : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDOCUMENTRUNS;

    // Per field or field specifier a collection met, in the order met, in lists of equal
    // length: data source name and record key (empty for a specifier), field name, index of
    // the page showing it (-1 for none), its bounds on that page, and its frame (the text
    // frame showing a text field's start, or the tagged frame itself).
    struct FieldsMet {
        K2Vector<PMString> fProjectNames;
        K2Vector<PMString> fRecordKeys;
        K2Vector<PMString> fFieldNames;
        K2Vector<int32> fPageIndexes;
        K2Vector<PMRect> fBounds;
        K2Vector<UID> fFrames;
    };

    // The frame walk: the page items of a document (its spreads, then its master spreads),
    // or of one item and everything inside it, in walk order; each handed to the processor,
    // collected and handed over at once or collected first and handed over later.
    virtual UIDList CollectFrames(const UIDRef& target) const = 0;
    virtual void ProcessFrames(const UIDList& frames, ITBTagProcessor* processor) const = 0;
    virtual void ProcessFrames(const UIDRef& target, ITBTagProcessor* processor) const = 0;
    // Hands a field collector to `walk`, which runs whatever walks the caller needs with it,
    // and gives what it met. Locked fields are left out.
    virtual void CollectFields(const std::function<void(ITBTagProcessor*)>& walk, FieldsMet& met) const = 0;

    // The passes of a document update (images, formatting rules when `runRules`, the update
    // itself, then the pagination rules as `prefs` says) over the wrapper's records, or over
    // one field of one data source. `reapplyRuleSets` false leaves rule sets as placed.
    virtual void RunUpdatePasses(const UIDRef& document, ITBProductGroupWrapper* wrapper, int16 downloadImages,
                                 bool16 runRules, bool16 reapplyRuleSets, eApplyPaginationRulesPrefs prefs,
                                 TBUpdateDocumentStats* stats) const = 0;
    virtual void RunUpdatePasses(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                                 int16 downloadImages, bool16 runRules, bool16 reapplyRuleSets,
                                 eApplyPaginationRulesPrefs prefs, TBUpdateDocumentStats* stats) const = 0;
    // The update pass alone over the tables of the tabular data; rule sets stay as placed.
    virtual void RunUpdatePasses(const UIDRef& document, TBRefCountedList<ITBTabularData>& tabularData,
                                 eApplyPaginationRulesPrefs prefs, TBUpdateDocumentStats* stats) const = 0;
    // Writes the field's content into `range` as the update pass does (TBTagProcessor's
    // PopulateFieldContent, same arguments and answer), by an update processor without
    // statistics made for the call.
    virtual int32 PopulateFieldContent(InDesign::TextRange& range, ITBProject* dataSource, ITBRecord* record,
                                       ITBField* field, ITBTagBoundsAttrData* startMarker, bool16 update,
                                       bool16& changed, TBFieldContentContext* context, bool16& removeMarkers,
                                       TBUpdateDocumentStats* stats) const = 0;

    // Furniture filled from the first or last product of its page, spread or document: the
    // pages from `firstPage` to `lastPage`, or those listed. Overridden master furniture is
    // removed when `removeOverridden` says so, or, without it, when the user agrees.
    virtual void UpdateFurniture(const UIDRef& document, int32 firstPage, int32 lastPage, const UIDList* pages,
                                 const bool16* removeOverridden) const = 0;
    // Page-number fields of the wrapper's records, or of every record of the named data
    // sources, filled with the pages the records' content lies on.
    virtual void UpdatePageNumbers(const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                   const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                                   ITBTagUtils::eTagType tagType, const PMString& onlyField, const UIDRef& view,
                                   bool16 collateInGroups, bool16 allowUpdateWithEmpty) const = 0;
    virtual void UpdatePageNumbers(const UIDRef& document, const K2Vector<PMString>& dataSourceNames,
                                   const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                                   ITBTagUtils::eTagType tagType, const PMString& onlyField, const UIDRef& view,
                                   bool16 collateInGroups, bool16 allowUpdateWithEmpty) const = 0;
    // Page-position fields (x, y, width, height) likewise.
    virtual void UpdatePagePositions(const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                     ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                                     const PMString& onlyField, const UIDRef& view, const PMString& x,
                                     const PMString& y, const PMString& width, const PMString& height,
                                     ITBTagUtils::eTagOrigin origin) const = 0;
    virtual void UpdatePagePositions(const UIDRef& document, const K2Vector<PMString>& dataSourceNames,
                                     ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                                     const PMString& onlyField, const UIDRef& view, const PMString& x,
                                     const PMString& y, const PMString& width, const PMString& height,
                                     ITBTagUtils::eTagOrigin origin) const = 0;
    // Page-level formatting of the wrapper's fields: recorded in a first walk, decided page by
    // page, written in a second, as one command sequence.
    virtual void ApplyPageLevelFormatting(ITBProductGroupWrapper* wrapper, const UIDRef& document,
                                          ITBDSV* view) const = 0;

    // The record keys of a document's markers exchanged by a lookup file; false when the
    // exchange could not start (lookup or log file not read or written).
    virtual bool16 ExchangeKeys(const UIDRef& document, const IDFile& keyLookup, const IDFile& log) const = 0;
    // Replaces fields (in a document: frames first, then stories; in a page item: that item)
    // and records; the answer is the text telling how many were replaced.
    virtual PMString ReplaceFields(const UIDRef& documentOrItem, ITBProject* project,
                                   const K2Vector<PMString>& oldFieldNames, const K2Vector<PMString>& newFieldNames,
                                   ITBTagUtils::eReplaceFieldsLayerType layerType, const PMString& layerName) const = 0;
    virtual PMString ReplaceRecords(const UIDRef& document, ITBProject* project, const K2Vector<PMString>& oldKeys,
                                    const K2Vector<PMString>& newKeys) const = 0;

    // Field markers removed, the text between them kept: from a document (stories, then
    // frames) or one page item, telling the user how many when `showResults`; from a
    // document for the wrapper's records, telling the user; from a text range.
    virtual void RemoveFieldMarkers(const UIDRef& documentOrItem, bool16 showResults) const = 0;
    virtual void RemoveFieldMarkers(const UIDRef& document, ITBProductGroupWrapper* wrapper) const = 0;
    virtual void RemoveFieldMarkers(ITextModel* story, int32 start, int32 length) const = 0;
    // The one marker pair at `start` (the marker given is its start marker's data), or the
    // tag of one page item; true when the pair went.
    virtual bool16 RemoveFieldMarkerAt(ITextModel* story, int32 start, int32 length,
                                       ITBTagBoundsAttrData* startMarker) const = 0;
    virtual void RemoveFieldMarkerAt(const UIDRef& item, ITBPageItemData* data) const = 0;

    // The document's XML-tagged content adopted into the project after a story walk of the
    // adopter, the elements' links decided by the Lua script of `script`.
    virtual void AdoptXMLTags(const UIDRef& document, ITBProject* project, int16 allLayers,
                              ITBProductGroupWrapper* wrapper, const IDFile& script) const = 0;
    // Selects a placement of the record's field (with the command filter, when one is given):
    // the one the walk shows, else the collected one after the selection. With `errorsOnly` a
    // placement in error is looked for first, then any. True when the first search selected
    // one, or the second one's walk showed one.
    virtual bool16 RevealField(const UIDRef& document, const PMString& dataSourceName, const PMString& key,
                               const PMString& fieldName, const PMString& commandFilter, int16 errorsOnly) const = 0;
};
