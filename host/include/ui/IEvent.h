#pragma once
// One mouse or key event as handlers see it. HostEvent is the host's own, which the
// headless user and the tests make.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "ui/VirtualKey.h"

class IEvent {
public:
    enum EventType : int32 {
        kLButtonDn,
        kLButtonUp,
        kRButtonDn,
        kRButtonUp,
        kButtonDblClk,
        kButtonTrplClk,
        kMouseMove,
        kMouseWheel,
        kKeyDown,
        kKeyUp,
    };
    // The two forms of a wheel's movement.
    enum WheelForm : int32 { kWheelLines = 0, kWheelPrecise = 1 };

    virtual ~IEvent() = default;

    virtual EventType GetType() const = 0;
    // Where the mouse was, in global (screen) coordinates.
    virtual PMPoint GlobalWhere() const = 0;
    virtual bool16 LeftButtonDown() const = 0;
    virtual bool16 RightButtonDown() const = 0;
    // 1 for a click, 2 for a double click, 3 for a triple click.
    virtual int32 GetClickCount() const = 0;
    // ModifierKeys bits held at the event.
    virtual uint32 GetModifiers() const = 0;
    bool16 ShiftKeyDown() const;
    bool16 OptionAltKeyDown() const;
    bool16 CommandKeyDown() const;
    bool16 ControlKeyDown() const;
    // The wheel's movement in the asked form (x across, y along); zero when it has none.
    virtual PMPoint GetWheelDelta(WheelForm form) const = 0;
    virtual VirtualKey GetVirtualKey() const = 0;
    // The character a key types, 0 for keys that type none.
    virtual UTF32TextChar GetChar() const = 0;
    // Event names as records write them ("lbutton-down", "key-down", ...).
    const char* GetTypeName() const;
};

class HostEvent final : public IEvent {
public:
    static HostEvent Mouse(EventType type, const PMPoint& where, uint32 modifiers = 0, int32 clickCount = 1);
    static HostEvent Wheel(const PMPoint& where, const PMPoint& lines, const PMPoint& precise, uint32 modifiers = 0);
    static HostEvent Key(EventType type, VirtualKey key, uint32 modifiers = 0);

    EventType GetType() const override { return fType; }
    PMPoint GlobalWhere() const override { return fWhere; }
    bool16 LeftButtonDown() const override;
    bool16 RightButtonDown() const override;
    int32 GetClickCount() const override { return fClickCount; }
    uint32 GetModifiers() const override { return fModifiers; }
    PMPoint GetWheelDelta(WheelForm form) const override { return form == kWheelPrecise ? fPrecise : fLines; }
    VirtualKey GetVirtualKey() const override { return fKey; }
    UTF32TextChar GetChar() const override;

private:
    EventType fType = kMouseMove;
    PMPoint fWhere;
    uint32 fModifiers = 0;
    int32 fClickCount = 0;
    PMPoint fLines;
    PMPoint fPrecise;
    VirtualKey fKey;
};
