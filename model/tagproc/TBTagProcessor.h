#pragma once
// Base of every tag processor of the framework: the log, the first-error record processors
// share and the helpers of their work; each walk callback keeps the interface's default, so
// that a processor overrides only what it handles. A derived processor supplies ProcessTag,
// ProcessAdornedStory and ProcessAdornedFrame.

#include "ITBTagProcessor.h"

#include "base/K2Vector.h"
#include "text/TextRange.h"

class IDataBase;
class IHierarchy;
class ILanguage;
class ISpreadLayer;
class ITBField;
class TBFieldContentContext;
class TBUpdateDocumentStats;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class WideString;

class TBTagProcessor : public ITBTagProcessor {
public:
    // The layer facts of one text parcel or page item.
    struct TBTagProcessorLayerInfo {
        PMString fLayerName;
        bool16 fIsCurrentLayer = kFalse;
        bool16 fIsLocked = kFalse;
    };

    TBTagProcessor() = default;
    TBTagProcessor(const TBTagProcessor&) = delete;
    TBTagProcessor& operator=(const TBTagProcessor&) = delete;

    void LogMessage(const PMString& message) override;
    void LogMessage(int32 line) override;
    ~TBTagProcessor() override = default;
    void SetLogFile(ITBLogFile* logFile) override;
    void LogMessage(const char* message) override;
    void LogError(const PMString& fieldName, const PMString& message) override;
    bool16 HasError() override { return fHasError; }
    const PMString& GetErrorMessage() override { return fErrorMessage; }

    // Writes the field's content between its markers (`range` in: the content between them;
    // out: the same start, the new content's length). `update`: bring existing content up to
    // date (compare first, merge); else place it. Answers 0 (nothing written, or a merge in
    // update mode), 1 (written), 2 (written, the content in error). `removeMarkers`: a table
    // took the markers' place.
    int32 PopulateFieldContent(InDesign::TextRange& range, ITBProject* dataSource, ITBRecord* record, ITBField* field,
                               ITBTagBoundsAttrData* startMarker, bool16 update, bool16& changed,
                               TBFieldContentContext* context, bool16& removeMarkers, TBUpdateDocumentStats* stats);

    // Whether the field's content goes in as plain text, merged into what is there: no style
    // codes, rule, link, table, inline images or file. PopulateFieldContent asks this first.
    static bool16 TakesPlainText(ITBFieldDefinition* definition);
    // Whether an update would write nothing between the range's markers: a field of plain
    // text with no language to apply, whose text already shows its content.
    static bool16 ShowsPlainContent(const InDesign::TextRange& range, ITBField* field);

    // Whether the range's text shows `content`: typographic quotes of the range's language
    // stand for straight ones, U+FEFF is passed over, and with `ignoreWhiteSpace` 1 so are
    // the ignorable characters (IsIgnoreWhitespaceChar). No story: false; the language is
    // asked only where a typographic quote is to be compared, and none then is no match.
    static bool16 ContentMatches(const InDesign::TextRange& range, const PMString& content, int16 ignoreWhiteSpace,
                                 const PMString& ignoreChars);
    // Whether the range shows a field's formatted content, which may hold style codes, HTML
    // or tables: with the tags embedded, against the range's text with its kept codes; with
    // a table, cell by cell; else against the content without its codes.
    static bool16 ContentMatches_FormattedField(ITBProject* dataSource, ITBRecord* record,
                                                ITBFieldDefinition* definition, const InDesign::TextRange& range,
                                                const PMString& formattedContent);
    // The language in force at the range's start, else the default language; one reference.
    static ILanguage* QueryLanguage(const InDesign::TextRange& range);
    // Appends the range's text with each anchored table spelled out, every cell's text
    // followed by "|||".
    static void GetContent_TABLE(ITextModel* story, const InDesign::TextRange& range, WideString& out);
    // Listed by the field, always ignorable, or a Unicode ignorable that the white-space
    // meta list does not name.
    static bool16 IsIgnoreWhitespaceChar(UTF32TextChar c, const PMString& ignoreChars);
    // The comparison itself, over story text from `start` to `end` or over a string.
    static bool16 _ContentMatches(ILanguage* language, const ITextModel* story, int32 start, int32 end,
                                  const PMString& content, int16 ignoreWhiteSpace, const PMString& ignoreChars);
    static bool16 _ContentMatches(ILanguage* language, const WideString& document, const PMString& content,
                                  int16 ignoreWhiteSpace, const PMString& ignoreChars);
    // Zero width space, object replacement, and two characters of the host's own.
    static const textchar fIgnoreWhitespaceChars[];

