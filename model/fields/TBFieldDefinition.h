/*
 * Holds a field's settings as members behind getters and setters and records every change that
 * passes through Store, StoreFlag or StoreFixed. These ignore a value equal to the present one;
 * otherwise they assign it and call SetDirty(kTrue), which sets fDirty and raises fRevisionNumber.
 * The option objects keep their own change state, which GetDirty and GetRevisionNumber add to that
 * of the field. Settings are kept independently of the field type, and the derived queries decide
 * which of them matter at the moment.
 */
#pragma once
// The definition of one field of a data source (see ITBFieldDefinition), holding its text,
// numeric, picture, database and tabular options by value. Its two stored forms, the "field"
// element and the short stream form, are in TBFieldDefinitionStorage.cpp.

#include "ITBFieldDefinition.h"
#include "TBDatabaseOptions.h"
#include "TBNumericOptions.h"
#include "TBPictureOptions.h"
#include "TBTextOptions.h"
#include "TTBRefCountedObject.h"

// The getters that return references or pointers lead into this object, so they must not outlive
// it, and a later setter call changes the value behind them.
class TBFieldDefinition : public TTBRefCountedObject<ITBFieldDefinition> {
public:
    // No type, no name, white space stripped, the system's separators for imported
    // numbers; clean, with a raw revision of 2 (the two separators counted as changes).
    TBFieldDefinition();

    bool16 IsKeyField() const override { return fKeyField; }
    void SetKeyField(bool16 key) override { StoreFlag(fKeyField, key); }
    // Depends on the tabular insertion as well as the type, so ask again after changing either.
    bool16 IsFormattingRuleMarkerType() const override;
    void SetIsCustomField(bool16 custom) override { StoreFlag(fIsCustomField, custom); }
    bool16 IsCustomField() const override { return fIsCustomField; }
    // Stricter than IsCustomField: the flag must be set and the content text must not be empty.
    bool16 HasCustomFieldContent() const override;
    bool16 IsCustomFieldOfType2() const override;
    void SetIsCreated(bool16 created) override { StoreFlag(fIsCreated, created); }
    bool16 IsCreated() const override { return fIsCreated; }
    bool16 HasComputedContent() const override;
    // Changing the type clears nothing. A hyperlink legend stays stored when the field becomes a
    // text field and counts again if the type is changed back.
    void SetType(eFieldType type) override { Store(fType, type); }
    eFieldType GetType() const override { return fType; }
    bool16 IsNumericOrDateTime() const override;
    void SetName(const PMString& name) override;
    const PMString& GetName() const override { return fName; }
    // UTF-8 copy of the name. Empty for an empty name, but also for one whose conversion failed,
    // so an empty result does not prove that the field has no name.
    const std::string& GetNameSTD() const override { return fNameSTD; }
    void SetStripWhiteSpace(bool16 strip) override { StoreFlag(fStripWhiteSpace, strip); }
    bool16 GetStripWhiteSpace() const override { return fStripWhiteSpace; }
    // Assigns directly, so moving a field changes neither the dirty flag nor the revision,
    // although Compare does look at the position.
    void SetLogicalPosition(int16 position) override { fLogicalPosition = position; }
    int16 GetLogicalPosition() const override { return fLogicalPosition; }

    const TBNumericOptions& GetNumericOptions() const override { return fNumericOptions; }
    void SetNumericOptions(const TBNumericOptions& options) override;
    const ITBTextOptions& GetTextOptions() const override { return fTextOptions; }
    // Edits through this pointer bypass the setters of this class; they are noticed because
    // GetDirty and GetRevisionNumber also ask fTextOptions.
    ITBTextOptions* GetTextOptionsPtr() override { return &fTextOptions; }
    // Null is ignored and keeps the present options.
    void SetTextOptions(const ITBTextOptions* options) override;
    void SetTextOptions(const TBTextOptions& options) override;
    const TBPictureOptions& GetPictureOptions() const override { return fPictureOptions; }
    void SetPictureOptions(const TBPictureOptions& options) override { fPictureOptions = options; }
    const TBDatabaseOptions& GetDatabaseOptions() const override { return fDatabaseOptions; }
    // The assignment runs through the option object's setters, so the change is tracked there and
    // fRevisionNumber stays the same.
    void SetDatabaseOptions(const TBDatabaseOptions& options) override { fDatabaseOptions = options; }
    // The answer depends on the location type: for a live URL it is true even with no path.
    bool16 HasPictureSettings() const override;
    bool16 HasImageURL() const override;
    const TBTabularFieldOptions& GetTabularFieldOptions() const override { return fTabularFieldOptions; }
    // Copies the four settings one by one through the setters of the options and not the fChanged
    // flag of the source.
    void SetTabularFieldOptions(const TBTabularFieldOptions& options) override;

