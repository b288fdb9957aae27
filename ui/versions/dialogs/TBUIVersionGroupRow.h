#pragma once
// One row of the versions set-up dialog's groups table: a version group's field, value and
// version, in columns 0 to 2.

#include "TBTableRow.h"
#include "base/WideString.h"

class TBUIVersionGroupRow : public TBTableRow {
public:
    TBUIVersionGroupRow() = default;
    TBUIVersionGroupRow(const WideString& fieldName, const WideString& value, const WideString& versionName)
        : fFieldName(fieldName), fValue(value), fVersionName(versionName)
    {
    }
    // A copy of the other row's texts; empty from none.
    explicit TBUIVersionGroupRow(const TBUIVersionGroupRow* other)
    {
        if (!other) return;
        fFieldName = other->fFieldName;
        fValue = other->fValue;
        fVersionName = other->fVersionName;
    }
    ~TBUIVersionGroupRow() override = default;

    void SetFieldName(const WideString& text) { fFieldName = text; }
    void SetValue(const WideString& text) { fValue = text; }
    void SetVersionName(const WideString& text) { fVersionName = text; }
    const WideString& GetFieldName() const { return fFieldName; }
    const WideString& GetValue() const { return fValue; }
    const WideString& GetVersionName() const { return fVersionName; }

private:
    WideString fFieldName;
    WideString fValue;
    WideString fVersionName;
};
