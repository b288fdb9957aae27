#include "TBDSVUtilities.h"

#include "ITBDSVBossList.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRegExUtils.h"
#include "ITBProject.h"
#include "ITBTabularData.h"
#include "TBID.h"
#include "base/PMReal.h"
#include "base/UID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <cmath>
#include <optional>

REGISTER_IMPLEMENTATION(TBDSVUtilities, kTBDSVUtilitiesImpl)

namespace {

constexpr double kTolerance = 1e-8;
constexpr int32 kUtilitiesOperandBits = 0x7F;

enum class Outcome { kMatch, kNoMatch, kAsText };

Outcome Answer(bool matches)
{
    return matches ? Outcome::kMatch : Outcome::kNoMatch;
}

// Operands 0 to 5 on two numbers; kAsText for the others.
Outcome CompareNumbers(int32 operand, double a, double b)
{
    switch (operand) {
        case ITBDSVFilter::kGreaterThan:
            return Answer(a > b + kTolerance);
        case ITBDSVFilter::kGreaterThanEquals:
            return Answer(a >= b - kTolerance);
        case ITBDSVFilter::kLessThan:
            return Answer(a < b - kTolerance);
        case ITBDSVFilter::kLessThanEquals:
            return Answer(a <= b + kTolerance);
        case ITBDSVFilter::kNotEquals:
            return Answer(!(std::fabs(a - b) < kTolerance));
        case ITBDSVFilter::kEquals:
            return Answer(std::fabs(a - b) < kTolerance);
        default:
            return Outcome::kAsText;
    }
}

bool IsEmptinessTest(int32 operand)
{
    return operand == ITBDSVFilter::kIsEmpty || operand == ITBDSVFilter::kIsNotEmpty;
}

Outcome CompareDates(ITBField* field, int32 operand, const PMString& value)
{
    const PMString& content = field->GetFormattedContent();
    if (IsEmptinessTest(operand)) return Answer(content.empty() == (operand == ITBDSVFilter::kIsEmpty));
    if (operand > ITBDSVFilter::kEquals) return Outcome::kAsText;
    return CompareNumbers(operand, ToDouble(field->ConvertFormattedTimeToReal(content)),
                          ToDouble(field->ConvertFormattedTimeToReal(value)));
}

Outcome CompareNumeric(ITBField* field, int32 operand, const PMString& value)
{
    if (IsEmptinessTest(operand))
        return Answer(field->GetFormattedContent().empty() == (operand == ITBDSVFilter::kIsEmpty));
    bool notANumber = false;
    const double number = value.GetAsDouble(&notANumber);
    if (notANumber) return Outcome::kNoMatch;
    return CompareNumbers(operand, ToDouble(field->GetContentAsReal()), number);
}

Outcome CompareTabular(ITBProject* project, ITBRecord* record, ITBField* field, int32 operand)
{
    if (!project || !record) return Outcome::kAsText;
    int32 status = 0;
    PMString error;
    ITBTabularData* table = field->QueryTabularData(project, record, status, error, 1);
    if (status != 0 || !table) {
        if (table) table->Release();
        return Outcome::kAsText;
    }
    const int32 rows = table->RowCount();
    const int32 columns = table->ColCount();
    table->Release();
    if (operand == ITBDSVFilter::kIsEmpty) return Answer(rows == 0 && columns == 0);
    if (operand == ITBDSVFilter::kIsNotEmpty) return Answer(rows > 0 && columns > 0);
    return Outcome::kAsText;
}

// Whether two texts are equal without regard to case, answered at once when both are plain
// ASCII (most catalogue values are), where lowering copies per record would cost the most;
// no answer for other texts.
std::optional<bool> AsciiEqualIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    bool equal = a.size() == b.size();
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const char16_t x = i < a.size() ? a[i] : 0;
        const char16_t y = i < b.size() ? b[i] : 0;
        if (x > 0x7F || y > 0x7F) return std::nullopt;
        if (equal && lower(x) != lower(y)) equal = false;
    }
    return equal;
}

bool CompareText(const PMString& content, int32 operand, const PMString& value)
{
    if (operand == ITBDSVFilter::kEquals || operand == ITBDSVFilter::kNotEquals) {
        if (const std::optional<bool> equal = AsciiEqualIgnoringCase(content.Units(), value.Units()))
            return operand == ITBDSVFilter::kEquals ? *equal : !*equal;
    }
    if (operand == ITBDSVFilter::kIsEmpty) return content.empty();
    if (operand == ITBDSVFilter::kIsNotEmpty) return !content.empty();
    if (operand == ITBDSVFilter::kRegularExpression) {
        if (value.empty()) return false;
        Utils<ITBRegExUtils> regex;
        if (!regex) return false;
        // A pattern that does not compile is a pattern nothing matches: the user typed it,
        // and the view must go on filling.
        try {
            return regex->RegexSearch_NEW(value, content);
        } catch (...) {
            return false;
        }
    }
    PMString lowerContent(content);
    PMString lowerValue(value);
    lowerContent.ToLower();
    lowerValue.ToLower();
    switch (operand) {
        case ITBDSVFilter::kNotEquals:
            return lowerContent != lowerValue;
        case ITBDSVFilter::kEquals:
            return lowerContent == lowerValue;
        case ITBDSVFilter::kContains:
            return lowerContent.Contains(lowerValue);
        case ITBDSVFilter::kDoesNotContain:
            return !lowerContent.Contains(lowerValue);
        default:
            return false;
    }
}

}  // namespace

TBDSVUtilities::TBDSVUtilities(IPMUnknown* boss) : CPMUnknown<ITBDSVUtilities>(boss) {}

void TBDSVUtilities::GetProjectDSVs(const UIDRef& project, UIDList& views) const
{
    views = UIDList(project.GetDataBase());
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
    if (!list) return;
    // A view names its project; the manager resolves the name, letter case ignored.
    for (int32 i = 0; i < list->Length(); ++i) {
        const UIDRef view = list->GetByIndex(i);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (!utils) continue;
        InterfacePtr<ITBProject> shown(utils->QueryProject());
        if (shown && ::GetUIDRef(shown) == project) views.Append(view.GetUID());
    }
}

bool16 TBDSVUtilities::FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field,
                                    ITBDSVFilter::eOperand operand, ITBField* other) const
{
    if (!other) return kFalse;
    return FieldMatches(project, record, field, operand, other->GetFormattedContent());
}

bool16 TBDSVUtilities::FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field,
                                    ITBDSVFilter::eOperand operand, const PMString& value) const
{
    if (!field) return kFalse;
    const int32 op = static_cast<int32>(operand) & kUtilitiesOperandBits;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    const int32 type = definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
    Outcome outcome = Outcome::kAsText;
    if (type == ITBFieldDefinition::kDateTime)
        outcome = CompareDates(field, op, value);
    else if (type == ITBFieldDefinition::kNumeric)
        outcome = CompareNumeric(field, op, value);
    else if (type == ITBFieldDefinition::kTabular)
        outcome = CompareTabular(project, record, field, op);
    if (outcome != Outcome::kAsText) return outcome == Outcome::kMatch ? kTrue : kFalse;
    return CompareText(field->GetFormattedContent(), op, value) ? kTrue : kFalse;
}
