#pragma once
// ITBDSVFilterCreator on the view boss (persistent) and on the set-filter-creator command.
// Makes filters from a field's values.

#include "ITBDSVFilterCreator.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVFilterCreator : public CPMUnknown<ITBDSVFilterCreator> {
public:
    explicit TBDSVFilterCreator(IPMUnknown* boss);

    const PMString& GetField() const override { return fField; }
    void SetField(const PMString& field) override;
    bool16 GetOnSynchronize() const override { return fOnSynchronize; }
    void SetOnSynchronize(bool16 on) override { Store(fOnSynchronize, on); }
    bool16 GetRemovePrevious() const override { return fRemovePrevious; }
    void SetRemovePrevious(bool16 on) override { Store(fRemovePrevious, on); }
    void Clone(const ITBDSVFilterCreator* other) override;
    bool16 Create(ITBDSVFilterList* filters, ITBFieldDefinitionList* definitions) override;
    K2Vector<PMString> GetValues(ITBFieldDefinitionList* definitions) const override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    void Store(bool16& field, bool16 on);
    // The field's position among the definitions, -1 when it is none of them.
    int32 FindField(ITBFieldDefinitionList* definitions) const;

    PMString fField;
    bool16 fOnSynchronize = kFalse;
    bool16 fRemovePrevious = kFalse;
};
