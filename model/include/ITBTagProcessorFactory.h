#pragma once
// Makes the tag processor framework's processors for code below the framework that walks
// with them itself (Utils<ITBTagProcessorFactory>): each operation takes what the
// processor's constructor takes, and the caller owns what it gets. What a processor does
// when it goes (a placed-count command processed, written fields rebuilt) it does when
// the caller lets it go. Stateless.

#include "ITBTagProcessor.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <memory>

class IDFile;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITextModel;
class TBProjectProductField;
struct TBTabularFieldUpdateCriteria;
class TBUpdateDocumentStats;
template <class T>
class TBRefCountedList;

class ITBTagProcessorFactory : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTAGPROCESSORFACTORY;

    // Which way a placed-count adjuster moves the counts of the fields it visits.
    enum ePlacedCountChange : int16 { kCountUp = 0, kCountDown = 1 };

    // Takes document text over into the fields of records, as a write-back from the
    // document does, for text just marked up as those fields; the data sources written to
    // rebuild the formatted content of the fields written when it goes.
    class TextWriteBack {
    public:
        virtual ~TextWriteBack() = default;
        // The text of the range (markers excluded) into the field; true when the field is in
        // step with the document afterwards.
        virtual bool16 UpdateFieldFromTextContent(ITBProject* project, ITBRecord* record, ITBField* field,
                                                  ITextModel* story, int32 start, int32 length) = 0;
    };

    // The update pass: brings the content it is handed up to date with the data; the
    // statistics are the caller's and may be null.
    virtual std::unique_ptr<ITBTagProcessor> NewDocumentUpdater(TBUpdateDocumentStats* stats) const = 0;
    // The update pass over the tabular fields the criteria select only.
    virtual std::unique_ptr<ITBTagProcessor> NewTabularFieldUpdater(
        const K2Vector<TBTabularFieldUpdateCriteria>& criteria) const = 0;
    // Gathers the placed-count changes of the fields it visits into one command, processed
    // when it goes.
    virtual std::unique_ptr<ITBTagProcessor> NewPlacedCountAdjuster(ePlacedCountChange change) const = 0;
    // Writes what the document shows of the wrapper's fields, or of every field of the named
    // data sources, back into the data.
    virtual std::unique_ptr<ITBTagProcessor> NewWriteBack(ITBProductGroupWrapper* wrapper) const = 0;
    virtual std::unique_ptr<ITBTagProcessor> NewWriteBack(const K2Vector<PMString>& dataSourceNames) const = 0;
    virtual std::unique_ptr<TextWriteBack> NewTextWriteBack() const = 0;
    // Re-points the markers and frames it visits to `target` (only the wrapper's records when
    // one is given), with the adopter's missing-records option set from `ask` and `create`.
    virtual std::unique_ptr<ITBTagProcessor> NewFieldAdopter(ITBProject* target, int16 skipUnmatchedFields,
                                                             int16 allLayers, ITBProductGroupWrapper* wrapper,
                                                             int16 ask, int16 create) const = 0;
    // Fills the field specifiers it visits with the wrapper's record content, for the tabular
    // cell `tabularCellID` names.
    virtual std::unique_ptr<ITBTagProcessor> NewFieldSpecifierFiller(ITBProductGroupWrapper* wrapper,
                                                                     const PMString& tabularCellID,
                                                                     int16 placedCountMode) const = 0;
    // Appends to `output`, which outlives it, one reference per live field it visits.
    virtual std::unique_ptr<ITBTagProcessor> NewFieldReferenceCollector(
        K2Vector<TBProjectProductField>& output) const = 0;
    // Changes the record keys of the project's markers to keys composed from the old key fields.
    virtual std::unique_ptr<ITBTagProcessor> NewKeyChanger(const UIDRef& document, const UIDRef& project,
                                                           const K2Vector<PMString>& keyFieldNames,
                                                           int16 allowPartialKeys, const IDFile* log) const = 0;
    // Re-points the markers of the data source's records to the given records.
    virtual std::unique_ptr<ITBTagProcessor> NewRecordRelinker(const PMString& dataSourceName,
                                                               const TBRefCountedList<ITBRecord>& records) const = 0;
    // Re-points the placed children of a tabular field from one cell to another.
    virtual std::unique_ptr<ITBTagProcessor> NewTabularChildReplacer(ITBProject* project, const PMString& fieldName,
                                                                     const PMString& oldFirstID,
                                                                     const PMString& oldSecondID,
                                                                     const PMString& newFirstID,
                                                                     const PMString& newSecondID) const = 0;
};
