#pragma once
// The number format of a numeric field: a display name, a mask and a category. A
// polymorphic value class: a field definition holds one by value, and a free-standing one
// belongs to whoever made it.
//
// Only the stored state is here so far; turning numbers into text with the mask comes
// with the field definitions subsystem.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class TBNumericOptions {
public:
    enum eFormatCategory : int32 {
        kFormatCategoryNumber = 0,
        kFormatCategoryCurrency = 1,
        kFormatCategoryCustom = 2,
        kFormatCategoryPercentage = 3,
    };

    // The built-in whole-number format, not marked as modified.
    TBNumericOptions();
    TBNumericOptions(const TBNumericOptions& other) = default;
    TBNumericOptions& operator=(const TBNumericOptions& other) = default;
    virtual ~TBNumericOptions() = default;

    // For built-in formats the name is a string-table key.
    virtual const PMString& GetName() const { return fName; }
    virtual void SetName(const PMString& name);
    virtual const PMString& GetMask() const { return fMask; }
    virtual void SetMask(const PMString& mask);
    virtual eFormatCategory GetCategory() const { return fCategory; }
    virtual void SetCategory(eFormatCategory category);

    // Equal name, mask and category.
    bool16 operator==(const TBNumericOptions& other) const;

    bool16 IsDirty() const { return fDirty; }
    // Marking dirty adds 1 to the revision number, which is never reset.
    void SetDirty(bool16 dirty);
    int32 GetRevisionNumber() const { return fRevisionNumber; }

private:
    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    PMString fName;
    PMString fMask;
    eFormatCategory fCategory = kFormatCategoryNumber;
};
