#pragma once
// A URI split into its five parts (scheme ":" "//" authority path "?" query "#" fragment).
// Parts keep the text as written, percent-escapes and letter case included, so GetURI
// rebuilds exactly what SetURI was given. Any text parses; a text without a valid
// scheme is a relative reference with an empty scheme.

#include "base/BaseTypes.h"
#include "base/WideString.h"

#include <string>

class IDFile;

class URI {
public:
    enum Component : int32 { kScheme = 0, kAuthority = 1, kPath = 2, kQuery = 3, kFragment = 4 };

    URI() = default;
    explicit URI(const std::string& uri) { SetURI(uri); }

    void SetURI(const std::string& uri);  // UTF-8
    void SetURIW(const WideString& uri);
    std::string GetURI() const;
    WideString GetURIW() const;
    bool IsEmpty() const { return GetURI().empty(); }

    std::string GetComponent(Component which) const;
    // Authority, query and fragment exist apart from their text ("http://h/?" has an
    // empty query); setting a part makes it present, RemoveComponent takes it away.
    bool HasComponent(Component which) const;
    void SetComponent(Component which, const std::string& value);
    void RemoveComponent(Component which);

    // "file://" + the absolute path, every byte but unreserved ones and "/" escaped.
    static URI FromFile(const IDFile& file);
    // For a "file" URI with an empty or "localhost" authority: the decoded path.
    bool16 ToFile(IDFile& file) const;

    bool operator==(const URI& other) const { return GetURI() == other.GetURI(); }

private:
    std::string fParts[5];
    bool fHas[5] = {false, false, true, false, false};  // the path is always there, maybe empty
};
