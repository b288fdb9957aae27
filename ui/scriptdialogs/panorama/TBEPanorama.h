/*
 * Holds the state of one Panorama entry: its size, its last rectangle, its selected flag and the
 * Lua functions that serve it. Most methods just store or return a field; the work is done in Draw
 * and in RunClick, to which both click handlers pass their own function. Each function can be
 * given by name, by reference or both, and the two are handed on together.
 */
#pragma once
// One entry of a Panorama (ITBEPanorama): the script paints it and answers its clicks through
// its Lua functions, run in the script dialog's Lua state.

#include "ITBEPanorama.h"
#include "TTBRefCountedObject.h"

class TBEPanorama : public TTBRefCountedObject<ITBEPanorama> {
public:
    TBEPanorama() = default;

    int32 GetHeight() const override { return fHeight; }
    int32 GetWidth() const override { return fWidth; }
    void SetHeight(int32 height) override { fHeight = height; }
    void SetWidth(int32 width) override { fWidth = width; }
    void Draw(int32 index, IGraphicsPort* port, IGraphicsContext* context, const PMRect& view,
              IInterfaceColors* colours, const PMReal& x, const PMReal& y, ITBEPanoramaData* data,
              const RectRegion* region) override;
    // Single and double clicks differ only in the function they pass on; hit test, event entries
    // and error alert are shared.
    bool16 HandleClick(int32 x, int32 y) override { return RunClick(x, y, fClickMethod, fClickRef); }
    bool16 HandleDoubleClick(int32 x, int32 y) override
    {
        return RunClick(x, y, fDoubleClickMethod, fDoubleClickRef);
    }
    bool16 HitTest(int32 x, int32 y) const override;
    int16 IsSelected() const override { return fSelected; }
    void ClearSelected() override { fSelected = 0; }
    void SetSelected(int16 selected) override { fSelected = selected; }
    void SetString(const WideString& text) override { fString = text; }
    WideString GetString() const override { return fString; }
    void SetRect(const PMRect& rect) override { fRect = rect; }
    PMRect GetRect() const override { return fRect; }
    void SetLuaState(lua_State* state) override { fLuaState = state; }
    lua_State* GetLuaState() const override { return fLuaState; }
    void SetDrawMethod(const PMString& name) override { fDrawMethod = name; }
    const PMString& GetDrawMethod() const override { return fDrawMethod; }
    void SetDrawMethodRef(int32 reference) override { fDrawRef = reference; }
    int32 GetDrawMethodRef() const override { return fDrawRef; }
    void SetTableRef(int32 reference) override { fTableRef = reference; }
    int32 GetTableRef() const override { return fTableRef; }
    void SetClickMethod(const PMString& name) override { fClickMethod = name; }
    const PMString& GetClickMethod() const override { return fClickMethod; }
    void SetClickMethodRef(int32 reference) override { fClickRef = reference; }
    int32 GetClickMethodRef() const override { return fClickRef; }
    void SetDoubleClickMethod(const PMString& name) override { fDoubleClickMethod = name; }
    const PMString& GetDoubleClickMethod() const override { return fDoubleClickMethod; }
    void SetDoubleClickMethodRef(int32 reference) override { fDoubleClickRef = reference; }
    int32 GetDoubleClickMethodRef() const override { return fDoubleClickRef; }
    void SetID(const std::string& id) override { fID = id; }
    std::string GetID() const override { return fID; }
    void AddEventVariables(K2Vector<TBLUARunValues::Variable>& entries, int32 x, int32 y) const override;
    void CopyFrom(const ITBEPanorama* other) override;

private:
    // A reference of 0 or less together with an empty method name means that no function is set.
    bool16 RunClick(int32 x, int32 y, const PMString& method, int32 reference);

    // Draw reads this flag for the background. The Panorama view sets it from the data's selection
    // before each paint, so a value set by hand lasts only until then.
    int16 fSelected = 0;
    WideString fString;
    int32 fWidth = 0;
    // Entries are stacked by this height, and the data keeps running sums of it; set it before the
    // entry is added.
    int32 fHeight = 0;
    // The hit rectangle in the view's coordinates. It is overwritten by Draw and by the data's
    // walk, and goes stale when the view scrolls until one of them runs again.
    PMRect fRect{0, 0, 0, 0};
    // Borrowed: this class never closes it. While it is null, neither drawing nor clicks run a
    // function.
    lua_State* fLuaState = nullptr;
    PMString fDrawMethod;
    int32 fDrawRef = 0;
    // Passed as "table" to the draw function and to both click functions.
    int32 fTableRef = 0;
    PMString fClickMethod;
    int32 fClickRef = 0;
    PMString fDoubleClickMethod;
    int32 fDoubleClickRef = 0;
    std::string fID;
};
