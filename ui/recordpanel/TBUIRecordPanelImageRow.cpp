/*
 * Keeps the images of a picture field's preview block on the row they are added to, and releases
 * the previews built for them when that row is destroyed. File images and URL images go into
 * separate lists, and a flag tells readers which list is in use.
 */
#include "TBUIRecordPanelImageRow.h"

#include "TBPanelImagePreviewSize.h"
#include "TBUIImageCache.h"
#include "TBUIRecordPanelLayout.h"

TBUIRecordPanelImageRow::TBUIRecordPanelImageRow(ITBProject* project, ITBRecord* record, ITBField* field,
                                                 ITBFieldDefinition* definition, int32 lineIndex, int32 imagesPerLine,
                                                 int32 imageLineCount)
    : TBUIRecordPanelGenericRow(kImageSliceRow, project, record, field, definition),
      fLineIndex(lineIndex),
      fImagesPerLine(imagesPerLine),
      fImageLineCount(imageLineCount)
{
}

TBUIRecordPanelImageRow::~TBUIRecordPanelImageRow()
{
    // The previews go before the references the generic row holds.
    for (TBUIImageCache* cache : fImageCaches)
        if (cache) cache->Release();
    fImageCaches.clear();
}

// One added URL is enough to mark the row as a URL row; nothing here sets the flag back.
void TBUIRecordPanelImageRow::AddImageURL(const PMString& url)
{
    fImageURLs.push_back(url);
    fUsesImageURLs = 1;
}

void TBUIRecordPanelImageRow::AddImageFile(const IDFile& file)
{
    fImageFiles.push_back(file);
}

int32 TBUIRecordPanelImageRow::GetImageSlice() const
{
    // At a preview size of 80 an image takes 5 lines, so line index 7 gives slice 2, the third
    // line of the second strip.
    const int32 linesPerImage = TBUIRecordPanelLayout::LinesPerImage(GetPanelImagePreviewSize());
    return linesPerImage > 0 && fLineIndex > 0 ? fLineIndex % linesPerImage : 0;
}
