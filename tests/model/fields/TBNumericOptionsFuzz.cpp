// Any mask, plain or an advanced set with conditions and field references, formats any
// number without crashing or running away. The input's first line is the mask, the rest
// the number (read as the C library reads it, so NaN and infinities come too).

#include "TBNumericOptions.h"

#include "base/PMReal.h"
#include "base/PMString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string mask = input.substr(0, newline);
    const std::string number = newline == std::string::npos ? std::string("0") : input.substr(newline + 1);

    TBNumericOptions options("fuzz", PMString(mask.c_str()), TBNumericOptions::kFormatCategoryCustom);
    PMString formatted;
    options._Apply(PMReal(std::strtod(number.c_str(), nullptr)), formatted, nullptr, nullptr);
    return 0;
}
