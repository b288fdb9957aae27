#pragma once
// A running host with the model plug-in, and a readable dump of compiled texts: a literal
// as "text" in quotes, a call as NAME(parameter|parameter), each parameter its elements.

#include "ModelHostTest.h"

#include "TBCommandSequence.h"
#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"

#include <cstdio>
#include <memory>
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

    // What a shell command of the system's tools writes to its standard output: the yardstick
    // some commands are compared with.
    static std::string ToolOutput(const std::string& command)
    {
        std::string out;
        std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
        char buffer[512];
        size_t read = 0;
        while (pipe && (read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, read);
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
