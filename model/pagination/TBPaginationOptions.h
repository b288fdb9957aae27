#pragma once
// ITBPaginationOptions on the project boss (see there). Every option is one member of
// Values and one row of the option table in the .cpp, which the stream, the XML, Clone and
// Compare all read.

#include "ITBPaginationOptions.h"
#include "objectmodel/CPMUnknown.h"

class ITBXMLNode;

class TBPaginationOptions : public CPMUnknown<ITBPaginationOptions> {
public:
    // Enumerations are held as their int32 values.
    struct Values {
        int32 fAssetType{0};
        int32 fPaginationType{0};
        PMString fStyleFieldName;
        bool16 fUseItemGeometry{0};
        int32 fPaginationLogic{1};
        PMString fLibraryLocation;
        PMString fRuleSetName;
        PMString fSnippetFolderLocation;
        bool16 fAutoInsertPages{1};
        bool16 fUndoSupport{1};
        bool16 fContinueOnError{0};
        bool16 fOptimizedCopy{0};
        bool16 fUpdateFurnitureAfterPagination{0};
        bool16 fTemplateTruncateDocument{0};
        int32 fRelativeTo{1};
        PMString fPageNumberFieldName;
        PMString fXFieldName;
        PMString fYFieldName;
        PMString fWidthFieldName;
        PMString fHeightFieldName;
        ClassID fXMeasurementSystem{0x1201};
        ClassID fYMeasurementSystem{0x1201};
        ClassID fWidthMeasurementSystem{0x1201};
        ClassID fHeightMeasurementSystem{0x1201};
        bool16 fPaginateInPosition{0};
        PMString fPositionalMasterFieldName;
        int32 fFlowDirection{0};
        bool16 fGuideStyleIsGroups{0};
        bool16 fCollisionDetection{0};
        PMReal fCollisionOffset{0.0};
        bool16 fContinueAtNextPositionIfItemDoesntFit{0};
        bool16 fIgnorePageBounds{0};
        PMString fGuideStyleFieldName;
        PMString fGuideMasterFieldName;
        PMString fGuideBreakOnField;
        int32 fGuideBreakOnFieldBreakType{0};
        bool16 fGuideRestrictVerticalMergeToPageBounds{0};
        PMString fFlowBasedStyleFieldName;
        bool16 fRestrictVerticalMergeToPageBounds{0};
        bool16 fAutoApplyParaSpaceBefore{0};
        PMString fFlowBreakOnField;
        int32 fFlowBreakOnFieldBreakType{0};
        bool16 fProcessFurnitureDuringPagination{0};
        int32 fMaximumNumberOfPages{0};
        PMString fPSKeyFieldName;
        PMString fTemplateDocumentPath;
        PMString fTemplateDocumentGroupName;
        PMString fTemplateDocumentOutputPath;
        PMString fTemplateDocumentOutputFilename;
        PMString fTemplateDocumentPDFPreset;
        bool16 fTemplateDocumentCollateDocumentsInBook{0};
        bool16 fTemplateDocumentPrint{0};
        PMString fTemplateDocumentPrintPreset;
        bool16 fTemplateOutputPDF{1};
        bool16 fTemplateOutputDocument{1};
        PMString fMasterStyleFieldName;
        PMString fMasterGroupName;
        PMString fMasterPositionGroupMatch;
        int32 fMasterPaginationType{0};
        PMString fMasterPageNumberFieldName;
        PMString fMasterQuantityFieldName;
        PMString fMasterPositionIndexFieldName;
        PMString fMasterLayerNameFieldName;
        PMString fMasterAssetFieldName;
        PMString fMasterTargetLayerFieldName;
        int32 fMasterEmptyPositionAction{0};
        int32 fMasterPageFieldValueType{0};
        int32 fMasterOverrideMethod{0};
        bool16 fImportTemplateUseCurrentPage{1};
        bool16 fImportTemplateUseIDMSRoot{1};
        PMString fImportTemplateIDMSRoot;
        PMString fImportTemplateFieldName;
        PMString fImportTemplateMasterFieldName;
        bool16 fImportTemplateDontPopulate{0};
        int32 fImportTemplateImportType{0};
        // Carried by the stream as they were read; no option uses them.
        bool16 fReserved[4]{};
    };

