/*
 * Holds the state that the dialog's panels share while a field is edited. Nearly all of it sits in
 * one scratch field definition, to which the setters and getters forward, so what one panel stores
 * the next one reads at once. The project, record, field and definition list are plain pointers
 * kept beside it, and the overmatter check is a plain number. The constructor makes the scratch
 * and the destructor lets it go, so references handed out by the getters must not be used after
 * this object.
 */
#pragma once
// The field options dialog's shared data (see ITBUIFieldFormatDlgData). Without the model's
// class factory there is no scratch definition: GetFieldDefinition answers null and the
// dialog service opens nothing.

#include "ITBUIFieldFormatDlgData.h"
#include "objectmodel/CPMUnknown.h"

// The forwarding members use fScratch without testing it, so a caller must first find
// GetFieldDefinition non-null. After construction the pointer stays the same until the destructor,
// since nothing else here assigns it.
class TBUIFieldFormatDlgData : public CPMUnknown<ITBUIFieldFormatDlgData> {
public:
    explicit TBUIFieldFormatDlgData(IPMUnknown* boss);
    ~TBUIFieldFormatDlgData() override;
    // Copying is ruled out because a copy would share fScratch without a reference of its own, and
    // two destructors would then release the single reference the constructor took.
    TBUIFieldFormatDlgData(const TBUIFieldFormatDlgData&) = delete;
    TBUIFieldFormatDlgData& operator=(const TBUIFieldFormatDlgData&) = delete;

    // The project, record and field are stored as plain pointers with no reference taken, so
    // whoever sets them must keep them alive while the dialog uses them. Null is stored like any
    // other value.
    void SetProject(IPMUnknown* project) override { fProject = project; }
    IPMUnknown* GetProject() const override { return fProject; }
    void SetRecord(ITBRecord* record) override { fRecord = record; }
    ITBRecord* GetRecord() const override { return fRecord; }
    void SetField(ITBField* field) override { fField = field; }
    ITBField* GetField() const override { return fField; }

