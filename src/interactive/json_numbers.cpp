/*
 * Walks a JSON value depth first and replaces each non-finite float in place, leaving integers,
 * strings and finite numbers as they are.
 */
#include "interactive/json_numbers.h"

#include <cmath>

namespace uf {

void nonFiniteAsStrings(nlohmann::ordered_json& value) {
    if (value.is_structured()) {
        for (auto& element : value)
            nonFiniteAsStrings(element);
        return;
    }
    if (!value.is_number_float())
        return;
    const double number = value.get<double>();
    if (std::isnan(number)) {
        value = "NaN";
    } else if (std::isinf(number)) {
        value = number > 0 ? "Infinity" : "-Infinity";
    }
}

}  // namespace uf
