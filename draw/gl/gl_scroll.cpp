// Frames that repeat the one on show moved by whole pixels, as panning the table draws them: the
// shift, where the moved picture falls short, and presenting them by having the window system
// move the pixels on show. Depends on draw/gl/gl2d.h and platform/ (ScrollShown, FlipRegions,
// ScrolledWhole).
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

#include "draw/gl/gl2d.h"
#include "platform/platform.h"

namespace {

constexpr float kSubPixel = 1.0f / 256;
// Rectangles beyond this many draw the frame whole: each costs a pass over the operations.
constexpr size_t kMostRects = 64;

// The same operation, wherever its vertices are.
bool SameButPlace(const gl_command& a, const gl_command& b) {
  return a.shape == b.shape && a.texture == b.texture && a.texture_name == b.texture_name &&
         a.sampling == b.sampling && a.count == b.count && a.state == b.state;
}

bool MovedBy(const gl_frame& frame, const gl_command& a, const gl_frame& shown, const gl_command& b, float dx,
             float dy) {
  if (!SameButPlace(a, b)) return false;
  for (uint32_t k = 0; k < a.count; ++k) {
    const gl_vertex& p = frame.vertices[a.first + k];
    const gl_vertex& q = shown.vertices[b.first + k];
    if (p.u != q.u || p.v != q.v || std::abs(p.x - q.x - dx) > kSubPixel || std::abs(p.y - q.y - dy) > kSubPixel)
      return false;
  }
  return true;
}

// Operations of the frame on show by texture serial, then order, to find an operation's
// counterpart among those after a place.
using serial_index = std::vector<std::pair<uint64_t, uint32_t>>;

serial_index IndexBySerial(const gl_frame& shown) {
  serial_index index;
  index.reserve(shown.commands.size());
  for (uint32_t i = 1; i < shown.commands.size(); ++i) index.emplace_back(shown.commands[i].texture, i);
  std::sort(index.begin(), index.end());
  return index;
}

// The first operation of the frame on show after `after` drawing the same texture, or 0.
uint32_t NextWithSerial(const serial_index& index, uint64_t serial, uint32_t after) {
  const auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(serial, after + 1));
  return it != index.end() && it->first == serial ? it->second : 0;
}

// The shift of the first textured operation found in both frames at whole pixels other than none.
bool FindShift(const gl_frame& frame, const gl_frame& shown, const serial_index& index, int& dx, int& dy) {
  constexpr size_t kTries = 64;
  size_t tried = 0;
  for (uint32_t i = 1; i < frame.commands.size() && tried < kTries; ++i) {
    const gl_command& a = frame.commands[i];
    if (a.texture == 0 || a.count == 0) continue;
    const uint32_t k = NextWithSerial(index, a.texture, 0);
    if (k == 0 || !SameButPlace(a, shown.commands[k])) continue;
    ++tried;
    const float fx = frame.vertices[a.first].x - shown.vertices[shown.commands[k].first].x;
    const float fy = frame.vertices[a.first].y - shown.vertices[shown.commands[k].first].y;
    const float rx = std::round(fx), ry = std::round(fy);
    if ((rx == 0 && ry == 0) || std::abs(fx - rx) > kSubPixel || std::abs(fy - ry) > kSubPixel) continue;
    dx = static_cast<int>(rx);
    dy = static_cast<int>(ry);
    return true;
  }
  return false;
}

// An untextured rectangle whose pixels replace what lies beneath whatever it blends.
bool OpaqueRectangle(const gl_frame& frame, const gl_command& c) {
  if (c.shape != gl_shape::quads || c.texture != 0 || c.count != 4) return false;
  const int alpha = c.state.color[3];
  const int blend = c.state.blend;
  const bool opaque = (blend == MaskBlend && alpha >= 128) || (blend == AlphaBlend && alpha == 255) ||
                      (blend != MaskBlend && blend != AlphaBlend && blend != AdditiveBlend &&
                       blend != MultiplyBlend && blend != kPremultipliedBlend);
  if (!opaque) return false;
  // Corners in turn, each one step along one axis from the one before.
  for (uint32_t k = 0; k < 4; ++k) {
    const gl_vertex& a = frame.vertices[c.first + k];
    const gl_vertex& b = frame.vertices[c.first + (k + 1) % 4];
    if ((a.x == b.x) == (a.y == b.y)) return false;
  }
  return true;
}