    // From here on the values go straight to the scratch definition and no copy is kept in this
    // class, so GetFieldDefinition shows the same state as the getters.
    void SetNumericOptions(const TBNumericOptions& options) override { fScratch->SetNumericOptions(options); }
    // The answer is a reference, not a snapshot, so it should be read again after
    // SetNumericOptions, as InitializeNumberFormats does.
    const TBNumericOptions& GetNumericOptions() const override { return fScratch->GetNumericOptions(); }
    void SetTextOptions(const TBTextOptions& options) override { fScratch->SetTextOptions(options); }
    // Takes the options by interface pointer where the overload above takes the concrete type; the
    // pointer goes on to the definition untested.
    void SetTextOptions(const ITBTextOptions* options) override { fScratch->SetTextOptions(options); }
    const ITBTextOptions& GetTextOptions() const override { return fScratch->GetTextOptions(); }
    // Gives write access to the options in place: ApplyPanelFields sets the text options one by
    // one through this pointer, without a call to SetTextOptions.
    ITBTextOptions* GetTextOptionsPtr() override { return fScratch->GetTextOptionsPtr(); }
    void SetPictureOptions(const TBPictureOptions& options) override { fScratch->SetPictureOptions(options); }
    const TBPictureOptions& GetPictureOptions() const override { return fScratch->GetPictureOptions(); }
    void SetDatabaseOptions(const TBDatabaseOptions& options) override { fScratch->SetDatabaseOptions(options); }
    const TBDatabaseOptions& GetDatabaseOptions() const override { return fScratch->GetDatabaseOptions(); }
    void SetName(const PMString& name) override { fScratch->SetName(name); }
    const PMString& GetName() const override { return fScratch->GetName(); }
    void SetStripWhiteSpace(int16 strip) override { fScratch->SetStripWhiteSpace(strip); }
    int16 GetStripWhiteSpace() const override { return fScratch->GetStripWhiteSpace(); }
    ITBFieldDefinition::eFieldType GetType() const override { return fScratch->GetType(); }
    void SetType(ITBFieldDefinition::eFieldType type) override { fScratch->SetType(type); }
    void SetHyperlinkLegend(const PMString& legend) override { fScratch->SetHyperlinkLegend(legend); }
    const PMString& GetHyperlinkLegend() const override { return fScratch->GetHyperlinkLegend(); }
    void SetHyperlinkDestination(const PMString& destination) override
    {
        fScratch->SetHyperlinkDestination(destination);
    }
    const PMString& GetHyperlinkDestination() const override { return fScratch->GetHyperlinkDestination(); }
    void SetImportedTextPath(const PMString& path) override { fScratch->SetImportedTextPath(path); }
    const PMString& GetImportedTextPath() const override { return fScratch->GetImportedTextPath(); }
    void SetImportedTextExtensions(const PMString& extensions) override
    {
        fScratch->SetImportedTextExtensions(extensions);
    }
    const PMString& GetImportedTextExtensions() const override { return fScratch->GetImportedTextExtensions(); }
    void SetImportDecimalSeparator(const PMString& separator) override
    {
        fScratch->SetImportDecimalSeparator(separator);
    }
    const PMString& GetImportDecimalSeparator() const override { return fScratch->GetImportDecimalSeparator(); }
    void SetImportThousandsSeparator(const PMString& separator) override
    {
        fScratch->SetImportThousandsSeparator(separator);
    }
    const PMString& GetImportThousandsSeparator() const override { return fScratch->GetImportThousandsSeparator(); }
    int16 GetFillDownOnSynchronize() const override { return fScratch->GetFillDownOnSynchronize(); }
    void SetFillDownOnSynchronize(int16 fillDown) override { fScratch->SetFillDownOnSynchronize(fillDown); }
    // The list lies beside the scratch definition as a borrowed pointer, null until it is set.
    ITBFieldDefinitionList* GetFieldDefinitionList() const override { return fDefinitions; }
    void SetFieldDefinitionList(ITBFieldDefinitionList* definitions) override { fDefinitions = definitions; }
    int16 GetUsesPageLevelFormattingRules() const override { return fScratch->GetUsesPageLevelFormattingRules(); }
    void SetUsesPageLevelFormattingRules(int16 uses) override { fScratch->SetUsesPageLevelFormattingRules(uses); }
    int16 GetImportTextFromField() const override { return fScratch->GetImportTextFromField(); }
    void SetImportTextFromField(int16 import) override { fScratch->SetImportTextFromField(import); }
    // Five exclusion flags start here, each with its own pair in the definition.
    // ExcludedSynchronize goes to ExcludeFromSynchronize and ExcludeSyncWithDoc to
    // ExcludeFromSyncWithDocument, two separate flags that must not be swapped.
    int16 GetExcludeDocUpdate() const override { return fScratch->GetExcludeFromDocumentUpdate(); }
    void SetExcludeDocUpdate(int16 exclude) override { fScratch->SetExcludeFromDocumentUpdate(exclude); }
    int16 GetExcludeStatusFlagging() const override { return fScratch->GetExcludeFromStatusFlagging(); }
    void SetExcludeStatusFlagging(int16 exclude) override { fScratch->SetExcludeFromStatusFlagging(exclude); }
    int16 GetExcludedSynchronize() const override { return fScratch->GetExcludeFromSynchronize(); }
    void SetExcludedSynchronize(int16 exclude) override { fScratch->SetExcludeFromSynchronize(exclude); }
    int16 GetExcludeDataSourceUpdate() const override { return fScratch->GetExcludeFromDataSourceUpdate(); }
    void SetExcludeDataSourceUpdate(int16 exclude) override { fScratch->SetExcludeFromDataSourceUpdate(exclude); }
    int16 GetExcludeSyncWithDoc() const override { return fScratch->GetExcludeFromSyncWithDocument(); }
    void SetExcludeSyncWithDoc(int16 exclude) override { fScratch->SetExcludeFromSyncWithDocument(exclude); }
    void SetIsCustomField(int16 custom) override { fScratch->SetIsCustomField(custom); }
    int16 GetIsCustomField() const override { return fScratch->IsCustomField(); }
    const PMString& GetCustomFieldContent() const override { return fScratch->GetCustomFieldContent(); }
    void SetCustomFieldContent(const PMString& content) override { fScratch->SetCustomFieldContent(content); }
    const PMString& GetFieldGroupName() const override { return fScratch->GetFieldGroupName(); }
    void SetFieldGroupName(const PMString& name) override { fScratch->SetFieldGroupName(name); }
    const PMString& GetFieldGroupMatch() const override { return fScratch->GetFieldGroupMatch(); }
    void SetFieldGroupMatch(const PMString& match) override { fScratch->SetFieldGroupMatch(match); }
    const PMString& GetDocumentLanguage() const override { return fScratch->GetDocumentLanguage(); }
    void SetDocumentLanguage(const PMString& language) override { fScratch->SetDocumentLanguage(language); }
    int16 GetMissingImageContentIsError() const override { return fScratch->GetMissingImageContentIsError(); }
    void SetMissingImageContentIsError(int16 isError) override { fScratch->SetMissingImageContentIsError(isError); }
    void SetCustomFieldUpdateType(int16 type) override { fScratch->SetCustomFieldUpdateType(type); }
    int16 GetCustomFieldUpdateType() const override { return fScratch->GetCustomFieldUpdateType(); }
    void SetIsRecordTimestamp(int16 isTimestamp) override { fScratch->SetIsRecordTimestamp(isTimestamp); }
    int16 GetIsRecordTimestamp() const override { return fScratch->IsRecordTimestamp(); }
    void SetDateTimeInputFormat(const PMString& format) override { fScratch->SetDateTimeInputFormat(format); }
    const PMString& GetDateTimeInputFormat() const override { return fScratch->GetDateTimeInputFormat(); }
    void SetDateTimeOutputFormat(const PMString& format) override { fScratch->SetDateTimeOutputFormat(format); }
    const PMString& GetDateTimeOutputFormat() const override { return fScratch->GetDateTimeOutputFormat(); }
    void SetRuleName(const PMString& name) override { fScratch->SetRuleName(name); }
    const PMString& GetRuleName() const override { return fScratch->GetRuleName(); }
    void SetRuleDependencies(const PMString& dependencies) override { fScratch->SetRuleDependencies(dependencies); }
    const PMString& GetRuleDependencies() const override { return fScratch->GetRuleDependencies(); }
    // Kept in this object and not in the scratch definition, so code that is handed only the
    // definition does not see it.
    void SetCheckForOvermatter(int16 check) override { fCheckForOvermatter = check; }
    int16 GetCheckForOvermatter() const override { return fCheckForOvermatter; }
    void SetRuleMultiples(int16 multiples) override { fScratch->SetRuleMultiples(multiples); }
    int16 GetRuleMultiples() const override { return fScratch->GetRuleMultiples(); }
    // Although const, it hands out the scratch for writing; the field type panel needs that for
    // the barcode and tabular settings, which have no members here. No reference is added, so a
    // caller that keeps the pointer longer than this object must take its own.
    ITBFieldDefinition* GetFieldDefinition() const override { return fScratch; }

private:
    IPMUnknown* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    // The one pointer here that is owned, through the constructor's AddRef and the destructor's
    // Release.
    ITBFieldDefinition* fScratch = nullptr;
    ITBFieldDefinitionList* fDefinitions = nullptr;
    int16 fCheckForOvermatter = 0;
};
