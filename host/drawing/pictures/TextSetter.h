#pragma once
// Text of pictures set with cairo: shaped by pango in the face the text names and the font
// stack's fonts behind it (each run of one script in the first family that has all of it, the
// face's own first, then the stack's Latin one, so that a Latin word among Arabic keeps the
// paragraph's font; a character that family lacks in the first that has it;
// ligatures, marks and kerning as the fonts define them), a character no font has as that
// font's missing-glyph box. The text keeps its characters, so a PDF reader finds and copies
// what was shown.
//
// A colour glyph (an emoji) is painted as a picture made at print resolution, not at the
// resolution of the surface's units, and keeps its characters in the text the reader finds.
//
// The composer places text by the host's fixed metric, not by these fonts: a run is set at the
// fonts' own advances and then scaled across the width the metric gives it, so that it starts
// and ends where the composer put it and no word opens gaps between its letters.

#include <string_view>
#include <vector>

struct _cairo;
typedef struct _cairo cairo_t;

namespace TextSetter {

// `utf8` cut where emoji start and end, each piece to be set on its own, so that an emoji's
// advance in its font, which is no letter's, does not widen or narrow the words beside it.
std::vector<std::string_view> Pieces(std::string_view utf8);

// `utf8` at `size` points in the face `font` names (FontStack), its baseline starting at (`x`, `y`) of the
// context's user space, across `width` points; in the context's source colour. Controls take
// no room and show nothing (a tab is an em space). With `rightToLeft` the text is a run of a
// right-to-left paragraph, set right to left (brackets mirrored) and kept to the right end of
// its width; without it the text's first letter says its direction.
void Show(cairo_t* cr, std::string_view utf8, double x, double y, double size, std::string_view font,
          double width, bool rightToLeft = false);

}  // namespace TextSetter
