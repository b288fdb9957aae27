// The recording port: every call noted as text in the port's display list, every paint
// with the graphics state it was painted in. Pictures are made from the list on request
// (DisplayListRenderer).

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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

std::string DisplayListNumber(double value)
{
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    // Thousandths as a whole number: every paint writes a few dozen numbers, and printf's
    // floating-point path would be most of a paint's cost.
    if (std::fabs(value) < 1e15) {
        // Below 1e15 the product stays under 1e18, which fits a long long.
        const long long thousandths = std::llround(value * 1000.0);
        // Catches tiny negative values too: -0.0004 rounds to 0 and is written "0", not "-0".
        if (thousandths == 0) return "0";
        // Negated as an unsigned number, so no signed overflow can arise; the sign is written
        // separately below.
        const unsigned long long magnitude = thousandths < 0 ? 0ULL - static_cast<unsigned long long>(thousandths)
                                                             : static_cast<unsigned long long>(thousandths);
        std::string out = thousandths < 0 ? "-" : "";
        out += std::to_string(magnitude / 1000);
        unsigned long long fraction = magnitude % 1000;
        if (fraction == 0) return out;
        // The leading zeros of the fraction have to be kept: 12.05 is 12050 thousandths, with a
        // fraction of 50, digits "050" and the result "12.05".
        char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10), 0};
        // The loop stops at a digit other than 0 at the latest, since a fraction of 0 has already
        // returned.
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

// Joins a name and its numbers with spaces, as in "translate 10 20.5". The result is one entry of
// the call list.
std::string PortCall(const char* name, std::initializer_list<double> values)
{
    std::string out(name);
    for (double value : values) {
        out += ' ';
        out += DisplayListNumber(value);
    }
    return out;
}

// Holds two records, the calls as text and the paints, beside the graphics state and its stack of
// saved copies. The port changes the state through GetState and copies it into each paint.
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
    // Empties the records only. The graphics state and the saved states stay, so drawing can go on
    // in the same coordinates; ResetState does the opposite.
    void Clear() override
    {
        fCalls.clear();
        fPaints.clear();
    }

    State& GetState() override { return fState; }
    void SaveState() override { fSaved.push_back(fState); }
    // With nothing saved the state is left alone and false tells the port to note an error.
    // Otherwise the newest saved state replaces the current one and leaves the stack.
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
    // At least one paint must have been added. The reference holds only until the next AddPaint or
    // Clear, since either can move or destroy the elements.
    Paint& GetLastPaint() override { return fPaints.back(); }

private:
    std::vector<std::string> fCalls;
    std::vector<Paint> fPaints;
    State fState;
    std::vector<State> fSaved;
};

// Keeps the drawing mode that Record copies into every paint. A change therefore affects later
// paints, not those already in the list.
class RecordingDrawingMode : public CPMUnknown<IDrawingMode> {
public:
    explicit RecordingDrawingMode(IPMUnknown* boss) : CPMUnknown<IDrawingMode>(boss) {}

    int32 GetDrawingMode() const override { return fMode; }
    void SetDrawingMode(int32 mode) override
    {
        fMode = mode;
        InterfacePtr<IDisplayList> list(this, IID_IDISPLAYLIST);
        // Noted at every call, even when the mode is unchanged, unlike the view port's scale.
        if (list) list->AddCall("mode " + std::to_string(mode));
    }

private:
    int32 fMode = 0;
};

// Keeps the display scale and notes its changes. The scale does not enter the graphics state's
// matrix here.
class RecordingViewPort : public CPMUnknown<IViewPort> {
public:
    explicit RecordingViewPort(IPMUnknown* boss) : CPMUnknown<IViewPort>(boss) {}

    PMReal GetDisplayScale() const override { return fScale; }
    void SetDisplayScale(const PMReal& scale) override
    {
        // Zero and negative scales become 1. At a scale of 1 a request for -2 is thus no change
        // and leaves no note.
        const PMReal allowed = scale > 0 ? scale : PMReal(1);
        if (allowed == fScale) return;
        fScale = allowed;
        InterfacePtr<IDisplayList> list(this, IID_IDISPLAYLIST);
        if (list) list->AddCall(PortCall("scale", {ToDouble(fScale)}));
    }

private:
    PMReal fScale = 1;
};

