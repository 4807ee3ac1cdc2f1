#pragma once
// The on-screen keyboard of the save command: 60 keys of half-width
// katakana, digits, "ｯ", "戻る" and "ＯＫ", moved over with the cursor keys.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/machine/machine.h"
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

// Stores the program under a name; false when the name was taken meanwhile.
using StoreUnderName = std::function<bool(const std::string& name)>;

// Spells a name on the keyboard the caller has drawn and stores the program
// under it. Returns the name, or nothing when the pupil pressed Escape. A
// name that ProgramList entries 1..100 hold (first 8 bytes), whose file
// exists by now, or that `store` finds taken, is refused alike.
std::optional<std::string> NameKeyboard(Trainer& t, platform::Machine& m, const NameKeyTable& keys,
                                        const StoreUnderName& store);
