#pragma once
// The product template (ITBProductStyle): given the template's items and the product or group
// they are placed for, it fills them with that product's data and leaves the populated items
// in its list for the caller. Tables are filled without expansion or widened by copies of
// their columns; the operations that come with later parts of the templates fail, named.

#include "ITBProductStyle.h"
#include "TBRuleHandler.h"
#include "TBScriptLabels.h"
#include "TBTemplateFrameFitting.h"

#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class IDataBase;

class TBProductStyle : public CPMUnknown<ITBProductStyle> {
public:
    explicit TBProductStyle(IPMUnknown* boss);
    ~TBProductStyle() override;

    void Initialise(const UIDList& items, ITBProductGroupWrapper* product, eUsageContext context, eProcessFlags flags,
                    bool16 growAndFlow, eMergeType mergeType) override;
    void Initialise(const UIDList& items, eUsageContext context) override;
    void SetApplyPositionCodes(bool16 apply) override { fApplyPositionCodes = apply; }
    void SetNoExpansion(bool16 noExpansion) override { fNoExpansion = noExpansion; }
    bool16 ApplyPostPaginationRules(IHierarchy* item, ITBProductGroupWrapper* product, PMString* error) override;
    ErrorCode PopulateAndApplyPaginationRules(PMString* error) override;
    UIDList GetUIDList() const override { return fItems; }
    // Fills every field specifier in the table's cells that names a tabular cell (by the
    // record ID and field ID kept on its start marker) with that cell's content, taken from
    // the tabular data of the product's field of that name, between the specifier's markers.
    // Specifiers of fields the product does not have, or of cells the data does not hold,
    // keep their text. No row or column is added. The number of specifiers filled.
    int32 PopulateTableNoExpansion(ITableModel* table, ITBProductGroupWrapper* product, bool16 collapse, bool16 merge,
                                   ITBPaginationPageItemAttributes* attributes) override;
    // Widens the table by `copies` columns at its end, copies of its body columns (those
    // after the `headerColumns` left header columns, taken in turn). 0; 1 when there is no
    // body column; the error code of a failed copy, the copies before it staying.
    ErrorCode CreateMatrixTable2(ITableModel* table, int32 copies, bool16 headerColumns) override;
    // Not available yet: each throws its name.
    void ProcessGrowAndFlow(const UIDRef& item, bool16& overset, bool16& full, eMergeType mergeType, PMString& error,
                            ITBProductGroupWrapper* product) override;
    void GetBoxesToCopy(ITBProductGroupWrapper* product, UIDList& boxes) override;
    void RemoveEmptyFieldParas(ITextModel* model, int32 start, int32 end, eRemoveType removal) override;
    void ApplyTarnolyPaginationRules(const UIDRef& item, ITBProject* project, ITBRecord* record) override;
    void ReleaseAnchorsWalkHierarchy(IHierarchy* item) override;
    void DoUngroup(const UIDRef& item) override;
    bool16 HasKeepWithNextOverride() override { return fKeepWithNextOverride; }
    eProcessFlags GetProcessFlags() override { return fProcessFlags; }
    void SetUIDList(const UIDList& items) override { fItems = items; }

    bool16 GetApplyPositionCodes() const { return fApplyPositionCodes; }
    bool16 GetNoExpansion() const { return fNoExpansion; }
    ITBProductGroupWrapper* GetProduct() const { return fProduct; }
    eUsageContext GetUsageContext() const { return fUsageContext; }

    // Script labels met in the walk and the placed rules among the items, run after it.
    void ProcessTBScript_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, bool16& resizedWidthOnly)
    {
        fScriptLabels.ProcessTBScript_SCRIPTLABEL(item, product, resizedWidthOnly);
    }
    void PostProcess_MarkAsInvalid(UID item) { fScriptLabels.PostProcess_MarkAsInvalid(item); }
    void PostProcessScriptLabels() { fScriptLabels.PostProcessScriptLabels(fDataBase); }
    void PostProcessLUAScriptLabels() { fScriptLabels.PostProcessLUAScriptLabels(fDataBase); }
    TBScriptLabels& GetScriptLabels() { return fScriptLabels; }
    TBRuleHandler& GetRuleHandler() { return fRuleHandler; }
    // Fitting of the template's frames, for its usage context.
    TBTemplateFrameFitting GetFrameFitting() const { return TBTemplateFrameFitting(fUsageContext); }

private:
    void CleanUp();

    IDataBase* fDataBase = nullptr;
    UIDList fItems;
    ITBProductGroupWrapper* fProduct = nullptr;  // one reference, from Initialise to CleanUp
    std::vector<UID> fPopulatedStories;
    bool16 fApplyPositionCodes = kTrue;
    bool16 fGrowAndFlow = kFalse;
    eUsageContext fUsageContext = 1;
    eMergeType fMergeType = 0;
    eProcessFlags fProcessFlags = 0;
    bool16 fNoExpansion = kFalse;
    bool16 fKeepWithNextOverride = kFalse;
    TBScriptLabels fScriptLabels;
    TBRuleHandler fRuleHandler{this};
};
