#pragma once
// The text settings of one field: the cleansing pairs applied to its content, prefix and
// suffix around the formatted content, the style and language of placed text, how tags
// and HTML in the content are treated and the white-space lists that comparisons,
// updates and pick-ups consult. Not reference-counted: a field definition holds one by
// value, and a free-standing one belongs to whoever made it.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <utility>
#include <vector>

class IPMStream;
class ITBRecord;

class ITBTextOptions {
public:
    // How HTML content is treated by the text styling.
    enum eHTMLType : int32 { kHTMLTypeST = 0, kHTMLTypeEN = 1, kHTMLTypeENWS = 2 };

    // One cleansing pair: what to find (key) and what to put in its place (value).
    using StringPair = std::pair<PMString, PMString>;
    using StringPairList = std::vector<StringPair>;
    using const_iterator = StringPairList::const_iterator;

    virtual ~ITBTextOptions() = default;

    virtual void SetHTMLType(eHTMLType type) = 0;
    virtual eHTMLType GetHTMLType() const = 0;
    virtual void SetHTMLFlags(int32 flags) = 0;
    virtual int32 GetHTMLFlags() const = 0;
    virtual void SetCharacterStyle(const PMString& style) = 0;
    virtual const PMString& GetCharacterStyle() const = 0;
    // Rebuilds the pairs every time, also when the text is unchanged.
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
    virtual void SetContentHasStyleTags(bool16 hasTags) = 0;
    virtual bool16 GetContentHasStyleTags() const = 0;
    virtual void SetContentHasHTMLTags(bool16 hasTags) = 0;
    virtual bool16 GetContentHasHTMLTags() const = 0;
    virtual void SetPreserveLocalFormattingOnUpdate(bool16 preserve) = 0;
    virtual bool16 GetPreserveLocalFormattingOnUpdate() const = 0;
    virtual void SetEmbedTagsInContent(bool16 embed) = 0;
    virtual bool16 GetEmbedTagsInContent() const = 0;
    virtual bool16 GetIgnoreWhiteSpaceChanges() const = 0;
    virtual void SetIgnoreWhiteSpaceChanges(bool16 ignore) = 0;
    // The characters ignored when content is compared, in caret notation, and the same
    // list with the caret codes turned into the characters.
    virtual void SetWhiteSpaceMetaList(const PMString& list) = 0;
    virtual const PMString& GetWhiteSpaceMetaList() const = 0;
    virtual const PMString& GetIgnoreWhitespaceChars() const = 0;
    virtual bool16 GetUpdatesPreserveWhitespace() const = 0;
    virtual void SetUpdatesPreserveWhitespace(bool16 preserve) = 0;
    // The characters document updates preserve, in caret notation and converted.
    virtual void SetUpdateWhiteSpaceMetaList(const PMString& list) = 0;
    virtual const PMString& GetUpdateWhiteSpaceMetaList() const = 0;
    virtual const PMString& GetUpdateIgnoreWhitespaceChars() const = 0;

    // The pairs applied in order to `text`, each to the output of the ones before. True,
    // with `result` set, when anything changed; otherwise `result` is left alone. Field
    // commands in a replacement are run for `record` (which may be null) as field `fieldName`.
    // A pair that would make the text longer than ITBRegExUtils::kMaxReplacedLength (and
    // longer than it was) stops the cleansing: `result` is then a message saying so.
    virtual bool16 ApplyCleansing(const PMString& fieldName, ITBRecord* record, const PMString& text,
                                  PMString& result) const = 0;
    // Prefix and suffix around non-empty `text`; `result` may be `text` itself.
    virtual void Apply(ITBRecord* record, const PMString& text, PMString& result,
                       const PMString& fieldName) const = 0;
    // Any of cleansing, prefix or suffix set.
    virtual bool16 IsFormatted() const = 0;
    virtual void ReadWrite(IPMStream* stream) = 0;
    // Every setting of `other` through this object's setters, so only real changes count.
    virtual void Copy(const ITBTextOptions* other) = 0;
    // The pairs reversed (value back to key), last pair first, for document text going back
    // to the data source; same result convention. Only pairs whose reversal gives back exactly
    // what they were applied to are reversed: plain pairs whose value begins with their key,
    // and of those only the ones no later, unreversed pair can interfere with. Expressions,
    // deletions, empty keys and pairs whose value may also have stood in the data (colour to
    // color) stay as they are, so no text the user left alone is changed.
    virtual bool16 UnApplyCleansing(const PMString& text, PMString& result) const = 0;
    virtual void BuildReplaceSet() = 0;
    // As BuildReplaceSet, without turning caret codes into characters.
    virtual void BuildReplaceSetNoConversion() = 0;
    virtual const_iterator BeginStringPairs() const = 0;
    virtual const_iterator EndStringPairs() const = 0;

    // Change tracking: a setter marks the options dirty only when the value changes, and
    // each marking adds 1 to the revision number, which is never reset.
    virtual void SetDirty(bool16 dirty) = 0;
    virtual bool16 GetDirty() const = 0;
    virtual int32 GetRevisionNumber() const = 0;

    // Characters stripped from document text when the data source is updated from it.
    virtual bool16 GetStripOnUpdateDataSource() const = 0;
    virtual void SetStripOnUpdateDataSource(bool16 strip) = 0;
    virtual void SetStripOnUpdateDataSourceMetaList(const PMString& list) = 0;
    virtual const PMString& GetStripOnUpdateDataSourceMetaList() const = 0;
    virtual const PMString& GetStripOnUpdateDataSourceChars() const = 0;

    // The index of the first pair of the cleansing options whose expression, as the
    // cleansing converts it, its engine rejects, with the engine's reason in `message`; -1
    // when every expression compiles (and without the regular-expression service, which
    // the cleansing needs to run any).
    virtual int32 FindInvalidPair(PMString& message) const = 0;
};
