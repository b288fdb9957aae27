/*
 * Implements the language's built-in functions and the table that ties each name to its parameter
 * types and body. A call takes three stages: Find gets the table entry, CheckArity tests the
 * number of arguments, and Call checks their types and then runs the body. The bodies index,
 * dereference and convert their arguments without checks of their own, so they depend on both
 * checks having passed. Bodies that take an expression reference go back into the interpreter once
 * for each array element. Failures are thrown as JMESPathException, while a calculation with no
 * usable answer, such as the average of an empty array, gives null.
 */
#include "JMESPathFunctions.h"

#include "JMESPathException.h"
#include "JMESPathInterpreter.h"
#include "JMESPathValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

namespace {

using Arguments = std::vector<JMESPathFunctionArgument>;

// The argument must hold a value: for an expression reference fValue is null. CheckTypes settles
// this before a body runs, because the expression bit is not part of kJMESPathAny.
const JMESPathValue& Value(const Arguments& arguments, std::size_t index)
{
    return *arguments[index].fValue;
}

// Returns a reference into the argument, without a copy. get_ref throws the JSON library's own
// type error on anything but a string, so the parameter must be declared as a string or the caller
// must test it first, as Contains does.
const std::string& Text(const Arguments& arguments, std::size_t index)
{
    return Value(arguments, index).get_ref<const std::string&>();
}

[[noreturn]] void InvalidType(std::string_view function, const std::string& detail)
{
    throw JMESPathException(JMESPathErrorKind::kInvalidType, std::string(function) + "() " + detail);
}

// Joins the names of the set bits in table order, not in the order the caller combined them:
// kJMESPathArray | kJMESPathString gives "a string or an array".
std::string DescribeTypes(unsigned types)
{
    // The whole mask must be present. Testing for a nonzero result would call a plain number
    // parameter "any value" too.
    if ((types & kJMESPathAny) == kJMESPathAny) return "any value";
    static const std::pair<unsigned, const char*> kNames[] = {
        {kJMESPathNumber, "a number"},
        {kJMESPathString, "a string"},
        {kJMESPathBoolean, "a boolean"},
        {kJMESPathArray, "an array"},
        {kJMESPathObject, "an object"},
        {kJMESPathNull, "null"},
        {kJMESPathExpression, "an expression reference (&...)"},
        {kJMESPathArrayOfNumbers, "an array of numbers"},
        {kJMESPathArrayOfStrings, "an array of strings"},
    };
    std::string text;
    for (const auto& [type, name] : kNames) {
        if (!(types & type)) continue;
        if (!text.empty()) text += " or ";
        text += name;
    }
    return text;
}

// True for an empty array, which therefore passes both as an array of numbers and as an array of
// strings. The bodies have to cope with having no elements.
bool AllElements(const JMESPathValue& array, bool (JMESPathValue::*test)() const noexcept)
{
    return std::all_of(array.begin(), array.end(), [test](const JMESPathValue& v) { return (v.*test)(); });
}

bool Matches(unsigned types, const JMESPathFunctionArgument& argument)
{
    // This must come first, since an expression argument has no value to dereference. kJMESPathAny
    // lacks this bit, so not_null(&a) is refused.
    if (argument.fExpression) return types & kJMESPathExpression;
    const JMESPathValue& value = *argument.fValue;
    if (value.is_number()) return types & kJMESPathNumber;
    if (value.is_string()) return types & kJMESPathString;
    if (value.is_boolean()) return types & kJMESPathBoolean;
    if (value.is_object()) return types & kJMESPathObject;
    if (value.is_null()) return types & kJMESPathNull;
    // A plain array parameter takes any elements, so it is settled before the two tests that have
    // to scan the whole array.
    if (types & kJMESPathArray) return true;
    if ((types & kJMESPathArrayOfNumbers) && AllElements(value, &JMESPathValue::is_number)) return true;
    // Each scan covers the whole array for one type, so [1, "a"] fails both even when a parameter
    // allows numbers or strings.
    return (types & kJMESPathArrayOfStrings) && AllElements(value, &JMESPathValue::is_string);
}

// Used for arguments that Matches has refused. Here too the expression test guards the dereference
// of fValue.
std::string DescribeArgument(const JMESPathFunctionArgument& argument)
{
    if (argument.fExpression) return "an expression reference";
    const JMESPathValue& value = *argument.fValue;
    if (value.is_array()) return "an array of mixed or unfit elements";
    return JMESPathValues::TypeName(value);
}

void CheckTypes(const JMESPathFunction& function, const Arguments& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Arguments beyond the declared parameters reuse the last one, which is how variadic
        // functions are checked: the third argument of merge is tested against parameter 0. The
        // subtraction needs at least one declared parameter, as every table row has.
        const unsigned types = function.fParameters[std::min(i, function.fParameters.size() - 1)];
        if (Matches(types, arguments[i])) continue;
        InvalidType(function.fName, "expects " + DescribeTypes(types) + " as argument " + std::to_string(i + 1) +
                                        ", got " + DescribeArgument(arguments[i]));
    }
}

