#pragma once
// Numbers that JSON cannot hold: infinities and NaN are written as the strings "Infinity",
// "-Infinity" and "NaN", so that a state written reads back to the same values.
#include <nlohmann/json.hpp>

namespace uf {

// Replaces every number in value (at any depth) that is not finite by its string.
void nonFiniteAsStrings(nlohmann::ordered_json& value);

}  // namespace uf
