#pragma once
// The text settings of one field (see ITBTextOptions). Each white-space list is kept both
// as typed, in caret notation, and converted to the characters it names; the cleansing
// text is kept both as typed and parsed into its pairs, so that cleansing, which runs for
// every field of every record, never parses.

#include "ITBTextOptions.h"

class TBTextOptions : public ITBTextOptions {
public:
    TBTextOptions();
    // Starts from cleared settings and takes every value of `other` through the setters.
    TBTextOptions(const TBTextOptions& other);
    ~TBTextOptions() override = default;
    // Copy(): only values that differ mark this object dirty.
    TBTextOptions& operator=(const TBTextOptions& other);
    // Every setting; the derived lists, the pairs and the change tracking are not compared.
    bool16 operator==(const TBTextOptions& other) const;
    bool16 operator!=(const TBTextOptions& other) const { return !(*this == other); }

    // Space, the host's indent and tab characters, line ends, the typographic spaces, the
    // no-break space and the soft hyphen.
    static const PMString& GetDefaultWhiteSpaceMetaList();
    // The typographic spaces, dashes and hyphens, and the zero width space.
    static const PMString& GetDefaultStripOnUpdateDataSourceMetaList();

    void SetHTMLType(eHTMLType type) override;
    eHTMLType GetHTMLType() const override { return fHTMLType; }
    void SetHTMLFlags(int32 flags) override;
    int32 GetHTMLFlags() const override { return fHTMLFlags; }
    void SetCharacterStyle(const PMString& style) override { SetText(fCharacterStyle, style); }
    const PMString& GetCharacterStyle() const override { return fCharacterStyle; }
    void SetCleansingOptions(const PMString& options) override;
    const PMString& GetCleansingOptions() const override { return fCleansingOptions; }
    void SetPrefix(const PMString& prefix) override;
    const PMString& GetPrefix() const override { return fPrefix; }
    void SetSuffix(const PMString& suffix) override;
    const PMString& GetSuffix() const override { return fSuffix; }
    void SetLanguage(const PMString& language) override { SetText(fLanguage, language); }
    const PMString& GetLanguage() const override { return fLanguage; }
    void SetTagged(bool16 tagged) override { SetFlag(fTagged, tagged); }
    bool16 GetTagged() const override { return fTagged; }
    void SetContentHasStyleTags(bool16 hasTags) override { SetFlag(fContentHasStyleTags, hasTags); }
    bool16 GetContentHasStyleTags() const override { return fContentHasStyleTags; }
    void SetContentHasHTMLTags(bool16 hasTags) override { SetFlag(fContentHasHTMLTags, hasTags); }
    bool16 GetContentHasHTMLTags() const override { return fContentHasHTMLTags; }
    void SetPreserveLocalFormattingOnUpdate(bool16 preserve) override
    {
        SetFlag(fPreserveLocalFormattingOnUpdate, preserve);
    }
    bool16 GetPreserveLocalFormattingOnUpdate() const override { return fPreserveLocalFormattingOnUpdate; }
    void SetEmbedTagsInContent(bool16 embed) override { SetFlag(fEmbedTagsInContent, embed); }
    bool16 GetEmbedTagsInContent() const override { return fEmbedTagsInContent; }
    bool16 GetIgnoreWhiteSpaceChanges() const override { return fIgnoreWhiteSpaceChanges; }
    void SetIgnoreWhiteSpaceChanges(bool16 ignore) override { SetFlag(fIgnoreWhiteSpaceChanges, ignore); }
    void SetWhiteSpaceMetaList(const PMString& list) override;
    const PMString& GetWhiteSpaceMetaList() const override { return fWhiteSpaceMetaList; }
    const PMString& GetIgnoreWhitespaceChars() const override { return fIgnoreWhitespaceChars; }
    bool16 GetUpdatesPreserveWhitespace() const override { return fUpdatesPreserveWhitespace; }
    void SetUpdatesPreserveWhitespace(bool16 preserve) override { SetFlag(fUpdatesPreserveWhitespace, preserve); }
    void SetUpdateWhiteSpaceMetaList(const PMString& list) override;
    const PMString& GetUpdateWhiteSpaceMetaList() const override { return fUpdateWhiteSpaceMetaList; }
    const PMString& GetUpdateIgnoreWhitespaceChars() const override { return fUpdateIgnoreWhitespaceChars; }

