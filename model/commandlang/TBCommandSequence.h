#pragma once
// The compiled form of a text of the field command language, or of one parameter of a
// call: literal elements and command elements, rendered one after another.

#include "TBCommandAndParams.h"

#include <vector>

class TBCommandSequence {
public:
    using iterator = std::vector<TBCommandAndParams>::iterator;
    using const_iterator = std::vector<TBCommandAndParams>::const_iterator;

    void Append(const TBCommandAndParams& element) { fCommands.push_back(element); }
    void Append(TBCommandAndParams&& element) { fCommands.push_back(std::move(element)); }
    // Appends the rendering of every element in order. The record is handed down and
    // never read.
    void ToString(ITBRecord* record, PMString& text) const;
    // The last element, searching from the last backwards, that equals `command` or holds
    // it in its pending parameters; nil when none does.
    TBCommandAndParams* FindLastMatchingCommand(const TBCommandAndParams& command);
    // The innermost pending command of the rightmost element that holds one; nil when none.
    TBCommandAndParams* FindLastCommandInParams();

    int32 Length() const { return static_cast<int32>(fCommands.size()); }
    bool IsEmpty() const { return fCommands.empty(); }
    TBCommandAndParams& operator[](size_t index) { return fCommands[index]; }
    const TBCommandAndParams& operator[](size_t index) const { return fCommands[index]; }
    iterator begin() { return fCommands.begin(); }
    iterator end() { return fCommands.end(); }
    const_iterator begin() const { return fCommands.begin(); }
    const_iterator end() const { return fCommands.end(); }

    friend bool operator==(const TBCommandSequence& a, const TBCommandSequence& b) { return a.fCommands == b.fCommands; }

private:
    std::vector<TBCommandAndParams> fCommands;
};