    // Copies settings only; the reference count, dirty flag and revision of the source stay with
    // the source.
    void Clone(const ITBFieldDefinition* source) override;
    // Compares settings that matter for the field's type and ignores change state, so a dirty
    // field can equal a clean one. Null is never equal.
    bool16 Compare(const ITBFieldDefinition* other) const override;
    void ReadWrite(IPMStream* stream) override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void GenerateDefaultName(int32 number) override;

    void SetHyperlinkLegend(const PMString& legend) override { StoreFixed(fHyperlinkLegend, legend); }
    const PMString& GetHyperlinkLegend() const override { return fHyperlinkLegend; }
    void SetHyperlinkDestination(const PMString& destination) override
    {
        StoreFixed(fHyperlinkDestination, destination);
    }
    const PMString& GetHyperlinkDestination() const override { return fHyperlinkDestination; }
    void SetImportedTextPath(const PMString& path) override { Store(fImportedTextPath, path); }
    const PMString& GetImportedTextPath() const override { return fImportedTextPath; }
    void SetImportedTextExtensions(const PMString& extensions) override { Store(fImportedTextExtensions, extensions); }
    const PMString& GetImportedTextExtensions() const override { return fImportedTextExtensions; }
    // Parses the stored extension text at each call and returns a new list; keep the result when
    // looping over it.
    K2Vector<PMString> GetImportedTextExtensionList() const override;
    const PMString& GetImportDecimalSeparator() const override { return fImportDecimalSeparator; }
    const PMString& GetImportThousandsSeparator() const override { return fImportThousandsSeparator; }
    // Each definition has its own separators. The constructor takes them from the session, and a
    // later change of the session setting does not reach a definition that already exists.
    void SetImportDecimalSeparator(const PMString& separator) override { Store(fImportDecimalSeparator, separator); }
    void SetImportThousandsSeparator(const PMString& separator) override
    {
        Store(fImportThousandsSeparator, separator);
    }
    bool16 GetFillDownOnSynchronize() const override { return fFillDownOnSynchronize; }
    void SetFillDownOnSynchronize(bool16 fillDown) override { StoreFlag(fFillDownOnSynchronize, fillDown); }
    bool16 GetUsesPageLevelFormattingRules() const override { return fUsesPageLevelFormattingRules; }
    void SetUsesPageLevelFormattingRules(bool16 uses) override { StoreFlag(fUsesPageLevelFormattingRules, uses); }
    bool16 GetImportTextFromField() const override { return fImportTextFromField; }
    void SetImportTextFromField(bool16 import) override { StoreFlag(fImportTextFromField, import); }
    bool16 GetExcludeFromDocumentUpdate() const override { return fExcludeFromDocumentUpdate; }
    void SetExcludeFromDocumentUpdate(bool16 exclude) override { StoreFlag(fExcludeFromDocumentUpdate, exclude); }
    bool16 GetExcludeFromDataSourceUpdate() const override { return fExcludeFromDataSourceUpdate; }
    void SetExcludeFromDataSourceUpdate(bool16 exclude) override { StoreFlag(fExcludeFromDataSourceUpdate, exclude); }
    bool16 GetExcludeFromSynchronize() const override { return fExcludeFromSynchronize; }
    void SetExcludeFromSynchronize(bool16 exclude) override { StoreFlag(fExcludeFromSynchronize, exclude); }
    bool16 GetExcludeFromStatusFlagging() const override { return fExcludeFromStatusFlagging; }
    void SetExcludeFromStatusFlagging(bool16 exclude) override { StoreFlag(fExcludeFromStatusFlagging, exclude); }
    // Does not switch the field to a custom one; SetIsCustomField has to be called as well before
    // HasCustomFieldContent answers true.
    void SetCustomFieldContent(const PMString& content) override { Store(fCustomFieldContent, content); }
    const PMString& GetCustomFieldContent() const override { return fCustomFieldContent; }
    void SetFieldGroupName(const PMString& name) override { Store(fFieldGroupName, name); }
    const PMString& GetFieldGroupName() const override { return fFieldGroupName; }
    void SetFieldGroupMatch(const PMString& match) override { Store(fFieldGroupMatch, match); }
    const PMString& GetFieldGroupMatch() const override { return fFieldGroupMatch; }
    void SetDocumentLanguage(const PMString& language) override { Store(fDocumentLanguage, language); }
    const PMString& GetDocumentLanguage() const override { return fDocumentLanguage; }
    // False when the field is excluded from data source updates, or when it is a custom field with
    // content.
    bool16 CanUpdateDataSource() const override;
    void SetMissingImageContentIsError(bool16 isError) override { StoreFlag(fMissingImageContentIsError, isError); }
    bool16 GetMissingImageContentIsError() const override { return fMissingImageContentIsError; }

