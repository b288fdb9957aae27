#pragma once
// A reference-counted object for tests that writes its name into a shared record when it
// is destroyed, so tests can see deaths without touching freed memory.

#include "TTBRefCountedObject.h"

#include <string>
#include <vector>

class RefCountedProbe : public TTBRefCountedObject<> {
public:
    RefCountedProbe(std::string name, std::vector<std::string>& deaths) : fName(std::move(name)), fDeaths(&deaths) {}
    ~RefCountedProbe() override { fDeaths->push_back(fName); }

    const std::string& Name() const { return fName; }

private:
    std::string fName;
    std::vector<std::string>* fDeaths;
};
