#pragma once
// The application-wide catalogue of numeric formats, on the session workspace: the
// built-in formats (currencies, whole numbers, one to six decimals, percentages), created
// afresh with the workspace, followed by the formats the user added, which persist with it.

#include "TBID.h"
#include "TBNumericOptions.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBFieldFormatList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFIELDFORMATLIST;

    // A user-defined entry is journalled first, so undo and saving see it.
    virtual void Append(const TBNumericOptions& options, bool16 isUserDefined) = 0;
    virtual int32 Length() const = 0;
    // `index` must be below Length().
    virtual const TBNumericOptions& GetByIndex(int32 index) const = 0;
    // The n-th format (from 0) of that category in list order; the whole-number format
    // when there is none.
    virtual const TBNumericOptions& GetNthOneOfThisCategory(
        int32 n, const TBNumericOptions::eFormatCategory& category) const = 0;
    // The category's default; the dollar format for a category without one.
    virtual const TBNumericOptions& GetDefaultForThisCategory(
        const TBNumericOptions::eFormatCategory& category) const = 0;
    // The first format equal to `options` (name, mask, category) copied to `out`.
    virtual bool16 FindMatch(const TBNumericOptions& options, TBNumericOptions& out) const = 0;
    // The first format with the mask of `options` copied to `out`.
    virtual bool16 FindByMask(const TBNumericOptions& options, TBNumericOptions& out) const = 0;
    // The first format whose mask contains `text` copied to `out`; false for an empty text.
    virtual bool16 FindMatch(const PMString& text, TBNumericOptions& out) const = 0;
    // The position among the formats of that category of the first one named `name`; -1.
    virtual int32 FindIndexByNameAndCategory(const PMString& name,
                                             const TBNumericOptions::eFormatCategory& category) const = 0;
    // `options` becomes the currency default, whatever its category was.
    virtual void ApplyDefaults(TBNumericOptions& options) const = 0;
    // Adds a user-defined custom format with this mask through the undoable
    // new-example-format command.
    virtual void ProcessAddExampleCmd(const PMString& mask) = 0;
    // Kept for callers only; not stored.
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;

protected:
    ~ITBFieldFormatList() override = default;
};
