// Presenting frames on a real window: a repeated frame is not presented again unless the
// window lost its pixels, and where the window's pixels differ from the game's size the
// picture reaches the screen scaled with black bars while reads still see the game's pixels.
#include <unistd.h>

#include "platform/platform.h"
#include "tests/draw/display_fixture.h"
#include "tests/draw/fixtures.h"
#include "tests/draw/screen_pixel.h"
#include "tests/support/support.h"

namespace {

using PresentTest = DisplayTest;

// A blue picture with a red square at its top-left corner and a white one at its bottom-right.
void DrawMarkedPicture(int width, int height) {
  SetClsColor(0, 0, 255);
  Cls();
  SetColor(255, 0, 0);
  DrawRect(0, 0, 100, 100);
  SetColor(255, 255, 255);
  DrawRect(static_cast<float>(width - 100), static_cast<float>(height - 100), 100, 100);
}

TEST_F(PresentTest, RepeatedFrameIsPresentedOnlyAfterTheWindowLostItsPixels) {
  auto present = [] {
    PollSystem();  // window events arrive here, as in the loop's wait
    DrawMarkedPicture(800, 600);
    const int before = FrameCounts().presented;
    Flip(0);
    return FrameCounts().presented - before;
  };
  PollSystem();
  GraphicsExposed();
  EXPECT_EQ(present(), 1);
  EXPECT_EQ(present(), 0) << "the same frame again";
  SetColor(255, 0, 0);
  Plot(400, 300);
  EXPECT_EQ(present(), 1) << "one more point";
  EXPECT_EQ(present(), 1) << "the point gone again";
  EXPECT_EQ(present(), 0);
  // Unmapped and mapped again, the window shows nothing of its own until drawn.
  std::string id = CommandOutput("xdotool search --pid " + std::to_string(getpid()));
  id = id.substr(0, id.find('\n'));
  CommandOutput("xdotool windowunmap --sync " + id + " windowmap --sync " + id);
  Delay(100);
  EXPECT_EQ(present(), 1);
  EXPECT_EQ(present(), 0);
  SetFrameReuse(false);
  EXPECT_EQ(present(), 1) << "every frame when reuse is off";
}

TEST_F(PresentTest, FrameThatDoesNotClearEverythingIsAlwaysPresented) {
  DrawMarkedPicture(800, 600);
  Flip(0);
  for (int i = 0; i < 2; ++i) {
    SetViewport(0, 0, 400, 300);
    Cls();  // a clear of part of the picture leaves the rest to what the buffer held
    SetViewport(0, 0, 800, 600);
    const int before = FrameCounts().presented;
    Flip(0);
    EXPECT_EQ(FrameCounts().presented, before + 1);
  }
}

TEST_F(PresentTest, DesktopFullScreenShowsThePictureScaledWithBlackBars) {
  // Xvfb has only its own 1280 x 1024 mode: the 800 x 600 picture shows as 1280 x 960 between
  // bars 32 pixels high.
  graphics = Graphics(800, 600, 32, 0, 0);
  ASSERT_NE(graphics, nullptr);
  DrawMarkedPicture(800, 600);
  Flip(0);
  PollSystem();
  const struct {
    int x, y;
    uint32_t rgb;
  } seen[] = {
      {640, 10, 0x000000},   {640, 1013, 0x000000},  // bars
      {5, 40, 0xFF0000},     {150, 180, 0xFF0000},   // the red square, 160 pixels wide now
      {1275, 985, 0xFFFFFF}, {1125, 840, 0xFFFFFF},  // the white one at the other corner
      {640, 512, 0x0000FF},  {200, 180, 0x0000FF},
  };
  for (const auto& s : seen) EXPECT_EQ(ScreenPixel(s.x, s.y), s.rgb) << s.x << "," << s.y;
  // Reads see the game's own pixels, unscaled.
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(99, 99), 0xFF0000u);
  EXPECT_EQ(Pixel(100, 100), 0x0000FFu);
  EXPECT_EQ(Pixel(799, 599), 0xFFFFFFu);
  EXPECT_EQ(Count(0, 0, 800, 600, 0xFF0000u), 100 * 100);
}

