#pragma once
// One 16-pixel line of a picture field's block of previews in the record panel. The block's
// first row carries the field's images (as files or as URL texts) and the previews the
// renderer builds; the other rows of the block refer to it.

#include "TBUIRecordPanelGenericRow.h"

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class TBUIImageCache;

class TBUIRecordPanelImageRow : public TBUIRecordPanelGenericRow {
public:
    TBUIRecordPanelImageRow(ITBProject* project, ITBRecord* record, ITBField* field, ITBFieldDefinition* definition,
                            int32 lineIndex, int32 imagesPerLine, int32 imageLineCount);
    ~TBUIRecordPanelImageRow() override;

    int32 GetLineIndex() const { return fLineIndex; }
    int32 GetImagesPerLine() const { return fImagesPerLine; }
    int32 GetImageLineCount() const { return fImageLineCount; }
    const IDFile& GetFile() const { return fFile; }
    int16 UsesImageURLs() const { return fUsesImageURLs; }
    const K2Vector<IDFile>& GetImageFiles() const { return fImageFiles; }
    const K2Vector<PMString>& GetImageURLs() const { return fImageURLs; }
    // The block's first row; nil on the first row itself.
    TBUIRecordPanelImageRow* GetFirstImageRow() const { return fFirstImageRow; }
    int16 CachesNeeded() const { return fCachesNeeded; }
    void SetCachesNeeded(int16 needed) { fCachesNeeded = needed; }
    // The previews, owned by the row (one reference each) on behalf of the renderer.
    K2Vector<TBUIImageCache*>& GetImageCaches() { return fImageCaches; }
    int32 GetSelectedImage() const { return fSelectedImage; }

    void AddImageURL(const PMString& url);
    void AddImageFile(const IDFile& file);
    void SetFirstImageRow(TBUIRecordPanelImageRow* first) { fFirstImageRow = first; }
    void SetSelectedImage(int32 index) { fSelectedImage = index; }

    // The line within its strip of previews: the line index modulo the lines one preview
    // takes at the current preview size.
    int32 GetImageSlice() const override;

    static TBUIRecordPanelImageRow* From(TBTableRow* row)
    {
        return row && row->GetRowType() == kImageSliceRow ? static_cast<TBUIRecordPanelImageRow*>(row) : nullptr;
    }

private:
    int32 fLineIndex;
    int32 fImagesPerLine;
    int32 fImageLineCount;
    IDFile fFile;
    int16 fUsesImageURLs = 0;
    K2Vector<IDFile> fImageFiles;
    K2Vector<PMString> fImageURLs;
    TBUIRecordPanelImageRow* fFirstImageRow = nullptr;
    int16 fCachesNeeded = 1;
    K2Vector<TBUIImageCache*> fImageCaches;
    int32 fSelectedImage = 0;
};