// The whole pixels an opaque rectangle's corners surely enclose.
gl_rect Interior(const gl_frame& frame, const gl_command& c) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VertexBounds(frame, c, x0, y0, x1, y1);
  return {static_cast<int>(std::ceil(x0)), static_cast<int>(std::ceil(y0)), static_cast<int>(std::floor(x1)),
          static_cast<int>(std::floor(y1))};
}

gl_rect Clamped(gl_rect r, int width, int height) {
  r.x0 = std::clamp(r.x0, 0, width), r.x1 = std::clamp(r.x1, 0, width);
  r.y0 = std::clamp(r.y0, 0, height), r.y1 = std::clamp(r.y1, 0, height);
  return r;
}

// Adds a rectangle none of the ones already there holds.
void Add(std::vector<gl_rect>& rects, const gl_rect& r) {
  if (r.Empty()) return;
  if (std::any_of(rects.begin(), rects.end(), [&r](const gl_rect& had) { return had.Contains(r); })) return;
  rects.push_back(r);
}

// Adds what of r lies beside the held pixels: what changes within them, the overlay's own
// operations on, is found by comparing those (AddHeldChanges); the table beneath never shows
// there. A piece sliding under the overlay thus adds the sliver still beside it, not its box.
void AddBeside(std::vector<gl_rect>& rects, const gl_rect& r, const gl_rect& held) {
  if (!r.Overlaps(held)) return Add(rects, r);
  std::vector<gl_rect> parts;
  AddOutside(parts, r, held);
  for (const gl_rect& part : parts) Add(rects, part);
}

// The strips the shift moves in, first: what entered, culled from the frame on show as wholly
// outside the picture with a pixel to spare, lies within them, box and all.
void AddStrips(std::vector<gl_rect>& rects, int dx, int dy, int width, int height) {
  if (dx > 0) Add(rects, Clamped({0, 0, dx, height}, width, height));
  if (dx < 0) Add(rects, Clamped({width + dx, 0, width, height}, width, height));
  if (dy > 0) Add(rects, Clamped({0, 0, width, dy}, width, height));
  if (dy < 0) Add(rects, Clamped({0, height + dy, width, height}, width, height));
}

// Makes the rectangles cover the same pixels without overlapping, each pixel then drawn once.
// Those added first (the strips moved in) stay whole.
void MakeDisjoint(std::vector<gl_rect>& rects) {
  std::vector<gl_rect> disjoint;
  for (const gl_rect& r : rects) {
    std::vector<gl_rect> pieces{r};
    for (const gl_rect& had : disjoint) {
      std::vector<gl_rect> left;
      for (const gl_rect& piece : pieces) {
        if (piece.Overlaps(had)) {
          AddOutside(left, piece, had);
        } else {
          left.push_back(piece);
        }
      }
      pieces = std::move(left);
    }
    disjoint.insert(disjoint.end(), pieces.begin(), pieces.end());
  }
  rects = std::move(disjoint);
}

// An overlay that stays put over the moving table (the overview): the largest opaque rectangle
// of the frame that the frame on show drew at the same place (a line of a moving outline may
// stay put too). Its pixels are held, and only what changes over it is drawn again.
struct held_overlay {
  gl_rect held;  // the pixels its rectangle covers; empty when there is none
  uint32_t at = 0, shown_at = 0;
};

