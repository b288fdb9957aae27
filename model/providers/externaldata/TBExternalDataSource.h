/*
 * Holds one source's name, prefixes and switches in plain fields that the accessors hand straight
 * through. ReadWriteXML carries the fields to and from the project's XML, and Validate looks the
 * source up by fName, so the name is the key that must match a project configuration.
 */
#pragma once
// One external source of a combined data source (see ITBExternalDataSource).

#include "ITBExternalDataSource.h"

class TBExternalDataSource : public ITBExternalDataSource {
public:
    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override { fName = name; }
    bool16 IsAccessible() const override { return fAccessible; }
    const PMString& GetKeyPrefix() const override { return fKeyPrefix; }
    void SetKeyPrefix(const PMString& prefix) override { fKeyPrefix = prefix; }
    const PMString& GetFieldPrefix() const override { return fFieldPrefix; }
    void SetFieldPrefix(const PMString& prefix) override { fFieldPrefix = prefix; }
    bool16 GetSynchronizeAutomatically() const override { return fSynchronizeAutomatically; }
    void SetSynchronizeAutomatically(bool16 synchronize) override { fSynchronizeAutomatically = synchronize; }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    int32 Validate() const override;

private:
    PMString fName;
    // Kept in the XML only.
    PMString fGroupName;
    PMString fKeyPrefix;
    PMString fFieldPrefix;
    // No setter exists; ReadWriteXML is the route by which it changes.
    bool16 fAccessible = kFalse;
    bool16 fSynchronizeAutomatically = kFalse;
};
