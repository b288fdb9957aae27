#pragma once
// ITBFieldDefinitionList on the project's boss and on record-list bosses: the definitions in
// field order, a sorted name index for the command parser, and a cache of which fields each
// field uses (the dependency map), rebuilt per field when its definition's revision moves.

#include "ITBFieldDefinitionList.h"
#include "objectmodel/CPMUnknown.h"

#include <utility>

class TBFieldDefinitionList : public CPMUnknown<ITBFieldDefinitionList> {
public:
    // One node of the dependency map, at the same position as its definition.
    struct Node {
        K2Vector<int32> fDependencies;  // indexes of the fields this field uses, ascending
        int32 fIndex = -1;              // -1 while the node is stale
        int32 fRevisionNumber = 0;      // the definition's revision when the node was built
    };
    using DependencyMap = K2Vector<Node>;

    // Thrown and caught inside the enhanced reorder only.
    struct TBCircularDependencyException {
        int32 fFieldIndex;       // the field whose dependency closes the cycle
        int32 fDependencyIndex;  // that dependency, already on the resolution path
    };

    // Empty and clean. The preference "EnhancedDependencyChecking" (scope "Tabrova", default
    // on) chooses the enhanced or the legacy reorder for the list's life.
    explicit TBFieldDefinitionList(IPMUnknown* boss);
    ~TBFieldDefinitionList() override;

    void Append(ITBFieldDefinition* definition) override;
    void RemoveByIndex(int32 index) override;
    void Clone(ITBFieldDefinitionList* source) override;
    void Replace(ITBFieldDefinitionList* source) override;
    ITBFieldDefinition* GetByIndex(uint32 index) const override;
    int32 GetIndexByName(const PMString& name) const override;
    ITBFieldDefinition* GetByName(const PMString& name) const override;
    int32 Length() const override { return fFieldDefinitions.Length(); }
    void EmptyList() override;
    void ReadWrite(IPMStream* stream) override;
    int32 IndexOf(const ITBFieldDefinition* definition) const override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fXMLConfigurationTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fXMLConfigurationTimestamp; }
    bool16 GetDirty() const override;
    void SetDirty(bool16 dirty, bool16 alsoDefinitions) override;
    void PrepareForFastAccess() override;
    ITBFieldDefinition* GetByNameFast(const PMString& name) const override;
    int32 GetIndexByNameFast(const PMString& name) const override;
    K2Vector<int32> GetKeyFieldIndexes() const override;
    void ReorderFieldsBasedOnDependencies(TBRefCountedList<ITBFieldDefinition>& fields, ErrorList* errors,
                                          ITBEmbeddedCommandParser* parser) override;
    void GetFieldsUsingEmbeddedFunctions(TBRefCountedList<ITBFieldDefinition>& out) override;
    bool16 Compare(ITBFieldDefinitionList* other) override;
    iterator begin() override { return fFieldDefinitions.begin(); }
    iterator end() override { return fFieldDefinitions.end(); }
    iterator erase(iterator at) override;
    void Log() override;
    void Replace(ITBFieldDefinition* old, ITBFieldDefinition* replacement) override;
    K2Vector<PMString> GetFieldsAffectedByTheseFieldsChanging(const K2Vector<PMString>& names) override;
    void RebuildDependenciesForFields(const K2Vector<PMString>& names, K2Vector<PMString>* changed) override;

    virtual ITBFieldDefinition* GetByLogicalPosition(uint32 position) const;
    // The "dependencygraph" child of the mapper's node. A missing or malformed graph reads
    // as an empty map, rebuilt at the next use; a map behind the definitions is not written.
    virtual void ReadWriteDependencyMapXML(ITBXMLClassMapper* mapper);
    // Builds the map when it is empty or does not fit the list, else refreshes the nodes
    // whose definitions changed.
    virtual void CacheDependenciesIf();
    virtual void RebuildDependenciesForAllFields();
    virtual void ClearDependencyCache() { fDependencyMap.clear(); }

    // Appends to `out` the positions within `fields` of the fields `definition` uses. With a
    // nil parser one is made for the call.
    void GetIndexOfDependentFields(TBRefCountedList<ITBFieldDefinition>& fields, ITBFieldDefinition* definition,
                                   K2Vector<int32>& out, ITBEmbeddedCommandParser* parser);

    const DependencyMap& GetDependencyMap() const { return fDependencyMap; }
    bool16 IsEnhancedDependencyChecking() const { return fEnhancedDependencyChecking; }

private:
    bool16 InvalidDependencyMap() const { return fDependencyMap.Length() != Length() ? kTrue : kFalse; }
    bool16 DependencyMapIsCurrent() const;
    void RebuildDependenciesForChangedFieldDefinitions();
    void RebuildDependencyGraph();
    void ReadDependencyMap(ITBXMLClassMapper* mapper);
    void WriteDependencyMap(ITBXMLClassMapper* mapper);
    const PMString& NameAt(int32 index) const;

    void EnhancedReorder(TBRefCountedList<ITBFieldDefinition>& fields, ErrorList* errors);
    void LegacyReorder(TBRefCountedList<ITBFieldDefinition>& fields, ErrorList* errors,
                       ITBEmbeddedCommandParser* parser);
    void Resolve(int32 index, K2Vector<int32>& path, K2Vector<int32>& placed) const;
    bool ChainWalk(int32 node, int32 target, PMString& text, K2Vector<int32>& stack,
                   K2Vector<int32>& explored) const;
    bool GetFieldsThatNeedToBeUpdated(int32 field, int32 changed, K2Vector<int32>& visited, K2Vector<int32>& path,
                                      K2Vector<int32>& chain) const;
    void CheckDependencyOrderIsCorrect(TBRefCountedList<ITBFieldDefinition>& fields);

    K2Vector<ITBFieldDefinition*> fFieldDefinitions;  // one reference each
    K2Vector<std::pair<PMString, int32>> fFastLookup;
    bool16 fDirty = kFalse;
    uint64 fXMLConfigurationTimestamp = 0;
    DependencyMap fDependencyMap;
    bool16 fEnhancedDependencyChecking = kTrue;
};