held_overlay FindHeldOverlay(const gl_frame& frame, const gl_frame& shown, int width, int height) {
  std::vector<uint32_t> shown_rectangles;
  for (uint32_t m = 1; m < shown.commands.size(); ++m) {
    if (OpaqueRectangle(shown, shown.commands[m])) shown_rectangles.push_back(m);
  }
  held_overlay best;
  for (uint32_t i = 1; i < frame.commands.size(); ++i) {
    const gl_command& c = frame.commands[i];
    if (!OpaqueRectangle(frame, c)) continue;
    const gl_rect held = Clamped(Interior(frame, c), width, height);
    if (held.Area() <= best.held.Area()) continue;
    for (const uint32_t m : shown_rectangles) {
      if (MovedBy(frame, c, shown, shown.commands[m], 0, 0)) best = {held, i, m};
    }
  }
  return best;
}

// The operation's pixels all lie within r: its vertices do, and (a line or point) its width
// besides.
bool DrawsOnlyInside(const gl_frame& frame, const gl_command& c, const gl_rect& r) {
  if (r.Empty() || c.count == 0) return false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VertexBounds(frame, c, x0, y0, x1, y1);
  const float reach = c.shape == gl_shape::quads || c.shape == gl_shape::polygon ? 0.0f : c.state.line_width;
  return x0 - reach >= static_cast<float>(r.x0) && y0 - reach >= static_cast<float>(r.y0) &&
         x1 + reach <= static_cast<float>(r.x1) && y1 + reach <= static_cast<float>(r.y1);
}

// Over the held pixels both frames draw from the overlay's rectangle on: the operations after it
// that reach them pair in order, at the same place; where they differ, the pixels of either
// within held are drawn again, as one rectangle (the few operations there are cheaper to draw
// over a little more than in many pieces).
void AddHeldChanges(const gl_frame& frame, uint32_t at, const gl_frame& shown, uint32_t shown_at,
                    const gl_rect& held, int width, int height, std::vector<gl_rect>& rects) {
  const auto reaching = [&](const gl_frame& f, uint32_t from) {
    std::vector<uint32_t> found;
    for (uint32_t i = from + 1; i < f.commands.size(); ++i) {
      if (Touched(f, i, i + 1, width, height).Overlaps(held)) found.push_back(i);
    }
    return found;
  };
  const std::vector<uint32_t> ours = reaching(frame, at), theirs = reaching(shown, shown_at);
  gl_rect changed;
  const auto add = [&changed, &held](const gl_rect& touched) {
    const gl_rect r = Within(touched, held);
    if (!r.Empty()) changed = Union(changed, r);
  };
  for (size_t k = 0; k < std::max(ours.size(), theirs.size()); ++k) {
    const bool both = k < ours.size() && k < theirs.size();
    if (both && MovedBy(frame, frame.commands[ours[k]], shown, shown.commands[theirs[k]], 0, 0)) continue;
    if (k < ours.size()) add(Touched(frame, ours[k], ours[k] + 1, width, height));
    if (k < theirs.size()) add(Touched(shown, theirs[k], theirs[k] + 1, width, height));
  }
  Add(rects, changed);
}

}  // namespace

void AddOutside(std::vector<gl_rect>& out, const gl_rect& r, const gl_rect& cut) {
  const gl_rect parts[] = {{r.x0, r.y0, r.x1, cut.y0},
                           {r.x0, cut.y1, r.x1, r.y1},
                           {r.x0, std::max(r.y0, cut.y0), cut.x0, std::min(r.y1, cut.y1)},
                           {cut.x1, std::max(r.y0, cut.y0), r.x1, std::min(r.y1, cut.y1)}};
  for (const gl_rect& part : parts) {
    if (!part.Empty()) out.push_back(part);
  }
}

