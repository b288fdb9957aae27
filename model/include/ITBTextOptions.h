#pragma once
// The text settings of one field: prefix and suffix around the formatted content, the
// cleansing pairs, the style and language of placed text, how HTML content is treated and
// the white-space lists that updates consult. Not reference-counted: a field definition
// holds one by value, and a free-standing one belongs to whoever made it.
//
// Only what the subsystems built so far call is declared; the field definitions subsystem
// gives it the rest of its operations.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBTextOptions {
public:
    // How HTML content is treated by the text styling.
    enum eHTMLType : int32 { kHTMLTypeST = 0, kHTMLTypeEN = 1, kHTMLTypeENWS = 2 };

    virtual ~ITBTextOptions() = default;

    virtual void SetHTMLType(eHTMLType type) = 0;
    virtual eHTMLType GetHTMLType() const = 0;
    virtual void SetHTMLFlags(int32 flags) = 0;
    virtual int32 GetHTMLFlags() const = 0;
    virtual void SetCharacterStyle(const PMString& style) = 0;
    virtual const PMString& GetCharacterStyle() const = 0;
    virtual void SetCleansingOptions(const PMString& options) = 0;
    virtual const PMString& GetCleansingOptions() const = 0;
    // Prefix and suffix are written with caret codes ("^t"), as typed in the settings.
    virtual void SetPrefix(const PMString& prefix) = 0;
    virtual const PMString& GetPrefix() const = 0;
    virtual void SetSuffix(const PMString& suffix) = 0;
    virtual const PMString& GetSuffix() const = 0;
    virtual void SetLanguage(const PMString& language) = 0;
    virtual const PMString& GetLanguage() const = 0;
    virtual void SetTagged(bool16 tagged) = 0;
    virtual bool16 GetTagged() const = 0;
    virtual void SetContentHasHTMLTags(bool16 hasTags) = 0;
    virtual bool16 GetContentHasHTMLTags() const = 0;
    // The characters ignored when content is compared, in caret notation, and the same
    // list with the caret codes turned into the characters.
    virtual void SetWhiteSpaceMetaList(const PMString& list) = 0;
    virtual const PMString& GetWhiteSpaceMetaList() const = 0;
    virtual const PMString& GetIgnoreWhitespaceChars() const = 0;

    // Change tracking: a setter marks the options dirty only when the value changes, and
    // each marking adds 1 to the revision number, which is never reset.
    virtual bool16 IsDirty() const = 0;
    virtual void SetDirty(bool16 dirty) = 0;
    virtual int32 GetRevisionNumber() const = 0;
};
