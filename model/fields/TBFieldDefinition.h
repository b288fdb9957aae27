#pragma once
// The definition of one field of a data source (see ITBFieldDefinition), holding its text
// and numeric options by value.

#include "ITBFieldDefinition.h"
#include "TBNumericOptions.h"
#include "TBTextOptions.h"
#include "TTBRefCountedObject.h"

class TBFieldDefinition : public TTBRefCountedObject<ITBFieldDefinition> {
public:
    // No type, no name, not a key or custom field, white space stripped, default options.
    TBFieldDefinition() = default;

    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override;
    eFieldType GetType() const override { return fType; }
    void SetType(eFieldType type) override;
    bool16 IsKeyField() const override { return fKeyField; }
    void SetKeyField(bool16 key) override { SetFlag(fKeyField, key); }
    bool16 IsCustomField() const override { return fIsCustomField; }
    void SetIsCustomField(bool16 custom) override { SetFlag(fIsCustomField, custom); }
    int16 GetCustomFieldType() const override { return fCustomFieldType; }
    void SetCustomFieldType(int16 type) override;
    const PMString& GetCustomFieldContent() const override { return fCustomFieldContent; }
    void SetCustomFieldContent(const PMString& content) override;
    bool16 GetStripWhiteSpace() const override { return fStripWhiteSpace; }
    void SetStripWhiteSpace(bool16 strip) override { SetFlag(fStripWhiteSpace, strip); }

    ITBTextOptions* GetTextOptions() override { return &fTextOptions; }
    TBNumericOptions* GetNumericOptions() override { return &fNumericOptions; }

    bool16 IsDirty() const override { return fDirty; }
    void SetDirty(bool16 dirty) override;
    int32 GetRevisionNumber() const override { return fRevisionNumber; }

private:
    void SetFlag(bool16& member, bool16 value);

    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    eFieldType fType = kNoType;
    bool16 fKeyField = kFalse;
    bool16 fIsCustomField = kFalse;
    PMString fName;
    bool16 fStripWhiteSpace = kTrue;
    TBNumericOptions fNumericOptions;
    TBTextOptions fTextOptions;
    PMString fCustomFieldContent;
    int16 fCustomFieldType = 0;
};
