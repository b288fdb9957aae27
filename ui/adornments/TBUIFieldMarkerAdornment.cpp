/*
 * Draws small bracket-like marks where marker characters sit in a line of text. WantsLine is a
 * cheap filter on attribute overrides, and Draw checks the display settings before
 * ScanLineForMarkers walks the line. The scan merges adjacent markers into one set of bits, and
 * DrawMarkerRun turns these into a bar with dots at the glyph of the run's last marker. Colours
 * are chosen from the same bits, separately for the bar and for each side. No state is kept
 * between lines, and the painter that batches the fills lives for one run only.
 */
#include "TBUIFieldMarkerAdornment.h"

#include "TBUIAdornmentLabel.h"

#include "ITBRecordMarkerAttrData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUISettings.h"
#include "database/IDataBase.h"
#include "drawing/GraphicsData.h"
#include "drawing/IGraphicsPort.h"
#include "layout/IAdornmentShape.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIFieldMarkerAdornment, kTBUIFieldMarkerAdornmentImpl)

namespace {

// Announces the adornment to the layout's text drawing.
class TBUIFieldMarkerAdornmentProvider : public CServiceProvider {
public:
    explicit TBUIFieldMarkerAdornmentProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    // This ID is what files the provider under global text adornments.
    ServiceID GetServiceID() const override { return kGlobalTextAdornmentService; }
};

using Colour = TBUIFieldMarkerAdornment::Colour;
constexpr Colour kMarkerRed{1, 0, 0};
constexpr Colour kMarkerGrey{0.8, 0.8, 0.8};
constexpr Colour kMarkerGreen{0, 1, 0};
constexpr Colour kMarkerBlue{0, 0, 1};
constexpr Colour kMarkerMagenta{1, 0, 1};
constexpr Colour kMarkerBlack{0, 0, 0};
// The character alone is not enough: it counts as a marker only where a field or record attribute
// lies on it too.
constexpr textchar kMarkerChar = 0xFEFF;

IAttributeStrand* MarkerQueryStrand(ITextModel* story)
{
    // The strand comes from a Query call, so the caller takes over a reference; both callers hand
    // it to an InterfacePtr, which releases it.
    return story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                 : nullptr;
}

// The bits the marker character adds to its run; 0 when it ends the run instead.
int32 MarkerBitsOf(const ITBTagBoundsAttrData& field)
{
    // The error value matters only for types 2 and 3. Type 2 with error 1 and a non-empty
    // attribute string gives 0x0020 | 0x0080 = 0x00A0; type 3 with error 0 gives 0x0004.
    const int16 error = field.GetError();
    int32 bits = 0;
    switch (field.GetType()) {
        case 2: bits = error == 1 ? TBUIFieldMarkerAdornment::kErrorStart
                       : error == 2 ? TBUIFieldMarkerAdornment::kError2Start
                                    : TBUIFieldMarkerAdornment::kFieldStart; break;
        case 3: bits = error == 1 ? TBUIFieldMarkerAdornment::kErrorEnd
                       : error == 2 ? TBUIFieldMarkerAdornment::kError2End
                                    : TBUIFieldMarkerAdornment::kFieldEnd; break;
        case 4: bits = TBUIFieldMarkerAdornment::kSpecifierStart; break;
        case 5: bits = TBUIFieldMarkerAdornment::kSpecifierEnd; break;
        case 6: bits = TBUIFieldMarkerAdornment::kLockedStart; break;
        case 7: bits = TBUIFieldMarkerAdornment::kLockedEnd; break;
        default: return 0;
    }
    // The extra bit is added to opening markers only, since DrawMarkerRun shows it as a second
    // pair of dots beside the start cap.
    if (TBUIFieldMarkerAdornment::IsStartRun(bits)) {
        InterfacePtr<ITextAttrString> extra(&field, IID_ITEXTATTRSTRING);
        if (extra && !extra->Get().empty()) bits |= TBUIFieldMarkerAdornment::kAdditionalData;
    }
    return bits;
}

void MarkerFillRect(IGraphicsPort* port, double x, double y, double w, double h, const PMMatrix& matrix)
{
    // The corners go round the rectangle, so neighbours in the array share a side and index 2 lies
    // opposite index 0. The outline loop and the min/max below both depend on that order.
    const PMPoint corners[] = {matrix.Transform(PMPoint(x, y)), matrix.Transform(PMPoint(x + w, y)),
                               matrix.Transform(PMPoint(x + w, y + h)), matrix.Transform(PMPoint(x, y + h))};
    // A glyph neither turned nor slanted keeps the rectangle upright: one rectangle call
    // covers what the four sides would.
    if (matrix[PMMatrix::kB] == 0 && matrix[PMMatrix::kC] == 0) {
        // A mirroring matrix swaps the corners, hence min and max. With an x scale of -1, x = 0
        // and w = 1 map to 0 and -1, giving left = -1 and width 1 instead of a negative width.
        const PMReal left = std::min(corners[0].X(), corners[2].X()), top = std::min(corners[0].Y(), corners[2].Y());
        port->rectpath(left, top, std::max(corners[0].X(), corners[2].X()) - left,
                       std::max(corners[0].Y(), corners[2].Y()) - top);
        return;
    }
    // Only adds to the current path; starting the path and filling it are left to
    // MarkerRunPainter.
    port->moveto(corners[0].X(), corners[0].Y());
    for (int i = 1; i < 4; ++i) port->lineto(corners[i].X(), corners[i].Y());
    port->lineto(corners[0].X(), corners[0].Y());
}

// The rectangles of one run in their colours, filled as few times as the colours allow:
// consecutive rectangles of one colour share a path (the pixels are the same either way,
// and a layout of thousands of markers paints half as often).
class MarkerRunPainter {
public:
    MarkerRunPainter(IGraphicsPort* port, const PMMatrix& matrix) : fPort(port), fMatrix(matrix) {}
    // The last colour's rectangles are still waiting in the path at this point and would not be
    // painted without this flush. The port must therefore outlive the painter.
    ~MarkerRunPainter() { Flush(); }
    // A copy would flush the same open path a second time.
    MarkerRunPainter(const MarkerRunPainter&) = delete;
    MarkerRunPainter& operator=(const MarkerRunPainter&) = delete;

