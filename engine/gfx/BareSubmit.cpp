/*
 * Draws a ready-made list of meshes with the untextured lit program in one pass, setting the
 * frame's uniforms once and the rest per draw. The program and the mesh buffers come from the
 * Device, which builds them on first use, so a first call costs more than later ones with the same
 * meshes. Resize must have given the device a target before this runs.
 */
#include "engine/gfx/BareSubmit.h"

#include "engine/gfx/Shaders.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace engine::gfx {

int SubmitBare(Device& device, const glm::mat4& viewProj, const std::vector<BareLight>& lights,
               const std::vector<BareDraw>& draws) {
    device.BindTarget();
    glViewport(0, 0, device.Width(), device.Height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    const auto& lit = device.Program(ProgramKind::Lit);
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(lit.ambient, 0.2f, 0.2f, 0.2f);
    // Lights past kMaxLights are dropped from the end of the list, so the arrays below cannot
    // overrun.
    const auto n = std::min<std::size_t>(lights.size(), kMaxLights);
    glUniform1i(lit.lightCount, GLint(n));
    glm::vec4 pos[kMaxLights], col[kMaxLights];
    for (std::size_t i = 0; i < n; ++i) {
        pos[i] = glm::vec4(lights[i].towardLight, 0.0f);
        col[i] = {lights[i].color.r, lights[i].color.g, lights[i].color.b, 0.0f};
    }
    if (n) {
        glUniform4fv(lit.lightPos, GLsizei(n), glm::value_ptr(pos[0]));
        glUniform4fv(lit.lightColor, GLsizei(n), glm::value_ptr(col[0]));
    }
    for (const BareDraw& d : draws) {
        const auto& b = device.Buffers(d.mesh);
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(lit.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform3f(lit.emission, 0, 0, 0);
        glUniform4f(lit.mainTexST, 1, 1, 0, 0);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    return int(draws.size());
}

}  // namespace engine::gfx
