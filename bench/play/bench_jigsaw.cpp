// The 300-piece benchmark jigsaw and the floor of drawing its table (see bench_jigsaw.h). Depends
// on files/, play/, draw/, shell/ and the bare-OpenGL floor.
#include "bench/play/bench_jigsaw.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "bench/draw/gl_floor.h"
#include "draw/draw.h"
#include "draw/gl/gl2d.h"
#include "draw/pixmap.h"
#include "files/files.h"
#include "platform/platform.h"
#include "play/play.h"
#include "shell/shell.h"

namespace {

// The two pictures without which start-up stops at a notice (the decoders go by content, so a
// PNG does for a .bmp name).
void WriteNeededImages() {
  // The relative path lands in the working folder, which StartBenchGame has already made the
  // temporary folder.
  std::filesystem::create_directories("images");
  auto white = CreatePixmap(2, 2, PF_RGBA8888);
  white->ClearPixels(0xFFFFFFFF);
  SavePNGPixmap(white, "images/pointer.bmp", 1);
  SavePNGPixmap(white, "images/white.bmp", 1);
}


std::filesystem::path bench_folder;

// The jigsaw is 300 PNG files: remove them when the benchmark ends.
void RemoveBenchFolder() {
  std::error_code ignored;
  // Leaves the folder before removing it, since it is the working folder; the error codes keep
  // exit from throwing.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(bench_folder, ignored);
}

}  // namespace

std::vector<floor_quad_type> TableQuads() {
  std::vector<floor_quad_type> quads;
  // draw_order is 1-based and runs bottom piece first, so the quads come in drawing order.
  for (int k = 1; k <= play.piece_count; k++) {
    const piece_type& piece = play.pieces[play.draw_order[k]];
    SetRotation(static_cast<float>(piece.a * 90));
    const T2DGraphics& g = *T2DGraphics::Current();
    auto frame = std::static_pointer_cast<TGLImageFrame>(piece.img->Frame(0));
    floor_quad_type q;
    q.texture = frame->name;
    q.u0 = frame->u0;
    q.v0 = frame->v0;
    q.u1 = frame->u1;
    q.v1 = frame->v1;
    // Corners run around the piece's centre. With wd = 90, transform i = (1, 0), j = (0, 1) and
    // the centre at (100, 200), corner 0 is (55, 155) and corner 2 is (145, 245).
    const float hx = piece.wd / 2.0f, hy = piece.ht / 2.0f;
    const float lx[4] = {-hx, hx, hx, -hx}, ly[4] = {-hy, -hy, hy, hy};
    for (int c = 0; c < 4; c++) {
      q.x[c] = lx[c] * g.tform_ix + ly[c] * g.tform_iy + static_cast<float>(piece.x);
      q.y[c] = lx[c] * g.tform_jx + ly[c] * g.tform_jy + static_cast<float>(piece.y);
    }
    quads.push_back(q);
  }
  // Resets the turn so that later drawing is not rotated by the last piece.
  SetRotation(0);
  return quads;
}

std::string WriteBenchJigsaw() {
  // mkdtemp replaces the six X's in place in the string's buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "tk-play-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  bench_folder = pattern;
  std::atexit(RemoveBenchFolder);
  std::filesystem::current_path(pattern);
  const std::string name = "bench300";
  const std::filesystem::path folder = std::filesystem::path("jigsaws") / name;
  std::filesystem::create_directories(folder);
  const int rows = 15, cols = 20, side = kBenchPieceSide, cell = 40;
  std::ofstream list(folder / "pieces.txt", std::ios::binary);
  list << rows << "\r\n" << cols << "\r\n0\r\n0\r\n";
  for (int j = 1; j <= rows; j++) {
    for (int k = 1; k <= cols; k++) {
      // Pieces are numbered row by row from 1: row 2, column 3 gives i = 23.
      const int i = (j - 1) * cols + k;
      // Homes run 20 + 40 (k − 1): the last column is at 780 and the last row at 580, inside 800 x
      // 600.
      list << 20 + cell * (k - 1) << "\r\n" << 20 + cell * (j - 1) << "\r\n";
      // A gradient with noise, inside a black surround whose corners are cut like tabs.
      auto pixmap = CreatePixmap(side, side, PF_RGB888);
      for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
          // Only the four 20 x 20 corner squares are skipped: (5, 5) is left unwritten and (5, 50)
          // is drawn.
          const bool surround = (x < 20 || x >= side - 20) && (y < 20 || y >= side - 20);
          if (surround) continue;
          const uint32_t noise = static_cast<uint32_t>((x * 7919 + y * 104729 + i * 31) % 23);
          pixmap->WritePixel(
              x, y, MakeARGB(255, (x * 2 + i) & 255, (y * 2 + noise) & 255, (i * 5 + x + y) & 255));
        }
      }
      SavePNGPixmap(pixmap, (folder / (std::to_string(i) + ".png")).string(), 6);
    }
  }
  auto thumb = CreatePixmap(160, 120, PF_RGB888);
  thumb->ClearPixels(MakeARGB(255, 90, 120, 150));
  SavePNGPixmap(thumb, (folder / "tn.png").string(), 6);
  return name;
}

void MeasureTableFloor(benchmark::State& state) {
  // Drawing once puts the textures in place before TableQuads reads their names.
  DrawTable();  // uploads the textures
  const auto quads = TableQuads();
  FloorBegin();
  for (auto _ : state) FloorFrame(quads);
  SetGraphics(T2DGraphics::Current());
}

bool StartBenchGame() {
  // The lambda runs once per process, and a false result is kept without a retry.
  static const bool ready = [] {
    const std::string name = WriteBenchJigsaw();
    WriteNeededImages();
    if (!StartUp({})) return false;
    if (!LoadJigsawFolder(name)) return false;
    SeedRnd(1);
    ScatterPieces();
    return true;
  }();
  return ready;
}

void SpreadBenchPieces(int count, double zoom) {
  // Keeps at least the 300 original records, with record 0 unused: a count of 2000 gives 2001.
  const size_t records = static_cast<size_t>(std::max(count, 300)) + 1;
  play.pieces.resize(records);
  play.draw_order.resize(records);
  // Copies cycle through the originals: piece 301 copies 1, 600 copies 300 and 601 copies 1.
  for (int i = 301; i <= count; i++) play.pieces[i] = play.pieces[(i - 1) % 300 + 1];
  // The table's area grows with count: 2000 pieces give a side factor of 2.582 and a table of 2065
  // x 1549.
  const double side = std::sqrt(count / 300.0);
  play.table_width = static_cast<int>(800 * side);
  play.table_height = static_cast<int>(600 * side);
  play.piece_count = count;
  std::iota(play.draw_order.begin() + 1, play.draw_order.begin() + count + 1, 1);
  SeedRnd(1);
  ScatterPieces();
  ViewHome();
  // Zooming goes in steps of 1.25. From 0.5 to 1, log 2 / log 1.25 = 3.1 rounds to 3 notches,
  // which land at 0.977.
  if (zoom > 0)
    ZoomView(static_cast<int>(std::lround(std::log(zoom / play.view.zoom) / std::log(1.25))), GraphicsWidth() / 2,
             GraphicsHeight() / 2);
}
