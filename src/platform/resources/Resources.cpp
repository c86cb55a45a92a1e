#include "platform/resources/Resources.h"

#include <array>
#include <string_view>

#include "platform/core/Assert.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/resources/SceneLoader.h"

namespace fs = std::filesystem;

namespace platform {

Resources::Resources(fs::path root) : root_(std::move(root)) {}
Resources::~Resources() = default;

fs::path file_inside(const fs::path& folder, const std::string& name, const std::string& extension,
                     const std::string& noun) {
  if (name.empty()) throw Fault("empty " + noun);
  const std::string quoted = noun + " \"" + name + "\"";
  if (name.find('\0') != std::string::npos) throw Fault(quoted + " holds a NUL character");
  const fs::path rel(name);
  if (rel.is_absolute() || name.front() == '/' || name.front() == '\\') throw Fault(quoted + " is absolute");
  std::error_code ec;
  fs::path base = fs::absolute(folder, ec).lexically_normal();
  if (ec) throw Fault("cannot resolve the folder of " + quoted + ": " + ec.message());
  if (base.filename().empty()) base = base.parent_path();
  const std::string leaves = quoted + " leaves the " + base.filename().string() + " folder";
  for (const auto& part : rel)
    if (part == "..") throw Fault(leaves);
  const fs::path full = base / (name + extension);
  const std::string kind = noun.substr(0, noun.find(' '));
  if (!fs::exists(full, ec)) throw Fault("missing " + kind + " \"" + name + extension + "\"");
  // Symlinks may not lead out, and that includes the folder itself being a
  // symlink: only the folders above it are taken as they resolve.
  const fs::path real_base = fs::weakly_canonical(base.parent_path(), ec) / base.filename();
  const fs::path real = ec ? fs::path() : fs::weakly_canonical(full, ec);
  if (ec) throw Fault("cannot resolve " + quoted + ": " + ec.message());
  auto r = real_base.begin();
  auto f = real.begin();
  for (; r != real_base.end(); ++r, ++f)
    if (f == real.end() || *r != *f) throw Fault(leaves);
  return real;
}

fs::path Resources::file(const std::string& path, const std::string& extension) const {
  return file_inside(root_, path, extension, "resource path");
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
  if (auto it = json_cache_.find(path); it != json_cache_.end()) return *it->second;
  auto j = std::make_unique<const nlohmann::json>(
      read_json_file(file(path, ".json"), FileKind::resource, "resource \"" + path + "\""));
  return *json_cache_.emplace(path, std::move(j)).first->second;
}

std::shared_ptr<Record> Resources::record_erased(const std::string& path, std::type_index type) {
  if (auto it = records_.find(path); it != records_.end()) {
    const Record& record = *it->second;
    if (std::type_index(typeid(record)) != type) throw Fault("record \"" + path + "\" is of another class");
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
  records_.emplace(path, rec);
  return rec;
}

std::shared_ptr<void> load_record_erased(Resources* resources, const std::string& path, std::type_index type) {
  CURBSIDE_ASSERT(resources && "a record field is read only where a file is loaded, with its resources");
  return resources->record_erased(path, type);
}

const SceneObject& Resources::prototype(const std::string& path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end()) return *it->second;
  // A refused template would be refused again at every copy, as slowly as
  // the first time (one too large is built up to the limit first).
  if (auto it = refused_.find(path); it != refused_.end()) throw Fault(it->second);
  // A template that holds a copy of itself, directly or through others,
  // would be built forever.
  if (!building_.insert(path).second) throw Fault("template \"" + path + "\" holds a copy of itself");
  std::unique_ptr<SceneObject> root;
  try {
    const nlohmann::json& j = json(path);
    try {
      root = SceneLoader::load_template(*this, j, path);
    } catch (const Fault& e) {
      refused_.emplace(path, e.what());
      throw;
    }
  } catch (...) {
    building_.erase(path);
    throw;
  }
  building_.erase(path);
  return *prototypes_.emplace(path, std::move(root)).first->second;
}

SceneObject& Resources::instantiate(const std::string& path, Scene& scene, SceneObject* parent) {
  return scene.instantiate(prototype(path), parent);
}

void Resources::clear_cache() {
  json_cache_.clear();
  records_.clear();
  prototypes_.clear();
  refused_.clear();
}

}  // namespace platform
