// The recording port: every call noted as text in the port's display list, every paint
// with the graphics state it was painted in. Nothing is rasterised.

#include "drawing/AGMImageRecord.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "user/UserEvent.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

std::string DisplayListNumber(double value)
{
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    // Thousandths as a whole number: every paint writes a few dozen numbers, and printf's
    // floating-point path would be most of a paint's cost.
    if (std::fabs(value) < 1e15) {
        const long long thousandths = std::llround(value * 1000.0);
        if (thousandths == 0) return "0";
        const unsigned long long magnitude = thousandths < 0 ? 0ULL - static_cast<unsigned long long>(thousandths)
                                                             : static_cast<unsigned long long>(thousandths);
        std::string out = thousandths < 0 ? "-" : "";
        out += std::to_string(magnitude / 1000);
        unsigned long long fraction = magnitude % 1000;
        if (fraction == 0) return out;
        char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10), 0};
        int last = 2;
        while (digits[last] == '0') digits[last--] = 0;
        return out + "." + digits;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out(text);
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

namespace {

std::string PortCall(const char* name, std::initializer_list<double> values)
{
    std::string out(name);
    for (double value : values) out += " " + DisplayListNumber(value);
    return out;
}

class DisplayList : public CPMUnknown<IDisplayList> {
public:
    explicit DisplayList(IPMUnknown* boss) : CPMUnknown<IDisplayList>(boss) {}

    const std::vector<std::string>& GetCalls() const override { return fCalls; }
    const std::vector<Paint>& GetPaints() const override { return fPaints; }
    std::string Dump() const override
    {
        std::string out;
        for (const std::string& call : fCalls) out += call + "\n";
        return out;
    }
    void Clear() override
    {
        fCalls.clear();
        fPaints.clear();
    }

    State& GetState() override { return fState; }
    void SaveState() override { fSaved.push_back(fState); }
    bool RestoreState() override
    {
        if (fSaved.empty()) return false;
        fState = std::move(fSaved.back());
        fSaved.pop_back();
        return true;
    }
    int32 GetSaveDepth() const override { return static_cast<int32>(fSaved.size()); }
    void ResetState() override
    {
        fState = State();
        fSaved.clear();
    }

    void AddCall(std::string call) override { fCalls.push_back(std::move(call)); }
    void AddPaint(Paint paint) override { fPaints.push_back(std::move(paint)); }

private:
    std::vector<std::string> fCalls;
    std::vector<Paint> fPaints;
    State fState;
    std::vector<State> fSaved;
};

class RecordingDrawingMode : public CPMUnknown<IDrawingMode> {
public:
    explicit RecordingDrawingMode(IPMUnknown* boss) : CPMUnknown<IDrawingMode>(boss) {}

    int32 GetDrawingMode() const override { return fMode; }
    void SetDrawingMode(int32 mode) override
    {
        fMode = mode;
        InterfacePtr<IDisplayList> list(this, IID_IDISPLAYLIST);
        if (list) list->AddCall("mode " + std::to_string(mode));
    }

private:
    int32 fMode = 0;
};

class RecordingViewPort : public CPMUnknown<IViewPort> {
public:
    explicit RecordingViewPort(IPMUnknown* boss) : CPMUnknown<IViewPort>(boss) {}

    PMReal GetDisplayScale() const override { return fScale; }
    void SetDisplayScale(const PMReal& scale) override
    {
        const PMReal allowed = scale > 0 ? scale : PMReal(1);
        if (allowed == fScale) return;
        fScale = allowed;
        InterfacePtr<IDisplayList> list(this, IID_IDISPLAYLIST);
        if (list) list->AddCall(PortCall("scale", {ToDouble(fScale)}));
    }

private:
    PMReal fScale = 1;
};

class RecordingGraphicsPort : public CPMUnknown<IGraphicsPort> {
public:
    explicit RecordingGraphicsPort(IPMUnknown* boss) : CPMUnknown<IGraphicsPort>(boss) {}

