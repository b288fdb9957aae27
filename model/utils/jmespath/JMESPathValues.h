#pragma once
// The language's view of JSON values: type names, truth, equality and order.

#include "JMESPath.h"

#include <cstddef>
#include <string>

class JMESPathValues {
public:
    JMESPathValues() = delete;

    // "number", "string", "boolean", "array", "object" or "null".
    static const char* TypeName(const JMESPathValue& value);

    // False, null, "", [] and {} are false; everything else (0 included) is true.
    static bool IsTruthy(const JMESPathValue& value);

    // Deep equality; numbers compare by value (1 equals 1.0), objects regardless of order.
    static bool Equal(const JMESPathValue& left, const JMESPathValue& right);

    // <0, 0 or >0. Both numbers (integers compare exactly) or both strings (by code point).
    static int Compare(const JMESPathValue& left, const JMESPathValue& right);

    static double ToDouble(const JMESPathValue& number);

    // An integer when the value is a whole number that a double holds exactly, else a
    // floating-point number; null for infinities and NaN, which JSON cannot write.
    static JMESPathValue MakeNumber(double value);

    // Length in Unicode code points of valid UTF-8.
    static std::size_t CodePointCount(const std::string& text);
};
