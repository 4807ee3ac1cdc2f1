#pragma once
// The on-screen keyboard of the save command: 60 keys of half-width
// katakana, digits, "ｯ", "戻る" and "ＯＫ", moved over with the cursor keys.
#include <array>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "trainer/shell/trainer.h"

inline constexpr int kNameKeys = 60;
inline constexpr int kBackKey = 59;  // "戻る"
inline constexpr int kOkKey = 60;    // "ＯＫ"
inline constexpr std::size_t kMaxProgramName = 8;

// Entries 1..60; entry 0 is unused.
using NameKeyTable = std::array<std::string, kNameKeys + 1>;
NameKeyTable BuildNameKeys();
// Where key j stands.
int NameKeyRow(int j);
int NameKeyColumn(int j);
// The selected key after a cursor trap (11..14), with wrap.
int MoveNameKey(int j, int trap);

// Spells a name on the keyboard the caller has drawn. Returns the name, or
// nothing when the pupil pressed Escape. A name that ProgramList entries
// 1..100 hold (first 8 bytes), or whose file exists by now, is refused.
std::optional<std::string> NameKeyboard(Trainer& t, platform::Machine& m, const NameKeyTable& keys);
