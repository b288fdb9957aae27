#pragma once
// One field of a record. So far it knows only its name and its text; definitions, formats
// and placed counts come with the records subsystem.

#include "ITBField.h"
#include "TTBRefCountedObject.h"

class TBField : public TTBRefCountedObject<ITBField> {
public:
    // Bit of the field's flags that marks a complex field (one with child fields).
    static constexpr int32 kComplexFieldFlag = 1 << 5;

    TBField() = default;
    TBField(const PMString& name, const PMString& content) : fName(name), fContent(content) {}

    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) { fName = name; }
    const PMString& GetContent() const { return fContent; }
    void SetContent(const PMString& content) { fContent = content; }
    int32 GetFlags() const { return fFlags; }
    bool16 IsComplex() const { return (fFlags & kComplexFieldFlag) ? kTrue : kFalse; }

protected:
    void SetFlags(int32 flags) { fFlags = flags; }

private:
    PMString fName;
    PMString fContent;
    int32 fFlags = 0;
};
