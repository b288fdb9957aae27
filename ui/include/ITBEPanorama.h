#pragma once
// One script-drawn entry of a Panorama: its height, its Lua draw, click and double-click
// functions and the script's own table for it. Painted and hit-tested by the Panorama view in
// its coordinates; counted, so that the Panorama data that holds it deletes it with its last
// reference.

#include "ITBRefCountedObject.h"
#include "TBLUARunValues.h"

#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <string>
#include <vector>

class IGraphicsContext;
class IGraphicsPort;
class IInterfaceColors;
class ITBEPanoramaData;
class RectRegion;
struct lua_State;

class ITBEPanorama : public ITBRefCountedObject {
public:
    virtual int32 GetHeight() const = 0;
    virtual int32 GetWidth() const = 0;
    virtual void SetHeight(int32 height) = 0;
    // 0: the view's width.
    virtual void SetWidth(int32 width) = 0;
    // Paints the background and lets the draw function paint the rest; `index` is 1-based.
    virtual void Draw(int32 index, IGraphicsPort* port, IGraphicsContext* context, const PMRect& view,
                      IInterfaceColors* colours, const PMReal& x, const PMReal& y, ITBEPanoramaData* data,
                      const RectRegion* region) = 0;
    // False when (x, y) is outside; else runs the function and answers true.
    virtual bool16 HandleClick(int32 x, int32 y) = 0;
    virtual bool16 HandleDoubleClick(int32 x, int32 y) = 0;
    virtual bool16 HitTest(int32 x, int32 y) const = 0;
    virtual int16 IsSelected() const = 0;
    virtual void ClearSelected() = 0;
    virtual void SetSelected(int16 selected) = 0;
    virtual void SetString(const WideString& text) = 0;
    virtual WideString GetString() const = 0;
    virtual void SetRect(const PMRect& rect) = 0;
    virtual PMRect GetRect() const = 0;
    virtual void SetLuaState(lua_State* state) = 0;
    virtual lua_State* GetLuaState() const = 0;
    virtual void SetDrawMethod(const PMString& name) = 0;
    virtual const PMString& GetDrawMethod() const = 0;
    virtual void SetDrawMethodRef(int32 reference) = 0;
    virtual int32 GetDrawMethodRef() const = 0;
    virtual void SetTableRef(int32 reference) = 0;
    virtual int32 GetTableRef() const = 0;
    virtual void SetClickMethod(const PMString& name) = 0;
    virtual const PMString& GetClickMethod() const = 0;
    virtual void SetClickMethodRef(int32 reference) = 0;
    virtual int32 GetClickMethodRef() const = 0;
    virtual void SetDoubleClickMethod(const PMString& name) = 0;
    virtual const PMString& GetDoubleClickMethod() const = 0;
    virtual void SetDoubleClickMethodRef(int32 reference) = 0;
    virtual int32 GetDoubleClickMethodRef() const = 0;
    virtual void SetID(const std::string& id) = 0;
    virtual std::string GetID() const = 0;
    // Appends "event.x", "event.y" and the four key states.
    virtual void AddEventVariables(K2Vector<TBLUARunValues::Variable>& entries, int32 x, int32 y) const = 0;
    // The other entry's id and selected flag.
    virtual void CopyFrom(const ITBEPanorama* other) = 0;
};
