#pragma once
// What the user is told of a picture field whose picture could not be shown: the one the
// data names is in none of the places looked in, or its file is there but no picture the
// host can place. The text names the field, the product (key and data source) and the file,
// and what the frame shows now. Told within a run that collects what it has to say
// (TBRunMessages), it comes with the run's summary; otherwise it is a warning of its own.

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBField;
class ITBProject;
class ITBRecord;

class TBPictureWarning {
public:
    // What the frame shows after the failed import.
    enum eFrame { kFrameLeftEmpty, kFrameKeepsItsPicture, kFrameShowsTheSubstitute };

    TBPictureWarning() = delete;

    // The picture the field's content names was not found; `tried` are the places looked in
    // (host path strings or file paths, as the search made them), each shown once.
    static PMString NotFound(ITBProject* project, ITBRecord* record, ITBField* field,
                             const K2Vector<PMString>& tried, eFrame frame, const IDFile& substitute = IDFile());
    // `file` is there but could not be placed as a picture; `damaged` when it begins as a
    // picture of a known format does: then what is wrong is its data.
    static PMString NotAPicture(ITBProject* project, ITBRecord* record, ITBField* field, const IDFile& file,
                                eFrame frame, const IDFile& substitute = IDFile(), bool damaged = false);
    // What the texts above are about: the field of the product. A later text about it tells
    // what the frame shows now, in place of an earlier one.
    static PMString Subject(ITBProject* project, ITBRecord* record, ITBField* field);

    // Into the summary of the run that collects, in place of what it was told of `subject`
    // before, or else as a warning alert.
    static void Tell(const PMString& text, const PMString& subject);
    // A product whose field names no picture, where an empty field is an error: no file is
    // missing, so the run tells how many products of the field named none, once.
    static void TellNoneNamed(ITBProject* project, ITBRecord* record, ITBField* field, eFrame frame,
                              const IDFile& substitute = IDFile());
};
