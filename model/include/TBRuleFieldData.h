#pragma once
// The data of a rule field marker: rule name, command, revision, source data and the
// fields it depends on, written as one small XML document ("tbscript") to travel with a
// marker or a page item. The packed text of earlier builds ("TBRFD1;...") still reads.
// Every subsystem that reads or writes a rule field marker keeps one by value, so the type
// is declared here; its packing and content check are built with the formatting rules.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

class ITBField;
class ITBProject;
class ITBRecord;

class TBRuleFieldData {
public:
    TBRuleFieldData() = default;

    void SetRuleName(const PMString& name) { fRuleName = name; }
    const PMString& GetRuleName() const { return fRuleName; }
    bool16 HasRuleName() const { return fRuleName.IsEmpty() ? kFalse : kTrue; }
    void SetRevision(uint64 revision) { fRevision = revision; }
    uint64 GetRevision() const { return fRevision; }
    // What the placement was made from: the field's content, or its table's hash.
    void SetSourceData(const PMString& data) { fSourceData = data; }
    const PMString& GetSourceData() const { return fSourceData; }
    // The fields the placement depends on, each with its dependency value when placed.
    void AddDependency(const PMString& fieldName, const PMString& value);
    void AddFieldData(const PMString& fieldName, const PMString& value) { AddDependency(fieldName, value); }
    // The value of the first dependency of exactly that name; nil when none.
    const PMString* FindFieldData(const PMString& fieldName) const;
    int32 CountDependencies() const { return static_cast<int32>(fDependentFields.size() / 2); }
    const PMString& GetDependencyName(int32 index) const { return fDependentFields[2 * index]; }
    const PMString& GetDependencyValue(int32 index) const { return fDependentFields[2 * index + 1]; }
    // Whether the record still gives what the placement was made from: the field's own
    // dependency value and that of every dependency, asked of the tag toolbox. A dependency
    // the record no longer has, or a value that cannot be had, does not match.
    bool16 ContentMatch(ITBProject* project, ITBRecord* record, ITBField* field) const;

    void SetCommand(const WideString& command) { fCommand = command; }
    const WideString& GetCommand() const { return fCommand; }
    bool16 HasCommand() const { return fCommand.empty() ? kFalse : kTrue; }

    // The XML document: "tbscript" with "rulename", "command" and "revision", its
    // "sourcedata" and, when there are dependencies, "depends" with one "field" each.
    PMString GetAsString() const;
    bool16 GetAsString(PMString& out) const;
    // False for an empty text, nothing changed; otherwise reads it and returns true. Throws
    // TBError (code 1 with the parser's message for text that is not XML) and leaves every
    // member as it was when the text cannot be read. An attribute the text lacks keeps its
    // member's value.
    bool16 SetFromString(const PMString& text);

private:
    PMString fRuleName;
    WideString fCommand;
    uint64 fRevision = 0;
    PMString fSourceData;
    K2Vector<PMString> fDependentFields;  // name, value, name, value...
};
