// The OpenGL drawing back end: context selection and reset, the state the setters ask for
// (colour clamping, the scissor rule), shapes recorded for the frame, and reading and writing
// the picture. Depends on draw/gl/gl2d.h and the platform's GL graphics driver.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "draw/gl/gl2d.h"

// The object is made with new and never deleted, so no destructor runs at exit and the reference
// stays valid for image frames released during static destruction.
gl2d_state_type& gl2d_state = *new gl2d_state_type;

// Assigning a fresh object only forgets the old values: the textures, framebuffers and atlas pages
// it named are not deleted in GL.
void ResetGL2D() {
  gl2d_state = gl2d_state_type{};
}

// The cache must match GL. Any direct glBindTexture or glEnable elsewhere must update
// bound_texture and texturing, or a later bind of that name is skipped wrongly.
void BindTexture(unsigned name) {
  auto& s = gl2d_state;
  if (!s.texturing) {
    glEnable(GL_TEXTURE_2D);
    s.texturing = true;
  }
  if (s.bound_texture != name) {
    glBindTexture(GL_TEXTURE_2D, name);
    s.bound_texture = name;
  }
}

void DisableTexturing() {
  auto& s = gl2d_state;
  if (!s.texturing) return;
  glDisable(GL_TEXTURE_2D);
  s.texturing = false;
}

namespace {

// Out-of-range values are clamped, not wrapped: 300 gives 255 and -5 gives 0.
uint8_t ClampByte(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Swaps rows from both ends inward through a one-row buffer of pitch bytes. The middle row of an
// odd height stays put, and a height of 0 or 1 leaves the pixmap unchanged.
void ReverseRows(TPixmap& p) {
  std::vector<uint8_t> row(static_cast<size_t>(p.pitch));
  for (int top = 0, bottom = p.height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), p.PixelPtr(0, top), row.size());
    std::memcpy(p.PixelPtr(0, top), p.PixelPtr(0, bottom), row.size());
    std::memcpy(p.PixelPtr(0, bottom), row.data(), row.size());
  }
}

}  // namespace

// Applies the 2x2 matrix, then the translation and offset. With ix = 1, iy = 0, jx = 0, jy = 1,
// the point (2, 3) with tx = 10, ty = 20 and offset 0.5 becomes (12.5, 23.5).
gl_vertex Transformed(float px, float py, float tx, float ty, float offset, float u, float v) {
  const auto& m = gl2d_state;
  return {px * m.ix + py * m.iy + tx + offset, px * m.jx + py * m.jy + ty + offset, u, v};
}

// Gives nullptr when the platform has no GL graphics driver, so callers must check before use.
std::shared_ptr<TGL2DDriver> TGL2DDriver::Create() {
  return GLGraphicsDriver() ? std::make_shared<TGL2DDriver>() : nullptr;
}

// Bottom = height and top = 0 make y grow downwards. Modelview is left current for the
// glLoadIdentity that callers issue next.
void SetOrtho(double width, double height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
}

// The wanted state starts again from its defaults with the projection at the graphics' size.
// applied_known = false makes the next ApplyState send every field. The texture cache is zeroed to
// match the glDisable below. shown_seq = 0 makes the next frame present whole.
void TGL2DDriver::ResetGLContext(T2DGraphics& graphics) {
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics.GetSettings(width, height, depth, hertz, flags);
  auto& s = gl2d_state;
  s.wanted = gl_draw_state{};
  s.wanted.ortho_width = static_cast<float>(width);
  s.wanted.ortho_height = static_cast<float>(height);
  s.applied_known = false;
  s.bound_texture = 0;
  s.texturing = false;
  // What was recorded ran into the context left (SetGraphics); what is on show here is unknown.
  s.frame.Clear();
  s.shown_seq = 0;
  ForgetPictureObjects();
  glDisable(GL_TEXTURE_2D);
  SetOrtho(width, height);
  glLoadIdentity();
  glViewport(0, 0, width, height);
}

std::vector<TGraphicsMode> TGL2DDriver::GraphicsModes() {
  return GLGraphicsDriver()->GraphicsModes();
}

std::shared_ptr<TGraphics> TGL2DDriver::AttachGraphics(void* handle, int flags) {
  auto context = GLGraphicsDriver()->AttachGraphics(handle, flags);
  if (!context) return nullptr;
  return T2DGraphics::Create(std::move(context),
                             std::static_pointer_cast<T2DDriver>(shared_from_this()));
}

std::shared_ptr<TGraphics> TGL2DDriver::CreateGraphics(int width, int height, int depth, int hertz,
                                                       int flags) {
  auto context = GLGraphicsDriver()->CreateGraphics(width, height, depth, hertz, flags);
  if (!context) return nullptr;
  return T2DGraphics::Create(std::move(context),
                             std::static_pointer_cast<T2DDriver>(shared_from_this()));
}

