/*
 * Supplies the adornments that the drawing tests attach to items or find as a service, and records
 * what the layout asks of them. Two implementations serve five classes: each object looks up the
 * class it was built as and picks its stage, priority and painting from that. Draw, invalidate and
 * frame calls are added to one shared log, and draw calls also paint, so a test can compare the
 * order of calls with the order of paints. AdornmentTestClasses() ties classes to implementations
 * and must be registered before such objects can be created. The log grows until a test clears it.
 */
#include "AdornmentTestPlugIn.h"

#include "base/WideString.h"
#include "drawing/GraphicsData.h"
#include "drawing/IGraphicsPort.h"
#include "layout/IAdornmentShape.h"
#include "layout/IGeometry.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IGlobalTextAdornment.h"
#include "text/ITextModel.h"

#include <cstdio>

InterfaceFactory*& PlugInFactoryList();

namespace {

constexpr ImplementationID kTestAdornmentShapeImpl{0x76020};
constexpr ImplementationID kTestTextAdornmentImpl{0x76021};
constexpr ImplementationID kTestTextAdornmentProviderImpl{0x76022};

// Negative values print as their 32-bit pattern. The longest result, "0x" and eight digits with
// the closing zero, takes 11 of the 16 bytes.
std::string Hex(int32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// In the item's inner space, with y growing downwards: a box from 36, 36 to 136, 86 gives a label
// from 36, 86 to 66, 94. Drawing, painted bounds and hit testing share this, so they agree on
// where the label is. A shape without geometry is measured from a default rectangle.
PMRect LabelOf(IPMUnknown* shape)
{
    InterfacePtr<IGeometry> geometry(shape, IID_IGEOMETRY);
    const PMRect box = geometry ? geometry->GetPathBoundingBox() : PMRect();
    return PMRect(box.Left(), box.Bottom(), box.Left() + 30, box.Bottom() + 8);
}

// Serves the behind, over and label classes. Their answers differ by Is(), so a new class that
// uses this implementation behaves like the last branch of each method until it gets its own.
class TestAdornmentShape : public CPMUnknown<IAdornmentShape> {
public:
    explicit TestAdornmentShape(IPMUnknown* boss) : CPMUnknown<IAdornmentShape>(boss) {}

    int32 GetDrawOrderBits() override
    {
        if (Is(kBehindAdornmentBoss)) return kAdornmentBeforeShape;
        // Two bits ask for two stages: DrawAdornment is then called once for each, with the stage
        // in drawOrder.
        if (Is(kOverAdornmentBoss)) return kAdornmentAfterContent | kAdornmentAfterShape;
        return kAdornmentAfterShape;
    }
    void DrawAdornment(IPMUnknown* shape, int32 drawOrder, GraphicsData* graphics, int32 drawFlags) override
    {
        const std::string name = Name();
        // Logged before anything is painted, with the stage as passed in, so an adornment with two
        // stages leaves two different entries.
        AdornmentCalls().push_back(name + " " + Hex(drawOrder) + " " + Hex(drawFlags));
        IGraphicsPort* port = graphics->GetGraphicsPort();
        if (Is(kLabelAdornmentBoss)) {
            const PMRect label = LabelOf(shape);
            int32 mode = 3;
            // The exchange swaps: 3 goes in and the mode in force comes back in `mode`. The second
            // call hands that one back, so the label's text below is already drawn in the old
            // mode.
            if (graphics->GetDrawingMode()) graphics->GetDrawingMode()->ExchangeDrawingMode(mode);
            port->fillrect(label.Left(), label.Top(), label.Width(), label.Height());
            if (graphics->GetDrawingMode()) graphics->GetDrawingMode()->ExchangeDrawingMode(mode);
        }
        port->selectfont(PMString("Bundled", PMString::kDontTranslateDuringCall), 6);
        // Shown at the origin of the space the port is set to. The text is the log entry without
        // the flags, so a paint can be matched to its call.
        port->show(0, 0, PMString((name + " " + Hex(drawOrder)).c_str(), PMString::kDontTranslateDuringCall));
    }
    PMRect GetPaintedAdornmentBounds(IPMUnknown* shape, int32, const PMRect& itemBounds,
                                     const PMMatrix& innerToView) override
    {
        if (!Is(kLabelAdornmentBoss)) return itemBounds;
        // itemBounds already are in view space, so the label must be brought there before the two
        // are joined.
        PMRect bounds = innerToView.Transform(LabelOf(shape));
        bounds.Union(itemBounds);
        return bounds;
    }
    PMRect GetPrintedAdornmentBounds(IPMUnknown*, int32, const PMRect& itemBounds, const PMMatrix&) override
    {
        // The label is left out on purpose of the printed bounds, though it prints, so a test can
        // tell which of the two answers was used.
        return itemBounds;
    }
    // Behind: draws for hidden items too, never prints, and claims 3 points left of the
    // content's ink.
    void Invalidate(IPMUnknown*, int32 drawOrder, const PMMatrix&) override
    {
        AdornmentCalls().push_back("invalidate " + Name() + " " + Hex(drawOrder));
    }
    // Within one stage the lower number draws first, so "over" ends up on top of the label.
    PMReal GetPriority() override { return Is(kOverAdornmentBoss) ? 1 : 0; }
    void AddToContentInkBounds(IPMUnknown*, PMRect& bounds, const PMMatrix&) override
    {
        if (Is(kBehindAdornmentBoss)) bounds.Left(bounds.Left() - 3);
    }
    bool16 WillPrint(IPMUnknown*) override { return !Is(kBehindAdornmentBoss); }
    // Answers for hidden items. The label and "over" say false here and are still drawn while
    // their item is visible.
    bool16 WillDraw(IPMUnknown*, int32) override { return Is(kBehindAdornmentBoss); }
    // `where` is compared with LabelOf() directly, so it must be in the item's inner space. The
    // edges count as hits: a label from 36 to 66 is hit at both 36 and 66.
    bool16 HitTest(IPMUnknown* shape, int32, const PMPoint& where) override
    {
        if (!Is(kLabelAdornmentBoss)) return kFalse;
        const PMRect label = LabelOf(shape);
        return where.X() >= label.Left() && where.X() <= label.Right() && where.Y() >= label.Top() &&
               where.Y() <= label.Bottom();
    }

private:
    bool Is(ClassID cls) const { return ::GetClass(this) == cls; }
    // Any class other than "behind" and "over" is logged as "label".
    std::string Name() const { return Is(kBehindAdornmentBoss) ? "behind" : Is(kOverAdornmentBoss) ? "over" : "label"; }
};

// Serves the tint and the bars, told apart by IsBars(). For each frame the log holds a begin, the
// lines wanted and an end.
class TestTextAdornment : public CPMUnknown<IGlobalTextAdornment> {
public:
    explicit TestTextAdornment(IPMUnknown* boss) : CPMUnknown<IGlobalTextAdornment>(boss) {}

    // The tint lies under the text and may leave its frame; the bars lie over it, kept to
    // the frame, and reach a point beyond the glyphs.
    PMReal GetDrawPriority() override { return IsBars() ? 0.6 : 0.2; }
    int32 GetDrawStage() override { return IsBars() ? kTextAdornmentOverText : kTextAdornmentUnderText; }
    bool16 IsActive(IPMUnknown* inDocument, IPMUnknown*, int32 drawFlags) override
    {
        // Stays out of drawing that has no document and of proxy drawing.
        return inDocument && (drawFlags & kDrawProxy) == 0;
    }
    PMReal GetInkOutset() override { return IsBars() ? 1 : 0; }
    bool16 WantsLine(const TextLine& line, IPMUnknown*, IPMUnknown*) override
    {
        // A line refused here gets no Draw call, so the bars' log lists marked lines alone.
        return !IsBars() || MarkerIn(line) >= 0;
    }
    bool16 DrawsBeyondFrame() override { return !IsBars(); }
    void GetInkBounds(PMRect& bounds, const TextLine&, IPMUnknown*, IPMUnknown*) override
    {
        // Moves the top edge up by 2, as y grows downwards. The bars claim their extra through
        // GetInkOutset() instead.
        if (!IsBars()) bounds.Top(bounds.Top() - 2);
    }
    void BeginFrame(GraphicsData*, int32, IPMUnknown*) override
    {
        AdornmentCalls().push_back(std::string(IsBars() ? "bars" : "tint") + " begin");
    }
    void EndFrame(GraphicsData*, int32, IPMUnknown*) override
    {
        AdornmentCalls().push_back(std::string(IsBars() ? "bars" : "tint") + " end");
    }
    void Draw(GraphicsData* graphics, int32 drawFlags, const TextLine* line, IPMUnknown*,
              const LineRenderData* render) override
    {
        AdornmentCalls().push_back(std::string(IsBars() ? "bars" : "tint") + " line " + Hex(line->GetTextStart()) +
                                   " " + Hex(drawFlags));
        IGraphicsPort* port = graphics->GetGraphicsPort();
        const PMRect& bounds = line->GetBounds();
        // The tint needs the line's bounds and nothing of its text or glyphs, so it is done before
        // the story is read.
        if (!IsBars()) {
            port->fillrect(bounds.Left(), bounds.Top(), bounds.Width(), bounds.Height());
            return;
        }
        InterfacePtr<ITextModel> story(line->GetStoryRef(), IID_ITEXTMODEL);
        const WideString text = story->GetText(line->GetTextStart(), line->GetCharCount());
        // k counts from the start of the line, both in the text fetched above and in the glyph
        // lookup.
        for (int32 k = 0; k < line->GetCharCount(); ++k) {
            if (text[k] != 0xFEFF) continue;
            const int32 glyph = render->GetGlyphIndex(k);
            // A character without a glyph of its own has no place to draw at.
            if (glyph < 0) continue;
            PMMatrix matrix = render->GetGlyphMatrix(glyph);
            // Glyph matrices are relative to the line, so its x position is added to get the place
            // in the frame.
            matrix.Translate(line->GetXPosition(), 0);
            // The bar is one unit wide from the glyph's origin and as high as the line. Both
            // corners go through the matrix, and their difference gives the width and height that
            // rectpath wants.
            const PMPoint from = matrix.Transform(PMPoint(0, bounds.Top()));
            const PMPoint to = matrix.Transform(PMPoint(1, bounds.Bottom()));
            port->newpath();
            port->rectpath(from.X(), from.Y(), to.X() - from.X(), to.Y() - from.Y());
            // A path fill rather than fillrect, so the recorded paints tell bars from tint.
            port->fill();
        }
    }

private:
    bool IsBars() const { return ::GetClass(this) == kMarkerBarBoss; }
    // The index is within the line, not the story, and -1 means no marker. Without a story the
    // text is empty and the loop finds nothing.
    static int32 MarkerIn(const TextLine& line)
    {
        InterfacePtr<ITextModel> story(line.GetStoryRef(), IID_ITEXTMODEL);
        const WideString text = story ? story->GetText(line.GetTextStart(), line.GetCharCount()) : WideString();
        for (int32 k = 0; k < text.Length(); ++k)
            if (text[k] == 0xFEFF) return k;
        return -1;
    }
};

// Answers with the service ID under which global text adornments are looked up, so these two need
// not be attached to any item.
class TestTextAdornmentProvider : public CServiceProvider {
public:
    explicit TestTextAdornmentProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kGlobalTextAdornmentService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TestAdornmentShape, kTestAdornmentShapeImpl)
REGISTER_IMPLEMENTATION(TestTextAdornment, kTestTextAdornmentImpl)
REGISTER_IMPLEMENTATION(TestTextAdornmentProvider, kTestTextAdornmentProviderImpl)

std::vector<ClassDeclaration> AdornmentTestClasses()
{
    std::vector<ClassDeclaration> classes;
    for (ClassID cls : {kBehindAdornmentBoss, kOverAdornmentBoss, kLabelAdornmentBoss})
        classes.push_back({cls, kInvalidClass, {{IID_IADORNMENTSHAPE, kTestAdornmentShapeImpl}}});
    // Each class carries the provider beside the adornment itself. The bars are listed before the
    // tint, so their order in drawing comes from the priorities and not from this list.
    for (ClassID cls : {kMarkerBarBoss, kLineTintBoss})
        classes.push_back({cls,
                           kInvalidClass,
                           {{IID_IK2SERVICEPROVIDER, kTestTextAdornmentProviderImpl},
                            {IID_IGLOBALTEXTADORNMENT, kTestTextAdornmentImpl}}});
    return classes;
}

std::vector<std::string>& AdornmentCalls()
{
    // Built on first use and kept until the process ends. Callers get the list itself, so clearing
    // it clears it for the adornments too.
    static std::vector<std::string> calls;
    return calls;
}