    void Rect(double x, double y, double w, double h, const Colour& colour)
    {
        // The flush must come before fColour is replaced, because Flush paints the waiting
        // rectangles in the colour stored there.
        if (fOpen && !(colour == fColour)) Flush();
        if (!fOpen) {
            fPort->newpath();
            fColour = colour;
            fOpen = true;
        }
        MarkerFillRect(fPort, x, y, w, h, fMatrix);
    }
    // A pair of 1 x 1 dots at `x`, one at the top, one at the bottom of the line.
    void Dots(double x, double top, double height, const Colour& colour)
    {
        Rect(x, top, 1, 1, colour);
        // With top 100 and height 12 the lower dot starts at 111 and ends at 112, level with the
        // bottom of the bar.
        Rect(x, top + height - 1, 1, 1, colour);
    }

private:
    void Flush()
    {
        if (!fOpen) return;
        fPort->setrgbcolor(fColour.fRed, fColour.fGreen, fColour.fBlue);
        fPort->fill();
        fOpen = false;
    }
    IGraphicsPort* fPort;
    PMMatrix fMatrix;
    Colour fColour{0, 0, 0};
    bool fOpen = false;
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIFieldMarkerAdornmentProvider, kTBUIFieldMarkerAdornmentProviderImpl)

bool TBUIFieldMarkerAdornment::IsStartRun(int32 bits)
{
    // kAdditionalData is in neither this mask nor the one in IsEndRun, so it does not make a run a
    // start or an end by itself.
    return bits & (kFieldStart | kSpecifierStart | kErrorStart | kLockedStart | kRecordStart | kError2Start);
}

bool TBUIFieldMarkerAdornment::IsEndRun(int32 bits)
{
    return bits & (kFieldEnd | kSpecifierEnd | kErrorEnd | kLockedEnd | kRecordEnd | kError2End);
}

TBUIFieldMarkerAdornment::Colour TBUIFieldMarkerAdornment::GetBarColor(int32 bits)
{
    // A run can hold bits of several markers, so the order of these tests is a ranking. For 0x0042
    // (kErrorEnd with kFieldStart) the bar is red, the start cap green and the end cap red. Only
    // the first error kind is red; kError2Start and kError2End share the green of ordinary fields.
    if (bits & (kErrorStart | kErrorEnd)) return kMarkerRed;
    if (bits & (kRecordStart | kRecordEnd)) return kMarkerGrey;
    if (bits & (kFieldStart | kFieldEnd | kError2Start | kError2End)) return kMarkerGreen;
    if (bits & (kSpecifierStart | kSpecifierEnd)) return kMarkerBlue;
    if (bits & (kLockedStart | kLockedEnd)) return kMarkerMagenta;
    return kMarkerBlack;
}

TBUIFieldMarkerAdornment::Colour TBUIFieldMarkerAdornment::GetStartCapColor(int32 bits)
{
    // Looks at start bits alone, so an end marker in the same run cannot colour this cap. Black is
    // the answer when no start bit is set, a case DrawMarkerRun excludes by asking IsStartRun
    // first.
    if (bits & kErrorStart) return kMarkerRed;
    if (bits & kRecordStart) return kMarkerGrey;
    if (bits & (kFieldStart | kError2Start)) return kMarkerGreen;
    if (bits & kSpecifierStart) return kMarkerBlue;
    if (bits & kLockedStart) return kMarkerMagenta;
    return kMarkerBlack;
}

TBUIFieldMarkerAdornment::Colour TBUIFieldMarkerAdornment::GetEndCapColor(int32 bits)
{
    // Same ranking as the start cap, over the end bits.
    if (bits & kErrorEnd) return kMarkerRed;
    if (bits & kRecordEnd) return kMarkerGrey;
    if (bits & (kFieldEnd | kError2End)) return kMarkerGreen;
    if (bits & kSpecifierEnd) return kMarkerBlue;
    if (bits & kLockedEnd) return kMarkerMagenta;
    return kMarkerBlack;
}

bool16 TBUIFieldMarkerAdornment::IsActive(IPMUnknown* inDocument, IPMUnknown*, int32 drawFlags)
{
    // Print is decided before the document is looked at; whether that document shows its markers
    // is then asked in Draw, so printing needs both.
    if (drawFlags & kDrawForPrint) return TBUISettings::IsPrintFieldMarkers();
    if (drawFlags & kDrawProxy) return kFalse;
    return inDocument && TBUIAdornmentLabel::DocumentShowsMarkers(::GetDataBase(inDocument)) ? kTrue : kFalse;
}

bool16 TBUIFieldMarkerAdornment::WantsLine(const TextLine& line, IPMUnknown*, IPMUnknown*)
{
    // Any run of the line with overrides may hold a marker: a line whose first run has none
    // can still hold one further on.
    InterfacePtr<ITextModel> story(line.GetStoryRef(), IID_ITEXTMODEL);
    InterfacePtr<IAttributeStrand> strand(MarkerQueryStrand(story));
    if (!strand) return kFalse;
    const int32 end = line.GetTextStart() + line.GetCharCount();
    for (int32 i = line.GetTextStart(); i < end;) {
        int32 length = 0;
        const AttributeBossList* overrides = strand->PeekLocalOverrides(i, &length);
        // A length of zero would leave `i` where it is and the loop would never end.
        if (!overrides || length <= 0) return kFalse;
        // Overrides of whatever kind are enough here; whether they belong to a marker is settled
        // in ScanLineForMarkers. For a line from 100 to 119 whose first 15 characters have none,
        // the second look is at 115.
        if (overrides->CountBosses() > 0) return kTrue;
        i += length;
    }
    return kFalse;
}

void TBUIFieldMarkerAdornment::GetInkBounds(PMRect& bounds, const TextLine& line, IPMUnknown*, IPMUnknown*)
{
    bounds = line.GetBounds();
}

void TBUIFieldMarkerAdornment::Draw(GraphicsData* graphics, int32 drawFlags, const TextLine* line, IPMUnknown* frame,
                                    const LineRenderData* render)
{
    if (!line || !frame || !render || !graphics) return;
    if ((drawFlags & kDrawForPrint) && !TBUISettings::IsPrintFieldMarkers()) return;
    if (drawFlags & kDrawProxy) return;
    // Applies to screen and print alike, after the print setting has had its say.
    if (!TBUIAdornmentLabel::DocumentShowsMarkers(line->GetDataBase())) return;
    ScanLineForMarkers(graphics, *line, *render);
}

void TBUIFieldMarkerAdornment::ScanLineForMarkers(GraphicsData* graphics, const TextLine& line,
                                                  const LineRenderData& render)
{
    InterfacePtr<ITextModel> story(line.GetStoryRef(), IID_ITEXTMODEL);
    InterfacePtr<IAttributeStrand> strand(MarkerQueryStrand(story));
    if (!strand) return;
    // This is the end of the story, not of the line; the line's own end is kept by the count `n`
    // in the loop.
    const int32 end = line.GetStoryEnd();
    // The line's text is read only when a character with overrides asks whether it is a marker.
    WideString text;
    bool textRead = false;
    int32 bits = 0;
    int32 k = 0;
    // `i` is the position in the story, `k` the position in the line and `n` what is left of the
    // line. They must move together, because `k` indexes both the text and the glyphs.
    for (int32 i = line.GetTextStart(), n = line.GetCharCount(); n >= 1 && i != end; --n, ++i, ++k) {
        int32 runLength = 0;
        const AttributeBossList* overrides = strand->PeekLocalOverrides(i, &runLength);
        // A character without overrides is no marker: it ends the run like any other text,
        // or a field's opening bracket would be drawn at its closing one. The rest of its
        // attribute run has none either, and is passed over at once (not beyond the end).
        if (!overrides || overrides->CountBosses() == 0) {
            // `k` already stands on the character after the run, so k - 1 is its last marker. An
            // end marker at 4 and a start marker at 5, followed by text at 6, are drawn once, at
            // 5, with caps on both sides.
            if (bits) DrawMarkerRun(graphics, bits, k - 1, line, render);
            bits = 0;
            // One is taken off because the loop's own step covers the last character. With
            // runLength 10, n 4 and 6 characters left in the story, skip is 3, and the step that
            // follows brings n to 0. A runLength of 0 gives -1 and skips nothing.
            const int32 skip = std::min({runLength, n, end > i ? end - i : n}) - 1;
            if (skip > 0) n -= skip, i += skip, k += skip;
            continue;
        }
        InterfacePtr<ITBTagBoundsAttrData> field(
            static_cast<ITBTagBoundsAttrData*>(overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        InterfacePtr<ITBRecordMarkerAttrData> record(static_cast<ITBRecordMarkerAttrData*>(
            overrides->QueryByClassID(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
        if (!textRead) text = story->GetText(line.GetTextStart(), line.GetCharCount()), textRead = true;
        // The length test guards against text shorter than the line's character count.
        const bool isMarker = k < text.Length() && text[k] == kMarkerChar;
        int32 added = 0;
        // The field attribute goes first: a marker with a field of another type adds nothing, even
        // if it has a record attribute as well. Record types other than 2 and 3 also give 0 and so
        // end the run.
        if (isMarker && field)
            added = MarkerBitsOf(*field);
        else if (isMarker && record)
            added = record->GetType() == 2 ? kRecordStart : record->GetType() == 3 ? kRecordEnd : 0;
        if (added) {
            bits |= added;
            continue;
        }
        if (bits) DrawMarkerRun(graphics, bits, k - 1, line, render);
        bits = 0;
    }
    // A run that reaches the end of the line has no following character to close it. `k` was
    // stepped past the last marker by then, so k - 1 still fits.
    if (bits) DrawMarkerRun(graphics, bits, k - 1, line, render);
}

void TBUIFieldMarkerAdornment::DrawMarkerRun(GraphicsData* graphics, int32 bits, int32 k, const TextLine& line,
                                             const LineRenderData& render)
{
    IGraphicsPort* port = graphics ? graphics->GetGraphicsPort() : nullptr;
    if (!port) return;
    const double top = ToDouble(line.GetBounds().Top());
    const double height = ToDouble(line.GetBounds().Height());
    const int32 glyph = render.GetGlyphIndex(k);
    // A character without a glyph has no place to draw at, so the run is left out.
    if (glyph == -1) return;
    PMMatrix matrix = render.GetGlyphMatrix(glyph);
    // Only x is shifted, as the vertical position comes from the line's bounds through `top`.
    matrix.Translate(line.GetXPosition(), 0);

    // Nothing need be filled explicitly: the destructor does it on leaving the function. A plain
    // field start is all green and takes one fill; 0x0042 takes two, red then green.
    MarkerRunPainter paint(port, matrix);
    paint.Rect(0, top, 1, height, GetBarColor(bits));
    // End dots lie left of the bar (-1 to 0) and start dots right of it (1 to 2), so each bracket
    // opens towards the text it encloses. The extra pair at 3 leaves a gap of 1.
    if (IsEndRun(bits)) paint.Dots(-1, top, height, GetEndCapColor(bits));
    if (IsStartRun(bits)) {
        paint.Dots(1, top, height, GetStartCapColor(bits));
        if (bits & kAdditionalData) paint.Dots(3, top, height, GetStartCapColor(bits));
    }
}
