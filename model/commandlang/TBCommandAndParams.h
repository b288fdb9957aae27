#pragma once
// One element of a compiled text: a literal (command 0, its text copied to the output) or a
// pending command call with one sequence per parameter. A command that has run becomes a
// literal holding its result (SetResult). Copies are deep.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <vector>

class ITBRecord;
class TBCommandSequence;

class TBCommandAndParams {
public:
    using ParamList = std::vector<TBCommandSequence>;
    using StringList = K2Vector<PMString>;

    TBCommandAndParams();
    TBCommandAndParams(int32 command, const PMString& text);
    TBCommandAndParams(const TBCommandAndParams& other);
    TBCommandAndParams(TBCommandAndParams&& other) noexcept;
    TBCommandAndParams& operator=(const TBCommandAndParams& other);
    TBCommandAndParams& operator=(TBCommandAndParams&& other) noexcept;
    virtual ~TBCommandAndParams();

    virtual const PMString& GetText() const { return fText; }
    virtual void SetText(const PMString& text) { fText = text; }
    virtual int32 GetCommand() const { return fCommand; }
    virtual void SetCommand(int32 number) { fCommand = number; }
    virtual ParamList::iterator ParamsBegin();
    virtual ParamList::iterator ParamsEnd();
    virtual ParamList::const_iterator ParamsConstBegin() const;
    virtual ParamList::const_iterator ParamsConstEnd() const;
    virtual void AddParam(const TBCommandSequence& sequence);
    virtual int32 GetParamCount() const;
    virtual void ClearParams();
    // Removes parameter `index` and answers the position after it; out of range changes
    // nothing and answers the end.
    virtual ParamList::iterator RemoveParam(int32 index);
    // A literal appends its text; a pending command its parameters' renderings run
    // together, without name, parentheses or separators.
    virtual void ToString(ITBRecord* record, PMString& text) const;
    // The rendering of each parameter, in order; the list is emptied first.
    virtual void ToParamsList(ITBRecord* record, StringList& list) const;

    // Turns the element into a literal holding `text`.
    void SetResult(const PMString& text);
    // The same, taking `text` over: a long result is not copied once more.
    void SetResult(PMString&& text);
    bool IsPending() const { return fCommand != 0; }
    // The innermost pending command of the rightmost parameter part that holds one.
    TBCommandAndParams* FindLastCommandInParams();
    // This element when it equals `command`, else the last match inside its pending
    // parameters; nil when none.
    TBCommandAndParams* FindLastMatchingCommand(const TBCommandAndParams& command);
    TBCommandSequence& Param(size_t index);
    const TBCommandSequence& Param(size_t index) const;

    friend bool operator==(const TBCommandAndParams& a, const TBCommandAndParams& b);

private:
    PMString fText;
    int32 fCommand = 0;
    ParamList fParams;
};
