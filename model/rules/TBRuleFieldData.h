#pragma once
// The data of a rule field marker: rule name, command, revision, source data and the
// fields it depends on, packed to one string to travel with a marker or a page item.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

class TBRuleFieldData {
public:
    TBRuleFieldData() = default;

    void SetCommand(const WideString& command) { fCommand = command; }
    const WideString& GetCommand() const { return fCommand; }
    bool16 HasCommand() const { return fCommand.empty() ? kFalse : kTrue; }

    // Every part, each as its UTF-8 byte count, ":" and its bytes, after a version tag.
    PMString GetAsString() const;
    // False for an empty text; otherwise reads the packed form and returns true. Throws
    // TBError when the text is not in the packed form.
    bool16 SetFromString(const PMString& text);

private:
    PMString fRuleName;
    WideString fCommand;
    PMString fRevision;
    PMString fSourceData;
    K2Vector<PMString> fDependentFields;
};
