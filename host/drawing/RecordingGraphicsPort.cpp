// The recording port: every call noted as text in the port's display list, every paint
// with the graphics state it was painted in. Nothing is rasterised.

#include "drawing/AGMImageRecord.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Numbers as a dump shows them: up to four decimals, no trailing zeros.
std::string PortNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string out(text);
    while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) {
        const bool point = out.back() == '.';
        out.pop_back();
        if (point) break;
    }
    return out == "-0" ? "0" : out;
}

std::string PortCall(const char* name, std::initializer_list<double> values)
{
    std::string out(name);
    for (double value : values) out += " " + PortNumber(value);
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
    void AddCall(const std::string& call) override { fCalls.push_back(call); }
    void AddPaint(const Paint& paint) override { fPaints.push_back(paint); }

private:
    std::vector<std::string> fCalls;
    std::vector<Paint> fPaints;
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

class RecordingGraphicsPort : public CPMUnknown<IGraphicsPort> {
public:
    explicit RecordingGraphicsPort(IPMUnknown* boss) : CPMUnknown<IGraphicsPort>(boss) {}

    void gsave() override
    {
        Note("gsave");
        fSaved.push_back(fState);
    }
    void grestore() override
    {
        Note("grestore");
        if (fSaved.empty()) return;
        fState = fSaved.back();
        fSaved.pop_back();
    }
    void setrgbcolor(const PMReal& red, const PMReal& green, const PMReal& blue) override
    {
        Note(PortCall("rgb", {ToDouble(red), ToDouble(green), ToDouble(blue)}));
        fState.fRed = ToDouble(red);
        fState.fGreen = ToDouble(green);
        fState.fBlue = ToDouble(blue);
    }
    void setopacity(const PMReal& opacity) override
    {
        Note(PortCall("opacity", {ToDouble(opacity)}));
        fState.fOpacity = ToDouble(opacity);
    }
    void setlinewidth(const PMReal& width) override
    {
        Note(PortCall("linewidth", {ToDouble(width)}));
        fState.fLineWidth = ToDouble(width);
    }
    void newpath() override
    {
        Note("newpath");
        fPath.clear();
    }
    void moveto(const PMReal& x, const PMReal& y) override { AddToPath("M", {ToDouble(x), ToDouble(y)}); }
    void lineto(const PMReal& x, const PMReal& y) override { AddToPath("L", {ToDouble(x), ToDouble(y)}); }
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
        fState.fClipped = true;
        fPath.clear();
    }
    void fillrect(const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height) override
    {
        Note(PortCall("fillrect", {ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height)}));
        std::vector<std::string> rectangle;
        AppendRectangle(rectangle, ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height));
        Record("fillrect", rectangle);
    }
    void translate(const PMReal& x, const PMReal& y) override
    {
        Note(PortCall("translate", {ToDouble(x), ToDouble(y)}));
        fState.fOriginX += ToDouble(x);
        fState.fOriginY += ToDouble(y);
    }
    void image(const AGMImageRecord* picture, const PMMatrix& matrix, int32 flags) override
    {
        const int32 width = picture ? picture->bounds[2] - picture->bounds[0] : 0;
        const int32 height = picture ? picture->bounds[3] - picture->bounds[1] : 0;
        Note("image " + std::to_string(width) + "x" + std::to_string(height) +
             (matrix.IsIdentity() ? " identity" : " transformed") + " flags " + std::to_string(flags));
        Record("image", {std::to_string(width) + " x " + std::to_string(height) + " at " + PortNumber(fState.fOriginX) +
                         " " + PortNumber(fState.fOriginY)});
    }

private:
    struct State {
        double fRed = 0.0, fGreen = 0.0, fBlue = 0.0;
        double fOpacity = 1.0;
        double fLineWidth = 1.0;
        double fOriginX = 0.0, fOriginY = 0.0;
        bool fClipped = false;
    };

    void Note(const std::string& call) const
    {
        InterfacePtr<IDisplayList> list(this, IID_IDISPLAYLIST);
        if (list) list->AddCall(call);
    }
    // Path elements are kept in page coordinates: the translation in force when they were added.
    void AddToPath(const char* element, std::initializer_list<double> values)
    {
        Note(PortCall(element, values));
        std::string text(element);
        bool isX = true;
        for (double value : values) {
            text += " " + PortNumber(value + (isX ? fState.fOriginX : fState.fOriginY));
            isX = !isX;
        }
        fPath.push_back(text);
    }
    void AppendRectangle(std::vector<std::string>& path, double x, double y, double width, double height) const
    {
        const double left = x + fState.fOriginX;
        const double top = y + fState.fOriginY;
        path.push_back("M " + PortNumber(left) + " " + PortNumber(top));
        path.push_back("L " + PortNumber(left + width) + " " + PortNumber(top));
        path.push_back("L " + PortNumber(left + width) + " " + PortNumber(top + height));
        path.push_back("L " + PortNumber(left) + " " + PortNumber(top + height));
        path.push_back("Z");
    }
    void Paint(const char* operation)
    {
        Note(operation);
        Record(operation, fPath);
        fPath.clear();
    }
    void Record(const char* operation, const std::vector<std::string>& path) const
    {
        InterfacePtr<IDisplayList> list(this, IID_IDISPLAYLIST);
        if (!list) return;
        InterfacePtr<IDrawingMode> mode(this, IID_IDRAWINGMODE);
        IDisplayList::Paint paint;
        paint.fOperation = operation;
        paint.fPath = path;
        paint.fRed = fState.fRed;
        paint.fGreen = fState.fGreen;
        paint.fBlue = fState.fBlue;
        paint.fOpacity = fState.fOpacity;
        paint.fLineWidth = fState.fLineWidth;
        paint.fDrawingMode = mode ? mode->GetDrawingMode() : 0;
        paint.fClipped = fState.fClipped;
        list->AddPaint(paint);
    }

    State fState;
    std::vector<State> fSaved;
    std::vector<std::string> fPath;
};

}  // namespace

IGraphicsPort* DrawingUtils::NewRecordingPort()
{
    return static_cast<IGraphicsPort*>(CreateObject(kRecordingGraphicsPortBoss, IID_IGRAPHICSPORT));
}

REGISTER_HOST_IMPLEMENTATION(DisplayList, kDisplayListImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingDrawingMode, kRecordingDrawingModeImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingGraphicsPort, kRecordingGraphicsPortImpl)
