#pragma once
// Field and record markers made visible: over every line the layout draws, each run of
// marker characters gets a thin bar with square caps at its glyph, coloured by the kind of
// marker (fields green, fields in error red, specifiers blue, locked fields magenta, records
// grey). Drawn on screen while the document shows its markers, and in print only when
// PrintFieldMarkers is on as well. Keeps nothing and changes nothing.

#include "objectmodel/CPMUnknown.h"
#include "text/IGlobalTextAdornment.h"

class IAttributeStrand;
class IGraphicsPort;

class TBUIFieldMarkerAdornment : public CPMUnknown<IGlobalTextAdornment> {
public:
    explicit TBUIFieldMarkerAdornment(IPMUnknown* boss) : CPMUnknown<IGlobalTextAdornment>(boss) {}

    // The bits a run of marker characters collects.
    enum RunBits : int32 {
        kFieldStart = 0x0002,
        kFieldEnd = 0x0004,
        kSpecifierStart = 0x0008,
        kSpecifierEnd = 0x0010,
        kErrorStart = 0x0020,
        kErrorEnd = 0x0040,
        kAdditionalData = 0x0080,
        kLockedStart = 0x0100,
        kLockedEnd = 0x0200,
        kRecordStart = 0x0400,
        kRecordEnd = 0x0800,
        kError2Start = 0x1000,
        kError2End = 0x2000,
    };
    struct Colour {
        double fRed, fGreen, fBlue;
        bool operator==(const Colour&) const = default;
    };
    static bool IsStartRun(int32 bits);
    static bool IsEndRun(int32 bits);
    static Colour GetBarColor(int32 bits);
    static Colour GetStartCapColor(int32 bits);
    static Colour GetEndCapColor(int32 bits);

    PMReal GetDrawPriority() override { return PMReal(0.6); }
    int32 GetDrawStage() override { return kTextAdornmentOverText; }
    bool16 IsActive(IPMUnknown* inDocument, IPMUnknown* view, int32 drawFlags) override;
    PMReal GetInkOutset() override { return PMReal(0); }
    bool16 WantsLine(const TextLine& line, IPMUnknown* frame, IPMUnknown* view) override;
    bool16 DrawsBeyondFrame() override { return kFalse; }
    void GetInkBounds(PMRect& bounds, const TextLine& line, IPMUnknown* frame, IPMUnknown* view) override;
    void Draw(GraphicsData* graphics, int32 drawFlags, const TextLine* line, IPMUnknown* frame,
              const LineRenderData* render) override;
    void BeginFrame(GraphicsData*, int32, IPMUnknown*) override {}
    void EndFrame(GraphicsData*, int32, IPMUnknown*) override {}

private:
    static void ScanLineForMarkers(GraphicsData* graphics, const TextLine& line, const LineRenderData& render);
    static void DrawMarkerRun(GraphicsData* graphics, int32 bits, int32 k, const TextLine& line,
                              const LineRenderData& render);
};
