#pragma once
// The plain field (see ITBField) and the base of every other kind: raw and formatted
// content tied to the definition, flags, placed count and document state.

#include "ITBField.h"
#include "TBTextArena.h"
#include "TTBRefCountedObject.h"

#include <functional>
#include <memory>

class TBNumericOptions;
class TBValueStore;

class TBField : public TTBRefCountedObject<ITBField> {
public:
    // Kept for callers that test the complex bit on the flag byte themselves.
    static constexpr int32 kComplexFieldFlag = kComplexField;
    // Version written by the field's stream form.
    static constexpr int16 kStreamVersion = 2;
    // The bytes from the object's start that GetFormattedContent reads, and its caller reads
    // of the text answered, for a field whose formatted text is its content: the table of
    // functions, the flags and the content's place and length.
    static constexpr unsigned kBytesOfContentRead = 32;

    TBField() = default;
    // A field without a definition that still answers a name (tests and free-standing
    // values); a definition's name wins once one is set.
    TBField(const PMString& name, const PMString& content);
    TBField(const TBField&) = delete;
    TBField& operator=(const TBField&) = delete;
    ~TBField() override;

    // Place-count updates nest: each Disable must be matched by an Enable.
    static int16 EnablePlaceCountUpdate();
    static int16 DisablePlaceCountUpdate();
    static bool16 PlaceCountUpdateEnabled();

    bool16 IsPlaceHolder() const override { return kFalse; }
    bool16 IsPlaceHolderField() const override { return kFalse; }
    bool16 IsComboCustomField() const override { return kFalse; }

    const PMString& GetName() const override;
    void SetName(const PMString&) override {}
    const std::string& GetNameSTD() const override;

    bool16 ContentIsSame(const ITBField* other) const override;
    void CopyContent(const ITBField* other) override;

    void SetUpdatedBySync(bool16 updated) override { SetFlag(kUpdatedBySync, updated); }
    bool16 UpdatedBySync() const override { return HasFlag(kUpdatedBySync); }
    void SetUpdatedByUser(bool16 updated) override { SetFlag(kUpdatedByUser, updated); }
    bool16 UpdatedByUser() const override { return HasFlag(kUpdatedByUser); }

    void SetCustomFieldContent(const PMString& content) override;
    void SetContent(const PMString& content, eContentSource source, ITBRecord* record) override;
    void SetContent_Raw(const PMString& content) override;
    const PMString& GetContent() const override { return fContent; }

    PMReal GetContentAsReal() const override;
    bool16 IsRealValid() const override { return HasFlag(kRealValid); }
    bool16 IsFormattedValid() const override { return HasFlag(kFormattedValid); }
    void SetFormattedContent(const PMString& text) override;
    void SetFormattedContentAsOK(const PMString& text) override;
    const PMString& GetFormattedContent() const override;
    void CreateFormattedContent(ITBRecord* record) override;
    void ForceClearAllContent() override;
    void SetFormattedContentValid() override { fFlags |= kFormattedValid | kRealValid; }

    void SetFieldDefinition(ITBFieldDefinition* definition) override;
    ITBFieldDefinition* GetFieldDefinition() const override { return fFieldDefinition; }

    void ResetPlacedStatus() override;
    int32 IncrementPlacedCount() override;
    int32 DecrementPlacedCount() override;
    int32 GetPlacedCount() const override { return fPlacedCount; }
    bool16 IsPlaced() const override { return fPlacedCount > 0 ? kTrue : kFalse; }

    bool16 IsCustom() const override;
    bool16 IsComplexField() const override { return HasFlag(kComplexField); }
    bool16 IsDataField() const override { return HasFlag(kDataField); }

    void SetDocState(eDocState state) override { fDocState = state; }
    eDocState GetDocState() const override { return fDocState; }

    bool16 CleanseContent() override;

    void ReadWrite(IPMStream* stream) override;