    // Also true when only one of the option objects was edited and fDirty itself is still kFalse.
    bool16 GetDirty() const override;
    // kFalse clears the option objects as well; kTrue marks just the field and raises its revision
    // at each call.
    void SetDirty(bool16 dirty) override;
    // Adds the revisions of the numeric, text, picture and database options to the field's own, so
    // compare it only with an earlier result of this method, not with the raw number.
    int32 GetRevisionNumber() const override;
    // Counts only changes made through this class; an edit inside an option object does not show
    // here.
    int32 GetRawRevisionNumber() const override { return fRevisionNumber; }

    void SetCheckForOvermatter(bool16 check) override { StoreFlag(fCheckForOvermatter, check); }
    bool16 GetCheckForOvermatter() const override { return fCheckForOvermatter; }
    void SetCustomFieldUpdateType(int16 type) override { Store(fCustomFieldUpdateType, type); }
    int16 GetCustomFieldUpdateType() const override { return fCustomFieldUpdateType; }
    // The argument may be null. Otherwise it is written only when the result is true, so
    // initialise it before the call.
    bool16 UsesCustomFieldFunctions(bool16* cannotRunAtStartup) const override;
    void SetIsRecordTimestamp(bool16 isTimestamp) override { StoreFlag(fIsRecordTimestamp, isTimestamp); }
    bool16 IsRecordTimestamp() const override { return fIsRecordTimestamp; }
    void SetDateTimeInputFormat(const PMString& format) override { Store(fDateTimeInputFormat, format); }
    const PMString& GetDateTimeInputFormat() const override { return fDateTimeInputFormat; }
    void SetDateTimeOutputFormat(const PMString& format) override { Store(fDateTimeOutputFormat, format); }
    const PMString& GetDateTimeOutputFormat() const override { return fDateTimeOutputFormat; }
    void SetExcludeFromSyncWithDocument(bool16 exclude) override { StoreFlag(fExcludeFromSyncWithDocument, exclude); }
    bool16 GetExcludeFromSyncWithDocument() const override { return fExcludeFromSyncWithDocument; }
    void SetRuleName(const PMString& name) override { Store(fRuleName, name); }
    const PMString& GetRuleName() const override { return fRuleName; }
    void SetRuleDependencies(const PMString& dependencies) override { Store(fRuleDependencies, dependencies); }
    const PMString& GetRuleDependencies() const override { return fRuleDependencies; }
    void SetRuleMultiples(bool16 multiples) override { StoreFlag(fRuleMultiples, multiples); }
    bool16 GetRuleMultiples() const override { return fRuleMultiples; }
    void SetDrawCommands(const PMString& commands) override { Store(fDrawCommands, commands); }
    const PMString& GetDrawCommands() const override { return fDrawCommands; }
    void SetTabularSourceType(int16 type) override { Store(fTabularSourceType, type); }
    int16 GetTabularSourceType() const override { return fTabularSourceType; }
    void SetTabularSourceFormat(int16 format) override { Store(fTabularSourceFormat, format); }
    int16 GetTabularSourceFormat() const override { return fTabularSourceFormat; }
    void SetTabularXSL(const PMString& xsl) override { Store(fTabularXSL, xsl); }
    const PMString& GetTabularXSL() const override { return fTabularXSL; }
    void SetTabularRow(const PMString& separator) override { Store(fTabularRow, separator); }
    const PMString& GetTabularRow() const override { return fTabularRow; }
    void SetTabularColumn(const PMString& separator) override { Store(fTabularColumn, separator); }
    const PMString& GetTabularColumn() const override { return fTabularColumn; }
    void SetTabularDataSource(const PMString& name) override { Store(fTabularDataSource, name); }
    const PMString& GetTabularDataSource() const override { return fTabularDataSource; }
    void SetTabularMatchField(const PMString& name) override { Store(fTabularMatchField, name); }
    const PMString& GetTabularMatchField() const override { return fTabularMatchField; }
    void SetTabularWithField(const PMString& name) override { Store(fTabularWithField, name); }
    const PMString& GetTabularWithField() const override { return fTabularWithField; }
    // Compared element by element, in order, before it is stored; an equal list is not a change.
    void SetTabularFields(const K2Vector<PMString>& fields) override;
    const K2Vector<PMString>& GetTabularFields() const override { return fTabularFields; }
    void SetTabularLua(const PMString& script) override { Store(fTabularLua, script); }
    const PMString& GetTabularLua() const override { return fTabularLua; }
    void SetTabularRecordID(int32 type) override { Store(fTabularRecordID, type); }
    int32 GetTabularRecordID() const override { return fTabularRecordID; }
    void SetTabularFieldID(int32 type) override { Store(fTabularFieldID, type); }
    int32 GetTabularFieldID() const override { return fTabularFieldID; }
    // Takes effect only together with the custom field flag: IsCustomFieldOfType2 is false while
    // that flag is off, whatever is stored here.
    void SetCustomFieldType(int16 type) override { Store(fCustomFieldType, type); }
    int16 GetCustomFieldType() const override { return fCustomFieldType; }
    void SetNotes(const PMString& notes) override { Store(fNotes, notes); }
    const PMString& GetNotes() const override { return fNotes; }
    void SetAdvancedCustomFieldDependencies(const PMString& dependencies) override
    {
        Store(fAdvancedCustomFieldDependencies, dependencies);
    }
    const PMString& GetAdvancedCustomFieldDependencies() const override { return fAdvancedCustomFieldDependencies; }
    // Worked out at each call from the type first and then the picture settings; nothing is
    // stored.
    int32 GetDisplayType() const override;
    void SetBarcodeType(eBarcodeType type) override { Store(fBarcodeType, type); }
    eBarcodeType GetBarcodeType() const override { return fBarcodeType; }
    // Any method other than kPreprocessNone makes HasComputedContent true, and with it
    // UsesCustomFieldFunctions, even if the field is not a custom one.
    void SetPreprocessMethod(ePreprocessMethod method) override { Store(fPreprocessMethod, method); }
    ePreprocessMethod GetPreprocessMethod() const override { return fPreprocessMethod; }
    void SetPreprocess(const PMString& text) override { Store(fPreprocess, text); }
    const PMString& GetPreprocess() const override { return fPreprocess; }
    void SetPreprocessFlags(int32 flags) override { Store(fPreprocessFlags, flags); }
    int32 GetPreprocessFlags() const override { return fPreprocessFlags; }
    void SetBarcodeSwatchName(const PMString& name) override { Store(fBarcodeSwatchName, name); }
    const PMString& GetBarcodeSwatchName() const override { return fBarcodeSwatchName; }
    // Rebuilds the UTF-8 copy from fName. It has to follow every direct assignment to fName;
    // SetName and GenerateDefaultName already do this.
    void SetNameSTD() override;

