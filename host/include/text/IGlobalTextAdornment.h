#pragma once
// An adornment drawn over every composed line of text the layout draws, whatever the text's
// attributes: the plug-ins make markers and other invisible characters visible with it. A
// provider of kGlobalTextAdornmentService that carries IGlobalTextAdornment is one such
// adornment; the host asks it once per drawing pass whether it is active, then, for each
// line, whether it wants the line, and draws it over the line's text. Adornments of lower
// priority are drawn first.
//
// Lines and glyphs are given where the text is drawn: in pasteboard coordinates.

#include "base/BaseTypes.h"
#include "base/PMMatrix.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <vector>

class GraphicsData;

// One composed line of a story's primary thread, as a frame shows it.
class TextLine {
public:
    TextLine(const UIDRef& story, const UIDRef& frame, int32 start, int32 count, const PMRect& bounds,
             const PMRect& inkBounds, int32 storyEnd)
        : fStory(story),
          fFrame(frame),
          fStart(start),
          fCount(count),
          fBounds(bounds),
          fInkBounds(inkBounds),
          fStoryEnd(storyEnd)
    {
    }

    UIDRef GetStoryRef() const { return fStory; }
    // The text frame (its multi-column frame item) the line stands in.
    UIDRef GetFrameRef() const { return fFrame; }
    IDataBase* GetDataBase() const { return fStory.GetDataBase(); }
    int32 GetTextStart() const { return fStart; }
    int32 GetCharCount() const { return fCount; }
    // Where the line starts across: the left edge of its column.
    PMReal GetXPosition() const { return fBounds.Left(); }
    // The line's box: across its column, as high as its tallest character needs.
    const PMRect& GetBounds() const { return fBounds; }
    // What the line's glyphs cover; empty for a line that shows nothing.
    const PMRect& GetInkBounds() const { return fInkBounds; }
    // The last index of the primary thread, its final paragraph mark: never drawn over.
    int32 GetStoryEnd() const { return fStoryEnd; }

private:
    UIDRef fStory, fFrame;
    int32 fStart, fCount;
    PMRect fBounds, fInkBounds;
    int32 fStoryEnd;
};

// The glyphs of one line: each character the line holds has one glyph, but for the second
// half of a surrogate pair.
class LineRenderData {
public:
    struct Glyph {
        int32 fChar = 0;   // line-relative index of the character
        PMMatrix fMatrix;  // from the line's origin (x position, 0) to the glyph's left edge
        PMReal fWidth;     // its advance
        PMReal fHeight;    // the height of a line holding it
    };

    explicit LineRenderData(std::vector<Glyph> glyphs) : fGlyphs(std::move(glyphs)) {}

    int32 GetGlyphCount() const { return static_cast<int32>(fGlyphs.size()); }
    // The glyph of line-relative character `k`; -1 when it has none.
    int32 GetGlyphIndex(int32 k) const
    {
        for (size_t g = 0; g < fGlyphs.size(); ++g)
            if (fGlyphs[g].fChar == k) return static_cast<int32>(g);
        return -1;
    }
    PMMatrix GetGlyphMatrix(int32 glyph) const { return InRange(glyph) ? fGlyphs[glyph].fMatrix : PMMatrix(); }
    PMReal GetGlyphWidth(int32 glyph) const { return InRange(glyph) ? fGlyphs[glyph].fWidth : PMReal(); }
    PMReal GetGlyphHeight(int32 glyph) const { return InRange(glyph) ? fGlyphs[glyph].fHeight : PMReal(); }

private:
    bool InRange(int32 glyph) const { return glyph >= 0 && glyph < GetGlyphCount(); }
    std::vector<Glyph> fGlyphs;
};

// Where a text adornment is drawn (GetDrawStage).
enum TextAdornmentStage : int32 {
    kTextAdornmentOverText = 0,   // after the line's glyphs, over them
    kTextAdornmentUnderText = 1,  // before them, under them
};

// `view` is the layout view being drawn into; null for passes that draw for no view
// (printing, export, pictures of pages).
class IGlobalTextAdornment : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGLOBALTEXTADORNMENT;

    virtual PMReal GetDrawPriority() = 0;
    // A TextAdornmentStage.
    virtual int32 GetDrawStage() = 0;
    // Whether the adornment draws in this pass: `inDocument` is an object of the document
    // being drawn (the text frame), `drawFlags` the pass's AdornmentDrawFlags.
    virtual bool16 IsActive(IPMUnknown* inDocument, IPMUnknown* view, int32 drawFlags) = 0;
    // How far beyond a line's glyphs the adornment may paint, on every side: the line's ink
    // bounds are widened by it before GetInkBounds is asked.
    virtual PMReal GetInkOutset() = 0;
    // Whether the line is one the adornment draws over (asked before each line is drawn).
    virtual bool16 WantsLine(const TextLine& line, IPMUnknown* frame, IPMUnknown* view) = 0;
    // False: what the adornment draws is clipped to the frame's box.
    virtual bool16 DrawsBeyondFrame() = 0;
    // What the adornment paints over the line: written into `bounds`, which holds the line's
    // ink bounds when asked; left alone when it paints nothing there.
    virtual void GetInkBounds(PMRect& bounds, const TextLine& line, IPMUnknown* frame, IPMUnknown* view) = 0;
    // Draws over the line, onto the graphics data's port, in pasteboard coordinates.
    virtual void Draw(GraphicsData* graphics, int32 drawFlags, const TextLine* line, IPMUnknown* frame,
                      const LineRenderData* render) = 0;
    // Around the lines of one frame at each stage: before the first line is offered, after the last.
    virtual void BeginFrame(GraphicsData* graphics, int32 drawFlags, IPMUnknown* frame) = 0;
    virtual void EndFrame(GraphicsData* graphics, int32 drawFlags, IPMUnknown* frame) = 0;
};
