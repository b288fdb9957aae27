#pragma once
// The page-item attributes of the companion pagination module. Only a page item of a host
// with that module installed offers them; callers that find none go on as if no attribute
// were set: no show/hide actions, no furniture. Declared as far as the plug-ins read them.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;

class ITBPaginationPageItemAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONPAGEITEMATTRIBUTES;

    // Attribute numbers the plug-ins read.
    enum eStringAttribute : int32 {
        // kTypeValueFurniture for a page furniture frame.
        kItemType = 0,
        // Which item of its page, spread or document a furniture frame shows: one of the
        // kFirstLastItem... values.
        kFurnitureKind = 7,
        // Empty or "0x53500kTBPaginationIncludeInCollisionDetectionYesStringKey" when the
        // item is one other items must not overlap; any other value opts it out.
        kIncludeInCollisionDetection = 49,
    };

    // Values of the string attributes, compared exactly (letter case counts).
    static constexpr const char* kTypeValueFurniture = "0x92100kTypeValueFurniture";
    static constexpr const char* kFirstItemOnPage = "0x92100kFirstLastItemOnPageValueFirstOnPage";
    static constexpr const char* kLastItemOnPage = "0x92100kFirstLastItemOnPageValueLastOnPage";
    static constexpr const char* kFirstItemOnSpread = "0x92100kFirstLastItemOnPageValueFirstOnSpread";
    static constexpr const char* kLastItemOnSpread = "0x92100kFirstLastItemOnPageValueLastOnSpread";
    static constexpr const char* kFirstItemOnDocument = "0x92100kFirstLastItemOnPageValueFirstOnDoc";
    static constexpr const char* kLastItemOnDocument = "0x92100kFirstLastItemOnPageValueLastOnDoc";

    // Action types of the item's action entries, and the codes an evaluation answers.
    enum eAction : int16 {
        kActionHide = 4,
        kActionShow = 5,
    };

    // The string attribute `index`; empty when it is not set.
    virtual PMString GetStringAttribute(int32 index) const = 0;

    // The item's action entries: each a type followed by three texts.
    virtual int32 GetActionCount() const = 0;
    // The type of entry `index`; the texts through the arguments given. 0 out of range.
    virtual int16 GetAction(int32 index, PMString* text1 = nullptr, PMString* text2 = nullptr,
                            PMString* text3 = nullptr) const = 0;

    // The show/hide actions that the item's rules give for the record of `wrapper`, to be
    // carried out in order (kActionHide, kActionShow; other codes are to be passed over).
    // Non-zero on failure, with `error` saying why; then nothing is to be shown or hidden.
    virtual int32 EvaluateShowHideActions(ITBProductGroupWrapper* wrapper, K2Vector<int16>& actions,
                                          PMString& error) const = 0;
};