    // The thousands and decimal separators of the session's environment (the user's number
    // settings); "," and "." when the host gives none.
    static const PMString& GetSystemThousandsSeparator();
    // Valid until the same thread calls this method again; copy the string to keep it longer.
    static const PMString& GetSystemDecimalSeparator();

private:
    // Assigns and marks the field dirty only if the value differs, so setting what is already
    // there leaves the revision alone. Both arguments must have the same type: an int32 passed for
    // an int16 member does not compile instead of being cut short.
    template <class T>
    void Store(T& member, const T& value)
    {
        if (value == member) return;
        member = value;
        SetDirty(kTrue);
    }
    // For flags in place of Store, because any non-zero value means true: it is stored as kTrue,
    // and 2 over kTrue is no change.
    void StoreFlag(bool16& member, bool16 value);
    // A string the host must never translate (names and link texts are the user's own).
    void StoreFixed(PMString& member, const PMString& value);
    // Answers kFalse for empty text without asking the command table.
    bool16 TextHoldsFunctions(const PMString& text) const;
    // Called by UsesCustomFieldFunctions once it has found a use. It scans the texts afresh and
    // does not depend on which of them gave the hit.
    bool16 CheckStartupUnsafe() const;

    // The XML form, one group of keys each (TBFieldDefinitionStorage.cpp).
    void XMLTextOptions(ITBXMLClassMapper* mapper);
    void XMLPictureOptions(ITBXMLClassMapper* mapper);
    void XMLGeneralSettings(ITBXMLClassMapper* mapper);
    void XMLCustomFieldSettings(ITBXMLClassMapper* mapper);
    void XMLTypeSettings(ITBXMLClassMapper* mapper);
    void XMLTabularSettings(ITBXMLClassMapper* mapper);
    void XMLPreprocessSettings(ITBXMLClassMapper* mapper);

