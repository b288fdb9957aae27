#pragma once
// The field state of documents as the utility service reads and writes it: the names of the
// fields a document shows, the kind of marker at a text position, the fields a selection
// touches, the write-back of one field's document text and the picture fitting of a tagged
// frame. The subsystems below reach it through ITBDocumentFieldUtils.

#include "ITBDocumentFieldUtils.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class IDocument;
class ITBField;
class ITBRecord;
class ITBPageItemData;
class ITextModel;
class UIDRef;

class TBDocumentFieldUtils : public CPMUnknown<ITBDocumentFieldUtils> {
public:
    explicit TBDocumentFieldUtils(IPMUnknown* boss) : CPMUnknown<ITBDocumentFieldUtils>(boss) {}

    // Each name once, in ascending order, of the marked text of every story and the tagged
    // frames. Empty without a document.
    K2Vector<PMString> GetFieldNamesInDocument(IDocument* document) const override;
    // The same, limited to the fields of the data sources in `projectNames` (specifiers,
    // which name no data source, always count).
    K2Vector<PMString> GetFieldNamesInDocument(IDocument* document,
                                               const K2Vector<PMString>& projectNames) const override;

    // The ITBTagBoundsAttrData::eBoundsType of the marker at `index`; 1 (unspecified) for
    // a character that is no marker.
    static int32 GetMarkerCharType(ITextModel* story, int32 index);

    // Tags `item` as `data`'s field, locked when `locked`, leaving placed counts alone. Only
    // field and locked-field data are written (true without a command for anything else);
    // false only when the command cannot be built. A failed command leaves no global error.
    bool16 SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 locked) const override;

    // Turns the text a field shows in a document back into its value, in place: strips the
    // suffix and the prefix (their record-only commands run for `record`), takes the
    // cleansing replacements back, then undoes the number or date and time format. Decoration is undone in the reverse order it is put on.
    // A field without a definition keeps its text.
    void PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content) const override;
    // The same for text to be written into the field, false when that text is no value of
    // it: a numeric field's text is read back through the field's mask (the mask's literal
    // text, one sign, its thousands separator in groups of three, one decimal separator)
    // and anything else is no number (`content` then holds it without its decoration, no
    // format undone). A number is given ungrouped, in the data's separators.
    bool16 PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field, PMString& content) const override;

    // Writes the document's text of one field of one record back into the data source:
    // every story, then every frame of the document. False when the document, the data
    // source, the record, the field or its wrapper cannot be had; true once the walk ran.
    bool16 UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName, const PMString& fieldName,
                                   const PMString& recordKey) const override;

    // Applies the picture options of the field a tagged frame shows to the frame's graphic
    // again. Quietly does nothing for an untagged or empty frame or a field that cannot be
    // found.
    void ReapplyFitting(const UIDRef& frame) const override;

    // The fields `range` touches, through TBSelectedFields.
    ErrorCode GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields, ITextModel* story,
                                                 const RangeData& range) const override;
};
