/*
 * Builds the bracketed text of the two vector records, passing each component through CsvValue so
 * that both spell their numbers alike.
 */
#include "config/serializable_vector.h"

#include "config/csv_value.h"

namespace Morvik::Spider::Config {
namespace {
std::string Number(float value) {
    return CsvValue(value).ToText();
}
}  // namespace

std::string SerializableVector2::ToString() const {
    return "[" + Number(x) + ", " + Number(y) + "]";
}

std::string SerializableVector3::ToString() const {
    return "[" + Number(x) + ", " + Number(y) + ", " + Number(z) + "]";
}

}  // namespace Morvik::Spider::Config
