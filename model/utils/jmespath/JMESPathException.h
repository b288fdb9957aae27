#pragma once
// The engine's failure while compiling or searching. It never leaves the engine: the
// public entry points turn it into a JMESPathError.

#include "JMESPath.h"

#include <cstddef>
#include <string>
#include <utility>

class JMESPathException {
public:
    JMESPathException(JMESPathErrorKind kind, std::string detail, std::size_t position = 0)
        : fKind(kind), fDetail(std::move(detail)), fPosition(position)
    {
    }

    JMESPathError ToError() const;

private:
    JMESPathErrorKind fKind;
    std::string fDetail;
    std::size_t fPosition;
};
