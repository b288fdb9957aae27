#pragma once
// The definition of one field (one column) of a data source: its name, its type, whether it
// is part of the record key, and every per-field setting that decides how the field's
// content is cleansed, formatted, imported, placed and updated. Shared by the project's
// definition list and every field that points at it.
//
// A reference-counted value object, not a host object. Change tracking: a setter stores a
// value and marks the definition dirty only when the value differs; each marking adds 1 to a
// revision counter that is never reset. The option objects track their own changes; the
// definition's dirty state and revision number include theirs.

#include "ITBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <string>

class IPMStream;
class ITBTextOptions;
class ITBXMLClassMapper;
class TBDatabaseOptions;
class TBNumericOptions;
class TBPictureOptions;
class TBTextOptions;

// The barcode a barcode field draws.
enum eBarcodeType : int32 {
    kBarcodeNone = 0,
    kBarcodeEAN13 = 1,
    kBarcodeEAN8 = 2,
    kBarcodeEAN5 = 3,
    kBarcodeCode128 = 4,
    kBarcodeI2of5 = 5,
    kBarcodeUPCA = 6,
    kBarcodeDataMatrix = 7,
    kBarcodeCode39 = 8,
    kBarcodeEAN14 = 9,
    kBarcodeGS1128 = 10,
};

// How a tabular field's table goes into a document: a settings structure held by value.
// Every setter that changes a member raises fChanged, which the definition counts as an
// unsaved change; it has no revision of its own.
struct TBTabularFieldOptions {
    enum eInsertion : int32 { kInsertTable = 0, kInsertRulePerTable = 1, kInsertRulePerRow = 2 };

    const PMString& GetFormattingRule() const { return fFormattingRule; }
    void SetFormattingRule(const PMString& rule) { Store(fFormattingRule, rule); }
    int32 GetInsertion() const { return fInsertion; }
    void SetInsertion(int32 insertion)
    {
        if (insertion == fInsertion) return;
        fChanged = kTrue;
        fInsertion = insertion;
    }
    const PMString& GetDependencies() const { return fDependencies; }
    void SetDependencies(const PMString& dependencies) { Store(fDependencies, dependencies); }
    const PMString& GetGroupPath() const { return fGroupPath; }
    void SetGroupPath(const PMString& path) { Store(fGroupPath, path); }

