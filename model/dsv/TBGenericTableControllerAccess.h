#pragma once
// ITBTableControllerAccess on an object that carries its table controller itself.

#include "ITBTableControllerAccess.h"
#include "objectmodel/CPMUnknown.h"

class TBGenericTableControllerAccess : public CPMUnknown<ITBTableControllerAccess> {
public:
    explicit TBGenericTableControllerAccess(IPMUnknown* boss) : CPMUnknown<ITBTableControllerAccess>(boss) {}

    ITBTableController* QueryTableController() const override;
};
