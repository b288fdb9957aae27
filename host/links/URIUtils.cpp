/*
 * Converts between files and URIs and rewrites a URI into one normal spelling, so that equivalent
 * addresses can be compared as text. NormalizeURI works on a copy and takes the components in
 * turn, passing each through string helpers that share no state. Escapes are settled before dot
 * segments are removed, and the scheme is lowered before the authority is looked at, because the
 * later steps depend on both.
 */
#include "links/IURIUtils.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// The cast matters: tolower is undefined for the negative values a plain char may hold.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Returns -1 for anything but a hex digit, which NormalizeEscapes takes as "no escape here".
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escapes of unreserved characters decoded, the others written with upper-case digits.
std::string NormalizeEscapes(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text: in "abc%4" the test is 5 < 5, so the percent sign
        // is copied as it stands.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        // "%7e" gives 7 * 16 + 14 = 126, an unreserved "~", and is decoded. "%2f" gives 47, a "/",
        // and becomes "%2F": decoding it would add a path separator that was not there.
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        if (IsUnreserved(byte)) {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
        // Skips the two digits; the loop itself steps over the percent sign.
        i += 2;
    }
    return out;
}

// Keeps a stack of segments: for "/a/b/../c/." it holds a and b, drops b, adds c, and the final
// dot asks for a slash, which gives "/a/c/".
std::string RemoveDotSegments(const std::string& path)
{
    std::vector<std::string> kept;
    const bool absolute = !path.empty() && path[0] == '/';
    size_t start = absolute ? 1 : 0;
    bool trailingSlash = false;
    // Equality is allowed so that a path ending in a slash yields a last empty segment: "/a/"
    // keeps "a" and "" and is joined as "/a/" again.
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        trailingSlash = false;
        if (segment == "..") {
            // At the root there is nothing to drop, so "/../a" becomes "/a".
            if (!kept.empty()) kept.pop_back();
            trailingSlash = true;
        } else if (segment == ".") {
            trailingSlash = true;
        } else {
            kept.push_back(segment);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i) out += '/';
        out += kept[i];
    }
    // The flag is reset for each segment, so only the last one decides. "/.." leaves "/", which
    // gets no second slash.
    if (trailingSlash && !out.empty() && out.back() != '/') out += '/';
    return out;
}

// The host in lower case and the scheme's default port dropped; user information as written.
std::string NormalizeAuthority(const std::string& authority, const std::string& scheme)
{
    const size_t at = authority.rfind('@');
    const std::string user = at == std::string::npos ? std::string() : authority.substr(0, at + 1);
    std::string host = Lower(NormalizeEscapes(at == std::string::npos ? authority : authority.substr(at + 1)));
    const size_t colon = host.rfind(':');
    // A closing bracket after the colon means the colon belongs to an IPv6 address: "[::1]" has no
    // port, while "[::1]:80" has one.
    if (colon != std::string::npos && host.find(']', colon) == std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443"))
            host.erase(colon);
    }
    std::string out = NormalizeEscapes(user);
    out.append(host);
    return out;
}

class URIUtils : public CPMUnknown<IURIUtils> {
public:
    explicit URIUtils(IPMUnknown* boss) : CPMUnknown<IURIUtils>(boss) {}

    bool16 IDFileToURI(const IDFile& file, URI& uri) const override
    {
        // An empty file leaves uri as it was.
        if (file.IsEmpty()) return kFalse;
        uri = URI::FromFile(file);
        return kTrue;
    }

    bool16 URIToIDFile(const URI& uri, IDFile& file) const override { return uri.ToFile(file); }

    URI NormalizeURI(const URI& uri) const override
    {
        URI out = uri;
        const std::string scheme = Lower(uri.GetComponent(URI::kScheme));
        if (uri.HasComponent(URI::kScheme)) out.SetComponent(URI::kScheme, scheme);
        // Decoding first exposes escaped dots: "/a/%2E%2E/b" turns into "/a/../b" and then "/b".
        std::string path = RemoveDotSegments(NormalizeEscapes(uri.GetComponent(URI::kPath)));
        if (uri.HasComponent(URI::kAuthority)) {
            out.SetComponent(URI::kAuthority, NormalizeAuthority(uri.GetComponent(URI::kAuthority), scheme));
            if (path.empty()) path.push_back('/');
        }
        out.SetComponent(URI::kPath, path);
        // Components that are absent stay absent and are not added as empty ones.
        for (URI::Component part : {URI::kQuery, URI::kFragment})
            if (uri.HasComponent(part)) out.SetComponent(part, NormalizeEscapes(uri.GetComponent(part)));
        return out;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(URIUtils, kURIUtilsImpl)
