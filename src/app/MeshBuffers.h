#pragma once
// Uploads a mesh's vertices and indices into a new vertex array with its
// two buffers, laid out as every mesh shader reads them (0 position,
// 1 normal, 2 uv).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

namespace curbside::app {

struct MeshBuffers {
  GLuint vao = 0, vbo = 0, ebo = 0;
};

MeshBuffers upload_mesh_buffers(const std::vector<platform::MeshVertex>& vertices,
                                const std::vector<std::uint32_t>& indices);

// The same with room for the counts given and no contents yet (filled with
// glBufferSubData), left bound: the vertex array with both buffers.
MeshBuffers make_mesh_buffers(std::size_t vertex_count, std::size_t index_count);

}  // namespace curbside::app
