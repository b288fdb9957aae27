#pragma once
// Renders mustache templates over mstch's template values, following mstch's own rules
// (context lookup, sections, standalone lines, set delimiters, HTML escaping), except
// that floating-point numbers are written in full (the shortest text that reads back as
// the same number) rather than cut to six digits. The packaged
// mstch library is built without position-independent code and so cannot be linked into
// the plug-in's shared library; its value types are header-only and are used as they are.
// Partials are not offered: a partial tag renders nothing.

#include <mstch/mstch.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>

class TBMustacheRenderer {
public:
    // Sections nested over lists multiply their passes: a template of a few lines can ask
    // for more passes than any text could hold. Rendering stops with TooMuchWork once it
    // has taken kMaxSteps steps, a step being one piece of the template rendered, one
    // context looked into for a name, or one character written.
    static constexpr std::size_t kMaxSteps = std::size_t{1} << 22;

    class TooMuchWork : public std::runtime_error {
    public:
        TooMuchWork();
    };

    TBMustacheRenderer() = delete;

    static std::string Render(const std::string& templateText, const mstch::node& context);
};
