#pragma once
// The host's widget view: the IControlView of every host widget, and the base of the
// plug-ins' own views (owner-drawn widgets, panel views). It keeps the widget's ID, frame
// and states, has the draw pass draw it, and answers coordinates through the widgets that
// hold it. Owner-drawn views override Draw.

#include "objectmodel/CPMUnknown.h"
#include "ui/IControlView.h"

class IPMStream;

class DVControlView : public CPMUnknown<IControlView> {
public:
    explicit DVControlView(IPMUnknown* boss);
    ~DVControlView() override;

    WidgetID GetWidgetID() const override { return fWidgetID; }
    void SetWidgetID(const WidgetID& id) override { fWidgetID = id; }
    void SetRsrcPluginID(PluginID plugin) override { fRsrcPlugin = plugin; }
    PluginID GetRsrcPluginID() const override { return fRsrcPlugin; }
    void SetRsrcID(RsrcID id) override { fRsrcID = id; }
    RsrcID GetRsrcID() const override { return fRsrcID; }
    void SetFrameBinding(int32 binding) override { fFrameBinding = binding; }
    int32 GetFrameBinding() const override { return fFrameBinding; }

    PMRect GetFrame() const override { return fFrame; }
    void SetFrame(const PMRect& frame, bool16 invalidate = kTrue) override;
    void MoveTo(const PMPoint& where, bool16 invalidate = kTrue) override;
    void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
    PMPoint ConstrainDimensions(const PMPoint& dimensions) const override { return dimensions; }
    void DoPostCreate() override {}
    PMRect GetBBox() const override;

    bool16 IsVisible() const override { return fVisible; }
    void Show(bool16 doShow = kTrue) override;
    void Hide() override { Show(kFalse); }
    bool16 IsEnabled() const override { return fEnabled; }
    void Enable(bool16 enable = kTrue, bool16 invalidate = kTrue) override;
    void Disable(bool16 invalidate = kTrue) override { Enable(kFalse, invalidate); }

    bool16 ForceRedraw(const PMRect* area = nullptr, bool16 now = kFalse) override;
    void Invalidate(const PMRect* area = nullptr) override;
    void Draw(IViewPort*, const RectRegion*) override {}
    int32 GetRedrawCount() const override { return fRedrawCount; }
    int32 GetInvalidateCount() const override { return fInvalidateCount; }

    PMPoint GlobalToWindow(const PMPoint& global) const override;
    PMPoint WindowToGlobal(const PMPoint& window) const override;
    PMPoint GlobalToView(const PMPoint& global) const override;
    PMPoint ViewToGlobal(const PMPoint& view) const override;
    PMMatrix GetContentToWindowTransform() const override;
    PMReal GetDisplayScale() const override;

    // Persistent views (panels kept in the session's user-interface database) stream the
    // widget ID, frame and states.
    void ReadWrite(IPMStream* stream, ImplementationID impl);

    // Views alive in the process: leak checks compare it.
    static int64 CountLive();

private:
    WidgetID fWidgetID;
    PMRect fFrame;
    bool16 fVisible = kTrue;
    bool16 fEnabled = kTrue;
    PluginID fRsrcPlugin;
    RsrcID fRsrcID;
    int32 fFrameBinding = 0;
    int32 fRedrawCount = 0;
    int32 fInvalidateCount = 0;
};

// The host widgets' views are resized through their holder's code as well.
using DVHostedWidgetView = DVControlView;
