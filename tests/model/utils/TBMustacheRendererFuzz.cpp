// Any template renders over a context with every kind of value without crashing or
// looping: unbalanced sections, stray delimiters and odd set-delimiter tags included. A
// template whose sections repeat past the renderer's bound stops with its error.

#include "TBMustacheRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const mstch::map& Context()
{
    static const mstch::map context{
        {"name", std::string("Lamp & <Shade>")},
        {"price", 12},
        {"ratio", 0.5},
        {"shown", true},
        {"hidden", false},
        {"empty", mstch::array{}},
        {"items", mstch::array{mstch::map{{"name", std::string("a")}}, mstch::map{{"name", std::string("b")}},
                               std::string("c")}},
        {"nested", mstch::map{{"inner", mstch::map{{"value", std::string("deep")}}}}},
    };
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string templateText(reinterpret_cast<const char*>(data), size);
    try {
        (void)TBMustacheRenderer::Render(templateText, Context());
    } catch (const TBMustacheRenderer::TooMuchWork&) {
    }
    return 0;
}
