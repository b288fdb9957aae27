/*
 * Wraps one vector of cookie lines; both forms of Get return a reference to it, so edits through
 * the non-const one change the list directly and last until Set, Clear, Clone or reading XML
 * replaces the contents.
 */
#pragma once
// The cookie list of a host object (see ITBCookieList).

#include "ITBCookieList.h"
#include "objectmodel/CPMUnknown.h"

class TBCookieList : public CPMUnknown<ITBCookieList> {
public:
    explicit TBCookieList(IPMUnknown* boss);

    void AddCookies(const Lines& lines) override;
    void AddCookie(const std::string& line) override;
    void Set(const Lines& lines) override;
    Lines& Get() override { return fLines; }
    const Lines& Get() const override { return fLines; }
    int32 Length() const override { return static_cast<int32>(fLines.size()); }
    void Clear() override { fLines.clear(); }
    void Clone(const ITBCookieList* other) override;
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;

private:
    Lines fLines;
};
