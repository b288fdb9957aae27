/*
 * Declares the reference-counted tag object that a tag collection stores and that reads and writes
 * itself as XML.
 */
#pragma once
// One text tag of field content (see ITBTextTag): both names are stored not translatable.

#include "ITBTextTag.h"
#include "TTBRefCountedObject.h"

class TBTextTag : public TTBRefCountedObject<ITBTextTag> {
public:
    TBTextTag() = default;

    void CopyFrom(const ITBTextTag* other) override;
    void SetTag(const PMString& tagName, int32 affects, int32 action) override;
    void SetTagName(const PMString& tagName) override;
    const PMString& GetTagName() const override { return fTagName; }
    const PMString& GetStylesheetName() const override { return fStylesheetName; }
    void SetStylesheetName(const PMString& name) override;
    int32 GetAffects() const override { return fAffects; }
    // Stored unchecked, like the action.
    void SetAffects(int32 affects) override { fAffects = affects; }
    int32 GetAction() const override { return fAction; }
    void SetAction(int32 action) override { fAction = action; }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    bool16 ValidateStylesheet() const override;
    bool16 IsEqual(const ITBTextTag* other) const override;

private:
    // Compared by IsEqual together with the other three fields.
    PMString fTagName;
    // A new tag applies a character stylesheet, but with an empty stylesheet name until one is
    // set, copied or read.
    int32 fAffects = kCharacterAttributes;
    int32 fAction = kApplyStylesheet;
    PMString fStylesheetName;
};
