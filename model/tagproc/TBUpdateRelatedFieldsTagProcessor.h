#pragma once
// Writes edited document text back into the data where the edited markers do not name the
// right record themselves: the field markers of a piece of text are collected, and the text of
// every field that is not a key field goes into the same-named field of every record a key
// field marker of the collection names (a key field, or the field named "vartnr"). The text
// is read back as a field's write-back reads it: with its style codes, and a number through
// the field's mask; text that cannot be read so is refused with a warning, once per field.

#include "TBProjectProductField.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "text/TextRange.h"

#include <vector>

class ITBField;
class ITBFieldDefinition;
class ITBRecord;

class TBUpdateRelatedFieldsTagProcessor : public TBTagProcessor {
public:
    TBUpdateRelatedFieldsTagProcessor() = default;
    ~TBUpdateRelatedFieldsTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }

    // At least one collected field is a key field.
    virtual bool16 FoundKey();
    // Appends the other processor's collected fields and ranges behind this one's.
    virtual void Ingest(TBUpdateRelatedFieldsTagProcessor& other);

    bool16 IsClassedAsKeyField(const ITBFieldDefinition* definition) const;
    void UpdateFields();
    void AddToAffectedRecordList(ITBRecord* record);
    void RecreateFormattedContentForAffectedRecords();

    const K2Vector<TBProjectProductField>& GetFields() const { return fFields; }

private:
    // Warns of `edited`'s text, fills "~1" and "~2", once per field.
    void RefuseOnce(ITBField* edited, const char* key, const PMString& first, const PMString& second);

    K2Vector<TBProjectProductField> fFields;
    std::vector<ITBField*> fRefused;
    std::vector<InDesign::TextRange> fRanges;
    std::vector<ITBRecord*> fAffectedRecords;  // one reference each
};