    // Layers of a text range: judged by the last parcel the range touches, the first when
    // no last one is reported, the story's last parcel when the range is not composed.
    bool16 IsOnLockedLayer(ITextModel* story, int32 start, int32 length);
    bool16 IsOnVisibleLayer(ITextModel* story, int32 start, int32 length);
    bool16 IsOnUnlockedVisibleLayer(ITextModel* story, int32 start, int32 length);
    bool16 GetLayerInfo(ITextModel* story, int32 start, int32 length, bool16 (*test)(ISpreadLayer*));
    K2Vector<TBTagProcessorLayerInfo> GetLayerInfo(ITextModel* story, int32 start, int32 length);
    PMString GetLayerName(ITextModel* story, int32 start, int32 length);
    // Layers of a page item.
    bool16 IsOnLockedLayer(const UIDRef& item);
    bool16 IsOnUnlockedVisibleLayer(const UIDRef& item);
    PMString GetLayerName(const UIDRef& item);
    TBTagProcessorLayerInfo GetLayerInfo(const UIDRef& item);
    static bool16 AnyLockedFunc(ISpreadLayer* layer);
    static bool16 AnyVisibleFunc(ISpreadLayer* layer);
    static bool16 AnyVisibleAndUnlockedFunc(ISpreadLayer* layer);
    static bool16 AnyCurrentAndUnlockedFunc(ISpreadLayer* layer, const UIDRef& documentLayer);
    // The active document layer, looked up once found; the null reference without one.
    UIDRef GetCurrentLayer();
    // Whether every frame showing the range (the story's last when none does) lies on the
    // document layer `layer`; an inline frame is where its anchor is.
    static bool16 IsShownOnlyOnLayer(ITextModel* story, int32 start, int32 length, UID layer);
    static bool16 IsItemOnLayer(const UIDRef& item, UID layer);
    // The item itself or its nearest ancestor anchored in text or a spread layer (one
    // reference); null.
    static IHierarchy* WalkUpToOwnedItemOrLayer(IHierarchy* item);

    // Placed-count changes through undoable commands; true when processed without error. A
    // failure leaves the global error code at success for the enclosing sequence.
    static bool16 IncrementPlacedCountViaCommand(IDataBase* db, const PMString& dataSource, const PMString& key,
                                                 const PMString& fieldName, const PMString* command);
    static bool16 IncrementPlacedCountViaCommand(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                 ITBField* field, const PMString* command);
    static bool16 DecrementPlacedCountViaCommand(IDataBase* db, const PMString& dataSource, const PMString& key,
                                                 const PMString& fieldName, const PMString* command);
    static bool16 DecrementPlacedCountViaCommand(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                 ITBField* field, const PMString* command);

    // Asks the views of the marker's data source to redraw.
    void ScheduleProductUpdate(ITBTagBoundsAttrData* marker, int32 code);
    void ScheduleProductUpdate(ITBPageItemData* data, int32 code);

    // The range's text with typographic quotes made straight; the caller deletes it.
    static WideString* GetTextContent(ITextModel* story, int32 start, int32 length);
    // False while the story is locked; every processor that writes text asks first.
    static bool16 ShouldUpdateTextModel(ITextModel* story);
    // Both markers in error exactly when the field's document state is "differs".
    void SetErrorState(ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData* endMarker, ITBField* field);
    void PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content);
    // The document content of a field, for processors that write it back into the data.
    int32 _GetContentForField(ITextModel* story, ITBField* field, int32 start, int32 length, PMString& content);

    // One log entry per event: "field", "key", "datasource", "message".
    void LogTag(ITBTagBoundsAttrData* marker, const char* message);
    void LogTag(ITBTagBoundsAttrData* marker, const PMString& message);
    void LogTag(ITBTagBoundsAttrData* marker, int32 line);
    void LogTag(ITBPageItemData* data, const char* message);
    void LogTag(ITBPageItemData* data, const PMString& message);

    // For processors that meet an edit of a key field they will not write back: warns at
    // most once per processor, and never after the user chose not to see it again.
    void WarnAboutKeyUpdates();

protected:
    ITBLogFile* GetLogFile() const { return fLogFile; }
    // `text` without any of `characters`.
    static PMString WithoutCharacters(const PMString& text, const PMString& characters);

private:
    void LogEntry(const PMString& field, const PMString& key, const PMString& dataSource, const PMString& message);

    bool16 fKeyUpdateWarningShown = kFalse;
    PMString fErrorMessage;  // translated, not to be translated again
    bool16 fHasError = kFalse;
    ITBLogFile* fLogFile = nullptr;  // the runner's; neither owned nor counted
    UIDRef fCurrentLayer;
};
