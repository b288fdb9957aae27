#pragma once
// A placed rule item's own data kept for the length of a scope, so that the item a script
// leaves in its place can be given it: the plug-in's black-box data, the rule data, the
// record sets with their pagination level, and the pagination attributes.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

class ICommand;
class IPMUnknown;

class RuleDataSaver {
public:
    // Missing interfaces on the item raise internal TBErrors.
    explicit RuleDataSaver(const UIDRef& item);
    ~RuleDataSaver();
    RuleDataSaver(const RuleDataSaver&) = delete;
    RuleDataSaver& operator=(const RuleDataSaver&) = delete;

    // The saved data onto `target`; the commands' codes are not consulted.
    void RestoreTo(const UIDRef& target);

private:
    std::vector<uint8> fBlackBox;
    bool fHasBlackBox = false;
    InterfacePtr<ICommand> fRuleDataCmd;
    InterfacePtr<ICommand> fRecordSetsCmd;
    InterfacePtr<IPMUnknown> fAttributes;
};

// The items of `second` that `first` does not hold (each UID of `first` taken out once), in
// `second`'s order.
void DiffUIDList(const UIDList& first, const UIDList& second, UIDList& result);
