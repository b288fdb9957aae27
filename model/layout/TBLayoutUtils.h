#pragma once
// The layout utilities of the utility boss (ITBLayoutUtils).

#include "ITBLayoutUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBLayoutUtils : public CPMUnknown<ITBLayoutUtils> {
public:
    explicit TBLayoutUtils(IPMUnknown* boss);

    int32 ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, ITBLayoutManipulator& manipulator,
                                               TBLayerMask* mask) const override;
    int32 ForEachItemIncGroupsAndAnchoredItems(IDocument* document, ITBLayoutManipulator& manipulator,
                                               TBLayerMask* mask) const override;
    bool16 IsOnLockedLayer(const UIDRef& item) const override;
    bool16 DoesLayerExist(const UIDRef& document, const PMString& name) const override;
    bool16 CreateNewLayer(const UIDRef& document, const PMString& name, PMString* error) const override;
    UID GetSpreadLayerUID(const UIDRef& item, const PMString& layerName) const override;
    PMString GetLayerName(const UIDRef& item) const override;
    ErrorCode MoveToLayer(const UIDRef& item, const PMString& layerName, PMString* error) const override;
    void GetItemsOnPage(ISpread* spread, int32 page, UIDList* items, bool16 includePage, bool16 includePasteboard,
                        bool16 adjustPages, TBLayerMask* mask) const override;
    bool16 IsFurnitureFrame(IHierarchy* item) const override;
    bool16 IsFurnitureFrame(ITextModel* story) const override;
    bool16 SetActiveLayer(const UIDRef& document, const PMString& name) const override;
    bool16 SetActiveLayer(const UIDRef& layer) const override;
    bool16 LayerDoesExist(const UIDRef& document, const PMString& name, UIDRef& layer) const override;
    void RemoveLayer(const UIDRef& document, const UIDRef& layer) const override;
    bool16 RemoveLayer(const UIDRef& document, const PMString& name) const override;
    void LayerShow(const UIDRef& document, const UIDRef& layer, bool16 show) const override;
    bool16 LayerShow(const UIDRef& document, const PMString& name, bool16 show) const override;
    bool16 IsActiveLayer(const UIDRef& document, const PMString& name) const override;
    void HideAllLayers(const UIDRef& document) const override;
    bool16 LayerVisible(const UIDRef& document, const PMString& name, bool16& visible) const override;
    bool16 LayerVisible(const UIDRef& document, const UIDRef& layer, bool16& visible) const override;
    bool16 GetActiveLayerName(const UIDRef& document, PMString& name) const override;
    ErrorCode MoveToSpread(const UIDRef& item, UID spread, PMString& error) override;
    UIDList GetLinkedTextBoxes(const UIDRef& frame) const override;
    bool16 IsFirstSplineInTextChain(const UIDRef& frame) const override;
    UIDRef GetFirstSplineInTextChain(const UIDRef& frame) const override;
    int32 GetPageSplineItemOn(const UIDRef& item) const override;
    PMReal GetStrokeWeight(const UIDRef& item) const override;
    ErrorCode ApplyStrokeWeight(const UIDRef& item, const PMReal& weight, PMString* error) override;
    ErrorCode ApplyStrokeColour(const UIDRef& item, const PMString& swatchName) override;

    // The nearest group above the item (one reference for the caller), or nil.
    virtual IHierarchy* QueryParentGroup(IHierarchy* item) const;

private:
    int32 Walk(IHierarchy* item, ITBLayoutManipulator& manipulator, TBLayerMask* mask) const;
};
