// Small text helpers of the engine (no Qt here).
#pragma once

#include <string>

namespace engine {

// s with the ASCII letters A-Z lowered; every other byte (UTF-8 included) unchanged, the
// same in every locale.
inline std::string asciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return s;
}

}  // namespace engine