bool ScrolledRects(const gl_frame& frame, const gl_frame& shown, int width, int height, gl_scroll& scroll) {
  scroll = gl_scroll{};
  if (frame.commands.size() < 2 || shown.commands.size() < 2 || !(frame.commands[0] == shown.commands[0]) ||
      !AllBoundable(frame, 1) || !AllBoundable(shown, 1))
    return false;
  const serial_index index = IndexBySerial(shown);
  if (!FindShift(frame, shown, index, scroll.dx, scroll.dy)) return false;
  const auto dx = static_cast<float>(scroll.dx), dy = static_cast<float>(scroll.dy);
  std::vector<gl_rect>& rects = scroll.rects;
  AddStrips(rects, scroll.dx, scroll.dy, width, height);
  const held_overlay overlay = FindHeldOverlay(frame, shown, width, height);
  scroll.held = overlay.held;
  if (!overlay.held.Empty()) {
    // What the move brings out of the held pixels, which stay behind.
    gl_rect out = overlay.held;
    out.x0 += scroll.dx, out.x1 += scroll.dx, out.y0 += scroll.dy, out.y1 += scroll.dy;
    out = Clamped(out, width, height);
    if (out.Overlaps(overlay.held)) {
      std::vector<gl_rect> parts;
      AddOutside(parts, out, overlay.held);
      for (const gl_rect& part : parts) Add(rects, part);
    } else {
      Add(rects, out);
    }
    AddHeldChanges(frame, overlay.at, shown, overlay.shown_at, overlay.held, width, height, rects);
  }
  // What was on show, moved, where nothing moved onto it.
  const auto shown_only = [&](uint32_t i) {
    if (DrawsOnlyInside(shown, shown.commands[i], overlay.held)) return;
    gl_rect r = Touched(shown, i, i + 1, width, height);
    r.x0 += scroll.dx, r.x1 += scroll.dx, r.y0 += scroll.dy, r.y1 += scroll.dy;
    AddBeside(rects, Clamped(r, width, height), overlay.held);
  };
  // Operations pair in order with their moved counterparts; any other operation of either frame
  // marks its pixels beside the held ones to draw again, none if it draws on those alone.
  uint32_t paired = 0;
  size_t pairs = 0;
  for (uint32_t i = 1; i < frame.commands.size() && rects.size() <= kMostRects; ++i) {
    const gl_command& a = frame.commands[i];
    if (DrawsOnlyInside(frame, a, overlay.held)) continue;
    const uint32_t k = NextWithSerial(index, a.texture, paired);
    if (k != 0 && MovedBy(frame, a, shown, shown.commands[k], dx, dy)) {
      for (uint32_t m = paired + 1; m < k; ++m) shown_only(m);
      paired = k;
      ++pairs;
    } else {
      AddBeside(rects, Touched(frame, i, i + 1, width, height), overlay.held);
    }
  }
  for (uint32_t m = paired + 1; m < shown.commands.size() && rects.size() <= kMostRects; ++m) shown_only(m);
  // Most of the frame moved, as a pan moves it (not a few pieces that happen to move alike).
  if (rects.size() > kMostRects || pairs * 2 < frame.commands.size() - 1) return false;
  MakeDisjoint(rects);
  return TotalArea(rects) * 2 <= static_cast<double>(width) * height;
}

