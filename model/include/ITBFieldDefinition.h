#pragma once
// The definition of one field of a data source: its name, its type, whether it is part of
// the record key or a custom field, and its text and numeric options. Shared by the
// project's definition list and every field that points at it.
//
// Only what the subsystems built so far call is declared; the field definitions subsystem
// gives it the rest of its operations.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBTextOptions;
class TBNumericOptions;

class ITBFieldDefinition : public ITBRefCountedObject {
public:
    // 0 means that no type has been set yet; the others are the XML words' order.
    enum eFieldType : int32 {
        kNoType = 0,
        kAlpha = 1,
        kNumeric = 2,
        kHyperlink = 3,
        kImportedText = 4,
        kDateTime = 5,
        kFormattingRule = 6,
        kTabular = 7,
        kBarcode = 8,
    };
    // The custom field type of a content-creation custom field.
    static constexpr int16 kContentCreationCustomField = 3;

    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual eFieldType GetType() const = 0;
    virtual void SetType(eFieldType type) = 0;
    virtual bool16 IsKeyField() const = 0;
    virtual void SetKeyField(bool16 key) = 0;
    virtual bool16 IsCustomField() const = 0;
    virtual void SetIsCustomField(bool16 custom) = 0;
    virtual int16 GetCustomFieldType() const = 0;
    virtual void SetCustomFieldType(int16 type) = 0;
    virtual const PMString& GetCustomFieldContent() const = 0;
    virtual void SetCustomFieldContent(const PMString& content) = 0;
    virtual bool16 GetStripWhiteSpace() const = 0;
    virtual void SetStripWhiteSpace(bool16 strip) = 0;

    // The definition's own option objects, borrowed: the definition keeps them.
    virtual ITBTextOptions* GetTextOptions() = 0;
    virtual TBNumericOptions* GetNumericOptions() = 0;

    // Change tracking of the definition's own members (its options track themselves).
    virtual bool16 IsDirty() const = 0;
    virtual void SetDirty(bool16 dirty) = 0;
    virtual int32 GetRevisionNumber() const = 0;
};