    void gsave() override
    {
        Note("gsave");
        List()->SaveState();
    }
    void grestore() override
    {
        if (List()->RestoreState())
            Note("grestore");
        else
            Note("error grestore without a gsave: state unchanged");
    }
    void setrgbcolor(const PMReal& red, const PMReal& green, const PMReal& blue) override
    {
        Note(PortCall("rgb", {ToDouble(red), ToDouble(green), ToDouble(blue)}));
        State().fRed = ToDouble(red);
        State().fGreen = ToDouble(green);
        State().fBlue = ToDouble(blue);
    }
    void setopacity(const PMReal& opacity) override
    {
        Note(PortCall("opacity", {ToDouble(opacity)}));
        State().fOpacity = ToDouble(opacity);
    }
    void setlinewidth(const PMReal& width) override
    {
        Note(PortCall("linewidth", {ToDouble(width)}));
        State().fLineWidth = ToDouble(width);
    }
    void setdash(int32 count, const PMReal* lengths, const PMReal& offset) override
    {
        std::vector<double> dash;
        for (int32 i = 0; lengths && i < count; ++i) dash.push_back(ToDouble(lengths[i]));
        std::string call = "dash [";
        for (size_t i = 0; i < dash.size(); ++i) call += (i ? " " : "") + DisplayListNumber(dash[i]);
        Note(call + "] " + DisplayListNumber(ToDouble(offset)));
        State().fDash = std::move(dash);
        State().fDashOffset = ToDouble(offset);
    }
    void newpath() override
    {
        Note("newpath");
        fPath.clear();
    }
    void moveto(const PMReal& x, const PMReal& y) override { AddToPath("M", {ToDouble(x), ToDouble(y)}); }
    void lineto(const PMReal& x, const PMReal& y) override { AddToPath("L", {ToDouble(x), ToDouble(y)}); }
    void quadto(const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2) override
    {
        AddToPath("Q", {ToDouble(x1), ToDouble(y1), ToDouble(x2), ToDouble(y2)});
    }
    void curveto(const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2, const PMReal& x3,
                 const PMReal& y3) override
    {
        AddToPath("C", {ToDouble(x1), ToDouble(y1), ToDouble(x2), ToDouble(y2), ToDouble(x3), ToDouble(y3)});
    }
    void closepath() override { AddToPath("Z", {}); }
    void rectpath(const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height) override
    {
        Note(PortCall("rectpath", {ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height)}));
        AppendRectangle(fPath, ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height));
    }
    void fill() override { Paint("fill"); }
    void stroke() override { Paint("stroke"); }
    void clip() override
    {
        Note("clip");
        const PMRect bounds = PathBounds();
        IDisplayList::State& state = State();
        if (state.fClipped) {
            if (!state.fClip.Intersect(bounds)) state.fClip = PMRect();
        } else {
            state.fClip = bounds;
        }
        state.fClipped = true;
        fPath.clear();
        fPoints.clear();
    }
    void fillrect(const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height) override
    {
        Note(PortCall("fillrect", {ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height)}));
        std::vector<std::string> rectangle;
        AppendRectangle(rectangle, ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height), false);
        Record("fillrect", std::move(rectangle));
    }
    void translate(const PMReal& x, const PMReal& y) override
    {
        Note(PortCall("translate", {ToDouble(x), ToDouble(y)}));
        State().fOriginX += ToDouble(x);
        State().fOriginY += ToDouble(y);
    }
    void image(const AGMImageRecord* picture, const PMMatrix& matrix, int32 flags) override
    {
        const int32 width = picture ? picture->bounds[2] - picture->bounds[0] : 0;
        const int32 height = picture ? picture->bounds[3] - picture->bounds[1] : 0;
        Note("image " + std::to_string(width) + "x" + std::to_string(height) +
             (matrix.IsIdentity() ? " identity" : " transformed") + " flags " + std::to_string(flags));
        Record("image", {std::to_string(width) + " x " + std::to_string(height) + " at " +
                         DisplayListNumber(State().fOriginX) + " " + DisplayListNumber(State().fOriginY)});
    }
    void selectfont(const PMString& name, const PMReal& size) override
    {
        std::string utf8 = name.GetUTF8String();
        Note("font " + QuoteForRecord(name) + " " + DisplayListNumber(ToDouble(size)));
        State().fFontName = std::move(utf8);
        State().fFontSize = ToDouble(size);
    }
    void show(const PMReal& x, const PMReal& y, const PMString& text) override
    {
        const std::string quoted = QuoteForRecord(text);
        Note(PortCall("text", {ToDouble(x), ToDouble(y)}) + " " + quoted);
        Record("text", {DisplayListNumber(ToDouble(x) + State().fOriginX) + " " +
                        DisplayListNumber(ToDouble(y) + State().fOriginY) + " " + quoted});
    }

