#pragma once
// A window's last draw as its lines, and questions about them.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// The lines of the window's last draw, without their indent.
inline std::vector<std::string> DrawLines(const std::string& dump)
{
    std::vector<std::string> lines;
    std::istringstream in(dump.substr(dump.find("last draw")));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find_first_not_of(' ')));
    return lines;
}

inline int Count(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return Count(lines, line) > 0;
}