    bool16 fChanged = kFalse;
    PMString fFormattingRule;
    int32 fInsertion = kInsertTable;
    PMString fDependencies;
    PMString fGroupPath;

private:
    void Store(PMString& member, const PMString& value)
    {
        if (value == member) return;
        fChanged = kTrue;
        member = value;
    }
};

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
    // How the content is computed before cleansing.
    enum ePreprocessMethod : int32 {
        kPreprocessNone = 0,
        kPreprocessLua = 1,
        kPreprocessMustache = 2,
        kPreprocessJMESPath = 3,
        kPreprocessXPath = 4,
    };
    // Results of GetDisplayType.
    enum eDisplayType : int32 { kDisplayText = 0, kDisplayImage = 1, kDisplayTabular = 2 };
    // Where a tabular field's table comes from.
    static constexpr int16 kTabularSourceContent = 0;      // the field's own content
    static constexpr int16 kTabularSourceDataSource = 1;   // another data source, matched by field
    static constexpr int16 kTabularSourceLua = 2;          // a Lua script
    // How a content-sourced table is written.
    static constexpr int16 kTabularFormatDelimited = 0;
    static constexpr int16 kTabularFormatXML = 1;
    static constexpr int16 kTabularFormatHTML = 2;
    // Kinds of custom field: commands, a Lua script (the only kind with advanced
    // dependencies), and a third kind evaluated elsewhere.
    static constexpr int16 kCustomFieldCommands = 0;
    static constexpr int16 kCustomFieldAdvanced = 1;
    static constexpr int16 kCustomFieldType2 = 2;
    // The update type that a true "customfieldautoupdate" stands for.
    static constexpr int16 kCustomFieldAutoUpdate = 1;
    // The update type of a custom field built when content is created (a record placed in a
    // document), not with the others.
    static constexpr int16 kCustomFieldUpdateOnContentCreation = 3;

    virtual bool16 IsKeyField() const = 0;
    virtual void SetKeyField(bool16 key) = 0;
    // A formatting-rule field, or a tabular field placed through rules.
    virtual bool16 IsFormattingRuleMarkerType() const = 0;
    virtual void SetIsCustomField(bool16 custom) = 0;
    virtual bool16 IsCustomField() const = 0;
    virtual bool16 HasCustomFieldContent() const = 0;
    virtual bool16 IsCustomFieldOfType2() const = 0;
    virtual void SetIsCreated(bool16 created) = 0;
    virtual bool16 IsCreated() const = 0;
    // A custom field or a preprocessed one.
    virtual bool16 HasComputedContent() const = 0;
    virtual void SetType(eFieldType type) = 0;
    virtual eFieldType GetType() const = 0;
    virtual bool16 IsNumericOrDateTime() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetName() const = 0;
    // The name in UTF-8, for the scripting side.
    virtual const std::string& GetNameSTD() const = 0;
    virtual void SetStripWhiteSpace(bool16 strip) = 0;
    virtual bool16 GetStripWhiteSpace() const = 0;
    // Not a tracked change: the list renumbers its definitions freely.
    virtual void SetLogicalPosition(int16 position) = 0;
    virtual int16 GetLogicalPosition() const = 0;

    // The option objects are members; getters hand out read-only views of them, setters
    // copy through the option's own setters so that only real differences count.
    virtual const TBNumericOptions& GetNumericOptions() const = 0;
    virtual void SetNumericOptions(const TBNumericOptions& options) = 0;
    virtual const ITBTextOptions& GetTextOptions() const = 0;
    // The same text options as GetTextOptions, modifiable; the definition keeps them.
    virtual ITBTextOptions* GetTextOptionsPtr() = 0;
    virtual void SetTextOptions(const ITBTextOptions* options) = 0;
    virtual void SetTextOptions(const TBTextOptions& options) = 0;
    virtual const TBPictureOptions& GetPictureOptions() const = 0;
    virtual void SetPictureOptions(const TBPictureOptions& options) = 0;
    virtual const TBDatabaseOptions& GetDatabaseOptions() const = 0;
    virtual void SetDatabaseOptions(const TBDatabaseOptions& options) = 0;
    virtual bool16 HasPictureSettings() const = 0;
    virtual bool16 HasImageURL() const = 0;
    virtual const TBTabularFieldOptions& GetTabularFieldOptions() const = 0;
    virtual void SetTabularFieldOptions(const TBTabularFieldOptions& options) = 0;

    // Copies every setting of `source` through this definition's setters.
    virtual void Clone(const ITBFieldDefinition* source) = 0;
    // True when `other` has the same settings (see the class for what is left out).
    virtual bool16 Compare(const ITBFieldDefinition* other) const = 0;
    // The short stream form, and the "field" element the mapper stands on.
    virtual void ReadWrite(IPMStream* stream) = 0;
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // "Field " and the number.
    virtual void GenerateDefaultName(int32 number) = 0;

    virtual void SetHyperlinkLegend(const PMString& legend) = 0;
    virtual const PMString& GetHyperlinkLegend() const = 0;
    virtual void SetHyperlinkDestination(const PMString& destination) = 0;
    virtual const PMString& GetHyperlinkDestination() const = 0;
    virtual void SetImportedTextPath(const PMString& path) = 0;
    virtual const PMString& GetImportedTextPath() const = 0;
    virtual void SetImportedTextExtensions(const PMString& extensions) = 0;
    virtual const PMString& GetImportedTextExtensions() const = 0;
    // The extensions parsed: the bare name first, then each item with and without a dot.
    virtual K2Vector<PMString> GetImportedTextExtensionList() const = 0;
    virtual const PMString& GetImportDecimalSeparator() const = 0;
    virtual const PMString& GetImportThousandsSeparator() const = 0;
    virtual void SetImportDecimalSeparator(const PMString& separator) = 0;
    virtual void SetImportThousandsSeparator(const PMString& separator) = 0;
    virtual bool16 GetFillDownOnSynchronize() const = 0;
    virtual void SetFillDownOnSynchronize(bool16 fillDown) = 0;
    virtual bool16 GetUsesPageLevelFormattingRules() const = 0;
    virtual void SetUsesPageLevelFormattingRules(bool16 uses) = 0;
    virtual bool16 GetImportTextFromField() const = 0;
    virtual void SetImportTextFromField(bool16 import) = 0;
    virtual bool16 GetExcludeFromDocumentUpdate() const = 0;
    virtual void SetExcludeFromDocumentUpdate(bool16 exclude) = 0;
    virtual bool16 GetExcludeFromDataSourceUpdate() const = 0;
    virtual void SetExcludeFromDataSourceUpdate(bool16 exclude) = 0;
    virtual bool16 GetExcludeFromSynchronize() const = 0;
    virtual void SetExcludeFromSynchronize(bool16 exclude) = 0;
    virtual bool16 GetExcludeFromStatusFlagging() const = 0;
    virtual void SetExcludeFromStatusFlagging(bool16 exclude) = 0;
    virtual void SetCustomFieldContent(const PMString& content) = 0;
    virtual const PMString& GetCustomFieldContent() const = 0;
    virtual void SetFieldGroupName(const PMString& name) = 0;
    virtual const PMString& GetFieldGroupName() const = 0;
    virtual void SetFieldGroupMatch(const PMString& match) = 0;
    virtual const PMString& GetFieldGroupMatch() const = 0;
    virtual void SetDocumentLanguage(const PMString& language) = 0;
    virtual const PMString& GetDocumentLanguage() const = 0;
    // Not excluded, and not a custom field with content of its own.
    virtual bool16 CanUpdateDataSource() const = 0;
    virtual void SetMissingImageContentIsError(bool16 isError) = 0;
    virtual bool16 GetMissingImageContentIsError() const = 0;

    // Dirty when the definition's own members or any option object changed.
    virtual bool16 GetDirty() const = 0;
    // False also cleans the option objects.
    virtual void SetDirty(bool16 dirty) = 0;
    // The definition's own revision plus those of its option objects.
    virtual int32 GetRevisionNumber() const = 0;
    // The definition's own revision alone.
    virtual int32 GetRawRevisionNumber() const = 0;

    virtual void SetCheckForOvermatter(bool16 check) = 0;
    virtual bool16 GetCheckForOvermatter() const = 0;
    virtual void SetCustomFieldUpdateType(int16 type) = 0;
    virtual int16 GetCustomFieldUpdateType() const = 0;
    // Whether building the content needs field commands; through the pointer (may be nil,
    // left alone when the answer is false) whether some command cannot run at start-up.
    virtual bool16 UsesCustomFieldFunctions(bool16* cannotRunAtStartup) const = 0;
    virtual void SetIsRecordTimestamp(bool16 isTimestamp) = 0;
    virtual bool16 IsRecordTimestamp() const = 0;
    virtual void SetDateTimeInputFormat(const PMString& format) = 0;
    virtual const PMString& GetDateTimeInputFormat() const = 0;
    virtual void SetDateTimeOutputFormat(const PMString& format) = 0;
    virtual const PMString& GetDateTimeOutputFormat() const = 0;
    virtual void SetExcludeFromSyncWithDocument(bool16 exclude) = 0;
    virtual bool16 GetExcludeFromSyncWithDocument() const = 0;
    virtual void SetRuleName(const PMString& name) = 0;
    virtual const PMString& GetRuleName() const = 0;
    virtual void SetRuleDependencies(const PMString& dependencies) = 0;
    virtual const PMString& GetRuleDependencies() const = 0;
    virtual void SetRuleMultiples(bool16 multiples) = 0;
    virtual bool16 GetRuleMultiples() const = 0;
    virtual void SetDrawCommands(const PMString& commands) = 0;
    virtual const PMString& GetDrawCommands() const = 0;
    virtual void SetTabularSourceType(int16 type) = 0;
    virtual int16 GetTabularSourceType() const = 0;
    virtual void SetTabularSourceFormat(int16 format) = 0;
    virtual int16 GetTabularSourceFormat() const = 0;
    virtual void SetTabularXSL(const PMString& xsl) = 0;
    virtual const PMString& GetTabularXSL() const = 0;
    virtual void SetTabularRow(const PMString& separator) = 0;
    virtual const PMString& GetTabularRow() const = 0;
    virtual void SetTabularColumn(const PMString& separator) = 0;
    virtual const PMString& GetTabularColumn() const = 0;
    virtual void SetTabularDataSource(const PMString& name) = 0;
    virtual const PMString& GetTabularDataSource() const = 0;
    virtual void SetTabularMatchField(const PMString& name) = 0;
    virtual const PMString& GetTabularMatchField() const = 0;
    virtual void SetTabularWithField(const PMString& name) = 0;
    virtual const PMString& GetTabularWithField() const = 0;
    virtual void SetTabularFields(const K2Vector<PMString>& fields) = 0;
    virtual const K2Vector<PMString>& GetTabularFields() const = 0;
    virtual void SetTabularLua(const PMString& script) = 0;
    virtual const PMString& GetTabularLua() const = 0;
    virtual void SetTabularRecordID(int32 type) = 0;
    virtual int32 GetTabularRecordID() const = 0;
    virtual void SetTabularFieldID(int32 type) = 0;
    virtual int32 GetTabularFieldID() const = 0;
    virtual void SetCustomFieldType(int16 type) = 0;
    virtual int16 GetCustomFieldType() const = 0;
    virtual void SetNotes(const PMString& notes) = 0;
    virtual const PMString& GetNotes() const = 0;
    virtual void SetAdvancedCustomFieldDependencies(const PMString& dependencies) = 0;
    virtual const PMString& GetAdvancedCustomFieldDependencies() const = 0;
    // An eDisplayType: tabular, image or text.
    virtual int32 GetDisplayType() const = 0;
    virtual void SetBarcodeType(eBarcodeType type) = 0;
    virtual eBarcodeType GetBarcodeType() const = 0;
    virtual void SetPreprocessMethod(ePreprocessMethod method) = 0;
    virtual ePreprocessMethod GetPreprocessMethod() const = 0;
    virtual void SetPreprocess(const PMString& text) = 0;
    virtual const PMString& GetPreprocess() const = 0;
    virtual void SetPreprocessFlags(int32 flags) = 0;
    virtual int32 GetPreprocessFlags() const = 0;
    virtual void SetBarcodeSwatchName(const PMString& name) = 0;
    virtual const PMString& GetBarcodeSwatchName() const = 0;
    // Refreshes the UTF-8 copy of the name (empty when it cannot be converted).
    virtual void SetNameSTD() = 0;
};
