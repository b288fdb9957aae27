#pragma once
// The HTTP cookies of one host object, kept between its requests. Beside the HTTP client
// on the same object it is the client's cookie jar: every line goes to libcurl before a
// transfer, and a successful transfer replaces the list by every cookie libcurl then knows.
//
// A line is libcurl's cookie-file form (seven tab-separated fields: domain, sub-domains,
// path, secure, expiry, name, value) or a Set-Cookie header; the list never parses it.
// Cookie values are secrets of the user's login: they are written to XML as they are and
// never logged in the clear.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class ITBXMLClassMapper;

class ITBCookieList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCOOKIELIST;
    using Lines = std::vector<std::string>;

    virtual void AddCookies(const Lines& lines) = 0;
    virtual void AddCookie(const std::string& line) = 0;
    virtual void Set(const Lines& lines) = 0;
    virtual Lines& Get() = 0;
    virtual const Lines& Get() const = 0;
    virtual int32 Length() const = 0;
    virtual void Clear() = 0;
    // Becomes a copy of `other`'s lines, in their order.
    virtual void Clone(const ITBCookieList* other) = 0;
    // The lines as "cookie" elements inside a "cookies" child of the mapper's element.
    // Reading empties the list first; a missing "cookies" element reads as no cookies.
    // False only when writing could not make an element.
    virtual bool16 ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
};
