#pragma once
// ITBDynamicData on the project's boss: the factory definitions of the project's dynamic
// data and the modification time of the file they were last written to.

#include "ITBDynamicData.h"
#include "objectmodel/CPMUnknown.h"

class TBDynamicData : public CPMUnknown<ITBDynamicData> {
public:
    explicit TBDynamicData(IPMUnknown* boss);

    void Clone(ITBDynamicData* source) override;
    bool16 HasFactories() const override { return fFactories.empty() ? kFalse : kTrue; }
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fXMLConfigurationTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fXMLConfigurationTimestamp; }
    // A factory element without its mandatory attributes throws the mapper's rule violation;
    // the factories read before it stay.
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    int32 GetFactoryCount() const override { return fFactories.Length(); }
    Factory* GetFactoryByIndex(int32 index) override;
    Factory* GetFactoryByName(const PMString& name) override;
    void RemoveFactory(const PMString& name) override;
    void AddFactory(const PMString& name) override;
    void AddFactory(const Factory& factory) override { fFactories.push_back(factory); }
    bool16 UpdateFactory(Factory& factory) override;
    void RemoveAllFactories() override { fFactories.clear(); }
    FactoryList& GetFactories() override { return fFactories; }
    void SetFactories(const FactoryList& factories) override { fFactories = factories; }

private:
    uint64 fXMLConfigurationTimestamp = 0;
    FactoryList fFactories;
};
