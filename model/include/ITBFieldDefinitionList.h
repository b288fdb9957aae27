#pragma once
// The ordered field definitions of a data source, on the project's boss (and on record-list
// bosses made to read a file or a synchronisation). A definition's index in the list is the
// index of its value in every record of the project.
//
// Beside list operations the list knows which fields the settings of a field refer to, and
// from that which fields to recompute when others change and in which order custom fields
// must be computed so that each comes after the fields it uses.
//
// Lookups answer borrowed pointers (the list keeps its references); misses answer nil or -1.

#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;
class ITBFieldDefinition;
class ITBXMLClassMapper;
class ITBEmbeddedCommandParser;

class ITBFieldDefinitionList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFIELDDEFINITIONLIST;

    // One field that could not be placed because of a circular dependency.
    struct TBCircularDependencyError {
        ITBFieldDefinition* fFieldDefinition = nullptr;  // borrowed
        PMString fDescription;                           // the cycle, names joined by " > "
    };
    using ErrorList = K2Vector<TBCircularDependencyError>;
    using iterator = K2Vector<ITBFieldDefinition*>::iterator;

    // The entry of `errors` for that very definition, or nil.
    static const TBCircularDependencyError* FindCyclicDependencyError(const ErrorList& errors,
                                                                      const ITBFieldDefinition* definition)
    {
        for (const TBCircularDependencyError& error : errors)
            if (error.fFieldDefinition == definition) return &error;
        return nullptr;
    }

    // Takes a reference and marks the list changed.
    virtual void Append(ITBFieldDefinition* definition) = 0;
    // Releases and removes; out of range changes nothing.
    virtual void RemoveByIndex(int32 index) = 0;
    // This list becomes a copy of `source` that shares no definition with it.
    virtual void Clone(ITBFieldDefinitionList* source) = 0;
    // This list takes the source's definitions themselves, one reference each.
    virtual void Replace(ITBFieldDefinitionList* source) = 0;
    virtual ITBFieldDefinition* GetByIndex(uint32 index) const = 0;
    // Case-insensitive; the first of equal names wins.
    virtual int32 GetIndexByName(const PMString& name) const = 0;
    virtual ITBFieldDefinition* GetByName(const PMString& name) const = 0;
    virtual int32 Length() const = 0;
    virtual void EmptyList() = 0;
    virtual void ReadWrite(IPMStream* stream) = 0;
    // Position of that very object, or -1.
    virtual int32 IndexOf(const ITBFieldDefinition* definition) const = 0;
    // The "field" elements and the "dependencygraph" on the mapper's current node.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;
    // The list or any of its definitions changed.
    virtual bool16 GetDirty() const = 0;
    virtual void SetDirty(bool16 dirty, bool16 alsoDefinitions) = 0;
    // Builds the sorted name index; call again after every change of the list.
    virtual void PrepareForFastAccess() = 0;
    virtual ITBFieldDefinition* GetByNameFast(const PMString& name) const = 0;
    virtual int32 GetIndexByNameFast(const PMString& name) const = 0;
    virtual K2Vector<int32> GetKeyFieldIndexes() const = 0;
    // Reorders `fields` (definitions of this list) so that each follows the fields it uses;
    // every field caught in a cycle goes to the end and gets one entry in `errors`.
    virtual void ReorderFieldsBasedOnDependencies(TBRefCountedList<ITBFieldDefinition>& fields, ErrorList* errors,
                                                  ITBEmbeddedCommandParser* parser) = 0;
    virtual void GetFieldsUsingEmbeddedFunctions(TBRefCountedList<ITBFieldDefinition>& out) = 0;
    // Every definition here has an equal namesake in `other`.
    virtual bool16 Compare(ITBFieldDefinitionList* other) = 0;
    virtual iterator begin() = 0;
    virtual iterator end() = 0;
    // The removed definition is not released: its reference passes to the caller.
    virtual iterator erase(iterator at) = 0;
    virtual void Log() = 0;
    // `replacement` takes the place of `old` (found by identity); nothing when absent.
    virtual void Replace(ITBFieldDefinition* old, ITBFieldDefinition* replacement) = 0;
    // The named fields (those that exist) and every field using them, in computing order.
    virtual K2Vector<PMString> GetFieldsAffectedByTheseFieldsChanging(const K2Vector<PMString>& names) = 0;
    // After the named fields' settings changed: rebuilds the dependencies of those whose
    // revision moved and appends their names to `changed`.
    virtual void RebuildDependenciesForFields(const K2Vector<PMString>& names, K2Vector<PMString>* changed) = 0;
};