// Turns drawing calls into notes and paints. The path being built is kept in three forms side by
// side: text for the paint's record, elements for drawing and points for clip bounds; whatever
// extends or empties one must treat the others alike. The path belongs to the port and not to the
// graphics state, so gsave and grestore leave it as it is.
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
        // The state is restored before anything is noted, because the result decides which note is
        // written.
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
        // A null array gives an empty dash whatever the count says, and so does a count of zero or
        // less.
        for (int32 i = 0; lengths && i < count; ++i) dash.push_back(ToDouble(lengths[i]));
        std::string call = "dash [";
        for (size_t i = 0; i < dash.size(); ++i) {
            if (i) call += ' ';
            call += DisplayListNumber(dash[i]);
        }
        Note(call + "] " + DisplayListNumber(ToDouble(offset)));
        // Moved only after the note was built from it.
        State().fDash = std::move(dash);
        State().fDashOffset = ToDouble(offset);
    }
    // Empties all three forms of the path. A path that was neither filled, stroked nor clipped
    // leaves only its notes in the list.
    void newpath() override
    {
        Note("newpath");
        fPath.clear();
        fElements.clear();
        fPoints.clear();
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
        // The note keeps the rectangle as it was given, while the path gets its four transformed
        // corners and a closing element.
        Note(PortCall("rectpath", {ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height)}));
        AppendRectangle(fPath, ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height), fElements);
    }
    void fill() override { Paint("fill"); }
    void stroke() override { Paint("stroke"); }
    void clip() override
    {
        Note("clip");
        // Measured before the path is emptied below; the clip uses the path up just as a fill
        // does.
        const PMRect bounds = PathBounds();
        IDisplayList::State& state = State();
        if (state.fClipped) {
            // Clips only shrink: x from 0 to 100 cut with 50 to 150 leaves 50 to 100. When nothing
            // is left the clip becomes an empty rectangle and fClipped stays true, so "nothing
            // shows" is not mistaken for "no clip". A wider clip comes back through grestore.
            if (!state.fClip.Intersect(bounds)) state.fClip = PMRect();
        } else {
            state.fClip = bounds;
        }
        state.fClipped = true;
        fPath.clear();
        fElements.clear();
        fPoints.clear();
    }
    void fillrect(const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height) override
    {
        Note(PortCall("fillrect", {ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height)}));
        std::vector<std::string> rectangle;
        std::vector<IDisplayList::PathElement> elements;
        // Built in local lists and with ofPath false, so a path under construction is the same
        // after the call as before.
        AppendRectangle(rectangle, ToDouble(x), ToDouble(y), ToDouble(width), ToDouble(height), elements, false);
        Record("fillrect", std::move(rectangle)).fElements = std::move(elements);
    }
    void translate(const PMReal& x, const PMReal& y) override
    {
        Note(PortCall("translate", {ToDouble(x), ToDouble(y)}));
        Transform(PMMatrix(1, 0, 0, 1, x, y));
    }
    void scale(const PMReal& sx, const PMReal& sy) override
    {
        Note(PortCall("scale", {ToDouble(sx), ToDouble(sy)}));
        Transform(PMMatrix(sx, 0, 0, sy, 0, 0));
    }
    void rotate(const PMReal& degrees) override
    {
        Note(PortCall("rotate", {ToDouble(degrees)}));
        // The angle goes to the matrix in degrees, as it was noted; Transform then places the
        // rotation before the matrix in force.
        PMMatrix rotation;
        rotation.Rotate(degrees);
        Transform(rotation);
    }
    void concat(const PMMatrix& matrix) override
    {
        Note(PortCall("concat", {ToDouble(matrix[PMMatrix::kA]), ToDouble(matrix[PMMatrix::kB]),
                                 ToDouble(matrix[PMMatrix::kC]), ToDouble(matrix[PMMatrix::kD]),
                                 ToDouble(matrix[PMMatrix::kTX]), ToDouble(matrix[PMMatrix::kTY])}));
        Transform(matrix);
    }
    void image(const AGMImageRecord* picture, const PMMatrix& matrix, int32 flags) override
    {
        // A null picture counts as 0 by 0. It is still noted and painted, only without pixels.
        const int32 width = picture ? picture->bounds[2] - picture->bounds[0] : 0;
        const int32 height = picture ? picture->bounds[3] - picture->bounds[1] : 0;
        Note("image " + std::to_string(width) + "x" + std::to_string(height) +
             (matrix.IsIdentity() ? " identity" : " transformed") + " flags " + std::to_string(flags));
        // The reference leads into the list's own storage, so both fields have to be set before
        // another paint is added.
        IDisplayList::Paint& paint =
            Record("image", {std::to_string(width) + " x " + std::to_string(height) + " at " +
                             DisplayListNumber(State().fOriginX) + " " + DisplayListNumber(State().fOriginY)});
        paint.fPixels = CopyPixels(picture);
        // Kept apart from the paint's fMatrix, which holds the state's matrix; the position in the
        // text above comes from the state alone.
        paint.fImageMatrix = matrix;
    }
    void selectfont(const PMString& name, const PMReal& size) override
    {
        std::string utf8 = name.GetUTF8String();
        Note("font " + QuoteForRecord(name) + " " + DisplayListNumber(ToDouble(size)));
        // The font is state, not a paint: it shows up in later paints and is brought back by
        // grestore.
        State().fFontName = std::move(utf8);
        State().fFontSize = ToDouble(size);
    }
    void setrighttoleft(bool16 rightToLeft) override
    {
        Note(rightToLeft ? "right to left" : "left to right");
        State().fRightToLeft = rightToLeft;
    }
    void show(const PMReal& x, const PMReal& y, const PMString& text) override
    {
        const std::string quoted = QuoteForRecord(text);
        Note(PortCall("text", {ToDouble(x), ToDouble(y)}) + " " + quoted);
        // The path text gives the position on the page, while fX and fY keep the caller's values,
        // to be read together with the paint's fMatrix.
        const PMPoint at = State().fMatrix.Transform(PMPoint(x, y));
        IDisplayList::Paint& paint = Record(
            "text", {DisplayListNumber(ToDouble(at.X())) + " " + DisplayListNumber(ToDouble(at.Y())) + " " + quoted});
        paint.fText = text.GetUTF8String();
        paint.fX = ToDouble(x);
        paint.fY = ToDouble(y);
    }

