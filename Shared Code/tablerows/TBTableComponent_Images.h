#pragma once
// The pictures of one image field of one record, side by side in square preview slots under
// the record in the field's column, each with a preview cache of its own. The component
// answers tool tips and hit tests, prepares the drag of one image and makes a double-clicked
// image the field's selected one.

#include "TBProjectProductField.h"
#include "TBRefCountedList.h"
#include "TBTableComponent.h"
#include "TBUIImageCache.h"

class ITBProject;

class TBTableComponent_Images : public TBTableComponent {
public:
    // `record` and `field` are not referenced. `value` is kept for the owner.
    TBTableComponent_Images(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& columnName,
                            int32 value, int32* leftPosition);
    ~TBTableComponent_Images() override;

    int16 GetComponentType() const override { return kImageStrip; }
    void SelectAllCells(int16) override {}
    // With `prepareDrag`, the reference of the hit image ("GETIMAGE(n)", n from 1) goes to the
    // user-interface controller for the drag. True when an image was hit.
    bool16 Click(IEvent* event, ITBUITableController* ui, ITBTableController* table, const PMPoint& point,
                 int16 prepareDrag) override;
    // An image other than the selected one becomes the field's selected image: the content
    // changes, the project is saved, the panels are told and the control redrawn. When the
    // save fails the content goes back and the selection stays. Answers 0.
    bool16 DoubleClick(IEvent* event, ITBUITableController* ui, ITBTableController* table,
                       const PMPoint& point) override;
    // Whether the left edge of `area` lies inside an image's slot (its edges excluded).
    bool16 HitTest(ITBTableController* table, const PMRect& area) override;
    bool16 HitTestResizeArea(ITBTableController*, const PMRect&) override { return kFalse; }
    bool16 RangeSelection(ITBTableController*, const PMRect&, K2Vector<ITBTabularData::ICell*>*) override
    {
        return kFalse;
    }
    // The image's text for a point in the first 80 points of its slot.
    int16 GetToolTipText(ITBTableController* table, const PMRect& area, PMString& text) override;
    void ClearSelection() override {}
    ITBTabularData* GetTabularData() const override { return nullptr; }
    ITBRecord* GetRecord() const override { return fRecord; }
    ITBField* GetField() const override { return fField; }
    // Pictures have no cells: answers true and leaves the place alone.
    bool16 GetXY(int32, int32, PMReal&, PMReal&, PMReal&, const PMRect&) const override { return kTrue; }
    int32 GetImageCount() const override { return fCaches.Length(); }
    int32 GetSelectedImageIndex() const override { return fSelectedIndex; }
    // Nothing for an index outside the list.
    void DrawImage(int32 index, IGraphicsPort* port, const PMRect& cell, int16 highlighted,
                   int16 withOverlays) const override;

    const K2Vector<PMString>& GetImagePaths() const { return fImagePaths; }
    // One per image, in image order; the renderer draws cache i in slot i.
    const TBRefCountedList<TBUIImageCache>& GetCaches() const { return fCaches; }
    int32 GetValue() const { return fValue; }
    int32 GetPreviewSize() const { return fPreviewSize; }

private:
    // The slot that `x` lies strictly inside, or -1.
    int32 SlotAt(ITBTableController* table, double x) const;

    ITBField* fField = nullptr;
    ITBRecord* fRecord = nullptr;
    TBRefCountedList<TBUIImageCache> fCaches;
    TBProjectProductField fProductField;
    int32 fValue = 0;
    int32 fPreviewSize = 0;
    int32 fSelectedIndex = 0;
    K2Vector<PMString> fImagePaths;
};
