// JSON for scripts: every --json output goes through the one JSON library,
// keys in the order written, two-space indentation, texts that are not
// valid UTF-8 repaired instead of refused.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace zrp::cli {

using Json = nlohmann::ordered_json;

inline std::string JsonText(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

inline void PrintJson(const Json& json) {
  const std::string text = JsonText(json);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace zrp::cli
