#pragma once
// A data source's pagination settings, on the project boss: where pagination items come from
// (a library, a snippet folder, a template document), which fields drive positions, styles,
// master pages and page breaks, and the behaviour switches of the pagination engine, which
// interprets most of the values. Kept in "Pagination.xml" (element "pagination"), in the
// project's database and in the older single-file projects' binary form.
//
// Every setter leaves the object untouched when the value does not change, so an equal value
// costs no undo step and leaves the project clean.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;
class ITBXMLClassMapper;
class ITBXMLNode;

class ITBPaginationOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONOPTIONS;

    // Opaque to this model: the pagination engine chooses and reads the values. Any int32 is
    // stored. Pagination types 4, 5 and 7 never take their items from a library.
    enum ePaginationType : int32 {};
    // 0: the items are library items; anything else: snippet files.
    enum eAssetType : int32 {};
    enum ePaginationLogic : int32 {};
    enum eRelativeTo : int32 {};
    enum eFlowDirection : int32 {};
    enum eMasterPaginationType : int32 {};

    // The stream form's version: writing always writes this one and every field.
    static constexpr int16 kStreamVersion = 24;

    virtual ePaginationLogic GetPaginationLogic() const = 0;
    virtual void SetPaginationLogic(const ePaginationLogic& value) = 0;
    virtual ePaginationType GetPaginationType() const = 0;
    virtual void SetPaginationType(const ePaginationType& value) = 0;
    virtual eAssetType GetAssetType() const = 0;
    virtual void SetAssetType(const eAssetType& value) = 0;
    virtual void SetRuleSetName(const PMString& value) = 0;
    virtual const PMString& GetRuleSetName() const = 0;
    virtual void SetSnippetFolderLocation(const PMString& value) = 0;
    virtual const PMString& GetSnippetFolderLocation() const = 0;
    virtual eRelativeTo GetRelativeTo() const = 0;
    virtual void SetRelativeTo(const eRelativeTo& value) = 0;
    virtual eFlowDirection GetFlowDirection() const = 0;
    virtual void SetFlowDirection(const eFlowDirection& value) = 0;
    virtual const PMString& GetXFieldName() const = 0;
    virtual void SetXFieldName(const PMString& value) = 0;
    virtual const PMString& GetPageNumberFieldName() const = 0;
    virtual void SetPageNumberFieldName(const PMString& value) = 0;
    virtual const PMString& GetYFieldName() const = 0;
    virtual void SetYFieldName(const PMString& value) = 0;
    virtual const PMString& GetWidthFieldName() const = 0;
    virtual void SetWidthFieldName(const PMString& value) = 0;
    virtual const PMString& GetHeightFieldName() const = 0;
    virtual void SetHeightFieldName(const PMString& value) = 0;
    virtual const PMString& GetStyleFieldName() const = 0;
    virtual void SetStyleFieldName(const PMString& value) = 0;
    virtual const PMString& GetFlowBasedStyleFieldName() const = 0;
    virtual void SetFlowBasedStyleFieldName(const PMString& value) = 0;
    virtual const PMString& GetGuideStyleFieldName() const = 0;
    virtual void SetGuideStyleFieldName(const PMString& value) = 0;
    virtual const PMString& GetGuideMasterFieldName() const = 0;
    virtual void SetGuideMasterFieldName(const PMString& value) = 0;
    virtual bool16 GuideStyleIsGroups() const = 0;
    virtual void SetGuideStyleIsGroups(bool16 value) = 0;
    // No check is made: true.
    virtual bool16 ValidateFieldNames() const = 0;
    // Every stored option of `source`, through the setters (a change marks this object).
    virtual void Clone(const ITBPaginationOptions* source) = 0;
    // True when every stored option is equal; the collision offsets within 1e-8.
    virtual bool16 Compare(const ITBPaginationOptions* other) const = 0;
    virtual ClassID GetXMeasurementSystem() const = 0;
    virtual void SetXMeasurementSystem(ClassID value) = 0;
    virtual ClassID GetYMeasurementSystem() const = 0;
    virtual void SetYMeasurementSystem(ClassID value) = 0;
    virtual ClassID GetWidthMeasurementSystem() const = 0;
    virtual void SetWidthMeasurementSystem(ClassID value) = 0;
    virtual ClassID GetHeightMeasurementSystem() const = 0;
    virtual void SetHeightMeasurementSystem(ClassID value) = 0;
    virtual void SetUseItemGeometry(bool16 value) = 0;
    virtual bool16 GetUseItemGeometry() const = 0;
    // The binary form: a version, then the fields that version carries. Options the stream
    // does not carry keep their values.
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
    virtual const PMString& GetPSKeyFieldName() const = 0;
    virtual void SetPSKeyFieldName(const PMString& value) = 0;
    // The "pagination" element and its children. A read missing one of "positional", "guide",
    // "flow" or "special" throws the mapper's rule violation and changes nothing; attributes
    // and elements of no option are kept and written back.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void SetLibraryLocation(const PMString& value) = 0;
    virtual const PMString& GetLibraryLocation() const = 0;
    virtual void SetAutoInsertPages(bool16 value) = 0;
    virtual bool16 GetAutoInsertPages() const = 0;
    virtual void SetCollisionDetection(bool16 value) = 0;
    virtual bool16 GetCollisionDetection() const = 0;
    virtual void SetCollisionOffset(PMReal value) = 0;
    virtual PMReal GetCollisionOffset() const = 0;
    virtual void SetContinueAtNextPositionIfItemDoesntFit(bool16 value) = 0;
    virtual bool16 GetContinueAtNextPositionIfItemDoesntFit() const = 0;
    virtual void SetIgnorePageBounds(bool16 value) = 0;
    virtual bool16 GetIgnorePageBounds() const = 0;
    virtual const PMString& GetMasterStyleFieldName() const = 0;
    virtual void SetMasterStyleFieldName(const PMString& value) = 0;
    virtual const PMString& GetMasterGroupName() const = 0;
    virtual void SetMasterGroupName(const PMString& value) = 0;
    virtual const PMString& GetMasterPositionGroupMatch() const = 0;
    virtual void SetMasterPositionGroupMatch(const PMString& value) = 0;
    virtual eMasterPaginationType GetMasterPaginationType() const = 0;
    virtual void SetMasterPaginationType(const eMasterPaginationType& value) = 0;
    virtual bool16 GetRestrictVerticalMergeToPageBounds() const = 0;
    virtual void SetRestrictVerticalMergeToPageBounds(bool16 value) = 0;
    virtual bool16 GetGuideRestrictVerticalMergeToPageBounds() const = 0;
    virtual void SetGuideRestrictVerticalMergeToPageBounds(bool16 value) = 0;
    // The configuration file's time stamp when last read or written; memory only, never
    // marks the object changed.
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;
    virtual void SetAutoApplyParaSpaceBefore(bool16 value) = 0;
    virtual bool16 GetAutoApplyParaSpaceBefore() const = 0;
    // Sets the option whose configuration key is `key` from its text ("true" and "false" as 1
    // and 0); "formattingrulefolder" sets the front document's rule set instead (each open
    // document's without a layout view, failing without a front document). An unknown key
    // changes nothing and is no failure.
    virtual ErrorCode SetPaginationOptionUsingKey(const PMString& key, const PMString& value) = 0;
    virtual bool16 GetImportTemplateUseCurrentPage() const = 0;
    virtual void SetImportTemplateUseCurrentPage(bool16 value) = 0;
    virtual bool16 GetImportTemplateUseIDMSRoot() const = 0;
    virtual void SetImportTemplateUseIDMSRoot(bool16 value) = 0;
    virtual const PMString& GetImportTemplateIDMSRoot() const = 0;
    virtual void SetImportTemplateIDMSRoot(const PMString& value) = 0;
    virtual const PMString& GetImportTemplateFieldName() const = 0;
    virtual void SetImportTemplateFieldName(const PMString& value) = 0;
    virtual const PMString& GetImportTemplateMasterFieldName() const = 0;
    virtual void SetImportTemplateMasterFieldName(const PMString& value) = 0;
    virtual int32 GetImportTemplateImportType() const = 0;
    virtual void SetImportTemplateImportType(int32 value) = 0;
    virtual void SetGuideBreakOnField(const PMString& value) = 0;
    virtual const PMString& GetGuideBreakOnField() const = 0;
    virtual void SetGuideBreakOnFieldBreakType(int32 value) = 0;
    virtual int32 GetGuideBreakOnFieldBreakType() const = 0;
    virtual void SetFlowBreakOnField(const PMString& value) = 0;
    virtual const PMString& GetFlowBreakOnField() const = 0;
    virtual void SetFlowBreakOnFieldBreakType(int32 value) = 0;
    virtual int32 GetFlowBreakOnFieldBreakType() const = 0;
    virtual void SetMaximumNumberOfPages(int32 value) = 0;
    virtual int32 GetMaximumNumberOfPages() const = 0;
    virtual bool16 GetImportTemplateDontPopulate() const = 0;
    virtual void SetImportTemplateDontPopulate(bool16 value) = 0;
    virtual void SetPaginateInPosition(bool16 value) = 0;
    virtual bool16 GetPaginateInPosition() const = 0;
    virtual void SetProcessFurnitureDuringPagination(bool16 value) = 0;
    virtual bool16 GetProcessFurnitureDuringPagination() const = 0;
    virtual void SetUndoSupport(bool16 value) = 0;
    virtual bool16 GetUndoSupport() const = 0;
    virtual void SetUpdateFurnitureAfterPagination(bool16 value) = 0;
    virtual bool16 GetUpdateFurnitureAfterPagination() const = 0;
    virtual const PMString& GetPositionalMasterFieldName() const = 0;
    virtual void SetPositionalMasterFieldName(const PMString& value) = 0;
    virtual bool16 GetContinueOnError() const = 0;
    virtual void SetContinueOnError(bool16 value) = 0;
    virtual bool16 GetOptimizedCopy() const = 0;
    virtual void SetOptimizedCopy(bool16 value) = 0;
    virtual const PMString& GetMasterPageNumberFieldName() const = 0;
    virtual void SetMasterPageNumberFieldName(const PMString& value) = 0;
    virtual const PMString& GetMasterQuantityFieldName() const = 0;
    virtual void SetMasterQuantityFieldName(const PMString& value) = 0;
    virtual const PMString& GetMasterPositionIndexFieldName() const = 0;
    virtual void SetMasterPositionIndexFieldName(const PMString& value) = 0;
    virtual const PMString& GetMasterLayerNameFieldName() const = 0;
    virtual void SetMasterLayerNameFieldName(const PMString& value) = 0;
    virtual const PMString& GetMasterAssetFieldName() const = 0;
    virtual void SetMasterAssetFieldName(const PMString& value) = 0;
    virtual const PMString& GetMasterTargetLayerFieldName() const = 0;
    virtual void SetMasterTargetLayerFieldName(const PMString& value) = 0;
    virtual int32 GetMasterEmptyPositionAction() const = 0;
    virtual void SetMasterEmptyPositionAction(int32 value) = 0;
    virtual int32 GetMasterOverrideMethod() const = 0;
    virtual void SetMasterOverrideMethod(int32 value) = 0;
    virtual int32 GetMasterPageFieldValueType() const = 0;
    virtual void SetMasterPageFieldValueType(int32 value) = 0;
    virtual const PMString& GetTemplateDocumentPath() const = 0;
    virtual void SetTemplateDocumentPath(const PMString& value) = 0;
    virtual const PMString& GetTemplateDocumentGroupName() const = 0;
    virtual void SetTemplateDocumentGroupName(const PMString& value) = 0;
    virtual const PMString& GetTemplateDocumentOutputPath() const = 0;
    virtual void SetTemplateDocumentOutputPath(const PMString& value) = 0;
    virtual const PMString& GetTemplateDocumentOutputFilename() const = 0;
    virtual void SetTemplateDocumentOutputFilename(const PMString& value) = 0;
    virtual const PMString& GetTemplateDocumentPDFPreset() const = 0;
    virtual void SetTemplateDocumentPDFPreset(const PMString& value) = 0;
    virtual bool16 GetTemplateDocumentCollateDocumentsInBook() const = 0;
    virtual void SetTemplateDocumentCollateDocumentsInBook(bool16 value) = 0;
    virtual bool16 GetTemplateDocumentPrint() const = 0;
    virtual void SetTemplateDocumentPrint(bool16 value) = 0;
    virtual const PMString& GetTemplateDocumentPrintPreset() const = 0;
    virtual void SetTemplateDocumentPrintPreset(const PMString& value) = 0;
    virtual bool16 GetTemplateOutputPDF() const = 0;
    virtual void SetTemplateOutputPDF(bool16 value) = 0;
    virtual bool16 GetTemplateOutputDocument() const = 0;
    virtual void SetTemplateOutputDocument(bool16 value) = 0;
    virtual bool16 GetTemplateTruncateDocument() const = 0;
    virtual void SetTemplateTruncateDocument(bool16 value) = 0;
    // False for the pagination types 4, 5 and 7 and for an asset type other than 0.
    virtual bool16 DoesPaginationTypeUseLibrary() const = 0;
    // Appends one "myDSO.setPaginationOption(name,value);" line per option: the pagination
    // element's own and those of the element its pagination type names (its children for
    // SaveNodeAsExtendScript from `depth` 0), names and values as quoted script strings.
    virtual void SaveAsExtendScript(PMString& out) const = 0;
    virtual void SaveNodeAsExtendScript(ITBXMLNode* node, PMString& out, const PMString& keyword,
                                        int32 depth) const = 0;
};
