#pragma once
// One field of a record. So far it knows only its name and its text; definitions, formats
// and placed counts come with the records subsystem.

#include "ITBField.h"
#include "TTBRefCountedObject.h"

class TBField : public TTBRefCountedObject<ITBField> {
public:
    TBField() = default;
    TBField(const PMString& name, const PMString& content) : fName(name), fContent(content) {}

    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) { fName = name; }
    const PMString& GetContent() const { return fContent; }
    void SetContent(const PMString& content) { fContent = content; }

private:
    PMString fName;
    PMString fContent;
};
