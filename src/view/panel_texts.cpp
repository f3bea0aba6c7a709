/*
 * Holds the panel's texts as UTF-8 literals and hands them out as Shift JIS strings by 1-based
 * entry or technique number and 0-based line. The info entries and the technique blocks are two
 * tables laid out by number; the panel drawing code asks for one line at a time through
 * infoLineSjis and techniqueLineSjis. Every string is converted once, on the first in-range
 * request, into a function-local cache and returned by reference from then on. A request outside
 * either table gets a shared empty string, which the panel draws as nothing.
 */
#include "view/panel_texts.h"

#include "platform/sjis.h"

// Row entry - 1 holds entry number entry; a null line turns into an empty string, which the info
// page skips, so an entry uses only as many lines as it has texts.
const InfoEntryText INFO_ENTRIES[INFO_COUNT] = {
    {{"情報1：HP300回復", nullptr, nullptr}},  // 1
    {{"情報2：このダンジョンを", "抜けるには鍵が2つ必要だ", nullptr}},  // 2
    {{"情報3：MP200回復", nullptr, nullptr}},  // 3
    {{"情報4：何もなかった", nullptr, nullptr}},  // 4
    {{"情報5：鍵を手に入れた", nullptr, nullptr}},  // 5
    {{"情報6：エアショットと", "ロケットランチャーを連続", "で使うと強いよ"}},  // 6
    {{"情報7：何もなかった", nullptr, nullptr}},  // 7
    {{"情報8：何もなかった", nullptr, nullptr}},  // 8
    {{"情報9：何もなかった", nullptr, nullptr}},  // 9
    {{"情報10：何もなかった", nullptr, nullptr}},  // 10
    {{"情報11：何もなかった", nullptr, nullptr}},  // 11
    {{"情報12：何もなかった", nullptr, nullptr}},  // 12
    {{"情報13：何もなかった", nullptr, nullptr}},  // 13
    {{"情報14：何もなかった", nullptr, nullptr}},  // 14
    {{"情報15：何もなかった", nullptr, nullptr}},  // 15
    {{"情報16：何もなかった", nullptr, nullptr}},  // 16
    {{"情報17：何もなかった", nullptr, nullptr}},  // 17
    {{"情報18：何もなかった", nullptr, nullptr}},  // 18
    {{"情報19：何もなかった", nullptr, nullptr}},  // 19
    {{"情報20：何もなかった", nullptr, nullptr}},  // 20
    {{"情報21：何もなかった", nullptr, nullptr}},  // 21
};

