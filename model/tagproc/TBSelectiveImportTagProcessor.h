#pragma once
// Places image files from a list into the field frames whose field content names them:
// the content followed by one of the field's image extensions (in their order) names the
// file, compared without regard to case; optionally a file whose name contains the content
// will do. Frames placed this way are marked so that a later run knows them; a frame whose
// image was placed by hand is left alone. Optionally only frames on a range of pages.

#include "TBFilteredUpdateTagProcessor.h"
#include "TBHashedPositions.h"

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TBSelectiveImportTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // Pages count from 1; the range applies only when both numbers are above 0.
    TBSelectiveImportTagProcessor(const K2Vector<IDFile>& files, int32 firstPage, int32 lastPage, int16 partialMatch);

    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    // 1: a file was found for the frame (placed, already there, or the frame was left
    // alone); 0: none was; 2: one was found but could not be placed (the frame keeps what
    // it showed).
    int16 FindAndImportPicture(const UIDRef& frame, ITBPageItemData* tag) const;
    static PMString RemoveExtension(const PMString& name);

private:
    const IDFile* FindFile(const PMString& content, const K2Vector<PMString>& extensions) const;
    // The first file of that upper-cased name with its extension; the number of files if none.
    size_t PlaceOfName(std::u16string_view upper) const;

    std::vector<std::pair<PMString, IDFile>> fFilesByName;  // upper-cased name with extension
    TBHashedPositions fPlaceOfName;  // the first file of each name, by the name's hash
    int32 fFirstPage;
    int32 fLastPage;
    int16 fPartialMatch;
};