    bool16 GetImagePath(ITBProject* project, ITBRecord* record, IDFile& file, int16* usedSubstitute,
                        K2Vector<PMString>* triedPaths, PMString* foundPath) override;
    bool16 GetImagePath(ITBProject* project, ITBRecord* record, IDFile& file, const PMString& content,
                        int16* usedSubstitute, K2Vector<PMString>* triedPaths, PMString* foundPath) override;
    bool16 GetImportedTextPath(ITBRecord* record, IDFile& file) override;
    // Tries the candidates of one folder setting for one image name (the definition's
    // extensions, the name normalised when the setting asks for it); a name that climbs
    // out of the folder ("..") is not searched.
    bool16 LocateImageInFolder(const PMString& folder, const PMString& name, IDFile& file,
                               K2Vector<PMString>* triedPaths, PMString* foundPath);
    // Records `path` as tried and tests it; an existing file sets `file` and the found path.
    bool16 LocateImageInFolder_DoesFileExist(const PMString& path, IDFile& file, K2Vector<PMString>* triedPaths,
                                             PMString* foundPath);

    bool16 ContainsOnlyWhitespace() const override;

    void UnApplyNumericFormat(PMString& text) const override;
    void UnApplyDateTimeFormat(PMString& text) const override;

    void SetErroneous(bool16 erroneous) override { SetFlag(kErroneous, erroneous); }
    // Whether FormatValue gives `content` of a field of `definition` back as it is: a text field
    // without preprocessing, cleansing, prefix or suffix, whose content has no white space to
    // strip at its ends.
    static bool FormatsAsItsContent(const ITBFieldDefinition* definition, const TBTextArena::Text& content);
    // The part of that which depends on the definition alone, for passes that decide it once
    // for a column.
    enum eAsContent { kNotAsContent, kAsContent, kAsContentUnlessWhiteSpaceAtEnds };
    static eAsContent FormatsAsItsContent(const ITBFieldDefinition* definition);
    static bool FormatsAsItsContent(eAsContent way, const TBTextArena::Text& content);
    // The same for a definition whose cleansing pairs are all plain, with keys that are not empty
    // and replacements without embedded functions: such pairs change only a text holding one
    // of `keys` (set to them), and any other is formatted as the answer says. kNotAsContent,
    // `keys` empty, where FormatsAsItsContent(definition) says so for a reason besides the pairs.
    static eAsContent FormatsAsItsContentUnlessKeys(const ITBFieldDefinition* definition,
                                                    std::vector<std::u16string>& keys);
    bool16 IsErroneous() const override { return HasFlag(kErroneous); }

    bool16 HasSelectedImage() const override;
    PMString GetSelectedImage() const override;
    PMString* GetImageByIndex(int32 index) const override;
    int32 GetImageList(K2Vector<PMString>& images, PMString& selected) const override;
    void SetSelectedImage(const PMString& image, ITBRecord* record) override;

    void AddAttribute(const PMString&, const PMString&) override {}
    void RemoveAttribute(const PMString&) override {}
    int32 GetAttributeCount() const override { return 0; }
    ITBAttribute* QueryAttributeReserved() const override { return nullptr; }
    ITBAttribute* GetAttribute(int32) const override { return nullptr; }
    PMString GetAttributeValueReserved() const override { return PMString(); }
    void SetAttributeValue(const PMString&, const PMString&) override {}
    void RemoveAllAttributes() override {}
    void AddAttributes(ITBXMLNode*) override {}

    void AddChild(ITBField*) override {}
    ITBField* GetChild(int32) const override { return nullptr; }
    int32 GetChildCount() const override { return 0; }
    void RemoveAllChildren() override {}
    void AddChildren(ITBXMLNode*) override {}
    int32 CreateStructureAsXML(PMString&) override { return 0; }
    char* AllocateStructureBufffer(uint64& length) override;

    ITBTabularData* QueryTabularData(ITBProject* project, ITBRecord* record, int32& status, PMString& error,
                                     int16 flags) override;
    int32 RefreshTabularData(ITBProject* project, ITBRecord* record, PMString& error) override;

    void Clone(ITBField* target) const override;
    ITBField* Duplicate() const override;

    void SetPlacedCount(int32 count) override { fPlacedCount = count; }
    void SetFormattedRealContent(const PMReal& value) override { fContentAsReal = value; }
    void SetFormattedFlags(Flags flags) override { fFlags = flags; }
    bool16 HasValidFormattedContent() const override { return HasFlag(kFormattedValid); }

    bool16 GetMissingImagePath(ITBProject* project, ITBRecord* record, IDFile& file) override;

