#include "JMESPathValues.h"

#include <cmath>
#include <cstdint>

namespace {

bool IsInteger(const JMESPathValue& value)
{
    return value.is_number_integer();
}

__int128 ToWide(const JMESPathValue& value)
{
    if (value.is_number_unsigned()) return static_cast<__int128>(value.get<std::uint64_t>());
    return static_cast<__int128>(value.get<std::int64_t>());
}

template <typename T>
int Sign(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

int CompareNumbers(const JMESPathValue& left, const JMESPathValue& right)
{
    if (IsInteger(left) && IsInteger(right)) return Sign(ToWide(left), ToWide(right));
    return Sign(JMESPathValues::ToDouble(left), JMESPathValues::ToDouble(right));
}

bool EqualObjects(const JMESPathValue& left, const JMESPathValue& right)
{
    if (left.size() != right.size()) return false;
    for (auto it = left.begin(); it != left.end(); ++it) {
        auto other = right.find(it.key());
        if (other == right.end() || !JMESPathValues::Equal(it.value(), *other)) return false;
    }
    return true;
}

bool EqualArrays(const JMESPathValue& left, const JMESPathValue& right)
{
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!JMESPathValues::Equal(left[i], right[i])) return false;
    }
    return true;
}

}  // namespace

const char* JMESPathValues::TypeName(const JMESPathValue& value)
{
    if (value.is_number()) return "number";
    if (value.is_string()) return "string";
    if (value.is_boolean()) return "boolean";
    if (value.is_array()) return "array";
    if (value.is_object()) return "object";
    return "null";
}

bool JMESPathValues::IsTruthy(const JMESPathValue& value)
{
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    if (value.is_array() || value.is_object()) return !value.empty();
    return value.is_number();
}

bool JMESPathValues::Equal(const JMESPathValue& left, const JMESPathValue& right)
{
    if (left.is_number() && right.is_number()) return CompareNumbers(left, right) == 0;
    if (left.is_object() && right.is_object()) return EqualObjects(left, right);
    if (left.is_array() && right.is_array()) return EqualArrays(left, right);
    if (left.is_string() && right.is_string()) {
        return left.get_ref<const std::string&>() == right.get_ref<const std::string&>();
    }
    if (left.is_boolean() && right.is_boolean()) return left.get<bool>() == right.get<bool>();
    return left.is_null() && right.is_null();
}

int JMESPathValues::Compare(const JMESPathValue& left, const JMESPathValue& right)
{
    if (left.is_number() && right.is_number()) return CompareNumbers(left, right);
    // UTF-8 byte order is code point order.
    return left.get_ref<const std::string&>().compare(right.get_ref<const std::string&>());
}

double JMESPathValues::ToDouble(const JMESPathValue& number)
{
    if (number.is_number_unsigned()) return static_cast<double>(number.get<std::uint64_t>());
    if (number.is_number_integer()) return static_cast<double>(number.get<std::int64_t>());
    return number.get<double>();
}

JMESPathValue JMESPathValues::MakeNumber(double value)
{
    if (!std::isfinite(value)) return nullptr;
    constexpr double kExactLimit = 9007199254740992.0;  // 2^53
    if (value == std::floor(value) && std::fabs(value) <= kExactLimit) return static_cast<std::int64_t>(value);
    return value;
}

std::size_t JMESPathValues::CodePointCount(const std::string& text)
{
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}
