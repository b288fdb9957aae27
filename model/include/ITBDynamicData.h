#pragma once
// A project's dynamic-data configuration, on the project's boss: the factory definitions the
// project writes to "DynamicData.xml" (element "dynamicdata") when it holds any.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBXMLClassMapper;

class ITBDynamicData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDYNAMICDATA;

    // One factory definition; found by its name.
    class Factory {
    public:
        // The only kind so far, written "pair".
        static constexpr int32 kPair = 0;

        // The "factory" element's attributes and string arrays; a missing mandatory
        // attribute throws the mapper's rule violation.
        void ReadWriteXML(ITBXMLClassMapper* mapper);

        int32 fType = kPair;
        PMString fPrefix;
        PMString fName;
        K2Vector<PMString> fSourceFields;
        K2Vector<PMString> fCollationGroupPath;
    };
    using FactoryList = K2Vector<Factory>;

    // Takes a copy of the source's factories; the timestamp stays.
    virtual void Clone(ITBDynamicData* source) = 0;
    virtual bool16 HasFactories() const = 0;
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;
    // The "factory" elements on the mapper's current node.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual int32 GetFactoryCount() const = 0;
    // The caller keeps the index in range.
    virtual Factory* GetFactoryByIndex(int32 index) = 0;
    // The first of that name, or nil.
    virtual Factory* GetFactoryByName(const PMString& name) = 0;
    virtual void RemoveFactory(const PMString& name) = 0;
    virtual void AddFactory(const PMString& name) = 0;
    virtual void AddFactory(const Factory& factory) = 0;
    // The stored factory of that name takes the type, source fields and collation group
    // path (not the prefix); false when there is none.
    virtual bool16 UpdateFactory(Factory& factory) = 0;
    virtual void RemoveAllFactories() = 0;
    virtual FactoryList& GetFactories() = 0;
    virtual void SetFactories(const FactoryList& factories) = 0;
};
