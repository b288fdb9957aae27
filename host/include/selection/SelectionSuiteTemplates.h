#pragma once
// How an abstract suite (ASB) forwards a call to the concrete suites (CSB) of the
// selection, which its boss's integrator lists (IIntegratorTarget). Every template walks
// the list from the last suite to the first:
//
//   Process          actions: inside one unnamed command sequence (one undo step for all
//                    of them), each suite's result becomes the global error code, and the
//                    first non-zero result ends the walk and is answered. With no
//                    concrete suite nothing was done, so an error code answers kFailure
//                    and a 16-bit answer false.
//   AnyCSBSupports   tests: the first non-zero answer; none, or no suite: false. No
//                    sequence, the global error code untouched.
//   CallEach         operations without a result: every suite, none skipped.
//
// make_functor binds a member operation of the suite interface and its arguments into one
// call; output arguments stay references to the caller's objects, so that every suite
// called writes into them. The call must be made within the statement that binds it.
//
//   return Process(make_functor(&ITBSelectionSuite::InsertProduct, project, record, field, content, error),
//                  this, ITBSelectionSuite::kDefaultIID);

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "selection/IIntegratorTarget.h"

#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

template <class Suite, class Result, class Op, class... Params>
class SuiteFunctor {
public:
    using SuiteType = Suite;
    using ResultType = Result;

    template <class... Args>
    explicit SuiteFunctor(Op op, Args&&... args) : fOp(op), fArgs(std::forward<Args>(args)...)
    {
    }

    Result operator()(Suite* suite) const
    {
        return std::apply([&](auto&... args) -> Result { return (suite->*fOp)(args...); }, fArgs);
    }

private:
    Op fOp;
    // Reference parameters are kept as references, value parameters as copies.
    mutable std::tuple<Params...> fArgs;
};

template <class Suite, class Result, class... Params, class... Args>
SuiteFunctor<Suite, Result, Result (Suite::*)(Params...) const, Params...> make_functor(Result (Suite::*op)(Params...)
                                                                                            const,
                                                                                        Args&&... args)
{
    return SuiteFunctor<Suite, Result, Result (Suite::*)(Params...) const, Params...>(op, std::forward<Args>(args)...);
}

template <class Suite, class Result, class... Params, class... Args>
SuiteFunctor<Suite, Result, Result (Suite::*)(Params...), Params...> make_functor(Result (Suite::*op)(Params...),
                                                                                  Args&&... args)
{
    return SuiteFunctor<Suite, Result, Result (Suite::*)(Params...), Params...>(op, std::forward<Args>(args)...);
}

namespace SelectionSuiteForwarding {

// The concrete suites of the selection whose abstract boss carries `abstractSuite`.
inline std::vector<InterfacePtr<IPMUnknown>> GetConcreteSuites(const IPMUnknown* abstractSuite, PMIID iid)
{
    InterfacePtr<IIntegratorTarget> integrator(abstractSuite, IID_IINTEGRATORTARGET);
    return integrator ? integrator->GetConcreteSuites(iid) : std::vector<InterfacePtr<IPMUnknown>>();
}

}  // namespace SelectionSuiteForwarding

template <class Functor>
typename Functor::ResultType Process(const Functor& call, const IPMUnknown* abstractSuite, PMIID iid)
{
    using Result = typename Functor::ResultType;
    using Suite = typename Functor::SuiteType;
    const auto suites = SelectionSuiteForwarding::GetConcreteSuites(abstractSuite, iid);
    if (suites.empty()) {
        if constexpr (std::is_same_v<Result, bool16>)
            return kFalse;
        else
            return static_cast<Result>(kFailure);
    }
    CmdUtils::SequenceContext sequence;
    Result result = 0;
    for (auto suite = suites.rbegin(); suite != suites.rend() && result == 0; ++suite) {
        result = call(static_cast<Suite*>(suite->get()));
        ErrorUtils::PMSetGlobalErrorCode(static_cast<ErrorCode>(result));
    }
    return result;
}

template <class Functor>
typename Functor::ResultType AnyCSBSupports(const Functor& call, const IPMUnknown* abstractSuite, PMIID iid)
{
    using Suite = typename Functor::SuiteType;
    const auto suites = SelectionSuiteForwarding::GetConcreteSuites(abstractSuite, iid);
    for (auto suite = suites.rbegin(); suite != suites.rend(); ++suite) {
        if (auto answer = call(static_cast<Suite*>(suite->get())); answer != 0) return answer;
    }
    return 0;
}

template <class Functor>
void CallEach(const Functor& call, const IPMUnknown* abstractSuite, PMIID iid)
{
    using Suite = typename Functor::SuiteType;
    const auto suites = SelectionSuiteForwarding::GetConcreteSuites(abstractSuite, iid);
    for (auto suite = suites.rbegin(); suite != suites.rend(); ++suite) call(static_cast<Suite*>(suite->get()));
}
