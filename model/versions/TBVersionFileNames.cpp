#include "TBVersionFileNames.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string TBVersionFileNames::Distinct(const std::string& name)
{
    std::string candidate = name;
    for (int n = 2; fTaken.count(Folded(candidate)) > 0; ++n) candidate = name + "-" + std::to_string(n);
    fTaken.insert(Folded(candidate));
    return candidate;
}