private:
    IDisplayList::State& State() { return List()->GetState(); }
    // The list lives on the same boss, so it is held without a reference once found.
    IDisplayList* List() const
    {
        if (!fList) fList = InterfacePtr<IDisplayList>(this, IID_IDISPLAYLIST).get();
        return fList;
    }

    void Note(std::string call) const { List()->AddCall(std::move(call)); }
    // Path elements are kept in page coordinates: the translation in force when they were added.
    void AddToPath(const char* element, std::initializer_list<double> values)
    {
        Note(PortCall(element, values));
        std::string text(element);
        bool isX = true;
        double x = 0;
        for (double value : values) {
            const double placed = value + (isX ? State().fOriginX : State().fOriginY);
            text += " " + DisplayListNumber(placed);
            if (isX)
                x = placed;
            else
                fPoints.emplace_back(x, placed);
            isX = !isX;
        }
        fPath.push_back(text);
    }
    void AppendRectangle(std::vector<std::string>& path, double x, double y, double width, double height,
                         bool ofPath = true)
    {
        const double left = x + State().fOriginX;
        const double top = y + State().fOriginY;
        path.push_back("M " + DisplayListNumber(left) + " " + DisplayListNumber(top));
        path.push_back("L " + DisplayListNumber(left + width) + " " + DisplayListNumber(top));
        path.push_back("L " + DisplayListNumber(left + width) + " " + DisplayListNumber(top + height));
        path.push_back("L " + DisplayListNumber(left) + " " + DisplayListNumber(top + height));
        path.push_back("Z");
        if (!ofPath) return;
        fPoints.emplace_back(left, top);
        fPoints.emplace_back(left + width, top + height);
    }
    // The control points' bounds: enough for the rectangles clips are made of.
    PMRect PathBounds() const
    {
        if (fPoints.empty()) return PMRect();
        PMRect bounds(fPoints.front(), fPoints.front());
        for (const PMPoint& point : fPoints) bounds.Union(PMRect(point, point));
        return bounds;
    }
    void Paint(const char* operation)
    {
        Note(operation);
        Record(operation, std::move(fPath));
        fPath.clear();
        fPoints.clear();
    }
    void Record(const char* operation, std::vector<std::string> path) const
    {
        InterfacePtr<IDrawingMode> mode(this, IID_IDRAWINGMODE);
        const IDisplayList::State& state = List()->GetState();
        IDisplayList::Paint paint;
        paint.fOperation = operation;
        paint.fPath = std::move(path);
        paint.fRed = state.fRed;
        paint.fGreen = state.fGreen;
        paint.fBlue = state.fBlue;
        paint.fOpacity = state.fOpacity;
        paint.fLineWidth = state.fLineWidth;
        paint.fDrawingMode = mode ? mode->GetDrawingMode() : 0;
        paint.fClipped = state.fClipped;
        List()->AddPaint(std::move(paint));
    }

    mutable IDisplayList* fList = nullptr;
    std::vector<std::string> fPath;
    std::vector<PMPoint> fPoints;
};

}  // namespace

IGraphicsPort* DrawingUtils::NewRecordingPort()
{
    return static_cast<IGraphicsPort*>(CreateObject(kRecordingGraphicsPortBoss, IID_IGRAPHICSPORT));
}

REGISTER_HOST_IMPLEMENTATION(DisplayList, kDisplayListImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingDrawingMode, kRecordingDrawingModeImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingGraphicsPort, kRecordingGraphicsPortImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingViewPort, kRecordingViewPortImpl)