    explicit TBPaginationOptions(IPMUnknown* boss);
    ~TBPaginationOptions() override;
    TBPaginationOptions(const TBPaginationOptions&) = delete;
    TBPaginationOptions& operator=(const TBPaginationOptions&) = delete;

    ePaginationLogic GetPaginationLogic() const override
    {
        return static_cast<ePaginationLogic>(fValues.fPaginationLogic);
    }
    void SetPaginationLogic(const ePaginationLogic& value) override
    {
        Set(&Values::fPaginationLogic, static_cast<int32>(value));
    }
    ePaginationType GetPaginationType() const override { return static_cast<ePaginationType>(fValues.fPaginationType); }
    void SetPaginationType(const ePaginationType& value) override
    {
        Set(&Values::fPaginationType, static_cast<int32>(value));
    }
    eAssetType GetAssetType() const override { return static_cast<eAssetType>(fValues.fAssetType); }
    void SetAssetType(const eAssetType& value) override { Set(&Values::fAssetType, static_cast<int32>(value)); }
    void SetRuleSetName(const PMString& value) override { Set(&Values::fRuleSetName, value); }
    const PMString& GetRuleSetName() const override { return fValues.fRuleSetName; }
    void SetSnippetFolderLocation(const PMString& value) override { Set(&Values::fSnippetFolderLocation, value); }
    const PMString& GetSnippetFolderLocation() const override { return fValues.fSnippetFolderLocation; }
    eRelativeTo GetRelativeTo() const override { return static_cast<eRelativeTo>(fValues.fRelativeTo); }
    void SetRelativeTo(const eRelativeTo& value) override { Set(&Values::fRelativeTo, static_cast<int32>(value)); }
    eFlowDirection GetFlowDirection() const override { return static_cast<eFlowDirection>(fValues.fFlowDirection); }
    void SetFlowDirection(const eFlowDirection& value) override
    {
        Set(&Values::fFlowDirection, static_cast<int32>(value));
    }
    const PMString& GetXFieldName() const override { return fValues.fXFieldName; }
    void SetXFieldName(const PMString& value) override { Set(&Values::fXFieldName, value); }
    const PMString& GetPageNumberFieldName() const override { return fValues.fPageNumberFieldName; }
    void SetPageNumberFieldName(const PMString& value) override { Set(&Values::fPageNumberFieldName, value); }
    const PMString& GetYFieldName() const override { return fValues.fYFieldName; }
    void SetYFieldName(const PMString& value) override { Set(&Values::fYFieldName, value); }
    const PMString& GetWidthFieldName() const override { return fValues.fWidthFieldName; }
    void SetWidthFieldName(const PMString& value) override { Set(&Values::fWidthFieldName, value); }
    const PMString& GetHeightFieldName() const override { return fValues.fHeightFieldName; }
    void SetHeightFieldName(const PMString& value) override { Set(&Values::fHeightFieldName, value); }
    const PMString& GetStyleFieldName() const override { return fValues.fStyleFieldName; }
    void SetStyleFieldName(const PMString& value) override { Set(&Values::fStyleFieldName, value); }
    const PMString& GetFlowBasedStyleFieldName() const override { return fValues.fFlowBasedStyleFieldName; }
    void SetFlowBasedStyleFieldName(const PMString& value) override { Set(&Values::fFlowBasedStyleFieldName, value); }
    const PMString& GetGuideStyleFieldName() const override { return fValues.fGuideStyleFieldName; }
    void SetGuideStyleFieldName(const PMString& value) override { Set(&Values::fGuideStyleFieldName, value); }
    const PMString& GetGuideMasterFieldName() const override { return fValues.fGuideMasterFieldName; }
    void SetGuideMasterFieldName(const PMString& value) override { Set(&Values::fGuideMasterFieldName, value); }
    bool16 GuideStyleIsGroups() const override { return fValues.fGuideStyleIsGroups; }
    void SetGuideStyleIsGroups(bool16 value) override { Set(&Values::fGuideStyleIsGroups, value); }
    ClassID GetXMeasurementSystem() const override { return fValues.fXMeasurementSystem; }
    void SetXMeasurementSystem(ClassID value) override { Set(&Values::fXMeasurementSystem, value); }
    ClassID GetYMeasurementSystem() const override { return fValues.fYMeasurementSystem; }
    void SetYMeasurementSystem(ClassID value) override { Set(&Values::fYMeasurementSystem, value); }
    ClassID GetWidthMeasurementSystem() const override { return fValues.fWidthMeasurementSystem; }
    void SetWidthMeasurementSystem(ClassID value) override { Set(&Values::fWidthMeasurementSystem, value); }
    ClassID GetHeightMeasurementSystem() const override { return fValues.fHeightMeasurementSystem; }
    void SetHeightMeasurementSystem(ClassID value) override { Set(&Values::fHeightMeasurementSystem, value); }
    void SetUseItemGeometry(bool16 value) override { Set(&Values::fUseItemGeometry, value); }
    bool16 GetUseItemGeometry() const override { return fValues.fUseItemGeometry; }
    const PMString& GetPSKeyFieldName() const override { return fValues.fPSKeyFieldName; }
    void SetPSKeyFieldName(const PMString& value) override { Set(&Values::fPSKeyFieldName, value); }
    void SetLibraryLocation(const PMString& value) override { Set(&Values::fLibraryLocation, value); }
    const PMString& GetLibraryLocation() const override { return fValues.fLibraryLocation; }
    void SetAutoInsertPages(bool16 value) override { Set(&Values::fAutoInsertPages, value); }
    bool16 GetAutoInsertPages() const override { return fValues.fAutoInsertPages; }
    void SetCollisionDetection(bool16 value) override { Set(&Values::fCollisionDetection, value); }
    bool16 GetCollisionDetection() const override { return fValues.fCollisionDetection; }
    void SetCollisionOffset(PMReal value) override { Set(&Values::fCollisionOffset, value); }
    PMReal GetCollisionOffset() const override { return fValues.fCollisionOffset; }
    void SetContinueAtNextPositionIfItemDoesntFit(bool16 value) override
    {
        Set(&Values::fContinueAtNextPositionIfItemDoesntFit, value);
    }
    bool16 GetContinueAtNextPositionIfItemDoesntFit() const override
    {
        return fValues.fContinueAtNextPositionIfItemDoesntFit;
    }
    void SetIgnorePageBounds(bool16 value) override { Set(&Values::fIgnorePageBounds, value); }
    bool16 GetIgnorePageBounds() const override { return fValues.fIgnorePageBounds; }
    const PMString& GetMasterStyleFieldName() const override { return fValues.fMasterStyleFieldName; }
    void SetMasterStyleFieldName(const PMString& value) override { Set(&Values::fMasterStyleFieldName, value); }
    const PMString& GetMasterGroupName() const override { return fValues.fMasterGroupName; }
    void SetMasterGroupName(const PMString& value) override { Set(&Values::fMasterGroupName, value); }
    const PMString& GetMasterPositionGroupMatch() const override { return fValues.fMasterPositionGroupMatch; }
    void SetMasterPositionGroupMatch(const PMString& value) override { Set(&Values::fMasterPositionGroupMatch, value); }
    eMasterPaginationType GetMasterPaginationType() const override
    {
        return static_cast<eMasterPaginationType>(fValues.fMasterPaginationType);
    }
    void SetMasterPaginationType(const eMasterPaginationType& value) override
    {
        Set(&Values::fMasterPaginationType, static_cast<int32>(value));
    }
    bool16 GetRestrictVerticalMergeToPageBounds() const override { return fValues.fRestrictVerticalMergeToPageBounds; }
    void SetRestrictVerticalMergeToPageBounds(bool16 value) override
    {
        Set(&Values::fRestrictVerticalMergeToPageBounds, value);
    }
    bool16 GetGuideRestrictVerticalMergeToPageBounds() const override
    {
        return fValues.fGuideRestrictVerticalMergeToPageBounds;
    }
    void SetGuideRestrictVerticalMergeToPageBounds(bool16 value) override
    {
        Set(&Values::fGuideRestrictVerticalMergeToPageBounds, value);
    }
    void SetAutoApplyParaSpaceBefore(bool16 value) override { Set(&Values::fAutoApplyParaSpaceBefore, value); }
    bool16 GetAutoApplyParaSpaceBefore() const override { return fValues.fAutoApplyParaSpaceBefore; }
    bool16 GetImportTemplateUseCurrentPage() const override { return fValues.fImportTemplateUseCurrentPage; }
    void SetImportTemplateUseCurrentPage(bool16 value) override { Set(&Values::fImportTemplateUseCurrentPage, value); }
    bool16 GetImportTemplateUseIDMSRoot() const override { return fValues.fImportTemplateUseIDMSRoot; }
    void SetImportTemplateUseIDMSRoot(bool16 value) override { Set(&Values::fImportTemplateUseIDMSRoot, value); }
    const PMString& GetImportTemplateIDMSRoot() const override { return fValues.fImportTemplateIDMSRoot; }
    void SetImportTemplateIDMSRoot(const PMString& value) override { Set(&Values::fImportTemplateIDMSRoot, value); }
    const PMString& GetImportTemplateFieldName() const override { return fValues.fImportTemplateFieldName; }
    void SetImportTemplateFieldName(const PMString& value) override { Set(&Values::fImportTemplateFieldName, value); }
    const PMString& GetImportTemplateMasterFieldName() const override { return fValues.fImportTemplateMasterFieldName; }
    void SetImportTemplateMasterFieldName(const PMString& value) override
    {
        Set(&Values::fImportTemplateMasterFieldName, value);
    }
    int32 GetImportTemplateImportType() const override { return fValues.fImportTemplateImportType; }
    void SetImportTemplateImportType(int32 value) override { Set(&Values::fImportTemplateImportType, value); }
    void SetGuideBreakOnField(const PMString& value) override { Set(&Values::fGuideBreakOnField, value); }
    const PMString& GetGuideBreakOnField() const override { return fValues.fGuideBreakOnField; }
    void SetGuideBreakOnFieldBreakType(int32 value) override { Set(&Values::fGuideBreakOnFieldBreakType, value); }
    int32 GetGuideBreakOnFieldBreakType() const override { return fValues.fGuideBreakOnFieldBreakType; }
    void SetFlowBreakOnField(const PMString& value) override { Set(&Values::fFlowBreakOnField, value); }
    const PMString& GetFlowBreakOnField() const override { return fValues.fFlowBreakOnField; }
    void SetFlowBreakOnFieldBreakType(int32 value) override { Set(&Values::fFlowBreakOnFieldBreakType, value); }
    int32 GetFlowBreakOnFieldBreakType() const override { return fValues.fFlowBreakOnFieldBreakType; }
    void SetMaximumNumberOfPages(int32 value) override { Set(&Values::fMaximumNumberOfPages, value); }
    int32 GetMaximumNumberOfPages() const override { return fValues.fMaximumNumberOfPages; }
    bool16 GetImportTemplateDontPopulate() const override { return fValues.fImportTemplateDontPopulate; }
    void SetImportTemplateDontPopulate(bool16 value) override { Set(&Values::fImportTemplateDontPopulate, value); }
    void SetPaginateInPosition(bool16 value) override { Set(&Values::fPaginateInPosition, value); }
    bool16 GetPaginateInPosition() const override { return fValues.fPaginateInPosition; }
    void SetProcessFurnitureDuringPagination(bool16 value) override
    {
        Set(&Values::fProcessFurnitureDuringPagination, value);
    }
    bool16 GetProcessFurnitureDuringPagination() const override { return fValues.fProcessFurnitureDuringPagination; }
    void SetUndoSupport(bool16 value) override { Set(&Values::fUndoSupport, value); }
    bool16 GetUndoSupport() const override { return fValues.fUndoSupport; }
    void SetUpdateFurnitureAfterPagination(bool16 value) override
    {
        Set(&Values::fUpdateFurnitureAfterPagination, value);
    }
    bool16 GetUpdateFurnitureAfterPagination() const override { return fValues.fUpdateFurnitureAfterPagination; }
    const PMString& GetPositionalMasterFieldName() const override { return fValues.fPositionalMasterFieldName; }
    void SetPositionalMasterFieldName(const PMString& value) override
    {
        Set(&Values::fPositionalMasterFieldName, value);
    }
    bool16 GetContinueOnError() const override { return fValues.fContinueOnError; }
    void SetContinueOnError(bool16 value) override { Set(&Values::fContinueOnError, value); }
    bool16 GetOptimizedCopy() const override { return fValues.fOptimizedCopy; }
    void SetOptimizedCopy(bool16 value) override { Set(&Values::fOptimizedCopy, value); }
    const PMString& GetMasterPageNumberFieldName() const override { return fValues.fMasterPageNumberFieldName; }
    void SetMasterPageNumberFieldName(const PMString& value) override
    {
        Set(&Values::fMasterPageNumberFieldName, value);
    }
    const PMString& GetMasterQuantityFieldName() const override { return fValues.fMasterQuantityFieldName; }
    void SetMasterQuantityFieldName(const PMString& value) override { Set(&Values::fMasterQuantityFieldName, value); }
    const PMString& GetMasterPositionIndexFieldName() const override { return fValues.fMasterPositionIndexFieldName; }
    void SetMasterPositionIndexFieldName(const PMString& value) override
    {
        Set(&Values::fMasterPositionIndexFieldName, value);
    }
    const PMString& GetMasterLayerNameFieldName() const override { return fValues.fMasterLayerNameFieldName; }
    void SetMasterLayerNameFieldName(const PMString& value) override { Set(&Values::fMasterLayerNameFieldName, value); }
    const PMString& GetMasterAssetFieldName() const override { return fValues.fMasterAssetFieldName; }
    void SetMasterAssetFieldName(const PMString& value) override { Set(&Values::fMasterAssetFieldName, value); }
    const PMString& GetMasterTargetLayerFieldName() const override { return fValues.fMasterTargetLayerFieldName; }
    void SetMasterTargetLayerFieldName(const PMString& value) override
    {
        Set(&Values::fMasterTargetLayerFieldName, value);
    }
    int32 GetMasterEmptyPositionAction() const override { return fValues.fMasterEmptyPositionAction; }
    void SetMasterEmptyPositionAction(int32 value) override { Set(&Values::fMasterEmptyPositionAction, value); }
    int32 GetMasterOverrideMethod() const override { return fValues.fMasterOverrideMethod; }
    void SetMasterOverrideMethod(int32 value) override { Set(&Values::fMasterOverrideMethod, value); }
    int32 GetMasterPageFieldValueType() const override { return fValues.fMasterPageFieldValueType; }
    void SetMasterPageFieldValueType(int32 value) override { Set(&Values::fMasterPageFieldValueType, value); }
    const PMString& GetTemplateDocumentPath() const override { return fValues.fTemplateDocumentPath; }
    void SetTemplateDocumentPath(const PMString& value) override { Set(&Values::fTemplateDocumentPath, value); }
    const PMString& GetTemplateDocumentGroupName() const override { return fValues.fTemplateDocumentGroupName; }
    void SetTemplateDocumentGroupName(const PMString& value) override
    {
        Set(&Values::fTemplateDocumentGroupName, value);
    }
    const PMString& GetTemplateDocumentOutputPath() const override { return fValues.fTemplateDocumentOutputPath; }
    void SetTemplateDocumentOutputPath(const PMString& value) override
    {
        Set(&Values::fTemplateDocumentOutputPath, value);
    }
    const PMString& GetTemplateDocumentOutputFilename() const override
    {
        return fValues.fTemplateDocumentOutputFilename;
    }
    void SetTemplateDocumentOutputFilename(const PMString& value) override
    {
        Set(&Values::fTemplateDocumentOutputFilename, value);
    }
    const PMString& GetTemplateDocumentPDFPreset() const override { return fValues.fTemplateDocumentPDFPreset; }
    void SetTemplateDocumentPDFPreset(const PMString& value) override
    {
        Set(&Values::fTemplateDocumentPDFPreset, value);
    }
    bool16 GetTemplateDocumentCollateDocumentsInBook() const override
    {
        return fValues.fTemplateDocumentCollateDocumentsInBook;
    }
    void SetTemplateDocumentCollateDocumentsInBook(bool16 value) override
    {
        Set(&Values::fTemplateDocumentCollateDocumentsInBook, value);
    }
    bool16 GetTemplateDocumentPrint() const override { return fValues.fTemplateDocumentPrint; }
    void SetTemplateDocumentPrint(bool16 value) override { Set(&Values::fTemplateDocumentPrint, value); }
    const PMString& GetTemplateDocumentPrintPreset() const override { return fValues.fTemplateDocumentPrintPreset; }
    void SetTemplateDocumentPrintPreset(const PMString& value) override
    {
        Set(&Values::fTemplateDocumentPrintPreset, value);
    }
    bool16 GetTemplateOutputPDF() const override { return fValues.fTemplateOutputPDF; }
    void SetTemplateOutputPDF(bool16 value) override { Set(&Values::fTemplateOutputPDF, value); }
    bool16 GetTemplateOutputDocument() const override { return fValues.fTemplateOutputDocument; }
    void SetTemplateOutputDocument(bool16 value) override { Set(&Values::fTemplateOutputDocument, value); }
    bool16 GetTemplateTruncateDocument() const override { return fValues.fTemplateTruncateDocument; }
    void SetTemplateTruncateDocument(bool16 value) override { Set(&Values::fTemplateTruncateDocument, value); }

