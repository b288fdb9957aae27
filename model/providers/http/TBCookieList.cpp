/*
 * Keeps cookies as plain text lines, in order and without removing duplicates. TBURLAccess feeds
 * the lines to a transfer handle and, after a successful transfer, replaces them through Set with
 * what the handle then knows. ReadWriteXML stores them as one "cookie" child per line under a
 * "cookies" element.
 */
#include "TBCookieList.h"

#include "ITBXMLClassMapper.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include "objectmodel/InterfaceFactory.h"

TBCookieList::TBCookieList(IPMUnknown* boss) : CPMUnknown<ITBCookieList>(boss) {}

void TBCookieList::AddCookies(const Lines& lines) { fLines.insert(fLines.end(), lines.begin(), lines.end()); }

void TBCookieList::AddCookie(const std::string& line) { fLines.push_back(line); }

void TBCookieList::Set(const Lines& lines)
{
    if (&lines != &fLines) fLines = lines;
}

void TBCookieList::Clone(const ITBCookieList* other)
{
    // Clearing first would empty the source too if an object were cloned from itself.
    if (other == this) return;
    fLines.clear();
    if (other) AddCookies(other->Get());
}

bool16 TBCookieList::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFalse;
    if (mapper->IsReading()) {
        fLines.clear();
        TBRefCountedPtr<ITBXMLClassMapper> cookies(mapper->GetChildNodeMapper(Untranslatable("cookies"), kFalse),
                                                   kFalse);
        // The list was cleared above, so a missing element reads as no cookies.
        if (!cookies) return kTrue;
        TBRefCountedList<ITBXMLClassMapper> items;
        cookies->ReadCollectionOf(items, Untranslatable("cookie"), 0, 2147483647);
        for (int32 i = 0; i < items.Length(); ++i) {
            std::string line;
            items.GetAt(static_cast<uint32>(i))->ReadWriteContent(line);
            fLines.push_back(line);
        }
        return kTrue;
    }
    if (!mapper->IsWriting()) return kTrue;
    // No "cookies" element is written for an empty list; reading that back gives an empty list.
    if (fLines.empty()) return kTrue;
    TBRefCountedPtr<ITBXMLClassMapper> cookies(mapper->GetChildNodeMapper(Untranslatable("cookies"), kFalse), kFalse);
    if (!cookies) return kFalse;
    for (std::string& line : fLines) {
        TBRefCountedPtr<ITBXMLClassMapper> item(cookies->CreateChildNodeMapper(Untranslatable("cookie")), kFalse);
        if (!item) return kFalse;
        item->ReadWriteContent(line);
    }
    return kTrue;
}

REGISTER_IMPLEMENTATION(TBCookieList, kTBCookieListImpl)
