#pragma once
// Renders mustache templates over mstch's template values, following mstch's own rules
// (context lookup, sections, standalone lines, set delimiters, HTML escaping), except
// that floating-point numbers are written in full (the shortest text that reads back as
// the same number) rather than cut to six digits. The packaged
// mstch library is built without position-independent code and so cannot be linked into
// the plug-in's shared library; its value types are header-only and are used as they are.
// Partials are not offered: a partial tag renders nothing.

#include <mstch/mstch.hpp>

#include <string>

class TBMustacheRenderer {
public:
    TBMustacheRenderer() = delete;

    static std::string Render(const std::string& templateText, const mstch::node& context);
};
