// RAII owners of OpenGL objects and shader compilation; for engine sources only (GL types).
#pragma once

#include <string_view>
#include <utility>

#include <epoxy/gl.h>

namespace engine::detail {

// Owns one GL object name; Delete frees it. Requires the owning context to be current.
template <void (*Delete)(GLuint)>
class GlObject {
  public:
    GlObject() = default;
    explicit GlObject(GLuint name) : name_(name) {}
    ~GlObject() { reset(); }
    GlObject(GlObject&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    // Forgets the name without deleting it (its context is gone, and the object with it).
    void release() { name_ = 0; }
    void reset() {
        if (name_ != 0) {
            Delete(name_);
            name_ = 0;
        }
    }

  private:
    GLuint name_ = 0;
};

void delete_buffer(GLuint name);
void delete_vertex_array(GLuint name);
void delete_program(GLuint name);
void delete_texture(GLuint name);
void delete_query(GLuint name);

using GlBuffer = GlObject<delete_buffer>;
using GlVertexArray = GlObject<delete_vertex_array>;
using GlProgram = GlObject<delete_program>;
using GlTexture = GlObject<delete_texture>;
using GlQuery = GlObject<delete_query>;

GlBuffer make_buffer();
GlVertexArray make_vertex_array();
GlTexture make_texture();
GlQuery make_query();

// Compiles and links a vertex and a fragment shader; throws std::runtime_error with the
// driver's log on failure.
GlProgram link_program(std::string_view vertex_source, std::string_view fragment_source);

// Throws std::runtime_error unless a GL 3.3 or newer context is current.
void require_gl_33();

}  // namespace engine::detail