private:
    IDisplayList::State& State() { return List()->GetState(); }
    // The list lives on the same boss, so it is held without a reference once found.
    IDisplayList* List() const
    {
        // Looked up once and then kept. The callers use the result without a check, so the port's
        // boss must carry a display list.
        if (!fList) fList = InterfacePtr<IDisplayList>(this, IID_IDISPLAYLIST).get();
        return fList;
    }

    void Note(std::string call) const { List()->AddCall(std::move(call)); }
    // The transformation `then` applies before the one in force.
    void Transform(const PMMatrix& then)
    {
        IDisplayList::State& state = State();
        PMMatrix matrix = then;
        // The order matters: after a scale of 2, a translation by 10 moves the origin by 20 on the
        // page, because the new step runs first and the older scale acts on its result.
        matrix.Concat(state.fMatrix);
        state.fMatrix = matrix;
        // The origin is the matrix's translation, kept beside it for the text of image paints;
        // both must change together.
        state.fOriginX = ToDouble(matrix[PMMatrix::kTX]);
        state.fOriginY = ToDouble(matrix[PMMatrix::kTY]);
    }
    PMPoint ToPage(double x, double y) { return State().fMatrix.Transform(PMPoint(x, y)); }

    // Path elements are kept in page coordinates: the transformation in force when they were added.
    void AddToPath(const char* element, std::initializer_list<double> values)
    {
        // The note has the coordinates as given; the path text built below has them on the page.
        // Under a translation of 100, 0 the call "M 10 20" adds "M 110 20" to the path.
        Note(PortCall(element, values));
        std::string text(element);
        IDisplayList::PathElement shape;
        shape.fKind = *element;
        std::vector<PMPoint> placed;
        // Takes the values as x, y pairs; closepath passes none and gets an element without
        // points.
        for (auto value = values.begin(); value != values.end() && value + 1 != values.end(); value += 2)
            placed.push_back(ToPage(*value, *(value + 1)));
        for (const PMPoint& point : placed) {
            text += ' ';
            text += DisplayListNumber(ToDouble(point.X()));
            text += ' ';
            text += DisplayListNumber(ToDouble(point.Y()));
            // The control points of curves go in too. A curve lies within the hull of its control
            // points, so the bounds contain it but may be larger than it.
            fPoints.push_back(point);
        }
        // The text keeps the letter Q even though the element stored for the same step becomes a
        // cubic.
        fPath.push_back(text);
        if (shape.fKind == 'Q' && placed.size() == 2) {
            // The cubic through the same curve: control points two thirds of the way to the
            // quadratic's from each end.
            const PMPoint from = fCurrent;
            shape.fKind = 'C';
            const double cx = ToDouble(placed[0].X()), cy = ToDouble(placed[0].Y());
            const double ex = ToDouble(placed[1].X()), ey = ToDouble(placed[1].Y());
            const double sx = ToDouble(from.X()), sy = ToDouble(from.Y());
            // From 0, 0 with control 30, 60 and end 60, 0 the cubic's control points are 20, 40
            // and 40, 40. The work is done in page coordinates, which gives the same curve because
            // the transformation is affine.
            const double points[6] = {sx + 2.0 / 3.0 * (cx - sx),
                                      sy + 2.0 / 3.0 * (cy - sy),
                                      ex + 2.0 / 3.0 * (cx - ex),
                                      ey + 2.0 / 3.0 * (cy - ey),
                                      ex,
                                      ey};
            std::copy(points, points + 6, shape.fPoints);
        } else {
            // An element has room for three points, the number a cubic needs.
            for (size_t i = 0; i < placed.size() && i < 3; ++i) {
                shape.fPoints[2 * i] = ToDouble(placed[i].X());
                shape.fPoints[2 * i + 1] = ToDouble(placed[i].Y());
            }
        }
        // The start is settled before the current point, since a closing element sends the current
        // point back to it.
        if (shape.fKind == 'M') fStart = placed.empty() ? fStart : placed.front();
        fCurrent = shape.fKind == 'Z' ? fStart : placed.empty() ? fCurrent : placed.back();
        fElements.push_back(shape);
    }
    void AppendRectangle(std::vector<std::string>& path, double x, double y, double width, double height,
                         std::vector<IDisplayList::PathElement>& elements, bool ofPath = true)
    {
        // Each corner is transformed by itself, so a rotated or skewed rectangle keeps its true
        // shape instead of becoming its bounding box.
        const PMPoint corners[4] = {ToPage(x, y), ToPage(x + width, y), ToPage(x + width, y + height),
                                    ToPage(x, y + height)};
        for (int i = 0; i < 4; ++i) {
            path.push_back(std::string(i ? "L " : "M ") + DisplayListNumber(ToDouble(corners[i].X())) + " " +
                           DisplayListNumber(ToDouble(corners[i].Y())));
            IDisplayList::PathElement shape;
            shape.fKind = i ? 'L' : 'M';
            shape.fPoints[0] = ToDouble(corners[i].X());
            shape.fPoints[1] = ToDouble(corners[i].Y());
            elements.push_back(shape);
            // Only a rectangle that joins the port's path counts towards clip bounds; the one from
            // fillrect must leave no trace there.
            if (ofPath) fPoints.push_back(corners[i]);
        }
        path.push_back("Z");
        elements.push_back(IDisplayList::PathElement{'Z', {}});
        // Closing returns to the first corner, which is where a following lineto or quadto begins.
        if (ofPath) fStart = fCurrent = corners[0];
    }
    // The control points' bounds: enough for the rectangles clips are made of.
    PMRect PathBounds() const
    {
        if (fPoints.empty()) return PMRect();
        // Starts from the first point and not from an empty rectangle, so that the page's origin
        // is not drawn into the bounds.
        PMRect bounds(fPoints.front(), fPoints.front());
        for (const PMPoint& point : fPoints) bounds.Union(PMRect(point, point));
        return bounds;
    }
    void Paint(const char* operation)
    {
        Note(operation);
        // Path and elements are handed over, not copied, so a second fill or stroke needs a new
        // path.
        Record(operation, std::move(fPath)).fElements = std::move(fElements);
        // A moved-from vector has no promised content, so the lists are emptied explicitly before
        // the next path.
        fPath.clear();
        fElements.clear();
        fPoints.clear();
    }
    // Copies the graphics state into a new paint, so later changes do not reach it. The caller
    // fills in what its kind of paint needs beyond that, such as elements, pixels or text, through
    // the returned reference, before the next paint is added.
    IDisplayList::Paint& Record(const char* operation, std::vector<std::string> path) const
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
        // A boss without a drawing mode records 0, the value a new RecordingDrawingMode starts
        // with.
        paint.fDrawingMode = mode ? mode->GetDrawingMode() : 0;
        paint.fClipped = state.fClipped;
        paint.fMatrix = state.fMatrix;
        paint.fDash = state.fDash;
        paint.fDashOffset = state.fDashOffset;
        paint.fClip = state.fClip;
        paint.fFontName = state.fFontName;
        paint.fFontSize = state.fFontSize;
        paint.fRightToLeft = state.fRightToLeft;
        List()->AddPaint(std::move(paint));
        return List()->GetLastPaint();
    }
    // The image's pixels as a paint keeps them; gray and RGB of 8 bits a channel, with
    // or without a fourth (alpha) channel.
    static std::shared_ptr<const IDisplayList::Pixels> CopyPixels(const AGMImageRecord* picture)
    {
        // The pixels are copied, so the caller may change or free its buffer after the call. Null
        // means there is nothing usable, and the paint is kept without pixels.
        if (!picture || !picture->baseAddr) return nullptr;
        const int32 width = picture->bounds[2] - picture->bounds[0];
        const int32 height = picture->bounds[3] - picture->bounds[1];
        const int32 channels = picture->bitsPerPixel / 8;
        const bool gray = picture->colorSpace == AGMImageRecord::kGray;
        // Requires whole bytes per pixel, enough channels for the colour space and rows long
        // enough for the width. Ten RGB pixels need 30 bytes, so a byteWidth of 32 passes and one
        // of 28 does not.
        if (width <= 0 || height <= 0 || picture->bitsPerPixel % 8 != 0 || channels < (gray ? 1 : 3) || channels > 4 ||
            picture->byteWidth < width * channels)
            return nullptr;
        auto pixels = std::make_shared<IDisplayList::Pixels>();
        pixels->fWidth = width;
        pixels->fHeight = height;
        pixels->fARGB.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        const auto* rows = static_cast<const uint8*>(picture->baseAddr);
        for (int32 y = 0; y < height; ++y) {
            // Rows start byteWidth apart, which steps over padding at their ends.
            const uint8* in = rows + static_cast<size_t>(y) * static_cast<size_t>(picture->byteWidth);
            for (int32 x = 0; x < width; ++x, in += channels) {
                const uint32 r = in[0], g = gray ? in[0] : in[1], b = gray ? in[0] : in[2];
                // Two channels in gray or four in colour mean that the last one is alpha. Gray
                // with three or four channels uses the first, is opaque and skips the others.
                const bool hasAlpha = channels == (gray ? 2 : 4);
                const uint32 a = hasAlpha ? in[channels - 1] : 255;
                // Packed with the colours multiplied by alpha, as DecodeIcon does for icons: 255
                // at alpha 51 is stored as 51.
                pixels->fARGB[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
            }
        }
        return pixels;
    }

    // Mutable because List, which fills it at first use, is called from const methods such as Note
    // and Record.
    mutable IDisplayList* fList = nullptr;
    std::vector<std::string> fPath;
    std::vector<IDisplayList::PathElement> fElements;
    std::vector<PMPoint> fPoints;
    // Where the path stands and where its subpath began, for curves and closing.
    PMPoint fCurrent, fStart;
};

}  // namespace

// Creates the whole boss and returns its port; the port then finds the list and the drawing mode
// on that same boss by interface ID.
IGraphicsPort* DrawingUtils::NewRecordingPort()
{
    return static_cast<IGraphicsPort*>(CreateObject(kRecordingGraphicsPortBoss, IID_IGRAPHICSPORT));
}

// The classes are in the unnamed namespace, so other code reaches them by these implementation IDs
// and not by name.
REGISTER_HOST_IMPLEMENTATION(DisplayList, kDisplayListImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingDrawingMode, kRecordingDrawingModeImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingGraphicsPort, kRecordingGraphicsPortImpl)
REGISTER_HOST_IMPLEMENTATION(RecordingViewPort, kRecordingViewPortImpl)
