/*
 * Lists every image, looping sound and one-shot sound path in UTF-8, with a volume for each
 * looping sound. On the first lookup, all of them are converted once to Shift-JIS. The three
 * accessors index those converted tables by id and return pointers into strings that live as long
 * as the program.
 */
#include "game/asset_tables.h"

#include "platform/sjis.h"

#include <string>

// Indexed by ImageId, so the order must follow that enumeration. Some names contain fullwidth
// characters such as "ｃ" and "１". The file layer matches case only for ASCII, so these must match
// the names on disk exactly.
const char* const IMAGE_PATHS_UTF8[IMAGE_COUNT] = {
    "画像\\背景.jpg",
    "画像\\バトルn0.jpg",
    "画像\\バトル02.jpg",
    "画像\\バトル壁n0z1.jpg",
    "画像\\バトル壁n0z2.jpg",
    "画像\\バトルn1.jpg",
    "画像\\バトル壁n1z1.jpg",
    "画像\\バトル壁n1z2.jpg",
    "画像\\バトル壁n1z3.jpg",
    "画像\\メタルボール.jpg",
    "画像\\ゴールドボール.jpg",
    "画像\\メタルボールc2.jpg",
    "画像\\ゴールドボールc2.jpg",
    "画像\\発動中.jpg",
    "画像\\nothing.jpg",
    "画像\\本気モード.jpg",
    "画像\\バトルn2.jpg",
    "画像\\バトルn3.jpg",
    "画像\\選択.jpg",
    "画像\\ポロム.jpg",
    "画像\\ポロム2.jpg",
    "画像\\ポロム0.jpg",
    "画像\\ポロム1.jpg",
    "画像\\コメントポロムついに.jpg",
    "画像\\コメントポロム勝負だ.jpg",
    "画像\\どーん.jpg",
    "画像\\町.jpg",
    "画像\\町2.jpg",
    "画像\\ポロムソード1.jpg",
    "画像\\ポロムソード2.jpg",
    "画像\\ポロムレーザー.jpg",
    "画像\\チェンジファイア.jpg",
    "画像\\チェンジウォーター.jpg",
    "画像\\枠.jpg",
    "画像\\タイトル.jpg",
    "画像\\ライン.jpg",
    "画像\\イカズチ.jpg",
    "画像\\イカズチ2.jpg",
    "画像\\雑魚敵.jpg",
    "画像\\雑魚敵c2.jpg",
    "画像\\雑魚敵攻撃.jpg",
    "画像\\エアショット.jpg",
    "画像\\トビラ1.jpg",
    "画像\\家.jpg",
    "画像\\家2.jpg",
    "画像\\トビラ2.jpg",
    "画像\\石1.jpg",
    "画像\\石2.jpg",
    "画像\\石3.jpg",
    "画像\\置物1.jpg",
    "画像\\置物1ｃ.jpg",
    "画像\\置物2.jpg",
    "画像\\置物2ｃ.jpg",
    "画像\\バトル壁n22z1.jpg",
    "画像\\バトル壁n23z1.jpg",
    "画像\\バトル壁n22z1R.jpg",
    "画像\\バトル壁n23z1R.jpg",
    "画像\\ライフドレイン.jpg",
    "画像\\ミラージュポロム.jpg",
    "画像\\ミラージュポロムc2.jpg",
    "画像\\ミラージュポロムc.jpg",
    "画像\\ミニドラ.jpg",
    "画像\\ミニリュウ.jpg",
    "画像\\ミニドラc2.jpg",
    "画像\\ミニリュウc2.jpg",
    "画像\\メニュー.jpg",
    "画像\\ドレインソード1.jpg",
    "画像\\ドレインソード2.jpg",
    "画像\\ロケットランチャー.jpg",
    "画像\\鍵１.jpg",
    "画像\\鍵１c.jpg",
    "画像\\green.jpg",
    "画像\\ポロムギズゼウス.jpg",
    "画像\\ポロムギズゼウスc2.jpg",
    "画像\\ポロムギズゼウスc3.jpg",
    "画像\\ポロムギズゼウスc4.jpg",
    "画像\\ポロムギズゼウスc5.jpg",
    "画像\\パイプ.jpg",
    "画像\\チャージエナジー.jpg",
    "画像\\気合.jpg",
    "画像\\気合2.jpg",
};

// Indexed by SoundId. Each path is paired with the volume the sound is played at.
const SoundAsset SOUND_ASSETS[SOUND_COUNT] = {
    {"画像\\空の塔.wav", 51},
    {"画像\\空の塔2.mp3", 255},
    {"画像\\チェンジファイア.wav", 25},
    {"画像\\チェンジウォーター.wav", 25},
    {"画像\\雷.wav", 25},
    {"画像\\必殺2.wav", VOLUME_KIT_DEFAULT},
    {"画像\\歩く音.wav", 12},
};

// Indexed by OneShotId. A few files also appear among the looping sounds; each table keeps its own
// converted copy.
const char* const ONE_SHOT_PATHS_UTF8[ONE_SHOT_COUNT] = {
    "画像\\HIT.wav",
    "画像\\魔法.wav",
    "画像\\必殺.wav",
    "画像\\次元幽閉.mp3",
    "画像\\チェンジファイア.wav",
    "画像\\ロケットランチャー.wav",
    "画像\\ソード.wav",
    "画像\\レーザー.wav",
    "画像\\チェンジウォーター.wav",
    "画像\\雷.wav",
    "画像\\エアショット.wav",
    "画像\\ドレインボックス.wav",
    "画像\\クイズ.mp3",
    "画像\\ストック.wav",
    "画像\\ゼウスクロウ.wav",
    "画像\\ゼウストルネード.wav",
};

namespace {

// Parallels the three UTF-8 tables index for index.
struct SjisTables {
    std::string images[IMAGE_COUNT];
    std::string sounds[SOUND_COUNT];
    std::string oneShots[ONE_SHOT_COUNT];
};

const SjisTables& sjisTables() {
    // As a function-local static, the tables are built on the first call, with initialisation
    // guarded by the language. They are never changed afterwards, so the c_str pointers handed out
    // stay valid.
    static const SjisTables tables = [] {
        SjisTables t;
        for (int i = 0; i < IMAGE_COUNT; ++i) t.images[i] = utf8ToSjis(IMAGE_PATHS_UTF8[i]);
        for (int i = 0; i < SOUND_COUNT; ++i) t.sounds[i] = utf8ToSjis(SOUND_ASSETS[i].utf8Path);
        for (int i = 0; i < ONE_SHOT_COUNT; ++i) t.oneShots[i] = utf8ToSjis(ONE_SHOT_PATHS_UTF8[i]);
        return t;
    }();
    return tables;
}

}  // namespace

// The id must lie below IMAGE_COUNT; these accessors do not check it.
const char* imagePath(ImageId id) { return sjisTables().images[id].c_str(); }
const char* soundPath(SoundId id) { return sjisTables().sounds[id].c_str(); }
const char* oneShotPath(OneShotId id) { return sjisTables().oneShots[id].c_str(); }
