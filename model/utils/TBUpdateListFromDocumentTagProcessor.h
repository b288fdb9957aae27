#pragma once
// The reverse of a document update: the text the user edited between a field's markers is
// written back into the record's field, limited to the fields a product/group wrapper
// selects. Key fields are never written; the first attempt shows a warning the user can
// silence. Marker characters and fields placed inside the field are never part of its text.
// Of a field placed more than once, the placement that differs from the field's content is
// the edit; placements edited differently, and numeric text that is no number, are shown
// to the user and leave the field as it is. The records change in memory only: saving the
// data source is the caller's.
//
// So far only text fields are written back: tabular cells, pictures and live URLs of
// tagged frames are left as they are.

#include "TBTagProcessor.h"

#include "base/PMString.h"

#include <map>

class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;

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
    // One field in this write-back: its content before any placement was read (a placement
    // that differs from it is an edit) and the value an edited placement wrote.
    struct WrittenField {
        PMString fBefore;
        bool fWritten = false;
        PMString fValue;
        bool fReported = false;
    };

    bool16 IsUpdateField(const PMString& projectName, const PMString& key, const PMString& fieldName) const;
    // Tells the user once per field why a placement's text was not written.
    void Refuse(WrittenField& written, const char* key, const PMString& first, const PMString& second,
                const PMString& third);

    ITBProductGroupWrapper* fWrapper;
    int32 fWritten = 0;
    std::map<const ITBField*, WrittenField> fFields;
};