    bool16 ValidateFieldNames() const override { return kTrue; }
    void Clone(const ITBPaginationOptions* source) override;
    bool16 Compare(const ITBPaginationOptions* other) const override;
    void ReadWrite(IPMStream* stream, ImplementationID implementation) override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fTimestamp; }
    ErrorCode SetPaginationOptionUsingKey(const PMString& key, const PMString& value) override;
    bool16 DoesPaginationTypeUseLibrary() const override;
    void SaveAsExtendScript(PMString& out) const override;
    void SaveNodeAsExtendScript(ITBXMLNode* node, PMString& out, const PMString& keyword, int32 depth) const override;

    const Values& GetValues() const { return fValues; }

private:
    template <class T>
    void Set(T Values::*member, const T& value);
    void Assign(const Values& values);
    // The formatting-rule folder key: the rule set of the front document (every open one
    // without layout utilities); 1 when there is no document to take it.
    ErrorCode PerformOswickHack(const PMString& value) const;
    void ReadXML(ITBXMLClassMapper* mapper);
    void WriteXML(ITBXMLClassMapper* mapper);

    Values fValues;
    // Attributes and elements of the file that hold no option, as read: the root's
    // attributes, a child of the same name per option element holding its unknown
    // attributes, and whole copies of unknown elements. One reference; nil when none.
    ITBXMLNode* fKept = nullptr;
    uint64 fTimestamp = 0;
};