// Row technique - 1 holds technique number technique, and each row's gate decides whether the
// panel shows it. A line given a second value, as 475, is drawn at that x. Unlike info lines,
// these texts are converted without a null check, so every line of every block needs a text, even
// if empty. The "BOX%d" text would print literally through drawText, since drawText passes it as
// an argument.
const TechniqueBlockText TECHNIQUE_BLOCKS[TECHNIQUE_BLOCK_COUNT] = {
    {BlockGate::Always,  // 1 Sword
     {
         {"１.ポロムソード"},
         {"威力：１０"},
         {"MP消費：0"},
         {"反動：0.2"},
         {"範囲:0"},
         {"効果：すばやいソード攻撃"},
         {"重なっている敵は一番前のみ"},
         {"攻撃できる"},
     }},
    {BlockGate::Always,  // 2 Laser
     {
         {"2.ポロムレーザー"},
         {"威力：4０"},
         {"MP消費：20"},
         {"反動：1.0"},
         {"範囲:1"},
         {"効果：ハイパワーレーザー"},
         {""},
         {""},
     }},
    {BlockGate::Always,  // 3 ChangeFire
     {
         {"3.チェンジファイア"},
         {"威力：0.1秒に1"},
         {"MP消費：0.1秒に1"},
         {"反動：0.0"},
         {"範囲:0"},
         {"効果：他の攻撃は発動不能"},
         {"発動中もう一度発動すると"},
         {"解除"},
     }},
    {BlockGate::Always,  // 4 ChangeWater
     {
         {"4.チェンジウォーター"},
         {"威力：0"},
         {"MP消費：0.1秒に1"},
         {"反動：0.0"},
         {"範囲:0"},
         {"効果："},
         {"敵は攻撃できなくなる"},
         {""},
     }},
    {BlockGate::Always,  // 5 Thunder
     {
         {"5.イカズチ"},
         {"威力：０"},
         {"MP消費：100"},
         {"反動：0.0"},
         {"範囲:0"},
         {"効果：5.0秒敵の動きを"},
         {"封じる"},
         {""},
     }},
    {BlockGate::Always,  // 6 AirShot
     {
         {"6.エアショット"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:同じエリア"},
         {"効果：敵をエリアの一番奥に"},
         {"押しやる。ただし壁から"},
         {"５マス以内では使用不可"},
     }},
    {BlockGate::LifeDrainLearned,  // 7 LifeDrain
     {
         {"７.ライフドレイン"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:同じエリア"},
         {"効果：同じエリアにいる敵"},
         {"一体につき0.1秒で1回復"},
         {"合計60秒以上使えない"},
     }},
    {BlockGate::DrainSwordLearned,  // 8 DrainSword
     {
         {"8.ドレインソード"},
         {"威力：０"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:0"},
         {"効果：敵を切るとMP1回復"},
         {"敵が重なっていても"},
         {"その分も回復。"},
     }},
    {BlockGate::Always,  // 9 RocketLauncher
     {
         {"9.ロケットランチャー"},
         {"威力：100"},
         {"MP消費：100"},
         {"反動：0.0"},
         {"範囲:前方の敵"},
         {"効果：9マス離れていないと"},
         {"自分も200ダメージ"},
         {""},
     }},
    {BlockGate::LifeDrainLearned,  // 10 DrainBox
     {
         {"10.ドレインボックス"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:同じエリア"},
         {"効果：自分のいるエリアを"},
         {"設置し技7を使ったとき"},
         {"下に続く"},
     }},
    {BlockGate::LifeDrainLearned,  // 11 DrainBox2
     {
         {"11.ドレインボックス"},
         {"威力：０"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:0"},
         {"効果：上の続き"},
         {"BOXと同じエリアに"},
         {"敵がいても回復できる"},
     }},
    {BlockGate::LifeDrainLearned,  // 12 DrainBox3
     {
         {"12.ドレインボックス"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0"},
         {"範囲:0"},
         {"効果：上の続き"},
         {"次にセットするBOXは"},
         {"BOX%d"},
     }},
    {BlockGate::Always,  // 13 ChargeEnergy
     {
         {"13.チャージエナジー"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:"},
         {"効果：HPを200消費して"},
         {"ＭＰを100回復"},
         {""},
     }},
    {BlockGate::Always,  // 14 SlotBomb
     {
         {"14.SLOT BOMB"},
         {"威力：∞"},
         {"MP消費：0"},
         {"反動：5.0"},
         {"範囲:エリア内"},
         {"効果：発動後技選択部の"},
         {"数が変わる。５つ全て一致"},
         {"したら同エリアの敵全滅"},
     }},
    {BlockGate::Always,  // 15 SlotBomb2
     {
         {"15.SLOTBOMB"},
         {"威力：∞"},
         {"MP消費：0"},
         {"反動：5.0"},
         {"範囲:エリア内"},
         {"効果:4つそろうと自分が500"},
         {"ﾀﾞﾒｰｼﾞ。3つそろうと同ｴﾘｱの敵の"},
         {"体力を半分にする"},
     }},
    {BlockGate::Always,  // 16 Repel
     {
         {"16.斥力"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:前方"},
         {"効果：敵を自分から"},
         {"1マス引き離す"},
         {""},
     }},
    {BlockGate::Always,  // 17 Attract
     {
         {"17.引力"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:前方"},
         {"効果：敵を自分に"},
         {"引き寄せる"},
         {""},
     }},
    {BlockGate::Always,  // 18 TurnRight
     {
         {"18.TURNRIGHT"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:前方"},
         {"効果:敵の右側に道が場合"},
         {"敵を右に移動させる"},
         {""},
     }},
    {BlockGate::Always,  // 19 TurnLeft
     {
         {"19.TURNLEFT"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:前方"},
         {"効果：敵の左側に道が場合"},
         {"敵を左に移動させる"},
         {""},
     }},
    {BlockGate::Always,  // 20 SpaceBarrier
     {
         {"20.空間バリア"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:エリア内"},
         {"効果：発動したエリアから"},
         {"敵は出られなくなる"},
         {"ただし自分は出ることができ"},
     }},
    {BlockGate::Always,  // 21 SpaceBarrier2
     {
         {"21.空間バリア"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"範囲:エリア内"},
         {"効果:敵は他エリアから", 475},
         {"発動エリアに入ることが"},
         {"できる。"},
     }},
    {BlockGate::Always,  // 22 Flash
     {
         {"22.フラッシュ"},
         {"威力：10"},
         {"MP消費：10"},
         {"反動：0.0"},
         {"範囲:自分のいる三列並び"},
         {"範囲：のエリアすべて"},
         {"効果：範囲内の敵に光で"},
         {"攻撃。石があると使えません"},
     }},
    {BlockGate::Always,  // 23 Reflect
     {
         {"23.リフレクト"},
         {"威力：？"},
         {"MP消費：30"},
         {"反動：0.0"},
         {"範囲:前方"},
         {"効果：ある技発動中に使う"},
         {"と技が発動。"},
         {""},
     }},
    {BlockGate::Always,  // 24 SeriousMode
     {
         {"24.セット：本気モード"},
         {"威力：0"},
         {"MP消費：0"},
         {"反動：0.0"},
         {"効果:左上にセットした後"},
         {"　EnterKeyで発動可能。", 475},
         {"移動速度が2倍になり"},
         {"攻撃の威力も2倍になる"},
     }},
};

namespace {

// The converted strings, laid out like the two tables but indexed from 0.
struct PanelTextsSjis {
    std::string info[INFO_COUNT][INFO_LINES];
    std::string technique[TECHNIQUE_BLOCK_COUNT][TECHNIQUE_LINES];
};

// The lambda runs once, on the first call, and C++ initializes a function-local static only once
// even across threads; every later call returns the same object.
const PanelTextsSjis& panelTextsSjis() {
    static const PanelTextsSjis texts = [] {
        PanelTextsSjis t;
        // Null info lines are left as default-constructed empty strings.
        for (int e = 0; e < INFO_COUNT; ++e)
            for (int l = 0; l < INFO_LINES; ++l)
                if (INFO_ENTRIES[e].lines[l]) t.info[e][l] = utf8ToSjis(INFO_ENTRIES[e].lines[l]);
        // Each technique line's text pointer goes to the converter unchecked.
        for (int b = 0; b < TECHNIQUE_BLOCK_COUNT; ++b)
            for (int l = 0; l < TECHNIQUE_LINES; ++l)
                t.technique[b][l] = utf8ToSjis(TECHNIQUE_BLOCKS[b].lines[l].text);
        return t;
    }();
    return texts;
}

// A single object at namespace scope, so the reference returned for an out-of-range request stays
// valid for the whole run.
const std::string EMPTY_TEXT;

}  // namespace

const std::string& infoLineSjis(int entry, int line) {
    if (entry < 1 || entry > INFO_COUNT || line < 0 || line >= INFO_LINES) return EMPTY_TEXT;
    return panelTextsSjis().info[entry - 1][line];
}

const std::string& techniqueLineSjis(int technique, int line) {
    if (technique < 1 || technique > TECHNIQUE_BLOCK_COUNT || line < 0 || line >= TECHNIQUE_LINES) return EMPTY_TEXT;
    return panelTextsSjis().technique[technique - 1][line];
}
