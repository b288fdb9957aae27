#pragma once
// The reverse of a document update: what the user edited in the document is written back
// into the records of the open data sources. A walk hands the processor every field marker
// pair and tagged frame; for each it finds the data source, record and field the tag names,
// compares, and writes when the document differs:
//
//   - text between field markers, made data-source text again (prefix, suffix, cleansing,
//     number and date formats taken off; the field's strip characters removed);
//   - a tabular field's cell text: into the cell as a local update of the data source, or,
//     when the cell shows a field of another record, into that field;
//   - the placed image of a tagged frame whose pictures come from a folder: its path,
//     relative to the field's image folder or the data source's "Images" folder, less the
//     field's extension; of one whose pictures are live URLs: its link's URI;
//   - for both kinds of frame, the fields that follow the image's offsets, scale and rotation.
//
// Key fields are never written: the first attempt shows a warning the user can silence.
// Marker characters and fields placed inside a field are never part of its text. Of a field
// placed more than once, the placement that differs from the field's content is the edit;
// placements edited differently, and numeric text that is no number, are shown to the user
// and leave the field as it is. Written fields are marked as updated by the user, and every
// data source written to rebuilds their formatted content once, when the processor goes.
// The records change in memory only: saving the data sources is the caller's.

#include "TBFilteredUpdateTagProcessor.h"

#include "ITBProject.h"
#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <map>

class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;

class TBUpdateListFromDocumentTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // Path types: how a file's path is written (the separator at the same index of
    // fDirSepChars). 0 undetermined (the POSIX path here), 3 the host's ":"-separated path,
    // 4 the "/"-separated POSIX path.
    static constexpr int32 kPathTypeUndetermined = 0;
    static constexpr int32 kPathTypeColons = 3;
    static constexpr int32 kPathTypeSlashes = 4;
    static const char* const fDirSepChars[5];

    // No restriction; only the listed data sources; only the fields the wrapper selects
    // (a reference is held on it).
    TBUpdateListFromDocumentTagProcessor();
    explicit TBUpdateListFromDocumentTagProcessor(const K2Vector<PMString>& dataSourceNames);
    explicit TBUpdateListFromDocumentTagProcessor(ITBProductGroupWrapper* wrapper);
    // Each data source written to rebuilds the formatted content of its written fields.
    ~TBUpdateListFromDocumentTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    // Table cells are walked: their markers reach ProcessTag.
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    // Writes the text of the range (the field's text, markers excluded) into the field. True
    // when the field is in step with the document afterwards (it matched, was written, or a
    // key-field write was refused); false when nothing could be compared, or a tabular cell
    // already held the text.
    bool16 UpdateFieldFromTextContent(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                      int32 start, int32 length);
    // The placed image's path; true when it could be read (written or not).
    bool16 UpdateFieldFromPictureContent(ITBProject* project, ITBRecord* record, ITBField* field, const UIDRef& frame);
    // The placed image link's URI; true when it could be read.
    bool16 UpdateFieldFromURLIVE(ITBProject* project, ITBRecord* record, ITBField* field, const UIDRef& frame);
    // True when a field that follows the image was written.
    bool16 UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame);
    // The range's text in data-source form; 0, or the reading's error.
    int32 GetTextContentForFieldUpdate(ITextModel* story, int32 start, int32 length, ITBRecord* record, ITBField* field,
                                       PMString& text);
    // The project joins the projects to flush (its queue emptied when it does) and the
    // field's name joins its queue.
    void RegisterFieldChanged(ITBProject* project, ITBField* field);

    int32 DeterminePathType(const PMString& path) const;
    // From where the field's image is found, or the first place looked for it.
    int32 GetPathTypeForField(ITBProject* project, ITBRecord* record, ITBField* field) const;
    // The field's own path type, else the first one the field of that name yields in the
    // project's records: the stored paths decide how a new one is written.
    int32 GetPathType(ITBProject* project, ITBRecord* record, ITBField* field) const;

    // How many fields were written.
    int32 CountWritten() const { return fWritten; }
    // The data sources written to, in order of their first write.
    const TBRefCountedList<ITBProject>& GetChangedProjects() const { return fChangedProjects; }

private:
    // One field in this run: its content before any placement was read (a placement that
    // differs from it is an edit) and the value an edited placement wrote.
    struct WrittenField {
        PMString fBefore;
        bool fWritten = false;
        PMString fValue;
        bool fReported = false;
    };

    bool16 UpdateTabularCellFromText(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                     int32 start, const PMString& text);
    // Writes `value` into the field unless it holds it already or is a key field.
    void WriteFieldContent(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& value);
    // Tells the user once per field why a placement's text was not written.
    void Refuse(WrittenField& written, const char* key, const PMString& first, const PMString& second,
                const PMString& third);
    // Both filters of the base: the data source, then the field.
    bool16 PassesFilters(const PMString& projectName, const PMString& key, const PMString& fieldName) const;

    TBRefCountedList<ITBProject> fChangedProjects;
    std::map<const ITBField*, WrittenField> fFields;
    int32 fWritten = 0;
};