    bool16 GetGroupPathCriteria(ITBRecord* record, K2Vector<PMString>* names, K2Vector<PMString>* values,
                                PMString& error) override;
    bool16 GetGroupPathCriteriaKey(ITBRecord* record, PMString& key, PMString& error) override;

    void IncrementPlacedCount(ITBProject* project, ITBRecord* record, const PMString& tabularKey,
                              int16 contentDiffers) override;
    void DecrementPlacedCount(ITBProject* project, ITBRecord* record, const PMString& tabularKey) override;

    int32 PopulateTabularData(ITBTabularData* data, ITBProject* project, ITBRecord* record, PMString& error) override;

    int32 GetReserved() const override { return 0; }

    void CreateTimeFormattedContent() override;
    PMReal ConvertFormattedTimeToReal(const PMString& text) const override;

    // Text to number by the definition's import separators; fails without a definition
    // (leaving `real` alone) and for empty text (real 0).
    bool16 ConvertToReal(const PMString& text, PMReal& real) const;
    static bool16 ConvertToReal(const ITBFieldDefinition* definition, const PMString& text, PMReal& real);
    // A number written as ASCII digits with at most a leading minus and one point, as
    // ConvertToReal reads it where the separators leave such a text as it is.
    static bool ReadPlainDecimal(std::u16string_view units, double& value);
    bool16 ConvertToReal(PMReal& real) const { return ConvertToReal(GetFormattedContent(), real); }
    // Rewrites what data writes around a number into the form the number reader takes:
    // currency signs and blanks go, and so do the codes USD and GBP before or after the
    // number; a sign at the end moves to the front, parentheses around the whole become a
    // "-". Any other character stays, so that the text remains no number. True when it
    // changed the text.
    static bool16 StripIllegalCharsForRealConversion(PMString& text);
    // One "<condition>format" set of a custom mask from `position` on; false when there is
    // none. `position` becomes the index of the next "<", or -1.
    static bool16 GetNextSets(const PMString& mask, int32& position, PMString& condition, PMString& text);

    // One build of a formatted text, by a field object or straight from a cell of a value store
    // into it: both run FormatValue, so that they give the same text, flags and number. The
    // flags and number are the field's own while an object builds: what the build runs on the
    // way (a prefix's field commands) sees them as the build goes.
    struct Formatting {
        const ITBFieldDefinition& fDefinition;
        const PMString& fContent;
        ITBRecord* fRecord;
        // The field object built, for its preprocessing and custom sets; nil for a cell, whose
        // definition has neither (FormatsWithoutObject).
        TBField* fField;
        Flags& fFlags;
        PMReal& fReal;

        void SetFlag(Flags flag, bool16 on)
        {
            if (on)
                fFlags |= flag;
            else
                fFlags &= static_cast<Flags>(~flag);
        }
        // What GetFormattedContent of the field answers.
        const PMString& Shown() const;
    };
    // Writes the formatted text whole into `formatted`, from the content or its cleansed form,
    // and sets the flags and number; the caller has cleared the valid bits.
    static void FormatValue(Formatting& value, PMString& formatted);
    // Cells of the definition are formatted without a field object: no preprocessing, no custom
    // sets, and no tabular text, which notes its changes through its object.
    static bool FormatsWithoutObject(const ITBFieldDefinition* definition);
    // Cells of the definition format from their content and the definition alone: formatted
    // without an object, and reading no other field, record or file (no custom field, no
    // embedded functions or commands in the options, no keywords of custom number formats).
    static bool FormatsFromContentAlone(const ITBFieldDefinition* definition);

    Flags GetFlags() const { return fFlags; }
    bool16 IsComplex() const { return IsComplexField(); }
    // The two texts as stored, for a field content context that shows other content for a
    // while: no flag, count or validity changes with them.
    const PMString& GetFormattedContentText() const;
    // The field's own texts while a content context shows others: moved out and back, never
    // copied, for a tabular field's content is its whole table and every cell placed from it
    // shows its own text for a while.
    struct AsideTexts {
        PMString fContent;
        PMString fFormattedAside;
        uint8 fStorage = 0;
        bool fHasContent = false;
    };
    // Shows `formatted`, and `content` when given, the field's own texts going into `aside`.
    void ShowContentTexts(const PMString* content, const PMString& formatted, AsideTexts& aside);
    // Puts back what ShowContentTexts put aside; `aside` is empty after.
    void RestoreContentTexts(AsideTexts& aside);

