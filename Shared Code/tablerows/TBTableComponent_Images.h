#pragma once
// The pictures of one image field of one record, side by side in square preview slots
// under the record in the field's column. The previews themselves are not drawn yet: the
// component knows its images, which one is selected, how many panel rows it spans and
// which slot the user hit.

#include "TBTableComponent.h"

class ITBProject;

class TBTableComponent_Images : public TBTableComponent {
public:
    // `record` and `field` are not referenced. `value` is kept for the owner.
    TBTableComponent_Images(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& columnName,
                            int32 value, int32* leftPosition);

    // The edge of the preview slots of every panel table: the workspace's preview size 0,
    // 1 or 2 for 80, 120 or 160 points, any other value as it stands; 80 without one.
    static int32 GetPanelImagePreviewSize();

    bool16 CanSelectCells() const override { return kFalse; }
    void SelectAllCells(int16) override {}
    // Whether the left edge of `area` lies inside an image's slot (its edges excluded).
    bool16 HitTest(ITBTableController* table, const PMRect& area) override;
    bool16 HitTestResizeArea(ITBTableController*, const PMRect&) override { return kFalse; }
    bool16 RangeSelection(ITBTableController*, const PMRect&, K2Vector<ITBTabularData::ICell*>*) override
    {
        return kFalse;
    }
    int16 GetToolTipText(ITBTableController*, const PMRect&, PMString&) override { return 0; }
    void ClearSelection() override {}
    ITBTabularData* GetTabularData() const override { return nullptr; }
    ITBRecord* GetRecord() const override { return fRecord; }
    ITBField* GetField() const override { return fField; }

    const K2Vector<PMString>& GetImagePaths() const { return fImagePaths; }
    // The field's selected image in the image list; 0 when none matches.
    int32 GetSelectedIndex() const { return fSelectedIndex; }
    int32 GetValue() const { return fValue; }

private:
    ITBField* fField = nullptr;
    ITBRecord* fRecord = nullptr;
    int32 fValue = 0;
    int32 fPreviewSize = 0;
    int32 fSelectedIndex = 0;
    K2Vector<PMString> fImagePaths;
};
