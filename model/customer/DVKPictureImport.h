#pragma once
// Fills the tagged frames of a document from a tree of numbered image folders: the frame's
// field holds a picture number, the folder named for the range that holds it ("1000-1999")
// is chosen, and the file is found there under one of four names built from the number and
// the record's "UseNumber", bare or with each of the field's picture extensions. Only
// frames on a range of page positions are filled. Whatever leads to no image is passed
// over in silence; text and its field markers are never touched.

#include "TBTagProcessor.h"

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBField;
class ITBRecord;

class DVKPictureImport : public TBTagProcessor {
public:
    // A folder whose name starts with a range of picture numbers.
    struct ImagesFolder {
        IDFile folder;
        int32 first = 0;
        int32 last = 0;
    };

    DVKPictureImport() = default;
    ~DVKPictureImport() override = default;

    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    // Pages count by their position in the document from 1; the range applies only when
    // both numbers are above 0.
    void SetPageRange(int32 first, int32 last);
    // The range folders directly inside the folder (a host path string), in name order.
    void ScanTopLevelFolder(const PMString& folderPath);
    // Lists the folder when its name has the range form; any other folder is ignored.
    void AddDirectory(const IDFile& folder);
    // The first listed folder whose range holds the number; nil when none does.
    const ImagesFolder* FindFolder(int32 pictureNumber) const;
    // Name variant 1 to 4 (without extension) of the field's picture number; empty for any
    // other variant.
    bool16 GetFileNameVariant(int32 variant, ITBRecord* record, ITBField* field, PMString& name) const;

    const K2Vector<ImagesFolder>& GetImagesFolders() const { return fImagesFolders; }

private:
    // The first file of the variants, bare and then with each extension, that exists in the
    // folder; false when none does.
    bool16 FindPicture(const ImagesFolder& folder, ITBRecord* record, ITBField* field, IDFile& found) const;

    K2Vector<ImagesFolder> fImagesFolders;
    int32 fPageFirst = -1;
    int32 fPageLast = -1;
};