    bool16 ApplyCleansing(const PMString& fieldName, ITBRecord* record, const PMString& text,
                          PMString& result) const override;
    bool16 UnApplyCleansing(const PMString& text, PMString& result) const override;
    void Apply(ITBRecord* record, const PMString& text, PMString& result, const PMString& fieldName) const override;
    bool16 IsFormatted() const override;
    void ReadWrite(IPMStream* stream) override;
    void Copy(const ITBTextOptions* other) override;
    void BuildReplaceSet() override;
    void BuildReplaceSetNoConversion() override;
    const_iterator BeginStringPairs() const override { return fReplaceSet.begin(); }
    const_iterator EndStringPairs() const override { return fReplaceSet.end(); }

    void SetDirty(bool16 dirty) override;
    bool16 GetDirty() const override { return fDirty; }
    int32 GetRevisionNumber() const override { return fRevisionNumber; }

    bool16 GetStripOnUpdateDataSource() const override { return fStripOnUpdateDataSource; }
    void SetStripOnUpdateDataSource(bool16 strip) override { SetFlag(fStripOnUpdateDataSource, strip); }
    void SetStripOnUpdateDataSourceMetaList(const PMString& list) override;
    const PMString& GetStripOnUpdateDataSourceMetaList() const override { return fStripOnUpdateDataSourceMetaList; }
    const PMString& GetStripOnUpdateDataSourceChars() const override { return fStripOnUpdateDataSourceChars; }
    int32 FindInvalidPair(PMString& message) const override;

private:
    struct ClearedTag {};
    explicit TBTextOptions(ClearedTag);

    void SetText(PMString& member, const PMString& value);
    void SetFlag(bool16& member, bool16 value);
    void SetMetaList(PMString& list, PMString& characters, const PMString& value);
    void BuildReplaceSet(bool16 convert);
    // The prefix and suffix as placed, derived whenever they change (see Apply).
    void PlaceDecorations();

    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    bool16 fTagged = kTrue;
    bool16 fContentHasHTMLTags = kTrue;
    bool16 fContentHasStyleTags = kFalse;
    bool16 fEmbedTagsInContent = kFalse;
    bool16 fPreserveLocalFormattingOnUpdate = kFalse;
    bool16 fIgnoreWhiteSpaceChanges = kFalse;
    PMString fCharacterStyle;
    PMString fCleansingOptions;
    PMString fPrefix;
    PMString fSuffix;
    // The prefix and suffix with their caret codes converted, and whether they hold field
    // commands, which run for each record: formatting places them on every field.
    PMString fPrefixPlaced;
    PMString fSuffixPlaced;
    bool fPrefixHasCommands = false;
    bool fSuffixHasCommands = false;
    PMString fLanguage;
    StringPairList fReplaceSet;
    bool fReplaceSetHasEmbeddedFunctions = false;
    PMString fWhiteSpaceMetaList;
    PMString fIgnoreWhitespaceChars;
    bool16 fUpdatesPreserveWhitespace = kFalse;
    PMString fUpdateWhiteSpaceMetaList;
    PMString fUpdateIgnoreWhitespaceChars;
    bool16 fStripOnUpdateDataSource = kFalse;
    PMString fStripOnUpdateDataSourceMetaList;
    PMString fStripOnUpdateDataSourceChars;
    eHTMLType fHTMLType = kHTMLTypeEN;
    int32 fHTMLFlags = 0;
};
