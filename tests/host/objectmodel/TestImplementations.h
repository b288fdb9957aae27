#pragma once
// Small interfaces and implementations the object-model tests build bosses from. The
// same number 0x7001 is at once a class, an interface and an implementation ID.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IDs.h"

#include <string>
#include <vector>

// Both test interfaces name the implementation behind them, so that a test can ask an
// object it got by any ID without casting it to an interface it may not implement.
class ITestNamed : public IPMUnknown {
public:
    virtual std::string Name() const = 0;
};

class ITestValue : public ITestNamed {
public:
    static constexpr PMIID kDefaultIID{0x7001};
};

class ITestOther : public ITestNamed {
public:
    static constexpr PMIID kDefaultIID{0x7003};
};

constexpr ClassID kTestClass{0x7001};
constexpr ClassID kTestChildClass{0x7010};
constexpr ClassID kTestGrandchildClass{0x7011};
constexpr ClassID kTestThrowingClass{0x7020};
constexpr ClassID kTestAddInClass{0x7030};

constexpr PMIID IID_ITESTVALUE = ITestValue::kDefaultIID;
constexpr PMIID IID_ITESTOTHER = ITestOther::kDefaultIID;
constexpr PMIID IID_ITESTMISSING{0x7099};

// ITestOther on kTestClass is 0x7001, the class's own number, in the implementation space.
constexpr ImplementationID kTestOtherImpl{0x7001};
constexpr ImplementationID kTestValueImpl{0x7002};
constexpr ImplementationID kTestChildValueImpl{0x7004};
constexpr ImplementationID kTestThrowingImpl{0x7005};
constexpr ImplementationID kTestQueryingImpl{0x7006};

// Constructions and destructions of test implementations, in order.
std::vector<std::string>& TestLog();
