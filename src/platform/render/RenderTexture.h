#pragma once
// A texture that a camera draws into (a mirror view) and that others show
// (a UI image, a material). Targets are records, loaded by resource path
// ("Mirrors/Rear_Texture", class "RenderTexture") through the resources
// cache, so every camera, image and record that names the same path shares
// one target. Code may also make its own with make().
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

namespace platform {

class Resources;

class RenderTexture : public Record {
 public:
  int width = 512;
  int height = 256;
  bool depth_buffer = true;

  static void fields(FieldList<RenderTexture>& f) {
    f.add("width", &RenderTexture::width);
    f.add("height", &RenderTexture::height);
    f.add("depth_buffer", &RenderTexture::depth_buffer);
  }

  // The name the renderer knows the target by: its resource path, or the
  // name given to make().
  const std::string& name() const { return resource_path().empty() ? name_ : resource_path(); }
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }

  static std::shared_ptr<RenderTexture> load(Resources& resources, const std::string& path);
  static std::shared_ptr<RenderTexture> make(std::string name, int width, int height);

 private:
  std::string name_;
};

}  // namespace platform
