#pragma once
// A script dialog's Panorama (ITBEPanoramaData), on the dialog's boss: it owns the entries and
// stacks them from the vertical offset in the Panorama view's coordinates.

#include "ITBEPanoramaData.h"

#include "objectmodel/CPMUnknown.h"

#include <functional>

class IControlView;
class IPMStream;

class TBEPanoramaData : public CPMUnknown<ITBEPanoramaData> {
public:
    explicit TBEPanoramaData(IPMUnknown* boss) : CPMUnknown<ITBEPanoramaData>(boss) {}
    ~TBEPanoramaData() override;

    int32 GetCount() const override { return static_cast<int32>(fItems.size()); }
    int32 GetItemCount() const override { return GetCount(); }
    int32 AddPanorama(ITBEPanorama* item) override;
    int32 InsertPanorama(int32 position, ITBEPanorama* item) override;
    ITBEPanorama* GetPanorama(uint32 index) const override;
    void RemovePanoramaAt(uint32 index) override;
    bool16 RemovePanorama(ITBEPanorama* item) override;
    void RemoveAll() override;
    ITBEPanorama* FindPanoramaAt(int32 x, int32 y) const override;
    ITBEPanorama* FindPanoramaByID(const std::string& id) const override;
    int32 GetIndexOf(const ITBEPanorama* item) const override;
    int32 GetTotalHeight() const override;
    int32 GetMaxWidth() const override;
    void Reserve(int32 count) override;
    PMRect GetPanoramaRect(int32 index) const override;
    PMPoint GetViewSize() const override;
    Items::const_iterator begin() const override { return fItems.begin(); }
    Items::const_iterator end() const override { return fItems.end(); }
    int32 GetVerticalOffset() const override { return fVerticalOffset; }
    void SetVerticalOffset(int32 offset) override { fVerticalOffset = offset; }
    int32 GetHorizontalOffset() const override { return fHorizontalOffset; }
    void SetHorizontalOffset(int32 offset) override { fHorizontalOffset = offset; }
    void Refresh(bool16 force) override;
    void RedrawScrollBars() override;
    PMPoint ConvertPoint(const PMPoint& point) const override { return point; }
    void Select(int32 index, bool16 exclusive) override;
    void Deselect(int32 index) override;
    bool16 IsSelected(int32 index) const override;
    void GetSelection(std::vector<int32>& rows) const override;
    void ClearSelection() override { fSelection.clear(); }
    std::vector<int32> GetSelectedIndices() const override { return fSelection; }
    int16 GetMultiSelect() const override { return fMultiSelect; }
    void SetMultiSelect(int16 multi) override { fMultiSelect = multi; }
    int16 GetSingleSelect() const override { return fSingleSelect; }
    void SetSingleSelect(int16 single) override { fSingleSelect = single; }
    int32 GetStepAmount() const override { return fStepAmount; }
    void SetStepAmount(int32 step) override { fStepAmount = step; }
    void CopyFrom(const ITBEPanoramaData* other) override;
    int32 GetPanoramaIDs(std::vector<std::string>& ids) const override;

    // Only the recorded count goes to a stream.
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation);
    virtual void PrepareRefresh() {}
    // Every selected index above `index` moves down one.
    virtual void ShiftSelection(int32 index);

private:
    IControlView* FindView(const WidgetID& id) const;
    // The frame of the view moved to the origin; false without the view.
    bool ViewFrame(PMRect& frame) const;
    // Walks the items in view and below it, each with its hit rectangle stored, until `visit`
    // answers true for one: that item, else nil.
    ITBEPanorama* WalkFromOffset(const std::function<bool(int32, ITBEPanorama*)>& visit) const;

    Items fItems;
    int16 fMultiSelect = 0;
    int16 fSingleSelect = 1;
    int32 fRecordedCount = 0;
    int32 fHorizontalOffset = 0;
    int32 fVerticalOffset = 0;
    int32 fStepAmount = 0;
    std::vector<int32> fSelection;
    // Each item's bottom in the stack (the sum of the heights down to it).
    const std::vector<int32>& Bottoms() const;
    mutable std::vector<int32> fBottoms;
    mutable bool fBottomsValid = false;
};
