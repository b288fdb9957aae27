// Choosing the best rule of a set for 1,000 and 10,000 products: a set of 50 rules of three
// filters each (two texts compared without regard to case, one number), kept in the document,
// against the same comparisons made as plain string and number tests on values read out
// beforehand. The per-product figure is the one to compare across the sizes.

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace BestRuleBench {

// All of these are built once, whatever size runs; a run of 1,000 uses the first 1,000. An Arg
// above this number would index past the end of fProducts.
constexpr int kMostProducts = 10000;
constexpr int kRules = 50;
// The order counts: the made definitions and each product's values are matched to these names by
// position.
const char* const kFieldNames[] = {"Brand", "Colour", "Size"};

std::string BrandOf(int product)
{
    return "Brand " + std::to_string(product % 10);
}
std::string ColourOf(int product)
{
    // Remainders 5 and 6 fold back to 0 and 1, so colours 0 and 1 come twice as often as 2, 3 and
    // 4. Product 36 gives 36 % 7 = 1, so "Colour 1".
    return "Colour " + std::to_string(product % 7 % 5);
}
int SizeOf(int product)
{
    return product % 40;
}

// Rule k asks for brand k % 10 (upper case), colour k % 5 and a size above k % 20; every
// fifth rule is a default.
std::string RuleBrand(int rule)
{
    // Differs from BrandOf in case alone, so a match depends on a comparison that ignores case:
    // "BRAND 6" against "Brand 6".
    return "BRAND " + std::to_string(rule % 10);
}
std::string RuleColour(int rule)
{
    return "colour " + std::to_string(rule % 5);
}
int RuleSize(int rule)
{
    // Thresholds run from 0 to 19 and product sizes from 0 to 39, so a size of 20 or more passes
    // the size filter of every rule.
    return rule % 20;
}
bool RuleIsDefault(int rule)
{
    return rule % 5 == 0;
}

// Works on its own copy, byte by byte. The lambda takes an unsigned char because std::tolower is
// undefined for negative values other than EOF.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The project, its product wrappers and the document's rule set, built once and shared by the runs
// of both sizes.
class Shop {
public:
    Shop()
    {
        // Must come first, as all that follows is made in this host. The name has to equal the one
        // given to gKept, or the shop would not be dropped when the host ends.
        ProgramHost("tz-bench-bestrule");
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        std::vector<ITBFieldDefinition*> made;
        for (const char* name : kFieldNames) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            // Size alone is made numeric, for the greater-than filter; the texts keep the type a
            // new definition starts with.
            if (std::string(name) == "Size") definition->SetType(ITBFieldDefinition::kNumeric);
            definitions->Append(definition);
            made.push_back(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        Utils<ITBClassFactory> factory;
        for (int i = 0; i < kMostProducts; ++i) {
            auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
            record->SetIndex(i);
            const std::string values[] = {BrandOf(i), ColourOf(i), std::to_string(SizeOf(i))};
            for (size_t f = 0; f < std::size(kFieldNames); ++f) {
                auto* field = new TBField(PMString(kFieldNames[f]), PMString(values[f].c_str()));
                field->SetFieldDefinition(made[f]);
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            // Wrapped here, ahead of the timed loop, so that the benchmark measures the choice of
            // a rule and not the making of wrappers.
            fProducts.push_back(factory->NewProductWrapper(fProject, record, 0));
        }
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        const UIDRef document = DocumentBuilder().Pages(1).Build();
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(document, IID_ITBFORMATTINGRULESETMGR);
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        K2Vector<WideString> members;
        for (int k = 0; k < kRules; ++k) {
            const WideString name(("Rule " + std::to_string(k)).c_str());
            UIDRef rule;
            rules->P_ProcessNewRuleCmd(name, &rule);
            // This free object starts without the new rule's data, so the name is set on it again
            // before the update command gets it.
            InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
            data->SetName(name);
            data->SetUsage(ITBRuleData::eOncePerRecord);
            // A product can meet all three filters only if its colour number equals its brand
            // number modulo 5. Product 36 (brand 6, colour 1, size 36) meets those of rules 6, 16,
            // 26, 36 and 46, whose thresholds are 6 and 16.
            data->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString(RuleBrand(k).c_str()));
            data->AddFilter(WideString("Colour"), ITBDSVFilter::kEquals, WideString(RuleColour(k).c_str()));
            data->AddFilter(WideString("Size"), ITBDSVFilter::kGreaterThan,
                            WideString(std::to_string(RuleSize(k)).c_str()));
            rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr);
            members.push_back(name);
        }
        fSets->P_UpdateRuleSet(-1, WideString("Cards"), members);
    }
    // Gives back the one reference held on each wrapper, while the project, a member, is still
    // held.
    ~Shop()
    {
        for (ITBProductGroupWrapper* product : fProducts) product->Release();
    }

    InterfacePtr<ITBProject> fProject;
    // Product i is at index i. These are plain pointers, each with a reference that the destructor
    // releases.
    std::vector<ITBProductGroupWrapper*> fProducts;
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
};

// Creating this only registers the release under the host's name; the shop itself is built at the
// first Get.
ProgramHostKept<Shop> gKept{"tz-bench-bestrule"};

Shop& TheShop() { return gKept.Get(); }

// Turns the run into seconds per product: the count is multiplied by the iterations, divided by
// the time and inverted. An iteration of 2 ms over 1,000 products shows as 2 microseconds.
void PerProduct(benchmark::State& state, int products)
{
    state.counters["per_product"] =
        benchmark::Counter(products, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BestRule(benchmark::State& state)
{
    // Fetched before the loop, so that building the shop, which the first run does, is not timed.
    Shop& shop = TheShop();
    const int products = static_cast<int>(state.range(0));
    const WideString set("Cards");
    for (auto _ : state) {
        int chosen = 0;
        for (int i = 0; i < products; ++i) {
            // The query hands over a reference, which the InterfacePtr releases at the end of each
            // pass; null means that no rule was chosen.
            InterfacePtr<ITBRuleData> best(shop.fSets->QueryBestRule(set, shop.fProducts[static_cast<size_t>(i)]));
            chosen += best ? 1 : 0;
        }
        // Guards against timing a set that never matches. Returning leaves the loop at once, as is
        // needed after SkipWithError.
        if (chosen == 0) return state.SkipWithError("no product got a rule");
        benchmark::DoNotOptimize(chosen);
    }
    PerProduct(state, products);
}
BENCHMARK(BM_BestRule)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same choice with the product values and the filters as plain strings and numbers:
// lower-cased texts compared for equality, numbers with the tolerance, the fields found by
// name, the kept rules ranked alike.
void BM_PlainComparisons(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    struct Filter {
        std::string fField;
        bool fNumber;
        std::string fText;
        double fValue;
    };
    struct Rule {
        std::string fName;
        bool fDefault;
        std::vector<Filter> fFilters;
    };
    // Fields are a list searched by name, so that the lookup is part of the cost; the size is also
    // kept as a number, so no text is parsed in the loop.
    struct Product {
        std::vector<std::pair<std::string, std::string>> fFields;  // lower-cased name and content
        double fSize;
    };
    std::vector<Rule> rules;
    // Texts are lower-cased here, once, as the products' are below, which leaves a plain equality
    // test for the timed part.
    for (int k = 0; k < kRules; ++k)
        rules.push_back({"Rule " + std::to_string(k),
                         RuleIsDefault(k),
                         {{"brand", false, Lower(RuleBrand(k)), 0},
                          {"colour", false, Lower(RuleColour(k)), 0},
                          {"size", true, "", static_cast<double>(RuleSize(k))}}});
    std::vector<Product> catalogue;
    for (int i = 0; i < products; ++i)
        catalogue.push_back(
            {{{"brand", Lower(BrandOf(i))}, {"colour", Lower(ColourOf(i))}, {"size", std::to_string(SizeOf(i))}},
             static_cast<double>(SizeOf(i))});
    // fName points into `rules`, which must not change while entries are kept.
    struct Kept {
        int fCount;
        bool fDefault;
        const std::string* fName;
    };
    // Outside the loop so that its storage is reused; it is cleared for each product.
    std::vector<Kept> kept;
    for (auto _ : state) {
        int chosen = 0;
        for (const Product& product : catalogue) {
            kept.clear();
            for (const Rule& rule : rules) {
                int count = 0;
                for (const Filter& filter : rule.fFilters) {
                    // Stays false when no field has the filter's name, so a missing field fails
                    // the rule.
                    bool passes = false;
                    for (const auto& [name, content] : product.fFields) {
                        if (name != filter.fField) continue;
                        // A size must exceed the threshold by more than the tolerance: 6 against 6
                        // fails, 7 against 6 passes.
                        passes = filter.fNumber ? product.fSize > filter.fValue + 1e-8 : content == filter.fText;
                    }
                    if (!passes) {
                        // One failed filter voids the earlier passes, so a rule of three filters
                        // ends with a count of 3 or 0, never between.
                        count = 0;
                        break;
                    }
                    ++count;
                }
                // A default stays in with a count of 0. The ten defaults are thus kept for every
                // product, and `kept` is never empty with these rules.
                if (count != 0 || rule.fDefault) kept.push_back({count, rule.fDefault, &rule.fName});
            }
            // More passed filters come first, then defaults, and the stable sort leaves equals in
            // rule order. For product 36, rules 6, 16, 26, 36 and 46 lead with 3 each, and the
            // defaults follow with 0.
            std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
                if (a.fCount != b.fCount) return a.fCount > b.fCount;
                return a.fDefault && !b.fDefault;
            });
            chosen += kept.empty() ? 0 : 1;
        }
        benchmark::DoNotOptimize(chosen);
    }
    PerProduct(state, products);
}
BENCHMARK(BM_PlainComparisons)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace BestRuleBench
}  // namespace
