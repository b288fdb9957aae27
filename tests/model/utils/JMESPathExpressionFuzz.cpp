// Any expression compiles or reports a syntax error, and any compiled expression searches
// any document without crashing or escaping its error reporting. The input's first line
// is the expression, the rest the JSON document (null when it is no JSON).

#include "jmespath/JMESPath.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view expression = input.substr(0, newline);
    const std::string_view json = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    JMESPathValue document = JMESPathValue::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) document = nullptr;

    const JMESPathExpression compiled(expression);
    const JMESPathResult result = compiled.Search(document);
    if (result.fSucceeded == (result.fError.fKind != JMESPathErrorKind::kNone)) __builtin_trap();
    if (!compiled.IsValid() && result.fSucceeded) __builtin_trap();
    // What a search answers can always be written out again.
    if (result.fSucceeded) (void)result.fValue.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
