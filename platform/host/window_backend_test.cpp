/*
 * Checks the window in three layers: typed text to Shift-JIS bytes, the picture of screen, board
 * and chart, and the SDL backend's event translation. The picture tests need no window: they fill
 * a Frame and a BoardState, draw into a Canvas and read pixels back by row and column. DrawCanvas,
 * which draws everything, serves as the reference for UpdateCanvas, which keeps a LiveCanvas
 * between calls and reports the rectangles it changed. The backend tests push synthetic SDL events
 * and compare the HostEvents polled, in order. Many coordinates repeat the layout constants of the
 * board, so moving a lamp, button or chart row means changing them here too.
 */
#include "platform/host/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/window_board.h"
#include "platform/host/window_text_input.h"

namespace platform {
namespace {

TEST(WindowTextInput, TypedTextBecomesSingleByteShiftJis) {
  struct Case {
    const char8_t* typed;
    const char* sjis;
  };
  // A voiced kana becomes two bytes, the base and its mark: ガ gives B6 DE and パ gives CA DF.
  // Hiragana ends up as the same half-width katakana. Characters without a single-byte form and
  // malformed bytes are dropped, while the text after them is kept. The last literal is split
  // because "\xffa" would be read as one hex escape.
  const Case cases[] = {
      {u8"abc 1", "abc 1"},
      {u8"ｱｲｳﾞ", "\xB1\xB2\xB3\xDE"},
      {u8"アガパヴ", "\xB1\xB6\xDE\xCA\xDF\xB3\xDE"},  // full-width katakana from an input method
      {u8"ぷろぐらむ", "\xCC\xDF\xDB\xB8\xDE\xD7\xD1"},
      {u8"ＡＢ１　", "AB1 "},
      {u8"ー。", "\xB0\xA1"},
      {u8"漢字é", ""},  // no single-byte form
      {u8"\xff" "a", "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window::TypedSjis(reinterpret_cast<const char*>(c.typed)), c.sjis) << reinterpret_cast<const char*>(c.typed);
}

TEST(WindowBoard, DrawsTheScreenAndLightsTheLamps) {
  auto frame = std::make_unique<Frame>();
  frame->index[0] = 4;
  frame->index[kScreenW * kScreenH - 1] = 2;
  window::Canvas dark, lit;
  BoardState board;
  window::DrawCanvas(*frame, board, dark);
  // Bits 0 and 7, so lamps 1 and 8 are lit and the six between them must stay as they were.
  board.outputs = 0x81;
  window::DrawCanvas(*frame, board, lit);
  ASSERT_EQ(dark.size(), static_cast<std::size_t>(window::kCanvasW * window::kCanvasH));
  EXPECT_EQ(lit[0], 0xFFFF0000u);
  EXPECT_EQ(lit[static_cast<std::size_t>((kScreenH - 1) * window::kCanvasW + kScreenW - 1)], 0xFF00FF00u);
  // Only the rows of lamps 1 and 8 change.
  int first = -1, last = -1;
  // The index runs row by row, so the first and last differing pixels also give the topmost and
  // bottom changed rows.
  for (std::size_t i = 0; i < lit.size(); ++i)
    if (lit[i] != dark[i]) {
      const int y = static_cast<int>(i) / window::kCanvasW;
      if (first < 0) first = y;
      last = y;
      EXPECT_GE(static_cast<int>(i) % window::kCanvasW, kScreenW);
    }
  // Lamp 1 has its centre at 32 + 8 = 40 and radius 7, so it covers rows 33 to 47. Lamp 8 starts 7
  // * 20 = 140 rows lower and covers 173 to 187. Each range allows one full lamp pitch of 20.
  EXPECT_GE(first, 32);
  EXPECT_LT(first, 52);
  EXPECT_GE(last, 172);
  EXPECT_LT(last, 192);
  // Both positions lie outside the knob's track, so these check the clamping at each end and not
  // the scale between.
  EXPECT_EQ(window::KnobValueAt(0), 0);
  EXPECT_EQ(window::KnobValueAt(window::kCanvasW), 255);
}

TEST(WindowBoard, ARealDeviceShowsItsStateBelowTheKnob) {
  auto frame = std::make_unique<Frame>();
  BoardState board;
  window::Canvas none;
  window::DrawCanvas(*frame, board, none);
  // The label drops the directory part: this one is drawn as "firmata ttyACM0", 15 characters,
  // within the limit of 16.
  board.device = "firmata /dev/ttyACM0";
  std::vector<window::Canvas> states;
  for (const DeviceLink link : {DeviceLink::kLive, DeviceLink::kWaiting, DeviceLink::kNoAnswer, DeviceLink::kUnplugged}) {
    board.link = link;
    window::DrawCanvas(*frame, board, states.emplace_back());
  }
  // Not just the cable: why, in the state's place.
  for (const DeviceTrouble why : {DeviceTrouble::kBusy, DeviceTrouble::kCannotOpen}) {
    // The link is still kUnplugged from the end of the loop above. A trouble replaces the state's
    // text only for that link, so the order of the two loops matters.
    board.trouble = why;
    window::DrawCanvas(*frame, board, states.emplace_back());
  }
  int first = -1;
  for (std::size_t i = 0; i < none.size(); ++i)
    if (none[i] != states[0][i] && first < 0) first = static_cast<int>(i) / window::kCanvasW;
  EXPECT_GE(first, 356);  // below the plug button: the rest of the board is as before
  // Every pair of the six pictures must differ, so no two states can look alike to the user.
  for (std::size_t a = 0; a < states.size(); ++a)
    for (std::size_t b = a + 1; b < states.size(); ++b) EXPECT_NE(states[a], states[b]) << a << " " << b;
}

TEST(WindowBoard, TheChartDrawsEachSignalAsStepsOverThirtySeconds) {
  auto frame = std::make_unique<Frame>();
  BoardState board;
  board.chart_end_ns = 40'000'000'000;
  // Output 1 on from 5 s back to 30 s (before the span) until 20 s, then output 8 and the input.
  board.chart = {{5'000'000'000, 0x01, false, 0}, {20'000'000'000, 0x80, true, 255}};
  window::Canvas c;
  window::DrawCanvas(*frame, board, c);
  auto at = [&](int x, int y) { return c[static_cast<std::size_t>(y * window::kCanvasW + x)]; };
  // Here step is the number of columns in the plot, not the width of one step; right + 1 - step is
  // therefore the plot's leftmost column.
  const int right = kScreenW - 1, step = static_cast<int>(kChartSpanNs / kChartStepNs);
  // The column where the second sample begins. The first sample's bars end one column to the left,
  // hence the probes at change - 1 and change + 1.
  const int change = right - static_cast<int>((40 - 20) * 1'000'000'000LL / kChartStepNs);  // 20 s
  // Six rows into each 16-row band: an "on" bar covers rows 1 to 12 and crosses this line, while
  // the "off" line lies at rows 11 and 12 and does not.
  const int row1 = kScreenH + 6 + 6, row8 = row1 + 7 * 16, input = row1 + 8 * 16;
  const std::uint32_t on = at(right + 1 - step, row1);
  EXPECT_NE(on, at(right + 1 - step, row1 + 16));  // output 2 stays off
  EXPECT_EQ(at(change - 1, row1), on);
  EXPECT_NE(at(change + 1, row1), on);
  EXPECT_EQ(at(change + 1, row8), on);
  EXPECT_NE(at(change - 1, row8), on);
  // The input's bar has another colour than the outputs' bars, so it is compared with its own
  // "off" part and not with the colour taken from output 1.
  EXPECT_NE(at(change + 1, input), at(change - 1, input));

  // Paused or slower: only the controls beside the chart change.
  window::Canvas paused;
  board.paused = true;
  board.rate_shift = 2;
  window::DrawCanvas(*frame, board, paused);
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] != paused[i]) {
      ASSERT_GE(static_cast<int>(i) % window::kCanvasW, kScreenW);
      ASSERT_GE(static_cast<int>(i) / window::kCanvasW, kScreenH);
    }
  EXPECT_NE(c, paused);
}

// The picture kept frame by frame: the first frame draws all of it; then
// only the columns that changed in the rows that changed, and the picture
// is the one drawn whole.
TEST(WindowBoard, TheLiveCanvasRedrawsOnlyTheChangedColumnsOfChangedRows) {
  auto frame = std::make_unique<Frame>();
  auto live = std::make_unique<window::LiveCanvas>();
  BoardState board;
  std::vector<window::CanvasRect> changed;
  window::UpdateCanvas(*live, *frame, board, changed);
  ASSERT_FALSE(changed.empty());
  // Nothing has been drawn yet, so each row counts as changed whatever the redone flags say, and
  // the adjoining rows merge into one rectangle.
  EXPECT_EQ(changed[0].w * changed[0].h, kScreenW * kScreenH);

  // Row 33 changes in columns 100 to 120 and row 34 only in column 110. Adjoining rows share one
  // rectangle that spans the widest of them, which gives 21 by 2.
  for (int x = 100; x <= 120; ++x) frame->index[static_cast<std::size_t>(33 * kScreenW + x)] = 3;
  frame->index[static_cast<std::size_t>(34 * kScreenW + 110)] = 5;
  frame->redone.fill(false);
  frame->redone[2] = true;  // rows 32..47
  window::UpdateCanvas(*live, *frame, board, changed);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].x, 100);
  EXPECT_EQ(changed[0].y, 33);
  EXPECT_EQ(changed[0].w, 21);
  EXPECT_EQ(changed[0].h, 2);
  window::Canvas whole;
  window::DrawCanvas(*frame, board, whole);
  EXPECT_EQ(live->canvas, whole);

