/*
 * Hands out file names that differ even when letter case is ignored, by numbering repeats against
 * a set of lower-cased names.
 */
#include "TBVersionFileNames.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Folded(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string TBVersionFileNames::Distinct(const std::string& name, const std::string& extension)
{
    const bool extended = !extension.empty() && name.size() > extension.size() &&
                          Folded(name.substr(name.size() - extension.size())) == Folded(extension);
    const std::string stem = extended ? name.substr(0, name.size() - extension.size()) : name;
    const std::string end = extended ? name.substr(stem.size()) : std::string();
    std::string candidate = name;
    // Numbered names are checked too: after "A.pdf" and "A-2.pdf", "a.PDF" becomes "a-3.PDF".
    for (int n = 2; fTaken.count(Folded(candidate)) > 0; ++n) candidate = stem + "-" + std::to_string(n) + end;
    fTaken.insert(Folded(candidate));
    return candidate;
}
