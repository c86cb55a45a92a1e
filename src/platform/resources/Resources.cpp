/*
 * Maps resource paths to checked files and keeps what was parsed from them in three caches: JSON,
 * records and template prototypes. Records and prototypes are both built from json(), which finds
 * its file through file(), so the path checks cover them too. Each cache is filled after its load
 * has succeeded, so a failed load is tried again at the next request. clear_cache() empties all
 * three together.
 */
#include "platform/resources/Resources.h"

#include <array>
#include <fstream>
#include <string_view>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/resources/SceneLoader.h"

namespace fs = std::filesystem;

namespace platform {

Resources::Resources(fs::path root) : root_(std::move(root)) {}
Resources::~Resources() = default;

fs::path Resources::file(const std::string& path, const std::string& extension) const {
  if (path.empty()) throw Fault("empty resource path");
  const fs::path rel(path);
  if (rel.is_absolute() || path.front() == '/' || path.front() == '\\')
    throw Fault("resource path \"" + path + "\" is absolute");
  // Whole path parts are compared, so "a..b" is a valid name while "a/../b" is refused even though
  // it would stay inside.
  for (const auto& part : rel)
    if (part == "..") throw Fault("resource path \"" + path + "\" leaves the resources folder");
  // The extension is appended to the text, not swapped in, so a dot in the name survives: "v1.2"
  // becomes "v1.2.json".
  const fs::path full = root_ / (path + extension);
  std::error_code ec;
  if (!fs::exists(full, ec)) throw Fault("missing resource \"" + path + extension + "\"");
  // Symlinks inside the tree may not lead out of it.
  const fs::path real_root = fs::weakly_canonical(root_, ec);
  const fs::path real = fs::weakly_canonical(full, ec);
  if (ec) throw Fault("cannot resolve resource \"" + path + "\"");
  auto r = real_root.begin();
  auto f = real.begin();
  // Comparing part by part keeps a sibling folder out: "/data/res2/x" begins with the text
  // "/data/res", but its second part differs.
  for (; r != real_root.end(); ++r, ++f)
    if (f == real.end() || *r != *f) throw Fault("resource path \"" + path + "\" leaves the resources folder");
  return real;
}

bool Resources::exists(const std::string& path, const std::string& extension) const {
  try {
    file(path, extension);
    return true;
  } catch (const Fault&) {
    return false;
  }
}

const nlohmann::json& Resources::json(const std::string& path) {
  if (auto it = json_cache_.find(path); it != json_cache_.end()) return it->second;
  const fs::path f = file(path, ".json");
  std::ifstream in(f);
  if (!in) throw Fault("cannot open resource \"" + path + "\"");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw Fault("resource \"" + path + "\" is not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
  }
  // The returned reference stays valid while other files are loaded, because std::map does not
  // move its elements on insertion; clear_cache() ends its life.
  return json_cache_.emplace(path, std::move(j)).first->second;
}

std::shared_ptr<Record> Resources::record_erased(const std::string& path, std::type_index type) {
  if (auto it = records_.find(path); it != records_.end()) {
    // The match is on the exact class, so asking for a base class of the record fails too. The
    // static cast in record() depends on this check.
    if (std::type_index(typeid(*it->second)) != type) throw Fault("record \"" + path + "\" is of another class");
    return it->second;
  }
  const nlohmann::json& j = json(path);
  auto class_key = j.is_object() ? j.find("class") : j.end();
  if (class_key == j.end() || !class_key->is_string()) throw Fault("record \"" + path + "\" names no \"class\"");
  const std::string cls = class_key->get<std::string>();
  const TypeInfo* t = Registry::instance().find(cls);
  if (!t || !t->make_record) throw Fault("record \"" + path + "\" names unknown class \"" + cls + "\"");
  if (t->type != type) throw Fault("record \"" + path + "\" is a " + cls + ", not the class asked for");
  auto rec = t->make_record();
  rec->resource_path_ = path;
  LoadContext ctx;
  ctx.where = path;
  ctx.resources = this;
  static constexpr std::array<std::string_view, 1> record_keys = {"class"};
  Registry::read_fields(rec.get(), *t, j, ctx, record_keys);
  // Cached after the fields are read, so a fault in them leaves no half-filled record behind.
  records_.emplace(path, rec);
  return rec;
}

std::shared_ptr<void> load_record_erased(Resources* resources, const std::string& path, std::type_index type) {
  CURBSIDE_ASSERT(resources && "a record field is read only where a file is loaded, with its resources");
  return resources->record_erased(path, type);
}

const SceneObject& Resources::prototype(const std::string& path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end()) return *it->second;
  const nlohmann::json& j = json(path);
  // Loading can come back into prototype() for templates nested in this one. The reference j
  // survives that, since insertions into the caches leave existing elements in place.
  auto root = SceneLoader::load_template(*this, j, path);
  return *prototypes_.emplace(path, std::move(root)).first->second;
}

SceneObject& Resources::instantiate(const std::string& path, Scene& scene, SceneObject* parent) {
  return scene.instantiate(prototype(path), parent);
}

// References from json() and prototype() dangle after this. Records live on with whoever holds
// them, but the next request for the same path builds a second, separate copy.
void Resources::clear_cache() {
  json_cache_.clear();
  records_.clear();
  prototypes_.clear();
}

}  // namespace platform
