#pragma once
// The reverse of a document update: the text the user edited between a field's markers is
// written back into the record's field, limited to the fields a product/group wrapper
// selects. Key fields are never written; the first attempt shows a warning the user can
// silence. The records change in memory only: saving the data source is the caller's.
//
// So far only text fields are written back: tabular cells, pictures and live URLs of
// tagged frames are left as they are.

#include "TBTagProcessor.h"

class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class PMString;

class TBUpdateListFromDocumentTagProcessor : public TBTagProcessor {
public:
    // Holds a reference on `wrapper` for its lifetime.
    explicit TBUpdateListFromDocumentTagProcessor(ITBProductGroupWrapper* wrapper);
    ~TBUpdateListFromDocumentTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }

    // Writes the text of the range (the field's text, markers excluded) into the field.
    // True when the field is in step with the document afterwards (it matched, was written,
    // or a key-field write was refused); false when nothing could be compared.
    bool16 UpdateFieldFromTextContent(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                      int32 start, int32 length);

    // How many fields were written.
    int32 CountWritten() const { return fWritten; }

private:
    bool16 IsUpdateField(const PMString& projectName, const PMString& key, const PMString& fieldName) const;

    ITBProductGroupWrapper* fWrapper;
    int32 fWritten = 0;
};
