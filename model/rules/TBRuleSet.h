#pragma once
// A rule set: a named, ordered list of formatting-rule names. Placing data through the set
// takes, per record, the first rule of the list that fits. The rule-set manager keeps its
// sets by value, streams them inside its own data and writes them as "RuleSet" elements.
// Names compare without regard to letter case, except between two lists in operator==.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

class IPMStream;
class ITBXMLClassMapper;

class TBRuleSet {
public:
    TBRuleSet() = default;
    explicit TBRuleSet(const WideString& name) : fRuleSetName(name) {}
    TBRuleSet(const TBRuleSet& other) { Copy(other); }
    TBRuleSet& operator=(const TBRuleSet& other)
    {
        Copy(other);
        return *this;
    }
    ~TBRuleSet() = default;

    void Copy(const TBRuleSet& other);
    // Names equal ignoring case, lists equal name for name.
    bool16 operator==(const TBRuleSet& other) const;

    // The name, the count of names, then each name; a read takes only what the stream holds.
    void ReadWrite(IPMStream* stream);
    // The "RuleSet" element of the mapper: its mandatory "name" and one "Rule" per name.
    // 0, or kTBErrorReadingXMLErr (0x53528) or 0x5359A when a rule entry breaks the
    // element's rules (the names read before it stay). A set without its name throws the
    // mapper's rule violation to the caller.
    int32 ReadWriteXML(ITBXMLClassMapper* mapper);

    const WideString& GetRuleSetName() const { return fRuleSetName; }
    void SetRuleSetName(const WideString& name) { fRuleSetName = name; }

    int32 GetRuleCount() const { return fRuleList.Length(); }
    // Empty for an index outside the list.
    PMString GetNthRuleName(int32 n) const;
    void GetRuleList(K2Vector<WideString>& out) const { out = fRuleList; }
    const K2Vector<WideString>& GetRules() const { return fRuleList; }
    // The first name equal to `name` ignoring case; -1 when none.
    int32 GetRuleIndex(const PMString& name) const;

    // Appends, in order, each name the list does not hold yet (ignoring case).
    void AddRuleList(const K2Vector<WideString>& names);
    // Appends without any check.
    void AddRule(const WideString& name) { fRuleList.push_back(name); }
    void RemoveRuleList(const K2Vector<WideString>& names);
    // The first entry equal to `name` ignoring case; nothing when none.
    void RemoveRule(const WideString& name);
    // The first entry equal to the old name ignoring case takes the new name; whether one did.
    bool16 SyncOnRuleNameChange(const WideString& oldName, const WideString& newName);
    void UpdateRuleList(const K2Vector<WideString>& names) { fRuleList = names; }
    void ClearRuleList() { fRuleList.clear(); }
    // Nothing for an index outside the list.
    void RemoveRuleByIndex(int32 n);

private:
    WideString fRuleSetName;
    K2Vector<WideString> fRuleList;
};
