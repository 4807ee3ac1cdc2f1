/*
 * Lets the pupil spell a program name by moving a highlight over a table of keys and pressing
 * Return, then hands the finished name to a store callback. The caller builds the table and draws
 * it first; the loop here repaints only the keys the highlight leaves and enters, and the name
 * field. Cursor traps move the selected index, which the loop reads when Return arrives. A refused
 * name is cleared and spelling starts again, so the loop ends only with a stored name, Escape or
 * an exception.
 */
#include "trainer/storage/name_keyboard.h"

#include <algorithm>

#include "platform/text/sjis.h"
#include "trainer/storage/cursor_traps.h"
#include "trainer/storage/program_list.h"

namespace {

constexpr int kKeyColour = 0;
constexpr int kSelectedColour = 13;
constexpr int kNameRow = 8;
constexpr int kNameColumn = 57;
// SaveCommand turns back before the keyboard when entry 100 is filled, so comparing up to 100
// covers the names that can be listed here.
constexpr int kComparedEntries = 100;

void ShowKey(platform::Machine& m, const NameKeyTable& keys, int j, int colour) {
  m.PrintAt(NameKeyRow(j), NameKeyColumn(j), colour, keys[static_cast<std::size_t>(j)]);
}

// Starts at 1 because entry 0 stays empty. An empty list gives last = -1 and no match. The
// comparison is by exact bytes, so case counts here.
bool ListedAlready(const Trainer& t, const std::string& name) {
  const std::string head = name.substr(0, kMaxProgramName);
  const int last = std::min(kComparedEntries, static_cast<int>(t.ProgramList.size()) - 1);
  for (int k = 1; k <= last; ++k) {
    if (t.ProgramList[static_cast<std::size_t>(k)].substr(0, kMaxProgramName) == head) return true;
  }
  return false;
}

void RefuseName(platform::Machine& m) {
  static const std::string kSameName = sjis::Sjis(u8"同じ名前では保存できません！");
  m.Tone(100, 1);
  m.PrintAt(11, 49, 12, kSameName);
  m.WaitSeconds(1);
  // 28 blanks cover the 14 double-byte characters of the message.
  m.PrintAt(11, 49, 0, std::string(28, ' '));
}

}  // namespace

// Codes B1h to DFh fill entries 1 to 47 and the digits 48 to 57, which leaves 58 to 60 for the
// three keys set by number.
NameKeyTable BuildNameKeys() {
  NameKeyTable keys;
  int j = 1;
  for (int code = 0xB1; code <= 0xDF; ++code) keys[static_cast<std::size_t>(j++)] = std::string(1, static_cast<char>(code));
  for (char digit = '0'; digit <= '9'; ++digit) keys[static_cast<std::size_t>(j++)] = std::string(1, digit);
  keys[58] = std::string(1, static_cast<char>(0xAF));  // "ｯ"
  keys[kBackKey] = sjis::Sjis(u8"戻る");
  keys[kOkKey] = sjis::Sjis(u8"ＯＫ");
  return keys;
}

// Keys run down columns of five: key 7 is second in the second column, at row 5, column 8.
int NameKeyRow(int j) { return ((j - 1) % 5) * 2 + 3; }
int NameKeyColumn(int j) { return ((j - 1) / 5) * 3 + 5; }

// Left and right keep the row when they wrap: right from 58 gives 3, and left from 3 gives 58.
// Down from 5 goes on to 6, the top of the next column.
int MoveNameKey(int j, int trap) {
  switch (trap) {
    case platform::trap::kDown: return j == kNameKeys ? 1 : j + 1;
    case platform::trap::kUp: return j == 1 ? kNameKeys : j - 1;
    case platform::trap::kRight: return j + 5 > kNameKeys ? j + 5 - kNameKeys : j + 5;
    case platform::trap::kLeft: return j - 5 <= 0 ? j - 5 + kNameKeys : j - 5;
    default: return j;
  }
}

std::optional<std::string> NameKeyboard(Trainer& t, platform::Machine& m, const NameKeyTable& keys,
                                        const StoreUnderName& store) {
  int j = 1;
  // j is captured by reference, so Return acts on the key highlighted last.
  CursorTraps traps(m, [&](int trap) {
    ShowKey(m, keys, j, kKeyColour);
    j = MoveNameKey(j, trap);
    ShowKey(m, keys, j, kSelectedColour);
    m.Tone(100, 1);
  });

  std::string name;
  for (;;) {
    m.Locate(kNameRow, kNameColumn);
    m.ShowCursor(false);
    m.Color(kSelectedColour);
    m.Print(name);
    m.Color(kKeyColour);
    // The blanks wipe what a shortened or cleared name leaves behind, at most eight bytes.
    m.Print(std::string(9, ' '));

    std::string key;
    while (key.empty()) key = m.InkeyIdle();
    if (key.size() != 1) continue;
    if (key[0] == platform::key::kEsc) return std::nullopt;
    if (key[0] != platform::key::kReturn) continue;

    if (j == kBackKey) {
      // Each spelling key adds a single byte, so dropping one byte removes one whole key press.
      if (!name.empty()) name.pop_back();
      m.Tone(100, 1);
    } else if (j == kOkKey) {
      if (name.empty()) {
        m.Tone(100, 1);
      } else if (ListedAlready(t, name)) {
        RefuseName(m);
        name.clear();
      } else {
        m.Tone(4000, 1);
        // The file may have appeared since the list was read, or appear
        // while it is written (another pupil's save): saving never
        // overwrites, and either way the pupil spells another name.
        const std::string chosen = name.substr(0, kMaxProgramName);
        if (m.Exists(ProgramFilePath(t, chosen)) || !store(chosen)) {
          RefuseName(m);
          name.clear();
          continue;
        }
        return chosen;
      }
    } else {
      // A ninth key press sounds its tone but adds nothing.
      if (name.size() < kMaxProgramName) name += keys[static_cast<std::size_t>(j)];
      m.Tone(400, 1);
    }
  }
}
