#pragma once
// The document's rule-set manager (on the document). So far it keeps the storage name that
// chooses where the document's rules live: empty, in the document; otherwise in that
// storage of the workspace's rule folder. Rule sets themselves come later.

#include "TBID.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBFormattingRuleSetMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFORMATTINGRULESETMGR;

    virtual const PMString& GetSetName() const = 0;
    // Inside a command; an equal name changes nothing.
    virtual void SetSetName(const PMString& name) = 0;
    // Chooses the storage through the store-in-document command; its error code.
    virtual ErrorCode ProcessSetRuleSetCmd(const PMString& storage) = 0;
    // Renames the rule's entry in every rule-set folder of the document's storage; false
    // with the first failure's text in `error`.
    virtual bool16 F_SyncOnRuleNameChange(const WideString& oldName, const WideString& newName, PMString& error) = 0;
};
