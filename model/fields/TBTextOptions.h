#pragma once
// The text settings of one field (see ITBTextOptions). The white-space list is kept both
// as typed, in caret notation, and converted to the characters it names.

#include "ITBTextOptions.h"

class TBTextOptions : public ITBTextOptions {
public:
    // Space, the host's indent and tab characters, line ends, the typographic spaces, the
    // no-break space and the soft hyphen.
    static const char* const kDefaultWhiteSpaceMetaList;

    TBTextOptions();
    TBTextOptions(const TBTextOptions& other) = default;
    TBTextOptions& operator=(const TBTextOptions& other) = default;

    void SetHTMLType(eHTMLType type) override;
    eHTMLType GetHTMLType() const override { return fHTMLType; }
    void SetHTMLFlags(int32 flags) override;
    int32 GetHTMLFlags() const override { return fHTMLFlags; }
    void SetCharacterStyle(const PMString& style) override { SetText(fCharacterStyle, style); }
    const PMString& GetCharacterStyle() const override { return fCharacterStyle; }
    void SetCleansingOptions(const PMString& options) override { SetText(fCleansingOptions, options); }
    const PMString& GetCleansingOptions() const override { return fCleansingOptions; }
    void SetPrefix(const PMString& prefix) override { SetText(fPrefix, prefix); }
    const PMString& GetPrefix() const override { return fPrefix; }
    void SetSuffix(const PMString& suffix) override { SetText(fSuffix, suffix); }
    const PMString& GetSuffix() const override { return fSuffix; }
    void SetLanguage(const PMString& language) override { SetText(fLanguage, language); }
    const PMString& GetLanguage() const override { return fLanguage; }
    void SetTagged(bool16 tagged) override { SetFlag(fTagged, tagged); }
    bool16 GetTagged() const override { return fTagged; }
    void SetContentHasHTMLTags(bool16 hasTags) override { SetFlag(fContentHasHTMLTags, hasTags); }
    bool16 GetContentHasHTMLTags() const override { return fContentHasHTMLTags; }
    void SetWhiteSpaceMetaList(const PMString& list) override;
    const PMString& GetWhiteSpaceMetaList() const override { return fWhiteSpaceMetaList; }
    const PMString& GetIgnoreWhitespaceChars() const override { return fIgnoreWhitespaceChars; }

    bool16 IsDirty() const override { return fDirty; }
    void SetDirty(bool16 dirty) override;
    int32 GetRevisionNumber() const override { return fRevisionNumber; }

private:
    void SetText(PMString& member, const PMString& value);
    void SetFlag(bool16& member, bool16 value);

    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    bool16 fTagged = kTrue;
    bool16 fContentHasHTMLTags = kTrue;
    PMString fCharacterStyle;
    PMString fCleansingOptions;
    PMString fPrefix;
    PMString fSuffix;
    PMString fLanguage;
    PMString fWhiteSpaceMetaList;
    PMString fIgnoreWhitespaceChars;
    eHTMLType fHTMLType = kHTMLTypeEN;
    int32 fHTMLFlags = 0;
};
