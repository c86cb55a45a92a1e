/*
 * Hands out render targets in two ways: load() shares one per path through the record cache, while
 * make() builds a new, uncached one on each call.
 */
#include "platform/render/RenderTexture.h"

#include "platform/resources/Resources.h"

namespace platform {

CURBSIDE_RECORD(RenderTexture);

std::shared_ptr<RenderTexture> RenderTexture::load(Resources& resources, const std::string& path) {
  return resources.record<RenderTexture>(path);
}

std::shared_ptr<RenderTexture> RenderTexture::make(std::string name, int width, int height) {
  auto t = std::make_shared<RenderTexture>();
  t->name_ = std::move(name);
  t->width = width;
  t->height = height;
  return t;
}

}  // namespace platform
