#pragma once
// A document's formatting-rule settings (on the document): the default data source of its
// rules and whether rule labels are shown on rule page items. The set-document-rule-data
// command carries the same data, naming in its valid fields the settings that change.

#include "TBID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBFormattingRulesDocData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFORMATTINGRULESDOCDATA;

    enum eAdornmentDisplay : int32 { kRuleLabelsShown = 0, kRuleLabelsHidden = 1 };
    enum : int32 { kValidDefaultDataSource = 1, kValidAdornmentDisplay = 2 };

    virtual int32 GetValidFields() const = 0;
    // Not journaled.
    virtual void SetValidFields(int32 fields) = 0;
    virtual const WideString& GetDefaultDataSource() const = 0;
    virtual void SetDefaultDataSource(const WideString& name) = 0;
    // Through the set-document-rule-data command; its error code, kFailure when the object is
    // in no document or the command cannot be made.
    virtual ErrorCode ProcessSetDefaultDataSourceCmd(const WideString& name) = 0;
    virtual ErrorCode ProcessSetAdornmentDisplayCmd(eAdornmentDisplay display) = 0;
    virtual void SetAdornmentDisplay(eAdornmentDisplay display) = 0;
    virtual eAdornmentDisplay GetAdornmentDisplay() const = 0;
    // Takes over the settings that `other`'s valid fields name.
    virtual void Copy(const ITBFormattingRulesDocData* other) = 0;
};