// Returns early only when this usable context is already current. Otherwise the platform driver
// must make the new context current before ResetGLContext issues its GL calls.
void TGL2DDriver::SetGraphics(std::shared_ptr<TGraphics> graphics) {
  auto g = std::dynamic_pointer_cast<T2DGraphics>(graphics);
  if (g && g->_graphics && g == T2DGraphics::Current()) return;
  // What is recorded belongs in the back buffer of the context being left, where it stays.
  if (T2DGraphics::Current()) RunRecorded();
  if (!g || !g->_graphics) {
    T2DGraphics::ClearCurrent();
    GLGraphicsDriver()->SetGraphics(nullptr);
    return;
  }
  GLGraphicsDriver()->SetGraphics(g->_graphics);
  ResetGLContext(*g);
  g->MakeCurrent();
}

void TGL2DDriver::Flip(int sync) {
  PresentFrame(sync);
}

// SwapInShown must run before shown_seq is zeroed, while the frame on show still counts as shown.
void TGL2DDriver::Resized() {
  SwapInShown();
  if (auto g = T2DGraphics::Current()) g->Validate();
  gl2d_state.shown_seq = 0;
}

// The atlas is tried first; a picture that does not suit a page falls back to a texture of its
// own.
std::shared_ptr<TImageFrame> TGL2DDriver::CreateFrameFromPixmap(
    const std::shared_ptr<TPixmap>& pixmap, int flags) {
  if (auto placed = TGLImageFrame::CreateOnAtlas(pixmap, flags)) return placed;
  return TGLImageFrame::CreateFromPixmap(pixmap, flags);
}

// Only the wanted state changes here; GL sees the mode when a recorded operation runs.
void TGL2DDriver::SetBlend(int mode) {
  auto& s = gl2d_state;
  if (mode == s.wanted.blend) return;
  s.wanted.blend = mode;
  ++s.blend_changes;
}

// Each case sets both blending and the alpha test, so nothing from the previous mode remains.
// MaskBlend draws texels with alpha of at least 0.5 unblended and discards the rest.
// kPremultipliedBlend takes the source colour at factor one because it already carries its alpha.
void ApplyBlend(int mode) {
  switch (mode) {
    case MaskBlend:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GEQUAL, 0.5f);
      break;
    case AlphaBlend:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_ALPHA_TEST);
      break;
    case kPremultipliedBlend:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_ALPHA_TEST);
      break;
    case AdditiveBlend:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDisable(GL_ALPHA_TEST);
      break;
    case MultiplyBlend:
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDisable(GL_ALPHA_TEST);
      break;
    default:  // SolidBlend and unknown modes
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      break;
  }
}

// The product truncates: alpha 0.5 stores 127.
void TGL2DDriver::SetAlpha(float alpha) {
  if (alpha > 1) alpha = 1;
  if (!(alpha >= 0)) alpha = 0;  // negative or NaN
  gl2d_state.wanted.color[3] = static_cast<uint8_t>(alpha * 255);
}

void TGL2DDriver::SetColor(int r, int g, int b) {
  auto& color = gl2d_state.wanted.color;
  color[0] = ClampByte(r);
  color[1] = ClampByte(g);
  color[2] = ClampByte(b);
}

void TGL2DDriver::SetClsColor(int r, int g, int b) {
  gl2d_state.wanted.clear = {ClampByte(r), ClampByte(g), ClampByte(b)};
}

// Only a box equal to the whole graphics turns the scissor off. The box is flipped to GL's
// bottom-left origin: at height 600, y = 100 and h = 200 give a GL y of 300.
void TGL2DDriver::SetViewport(int x, int y, int w, int h) {
  auto& wanted = gl2d_state.wanted;
  wanted.scissor = !(x == 0 && y == 0 && w == GraphicsWidth() && h == GraphicsHeight());
  wanted.scissor_box = wanted.scissor ? std::array<int, 4>{x, GraphicsHeight() - y - h, w, h} : std::array<int, 4>{};
}

void TGL2DDriver::SetTransform(float ix, float iy, float jx, float jy) {
  auto& s = gl2d_state;
  s.ix = ix;
  s.iy = iy;
  s.jx = jx;
  s.jy = jy;
}

void TGL2DDriver::SetLineWidth(float width) {
  gl2d_state.wanted.line_width = width;
}

// A clear has no vertices, so its bounds cannot be taken from them.
void TGL2DDriver::Cls() {
  RecordShape(gl_shape::clear, {});
}

// The point ignores the transform; the 0.5 puts it on a pixel centre, so Plot(3, 4) records (3.5,
// 4.5).
void TGL2DDriver::Plot(float x, float y) {
  RecordShape(gl_shape::points, {gl_vertex{x + 0.5f, y + 0.5f}});
}

