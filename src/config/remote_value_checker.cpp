/*
 * Turns one untrusted JSON value into the text that readers will get, or refuses it. Check picks a
 * branch by key, and the helpers first bring the value to a common form, since a number may arrive
 * as a JSON number or as text, and an object as itself or as its text. Every refusal goes through
 * Refuse, which logs the rule that was broken. Nothing is stored here, so the caller decides what
 * to do with an accepted text.
 */
#include "config/remote_value_checker.h"

#include <cctype>

#include "config/csv_value.h"
#include "config/remote_config_service.h"
#include "engine/log.h"

namespace Morvik::Spider::Config {
namespace {

using nlohmann::json;

// The value's text form: a JSON text as it is, a whole JSON number in decimal.
std::optional<std::string> AsText(const json& value) {
    if (value.is_string())
        return value.get<std::string>();
    // Only whole JSON numbers pass. A version sent as the number 1.2 is therefore refused, while
    // the text "1.2" is accepted.
    if (value.is_number_integer())
        return value.dump();
    return std::nullopt;
}

// Both bounds are inclusive. Going through the text form lets 2 and "2" take the same path.
std::optional<int> IntInRange(const json& value, int low, int highInclusive) {
    std::optional<std::string> text = AsText(value);
    if (!text)
        return std::nullopt;
    std::optional<int> number = ParseInt(*text);
    if (!number || *number < low || *number > highInclusive)
        return std::nullopt;
    return number;
}

// A JSON key's value arrives either as an object or as the object's text.
std::optional<json> AsObject(const json& value) {
    if (value.is_object())
        return value;
    if (!value.is_string())
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // next test covers both bad syntax and a wrong type.
    json parsed = json::parse(value.get<std::string>(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object())
        return std::nullopt;
    return parsed;
}

// An empty id list is refused, and one bad id refuses the whole sequence: [0,1,12] fails because
// of 12.
bool IsCinematicSequence(const json& object) {
    auto ids = object.find("idCinematic");
    if (ids == object.end() || !ids->is_array() || ids->empty())
        return false;
    for (const json& id : *ids) {
        if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 9) {
            return false;
        }
    }
    return true;
}

// Tests that the members exist and are numbers, not their range. An empty interstitialAdConfigs
// list passes, but each entry present must carry both numbers.
bool IsAdFlow(const json& object) {
    auto isNumber = [](const json& o, const char* member) {
        auto it = o.find(member);
        return it != o.end() && it->is_number();
    };
    if (!isNumber(object, "startShowBanner") ||
        !isNumber(object, "startShowInterstitial_pause_game")) {
        return false;
    }
    auto configs = object.find("interstitialAdConfigs");
    if (configs == object.end() || !configs->is_array())
        return false;
    for (const json& config : *configs) {
        if (!config.is_object() || !isNumber(config, "startShow") ||
            !isNumber(config, "interval")) {
            return false;
        }
    }
    return true;
}

// Always returns nothing, so a caller can log and refuse in one return statement.
std::optional<std::string> Refuse(const std::string& key, const json& value, const char* rule) {
    std::string shown = value.dump();
    // Remote values can be up to the size of the fetched body, so the logged copy is cut to 120
    // bytes.
    if (shown.size() > 120)
        shown = shown.substr(0, 120) + "...";
    engine::Log::Warning("RemoteConfig: refused \"" + key + "\" = " + shown + " (" + rule +
                         "); the default stays");
    return std::nullopt;
}

}  // namespace

// Here parts counts the dots passed and digits the length of the current number. For "1.2" the dot
// sets parts to 1 and digits to 0, then the 2 makes digits 1, so the text is accepted.
bool RemoteValueChecker::IsVersion(const std::string& text) {
    int parts = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Nine digits at most keep every number within a 32-bit int.
            if (++digits > 9)
                return false;
        } else if (c == '.' && digits > 0) {
            ++parts;
            digits = 0;
        } else {
            return false;
        }
    }
    // A last number must follow the last dot, which refuses "1." and the empty text. Fewer than
    // four dots means at most four numbers.
    return digits > 0 && parts < 4;
}

bool RemoteValueChecker::IsKnownKey(const std::string& key) {
    return RemoteConfigService::BuiltInDefaults().contains(key);
}

std::optional<std::string> RemoteValueChecker::Check(const std::string& key, const json& value,
                                                     const RemoteValueLimits& limits) {
    if (key == "minimum_app_version" || key == "request_update_app_version") {
        std::optional<std::string> text = AsText(value);
        if (!text || !IsVersion(*text))
            return Refuse(key, value, "not a dotted version");
        return text;
    }
    if (key == "first_install_themes") {
        // With 3 shipped themes the range is 0 to 2. A count of 0 makes the upper bound -1, so
        // every value is refused.
        auto theme = IntInRange(value, 0, limits.shippedThemeCount - 1);
        if (!theme)
            return Refuse(key, value, "not one of the shipped themes");
        // Writes the parsed number out again, so readers get plain decimal text however the value
        // was sent.
        return std::to_string(*theme);
    }
    if (key == "first_orientation") {
        auto orientation = IntInRange(value, 0, 2);
        if (!orientation)
            return Refuse(key, value, "orientation must be 0, 1 or 2");
        return std::to_string(*orientation);
    }
    if (key == "interstitial_interval") {
        auto seconds = IntInRange(value, 0, 24 * 60 * 60);
        if (!seconds)
            return Refuse(key, value, "not a whole number of seconds up to a day");
        return std::to_string(*seconds);
    }
    if (key == "first_theme0_cardback") {
        // Without a known variant count, 1000 serves as a loose upper limit. With a count of 4 the
        // highest variant is 3.
        int high = limits.cardBackVariantCount > 0 ? limits.cardBackVariantCount - 1 : 1000;
        auto variant = IntInRange(value, 0, high);
        if (!variant)
            return Refuse(key, value, "not a card-back variant");
        return std::to_string(*variant);
    }
    if (key == "first_install_cinematic_sequence") {
        auto object = AsObject(value);
        if (!object || !IsCinematicSequence(*object)) {
            return Refuse(key, value, "needs {\"idCinematic\":[ids 0..9]}");
        }
        // Dumping the parsed object gives the same compact text whether it arrived as an object or
        // as text. Members the rule does not test are kept.
        return object->dump();
    }
    if (key == "ad_flow_config") {
        auto object = AsObject(value);
        if (!object || !IsAdFlow(*object))
            return Refuse(key, value, "not an ad flow object");
        return object->dump();
    }
    // A key that has a default but no branch above also ends here, so a new key needs its own
    // rule.
    return Refuse(key, value, "unknown key");
}

}  // namespace Morvik::Spider::Config
