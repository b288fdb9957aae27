#pragma once
// The data of a rule field marker: rule name, command, revision, source data and the
// fields it depends on, packed to one string to travel with a marker or a page item.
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
    void SetRevision(uint64 revision);
    uint64 GetRevision() const;
    // What the placement was made from: the field's content, or its table's hash.
    void SetSourceData(const PMString& data) { fSourceData = data; }
    const PMString& GetSourceData() const { return fSourceData; }
    // The fields the placement depends on, each with its dependency value when placed.
    void AddDependency(const PMString& fieldName, const PMString& value);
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
    K2Vector<PMString> fDependentFields;  // name, value, name, value...
};