    eFieldType fType = kNoType;
    bool16 fKeyField = kFalse;
    // Alone enough to make the content count as computed, even while fCustomFieldContent is empty.
    bool16 fIsCustomField = kFalse;
    bool16 fIsCreated = kFalse;
    // Assign it only together with SetNameSTD, or fNameSTD keeps the previous name.
    PMString fName;
    int16 fLogicalPosition = 0;
    bool16 fStripWhiteSpace = kTrue;
    // Stored for every type but compared only when the type is numeric.
    TBNumericOptions fNumericOptions;
    TBTextOptions fTextOptions;
    TBPictureOptions fPictureOptions;
    TBDatabaseOptions fDatabaseOptions;
    // Unlike the other option objects it reports changes through fChanged, which SetDirty(kFalse)
    // resets directly.
    TBTabularFieldOptions fTabularFieldOptions;
    // This and the destination are compared and scanned for commands only while the type is
    // kHyperlink.
    PMString fHyperlinkLegend;
    PMString fHyperlinkDestination;
    // Scanned for embedded functions whatever the type, but compared only for imported text
    // fields.
    PMString fImportedTextPath;
    PMString fImportedTextExtensions;
    // Both separators start empty here and are filled in the constructor, which needs this to
    // count them as two changes.
    PMString fImportThousandsSeparator;
    PMString fImportDecimalSeparator;
    bool16 fFillDownOnSynchronize = kFalse;
    bool16 fUsesPageLevelFormattingRules = kFalse;
    bool16 fImportTextFromField = kFalse;
    bool16 fExcludeFromDocumentUpdate = kFalse;
    // Overrides the other conditions in CanUpdateDataSource.
    bool16 fExcludeFromDataSourceUpdate = kFalse;
    bool16 fExcludeFromSynchronize = kFalse;
    bool16 fExcludeFromSyncWithDocument = kFalse;
    // Kept when the custom field flag is switched off, and still checked then for commands that
    // cannot run at startup.
    PMString fCustomFieldContent;
    PMString fFieldGroupName;
    PMString fFieldGroupMatch;
    PMString fDocumentLanguage;
    bool16 fMissingImageContentIsError = kTrue;
    int16 fCustomFieldUpdateType = kCustomFieldAutoUpdate;
    int16 fCustomFieldType = kCustomFieldCommands;
    bool16 fIsRecordTimestamp = kFalse;
    PMString fDateTimeInputFormat;
    PMString fDateTimeOutputFormat;
    // Searched for embedded functions only while the type is kFormattingRule.
    PMString fRuleName;
    PMString fRuleDependencies;
    bool16 fRuleMultiples = kTrue;
    bool16 fExcludeFromStatusFlagging = kFalse;
    PMString fDrawCommands;
    int16 fTabularSourceType = kTabularSourceContent;
    int16 fTabularSourceFormat = kTabularFormatDelimited;
    PMString fTabularXSL;
    PMString fTabularRow;
    PMString fTabularColumn;
    PMString fTabularDataSource;
    PMString fTabularMatchField;
    PMString fTabularWithField;
    // The order is part of the value, so a reordered list marks the field dirty and makes Compare
    // answer false.
    K2Vector<PMString> fTabularFields;
    int32 fTabularRecordID = 3;
    int32 fTabularFieldID = 0;
    // Derived from fName and never set on its own; a name that cannot be converted leaves it
    // empty.
    std::string fNameSTD;
    PMString fTabularLua;
    bool16 fCheckForOvermatter = kTrue;
    PMString fNotes;
    PMString fAdvancedCustomFieldDependencies;
    eBarcodeType fBarcodeType = kBarcodeNone;
    PMString fBarcodeSwatchName;
    // The default keeps an ordinary field from counting as computed.
    ePreprocessMethod fPreprocessMethod = kPreprocessNone;
    PMString fPreprocess;
    int32 fPreprocessFlags = 0;
    // Covers only changes made through this class; ask GetDirty for the whole field.
    bool16 fDirty = kFalse;
    // Goes up by one with each SetDirty(kTrue) and is not reset when the field is marked clean.
    // Three changed settings after construction take it from 2 to 5.
    int32 fRevisionNumber = 0;
};
