#pragma once
// The product template (ITBProductStyle): given the template's items and the product or group
// they are placed for, it fills them with that product's data and leaves the populated items
// in its list for the caller. Tables are filled without expansion or widened by copies of
// their columns; the operations that come with later parts of the templates fail, named.

#include "ITBProductStyle.h"
#include "TBRuleHandler.h"
#include "TBScriptLabels.h"
#include "TBTemplateFrameFitting.h"

#include "base/PMPoint.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class IDataBase;
class IFormField;
class ITBPageItemData;
class ITBTagBoundsAttrData;
class TBPopulateFieldSpecProcessor;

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
    ErrorCode ReleaseAnchoredObjects(PMString* error) override;
    bool16 PopulateTextRange(ITextModel* model, int32 start, int32 length, PMString* error) override;
    // The template items `product` needs, each whole item where all its children are needed;
    // changes nothing.
    void GetBoxesToCopy(ITBProductGroupWrapper* product, UIDList& boxes) override;
    // Deletes, from the end of the range, every paragraph that only empty fields (or an empty
    // field picture frame) made, with one return; false when a deletion failed.
    bool16 RemoveEmptyFieldParas(ITextModel* model, int32 start, int32 length, eRemoveType removal) override;
    // Grows the text frame down to its page's bottom (within the template's depth limits,
    // rounded to its fitting multiple) and shrinks it to its text: `overset` whether text is
    // still left over, `full` whether the frame shows no character. With merge type 1 the
    // tables of the text it shows are merged vertically within the page and the frame fitted
    // again. Once its text fits, its marked anchored frames are released and an emptied
    // releasing frame deleted. A failed fitting leaves the frame and sets `error`.
    void ProcessGrowAndFlow(const UIDRef& item, bool16& overset, bool16& full, eMergeType mergeType, PMString& error,
                            ITBProductGroupWrapper* product) override;
    void ApplyTarnolyPaginationRules(const UIDRef& item, ITBProject* project, ITBRecord* record) override;
    // Frees the frames anchored in every marked frame of the item's tree (anchored ones
    // included); the freed frames join the item list. A release that fails leaves its frame.
    void ReleaseAnchorsWalkHierarchy(IHierarchy* item) override;
    // Ungroups the group; when the item list holds it, its children take its place at the
    // list's end. A refused ungroup leaves everything as it was.
    void DoUngroup(const UIDRef& item) override;
    bool16 HasKeepWithNextOverride() override { return fKeepWithNextOverride; }
    eProcessFlags GetProcessFlags() override { return fProcessFlags; }
    void SetUIDList(const UIDList& items) override { fItems = items; }

    bool16 GetApplyPositionCodes() const { return fApplyPositionCodes; }
    bool16 GetNoExpansion() const { return fNoExpansion; }
    ITBProductGroupWrapper* GetProduct() const { return fProduct; }
    eUsageContext GetUsageContext() const { return fUsageContext; }

    // The walk of one template item and its children with the product chosen for it;
    // `apply` says whether its position code may choose that product.
    void ProcessHierarchy(const UIDRef& item, ITBProductGroupWrapper* product, bool16 apply);
    void ProcessHierarchy(IHierarchy* item, ITBProductGroupWrapper* product, bool16 apply);
    // Deletes the item; a group left with one child gives it its place (and its rule).
    // False when the host refused, the item list then unchanged.
    bool16 ActionDelete(IHierarchy* item);
    bool16 IsGrowAndFlow(IHierarchy* item) const;
    void PopulateFrameContent(IHierarchy* item, ITBProductGroupWrapper* product, ITBProductGroupWrapper* givenProduct);
    void ProcessTextRange(ITextModel* model, int32 start, int32 length, ITBProductGroupWrapper* product,
                          ITBPaginationPageItemAttributes* attributes, bool16 applyAttributes);
    ITBProductGroupWrapper* FindImpliedGroup(ITBProductGroupWrapper* product, IHierarchy* item) const;

    // Frames.
    bool16 IsSplineEmpty(IHierarchy* frame) const;
    bool16 IsRuleBox(IHierarchy* item) const;
    void StoreRecordSetData(IHierarchy* item, ITBProductGroupWrapper* wrapper) const;
    bool16 TransferFormattingRule(IHierarchy* source, IHierarchy* target);
    void ProcessMultiColItemBoss(const UIDRef& textItem, ITBProductGroupWrapper* wrapper);
    void ProcessGraphicFrame(IHierarchy* frame, ITBPageItemData* tagData, ITBProductGroupWrapper* wrapper);
    void ProcessFormField(IHierarchy* frame, IFormField* field, ITBProductGroupWrapper* wrapper);

    // Text.
    void ProcessTextModelRange(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length);
    int32 ProcessTextModelRange_ZeroSpaceNoBreak(ITextModel* model, int32 start, int32 position,
                                                 TBPopulateFieldSpecProcessor& processor);
    void ProcessTextModelRange_ProcessAnchoredItem(ITextModel* model, int32 position, UID item,
                                                   ITBProductGroupWrapper* wrapper);
    static ITBTagBoundsAttrData* QueryMarkerDataAt(ITextModel* model, int32 position);
    bool16 ShouldRemoveEmptyFields(ITBPaginationPageItemAttributes* attributes) const;
    bool16 ShouldStripWhiteSpace(ITBPaginationPageItemAttributes* attributes) const;
    bool16 StripWhiteSpace(ITextModel* model, int32 start, int32 length);

    // Repeated frames and items.
    bool16 IsRepeatForFrame(IHierarchy* item) const;
    void ProcessRepeatForFrame(IHierarchy* item, ITBProductGroupWrapper* product);
    void RepeatForEachRecord_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, const PMString& group,
                                         const PMString& field);
    UIDList GetBoxesToCopy(IHierarchy* item, ITBProductGroupWrapper* product);

    // The attributes of the frame that shows a story position (the story's first frame when
    // the position is overset): those of its text and of what is anchored in it. One
    // reference, or nil for a story without frames.
    static ITBPaginationPageItemAttributes* QueryShowingFrameAttributes(ITextModel* model, int32 position);
    // The product an item's position code (neither empty nor "ALL") chooses within `within`
    // when `apply` (and the template's setting) lets codes choose; otherwise `product`, or
    // what a path's steps after its first choose.
    ITBProductGroupWrapper* ChooseByPositionCode(PMString code, ITBProductGroupWrapper* within,
                                                 ITBProductGroupWrapper* product, bool16 apply) const;
    // The product's group of the item's group label, when it is populated with one.
    static ITBProductGroupWrapper* ApplyGroupLabel(IHierarchy* item, ITBProductGroupWrapper* product);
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

    // Tables in template text.
    void DeleteTable(const UIDRef& table);
    void PopulateMatrixTable(ITableModel* table, ITBProductGroupWrapper* wrapper, const PMString& label,
                             ITBPaginationPageItemAttributes* attributes);
    void PopulateXSLTable(ITableModel* table, ITBProductGroupWrapper* wrapper, const PMString& label);
    void PopulateTableVertically(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                 ITBPaginationPageItemAttributes* attributes);
    void PopulateTableHorizontally(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                   ITBPaginationPageItemAttributes* attributes);
    void ProcessOptionalColumnResizing(const PMString& label, ITableModel* table);
    // The records of the product, one populated copy of the scratch text each, into the story.
    void RepeatForEachRecord_SCRIPTLABEL_WalkHier(ITBProductGroupWrapper* product, class TBTemporaryTextModel& scratch,
                                                  ITextModel* story, const PMString& group, const PMString& field);
    bool16 RepeatForEachRecord_GraphicFrame(IHierarchy* frame, ITBProductGroupWrapper* product, const PMString& group,
                                            const PMString& field);

    // The commands of an item's script label that act while it is populated, with the
    // product's fields: each raises 0x53568 with its command word and the inner message.
    // "move" puts the item at the offsets (from the template's top-left corner) its fields
    // give; a failure leaves the template where it was.
    void MoveTo_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ResizeTo_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command,
                              bool16& resizedWidthOnly);
    void ImageResize_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void Rotate_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ImageOffset_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ObjectStyle_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void Scale_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    // New image and text frames round the item, in the layout written for the number of
    // its counted fields that have content, grouped with it.
    void ZorvImages_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    // The picture anchored in the item's story once per image file its field lists.
    void ImportIMAGES_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ImportImages(ITBProductGroupWrapper* product, ITextModel* story, int32 start, int32 length,
                      const PMString& fieldName, const std::vector<PMString>& files);
    // The top-left corner of all the template's items, pasteboard coordinates.
    PMPoint FindTopLeftPoint() const;
    // The separator of a field's list ("\r\n", "\r", "\n" or none) and its escape.
    static PMString RepearForEachRecord_DetermineDelim(const PMString& content, PMString* escape = nullptr);
    // PARTSTR('field',n,'escape').
    static PMString RepearForEachRecord_BuildPARTSTRCommand(const PMString& field, int32 n, const PMString& escape);

    // What an operation of a later part of the templates answers: the failure, named.
    [[noreturn]] static void NotYet(const char* operation);

private:
    void CleanUp();
    bool16 DeleteReleasingFrames();
    bool16 DeleteReleasingFrame(IHierarchy* item);
    bool16 UngroupWalkHierarchy(IHierarchy* item);
    // Whether the item (or one below it) asks for its anchored frames to be released.
    static bool16 AsksForRelease(IHierarchy* item);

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
    TBScriptLabels fScriptLabels{this};
    TBRuleHandler fRuleHandler{this};
};
