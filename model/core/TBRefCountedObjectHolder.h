#pragma once
// ITBRefCountedObjectHolder: not persistent; the held object lives as long as the holder's
// boss or until another object is set.

#include "ITBRefCountedObjectHolder.h"
#include "objectmodel/CPMUnknown.h"

class TBRefCountedObjectHolder : public CPMUnknown<ITBRefCountedObjectHolder> {
public:
    explicit TBRefCountedObjectHolder(IPMUnknown* boss);
    ~TBRefCountedObjectHolder() override;

    TBRefCountedObjectHolder(const TBRefCountedObjectHolder&) = delete;
    TBRefCountedObjectHolder& operator=(const TBRefCountedObjectHolder&) = delete;

    void SetRefCountedObject(ITBRefCountedObject* object) override;
    ITBRefCountedObject* GetRefCountedObject() const override { return fObject; }

    void SetFirstValue(int32 value) override { fFirstValue = value; }
    int32 GetFirstValue() const override { return fFirstValue; }
    void SetSecondValue(int32 value) override { fSecondValue = value; }
    int32 GetSecondValue() const override { return fSecondValue; }

private:
    ITBRefCountedObject* fObject = nullptr;
    int32 fFirstValue = 0;
    int32 fSecondValue = 0;
};