// The 0.5 offset puts both ends on pixel centres, so a one-pixel line covers whole pixels.
void TGL2DDriver::DrawLine(float x0, float y0, float x1, float y1, float tx, float ty) {
  RecordShape(gl_shape::lines, {Transformed(x0, y0, tx, ty, 0.5f), Transformed(x1, y1, tx, ty, 0.5f)});
}

// No offset here: the corners lie on pixel edges, so the filled quad covers whole pixels.
void TGL2DDriver::DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) {
  RecordShape(gl_shape::quads, {Transformed(x0, y0, tx, ty, 0), Transformed(x1, y0, tx, ty, 0),
                                Transformed(x1, y1, tx, ty, 0), Transformed(x0, y1, tx, ty, 0)});
}

// The segment count is |rx| + |ry|, at least 12, rounded down to a multiple of 4 so that the
// points at 0, 90, 180 and 270 degrees are vertices. With rx = 20 and ry = 15, 35 becomes 32.
// Subtracting the sine makes the first quarter go upward on screen.
void TGL2DDriver::DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) {
  const float rx = (x1 - x0) * 0.5f, ry = (y1 - y0) * 0.5f;
  const float cx = x0 + rx, cy = y0 + ry;
  int segments = std::max(static_cast<int>(std::fabs(rx) + std::fabs(ry)), 12);
  segments &= ~3;
  std::vector<gl_vertex> vertices;
  vertices.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const double theta = i * 360.0 / segments * std::numbers::pi / 180.0;
    const auto x = static_cast<float>(cx + rx * std::cos(theta));
    const auto y = static_cast<float>(cy - ry * std::sin(theta));
    vertices.push_back(Transformed(x, y, tx, ty, 0));
  }
  RecordShape(gl_shape::polygon, vertices);
}

// Needs at least three x, y pairs. The handle is added before the transform and the origin after
// it.
void TGL2DDriver::DrawPoly(const std::vector<float>& xy, float handle_x, float handle_y,
                           float origin_x, float origin_y) {
  if (xy.size() < 6 || xy.size() % 2 != 0) return;
  std::vector<gl_vertex> vertices;
  vertices.reserve(xy.size() / 2);
  for (size_t k = 0; k < xy.size(); k += 2) {
    vertices.push_back(Transformed(xy[k] + handle_x, xy[k + 1] + handle_y, origin_x, origin_y, 0));
  }
  RecordShape(gl_shape::polygon, vertices);
}

// glPixelZoom(1, -1) writes rows downwards from the raster position, so the pixmap's top row lands
// at y. The row length of pitch / 4 skips row padding and is reset to 0 afterwards, so later
// uploads of packed pixels read correctly.
void TGL2DDriver::DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y) {
  RunRecorded();  // what was drawn before lies beneath
  gl2d_state.frame.forced = true;
  gl_draw_state solid = gl2d_state.wanted;
  solid.blend = SolidBlend;
  ApplyState(solid);
  DisableTexturing();
  const auto rgba = pixmap->format == PF_RGBA8888 ? pixmap : pixmap->Convert(PF_RGBA8888);
  glPixelZoom(1, -1);
  glRasterPos2i(0, 0);
  // A zero-size bitmap only moves the raster position, which may then leave the viewport.
  glBitmap(0, 0, 0, 0, static_cast<float>(x), static_cast<float>(-y), nullptr);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glDrawPixels(rgba->width, rgba->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelZoom(1, 1);
}

// Gives nullptr for an empty size. The GL row of the grab's bottom edge is height - h - y: at
// height 600, y = 10 and h = 100 give 490.
std::shared_ptr<TPixmap> TGL2DDriver::GrabPixmap(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  RunRecorded();
  auto pixmap = TPixmap::Create(w, h, PF_RGBA8888, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, pixmap->pitch / 4);
  glReadPixels(x, GraphicsHeight() - h - y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixmap->pixels);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  ReverseRows(*pixmap);  // GL delivers the bottom row first
  return pixmap;
}

// Only the wanted projection changes; it reaches GL with the next operation that runs.
void TGL2DDriver::SetResolution(float width, float height) {
  gl2d_state.wanted.ortho_width = width;
  gl2d_state.wanted.ortho_height = height;
}

void SetFrameReuse(bool on) {
  gl2d_state.reuse = on;
}

// Runs the record and then blocks until GL has completed every command sent.
void FinishDrawing() {
  RunRecorded();
  glFinish();
}

frame_counts FrameCounts() {
  return {gl2d_state.presented, gl2d_state.kept.reused, gl2d_state.partial, gl2d_state.scrolled};
}
// The graphics driver is set with GRAPHICS_BACKBUFFER to the GL back end, or to nullptr when GL is
// unavailable.
void InitDrawing() {
  SetGraphicsDriver(TGL2DDriver::Create(), GRAPHICS_BACKBUFFER);
}