// The keys of sort_by, min_by and max_by: all numbers or all strings.
std::vector<JMESPathHandle> SortKeys(std::string_view function, const JMESPathValue& array,
                                     const JMESPathNode& expression, JMESPathInterpreter& interpreter)
{
    // The keys stay in handles, so a key picked out of an element is borrowed and not copied. The
    // array and the expression must therefore outlive the returned vector.
    std::vector<JMESPathHandle> keys;
    keys.reserve(array.size());
    for (const auto& element : array) {
        keys.push_back(interpreter.Visit(expression, element));
        const JMESPathValue& key = keys.back().Get();
        // The first key sets the type for the rest and is also compared with itself. Keys 1, 2,
        // "a" fail at the third element, and a null key fails wherever it stands, so Compare later
        // sees keys of one kind only.
        const JMESPathValue& first = keys.front().Get();
        const bool fits = key.is_number() || key.is_string();
        if (!fits || key.is_number() != first.is_number()) {
            InvalidType(function, std::string("expects its expression to give all numbers or all strings, got ") +
                                      JMESPathValues::TypeName(key) + " after " + JMESPathValues::TypeName(first));
        }
    }
    return keys;
}

// Serves both max_by and min_by: `wanted` is 1 or -1 and flips the sign of the comparison. The
// result is the element itself, not its key.
JMESPathValue ExtremeBy(std::string_view function, const Arguments& arguments, JMESPathInterpreter& interpreter,
                        int wanted)
{
    const JMESPathValue& array = Value(arguments, 0);
    // With no elements there is no index 0 to start from, so the answer is null.
    if (array.empty()) return nullptr;
    const auto keys = SortKeys(function, array, *arguments[1].fExpression, interpreter);
    std::size_t best = 0;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The comparison is strict, so the first of several equal keys wins: keys 3, 7, 7 with
        // wanted 1 give index 1.
        if (JMESPathValues::Compare(keys[i].Get(), keys[best].Get()) * wanted > 0) best = i;
    }
    return array[best];
}

// The same search as ExtremeBy, but on the elements themselves. The parameter type has already
// ensured that they are all numbers or all strings.
JMESPathValue Extreme(const Arguments& arguments, int wanted)
{
    const JMESPathValue& array = Value(arguments, 0);
    if (array.empty()) return nullptr;
    std::size_t best = 0;
    for (std::size_t i = 1; i < array.size(); ++i) {
        if (JMESPathValues::Compare(array[i], array[best]) * wanted > 0) best = i;
    }
    return array[best];
}

JMESPathValue Abs(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& number = Value(arguments, 0);
    // Unsigned values also count as integers in the JSON library. They leave here first, because
    // one above the int64 maximum would not survive the conversion below.
    if (number.is_number_unsigned()) return number;
    if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        // The lowest int64 has no positive counterpart in that type, and negating it would
        // overflow. It is converted to double first and gives 9223372036854775808.0.
        if (value == std::numeric_limits<std::int64_t>::min()) return -static_cast<double>(value);
        return value < 0 ? -value : value;
    }
    return std::fabs(number.get<double>());
}

JMESPathValue Avg(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& array = Value(arguments, 0);
    if (array.empty()) return nullptr;
    double sum = 0;
    for (const auto& element : array) sum += JMESPathValues::ToDouble(element);
    const double average = sum / static_cast<double>(array.size());
    // Large elements can push the sum past the range of double. Infinity has no JSON form, so the
    // answer becomes null.
    if (!std::isfinite(average)) return nullptr;
    return average;
}

JMESPathValue Ceil(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& number = Value(arguments, 0);
    // Whole numbers are returned untouched; a trip through double would round those above 2^53
    // that it cannot represent.
    if (number.is_number_integer()) return number;
    return JMESPathValues::MakeNumber(std::ceil(number.get<double>()));
}

JMESPathValue Floor(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& number = Value(arguments, 0);
    if (number.is_number_integer()) return number;
    return JMESPathValues::MakeNumber(std::floor(number.get<double>()));
}

