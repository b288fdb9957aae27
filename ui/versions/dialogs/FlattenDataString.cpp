/*
 * Reads single items out of text that packs fields and records between marker strings; GetField
 * and GetRecord differ only in the separator they hand to GetItem.
 */
#include "FlattenDataString.h"

#include <string>

namespace {

PMString FlattenText(const char* text)
{
    PMString copy(text, PMString::kDontTranslateDuringCall);
    copy.SetTranslatable(kFalse);
    return copy;
}

}  // namespace

FlattenDataRoot::FlattenDataRoot()
    : fFieldSeparator(FlattenText("[<@fNULLf@>]")),
      fRecordSeparator(FlattenText("[<@rNULLr@>]")),
      fTableSeparator(FlattenText("[<@tNULLt@>]"))
{
}

// Counts items from 1: for "a|b|c" cut at "|", item 2 is "b" and item 4 gives false. An empty item
// between two separators gives true, so the result tells empty from missing. `out` is cleared
// before `text` is read, so they must be different objects.
bool FlattenDataRoot::GetItem(const PMString& text, PMString& out, int32 n, const PMString& separator) const
{
    out = FlattenText("");
    const std::string all = text.GetUTF8String();
    const std::string cut = separator.GetUTF8String();
    if (n < 1 || all.empty() || cut.empty()) return false;
    size_t start = 0;
    for (int32 item = 1; item < n; ++item) {
        const size_t at = all.find(cut, start);
        if (at == std::string::npos) return false;
        start = at + cut.size();
    }
    const size_t end = all.find(cut, start);
    out = FlattenText(all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    return true;
}

bool FlattenDataRoot::GetField(const PMString& text, PMString& out, int32 n) const
{
    return GetItem(text, out, n, fFieldSeparator);
}

bool FlattenDataRoot::GetRecord(const PMString& text, FlattenDataString& record, int32 n) const
{
    PMString item;
    if (!GetItem(text, item, n, fRecordSeparator)) return false;
    // Reached only when the record exists; otherwise the caller's record keeps its content.
    record.Set(item);
    return true;
}
