/*
 * Splits a URI into scheme, authority, path, query and fragment, and joins them again. Each
 * component has its text and a flag for presence, so that an empty query, as in "a?", is not lost
 * on the way through. File paths go through the same parser, encoded on the way in and decoded on
 * the way out.
 */
#include "base/URI.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/UnicodeUtils.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace {

bool IsScheme(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    std::string lower = a;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == b;
}

}  // namespace

void URI::SetURI(const std::string& uri)
{
    *this = URI();
    size_t i = 0;
    // The first delimiter decides: in "a/b:c" the slash comes first, so the colon belongs to the
    // path and there is no scheme.
    size_t colon = uri.find_first_of(":/?#");
    if (colon != std::string::npos && uri[colon] == ':' && IsScheme(uri.substr(0, colon))) {
        SetComponent(kScheme, uri.substr(0, colon));
        i = colon + 1;
    }
    if (uri.compare(i, 2, "//") == 0) {
        size_t end = std::min(uri.find_first_of("/?#", i + 2), uri.size());
        SetComponent(kAuthority, uri.substr(i + 2, end - i - 2));
        i = end;
    }
    size_t end = std::min(uri.find_first_of("?#", i), uri.size());
    fParts[kPath] = uri.substr(i, end - i);
    i = end;
    if (i < uri.size() && uri[i] == '?') {
        end = std::min(uri.find('#', i + 1), uri.size());
        SetComponent(kQuery, uri.substr(i + 1, end - i - 1));
        i = end;
    }
    if (i < uri.size() && uri[i] == '#') SetComponent(kFragment, uri.substr(i + 1));
}

void URI::SetURIW(const WideString& uri)
{
    SetURI(uri.GetUTF8String());
}

std::string URI::GetURI() const
{
    std::string out;
    if (fHas[kScheme]) out += fParts[kScheme] + ":";
    if (fHas[kAuthority]) out += "//" + fParts[kAuthority];
    out += fParts[kPath];
    if (fHas[kQuery]) out += "?" + fParts[kQuery];
    if (fHas[kFragment]) out += "#" + fParts[kFragment];
    return out;
}

WideString URI::GetURIW() const
{
    return WideString(UnicodeUtils::UTF8ToUTF16(GetURI()));
}

std::string URI::GetComponent(Component which) const
{
    return fParts[which];
}

bool URI::HasComponent(Component which) const
{
    return fHas[which];
}

void URI::SetComponent(Component which, const std::string& value)
{
    fParts[which] = value;
    // An empty scheme counts as absent, or GetURI would begin with a lone colon.
    fHas[which] = which != kScheme || !value.empty();
}

void URI::RemoveComponent(Component which)
{
    fParts[which].clear();
    // The path stays present even when empty.
    fHas[which] = which == kPath;
}

URI URI::FromFile(const IDFile& file)
{
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(file.GetPath(), ec).lexically_normal();
    URI uri;
    uri.SetURI("file://" + FileUtils::UTF8ToURL(path.string(), "/"));
    return uri;
}

bool16 URI::ToFile(IDFile& file) const
{
    if (!EqualsIgnoringCase(fParts[kScheme], "file")) return kFalse;
    // Another host's file cannot be reached as a local path.
    if (!fParts[kAuthority].empty() && !EqualsIgnoringCase(fParts[kAuthority], "localhost")) return kFalse;
    std::string path = FileUtils::URLToUTF8(fParts[kPath]);
    // Tested after decoding, which can itself produce a NUL. On failure `file` is left as it was.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return kFalse;
    file = IDFile(std::filesystem::path(path));
    return kTrue;
}
