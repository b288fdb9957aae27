#pragma once
// Questions about page items, spreads and layers that many subsystems share, on the utility
// boss: walking every page item (group members and objects anchored in text included), the
// items of one page, furniture frames, text threads, the page of an item, moving items to
// another layer or spread, document layers, and strokes.
//
// A document argument is the UIDRef of a document; a layer argument that of a document layer.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;
class IHierarchy;
class ISpread;
class ITextModel;

// Which spread layers a walk leaves out, with everything on them.
class TBLayerMask {
public:
    virtual ~TBLayerMask() = default;
    // True when the spread layer is masked out.
    virtual bool16 IsMasked(IHierarchy* spreadLayer) = 0;
};

class ITBLayoutUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLAYOUTUTILS;

    // Steers a walk: 1 goes on into the item (its anchored objects, then its children); 0
    // ends the whole walk; any other answer leaves the item's inside out and goes on with
    // its next sibling.
    class ITBLayoutManipulator {
    public:
        virtual ~ITBLayoutManipulator() = default;
        virtual int32 ManipulateItem(IHierarchy* item) = 0;
    };

    // Pre-order walks: each item, then the objects anchored anywhere in its frame's story
    // (once for every frame of the thread), then its children. 1 when the walk ran to its
    // end, 0 when the manipulator stopped it (or an item's text or child could not be had).
    virtual int32 ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, ITBLayoutManipulator& manipulator,
                                                       TBLayerMask* mask) const = 0;
    // Every spread, then every master spread, each from the spread itself down.
    virtual int32 ForEachItemIncGroupsAndAnchoredItems(IDocument* document, ITBLayoutManipulator& manipulator,
                                                       TBLayerMask* mask) const = 0;

    virtual bool16 IsOnLockedLayer(const UIDRef& item) const = 0;
    virtual bool16 DoesLayerExist(const UIDRef& document, const PMString& name) const = 0;
    // True when the layer was made; `error` (when given) says why not.
    virtual bool16 CreateNewLayer(const UIDRef& document, const PMString& name, PMString* error) const = 0;
    // The item's spread's layer of the document layer of that name; 0 when none.
    virtual UID GetSpreadLayerUID(const UIDRef& item, const PMString& layerName) const = 0;
    virtual PMString GetLayerName(const UIDRef& item) const = 0;
    // 0 when the item went to that layer; 1 with "Invalid layer name" for a name no layer has.
    virtual ErrorCode MoveToLayer(const UIDRef& item, const PMString& layerName, PMString* error) const = 0;

    // The items of page `page` (its index in the spread) into `items`: those that lie wholly
    // on it or have the greatest share of their area there (the first such page on a tie);
    // with `includePasteboard` also those on no page. With `includePage` the page's UID
    // comes first. `adjustPages` is accepted for callers; pages are taken as they are.
    virtual void GetItemsOnPage(ISpread* spread, int32 page, UIDList* items, bool16 includePage,
                                bool16 includePasteboard, bool16 adjustPages, TBLayerMask* mask) const = 0;

    // Whether the item (or the first frame of the story) is a furniture frame of the
    // pagination module; false without the module.
    virtual bool16 IsFurnitureFrame(IHierarchy* item) const = 0;
    virtual bool16 IsFurnitureFrame(ITextModel* story) const = 0;

    // True when the layer exists (whether or not it could be made active).
    virtual bool16 SetActiveLayer(const UIDRef& document, const PMString& name) const = 0;
    // True when the layer became active; false without a layout open.
    virtual bool16 SetActiveLayer(const UIDRef& layer) const = 0;
    virtual bool16 LayerDoesExist(const UIDRef& document, const PMString& name, UIDRef& layer) const = 0;
    virtual void RemoveLayer(const UIDRef& document, const UIDRef& layer) const = 0;
    virtual bool16 RemoveLayer(const UIDRef& document, const PMString& name) const = 0;
    virtual void LayerShow(const UIDRef& document, const UIDRef& layer, bool16 show) const = 0;
    virtual bool16 LayerShow(const UIDRef& document, const PMString& name, bool16 show) const = 0;
    virtual bool16 IsActiveLayer(const UIDRef& document, const PMString& name) const = 0;
    virtual void HideAllLayers(const UIDRef& document) const = 0;
    // True when `visible` holds the answer.
    virtual bool16 LayerVisible(const UIDRef& document, const PMString& name, bool16& visible) const = 0;
    virtual bool16 LayerVisible(const UIDRef& document, const UIDRef& layer, bool16& visible) const = 0;
    virtual bool16 GetActiveLayerName(const UIDRef& document, PMString& name) const = 0;

    // The item becomes the frontmost item of the target spread's layer of the document's
    // active layer, in one step. 0; every failure throws TBError (nothing has moved then).
    virtual ErrorCode MoveToSpread(const UIDRef& item, UID spread, PMString& error) = 0;

    // Every graphic frame of the frame's text thread, first to last; empty (no database)
    // for a frame that holds no text.
    virtual UIDList GetLinkedTextBoxes(const UIDRef& frame) const = 0;
    virtual bool16 IsFirstSplineInTextChain(const UIDRef& frame) const = 0;
    // The graphic frame that starts the frame's thread; UIDRef::gNull for no text frame.
    virtual UIDRef GetFirstSplineInTextChain(const UIDRef& frame) const = 0;
    // The 1-based number of the document page the item lies on; 0 on the pasteboard.
    virtual int32 GetPageSplineItemOn(const UIDRef& item) const = 0;

    virtual PMReal GetStrokeWeight(const UIDRef& item) const = 0;
    virtual ErrorCode ApplyStrokeWeight(const UIDRef& item, const PMReal& weight, PMString* error) = 0;
    // The swatch of that name (an empty name: the document's default stroke swatch); 1 for
    // a name no swatch has.
    virtual ErrorCode ApplyStrokeColour(const UIDRef& item, const PMString& swatchName) = 0;
};