JMESPathValue Contains(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& subject = Value(arguments, 0);
    const JMESPathValue& search = Value(arguments, 1);
    if (subject.is_string()) {
        // The type test has to come before Text, which needs a string. Searching a string for a
        // number is thus false and not an error.
        return search.is_string() && Text(arguments, 0).find(Text(arguments, 1)) != std::string::npos;
    }
    return std::any_of(subject.begin(), subject.end(),
                       [&search](const JMESPathValue& element) { return JMESPathValues::Equal(element, search); });
}

JMESPathValue EndsWith(const Arguments& arguments, JMESPathInterpreter&)
{
    return Text(arguments, 0).ends_with(Text(arguments, 1));
}

JMESPathValue StartsWith(const Arguments& arguments, JMESPathInterpreter&)
{
    return Text(arguments, 0).starts_with(Text(arguments, 1));
}

// Charges the interpreter for the text before building it, so an oversized result is stopped
// before its memory is taken.
JMESPathValue Join(const Arguments& arguments, JMESPathInterpreter& interpreter)
{
    const std::string& glue = Text(arguments, 0);
    // The glue repeats between every two elements: counted before the text is made.
    std::int64_t bytes = 0;
    // Counts one glue for each element, one more than is used. Joining "a" and "b" with ", "
    // counts 6 bytes for a text of 4, so the estimate is never too low.
    for (const auto& element : Value(arguments, 1))
        bytes += static_cast<std::int64_t>(glue.size() + element.get_ref<const std::string&>().size());
    interpreter.Making(bytes);
    std::string joined;
    bool first = true;
    for (const auto& element : Value(arguments, 1)) {
        if (!first) joined += glue;
        joined += element.get_ref<const std::string&>();
        first = false;
    }
    return joined;
}

// Walks the object in its own iteration order, as Values does, so the two results for one object
// match position by position.
JMESPathValue Keys(const Arguments& arguments, JMESPathInterpreter&)
{
    JMESPathValue keys = JMESPathValue::array();
    for (const auto& item : Value(arguments, 0).items()) keys.push_back(item.key());
    return keys;
}

JMESPathValue Values(const Arguments& arguments, JMESPathInterpreter&)
{
    JMESPathValue values = JMESPathValue::array();
    for (const auto& value : Value(arguments, 0)) values.push_back(value);
    return values;
}

JMESPathValue Length(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& subject = Value(arguments, 0);
    // size() on the string would count bytes, and "é" takes two of them in UTF-8.
    if (subject.is_string()) return JMESPathValues::CodePointCount(Text(arguments, 0));
    return subject.size();
}

// Gives exactly one result per element. Nulls are kept, unlike in a projection, which drops them.
JMESPathValue Map(const Arguments& arguments, JMESPathInterpreter& interpreter)
{
    JMESPathValue results = JMESPathValue::array();
    for (const auto& element : Value(arguments, 1)) {
        JMESPathHandle value = interpreter.Visit(*arguments[0].fExpression, element);
        // A borrowed result is charged and copied, an owned one is moved into the list.
        results.push_back(interpreter.Copy(value));
    }
    return results;
}

JMESPathValue Max(const Arguments& arguments, JMESPathInterpreter&)
{
    return Extreme(arguments, 1);
}

JMESPathValue Min(const Arguments& arguments, JMESPathInterpreter&)
{
    return Extreme(arguments, -1);
}

JMESPathValue MaxBy(const Arguments& arguments, JMESPathInterpreter& interpreter)
{
    return ExtremeBy("max_by", arguments, interpreter, 1);
}

JMESPathValue MinBy(const Arguments& arguments, JMESPathInterpreter& interpreter)
{
    return ExtremeBy("min_by", arguments, interpreter, -1);
}

JMESPathValue Merge(const Arguments& arguments, JMESPathInterpreter&)
{
    JMESPathValue merged = JMESPathValue::object();
    for (const auto& argument : arguments) {
        // Later arguments overwrite earlier ones key by key, and only at the top level: merging
        // {"a": {"x": 1}} with {"a": {"y": 2}} gives {"a": {"y": 2}}.
        for (const auto& item : argument.fValue->items()) merged[item.key()] = item.value();
    }
    return merged;
}

// The arguments were all evaluated before the call, so a failure in a later one is raised even if
// an earlier one is not null.
JMESPathValue NotNull(const Arguments& arguments, JMESPathInterpreter&)
{
    for (const auto& argument : arguments) {
        if (!argument.fValue->is_null()) return *argument.fValue;
    }
    return nullptr;
}

