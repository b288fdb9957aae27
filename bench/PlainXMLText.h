#pragma once
// The plain writers' baseline escaping of XML text and attribute values, with none of the
// model's checks: what a report writer is measured against.

#include <string>

inline void AppendEscapedXML(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}
