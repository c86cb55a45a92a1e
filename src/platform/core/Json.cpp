#include "platform/core/Json.h"

#include <utility>
#include <vector>

#include "platform/core/Fault.h"

namespace platform {

namespace {

using nlohmann::json;

// Builds the value as nlohmann's own DOM parser does, counting the open
// arrays and objects and stopping at the first one past the limit.
class LimitedDomBuilder {
 public:
  LimitedDomBuilder(json& root, int max_depth, JsonError& error)
      : root_(root), max_depth_(static_cast<std::size_t>(max_depth)), error_(error) {}

  bool null() { return add(nullptr); }
  bool boolean(bool v) { return add(v); }
  bool number_integer(json::number_integer_t v) { return add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return add(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return add(v); }
  bool string(json::string_t& v) { return add(std::move(v)); }
  bool binary(json::binary_t& v) { return add(json::binary(std::move(v))); }
  bool key(json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& last_token, const Exception& e) {
    error_.byte = position;
    error_.token = last_token;
    error_.id = e.id;
    error_.message = e.what();
    return false;
  }

 private:
  json* add(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool open(json container) {
    if (open_.size() >= max_depth_) {
      error_.id = 0;
      error_.message = "arrays and objects nest more than " + std::to_string(max_depth_) + " deep";
      return false;
    }
    open_.push_back(add(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  std::size_t max_depth_;
  JsonError& error_;
  std::vector<json*> open_;
  json::string_t key_;
};

}  // namespace

std::optional<nlohmann::json> parse_json(std::string_view text, int max_depth, JsonError& error) {
  error = JsonError{};
  json root;
  LimitedDomBuilder builder(root, max_depth, error);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  return root;
}

nlohmann::json read_json_file(const std::filesystem::path& file, FileKind kind, const std::string& what) {
  FileReadError read_error;
  const std::optional<std::string> text = read_file(file, kind, read_error);
  if (!text) throw Fault("cannot read " + what + ": " + read_error.message);
  JsonError error;
  std::optional<json> value = parse_json(*text, content_json_depth, error);
  if (!value) {
    if (error.id == 0) throw Fault(what + " is refused: its " + error.message);
    throw Fault(what + " is not valid JSON at byte " + std::to_string(error.byte) + ": " + error.message);
  }
  return std::move(*value);
}

}  // namespace platform