JMESPathValue Reverse(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& subject = Value(arguments, 0);
    if (subject.is_array()) {
        JMESPathValue reversed = JMESPathValue::array();
        for (auto it = subject.rbegin(); it != subject.rend(); ++it) reversed.push_back(*it);
        return reversed;
    }
    // Whole code points move, their bytes keep their order.
    const std::string& text = Text(arguments, 0);
    std::string reversed;
    reversed.reserve(text.size());
    std::size_t end = text.size();
    while (end > 0) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For "aé", bytes 61
        // C3 A9, end is 3 and start goes from 2 to 1, so C3 A9 is appended first and then 61.
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        reversed.append(text, start, end - start);
        end = start;
    }
    return reversed;
}

JMESPathValue Sort(const Arguments& arguments, JMESPathInterpreter&)
{
    // Sorting works in place, so it needs a copy: the argument may be borrowed from the document.
    // Being stable, the sort keeps elements that compare equal in their original order.
    JMESPathValue sorted = Value(arguments, 0);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const JMESPathValue& a, const JMESPathValue& b) { return JMESPathValues::Compare(a, b) < 0; });
    return sorted;
}

JMESPathValue SortBy(const Arguments& arguments, JMESPathInterpreter& interpreter)
{
    const JMESPathValue& array = Value(arguments, 0);
    // Keys are computed once per element up front, so the expression is not run again for each
    // comparison of the sort.
    const auto keys = SortKeys("sort_by", array, *arguments[1].fExpression, interpreter);
    std::vector<std::size_t> order(array.size());
    // Sorts positions instead of elements, which keeps each key matched to its element. Keys 3, 1,
    // 2 turn the order 0, 1, 2 into 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return JMESPathValues::Compare(keys[a].Get(), keys[b].Get()) < 0;
    });
    JMESPathValue sorted = JMESPathValue::array();
    for (std::size_t index : order) sorted.push_back(array[index]);
    return sorted;
}

// Keeps an exact and a floating-point total side by side, so that switching to double needs no
// second pass. An empty array gives the whole number 0.
JMESPathValue Sum(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& array = Value(arguments, 0);
    // Whole numbers add up exactly as long as they fit; otherwise the sum is a double.
    std::int64_t exact = 0;
    bool isExact = true;
    double sum = 0;
    for (const auto& element : array) {
        sum += JMESPathValues::ToDouble(element);
        if (!isExact) continue;
        // The order of these tests matters: fractions and unsigned values too large for int64 are
        // ruled out before the element is read as int64. On overflow `exact` holds a wrapped
        // value, which is not used again once isExact is false. For 9223372036854775807 and 1 the
        // result is the double total.
        if (!element.is_number_integer() ||
            (element.is_number_unsigned() &&
             element.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) ||
            __builtin_add_overflow(exact, element.get<std::int64_t>(), &exact)) {
            isExact = false;
        }
    }
    if (isExact) return exact;
    if (!std::isfinite(sum)) return nullptr;
    return sum;
}

JMESPathValue ToArray(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& value = Value(arguments, 0);
    if (value.is_array()) return value;
    // A value that is not an array becomes the single element of a new one, null included:
    // to_array(null) gives [null].
    return JMESPathValue::array({value});
}

