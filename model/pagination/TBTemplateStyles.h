#pragma once
// How a product's data decide what a template frame looks like: a field names the object
// style of the frame, or the swatch of its fill or stroke, of its text or of its text's
// stroke; a swatch may also be a colour value ("#FF0000", "c0m100y100k0") that is made when
// the document lacks it. Every change is an undoable host command; failures raise TBError.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class IDataBase;
class IHierarchy;
class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;
class ITBField;
class ITBProject;
class ITBRecord;
class TBTemplateFrameFitting;

class TBTemplateStyles {
public:
    // Object styles are looked up in `templateDataBase`, the document of the template's
    // items; swatches in the document of each frame.
    explicit TBTemplateStyles(IDataBase* templateDataBase) : fDataBase(templateDataBase) {}

    // "Group:Subgroup:Style" names the style in that subgroup; 341344 when there is none
    // of that name, letter case counting.
    void ApplyObjectStyle(IHierarchy* frame, const PMString& fieldName, const PMString& styleName) const;
    // The style of exactly that full name (group levels joined by U+E00B); false for none.
    bool16 ApplyObjectStyle(const UIDRef& frame, const PMString& fullName) const;
    // A line's stroke, any other frame's fill; a name that is no swatch and no colour value
    // takes the document's stock swatch.
    void ApplySwatch(IHierarchy* frame, ITBField* field, const PMString& swatchName) const;
    // The frame's stroke; 341349 for a name that is no swatch and no colour value.
    void ApplySwatchToFrame(IHierarchy* frame, ITBField* field, const PMString& swatchName) const;
    // The fill or the stroke of the whole story of a text frame, in every frame of its
    // thread; other frames are left alone. 341349 as above.
    void ApplySwatchToText(IHierarchy* frame, ITBField* field, const PMString& swatchName) const;
    void ApplySwatchToTextStroke(IHierarchy* frame, ITBField* field, const PMString& swatchName) const;
    void ApplySwatchToTextStrokeOrText(IHierarchy* frame, ITBField* field, const PMString& swatchName,
                                       ClassID attribute) const;

    // The per-frame pagination rules of a populated product, for the record's product: the
    // object style and swatches its attributes name fields for, then its fitting.
    // Raises 0x5355F or 0x53567 for a field the record lacks; a field whose value is empty
    // is skipped.
    void ApplyPaginationRules(const UIDRef& frame, ITBProject* project, ITBRecord* record,
                              const TBTemplateFrameFitting& fitting) const;

    // The field the numbered attribute names; none when it names none, 0x53567 (the name and
    // `key`) when the record or wrapper lacks it.
    static ITBField* GetSwatchFieldWithThrow(ITBPaginationPageItemAttributes* attributes, ITBRecord* record,
                                             int16 number, const char* key);
    static ITBField* GetSwatchFieldWithThrow(ITBPaginationPageItemAttributes* attributes,
                                             ITBProductGroupWrapper* wrapper, int16 number, const char* key);
    // A text frame's story, all but its final character, replaced through its rule set with
    // the wrapper's records; the rule set's failure raised with its message.
    static void ProcessHierarchy_ApplyRuleSet(IHierarchy* frame, ITBProductGroupWrapper* wrapper);

private:
    IDataBase* fDataBase;
};
