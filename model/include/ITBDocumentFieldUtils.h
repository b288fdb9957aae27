#pragma once
// The field state of documents as the general utility service reads and writes it (on the
// utility boss): the names of the fields a document shows, the fields a text selection
// touches, the conversion of document text back into a field value, the write-back of one
// field, page-item tags and the picture fitting of a tagged frame. Their work walks the
// document with tag processors, so it lies with the tag processor framework; the utility
// service hands its operations of the same names on to here.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;
class ITBField;
class ITBPageItemData;
class ITBRecord;
class ITextModel;
class RangeData;
class TBProjectProductFieldString;
class UIDRef;

class ITBDocumentFieldUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDOCUMENTFIELDUTILS;

    // Each name once, in ascending order, of the marked text of every story and the tagged
    // frames. Empty without a document.
    virtual K2Vector<PMString> GetFieldNamesInDocument(IDocument* document) const = 0;
    // The same, limited to the fields of the data sources in `projectNames` (specifiers,
    // which name no data source, always count).
    virtual K2Vector<PMString> GetFieldNamesInDocument(IDocument* document,
                                                       const K2Vector<PMString>& projectNames) const = 0;
    // Appends one reference per field in `range`, widened to whole fields, in the order met.
    virtual ErrorCode GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                         ITextModel* story, const RangeData& range) const = 0;
    // Tags `item` as `data`'s field, locked when `locked`, leaving placed counts alone; false
    // only when the command cannot be built.
    virtual bool16 SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 locked) const = 0;
    // The text a field shows in a document turned back into its value, in place.
    virtual void PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content) const = 0;
    // The same for text to be written into the field; false when that text is no value of it.
    virtual bool16 PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field, PMString& content) const = 0;
    // Writes the document's text of one field of one record back into the data source; true
    // once the walk ran.
    virtual bool16 UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName,
                                           const PMString& fieldName, const PMString& recordKey) const = 0;
    // Applies the picture options of the field a tagged frame shows to the frame's graphic
    // again; nothing for an untagged or empty frame.
    virtual void ReapplyFitting(const UIDRef& frame) const = 0;
};
