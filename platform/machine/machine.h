#pragma once
// The machine: what the five programs see of the old PC and its DOS.
//
// Every call is an action boundary: the machine pumps host events there,
// serves an armed key trap by calling its handler (nested, as a plain call),
// advances virtual time by a small fixed cost and presents the screen when a
// frame is due. Texts are Shift-JIS byte strings. Rows and columns count
// from 1 as the screens are specified; pixels from 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/control.h"

namespace platform {

class Backend;
struct MachineCore;  // everything the machine keeps; defined in machine_core.h

// Key trap numbers.
namespace trap {
inline constexpr int kF1 = 1;  // F1..F10 are 1..10
inline constexpr int kUp = 11;
inline constexpr int kLeft = 12;
inline constexpr int kRight = 13;
inline constexpr int kDown = 14;
inline constexpr int kStop = 30;
inline constexpr int kHelp = 31;
inline constexpr int kLast = 31;  // numbers 1..31 are valid; unused ones are inert
}  // namespace trap

// What a key poll returns for a key whose trap is not armed.
namespace key {
inline constexpr char kEsc = 27;
inline constexpr char kReturn = 13;
// Cursor, function, STOP and HELP keys arrive as two bytes: 00h and a code.
inline constexpr unsigned char kCodeUp = 0x48;
inline constexpr unsigned char kCodeDown = 0x50;
inline constexpr unsigned char kCodeLeft = 0x4B;
inline constexpr unsigned char kCodeRight = 0x4D;
inline constexpr unsigned char kCodeF1 = 0x3B;  // F1..F10 are 3Bh..44h
inline constexpr unsigned char kCodeStop = 0x60;
inline constexpr unsigned char kCodeHelp = 0x61;
inline std::string Extended(unsigned char code) { return std::string{'\0', static_cast<char>(code)}; }
}  // namespace key

// Colours 0..7: black, blue, green, cyan, red, magenta, yellow, white.
// Text colours 8..15 are the same colours in reverse video.

// The most a reader takes of a file unless it names its own limit: far
// above any text file of the kit, far below what would fill memory.
inline constexpr std::size_t kInputLimit = 16u << 20;

// An open DOS text file. Closing is RAII; Close() may be called early.
class DosFile {
 public:
  DosFile();
  DosFile(DosFile&&) noexcept;
  DosFile& operator=(DosFile&&) noexcept;
  ~DosFile();

  // The whole line without its CR LF (a lone LF also ends a line).
  // Throws DosError{62} when there is no line left.
  std::string ReadLine();
  // BASIC INPUT# of one data item: leading blanks skipped, ends at a comma
  // or the line end. Throws DosError{62} at end of file.
  std::string ReadItem();
  bool Eof();
  // The file's length in bytes (BASIC LOF).
  std::size_t Length();
  // Writes the bytes and CR LF.
  void WriteLine(std::string_view bytes);
  // Writes the bytes as they are.
  void Write(std::string_view bytes);
  void Close();
  bool IsOpen() const;

