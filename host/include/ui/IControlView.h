#pragma once
// A widget's view: its ID, where it is, whether it shows and takes input, and the
// conversions between the screen, its window and itself. Every widget boss has one.
//
// Coordinates: a widget's frame is in its holder's coordinates (the holder's top left is
// 0,0); its bounding box is the frame in its window's coordinates; the window's origin is
// where the window sits on the screen (global coordinates). View coordinates have the
// widget's own top left at 0,0.
//
// Drawing: Invalidate marks the widget (or a part of it) as needing drawing; the idle pump
// draws every open window's marked widgets once each, in tree order, the widgets they hold
// with them, on the window's recording port in window coordinates (UIDumper shows each
// window's last draw). A widget that does not show draws nothing.

#include "base/PMMatrix.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IViewPort;
class RectRegion;

class IControlView : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICONTROLVIEW;

    virtual WidgetID GetWidgetID() const = 0;
    virtual void SetWidgetID(const WidgetID& id) = 0;

    // The resource the widget was made from (plug-in and 'VIEW' ID; an icon button's is the
    // icon it shows), and how its frame follows its holder's; kept for the widgets a plug-in
    // builds at run time.
    virtual void SetRsrcPluginID(PluginID plugin) = 0;
    virtual PluginID GetRsrcPluginID() const = 0;
    virtual void SetRsrcID(RsrcID id) = 0;
    virtual RsrcID GetRsrcID() const = 0;
    virtual void SetFrameBinding(int32 binding) = 0;
    virtual int32 GetFrameBinding() const = 0;

    // --- Place and size.
    virtual PMRect GetFrame() const = 0;
    virtual void SetFrame(const PMRect& frame, bool16 invalidate = kTrue) = 0;
    // Moves the frame's top left to `where` (holder's coordinates).
    virtual void MoveTo(const PMPoint& where, bool16 invalidate = kTrue) = 0;
    // Resizes to `dimensions` (x the width, y the height) as ConstrainDimensions allows.
    virtual void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) = 0;
    // The dimensions the widget accepts for the ones asked: unchanged unless a view says.
    virtual PMPoint ConstrainDimensions(const PMPoint& dimensions) const = 0;
    // Called once the widget and the widgets it holds are made.
    virtual void DoPostCreate() = 0;
    // The frame in the window's coordinates.
    virtual PMRect GetBBox() const = 0;

    // --- Showing and input. The states are the widget's own: a widget whose holder is
    // hidden keeps its own state (IsVisible answers it; the dumps tell both).
    virtual bool16 IsVisible() const = 0;
    virtual void Show(bool16 doShow = kTrue) = 0;
    virtual void Hide() = 0;
    virtual bool16 IsEnabled() const = 0;
    virtual void Enable(bool16 enable = kTrue, bool16 invalidate = kTrue) = 0;
    virtual void Disable(bool16 invalidate = kTrue) = 0;

    // --- Drawing. Areas are in window coordinates (as GetBBox); none means the whole box.
    // Draws now (`now`) or at the next idle slice; false when the widget does not show and
    // so draws nothing.
    virtual bool16 ForceRedraw(const PMRect* area = nullptr, bool16 now = kFalse) = 0;
    virtual void Invalidate(const PMRect* area = nullptr) = 0;
    // Paints the widget into `viewPort` (its IGraphicsPort is on the same boss), in window
    // coordinates, clipped to its box and `updateRegion`. Host widgets record nothing.
    virtual void Draw(IViewPort* viewPort, const RectRegion* updateRegion) = 0;
    virtual int32 GetRedrawCount() const = 0;
    virtual int32 GetInvalidateCount() const = 0;

    // --- Coordinates.
    virtual PMPoint GlobalToWindow(const PMPoint& global) const = 0;
    virtual PMPoint WindowToGlobal(const PMPoint& window) const = 0;
    virtual PMPoint GlobalToView(const PMPoint& global) const = 0;
    virtual PMPoint ViewToGlobal(const PMPoint& view) const = 0;
    // Maps view coordinates to window coordinates.
    virtual PMMatrix GetContentToWindowTransform() const = 0;
    // Device pixels per point of the window the widget is in (1 outside a window).
    virtual PMReal GetDisplayScale() const = 0;
};
