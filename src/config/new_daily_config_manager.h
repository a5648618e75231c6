#pragma once
// NewDailyConfigManager: an empty configuration asset, kept for its name.
namespace Morvik::Spider::Config {

class NewDailyConfigManager {};

}  // namespace Morvik::Spider::Config
