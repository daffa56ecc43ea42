// GL object deletion and shader program building.
#include "engine/render/detail/gl_objects.hpp"

#include <stdexcept>
#include <string>

namespace engine::detail {

// Creates, deletes and builds the OpenGL objects that the GlObject owners hold. The delete
// functions are the template arguments of those owners, which call them with a non-zero name on
// reset or destruction, while the make functions wrap a fresh name at once. Shader stages stay raw
// names inside link_program, which frees them itself and returns an owned program. These calls act
// on the current context.
void delete_buffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
void delete_vertex_array(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
void delete_program(GLuint name) {
    glDeleteProgram(name);
}
void delete_texture(GLuint name) {
    glDeleteTextures(1, &name);
}
void delete_query(GLuint name) {
    glDeleteQueries(1, &name);
}

GlBuffer make_buffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}

GlVertexArray make_vertex_array() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return GlVertexArray(name);
}

GlTexture make_texture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return GlTexture(name);
}

GlQuery make_query() {
    GLuint name = 0;
    glGenQueries(1, &name);
    return GlQuery(name);
}

namespace {

GLuint compile_shader(GLenum kind, std::string_view source) {
    const GLuint shader = glCreateShader(kind);
    const GLchar* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null character.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint log_length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &log_length);
        // The reported length counts the terminator and is 0 when there is no log; at least one
        // character keeps the buffer valid, and c_str() below then yields an empty text.
        std::string log(static_cast<std::size_t>(std::max(log_length, 1)), '\0');
        glGetShaderInfoLog(shader, log_length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("Shader compilation failed: ") + log.c_str());
    }
    return shader;
}

}  // namespace

GlProgram link_program(std::string_view vertex_source, std::string_view fragment_source) {
    const GLuint vertex = compile_shader(GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = 0;
    // The vertex shader has no owner, so a failed fragment compilation must delete it before the
    // exception leaves.
    try {
        fragment = compile_shader(GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    // Owned from here on, so the throw after a failed link also deletes the program.
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vertex);
    glAttachShader(program.get(), fragment);
    glLinkProgram(program.get());
    // A shader still attached would only be flagged for deletion; detaching first lets it go now,
    // and the linked program keeps its executable.
    glDetachShader(program.get(), vertex);
    glDetachShader(program.get(), fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint log_length = 0;
        glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &log_length);
        std::string log(static_cast<std::size_t>(std::max(log_length, 1)), '\0');
        glGetProgramInfoLog(program.get(), log_length, nullptr, log.data());
        throw std::runtime_error(std::string("Shader linking failed: ") + log.c_str());
    }
    return program;
}

void require_gl_33() {
    // epoxy_gl_version() is 0 without a current context.
    const int version = epoxy_gl_version();
    // The version is major times 10 plus minor: 21 is refused and reported as "2.1".
    if (version < 33) {
        throw std::runtime_error(
            "The renderer needs a current OpenGL 3.3 (or newer) context, got " +
            std::to_string(version / 10) + "." + std::to_string(version % 10));
    }
}

}  // namespace engine::detail
