#pragma once
// The page-item attributes of the companion pagination module. Only a page item of a host
// with that module installed offers them; callers that find none go on as if no attribute
// were set: no show/hide actions, no furniture, no pagination of rules. Declared as far as
// the plug-ins use them (the module's utilities: ITBPaginationUtils.h).

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;
class ITBProductGroupWrapper;
class ITBXMLClassMapper;

class ITBPaginationPageItemAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONPAGEITEMATTRIBUTES;

    // Attribute numbers the plug-ins read.
    enum eStringAttribute : int32 {
        // kTypeValueFurniture for a page furniture frame; for a rule, kTypeValueGroup (used
        // once per group) or kTypeValueItem (once per record).
        kItemType = 0,
        // The group usage name of a rule used once per group.
        kGroupUsageName = 2,
        // The paragraph style applied where an inline item stands; empty for none.
        kInlineParagraphStyle = 4,
        // How an item goes into text: kPaginateAsInline or kPaginateAsContents.
        kPaginateAs = 5,
        // kReturnAfterInlineYes: a return follows an inline item.
        kReturnAfterInline = 16,
        // Which item of its page, spread or document a furniture frame shows: one of the
        // kFirstLastItem... values.
        kFurnitureKind = 7,
        // Empty or "0x53500kTBPaginationIncludeInCollisionDetectionYesStringKey" when the
        // item is one other items must not overlap; any other value opts it out.
        kIncludeInCollisionDetection = 49,
        // Names of the record's fields that give an object style for a frame, and swatches:
        // one to apply, one for the frame, one for its text and one for its text's stroke.
        kObjectStyleField = 29,
        kSwatchField = 30,
        kFrameSwatchField = 50,
        kTextSwatchField = 51,
        kTextStrokeSwatchField = 52,
        // What becomes of a frame left empty: kWhenBoxIsEmptyDelete deletes it.
        kEmptyFrameAction = 31,
    };

    // Values of the string attributes, compared exactly (letter case counts).
    static constexpr const char* kTypeValueFurniture = "0x92100kTypeValueFurniture";
    static constexpr const char* kTypeValueGroup = "0x92100kTypeValueGroup";
    static constexpr const char* kTypeValueItem = "0x92100kTypeValueItem";
    static constexpr const char* kPaginateAsInline = "0x92100kPaginateAsValueInline";
    static constexpr const char* kPaginateAsContents = "0x92100kPaginateAsValueContents";
    static constexpr const char* kReturnAfterInlineYes = "0x92100kTBPaginationReturnAfterInlineYesStringKey";
    static constexpr const char* kFirstItemOnPage = "0x92100kFirstLastItemOnPageValueFirstOnPage";
    static constexpr const char* kLastItemOnPage = "0x92100kFirstLastItemOnPageValueLastOnPage";
    static constexpr const char* kFirstItemOnSpread = "0x92100kFirstLastItemOnPageValueFirstOnSpread";
    static constexpr const char* kLastItemOnSpread = "0x92100kFirstLastItemOnPageValueLastOnSpread";
    static constexpr const char* kFirstItemOnDocument = "0x92100kFirstLastItemOnPageValueFirstOnDoc";
    static constexpr const char* kLastItemOnDocument = "0x92100kFirstLastItemOnPageValueLastOnDoc";
    static constexpr const char* kWhenBoxIsEmptyDelete = "0x92100kWhenBoxIsEmptyDeleteStringKey";

    // Keys of attributes read by key, and their values. Keyed values are compared without
    // letter case (HasKeyedValue).
    // How a frame is fitted: grown and flowed down its page, or sized to a field's value or
    // to its content.
    static constexpr const char* kFittingKey = "0x92100kFittingAttributeStringKey";
    static constexpr const char* kFittingPageFlow = "0x92100kFittingAttributeValuePageFlow";
    static constexpr const char* kFittingFrameDepthToFieldDepth = "0x92100kFittingAttributeValueFrameDepthToFieldDepth";
    static constexpr const char* kFittingFrameDepthToContentDepth =
        "0x92100kFittingAttributeValueFrameDepthToContentDepth";
    // The names of the fields that give a frame's depth and width.
    static constexpr const char* kFittingFieldKey = "0x92100kFittingFieldStringKey";
    static constexpr const char* kFittingFieldWidthKey = "0x92100kFittingFieldWidthStringKey";
    // Whether the frames anchored in an item's text are to be released. The value is spelt
    // as the module stores it.
    static constexpr const char* kReleaseAnchoredObjectsKey = "0x92100kReleaseAnchoredObjectsStringKey";
    static constexpr const char* kReleaseAnchoredObjectsYes = "0x92100kReleaseAnchoredObjesctsYesStringKey";

    // True when `attributes` (null: an item without them) has the attribute `key` set to
    // `value`, letter case aside.
    static bool16 HasKeyedValue(const ITBPaginationPageItemAttributes* attributes, const char* key, const char* value)
    {
        PMString stored;
        if (!attributes || !attributes->GetAttribute(PMString(key, PMString::kDontTranslateDuringCall), stored))
            return kFalse;
        return stored.IsEqual(PMString(value, PMString::kDontTranslateDuringCall), false) ? kTrue : kFalse;
    }

    // An attribute by key (a "0x92100k..." string key); an empty value is a value like any.
    virtual void SetAttribute(const PMString& key, const PMString& value) = 0;
    // False when the key is not set; else true with `value` filled in.
    virtual bool16 GetAttribute(const PMString& key, PMString& value) const = 0;
    // The numbered attribute `number`; empty when it is not set.
    virtual PMString GetIndexedAttribute(int16 number) const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetIndexedAttribute(int16 number, const PMString& value) = 0;
    // Takes copies of all of `other`'s attributes (`all` true in every call of the plug-ins).
    virtual void CopyAttributes(const ITBPaginationPageItemAttributes* other, bool16 all) = 0;
    // The attributes as children of the element the mapper stands on (a rule's element); what
    // a read does not find is not set.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Every attribute back to not set.
    virtual void Reset() = 0;
    // Reads or writes the attributes on the stream, in the module's own form.
    virtual void ReadWriteAttributes(IPMStream* stream) = 0;

    // The action codes of entries and evaluations that concern visibility; other codes are
    // passed over.
    enum eShowHideAction : int16 { kHideAction = 4, kShowAction = 5 };
    // One of the item's action entries: its type and the three texts the module keeps with it.
    struct ActionEntry {
        int16 fType = 0;
        PMString fText1;
        PMString fText2;
        PMString fText3;
    };
    // An item whose attributes hold no actions answers as these do.
    virtual int32 CountActionEntries() const { return 0; }
    // Index from 0 below CountActionEntries().
    virtual ActionEntry GetActionEntry(int32) const { return ActionEntry(); }
    // The actions the item's show/hide rules give for the wrapper's record, in the order
    // they are to be carried out; non-zero with `error` set when they cannot be evaluated,
    // and then nothing is to be shown or hidden.
    virtual int32 EvaluateActions(ITBProductGroupWrapper*, K2Vector<int16>& actions, PMString&)
    {
        actions.clear();
        return 0;
    }
};
