#pragma once
// One text tag of field content: a tag name written in the content and the character or
// paragraph style it stands for in the document, with what applying it does.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBXMLClassMapper;

class ITBTextTag : public ITBRefCountedObject {
public:
    // What kind of style the tag names.
    enum eAffects : int32 { kCharacterAttributes = 0, kParagraphAttributes = 1 };
    // What applying the tag does.
    enum eAction : int32 { kApplyStylesheet = 0, kApplyStyleOverrides = 1, kClearStyleOverrides = 2 };

    // Copies tag name, style sheet name, action and affects from `other`.
    virtual void CopyFrom(const ITBTextTag* other) = 0;
    // Sets the tag name, affects and action; the style sheet name stays.
    virtual void SetTag(const PMString& tagName, int32 affects, int32 action) = 0;
    virtual void SetTagName(const PMString& tagName) = 0;
    virtual const PMString& GetTagName() const = 0;
    virtual const PMString& GetStylesheetName() const = 0;
    virtual void SetStylesheetName(const PMString& name) = 0;
    virtual int32 GetAffects() const = 0;
    virtual void SetAffects(int32 affects) = 0;
    virtual int32 GetAction() const = 0;
    virtual void SetAction(int32 action) = 0;
    // The "tagname" (mandatory), "sheetname", "affects" and "action" attributes of the
    // mapper's node; an absent optional attribute, or a text naming no value, leaves the
    // field as it was.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Whether the front document has the style sheet among its character styles (affects
    // 0) or paragraph styles (affects 1), its name compared exactly; false without one.
    virtual bool16 ValidateStylesheet() const = 0;
    // Tag name, affects, action and style sheet name all equal.
    virtual bool16 IsEqual(const ITBTextTag* other) const = 0;
};