// Accepts exactly the JSON number grammar over the whole text. The parser alone would be looser,
// as it skips surrounding white space and would take " 1".
bool IsJSONNumber(const std::string& text)
{
    std::size_t i = 0;
    auto digits = [&text, &i]() {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0') {
        // A leading zero stands alone. For "01" the index stops at 1, neither a fraction nor an
        // exponent follows, and the final length test fails.
        ++i;
    } else if (digits() == 0) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point needs digits after it, so "1." is refused. The exponent follows the same rule,
        // with an optional sign before its digits.
        if (digits() == 0) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

JMESPathValue ToNumber(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& value = Value(arguments, 0);
    if (value.is_number()) return value;
    // Text that is not a number gives null and not an error, and so do booleans, arrays, objects
    // and null.
    if (!value.is_string() || !IsJSONNumber(Text(arguments, 0))) return nullptr;
    // With exceptions turned off, a failed parse yields a discarded value, which the next test
    // turns into null.
    JMESPathValue number = JMESPathValue::parse(Text(arguments, 0), nullptr, false);
    if (!number.is_number()) return nullptr;
    if (number.is_number_float() && !std::isfinite(number.get<double>())) return nullptr;
    return number;
}

JMESPathValue ToString(const Arguments& arguments, JMESPathInterpreter&)
{
    const JMESPathValue& value = Value(arguments, 0);
    // Strings come back as they are; dumping one would add quotes and escapes.
    if (value.is_string()) return value;
    // Writes compact JSON with non-ASCII characters left unescaped. The replace handler puts
    // U+FFFD in place of invalid UTF-8, on which dump would throw by default.
    return value.dump(-1, ' ', false, JMESPathValue::error_handler_t::replace);
}

JMESPathValue Type(const Arguments& arguments, JMESPathInterpreter&)
{
    return JMESPathValues::TypeName(Value(arguments, 0));
}

// Lets one kind or the other through, never a mix, so Max, Min and Sort can compare any two
// elements.
constexpr unsigned kNumberOrStringArray = kJMESPathArrayOfNumbers | kJMESPathArrayOfStrings;

// Built on first use and constant from then on, so the pointers Find hands out stay valid while
// the program runs. A new function needs a row here, and its declared types must cover whatever
// its body reads without checking.
const std::vector<JMESPathFunction>& Table()
{
    static const std::vector<JMESPathFunction> kTable = {
        {"abs", {kJMESPathNumber}, false, Abs},
        {"avg", {kJMESPathArrayOfNumbers}, false, Avg},
        {"ceil", {kJMESPathNumber}, false, Ceil},
        {"contains", {kJMESPathArray | kJMESPathString, kJMESPathAny}, false, Contains},
        {"ends_with", {kJMESPathString, kJMESPathString}, false, EndsWith},
        {"floor", {kJMESPathNumber}, false, Floor},
        {"join", {kJMESPathString, kJMESPathArrayOfStrings}, false, Join},
        {"keys", {kJMESPathObject}, false, Keys},
        {"length", {kJMESPathString | kJMESPathArray | kJMESPathObject}, false, Length},
        {"map", {kJMESPathExpression, kJMESPathArray}, false, Map},
        {"max", {kNumberOrStringArray}, false, Max},
        {"max_by", {kJMESPathArray, kJMESPathExpression}, false, MaxBy},
        {"merge", {kJMESPathObject}, true, Merge},
        {"min", {kNumberOrStringArray}, false, Min},
        {"min_by", {kJMESPathArray, kJMESPathExpression}, false, MinBy},
        {"not_null", {kJMESPathAny}, true, NotNull},
        {"reverse", {kJMESPathString | kJMESPathArray}, false, Reverse},
        {"sort", {kNumberOrStringArray}, false, Sort},
        {"sort_by", {kJMESPathArray, kJMESPathExpression}, false, SortBy},
        {"starts_with", {kJMESPathString, kJMESPathString}, false, StartsWith},
        {"sum", {kJMESPathArrayOfNumbers}, false, Sum},
        {"to_array", {kJMESPathAny}, false, ToArray},
        {"to_number", {kJMESPathAny}, false, ToNumber},
        {"to_string", {kJMESPathAny}, false, ToString},
        {"type", {kJMESPathAny}, false, Type},
        {"values", {kJMESPathObject}, false, Values},
    };
    return kTable;
}

}  // namespace

// The match is exact and case-sensitive. An unknown name gives null, which the caller has to
// handle.
const JMESPathFunction* JMESPathFunctions::Find(std::string_view name)
{
    for (const auto& function : Table()) {
        if (function.fName == name) return &function;
    }
    return nullptr;
}

void JMESPathFunctions::CheckArity(const JMESPathFunction& function, std::size_t count, std::size_t position)
{
    const std::size_t expected = function.fParameters.size();
    // For a variadic function the declared parameters are a minimum. Calling merge with nothing
    // reports "merge() takes at least 1 argument, 0 given".
    if (function.fVariadic ? count >= expected : count == expected) return;
    const std::string plural = expected == 1 ? " argument" : " arguments";
    throw JMESPathException(JMESPathErrorKind::kInvalidArity,
                            std::string(function.fName) + "() takes " + (function.fVariadic ? "at least " : "") +
                                std::to_string(expected) + plural + ", " + std::to_string(count) + " given",
                            position);
}

JMESPathValue JMESPathFunctions::Call(const JMESPathFunction& function,
                                      const std::vector<JMESPathFunctionArgument>& arguments,
                                      JMESPathInterpreter& interpreter)
{
    // Has to run before the body. The number of arguments is not tested again here, so CheckArity
    // must have accepted it earlier.
    CheckTypes(function, arguments);
    return function.fBody(arguments, interpreter);
}
