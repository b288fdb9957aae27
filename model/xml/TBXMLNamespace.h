#pragma once
// One namespace declaration seen while parsing: a prefix (empty for the default
// namespace) and its URI.

#include "base/WideString.h"

class TBXMLNamespace {
public:
    TBXMLNamespace() = default;
    TBXMLNamespace(const WideString& prefix, const WideString& uri) : fPrefix(prefix), fURI(uri) {}

    const WideString& GetPrefix() const { return fPrefix; }
    const WideString& GetURI() const { return fURI; }

private:
    WideString fPrefix;
    WideString fURI;
};