// A frame moved by whole pixels (the table panned) is drawn and presented only where the move
// falls short, the window system moving the rest: the window then shows what presenting the
// frame whole shows, with overlapping pictures that entered and left at the edges, an overlay
// that stays put and markers inside it and over its edge that move their own way; and a read
// of the picture sees it too. Pictures hidden under the opaque middles of later ones are left
// out where it is drawn, at their own size and drawn smaller (from the reduced levels, whose
// soft edges reach further).
TEST_F(PresentTest, MovedFrameShowsWhatTheWholeFrameShows) {
  if (!CanFlipRegions()) GTEST_SKIP() << "no presenting in regions here";
  std::vector<std::shared_ptr<TImage>> pictures;
  constexpr int kRows = 17, kColumns = 18;
  for (int i = 0; i < kRows * kColumns; ++i) {
    auto pixmap = FramedPixmap(70, 60, 6, 0xFF000000u | static_cast<uint32_t>(i * 6151 % 0xFFFFFF));
    for (int y = 6; y < 54; ++y) pixmap->WritePixel(6 + y % 58, y, 0xFFFFFFFFu);  // a line that shows a shift
    pictures.push_back(TImage::Load(pixmap, FilteredImage, 0, 0, 0));
  }
  float scale = 1;
  auto draw = [&pictures, &scale](int dx, int dy, int marker) {
    SetClsColor(30, 70, 40);
    Cls();
    SetBlend(MaskBlend);
    SetScale(scale, scale);
    // Overlapping their neighbours, which are tinted otherwise: drawn out of order, a picture
    // would lie above one drawn after it.
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const int grey = (row + column) % 2 ? 220 : 255;
        SetColor(grey, grey, grey);
        SetRotation(static_cast<float>((row * kColumns + column) % 4 * 90));  // turned as pieces are
        DrawImage(pictures[row * kColumns + column], static_cast<float>(-90 + column * 50 + dx),
                  static_cast<float>(-70 + row * 40 + dy), 0);
      }
    }
    SetRotation(0);
    SetScale(1, 1);
    SetColor(200, 200, 200);
    DrawRect(560, 420, 200, 140);  // the overlay, opaque, where it was, its pixels held
    SetColor(255, 255, 255);
    DrawImage(pictures[0], 680, 470, 0);  // a picture on it that stays
    SetColor(0, 0, 0);
    DrawRect(static_cast<float>(600 + marker), 460, 20, 20);  // and a marker that moves its own way
    DrawRect(static_cast<float>(540 + marker), 520, 40, 20);  // one over the overlay's edge
  };
  auto shown_after = [](bool reuse) {
    SetFrameReuse(reuse);
    Flip(0);
    PollSystem();
    return ShownWindowPixels();
  };
  for (const float picture_scale : {1.0f, 0.75f}) {
    scale = picture_scale;
    draw(0, 0, 0);
    ASSERT_FALSE(shown_after(true).empty());
    int dx = 0, dy = 0, marker = 0;
    for (const auto& [step_x, step_y] :
         std::vector<std::pair<int, int>>{{7, -3}, {-25, 0}, {0, 40}, {13, 11}}) {
      dx += step_x, dy += step_y, marker += 5;
      const int moved = FrameCounts().scrolled;
      draw(dx, dy, marker);
      const auto moving = shown_after(true);
      EXPECT_EQ(FrameCounts().scrolled, moved + 1) << scale << ": " << step_x << "," << step_y;
      // A read sees the picture on show, though only parts of it were drawn.
      const auto read = GrabPixmap(0, 0, 800, 600);
      std::vector<uint32_t> read_pixels;
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) read_pixels.push_back(read->ReadPixel(x, y) & 0xFFFFFFu);
      EXPECT_EQ(read_pixels, moving) << scale << ": " << step_x << "," << step_y;
      draw(dx, dy, marker);
      EXPECT_EQ(moving, shown_after(false)) << scale << ": " << step_x << "," << step_y;
    }
  }
}

// A move whose source another window hides (no compositing) leaves the window system nothing
// to move there: the frame is then presented whole, and nothing stale shows beside that window.
TEST_F(PresentTest, MoveFromUnderAnotherWindowPresentsTheFrameWhole) {
  if (!CanFlipRegions()) GTEST_SKIP() << "no presenting in regions here";
  std::vector<std::shared_ptr<TImage>> pictures;
  for (int i = 0; i < 48; ++i)
    pictures.push_back(TImage::Load(FramedPixmap(100, 100, 8, 0xFF000000u | static_cast<uint32_t>(i * 40503)),
                                    FilteredImage, 0, 0, 0));
  const auto draw = [&pictures](int dx, int dy) {
    SetClsColor(30, 70, 40);
    Cls();
    for (int i = 0; i < 48; ++i)
      DrawImage(pictures[i], static_cast<float>(i % 8 * 100 + dx), static_cast<float>(i / 8 * 100 + dy), 0);
  };
  const auto shown_after = [](bool reuse) {
    SetFrameReuse(reuse);
    Flip(0);
    PollSystem();
    return ShownWindowPixels();
  };
  constexpr int kX0 = 300, kY0 = 200, kX1 = 460, kY1 = 330;  // the other window
  draw(0, 0);
  ASSERT_FALSE(shown_after(true).empty());
  const WindowCover cover(kX0, kY0, kX1 - kX0, kY1 - kY0);
  const int moved = FrameCounts().scrolled;
  draw(-40, 30);
  auto moving = shown_after(true);
  EXPECT_EQ(FrameCounts().scrolled, moved + 1);
  draw(-40, 30);
  auto whole = shown_after(false);
  ASSERT_EQ(moving.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    const int x = static_cast<int>(i % 800), y = static_cast<int>(i / 800);
    if (x >= kX0 && x < kX1 && y >= kY0 && y < kY1) moving[i] = whole[i] = 0;  // the other window's
  }
  EXPECT_EQ(moving, whole);
}

}  // namespace
