#pragma once
// Text of pictures set with cairo: shaped by pango in the font stack's fonts (each character
// in the first that has it; right-to-left scripts in their order; ligatures, marks and kerning
// as the fonts define them), a character no font has as that font's missing-glyph box. The
// text keeps its characters, so a PDF reader finds and copies what was shown.
//
// The composer places text by the host's fixed metric, not by these fonts: a run is set at the
// fonts' own advances and then scaled across the width the metric gives it, so that it starts
// and ends where the composer put it and no word opens gaps between its letters.

#include <cairo.h>

#include <string_view>

namespace TextSetter {

// `utf8` at `size` points in the font `font` names (FontStack), its baseline starting at (`x`, `y`) of the
// context's user space, across `width` points; in the context's source colour. Controls take
// no room and show nothing (a tab is an em space).
void Show(cairo_t* cr, std::string_view utf8, double x, double y, double size, std::string_view font, double width);

}  // namespace TextSetter
