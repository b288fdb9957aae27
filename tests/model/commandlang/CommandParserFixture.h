#pragma once
// A running host with the model plug-in, and a readable dump of compiled texts: a literal
// as "text" in quotes, a call as NAME(parameter|parameter), each parameter its elements.

#include "ModelHostTest.h"

#include "TBCommandSequence.h"
#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"

#include <string>

class CommandParserFixture : public ModelHostTest {
protected:
    CommandParserFixture() : ModelHostTest("cmdlang") {}

    static std::string Dump(const TBCommandSequence& sequence)
    {
        std::string out;
        for (const TBCommandAndParams& element : sequence) {
            if (element.GetCommand() == 0) {
                out += "\"" + element.GetText().GetUTF8String() + "\"";
                continue;
            }
            out += TBCommandTable::GetCommandName(element.GetCommand()).GetUTF8String() + "(";
            for (auto parameter = element.ParamsConstBegin(); parameter != element.ParamsConstEnd(); ++parameter) {
                if (parameter != element.ParamsConstBegin()) out += "|";
                out += Dump(*parameter);
            }
            out += ")";
        }
        return out;
    }

    // The dump of the compiled text, or "error <code hex> <~1>" when compiling raised.
    static std::string Compiled(const char* text)
    {
        TBEmbeddedCommandParser parser;
        TBCommandSequence sequence;
        try {
            parser.Compile(PMString(text), sequence);
        } catch (const TBError& failure) {
            char code[16];
            std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(failure.GetErrorCode()));
            return std::string("error ") + code;
        }
        return Dump(sequence);
    }
};
