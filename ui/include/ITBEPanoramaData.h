#pragma once
// The state behind a script dialog's Panorama, on the dialog's boss: its entries in display
// order (it owns them), the scroll offsets, the selection (0-based, ascending) and the
// selection options and step the script set. Item rectangles are in the Panorama view's own
// coordinates, computed here by stacking the entries from the vertical offset.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class ITBEPanorama;

constexpr PMIID IID_ITBEPANORAMADATA{0x535C1};  // ITBEPanoramaData: a script dialog's Panorama

class ITBEPanoramaData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBEPANORAMADATA;
    using Items = std::vector<ITBEPanorama*>;

    virtual int32 GetCount() const = 0;
    virtual int32 GetItemCount() const = 0;
    // Both take a reference to the item and answer the new count.
    virtual int32 AddPanorama(ITBEPanorama* item) = 0;
    virtual int32 InsertPanorama(int32 position, ITBEPanorama* item) = 0;
    // Borrowed; nil past the end.
    virtual ITBEPanorama* GetPanorama(uint32 index) const = 0;
    virtual void RemovePanoramaAt(uint32 index) = 0;
    virtual bool16 RemovePanorama(ITBEPanorama* item) = 0;
    virtual void RemoveAll() = 0;
    // The visible item whose hit rectangle holds the view point, nil if none.
    virtual ITBEPanorama* FindPanoramaAt(int32 x, int32 y) const = 0;
    // Exact comparison.
    virtual ITBEPanorama* FindPanoramaByID(const std::string& id) const = 0;
    virtual int32 GetIndexOf(const ITBEPanorama* item) const = 0;
    virtual int32 GetTotalHeight() const = 0;
    virtual int32 GetMaxWidth() const = 0;
    virtual void Reserve(int32 count) = 0;
    // The hit rectangle (left -1), also stored in the item; empty without the view.
    virtual PMRect GetPanoramaRect(int32 index) const = 0;
    virtual PMPoint GetViewSize() const = 0;
    virtual Items::const_iterator begin() const = 0;
    virtual Items::const_iterator end() const = 0;
    virtual int32 GetVerticalOffset() const = 0;
    virtual void SetVerticalOffset(int32 offset) = 0;
    virtual int32 GetHorizontalOffset() const = 0;
    virtual void SetHorizontalOffset(int32 offset) = 0;
    virtual void Refresh(bool16 force) = 0;
    virtual void RedrawScrollBars() = 0;
    virtual PMPoint ConvertPoint(const PMPoint& point) const = 0;
    virtual void Select(int32 index, bool16 exclusive) = 0;
    virtual void Deselect(int32 index) = 0;
    virtual bool16 IsSelected(int32 index) const = 0;
    // Appends index + 1 of each selected item, ascending.
    virtual void GetSelection(std::vector<int32>& rows) const = 0;
    virtual void ClearSelection() = 0;
    virtual std::vector<int32> GetSelectedIndices() const = 0;
    virtual int16 GetMultiSelect() const = 0;
    virtual void SetMultiSelect(int16 multi) = 0;
    virtual int16 GetSingleSelect() const = 0;
    virtual void SetSingleSelect(int16 single) = 0;
    virtual int32 GetStepAmount() const = 0;
    virtual void SetStepAmount(int32 step) = 0;
    virtual void CopyFrom(const ITBEPanoramaData* other) = 0;
    // Appends every item's id in display order; answers how many.
    virtual int32 GetPanoramaIDs(std::vector<std::string>& ids) const = 0;
};
