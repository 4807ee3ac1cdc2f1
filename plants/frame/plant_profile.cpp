/*
 * Builds the table that gives each plant its title and the texts that turn down its forbidden
 * steps. The Shift-JIS strings are converted once, on the first lookup, and later lookups return
 * references into the same table. Related plants share texts, so plants 1 and 2 differ only in
 * their titles.
 */
#include "plants/frame/plant_profile.h"

#include <array>

#include "platform/text/sjis.h"

namespace plants {

namespace {

std::array<PlantProfile, 9> MakeProfiles() {
  std::array<PlantProfile, 9> a{};
  const std::string door_my = sjis::Sjis(u8"自動ドアでは、マイ命令は使用できません。");
  const std::string door_out = sjis::Sjis(u8"自動ドアでは、出力２〜８は使用しません。");
  const std::string door_ad = sjis::Sjis(u8"　A/Dｺﾝﾊﾞｰﾀ入力命令は、使用できません。");
  const std::string cross_my = sjis::Sjis(u8" 交差点では、マイ命令は使用できません。");
  const std::string cross_out = sjis::Sjis(u8"  交差点では、出力７、８は使用しません。");
  const std::string input3 = sjis::Sjis(u8"　    入力命令は、使用できません。");
  const std::string input4 = sjis::Sjis(u8"       入力命令は、使用できません。     ");

  // Values follow the field order of PlantProfile: the empty text marks input steps as allowed,
  // the one after it refuses A/D steps. The last number must agree with the outputs named in the
  // refusal text.
  a[1] = {6, sjis::Sjis(u8" 自動ドア【初級】シミュレーション実行中"), door_my, door_out, "", door_ad, 1};
  a[2] = {6, sjis::Sjis(u8" 自動ドア【プロ】シミュレーション実行中"), door_my, door_out, "", door_ad, 1};
  a[3] = {4, sjis::Sjis(u8" 交差点信号機【初級】シミュレーション実行中"), cross_my, cross_out, input3, input3, 6};
  a[4] = {4, sjis::Sjis(u8" 交差点信号機【プロ】シミュレーション実行中"), cross_my, cross_out, input4, input4, 6};
  const std::string rail_my = sjis::Sjis(u8" 踏切では、マイ命令は使用できません。");
  const std::string rail_out = sjis::Sjis(u8" 踏切では、出力６〜８は使用しません。");
  a[5] = {8, sjis::Sjis(u8" 踏切【初級】シミュレーション実行中"), rail_my, rail_out, "", door_ad, 5};
  a[6] = {8, sjis::Sjis(u8" 踏切【プロ】シミュレーション実行中"), rail_my, rail_out, "", door_ad, 5};
  const std::string light_my = sjis::Sjis(u8" 街灯では、マイ命令は使用できません。");
  const std::string light_input = sjis::Sjis(u8" 街灯では、入力命令は使用できません。");
  a[7] = {8, sjis::Sjis(u8" 街灯【初級】シミュレーション実行中"), light_my,
          sjis::Sjis(u8" 街灯では、出力２〜８は使用しません。"), light_input, "", 1};
  a[8] = {8, sjis::Sjis(u8" 街灯【プロ】シミュレーション実行中"), light_my,
          sjis::Sjis(u8" 街灯では、出力３〜８は使用しません。"), light_input, "", 2};
  return a;
}

}  // namespace

const PlantProfile& ProfileOf(int plant_number) {
  static const std::array<PlantProfile, 9> k = MakeProfiles();
  // Numbers outside 1..8 get plant 1's profile, so the blank slot 0 is never handed out.
  return k[plant_number >= 1 && plant_number <= 8 ? plant_number : 1];
}

}  // namespace plants