namespace {

// Spans of a line, sorted and apart: from the first pixel to just past the last.
using spans = std::vector<std::pair<int, int>>;

// What of x0..x1 lies outside the covered spans, from its first pixel to just past its last;
// empty (first >= second) when nothing does.
std::pair<int, int> Uncovered(const spans& covered, int x0, int x1) {
  auto it = std::upper_bound(covered.begin(), covered.end(), std::make_pair(x0, INT_MAX));
  if (it != covered.begin() && std::prev(it)->second > x0) x0 = std::prev(it)->second;
  it = std::upper_bound(covered.begin(), covered.end(), std::make_pair(x1 - 1, INT_MAX));
  if (it != covered.begin() && std::prev(it)->second >= x1) x1 = std::prev(it)->first;
  return {x0, x1};
}

void AddSpan(spans& covered, int x0, int x1) {
  auto it = std::lower_bound(covered.begin(), covered.end(), std::make_pair(x0, INT_MIN));
  if (it != covered.begin() && std::prev(it)->second >= x0) --it;
  auto end = it;
  for (; end != covered.end() && end->first <= x1; ++end) x0 = std::min(x0, end->first), x1 = std::max(x1, end->second);
  covered.insert(covered.erase(it, end), {x0, x1});
}

// For each operation from `from` on, the part of r where it may show: r less what, at either end
// along r's length, lies under what later ones surely paint across r's breadth; empty where all
// of it does. r is mostly a strip a few pixels across (a pan's), where pieces lie several deep.
std::vector<gl_rect> ShowingWithin(const gl_frame& frame, const std::vector<gl_rect>& touched, const gl_rect& r,
                                   size_t from) {
  std::vector<gl_rect> showing(frame.commands.size());
  const bool along_x = r.x1 - r.x0 >= r.y1 - r.y0;
  const auto length = [along_x](const gl_rect& b) { return along_x ? std::pair(b.x0, b.x1) : std::pair(b.y0, b.y1); };
  const auto spans_breadth = [along_x, &r](const gl_rect& b) {
    return along_x ? b.y0 <= r.y0 && b.y1 >= r.y1 : b.x0 <= r.x0 && b.x1 >= r.x1;
  };
  spans covered;
  for (size_t i = frame.commands.size(); i-- > from;) {
    const gl_command& c = frame.commands[i];
    const gl_rect within = c.shape == gl_shape::clear ? r : Within(touched[i], r);
    if (within.Empty()) continue;
    const auto [x0, x1] = length(within);
    const auto [show0, show1] = Uncovered(covered, x0, x1);
    if (show0 >= show1) continue;
    showing[i] = along_x ? gl_rect{show0, r.y0, show1, r.y1} : gl_rect{r.x0, show0, r.x1, show1};
    const gl_rect cover = Within(c.covers, r);
    if (!cover.Empty() && spans_breadth(cover)) {
      const auto [c0, c1] = length(cover);
      AddSpan(covered, c0, c1);
    }
  }
  return showing;
}

// Cuts a quad drawn with its texels on pixels to r, its texture coordinates following: the
// software renderer then sets up triangles the size of what shows, without the scissor's extra
// edges, where a pan's strip crosses a piece. The cut corners lie on whole pixels and texels,
// so the pixels drawn are the same.
void CutAligned(gl_vertex* quad, const gl_rect& r) {
  const gl_vertex& p = quad[0];
  const gl_vertex a{quad[1].x - p.x, quad[1].y - p.y, quad[1].u - p.u, quad[1].v - p.v};
  const gl_vertex b{quad[3].x - p.x, quad[3].y - p.y, quad[3].u - p.u, quad[3].v - p.v};
  const gl_vertex& along_x = a.y == 0 ? a : b;
  const gl_vertex& along_y = a.y == 0 ? b : a;
  if (along_x.x == 0 || along_y.y == 0) return;
  const float du_dx = along_x.u / along_x.x, dv_dx = along_x.v / along_x.x;
  const float du_dy = along_y.u / along_y.y, dv_dy = along_y.v / along_y.y;
  for (int k = 0; k < 4; ++k) {
    gl_vertex& q = quad[k];
    const float shift_x = std::clamp(q.x, static_cast<float>(r.x0), static_cast<float>(r.x1)) - q.x;
    const float shift_y = std::clamp(q.y, static_cast<float>(r.y0), static_cast<float>(r.y1)) - q.y;
    q = {q.x + shift_x, q.y + shift_y, q.u + shift_x * du_dx + shift_y * du_dy,
         q.v + shift_x * dv_dx + shift_y * dv_dy};
  }
}

// Runs, from `from`, the operations whose pixels may show within r, clipped to r. Textured quads
// that draw alike go to GL in one call: a quad joins the last call of its kind unless a call
// after that one overlaps it within r, so nothing drawn beneath it comes to lie above.
void RunInside(const gl_frame& frame, const std::vector<gl_rect>& touched, const gl_rect& r, size_t from) {
  const std::vector<gl_rect> showing = ShowingWithin(frame, touched, r, from);
  gl2d_state.clip = GLRegion(r, GraphicsHeight());
  struct call {
    size_t command;   // the first operation; a textured quad's kind
    bool quads;
    gl_sampling sampling;
    gl_rect bounds;   // what the call's operations reach within r
    // Copied together: indices into the frame's array would have GL fetch and transform every
    // vertex between the lowest and the highest, most of the frame for a thin strip.
    std::vector<gl_vertex> vertices;
  };
  std::vector<call> calls;
  for (size_t i = from; i < frame.commands.size(); ++i) {
    const gl_command& c = frame.commands[i];
    const bool clear = c.shape == gl_shape::clear;
    if (showing[i].Empty()) continue;
    // A quad drawn with its texels on pixels is cut to where it shows; all else draws within r.
    const bool cut = c.sampling == gl_sampling::aligned;
    const gl_rect bounds = clear ? r : Within(touched[i], cut ? showing[i] : r);
    const bool quads = c.shape == gl_shape::quads && c.texture != 0;
    size_t join = calls.size();
    for (size_t k = calls.size(); quads && k-- > 0;) {
      if (calls[k].quads && DrawsAlike(frame.commands[calls[k].command], c)) {
        join = k;
        break;
      }
      if (calls[k].bounds.Overlaps(bounds)) break;
    }
    if (join == calls.size()) calls.push_back({i, quads, c.sampling, {}, {}});
    call& to = calls[join];
    to.bounds = Union(to.bounds, bounds);
    to.sampling = RunSampling(to.sampling, c.sampling);
    if (quads) {
      const auto first = frame.vertices.begin() + c.first;
      to.vertices.insert(to.vertices.end(), first, first + c.count);
      if (cut) CutAligned(&*(to.vertices.end() - 4), showing[i]);
    }
  }
  for (const call& run : calls) {
    if (run.quads) {
      DrawQuadArray(frame.commands[run.command], run.sampling, run.vertices.data(),
                    static_cast<uint32_t>(run.vertices.size()));
    } else {
      RunCommand(frame, frame.commands[run.command]);
    }
  }
}

// Draws the frame inside r. Where a late opaque rectangle (an overlay's backing) covers most of
// r, nothing drawn before it shows there: inside it the frame is drawn from it on, around it all.
void DrawFrameInside(const gl_frame& frame, const std::vector<gl_rect>& touched, const gl_rect& r) {
  for (size_t i = frame.commands.size(); i-- > 1;) {
    if (!OpaqueRectangle(frame, frame.commands[i])) continue;
    const gl_rect cover = Interior(frame, frame.commands[i]);
    const gl_rect inner{std::max(r.x0, cover.x0), std::max(r.y0, cover.y0), std::min(r.x1, cover.x1),
                        std::min(r.y1, cover.y1)};
    if (inner.Empty() || inner.Area() * 2 < r.Area()) continue;
    RunInside(frame, touched, inner, i);
    std::vector<gl_rect> around;
    AddOutside(around, r, inner);
    for (const gl_rect& part : around) RunInside(frame, touched, part, 0);
    return;
  }
  RunInside(frame, touched, r, 0);
}

}  // namespace

