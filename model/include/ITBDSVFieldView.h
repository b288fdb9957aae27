#pragma once
// One column of a data source view: the name of the field it shows, its width and its
// visibility. A root interface of its own with an intrusive count of the same protocol as
// ITBRefCountedObject: a new column starts at 0 and the list it joins takes the first
// reference.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IPMStream;
class ITBXMLClassMapper;

class ITBDSVFieldView {
public:
    virtual ~ITBDSVFieldView() = default;

    // The stored name is marked not translatable: it is a field's name.
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetName() const = 0;
    virtual void SetVisible(bool16 visible) = 0;
    // Effective visibility: visible and not forced invisible.
    virtual bool16 GetVisible() const = 0;
    virtual bool16 GetVisibleFlag() const = 0;
    // A run-time override, never stored.
    virtual void SetForceInvisible(bool16 invisible) = 0;
    virtual bool16 GetForceInvisible() const = 0;
    virtual void SetWidth(int32 width) = 0;
    virtual int32 GetWidth() const = 0;

    virtual ITBDSVFieldView* AddRef() = 0;
    // Deletes the column when the count drops from 1 to 0.
    virtual void Release() = 0;
    virtual int32 GetRefCount() const = 0;

    // Copies width, name, visible flag and force-invisible flag from `other`.
    virtual void Clone(const ITBDSVFieldView* other) = 0;
    // Same name (case-sensitive) and visible flag; the widths too when `compareWidths`.
    virtual bool16 Compare(const ITBDSVFieldView* other, bool16 compareWidths) const = 0;
    // Version, name, visible flag, width and the reserved word.
    virtual void ReadWrite(IPMStream* stream) = 0;
    // The attributes "name", "visible" and "width", all mandatory when read.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
};