  // The band is still flagged as redone, but its pixels now equal the copy kept in the LiveCanvas,
  // so nothing is reported.
  window::UpdateCanvas(*live, *frame, board, changed);
  EXPECT_TRUE(changed.empty());
}

TEST(WindowBoard, AnUpdateRedrawsWhatChangedAndGivesTheRectanglesAroundIt) {
  using R = window::CanvasRect;
  auto frame = std::make_unique<Frame>();
  BoardState board;
  auto live = std::make_unique<window::LiveCanvas>();
  std::vector<R> changed;
  const auto update = [&] {
    window::UpdateCanvas(*live, *frame, board, changed);
    return changed;
  };
  EXPECT_EQ(update(),
            (std::vector<R>{{0, 0, kScreenW, kScreenH}, {kScreenW, 0, window::kBoardW, window::kCanvasH},
                            {0, kScreenH, kScreenW, window::kChartH}}));
  // Changes at the edges, within and across the words compared and the
  // text rows' bands; rows apart are rectangles apart.
  const std::vector<std::vector<R>> cases = {
      {{0, 0, 1, 1}},
      {{kScreenW - 1, kScreenH - 1, 1, 1}},
      {{7, 20, 2, 1}},
      {{8, 100, 9, 3}},
      {{300, 30, 40, 10}},
      {{632, 48, 8, 16}},
      {{100, 200, 5, 2}, {90, 204, 30, 1}},
  };
  int colour = 0;
  for (const auto& paint : cases) {
    // Runs through 1 to 7 and never repeats the colour of the case before, so each painted pixel
    // really changes. A pixel that kept its value could shrink the expected rectangle.
    colour = colour % 7 + 1;
    frame->redone.fill(false);
    for (const R& r : paint)
      for (int y = r.y; y < r.y + r.h; ++y) {
        // Flags must cover each band touched: an update skips unflagged bands without comparing
        // them. Rows 30 to 39, for example, need bands 1 and 2.
        frame->redone[static_cast<std::size_t>(y / 16)] = true;
        for (int x = r.x; x < r.x + r.w; ++x) frame->index[static_cast<std::size_t>(y * kScreenW + x)] = static_cast<std::uint8_t>(colour);
      }
    EXPECT_EQ(update(), paint) << paint[0].x << "," << paint[0].y;
    window::Canvas whole;
    window::DrawCanvas(*frame, board, whole);
    EXPECT_EQ(live->canvas, whole);
  }
  // A flag only asks for a comparison; identical pixels still give no rectangle.
  frame->redone.fill(true);
  EXPECT_TRUE(update().empty());

  // Steps of the chart: only the rows of the signals that changed in its
  // span, until the change has left it.
  board.chart = {{0, 0x00, false, 0}, {2'000'000'000, 0x01, true, 200}};  // A/D 0 on the axis
  // With A/D at 0 the line also covers the axis row beneath it. As the change moves left, columns
  // that held this line must get the axis back, which the comparison with the whole picture
  // checks.
  board.chart_end_ns = 10'000'000'000;
  (void)update();
  // The top of the band here, where the test of the steps above uses the middle of the bar.
  const int row1 = kScreenH + 6, input = row1 + 8 * 16, ad = row1 + 9 * 16;  // rows 16 high; the A/D's below
  for (const std::int64_t end : {std::int64_t{10'050'000'000}, std::int64_t{10'100'000'000}, std::int64_t{11'000'000'000},
                                 2'000'000'000 + kChartSpanNs + kChartStepNs}) {
    // The last end puts the change one step more than the span back, just left of the plot. The
    // first sample then has no columns left, and the second fills each row from edge to edge.
    board.chart_end_ns = end;
    const std::vector<R> step = update();
    ASSERT_FALSE(step.empty()) << end;
    for (const R& r : step) {
      EXPECT_TRUE((r.y >= row1 && r.y + r.h <= row1 + 16) || (r.y >= input && r.y + r.h <= input + 16) || r.y >= ad) << end;
      // For the two small steps the change moves by little, so the rectangles stay narrow. On the
      // last one it goes from 9 s back to past 30 s, and the columns in between are all repainted.
      if (end < 11'000'000'000) {
        EXPECT_LT(r.w, kScreenW / 2) << end;
      }
    }
    window::Canvas whole;
    window::DrawCanvas(*frame, board, whole);
    EXPECT_EQ(live->canvas, whole) << end;
  }
}

class WindowBackendTest : public ::testing::Test {
 protected:
  // The drivers must be set before the backend is made, since SDL picks them when it starts. The
  // dummy ones let the tests run without a display or a sound device, and the final 1 overrides
  // values already in the environment.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = MakeWindowBackend();
  }
  std::unique_ptr<Backend> backend;
};

// Only the key code and the modifiers are filled in; the rest of the event stays zero. SDL copies
// the event into its queue, so a local one is enough.
void PushKey(Uint32 type, SDL_Keycode k, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

TEST_F(WindowBackendTest, PresentsAFrameAndTranslatesInput) {
  EXPECT_TRUE(backend->RealTime());
  auto frame = std::make_unique<Frame>();
  BoardState board;
  backend->Present(*frame, board);
  frame->index[100] = 7;
  backend->Present(*frame, board);
  backend->Tone(400, 0.05);
  backend->Bell();
  backend->WaitForEvent(0.01);
  (void)backend->PollEvents(0);

  PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_F9);
  PushKey(SDL_KEYUP, SDLK_F9);
  PushKey(SDL_KEYUP, SDLK_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_PAUSE);
  PushKey(SDL_KEYDOWN, SDLK_END);
  // Ctrl+letter types its control code; Ctrl with another key is that key.
  PushKey(SDL_KEYDOWN, SDLK_y, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_n, KMOD_RCTRL | KMOD_SHIFT);
  PushKey(SDL_KEYDOWN, SDLK_1, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_F9, KMOD_LCTRL);
  // The machine clock's keys never reach the program.
  PushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_MINUS, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_EQUALS, KMOD_RCTRL);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event carries UTF-8; both characters are expected back in a single kText event, as "a" and
  // B1.
  std::strcpy(text.text.text, reinterpret_cast<const char*>(u8"aｱ"));
  SDL_PushEvent(&text);
  // A click on the digital-input switch of the board (the window is at scale 1).
  SDL_Event click{};
  // A press alone has to be enough: no motion or release is pushed for these clicks.
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = kScreenW + 80;
  click.button.y = 236;
  SDL_PushEvent(&click);
  // The pause button and the chart's save below the board.
  click.button.y = kScreenH + 40;
  SDL_PushEvent(&click);
  click.button.y = kScreenH + 104;
  SDL_PushEvent(&click);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  backend->WaitForEvent(1.0);
  const auto events = backend->PollEvents(0);
  using K = HostEvent::Kind;
  // Eighteen events were pushed and two give nothing: the release of F9 and Ctrl+1. The poll
  // before the first key emptied the queue, so start-up events do not upset the count or the
  // indexes below.
  ASSERT_EQ(events.size(), 16u);
  EXPECT_EQ(events[0].kind, K::kShift);
  EXPECT_TRUE(events[0].on);
  EXPECT_EQ(events[1].key, HostKey::kF9);
  EXPECT_EQ(events[2].kind, K::kShift);
  EXPECT_FALSE(events[2].on);
  EXPECT_EQ(events[3].key, HostKey::kStop);
  EXPECT_EQ(events[4].key, HostKey::kHelp);
  EXPECT_EQ(events[5].key, HostKey::kText);
  // Control codes are the letter's place in the alphabet: y is the 25th, 0x19, and n the 14th,
  // 0x0E, with or without Shift.
  EXPECT_EQ(events[5].text, "\x19");
  EXPECT_EQ(events[6].text, "\x0e");
  EXPECT_EQ(events[7].key, HostKey::kF9);
  const int clock[] = {kPauseToggle, kSlower, kFaster};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[8 + i].kind, K::kClock);
    EXPECT_EQ(events[8 + i].value, clock[i]);
  }
  EXPECT_EQ(events[11].key, HostKey::kText);
  EXPECT_EQ(events[11].text, "a\xB1");
  EXPECT_EQ(events[12].kind, K::kInputSwitch);
  EXPECT_TRUE(events[12].on);
  EXPECT_EQ(events[13].kind, K::kClock);
  EXPECT_EQ(events[13].value, kPauseToggle);
  EXPECT_EQ(events[14].kind, K::kSaveChart);
  EXPECT_EQ(events[15].kind, K::kClose);
}

}  // namespace
}  // namespace platform