bool PresentScrolled(gl_frame& frame, int sync) {
  auto& s = gl2d_state;
  if (!s.reuse || frame.run != 0 || frame.forced || s.shown_seq != GraphicsSeq() ||
      !StartsWithFullClear(frame) || PictureFramebuffer() != 0 || !CanFlipRegions())
    return false;
  const int width = GraphicsWidth(), height = GraphicsHeight();
  gl_scroll scroll;
  if (!ScrolledRects(frame, s.shown, width, height, scroll)) return false;
  const gl_rect& held = scroll.held;
  if (!ScrollShown(scroll.dx, scroll.dy, {held.x0, held.y0, held.x1 - held.x0, held.y1 - held.y0})) return false;
  std::vector<gl_rect> touched(frame.commands.size());
  for (size_t i = 1; i < touched.size(); ++i) touched[i] = Touched(frame, i, i + 1, width, height);
  for (const gl_rect& r : scroll.rects) DrawFrameInside(frame, touched, r);
  s.clip.reset();
  const bool presented = FlipRegions(Regions(scroll.rects, height));
  if (ScrolledWhole() && presented) {
    s.back_partial = true;
    s.parts_since_swap = true;
  } else {
    RunReusing(frame);
    ShowPicture(sync);
  }
  s.picture_holds_shown = false;
  ++s.scrolled;
  return true;
}