  struct Impl;
  explicit DosFile(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

class Machine {
 public:
  explicit Machine(std::unique_ptr<Backend> backend);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- text plane -------------------------------------------------------
  void Locate(int row, int col);
  void Color(int colour);  // text colour 0..15 for what is printed next
  int TextColor() const;
  // Prints at the cursor as BASIC PRINT with ";": wraps at column 80,
  // scrolls inside the text window. A full-width character fills two cells.
  void Print(std::string_view sjis);
  // Print, then a line end (next row, column 1, scrolling inside the window).
  void PrintLine(std::string_view sjis = {});
  // The print comma: moves to the next print zone (columns 1, 15, 29, ...).
  void PrintZone();
  // Locate + Color + Print.
  void PrintAt(int row, int col, int colour, std::string_view sjis);
  // Text window (scroll region), rows top..bottom.
  void TextWindow(int top, int bottom);
  int WindowTop() const;
  int WindowBottom() const;
  void ClearText();                   // the rows of the text window; cursor to its first row
  void ClearGraphics(int colour = 0); // the whole graphics plane
  void ClearScreen();                 // text (all 25 rows) and graphics; cursor to row 1
  void ShowCursor(bool on);
  int CursorRow() const;
  int CursorCol() const;
  // The Shift-JIS text held in cells col..col+len-1 of a row (for tests).
  std::string TextAt(int row, int col, int len) const;
  int ColorAt(int row, int col) const;

  // ---- graphics plane ---------------------------------------------------
  // Boxes and lines include both end points. Line ends may be real numbers
  // (rounded to the nearest pixel). Every drawing sets the last point.
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void Box(int x1, int y1, int x2, int y2, int colour);
  void Line(double x1, double y1, double x2, double y2, int colour);
  void LineTo(double x, double y, int colour);         // from the last point
  void LineStep(double dx, double dy, int colour);     // from the last point, relative
  void PSet(double x, double y, int colour);
  void PSetStep(double dx, double dy, int colour);     // relative point
  double LastX() const;
  double LastY() const;
  void Circle(double cx, double cy, double r, int colour);  // outline
  void Paint(int x, int y, int fill, int border);           // flood fill to the border colour
  int Point(int x, int y) const;                            // pixel colour, -1 outside

  // ---- keyboard ---------------------------------------------------------
  // Plain poll: returns at once, "" or the waiting key (one or two bytes).
  // Never sleeps: used inside runs and simulator passes.
  std::string Inkey();
  // Idle poll: the same, but may sleep until the next host event or frame.
  // Used by screens that only wait for the pupil.
  std::string InkeyIdle();
  // Waits for a key and takes it.
  std::string WaitKey();
  // Waits `seconds` or until a key is pressed; 0 waits for a key.
  // The key that ends the wait stays readable by the next poll.
  void WaitSeconds(double seconds);
  // Discards waiting keys.
  void FlushKeys();
  void SetTrap(int number, std::function<void()> handler);
  void ArmTrap(int number, bool armed);
  bool TrapArmed(int number) const;
  // The SHIFT key is held (keyboard BIOS shift state, bit 0).
  bool ShiftHeld();

  // ---- sound ------------------------------------------------------------
  // Plays hz for ticks of 1/18.2 s, then returns.
  void Tone(double hz, double ticks);
  void Bell();
  // The program's work is (not) saved: the host may ask before it is closed.
  void NoteUnsavedWork(bool unsaved);

  // ---- clock ------------------------------------------------------------
  std::string TimeOfDay();          // "hh:mm:ss"
  std::string Date();               // "yyyy-mm-dd"
  double SecondsSinceMidnight();    // with hundredths
  // Sleeps (virtual time: jumps) for the given seconds.
  void Sleep(double seconds);
  // Sleeps until the next start of a vertical retrace (56.4 Hz).
  void WaitRetraceStart();
  // The fixed emulated cost of one pass of a busy loop (the speed calibration).
  void EmulatedWork(double seconds);

  // ---- I/O ports --------------------------------------------------------
  // 40h outputs, 42h digital input (bit 2), 32h 8251 command/status with
  // the AD232, 60h display status (bit 5 = vertical retrace).
  void Out(int port, std::uint8_t value);
  std::uint8_t In(int port);
  // A line of the trace with what a plant saw ("door 12", "mat 1", ...):
  // how tools judge a run without reading the screen. Not an action
  // boundary: recording what happened takes no machine time.
  void PlantEvent(std::string_view event);

  // ---- printer ----------------------------------------------------------
  void PrinterSetup();  // before each print job
  void PrinterByte(std::uint8_t byte);
  // The job sent since PrinterSetup goes to the printer now. Throws
  // DosError{25} when the printer could not take it (a file that cannot be
  // written, a PDF that cannot be made, lp refusing it).
  void PrinterEnd();

  // ---- DOS --------------------------------------------------------------
  // Names are DOS names (Shift-JIS, "\" separators, optional "X:" drive),
  // mapped onto the host as the machine's file layer says. Failures throw
  // DosError with the DOS code.
  // Reads only a regular file (a link to one is fine) of at most
  // `max_bytes`; anything else is DosError{53}. Never blocks on a FIFO.
  DosFile OpenInput(std::string_view name, std::size_t max_bytes = kInputLimit);
  // Writing never follows a link: a link or special file in the way is
  // DosError{70}.
  DosFile OpenOutput(std::string_view name);
  DosFile OpenAppend(std::string_view name);
  // Appends the bytes whole or not at all: a write cut short (a full disk)
  // is taken back before the DosError leaves.
  void AppendWhole(std::string_view name, std::string_view bytes);
  // Writes a new file whole through a temporary name that is then linked
  // into place: a crash leaves no part of it, and it never replaces a file.
  // DosError{58} when the name is taken, also when it was taken meanwhile.
  void WriteNewFile(std::string_view name, std::string_view bytes);
  // Proves that a directory ("" = the current one, else ending in "\") can
  // be written, with a name of the kit's own that no DOS file can have.
  // Temporaries left by a save that died are removed on the way.
  void ProbeDirectory(std::string_view dos_dir);
  void Kill(std::string_view name);
  // Directory search. `pattern` is "<dir>*." (names without extension) or one
  // exact name. Returns DOS names (Shift-JIS, no directory part) in byte
  // order; directories are skipped. A directory that does not exist is
  // DosError{71}.
  std::vector<std::string> Files(std::string_view pattern);
  bool Exists(std::string_view name);
  // Environment variable, exact-case name; "" when unset.
  std::string Environ(std::string_view name);
  // The command tail, leading blanks dropped, ASCII letters upper-cased.
  std::string CommandTail();
  // Ends the running program; the named program starts in its place
  // without a command line. Throws StartProgramRequest.
  [[noreturn]] void StartProgram(std::string_view name);
  // True when the program host knows this program.
  bool ProgramPresent(std::string_view name);
  // Ends the running program and the kit. Throws EndProgramRequest.
  [[noreturn]] void EndProgram(int status);

  // ---- headless and tests -----------------------------------------------
  // Writes the snapshot `name` when the machine takes snapshots.
  void Snapshot(std::string_view name);

  MachineCore& Core();
  const MachineCore& Core() const;

 private:
  std::unique_ptr<MachineCore> core_;
};

// Takes one key from the buffer, as Inkey does: true when it was ESC (how a
// running program is stopped).
inline bool EscWaiting(Machine& m) {
  const std::string key = m.Inkey();
  return !key.empty() && key[0] == key::kEsc;
}

// Returns after n starts of a vertical retrace; the machine sleeps until
// each one, port 60h is not polled.
inline void WaitRetraces(Machine& m, int n) {
  for (int i = 0; i < n; ++i) m.WaitRetraceStart();
}

}  // namespace platform
