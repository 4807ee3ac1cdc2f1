#include "plants/frame/plant_profile.h"

#include <array>

#include "common/sjis.h"

namespace {

// The wave dash of "２〜８" is written as its Shift-JIS bytes (8160h), which
// Unicode spells in two ways.
const std::string& DoorOutputRefusal() {
  static const std::string k =
      sjis::Sjis(u8"自動ドアでは、出力２") + "\x81\x60" + sjis::Sjis(u8"８は使用しません。");
  return k;
}

std::array<PlantProfile, 5> MakeProfiles() {
  std::array<PlantProfile, 5> a{};
  const std::string door_my = sjis::Sjis(u8"自動ドアでは、マイ命令は使用できません。");
  const std::string door_ad = sjis::Sjis(u8"　A/Dｺﾝﾊﾞｰﾀ入力命令は、使用できません。");
  const std::string cross_my = sjis::Sjis(u8" 交差点では、マイ命令は使用できません。");
  const std::string cross_out = sjis::Sjis(u8"  交差点では、出力７、８は使用しません。");
  const std::string input3 = sjis::Sjis(u8"　    入力命令は、使用できません。");
  const std::string input4 = sjis::Sjis(u8"       入力命令は、使用できません。     ");

  a[1] = {6, sjis::Sjis(u8" 自動ドア【初級】シミュレーション実行中"), door_my, DoorOutputRefusal(), "", door_ad, 1};
  a[2] = {6, sjis::Sjis(u8" 自動ドア【プロ】シミュレーション実行中"), door_my, DoorOutputRefusal(), "", door_ad, 1};
  a[3] = {4, sjis::Sjis(u8" 交差点信号機【初級】シミュレーション実行中"), cross_my, cross_out, input3, input3, 6};
  a[4] = {4, sjis::Sjis(u8" 交差点信号機【プロ】シミュレーション実行中"), cross_my, cross_out, input4, input4, 6};
  return a;
}

}  // namespace

const PlantProfile& ProfileOf(int plant_number) {
  static const std::array<PlantProfile, 5> k = MakeProfiles();
  return k[plant_number >= 1 && plant_number <= 4 ? plant_number : 1];
}
