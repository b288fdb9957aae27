/*
 * Holds and rewrites the tree of a compiled text: an element owns parameter sequences, which own
 * further elements, so rendering, searching and comparing recurse between this class and
 * TBCommandSequence. FindLastCommandInParams leads to a pending command, ToParamsList renders its
 * parameters and SetResult makes it a literal, so a repeated search moves on to the next one.
 * Pointers the searches return point into this tree and dangle once an enclosing parameter list is
 * cleared.
 */
#include "TBCommandAndParams.h"

#include "TBCommandSequence.h"

#include <utility>

// The special members are defined here because the parameter vector needs TBCommandSequence
// complete, and the header only declares it.
TBCommandAndParams::TBCommandAndParams() = default;
TBCommandAndParams::TBCommandAndParams(int32 command, const PMString& text) : fText(text), fCommand(command) {}
TBCommandAndParams::TBCommandAndParams(const TBCommandAndParams& other) = default;
TBCommandAndParams::TBCommandAndParams(TBCommandAndParams&& other) noexcept = default;
TBCommandAndParams& TBCommandAndParams::operator=(const TBCommandAndParams& other) = default;
TBCommandAndParams& TBCommandAndParams::operator=(TBCommandAndParams&& other) noexcept = default;
TBCommandAndParams::~TBCommandAndParams() = default;

TBCommandAndParams::ParamList::iterator TBCommandAndParams::ParamsBegin()
{
    return fParams.begin();
}

TBCommandAndParams::ParamList::iterator TBCommandAndParams::ParamsEnd()
{
    return fParams.end();
}

TBCommandAndParams::ParamList::const_iterator TBCommandAndParams::ParamsConstBegin() const
{
    return fParams.cbegin();
}

TBCommandAndParams::ParamList::const_iterator TBCommandAndParams::ParamsConstEnd() const
{
    return fParams.cend();
}

void TBCommandAndParams::AddParam(const TBCommandSequence& sequence)
{
    fParams.push_back(sequence);
}

int32 TBCommandAndParams::GetParamCount() const
{
    return static_cast<int32>(fParams.size());
}

void TBCommandAndParams::ClearParams()
{
    // Swapping with an empty temporary also frees the storage, which clear() would keep.
    ParamList().swap(fParams);
}

TBCommandAndParams::ParamList::iterator TBCommandAndParams::RemoveParam(int32 index)
{
    if (index < 0 || index >= GetParamCount()) return fParams.end();
    // With three parameters, removing index 1 answers the position of the former third, now at
    // index 1.
    return fParams.erase(fParams.begin() + index);
}

void TBCommandAndParams::ToString(ITBRecord* record, PMString& text) const
{
    if (fCommand == 0) {
        text.Append(fText);
        return;
    }
    for (const TBCommandSequence& parameter : fParams) parameter.ToString(record, text);
}

void TBCommandAndParams::ToParamsList(ITBRecord* record, StringList& list) const
{
    list.clear();
    list.reserve(fParams.size());
    for (const TBCommandSequence& parameter : fParams) {
        // A fresh text for each parameter; an empty one still gives an entry, so list positions
        // match parameter indexes.
        PMString rendered;
        parameter.ToString(record, rendered);
        list.push_back(std::move(rendered));
    }
}

void TBCommandAndParams::SetResult(const PMString& text)
{
    SetCommand(0);
    // Copied before the parameters go, since `text` may refer to a text inside one of them.
    SetText(text);
    ClearParams();
}

void TBCommandAndParams::SetResult(PMString&& text)
{
    SetCommand(0);
    fText = std::move(text);
    ClearParams();
}

TBCommandAndParams* TBCommandAndParams::FindLastCommandInParams()
{
    // A literal holds nothing to run. The element does not answer itself either: TBCommandSequence
    // does that when this search returns nil.
    if (fCommand == 0) return nullptr;
    for (auto parameter = fParams.rbegin(); parameter != fParams.rend(); ++parameter)
        if (TBCommandAndParams* found = parameter->FindLastCommandInParams()) return found;
    return nullptr;
}

TBCommandAndParams* TBCommandAndParams::FindLastMatchingCommand(const TBCommandAndParams& command)
{
    // Tested before descending, so an outer match wins over one nested in it, and a literal can
    // match too.
    if (*this == command) return this;
    if (fCommand == 0) return nullptr;
    for (auto parameter = fParams.rbegin(); parameter != fParams.rend(); ++parameter)
        if (TBCommandAndParams* found = parameter->FindLastMatchingCommand(command)) return found;
    return nullptr;
}

TBCommandSequence& TBCommandAndParams::Param(size_t index)
{
    // Unchecked: `index` must be below GetParamCount().
    return fParams[index];
}

const TBCommandSequence& TBCommandAndParams::Param(size_t index) const
{
    return fParams[index];
}

bool operator==(const TBCommandAndParams& a, const TBCommandAndParams& b)
{
    return a.fCommand == b.fCommand && a.fText == b.fText && a.fParams == b.fParams;
}