    // The value of a cell of a value store becomes this field's own, definition included, as it
    // is there: no flag, count or tabular note changes with it. The placed count and document
    // state start at nothing, which is what a cell without an object has (see TBValueStore.h).
    void LoadFromStore(const TBValueStore& store, uint32 row, int32 column);
    // The field's value into the cell, the reverse of LoadFromStore; the definition stays the
    // column's. A text the cell holds already is not stored again.
    void SaveToStore(TBValueStore& store, uint32 row, int32 column) const;
    // Lets go of the definition LoadFromStore took, keeping the room of the texts for the next
    // cell loaded.
    void UnloadFromStore();

protected:
    bool16 HasFlag(Flags flag) const { return (fFlags & flag) ? kTrue : kFalse; }
    void SetFlag(Flags flag, bool16 on);
    // Fills `target` as Clone does; kinds call it from their own Clone and Duplicate.
    void CloneBase(ITBField* target) const;
    // Runs the definition's preprocessor into `out`; false when it did not run.
    bool16 RunPreprocessor(ITBRecord* record, PMString& out) const;
    void EvaluateCustomSets(ITBRecord* record, const TBNumericOptions& options, PMString& formatted);
    // XPath through the XML data provider's utility: the first result, further ones after
    // a carriage return; false when the utility is missing or the content or expression
    // fails (the error text is then in `out`).
    // Each field the definition's group path names (":" between names), found in `record`
    // ignoring white space; a missing one fails with its message in `error`.
    bool16 WalkGroupPath(ITBRecord* record, const std::function<void(const PMString&, const ITBField*)>& visit,
                         PMString& error) const;
    static bool16 Preprocess_XPath(const std::string& content, const PMString& expression, PMString& out);

private:
    // The open project whose definitions hold `definition`, with a reference; nil when none.
    static ITBProject* QueryProjectOf(ITBFieldDefinition* definition);
    // Called after the text or the definition of the field changed: when it is a tabular
    // field, the tables made from tabular text so far are stale. A content context's
    // ShowContentTexts does not call it: what it shows for a while is no change of the field.
    void NoteTabularChange() const;
    // The table was made from this field's text before the last change of a tabular text
    // (never so for a data field's stored table).
    bool16 IsMadeFromOlderText(ITBTabularData* data) const;
    // PopulateTabularData without the table's note of when it was made.
    int32 FillTabularData(ITBTabularData* data, ITBProject* project, ITBRecord* record, PMString& error);

    void BuildFormattedContent(ITBRecord* record);
    // False when the text is no number and the build stops with the cleansed text.
    static bool16 FormatNumber(Formatting& value, PMString& formatted);
    static void FormatTime(Formatting& value, PMString& formatted);
    // FormatTime through the C library; false when the text is failed as no date.
    static bool FormatTimeRead(Formatting& value, PMString& formatted);
    static void FailTime(Formatting& value, PMString& formatted);

    // The formatted text is kept only where it differs from the content: most fields show
    // their content as it is, and a project holds millions of them.
    void StoreFormatted(const PMString& text);
    // Called before the content changes: a formatted text that was the content keeps it.
    void DetachFormattedFromContent();

    static int16 fEnablePlaceCountUpdate;

    // What fStorage says of the formatted text: the content (kFormattedIsContent), the text
    // of fFormattedAside (kFormattedAside), or else empty.
    static constexpr uint8 kFormattedIsContent = 0x01;
    static constexpr uint8 kFormattedAside = 0x02;
    // The field answers a name of its own (see OwnNames).
    static constexpr uint8 kOwnName = 0x04;

    // The members are ordered for size and for the passes over many fields: the flags fill
    // the base's tail and the content follows, so that what GetFormattedContent answers for
    // a field whose formatted text is its content (kBytesOfContentRead) lies on one cache
    // line, mostly, instead of two or three.
    Flags fFlags = 0;
    uint8 fStorage = 0;
    PMString fContent;
    ITBFieldDefinition* fFieldDefinition = nullptr;
    PMReal fContentAsReal = 0.0;
    // Held in the object, not apart: a field formatted for the first time then allocates at
    // most the text's room.
    PMString fFormattedAside;
    int32 fPlacedCount = 0;
    eDocState fDocState = kDocStateNotPlaced;
};
