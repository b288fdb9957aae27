#pragma once
// Records of fields packed into one string: every field closed by the field separator, every
// record by the record separator, nothing escaped. The model's versions settings file cuts a
// group entry at the same field separator, so the separators bind both sides.

#include "base/PMString.h"

class FlattenDataString;

class FlattenDataRoot {
public:
    FlattenDataRoot();
    virtual ~FlattenDataRoot() = default;

    // Item n (from 1) of `text` cut at `separator`; false, `out` empty, when there is none. A
    // text without the separator is its one item unless it is empty; after a closing
    // separator comes one more, empty, item.
    bool GetItem(const PMString& text, PMString& out, int32 n, const PMString& separator) const;
    bool GetField(const PMString& text, PMString& out, int32 n) const;
    // The record is left as it was when there is no record n.
    bool GetRecord(const PMString& text, FlattenDataString& record, int32 n) const;
    PMString GetFieldSeparator() const { return fFieldSeparator; }
    PMString GetRecordSeparator() const { return fRecordSeparator; }

private:
    const PMString fFieldSeparator;
    const PMString fRecordSeparator;
    // Kept for a third level; nothing uses it.
    const PMString fTableSeparator;
};

class FlattenDataString : public FlattenDataRoot {
public:
    FlattenDataString() = default;
    explicit FlattenDataString(const PMString& text) : fData(text) {}

    void AppendField(const PMString& value) { fData.Append(value); }
    void EndField() { fData.Append(GetFieldSeparator()); }
    void EndRecord() { fData.Append(GetRecordSeparator()); }
    void AppendRecord(const FlattenDataString& other) { fData.Append(other.fData); }
    const PMString& GetData() const { return fData; }
    bool HasData() const { return !fData.IsEmpty(); }
    void Set(const PMString& text) { fData = text; }
    bool GetField(int32 n, PMString& out) const { return FlattenDataRoot::GetField(fData, out, n); }
    bool GetRecord(int32 n, FlattenDataString& record) const { return FlattenDataRoot::GetRecord(fData, record, n); }

private:
    PMString fData;
};
