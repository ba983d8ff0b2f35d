// The floors of the frame benchmarks: the same textured quads drawn with bare OpenGL calls, one
// bind and glBegin each, or all from one texture in one vertex array, and presented with SDL's
// bare swap. This is the one place outside draw/gl/ that calls OpenGL: a floor must bypass the
// layer.
#include "bench/draw/gl_floor.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

// Sets the state the drawing layer uses for masked images: with blending off and the alpha test at
// 0.5, a texel of alpha 128 or more is drawn opaque and any lower one is dropped. White vertex
// colour leaves the texel colours as they are under modulation.
void FloorBegin() {
  glDisable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glEnable(GL_TEXTURE_2D);
  glColor4ub(255, 255, 255, 255);
}

void FloorViewport(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are swapped, so y grows downwards: with 800 x 600, (0, 0) is the top-left pixel
  // corner and (800, 600) the bottom-right one.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
}

void FloorFrame(const std::vector<floor_quad_type>& quads) {
  glClear(GL_COLOR_BUFFER_BIT);
  for (const auto& q : quads) {
    // Binds once per quad even when neighbours share a texture; that per-quad state change is part
    // of what this floor costs.
    glBindTexture(GL_TEXTURE_2D, q.texture);
    glBegin(GL_QUADS);
    // Texture corners follow the quad corners in order: 0 gets (u0, v0), 1 gets (u1, v0), 2 gets
    // (u1, v1) and 3 gets (u0, v1).
    glTexCoord2f(q.u0, q.v0);
    glVertex2f(q.x[0], q.y[0]);
    glTexCoord2f(q.u1, q.v0);
    glVertex2f(q.x[1], q.y[1]);
    glTexCoord2f(q.u1, q.v1);
    glVertex2f(q.x[2], q.y[2]);
    glTexCoord2f(q.u0, q.v1);
    glVertex2f(q.x[3], q.y[3]);
    glEnd();
  }
  // Blocks until GL has executed the frame, so a timed iteration includes the drawing and not only
  // the queuing of commands.
  glFinish();
}

void FloorPresent() { SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow()); }

unsigned FloorTexture(int size, const std::vector<floor_picture_type>& pictures) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Caps the mip chain at level 4: a 1024 texture gets levels of 1024, 512, 256, 128 and 64
  // texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 4);
  // Level 0 is allocated without data; texels that no picture covers stay undefined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // A row length of 0 makes each source row w texels long, which is why pictures need tightly
  // packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (const auto& p : pictures)
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba);
  // Runs after every picture is pasted, so the reduced levels average the pasted pictures.
  glGenerateMipmap(GL_TEXTURE_2D);
  return name;
}

void FloorArrayBegin(unsigned texture, bool reduced) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, reduced ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  // A base level of 1 skips the full-size level, so the reduced floor samples from half size
  // upwards.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, reduced ? 1 : 0);
  glColor4ub(255, 255, 255, 255);
  if (reduced) {
    glEnable(GL_BLEND);
    // Adds the source as it is and scales the destination by one minus source alpha. The alpha
    // test is off because mipmapped edges have fractional alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
  } else {
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
  }
  glDisable(GL_SCISSOR_TEST);
}

void FloorArrayFrame(const std::vector<floor_vertex_type>& vertices) {
  glClear(GL_COLOR_BUFFER_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Vertices are interleaved with a stride of one floor_vertex_type (four floats), with positions
  // read from x and coordinates from u of the same vertex.
  glVertexPointer(2, GL_FLOAT, sizeof(floor_vertex_type), &vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(floor_vertex_type), &vertices[0].u);
  // GL_QUADS takes four vertices per quad: 1200 vertices draw 300 quads.
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glFinish();
}
